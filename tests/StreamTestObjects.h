#pragma once
// Streamable test objects for the stream and filer tests. TTestObject is a
// label object on the real label object base (whose table is Name, Tag,
// Left, Top, Width, Height, Cursor, Hint). TTestShapes is the real rectangle
// object (class "TGLabelShapes", its own property table) that only takes
// notes. TTestAllKinds holds one property of every other kind the tables
// know. Each object counts its Loaded calls and notes whether it was marked
// as loading while the stream set its properties (TLoadNotes).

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
#include "objects/TGLabelShapes.h"
#include "platform/GraphicControl.h"
#include "surface/TGGraphicControl.h"

#include <QByteArray>
#include <QString>

namespace streamtest {

// What a test object noticed of its reading.
struct TLoadNotes
{
    virtual ~TLoadNotes() = default;
    int LoadedCalls = 0;
    bool LoadingAtLoaded = true;
    bool SetWhileLoading = false;    // some setter ran while marked as loading
    bool SetWhileNotLoading = false; // some setter ran while not marked
};

// The notes of a test object (nullptr for any other object).
inline TLoadNotes* Notes(qm::TComponent* Object)
{
    return dynamic_cast<TLoadNotes*>(Object);
}

class TTestObject : public TGGraphicControl, public TLoadNotes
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

// The real rectangle object, under its own class name and table, created by
// the reader as this class so that it can take notes.
class TTestShapes : public TGLabelShapes, public TLoadNotes
{
public:
    explicit TTestShapes(qm::TComponent* Owner) : TGLabelShapes(Owner) {}

    static const qm::TClassInfo& StaticClassInfo()
    {
        static const qm::TClassInfo info(QStringLiteral("TGLabelShapes"),
                                         &TGLabelShapes::StaticClassInfo(), {}, {},
                                         qm::CreatorFor<TTestShapes>());
        return info;
    }
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    void Loaded() override
    {
        TGLabelShapes::Loaded();
        ++LoadedCalls;
        LoadingAtLoaded = Loading();
    }

protected:
    void DoBoundsChanged() override
    {
        (Loading() ? SetWhileLoading : SetWhileNotLoading) = true;
        TGLabelShapes::DoBoundsChanged();
    }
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
    TGGraphicControl* Link() const { return m_link; }
    void SetLink(TGGraphicControl* Value) { m_link = Value; }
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
    TGGraphicControl* m_link = nullptr;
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
