#include "metafile/TMetafileState.h"

#include "document/Cp1252.h"
#include "metafile/TMetafileCanvas.h"
#include "metafile/TMetafileReader.h"

#include <algorithm>

namespace qm {

void TMetafileState::SetBkMode(int mode)
{
    m_canvas.DC().BkMode = mode;
}

void TMetafileState::SetRop2(int rop)
{
    m_canvas.DC().Rop2 = rop;
}

void TMetafileState::SetPolyFillMode(int mode)
{
    m_canvas.DC().FillMode = mode;
}

void TMetafileState::SetTextAlign(int align)
{
    m_canvas.DC().TextAlign = align;
}

void TMetafileState::SetTextCharExtra(int extra)
{
    m_canvas.DC().TextCharExtra = extra;
}

void TMetafileState::SetTextColor(quint32 colorRef)
{
    m_canvas.DC().TextColor = ColorFromRef(colorRef);
}

void TMetafileState::SetBkColor(quint32 colorRef)
{
    m_canvas.DC().BkColor = ColorFromRef(colorRef);
}

void TMetafileState::Mapping()
{
    m_canvas.MappingChanged();
}

void TMetafileState::SetMapMode(int mode)
{
    m_canvas.DC().MapMode = mode;
    Mapping();
}

void TMetafileState::SetWindowOrg(const QPointF& org)
{
    m_canvas.DC().WindowOrg = org;
    Mapping();
}

void TMetafileState::SetWindowExt(const QSizeF& ext)
{
    m_canvas.DC().WindowExt = ext;
    Mapping();
}

void TMetafileState::SetViewportOrg(const QPointF& org)
{
    m_canvas.DC().ViewportOrg = org;
    Mapping();
}

void TMetafileState::SetViewportExt(const QSizeF& ext)
{
    m_canvas.DC().ViewportExt = ext;
    Mapping();
}

void TMetafileState::OffsetWindowOrg(const QPointF& by)
{
    m_canvas.DC().WindowOrg += by;
    Mapping();
}

void TMetafileState::OffsetViewportOrg(const QPointF& by)
{
    m_canvas.DC().ViewportOrg += by;
    Mapping();
}

namespace {

void Scale(QSizeF& ext, double xNum, double xDen, double yNum, double yDen)
{
    ext = QSizeF(ext.width() * xNum / xDen, ext.height() * yNum / yDen);
}

} // namespace

void TMetafileState::ScaleWindowExt(double xNum, double xDen, double yNum, double yDen)
{
    if (xDen == 0 || yDen == 0)
        return;
    Scale(m_canvas.DC().WindowExt, xNum, xDen, yNum, yDen);
    Mapping();
}

void TMetafileState::ScaleViewportExt(double xNum, double xDen, double yNum, double yDen)
{
    if (xDen == 0 || yDen == 0)
        return;
    Scale(m_canvas.DC().ViewportExt, xNum, xDen, yNum, yDen);
    Mapping();
}

void TMetafileState::AddObject(TMetafileObject object)
{
    size_t at = m_firstFree;
    while (at < m_objects.size() && m_objects[at].Kind != TMetafileObject::TKind::Empty)
        ++at;
    if (at >= size_t(kMetafileMaxObjects))
        return;
    if (at == m_objects.size())
        m_objects.emplace_back();
    m_objects[at] = std::move(object);
    m_firstFree = at + 1;
}

void TMetafileState::StoreObject(quint32 index, TMetafileObject object)
{
    if (index >= quint32(kMetafileMaxObjects))
        return;
    if (index >= m_objects.size())
        m_objects.resize(size_t(index) + 1);
    m_objects[index] = std::move(object);
}

const TMetafileObject* TMetafileState::Object(quint32 index) const
{
    if (index >= m_objects.size() || m_objects[index].Kind == TMetafileObject::TKind::Empty)
        return nullptr;
    return &m_objects[index];
}

void TMetafileState::DeleteObject(quint32 index)
{
    if (!Object(index))
        return;
    m_objects[index] = TMetafileObject();
    m_firstFree = std::min<size_t>(m_firstFree, index);
}

void TMetafileState::SelectObject(const TMetafileObject* object)
{
    if (!object)
        return;
    TMetafileDC& dc = m_canvas.DC();
    switch (object->Kind) {
    case TMetafileObject::TKind::Pen:
        dc.Pen = object->Pen;
        break;
    case TMetafileObject::TKind::Brush:
        dc.Brush = object->Brush;
        break;
    case TMetafileObject::TKind::Font:
        dc.Font = object->Font;
        break;
    case TMetafileObject::TKind::Region:
        m_canvas.SelectClipRegion(object->Region, Gdi::RgnCopy, false);
        break;
    default:
        break;
    }
}

TMetafileObject TMetafileState::Pen(int style, double width, quint32 colorRef)
{
    TMetafileObject o;
    o.Kind = TMetafileObject::TKind::Pen;
    o.Pen.Style = style;
    o.Pen.Width = width;
    o.Pen.Color = ColorFromRef(colorRef);
    return o;
}

TMetafileObject TMetafileState::Brush(int style, quint32 colorRef, int hatch)
{
    TMetafileObject o;
    o.Kind = TMetafileObject::TKind::Brush;
    o.Brush.Style = style;
    o.Brush.Color = ColorFromRef(colorRef);
    o.Brush.Hatch = hatch;
    if (style != Gdi::BsSolid && style != Gdi::BsNull && style != Gdi::BsHatched)
        o.Brush.Style = Gdi::BsSolid;
    return o;
}

TMetafileObject TMetafileState::Font(const TMetafileRecord& r, qint64 at, int intSize, bool wide)
{
    const auto integer = [&](int i) -> qint32 {
        const qint64 field = at + qint64(i) * intSize;
        return intSize == 2 ? r.I16(field) : r.I32(field);
    };
    const qint64 bytes = at + 5 * qint64(intSize);
    TMetafileObject o;
    o.Kind = TMetafileObject::TKind::Font;
    TMetafileFont& f = o.Font;
    f.Height = integer(0);
    f.Width = integer(1);
    f.Escapement = integer(2);
    f.Weight = integer(4); // after the orientation, which is not kept
    f.Italic = r.U8(bytes) != 0;
    f.Underline = r.U8(bytes + 1) != 0;
    f.StrikeOut = r.U8(bytes + 2) != 0;
    f.CharSet = r.U8(bytes + 3);
    f.PitchAndFamily = r.U8(bytes + 7);
    const qint64 faceAt = bytes + 8;
    if (wide) {
        for (qint64 i = 0; i < 32 && r.Has(faceAt + 2 * i, 2); ++i) {
            const char16_t ch = r.U16(faceAt + 2 * i);
            if (ch == 0)
                break;
            f.Face.append(QChar(ch));
        }
    } else {
        QByteArrayView face = r.Bytes(faceAt, 32);
        if (const qsizetype nul = face.indexOf('\0'); nul >= 0)
            face = face.first(nul);
        // The name is in the font's own character set ("ＭＳ 明朝" in Shift-JIS).
        f.Face = f.CharSet == Gdi::SymbolCharset ? FromCp1252(face)
                                                 : TMetafileCanvas::DecodeText(face, f.CharSet);
    }
    return o;
}

} // namespace qm
