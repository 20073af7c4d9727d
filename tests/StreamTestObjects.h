#pragma once
// Streamable test objects for the stream and filer tests. TTestObject is a
// label object on the real label object base (whose table is Name, Tag,
// Left, Top, Width, Height, Cursor, Hint) that counts its Loaded calls.
// TTestShapes declares the
// same table as the rectangle object (class name "TGLabelShapes") and notes
// which of its setters ran while loading, which the real class cannot tell.
// TTestAllKinds holds one property of every other kind the tables know.
// Each object counts its Loaded calls and notes whether it was marked as
// loading while the stream set its properties.

#include "document/IdentTables.h"
#include "document/PropertyTable.h"
#include "document/TBitmap.h"
#include "document/TBrush.h"
#include "document/TClassInfo.h"
#include "document/TClassRegistry.h"
#include "document/TFont.h"
#include "document/TPen.h"
#include "document/TPicture.h"
#include "document/TStreamable.h"
#include "document/TStringList.h"
#include "platform/GraphicControl.h"
#include "surface/TGGraphicControl.h"

#include <QByteArray>
#include <QString>

namespace streamtest {

class TTestObject : public TGGraphicControl
{
public:
    explicit TTestObject(qm::TComponent* Owner) : TGGraphicControl(Owner) {}

    // Adds nothing to the label object base's table and creates nothing.
    static const qm::TClassInfo& StaticClassInfo()
    {
        static const qm::TClassInfo info(QStringLiteral("TTestObject"),
                                         &TGGraphicControl::StaticClassInfo(), {});
        return info;
    }
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    void Loaded() override
    {
        ++LoadedCalls;
        LoadingAtLoaded = Loading();
    }

    int LoadedCalls = 0;
    bool LoadingAtLoaded = true;
    bool SetWhileLoading = false;    // some setter ran while marked as loading
    bool SetWhileNotLoading = false; // some setter ran while not marked

protected:
    void Note()
    {
        (Loading() ? SetWhileLoading : SetWhileNotLoading) = true;
    }
    void DoBoundsChanged() override
    {
        Note();
        TGGraphicControl::DoBoundsChanged();
    }
};

enum TShapeType
{
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};

class TTestShapes : public TTestObject
{
public:
    explicit TTestShapes(qm::TComponent* Owner) : TTestObject(Owner)
    {
        SetBounds(0, 0, 25, 25);
        SetWhileNotLoading = false; // construction is not reading
    }

    static const qm::TClassInfo& StaticClassInfo()
    {
        using P = qm::TProps<TTestShapes>;
        static const qm::TClassInfo info(
            QStringLiteral("TGLabelShapes"), &TTestObject::StaticClassInfo(),
            {
                P::Boolean("Transparent", &TTestShapes::Transparent, &TTestShapes::SetTransparent),
                P::Object("Brush", &TTestShapes::m_brush, &TTestShapes::SetBrush),
                P::Object("Pen", &TTestShapes::m_pen, &TTestShapes::SetPen),
                P::Integer("RoundPerc", &TTestShapes::RoundPerc, &TTestShapes::SetRoundPerc)
                    .Default(25),
                P::Enumeration("Shape",
                               {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare",
                                "stEllipse", "stCircle"},
                               &TTestShapes::Shape, &TTestShapes::SetShape)
                    .Default(stRectangle),
            },
            {}, qm::CreatorFor<TTestShapes>());
        return info;
    }
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool Value)
    {
        m_transparent = Value;
        Note();
    }
    qm::TBrush& Brush() { return m_brush; }
    void SetBrush(const qm::TBrush& Value) { m_brush = Value; }
    qm::TPen& Pen() { return m_pen; }
    void SetPen(const qm::TPen& Value) { m_pen = Value; }
    int RoundPerc() const { return m_roundPerc; }
    void SetRoundPerc(int Value)
    {
        m_roundPerc = Value;
        Note();
    }
    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType Value)
    {
        m_shape = Value;
        Note();
    }

private:
    bool m_transparent = false;
    qm::TBrush m_brush;
    qm::TPen m_pen;
    int m_roundPerc = 25;
    TShapeType m_shape = stRectangle;
};

enum class TFlag
{
    fOne,
    fTwo,
    fThree
};
using TFlags = qm::TSet<TFlag>;

class TTestAllKinds : public TTestObject
{
public:
    explicit TTestAllKinds(qm::TComponent* Owner) : TTestObject(Owner) {}

    static const qm::TClassInfo& StaticClassInfo()
    {
        using P = qm::TProps<TTestAllKinds>;
        static const qm::TClassInfo info(
            QStringLiteral("TTestAllKinds"), &TTestObject::StaticClassInfo(),
            {
                P::Color("BackColor", &TTestAllKinds::BackColor, &TTestAllKinds::SetBackColor),
                P::Char("Letter", &TTestAllKinds::Letter, &TTestAllKinds::SetLetter).Default('A'),
                P::SetOf("Flags", {"fOne", "fTwo", "fThree"}, &TTestAllKinds::Flags,
                         &TTestAllKinds::SetFlags)
                    .Default(TFlags{}),
                P::Float("Ratio", &TTestAllKinds::Ratio, &TTestAllKinds::SetRatio),
                P::Float("Zoom", &TTestAllKinds::Zoom, &TTestAllKinds::SetZoom),
                P::Text("Caption", &TTestAllKinds::Caption, &TTestAllKinds::SetCaption),
                P::Object("Font", &TTestAllKinds::Font, &TTestAllKinds::SetFont),
                P::Object("Items", &TTestAllKinds::Items, &TTestAllKinds::SetItems),
                P::Object("Picture", &TTestAllKinds::Picture, &TTestAllKinds::SetPicture),
                P::Object("Image", &TTestAllKinds::Image, &TTestAllKinds::SetImage),
                P::Component("Link", &TTestAllKinds::Link, &TTestAllKinds::SetLink),
                P::Method("OnClick", &TTestAllKinds::OnClick, &TTestAllKinds::SetOnClick),
                P::Integer("Fixed", &TTestAllKinds::Fixed, nullptr),
                P::Boolean("Hidden", &TTestAllKinds::Hidden, &TTestAllKinds::SetHidden)
                    .Stored([](const TTestAllKinds& o) { return o.StoreHidden; }),
            },
            {}, qm::CreatorFor<TTestAllKinds>());
        return info;
    }
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    qm::TColor BackColor() const { return m_backColor; }
    void SetBackColor(qm::TColor Value) { m_backColor = Value; }
    char Letter() const { return m_letter; }
    void SetLetter(char Value) { m_letter = Value; }
    TFlags Flags() const { return m_flags; }
    void SetFlags(TFlags Value) { m_flags = Value; }
    double Ratio() const { return m_ratio; }
    void SetRatio(double Value) { m_ratio = Value; }
    float Zoom() const { return m_zoom; }
    void SetZoom(float Value) { m_zoom = Value; }
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& Value) { m_caption = Value; }
    qm::TFont& Font() { return m_font; }
    void SetFont(const qm::TFont& Value) { m_font = Value; }
    qm::TStringList& Items() { return m_items; }
    void SetItems(const qm::TStringList& Value) { m_items = Value; }
    qm::TPicture& Picture() { return m_picture; }
    void SetPicture(const qm::TPicture& Value) { m_picture = Value; }
    qm::TBitmap& Image() { return m_image; }
    void SetImage(const qm::TBitmap& Value) { m_image = Value; }
    TTestObject* Link() const { return m_link; }
    void SetLink(TTestObject* Value) { m_link = Value; }
    QString OnClick() const { return m_onClick; }
    void SetOnClick(const QString& Value) { m_onClick = Value; }
    int Fixed() const { return m_fixed; }
    bool Hidden() const { return m_hidden; }
    void SetHidden(bool Value) { m_hidden = Value; }

    bool StoreHidden = true;
    int m_fixed = 3;

private:
    qm::TColor m_backColor = qm::clWhite;
    char m_letter = 'A';
    TFlags m_flags;
    double m_ratio = 7.5; // initial value: a 0 written is not stored, so it stays
    float m_zoom = 1.0f;
    QString m_caption;
    qm::TFont m_font;
    qm::TStringList m_items;
    qm::TPicture m_picture;
    qm::TBitmap m_image;
    TTestObject* m_link = nullptr;
    QString m_onClick;
    bool m_hidden = false;
};

// A registry holding the test classes.
inline const qm::TClassRegistry& TestRegistry()
{
    static const qm::TClassRegistry registry = [] {
        qm::TClassRegistry r;
        r.RegisterClass(TTestShapes::StaticClassInfo());
        r.RegisterClass(TTestAllKinds::StaticClassInfo());
        return r;
    }();
    return registry;
}

// A minimal valid BMP file: 1 x 1 pixel, 24 bits.
inline QByteArray TinyBmp()
{
    QByteArray b;
    auto u16 = [&b](unsigned v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b.append("BM");
    u32(58);
    u32(0);
    u32(54);
    u32(40);
    u32(1);
    u32(1);
    u16(1);
    u16(24);
    u32(0);
    u32(4);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    b.append("\x00\x00\xFF\x00", 4); // one red pixel and the row padding
    return b;
}

} // namespace streamtest
