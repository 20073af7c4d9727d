// TSuperShape: the property table, the setters and their side effects, the
// object menu and the "Properties" command.
#include "objects/TSuperShape.h"

#include "document/PropertyTable.h"
#include "document/TBrush.h"
#include "document/TClassInfo.h"
#include "document/TPen.h"
#include "objects/TSuperShapeProperties.h"
#include "platform/MainForm.h"

#include <QAction>
#include <QMenu>

namespace {

// The value names of the pen and brush styles, as the pen and brush store them.
QStringList ValueNamesOf(const qm::TClassInfo& Info, const char* Property)
{
    // Taking the names from the pen's and brush's own tables keeps the spelling here the same as
    // theirs. An unknown property yields an empty list.
    const qm::TPropInfo* p = Info.FindProperty(QLatin1String(Property));
    return p ? p->ValueNames : QStringList();
}

} // namespace

TSuperShape::TSuperShape(qm::TComponent* AOwner) : TGGraphicControl(AOwner)
{
    // SetImage merely assigns FImage, so this handler is what decodes the texture again and asks
    // for a repaint when the image reports a change.
    SetBounds(Left(), Top(), 25, 25);
    FImage.OnChange = [this]() {
        DecodeTexture();
        Invalidate();
    };
}

TSuperShape::~TSuperShape() = default;

// Built once, on the first call, and shared by all shapes. The entries name the same setters that
// code calls, so refused ranges and side effects hold for values written through the table too.
// The enumeration names stand in the order of the enum values in the header; change both together.
const qm::TClassInfo& TSuperShape::StaticClassInfo()
{
    using P = qm::TProps<TSuperShape>;
    using S = TSuperShape;
    // Only Shape has a declared default; every other property is always written.
    static const qm::TClassInfo info(
        QStringLiteral("TSuperShape"), &TGGraphicControl::StaticClassInfo(),
        {
            P::Color("BackColor", &S::BackColor, &S::SetBackColor),
            P::Enumeration("FillDirection", {"gdUp", "gdDown", "gdLeft", "gdRight"},
                           &S::FillDirection, &S::SetFillDirection),
            P::Color("ForeColor", &S::ForeColor, &S::SetForeColor),
            P::Color("GradientToColor", &S::GradientToColor, &S::SetGradientToColor),
            P::Object("Image", &S::FImage, &S::SetImage),
            P::Integer("InVectorPercent", &S::InVectorPercent, &S::SetInVectorPercent),
            P::Color("OutlineColor", &S::OutlineColor, &S::SetOutlineColor),
            P::Enumeration("OutlineStyle", ValueNamesOf(qm::TPen::StaticClassInfo(), "Style"),
                           &S::OutlineStyle, &S::SetOutlineStyle),
            P::Integer("OutlineWidth", &S::OutlineWidth, &S::SetOutlineWidth),
            P::Enumeration("Pattern", ValueNamesOf(qm::TBrush::StaticClassInfo(), "Style"),
                           &S::Pattern, &S::SetPattern),
            P::Integer("RoundPerc", &S::RoundPerc, &S::SetRoundPerc),
            P::Color("ShadowColor", &S::ShadowColor, &S::SetShadowColor),
            P::Integer("ShadowDepth", &S::ShadowDepth, &S::SetShadowDepth),
            P::Enumeration("ShadowOrient",
                           {"soNone", "soLowerRight", "soUpperRight", "soUpperLeft", "soLowerLeft"},
                           &S::ShadowOrient, &S::SetShadowOrient),
            P::Enumeration("Shape",
                           {"gstRectangle", "gstRoundRect", "gstEllipse", "gstDiamond", "gstStar",
                            "gstTriangleLeft", "gstTriangleRight", "gstTriangleUp",
                            "gstTriangleDown", "gstPolyGon"},
                           &S::Shape, &S::SetShape)
                .Default(gstRectangle),
            P::Integer("StartingAngle", &S::StartingAngle, &S::SetStartingAngle),
            P::Enumeration(
                "SurfaceType",
                {"stBrushTransparent", "stBrushPattern", "stBrushImage", "stGradientFill"},
                &S::SurfaceType, &S::SetSurfaceType),
            P::Integer("Vectors", &S::Vectors, &S::SetVectors),
            P::Text("LastBitmapFileNameandPath", &S::LastBitmapFileNameandPath,
                    &S::SetLastBitmapFileNameandPath),
        },
        {}, qm::CreatorFor<TSuperShape>());
    return info;
}

// --- Setters ----------------------------------------------------------------

void TSuperShape::SetBackColor(qm::TColor Value)
{
    if (Value == FBackColor)
        return;
    FBackColor = Value;
    Invalidate();
    // Only the bitmap of the surface in use is rebuilt. A colour changed under another surface is
    // still picked up, because SetSurfaceType builds the matching bitmap on the switch.
    if (FSurfaceType == stGradientFill)
        BuildGradientBitmap();
    else if (FSurfaceType == stBrushPattern)
        BuildSolidBitmap();
}

void TSuperShape::SetFillDirection(TFillDirection Value)
{
    // The enum is a plain int underneath, so a number outside the four directions can arrive; it
    // is ignored and the old direction stays.
    if (Value == FFillDirection || Value < gdUp || Value > gdRight)
        return;
    FFillDirection = Value;
    Invalidate();
    if (FSurfaceType == stGradientFill)
        BuildGradientBitmap();
}

void TSuperShape::SetForeColor(qm::TColor Value)
{
    if (Value == FForeColor)
        return;
    FForeColor = Value;
    Invalidate();
    if (FSurfaceType == stBrushPattern)
        BuildSolidBitmap();
}

void TSuperShape::SetGradientToColor(qm::TColor Value)
{
    if (Value == FGradientToColor)
        return;
    FGradientToColor = Value;
    Invalidate();
    if (FSurfaceType == stGradientFill)
        BuildGradientBitmap();
}

void TSuperShape::SetInVectorPercent(int Value)
{
    if (Value == FInVectorPercent || Value < 0 || Value > 100)
        return;
    FInVectorPercent = Value;
    Invalidate();
}

void TSuperShape::SetOutlineColor(qm::TColor Value)
{
    if (Value == FOutlineColor)
        return;
    FOutlineColor = Value;
    Invalidate();
}

void TSuperShape::SetOutlineStyle(qm::TPenStyle Value)
{
    if (Value == FOutlineStyle)
        return;
    FOutlineStyle = Value;
    Invalidate();
}

void TSuperShape::SetOutlineWidth(int Value)
{
    if (Value == FOutlineWidth)
        return;
    FOutlineWidth = Value;
    Invalidate();
}

void TSuperShape::SetPattern(qm::TBrushStyle Value)
{
    if (Value == FPattern)
        return;
    FPattern = Value;
    Invalidate();
    // Runs under every surface type, unlike the rebuilds in the colour setters.
    BuildSolidBitmap();
}

void TSuperShape::SetRoundPerc(int Value)
{
    if (Value == FRoundPerc)
        return;
    FRoundPerc = Value;
    Invalidate();
}

void TSuperShape::SetShadowColor(qm::TColor Value)
{
    if (Value == FShadowColor)
        return;
    FShadowColor = Value;
    Invalidate();
    if (FSurfaceType == stGradientFill)
        BuildGradientBitmap();
}

void TSuperShape::SetShadowDepth(int Value)
{
    if (Value == FShadowDepth)
        return;
    // The test looks at the depth held before the change, not the new one.
    if (FShadowDepth > Width() / 2 || FShadowDepth > Height() / 2)
        return;
    FShadowDepth = Value;
    Invalidate();
    if (FSurfaceType == stGradientFill)
        BuildGradientBitmap();
}

void TSuperShape::SetShadowOrient(TShadowOrient Value)
{
    if (Value == FShadowOrient || Value < soNone || Value > soLowerLeft)
        return;
    FShadowOrient = Value;
    Invalidate();
    if (FSurfaceType == stGradientFill)
        BuildGradientBitmap();
}

void TSuperShape::SetShape(TGPShapeType Value)
{
    if (Value == FShape || Value < gstRectangle || Value > gstPolyGon)
        return;
    FShape = Value;
    Invalidate();
    // A star needs values that make it look like one. Coming from 0 percent, 5 vectors and angle
    // 0, it ends with 50, 10 and 90. A percentage other than 0 and a count of 10 or more are kept,
    // but the angle is set to 90 in any case. Callers that want another angle must set it after
    // the shape.
    if (Value == gstStar) {
        if (FInVectorPercent == 0)
            SetInVectorPercent(50);
        if (FVectors < 10)
            SetVectors(10);
        SetStartingAngle(90);
    }
}

// 360 is refused rather than wrapped to 0, so the earlier angle stays.
void TSuperShape::SetStartingAngle(int Value)
{
    if (Value == FStartingAngle || Value < 0 || Value > 359)
        return;
    FStartingAngle = Value;
    Invalidate();
}

// Setting the type already held returns at once, so the clearing and resets below happen only on a
// real switch. The new type is stored before anything is built.
void TSuperShape::SetSurfaceType(TSurfaceType Value)
{
    if (Value == FSurfaceType || Value < stBrushTransparent || Value > stGradientFill)
        return;
    FSurfaceType = Value;
    Invalidate();
    // Switching back to stBrushImage later does not bring the picture back; SetImage has to supply
    // it again.
    if (Value != stBrushImage)
        FImage.Clear(); // the texture is dropped
    if (Value == stGradientFill)
        BuildGradientBitmap();
    if (Value == stBrushPattern)
        BuildSolidBitmap();
    // A transparent surface takes the shadow and the pattern with it. With a clear outline as well
    // nothing would be left to see, so that outline becomes solid. The repaint was already
    // requested above.
    if (Value == stBrushTransparent) {
        // Set directly, without the setters' side effects.
        FShadowOrient = soNone;
        FPattern = qm::TBrushStyle::bsClear;
        if (FOutlineStyle == qm::TPenStyle::psClear)
            FOutlineStyle = qm::TPenStyle::psSolid;
    }
}

// Three is the fewest corners that enclose an area. A count outside the range leaves the old one
// in place.
void TSuperShape::SetVectors(int Value)
{
    if (Value == FVectors || Value < 3 || Value > 60)
        return;
    FVectors = Value;
    Invalidate();
}

// The order matters. SetShape may put star defaults into the angle and the vectors, so both are
// copied after it: a star with 5 vectors at angle 0 first gets 10 and 90, then its own 0 and 5.
// SetImage comes before SetSurfaceType, which clears the image again unless the surface is
// stBrushImage. The texture's path is not copied here; EditProperties carries it separately.
void TSuperShape::CopyProperties(const TSuperShape& From, TSuperShape& To)
{
    To.SetBackColor(From.BackColor());
    To.SetFillDirection(From.FillDirection());
    To.SetForeColor(From.ForeColor());
    To.SetGradientToColor(From.GradientToColor());
    To.SetImage(From.Image());
    To.SetInVectorPercent(From.InVectorPercent());
    To.SetOutlineColor(From.OutlineColor());
    To.SetOutlineStyle(From.OutlineStyle());
    To.SetOutlineWidth(From.OutlineWidth());
    To.SetPattern(From.Pattern());
    To.SetRoundPerc(From.RoundPerc());
    To.SetShadowColor(From.ShadowColor());
    To.SetShadowDepth(From.ShadowDepth());
    To.SetShadowOrient(From.ShadowOrient());
    To.SetShape(From.Shape());
    To.SetStartingAngle(From.StartingAngle());
    To.SetSurfaceType(From.SurfaceType());
    To.SetVectors(From.Vectors());
}

// --- Menu and the Properties command ------------------------------------------

void TSuperShape::BuildObjectMenu()
{
    TGGraphicControl::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Properties")), [this]() { ShowPropertiesClick(); });
}

void TSuperShape::ShowPropertiesClick()
{
    EditProperties();
}

// The dialog works on its own sample shape, so Cancel leaves this object as it was. After OK the
// sample is copied back through the setters, most of which skip a value that has not changed and
// so save needless rebuilds.
bool TSuperShape::EditProperties()
{
    TSuperShapeProperties dialog(qm::MainForm());
    CopyProperties(*this, *dialog.Sample);
    dialog.TexturePath = FLastBitmapFileNameandPath;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CopyProperties(*dialog.Sample, *this);
    FLastBitmapFileNameandPath = dialog.TexturePath;
    Invalidate();
    // Sent once for the whole edit, after the path is stored as well, and not at all on Cancel.
    NotifyChanged();
    return true;
}
