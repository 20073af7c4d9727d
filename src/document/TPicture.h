#pragma once
// TPicture: the picture a clip-art object holds: nothing, a bitmap, a
// metafile or an icon, each kept as the graphic's data exactly as read (a
// complete BMP file; an enhanced metafile or a placeable Windows metafile;
// an icon file), so that writing it back is byte-identical. Drawing decodes
// the data; nothing here interprets more than the stream needs.
//
// The stream carries it as the additional entry "Data": a binary holding
// the graphic's class name ("TBitmap", "TMetafile", "TIcon") as a short text,
// a 4-byte length and that many bytes, written when the picture holds a
// graphic. On reading, a class name other than those three (compared
// exactly), an empty one included, leaves the picture as it was.

#include "document/THeldObject.h"

#include <QByteArray>
#include <QString>

namespace qm {

enum class TGraphicKind
{
    None,
    Bitmap,
    Metafile,
    Icon
};

class TPicture : public THeldObject
{
public:
    TPicture() = default;
    TPicture(const TPicture&) = default;
    TPicture& operator=(const TPicture& Other); // copies the graphic, then reports a change
    bool operator==(const TPicture&) const = default;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override;
    bool AssignNil() override; // nil empties the picture

    TGraphicKind Kind() const { return m_kind; }
    bool HasGraphic() const { return m_kind != TGraphicKind::None; }
    // The graphic's data without its length: a BMP file, a metafile, an icon.
    const QByteArray& Data() const { return m_data; }
    // For a metafile: enhanced (EMF) rather than placeable Windows metafile.
    bool IsEnhanced() const { return m_enhanced; }
    // "TBitmap", "TMetafile", "TIcon", or empty without a graphic.
    QString GraphicClassName() const;

    void SetBitmap(const QByteArray& BmpFile);
    void SetMetafile(const QByteArray& Data); // EMF or placeable WMF, told apart by the data
    void SetIcon(const QByteArray& IconFile);
    void Clear();

private:
    void SetGraphic(TGraphicKind Kind, const QByteArray& Data, bool Enhanced);

    TGraphicKind m_kind = TGraphicKind::None;
    QByteArray m_data;
    bool m_enhanced = false;
};

} // namespace qm
