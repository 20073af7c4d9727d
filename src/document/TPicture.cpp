/*
 * Keeps one graphic as a kind, its raw bytes and an enhanced flag, and carries it through the
 * stream as an additional entry. The public setters, Clear() and the assignment all end in
 * SetGraphic(), which alone stores the three fields and reports the change. ReadData() goes
 * through those setters too, so a picture read from a stream reports in the same way.
 */
#include "document/TPicture.h"

#include "document/GraphicData.h"
#include "document/PropertyTable.h"
#include "document/TBitmap.h"
#include "document/TClassInfo.h"
#include "document/TReader.h"
#include "document/TWriter.h"

namespace qm {

namespace {

void WriteData(const TPersistent& o, TWriter& w)
{
    const auto& picture = static_cast<const TPicture&>(o);
    // The payload is built whole first, because PutBinary takes finished bytes. A bitmap of 100
    // bytes gives 1 + 7 + 4 + 100 = 112 bytes as ReadData takes them apart.
    QByteArray payload;
    TWriter inner(payload);
    inner.PutShortText(picture.GraphicClassName());
    inner.PutCountedBytes(picture.Data());
    w.PutBinary(payload);
}

void ReadData(TPersistent& o, TReader& r)
{
    auto& picture = static_cast<TPicture&>(o);
    // Taking the whole binary first leaves the outer reader behind the entry whatever the class
    // name is. The inner reader sees only the payload, so a length inside it cannot reach into the
    // next property; payload must outlive it.
    const QByteArray payload = r.TakeBinary();
    TReader inner(payload);
    const QString className = inner.TakeShortText();
    if (className == QLatin1String("TBitmap")) {
        picture.SetBitmap(TBitmap::ReadData(inner));
    } else if (className == QLatin1String("TMetafile")) {
        picture.SetMetafile(inner.TakeCountedBytes());
    } else if (className == QLatin1String("TIcon")) {
        picture.SetIcon(inner.TakeCountedBytes());
    }
}

} // namespace

TPicture& TPicture::operator=(const TPicture& Other)
{
    // Self-assignment needs no check of its own, since SetGraphic returns when the fields are
    // equal.
    SetGraphic(Other.m_kind, Other.m_data, Other.m_enhanced);
    return *this;
}

const TClassInfo& TPicture::StaticClassInfo()
{
    static const TClassInfo info(
        QStringLiteral("TPicture"), nullptr, {},
        {TExtraEntry{
            QStringLiteral("Data"),
            [](const TPersistent& o) { return static_cast<const TPicture&>(o).HasGraphic(); },
            WriteData, ReadData}});
    return info;
}

const TClassInfo& TPicture::ClassInfo() const
{
    return StaticClassInfo();
}

bool TPicture::AssignNil()
{
    Clear();
    return true;
}

QString TPicture::GraphicClassName() const
{
    switch (m_kind) {
    case TGraphicKind::Bitmap:
        return QStringLiteral("TBitmap");
    case TGraphicKind::Metafile:
        return QStringLiteral("TMetafile");
    case TGraphicKind::Icon:
        return QStringLiteral("TIcon");
    case TGraphicKind::None:
        break;
    }
    return QString();
}

void TPicture::SetBitmap(const QByteArray& BmpFile)
{
    SetGraphic(TGraphicKind::Bitmap, BmpFile, false);
}

void TPicture::SetMetafile(const QByteArray& Data)
{
    SetGraphic(TGraphicKind::Metafile, Data, IsEnhancedMetafile(Data));
}

void TPicture::SetIcon(const QByteArray& IconFile)
{
    SetGraphic(TGraphicKind::Icon, IconFile, false);
}

void TPicture::Clear()
{
    SetGraphic(TGraphicKind::None, QByteArray(), false);
}

void TPicture::SetGraphic(TGraphicKind Kind, const QByteArray& Data, bool Enhanced)
{
    // Clearing an empty picture or setting the same bytes again ends here without a report.
    if (Kind == m_kind && Data == m_data && Enhanced == m_enhanced)
        return;
    m_kind = Kind;
    m_data = Data;
    m_enhanced = Enhanced;
    Changed();
}

} // namespace qm
