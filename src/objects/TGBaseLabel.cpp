#include "objects/TGBaseLabel.h"

#include "document/Cp1252.h"
#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/TextMenus.h"
#include "objects/TGFont3DEffects.h"
#include "objects/TMergeFields.h"
#include "objects/TSheetPlace.h"
#include "platform/MainForm.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/SymbolFonts.h"
#include "platform/TColorDrop.h"
#include "platform/TextMetrics.h"
#include "report/TReport.h"

#include <algorithm>
#include <optional>
#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// The unit offset of each direction, Y growing downwards.
QPoint ShadowUnit(TShadowDirection d)
{
    switch (d) {
    case sdNone:
        return {0, 0};
    case sdRight:
        return {1, 0};
    case sdLeft:
        return {-1, 0};
    case sdDownRight:
        return {1, 1};
    case sdDownLeft:
        return {-1, 1};
    case sdDown:
        return {0, 1};
    }
    return {0, 0};
}

// Highlights go up or sideways and shadows down or sideways, so at positive depths the two spread
// apart vertically. The height sum in RecalcLayout counts on these signs.
QPoint HighlightUnit(THighlightDirection d)
{
    switch (d) {
    case hdNone:
        return {0, 0};
    case hdright:
        return {1, 0};
    case hdLeft:
        return {-1, 0};
    case hdUpRight:
        return {1, -1};
    case hdUpLeft:
        return {-1, -1};
    case hdUp:
        return {0, -1};
    }
    return {0, 0};
}

qm::TRect Moved(const qm::TRect& r, QPoint by)
{
    return qm::TRect{r.Left + by.x(), r.Top + by.y(), r.Right + by.x(), r.Bottom + by.y()};
}

// The corner of a layer's rectangle at which its text cell starts: the
// cell's top-left corner turns with the text.
QPoint OriginCorner(const qm::TRect& r, int angle)
{
    switch (angle) {
    // At 90 degrees the text runs upwards, so it starts at the bottom-left corner.
    case 90:
        return {r.Left, r.Bottom};
    case 180:
        return {r.Right, r.Bottom};
    case 270:
        return {r.Right, r.Top};
    default:
        return {r.Left, r.Top};
    }
}

} // namespace

TGBaseLabel::TGBaseLabel(qm::TComponent* AOwner) : TGGraphicControl(AOwner)
{
    // The font is set up before OnChange is hooked, so these calls do not reach the handler below.
    FFont.SetColor(qm::clBlack);
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(10);
    // A change of the font alone repaints and reports the change; the layout
    // waits for the next operation that asks for it.
    FFont.OnChange = [this]() {
        Invalidate();
        NotifyChanged();
    };
    SetBounds(Left(), Top(), 142, 33);
}

const qm::TClassInfo& TGBaseLabel::StaticClassInfo()
{
    using P = qm::TProps<TGBaseLabel>;
    static const qm::TClassInfo info(
        QStringLiteral("TGBaseLabel"), &TGGraphicControl::StaticClassInfo(),
        {
            P::Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, &TGBaseLabel::Alignment,
                           &TGBaseLabel::SetAlignment)
                .Default(taLeftJustify),
            P::Integer("DepthHighlight", &TGBaseLabel::DepthHighlight, &TGBaseLabel::SetDepthHighlight).Default(0),
            P::Integer("DepthShadow", &TGBaseLabel::DepthShadow, &TGBaseLabel::SetDepthShadow).Default(0),
            P::Enumeration("DirectionHighlight", {"hdNone", "hdright", "hdLeft", "hdUpRight", "hdUpLeft", "hdUp"},
                           &TGBaseLabel::DirectionHighlight, &TGBaseLabel::SetDirectionHighlight)
                .Default(hdUpLeft),
            P::Enumeration("DirectionShadow", {"sdNone", "sdRight", "sdLeft", "sdDownRight", "sdDownLeft", "sdDown"},
                           &TGBaseLabel::DirectionShadow, &TGBaseLabel::SetDirectionShadow)
                .Default(sdDownRight),
            P::Color("colorHighlight", &TGBaseLabel::colorHighlight, &TGBaseLabel::SetcolorHighlight)
                .Default(16776960),
            P::Color("colorShadow", &TGBaseLabel::colorShadow, &TGBaseLabel::SetcolorShadow).Default(8421504),
            P::Integer("Angle", &TGBaseLabel::Angle, &TGBaseLabel::SetAngle).Default(0),
            // An empty caption is written too: left out, it would read back
            // as the new object's "Text".
            P::Text("Caption", &TGBaseLabel::Caption, &TGBaseLabel::SetCaption).WriteEmpty(),
            P::Object("Font", &TGBaseLabel::FFont, &TGBaseLabel::SetFont),
            P::Boolean("Transparent", &TGBaseLabel::Transparent, &TGBaseLabel::SetTransparent),
            P::Color("BackColor", &TGBaseLabel::BackColor, &TGBaseLabel::SetBackColor),
        });
    return info;
}

// --- Properties ----------------------------------------------------------------

void TGBaseLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    // The alignment moves the text origins at angle 0 only; RecalcLayout ignores it for turned
    // text.
    FAlignment = Value;
    NeedsLayout = true;
    Invalidate();
    NotifyChanged();
}

// The setters for depth, direction and layer colours repaint but do not report a change.
// Edit3DEffects reports once, after its dialog is accepted; other callers have to do it
// themselves.
void TGBaseLabel::SetDepthHighlight(int Value)
{
    if (Value == FDepthHighlight)
        return;
    FDepthHighlight = Value;
    UpdateHighlightOffset();
}

void TGBaseLabel::SetDirectionHighlight(THighlightDirection Value)
{
    if (Value == FDirectionHighlight)
        return;
    FDirectionHighlight = Value;
    UpdateHighlightOffset();
}

void TGBaseLabel::SetDepthShadow(int Value)
{
    if (Value == FDepthShadow)
        return;
    FDepthShadow = Value;
    UpdateShadowOffset();
}

void TGBaseLabel::SetDirectionShadow(TShadowDirection Value)
{
    if (Value == FDirectionShadow)
        return;
    FDirectionShadow = Value;
    UpdateShadowOffset();
}

// Works the offset out anew from direction and depth: sdDownLeft at depth 3 gives (-3, 3).
void TGBaseLabel::UpdateShadowOffset()
{
    // The stored depth is kept as read; the layer is drawn at most
    // kMaxDrawExtent pixels off the face.
    ShadowOffset = ShadowUnit(FDirectionShadow) * qm::ClampOffset(FDepthShadow);
    NeedsLayout = true;
    Invalidate();
}

void TGBaseLabel::UpdateHighlightOffset()
{
    HighlightOffset = HighlightUnit(FDirectionHighlight) * qm::ClampOffset(FDepthHighlight);
    NeedsLayout = true;
    Invalidate();
}

// A colour moves nothing, so a repaint is enough and the layout stays valid.
void TGBaseLabel::SetcolorHighlight(qm::TColor Value)
{
    if (Value == FcolorHighlight)
        return;
    FcolorHighlight = Value;
    Invalidate();
}

void TGBaseLabel::SetcolorShadow(qm::TColor Value)
{
    if (Value == FcolorShadow)
        return;
    FcolorShadow = Value;
    Invalidate();
}

void TGBaseLabel::SetAngle(int Value)
{
    // Only the four quarter turns are taken. Other values, such as 45 or 360, are ignored and the
    // old angle stays.
    if (Value == FAngle || (Value != 0 && Value != 90 && Value != 180 && Value != 270))
        return;
    FAngle = Value;
    NeedsLayout = true;
    // Turned text has no alignment, so the setting is dropped; going back to 0 does not bring the
    // earlier one back.
    if (Value != 0)
        FAlignment = taLeftJustify;
    // Turning a text turns its box; a file read sets the angle after the
    // stored size, which is already the turned one and stays as stored.
    const bool upright = Value == 0 || Value == 180;
    // The sides are swapped only when the box lies the wrong way for the new angle: 142 x 33
    // becomes 33 x 142 at 90 degrees, and going on to 270 leaves it alone.
    if (!Loading() && ((upright && Height() > Width()) || (!upright && Width() > Height())))
        SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TGBaseLabel::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    // NeedsLayout is not raised here, as with the font: Paint uses the existing rectangles until a
    // layout is asked for, while PrintObject notices the new caption through LayoutInputs.
    FCaption = Value;
    Invalidate();
    NotifyChanged();
}

void TGBaseLabel::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    NotifyChanged();
    Invalidate();
    Repaint();
}

void TGBaseLabel::SetBackColor(qm::TColor Value)
{
    if (Value == FBackColor)
        return;
    FBackColor = Value;
    NotifyChanged();
    Invalidate();
}

// --- Layout ---------------------------------------------------------------------

QFont TGBaseLabel::DrawingFont() const
{
    // Layout and Paint both take their font from here, so measured and drawn text agree at every
    // zoom.
    return FFont.ToQFont(Zoom);
}

QString TGBaseLabel::TextForFont(const QFont& Font, const QString& Text)
{
    if (Text.isEmpty())
        return Text;
    // The caption holds the characters of its 8-bit codes (Windows-1252).
    if (qm::IsWingdingsFont(Font))
        return qm::WingdingsText(Font, qm::ToCp1252(Text));
    if (!qm::IsSymbolFont(Font))
        return Text;
    return qm::SymbolCodes(qm::ToCp1252(Text));
}

QString TGBaseLabel::DrawnCaption() const
{
    return TextForFont(DrawingFont(), ShownCaption());
}

QString TGBaseLabel::ShownCaption() const
{
    return TMergeFields::ExpandLine(FCaption, MergeRecord());
}

QStringList TGBaseLabel::MergeTexts() const
{
    return {FCaption};
}

void TGBaseLabel::MergeRecordChanged()
{
    NeedsLayout = true;
}

// Turns an offset anticlockwise with the text, Y growing downwards. At 90 degrees (3, 0), which is
// along the text, becomes (0, -3), which is upwards, and (3, 3) becomes (3, -3).
QPoint TGBaseLabel::Turned(QPoint Offset) const
{
    switch (FAngle) {
    case 90:
        return {Offset.y(), -Offset.x()};
    case 180:
        return {-Offset.x(), -Offset.y()};
    case 270:
        return {-Offset.y(), Offset.x()};
    default:
        return Offset;
    }
}

void TGBaseLabel::RecalcLayout()
{
    if (!NeedsLayout)
        return;
    // Text metrics do not change when the text turns, so the unturned font
    // measures for every angle.
    const QFont font = DrawingFont();
    const qm::TTextMetric metric = qm::TextMetricsOf(font);
    // The internal leading is counted twice: once inside the cell height and
    // once more on its own.
    const int h = metric.Height + metric.InternalLeading + metric.ExternalLeading;
    // The caption's width, measured only where a rule needs it: a level,
    // left-aligned text wider than five pixels never does, so a long
    // caption costs nothing here.
    std::optional<int> measured;
    const auto w = [&]() {
        if (!measured)
            measured = qm::ClampCoord(
                qm::TextWidthOf(font, TextForFont(font, FCaption) + QLatin1Char(' ')));
        return *measured;
    };
    // The text drawn: with a record its fields are filled in. The size rules
    // above take the caption as typed; the alignment places the drawn text.
    const QString shown = ShownCaption();
    std::optional<int> shownMeasured;
    const auto shownWidth = [&]() {
        if (shown == FCaption)
            return w();
        if (!shownMeasured)
            shownMeasured =
                qm::ClampCoord(qm::TextWidthOf(font, TextForFont(font, shown) + QLatin1Char(' ')));
        return *shownMeasured;
    };
    // The bounds as drawn: a size read from a file may be any 32-bit number,
    // and the layout adds to it. The stored size changes only when the
    // layout asks for another size than the drawn one.
    const int drawnWidth = qm::ClampCoord(Width());
    const int drawnHeight = qm::ClampCoord(Height());

    LayerMargin = QPoint(0, 0);
    if (ShadowOffset.x() < 0)
        LayerMargin.setX(-ShadowOffset.x());
    if (HighlightOffset.x() < 0)
        LayerMargin.setX(std::max(LayerMargin.x(), -HighlightOffset.x()));
    if (ShadowOffset.y() < 0)
        LayerMargin.setY(-ShadowOffset.y());
    if (HighlightOffset.y() < 0)
        LayerMargin.setY(std::max(LayerMargin.y(), -HighlightOffset.y()));

    const int n = h + ShadowOffset.y() - HighlightOffset.y();
    int width = drawnWidth;
    int height = drawnHeight;
    if (KeepsOwnSize()) {
        // The class's own rule has sized the object already.
    } else if (FAngle == 0 || FAngle == 180) {
        if (FAngle == 180 && 2 * std::int64_t(w()) < width)
            width = 2 * w();
        if (width <= 5)
            width = w();
        if (n * 1.2 < height)
            height = static_cast<int>(qm::Trunc(n * 1.2));
        if (n > height)
            height = n;
    } else {
        if (w() * 1.2 < height)
            height = static_cast<int>(qm::Trunc(w() * 1.2));
        if (height < 5)
            height = w();
        if (n * 1.2 < width)
            width = static_cast<int>(qm::Trunc(n * 1.2));
        if (n > width)
            width = n;
    }
    if (width != drawnWidth || height != drawnHeight)
        FitBounds(Left(), Top(), width, height);
    const int W = qm::ClampCoord(Width());
    const int H = qm::ClampCoord(Height());

    if (FAngle == 0 || FAngle == 180)
        FaceRect = qm::TRect{LayerMargin.x(), LayerMargin.y(), W, h + LayerMargin.y()};
    else
        FaceRect =
            qm::TRect{LayerMargin.y(), LayerMargin.x(), LayerMargin.y() + h, H - LayerMargin.y()};
    const int w1 = FaceRect.Right - FaceRect.Left + 1;
    const int h1 = FaceRect.Bottom - FaceRect.Top + 1;
    if (FAngle == 90)
        FaceRect = Moved(FaceRect, QPoint(0, H - h1 + HighlightOffset.x()));
    else if (FAngle == 180)
        FaceRect = Moved(FaceRect, QPoint(W - w1 - ShadowOffset.y(), 0));
    ShadowRect = Moved(FaceRect, Turned(ShadowOffset));
    HighlightRect = Moved(FaceRect, Turned(HighlightOffset));

    FaceOrigin = OriginCorner(FaceRect, FAngle);
    ShadowOrigin = OriginCorner(ShadowRect, FAngle);
    HighlightOrigin = OriginCorner(HighlightRect, FAngle);

    if (FAngle == 0) {
        int x = FaceRect.Left;
        if (FAlignment == taRightJustify)
            x = FaceRect.Right - shownWidth();
        else if (FAlignment == taCenter)
            x = (FaceRect.Right - FaceRect.Left) / 2 - shownWidth() / 2;
        FaceOrigin.setX(x);
        HighlightOrigin.setX(x + HighlightOffset.x());
        ShadowOrigin.setX(x + ShadowOffset.x());
    }
    FLaidOutText = TextForFont(font, shown);
    FLaidOutFor = LayoutInputs(shown);
    NeedsLayout = false;
}

// Grows the box for level text plus five blanks, and never shrinks it; turned labels are left
// alone. The start is the layer furthest right and down in the last layout. With x at 3 and the
// padded text 60 wide, a width of 50 becomes 63 and one of 142 stays.
void TGBaseLabel::FitToText()
{
    if (FAngle != 0)
        return;
    const int x = std::max({FaceRect.Left, ShadowRect.Left, HighlightRect.Left});
    const int y = std::max({FaceRect.Top, ShadowRect.Top, HighlightRect.Top});
    const QFont font = DrawingFont();
    const int wide = qm::SatAdd(x, qm::TextWidthOf(font, TextForFont(font, FCaption) + QStringLiteral("     ")));
    const int high = y + qm::TextMetricsOf(font).Height;
    if (wide > Width())
        SetWidth(wide);
    if (high > Height())
        SetHeight(high);
    NeedsLayout = true;
    Invalidate();
}

// --- Drawing --------------------------------------------------------------------

int TGBaseLabel::Layers(std::array<TTextLayer, 3>& Out) const
{
    // A layer without depth lies under the face and cannot be seen; drawn
    // anyway, its anti-aliased edges would tint the face's, so it is left out.
    int n = 0;
    if (FDepthShadow > 0 && FDirectionShadow != sdNone)
        Out[std::size_t(n++)] = TTextLayer{FcolorShadow, ShadowRect, ShadowOrigin};
    if (FDepthHighlight > 0 && FDirectionHighlight != hdNone)
        Out[std::size_t(n++)] = TTextLayer{FcolorHighlight, HighlightRect, HighlightOrigin};
    Out[std::size_t(n++)] = TTextLayer{FFont.Color(), FaceRect, FaceOrigin};
    return n;
}

void TGBaseLabel::Paint(qm::TCanvas& Canvas)
{
    if (Width() < 5 || Height() < 5)
        NeedsLayout = true;
    RecalcLayout();
    if (!FTransparent) {
        Canvas.Pen.Style = qm::TPenStyle::psClear;
        Canvas.Brush.Style = qm::TBrushStyle::bsSolid;
        Canvas.Brush.Color = FBackColor;
        Canvas.FillRect(0, 0, Width(), Height());
    }
    Canvas.Font = DrawingFont();
    const QString text = TextForFont(Canvas.Font, ShownCaption());
    Canvas.FontEscapement = FAngle * 10;
    Canvas.Brush.Style = qm::TBrushStyle::bsClear;
    std::array<TTextLayer, 3> layers;
    for (int i = 0, n = Layers(layers); i < n; ++i) {
        const TTextLayer& layer = layers[std::size_t(i)];
        Canvas.FontColor = layer.Color;
        Canvas.TextRect(layer.Rect.Left, layer.Rect.Top, layer.Rect.Right, layer.Rect.Bottom,
                        layer.Origin.x(), layer.Origin.y(), text);
    }
    Canvas.FontEscapement = 0;
}

TGBaseLabel::TLayoutInputs TGBaseLabel::LayoutInputs(const QString& Shown) const
{
    return TLayoutInputs{
        Shown, FFont.Name(), FFont.Height(), FFont.Pitch(),   FFont.Style(), Zoom,
        FAngle,         FAlignment,   ShadowOffset,   HighlightOffset, Width(),       Height()};
}

void TGBaseLabel::PrintObject(qm::TReport& Report, double X, double Y)
{
    // Label after label prints the same text: it is laid out again only when
    // something it is laid out from changed (a counter's caption does).
    if (!qm::TReport::TextCaching() || LayoutInputs(ShownCaption()) != FLaidOutFor)
        NeedsLayout = true;
    RecalcLayout();
    const TSheetPlace place(Report, X, Y, Left(), Top());
    if (!FTransparent) {
        // The report's rectangle covers its right and bottom edge, the
        // canvas's fill stops before them: paper ends a pixel earlier.
        Report.SetPen(FBackColor, qm::TPenStyle::psClear, 0, qm::TPenMode::pmCopy);
        Report.SetBrush(FBackColor, qm::TBrushStyle::bsSolid);
        place.Draw(
            TFigure::Shape(TFigure::TKind::Rectangle, qm::TRect{0, 0, Width() - 1, Height() - 1}));
    }
    TSheetPlace::SetFont(Report, FFont, FFont.Size());
    Report.Font.Rotation = FAngle;
    Report.SetBrush(qm::clWhite, qm::TBrushStyle::bsClear);
    std::array<TTextLayer, 3> layers;
    for (int i = 0, n = Layers(layers); i < n; ++i) {
        const TTextLayer& layer = layers[std::size_t(i)];
        Report.Font.Color = layer.Color;
        // On paper the clip reaches 0.03 inch further left and up than the
        // layer, so the glyphs' overhang there is not cut.
        Report.TextRect(place.XInches(layer.Rect.Left) - 0.03, place.YInches(layer.Rect.Top) - 0.03,
                        place.XInches(layer.Rect.Right), place.YInches(layer.Rect.Bottom),
                        place.XInches(layer.Origin.x()), place.YInches(layer.Origin.y()),
                        FLaidOutText);
    }
    Report.Font.Rotation = 0;
}

// --- Object operations ----------------------------------------------------------

void TGBaseLabel::BoundsChanged()
{
    TGGraphicControl::BoundsChanged();
    NeedsLayout = true;
    // A side below one pixel is raised to 1, so 0 x 33 becomes 1 x 33. Should SetBounds lead back
    // here, the size passes this test and the correction ends.
    if (Width() < 1 || Height() < 1)
        SetBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
}

void TGBaseLabel::ApplyFont(const QFont& Font, std::optional<qm::TColor> Color)
{
    FFont = qm::TFont::WithFace(FFont, Font, Color);
    NeedsLayout = true;
}

void TGBaseLabel::EditFont()
{
    // When no font is chosen, both the font and the layout stay as they are.
    if (const auto chosen = qm::ChooseFont(FFont)) {
        FFont = *chosen;
        NeedsLayout = true;
    }
}

bool TGBaseLabel::Edit3DEffects()
{
    TGFont3DEffects dialog(qm::MainForm());
    // The dialog gets this label itself to work on, not a copy. The return value tells the caller
    // whether it was accepted.
    dialog.EditLabel = this;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    NotifyChanged();
    return true;
}

void TGBaseLabel::BuildObjectMenu()
{
    TGGraphicControl::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Font")), [this]() { EditFont(); });
    MenuCommand(menu.addAction(QStringLiteral("3D Effects")), [this]() { Edit3DEffects(); });
    AlignmentItems = qm::AddAlignmentMenu(*this, menu, [this](TAlignment value) {
        SetAlignment(value);
        NotifyChanged();
    });
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Background Color")),
                [this]() { BackgroundColorClick(); });
    TransparentItem = menu.addAction(QStringLiteral("Transparent"));
    TransparentItem->setCheckable(true);
    TransparentItem->setChecked(FTransparent);
    MenuCommand(TransparentItem, [this]() { TransparentClick(); });
}

void TGBaseLabel::AddRotationMenu()
{
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    RotationMenu = menu.addMenu(QStringLiteral("Rotation"));
    // One of the four is checked: the current angle (UpdatePopupMenu).
    auto* exclusive = new QActionGroup(RotationMenu);
    const std::array<std::pair<const char*, int>, 4> angles{
        {{"No Rotation", 0}, {"90 Degrees", 90}, {"180 Degrees", 180}, {"270 Degrees", 270}}};
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const int angle = angles[i].second;
        RotationItems[i] = RotationMenu->addAction(QLatin1String(angles[i].first));
        RotationItems[i]->setCheckable(true);
        exclusive->addAction(RotationItems[i]);
        MenuCommand(RotationItems[i], [this, angle]() {
            SetAngle(angle);
            NotifyChanged();
        });
    }
}

void TGBaseLabel::BackgroundColorClick()
{
    if (const auto c = qm::PickColor(FBackColor)) {
        SetBackColor(*c);
        // A transparent label does not paint its background, so the picked colour would stay
        // invisible without this.
        SetTransparent(false);
        if (TransparentItem)
            TransparentItem->setChecked(FTransparent);
        Invalidate();
    }
}

void TGBaseLabel::TransparentClick()
{
    SetTransparent(!FTransparent);
    // Qt toggles a checkable item by itself on a click; setting the mark from the property keeps
    // the two in step.
    if (TransparentItem)
        TransparentItem->setChecked(FTransparent);
}

void TGBaseLabel::UpdatePopupMenu(QMenu* Sender)
{
    TGGraphicControl::UpdatePopupMenu(Sender);
    qm::CheckAlignment(AlignmentItems, FAlignment);
    if (TransparentItem)
        TransparentItem->setChecked(FTransparent);
    // The check mark at the current angle.
    static constexpr std::array<int, 4> kMenuAngles{0, 90, 180, 270};
    for (std::size_t i = 0; i < RotationItems.size(); ++i)
        if (RotationItems[i])
            RotationItems[i]->setChecked(kMenuAngles[i] == FAngle);
}
