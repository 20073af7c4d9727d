#include "objects/TSuperShapeProperties.h"

#include "objects/TGBrushImageBrowser.h"
#include "objects/TSuperShape.h"
#include "platform/Canvas.h"
#include "platform/ControlHost.h"
#include "platform/TColorDrop.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TSpinEdit.h"

#include <array>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Position and size of the shape inside its panel. The panel size derives from them: 20 * 2 + 96 =
// 136 wide and 30 + 96 + 20 = 146 high. The top offset of 30 leaves room for the caption drawn at
// y = 8.
constexpr int kSampleLeft = 20;
constexpr int kSampleTop = 30;
constexpr int kSampleSize = 96;

// The silver "Sample" panel the sample shape paints itself in.
class TSamplePanel : public qm::TControlHost
{
public:
    explicit TSamplePanel(QWidget* parent) : qm::TControlHost(parent) {}

protected:
    // Fills the whole panel first, then draws the caption over it. The caption is centred from its
    // measured width: in the 136 pixel panel, a text 40 pixels wide starts at (136 - 40) / 2 = 48.
    void PaintBackground(qm::TCanvas& Canvas) override
    {
        Canvas.Brush.Color = qm::clSilver;
        Canvas.Brush.Style = qm::TBrushStyle::bsSolid;
        Canvas.FillRect(0, 0, width(), height());
        Canvas.Brush.Style = qm::TBrushStyle::bsClear;
        Canvas.FontColor = qm::clBlack;
        const QString caption = QStringLiteral("Sample");
        Canvas.TextOut((width() - Canvas.TextWidth(caption)) / 2, 8, caption);
    }
};

// The order of the items matters to the callers, because the handlers cast a list index straight
// to an enum value. An item inserted or moved here without the same change in the enum would
// select the wrong property value.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    return list;
}

// Sets only the limits and the step. The value shown comes later from FormActivate, which reads it
// from the sample.
qm::TSpinEdit* MakeSpin(QWidget* parent, const char* name, int min, int max, int step)
{
    auto* spin = new qm::TSpinEdit(parent);
    spin->setObjectName(QLatin1String(name));
    spin->SetRange(min, max);
    spin->SetIncrement(step);
    return spin;
}

qm::TColorDrop* MakeColorDrop(QWidget* parent, const char* name)
{
    auto* drop = new qm::TColorDrop(parent);
    drop->setObjectName(QLatin1String(name));
    return drop;
}

// A panel without a frame holding caption-over-control pairs.
QWidget* MakePanel(QWidget* parent, const char* name,
                   const std::vector<std::pair<QString, QWidget*>>& rows)
{
    // The panel is the unit that gets shown or hidden: its labels and controls are its children,
    // so one setVisible call on it covers them all.
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const auto& [caption, control] : rows) {
        // The controls were created as children of the group box. Moving them under the panel
        // makes them disappear with it; left in the group they would stay visible when the panel
        // is hidden.
        control->setParent(panel);
        // An empty caption adds no label, so the control takes the top row itself. The texture
        // button's panel uses this.
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, panel);
            label->setBuddy(control);
            column->addWidget(label);
        }
        column->addWidget(control);
    }
    // The stretch takes up the spare height below the rows. A panel with one row thus keeps it at
    // the top even when it shares its grid cell with a taller panel.
    column->addStretch();
    return panel;
}

} // namespace

TSuperShapeProperties::TSuperShapeProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SuperShapeProperties"));
    setWindowTitle(QStringLiteral("Super Shape Properties"));
    setModal(true);

    // --- Shape ---------------------------------------------------------------
    ShapeGroup = new QGroupBox(QStringLiteral("Shape"), this);
    ShapeCombo = MakeList(ShapeGroup, "ShapeCombo",
                          {QStringLiteral("Rectangle"), QStringLiteral("Round Rectangle"),
                           QStringLiteral("Ellipse").leftJustified(25, QLatin1Char(' ')),
                           QStringLiteral("Diamond"), QStringLiteral("Star"),
                           QStringLiteral("Triangle Left"), QStringLiteral("Triangle Right"),
                           QStringLiteral("Triangle Up"), QStringLiteral("Triangle Down")});
    PointsOnStar = MakeSpin(ShapeGroup, "PointsOnStar", 5, 20, 1);
    PercentinVector = MakeSpin(ShapeGroup, "PercentinVector", 0, 90, 5);
    RoundPercent = MakeSpin(ShapeGroup, "RoundPercent", 0, 90, 5);
    StarPanel = MakePanel(ShapeGroup, "StarPanel",
                          {{QStringLiteral("Points On Star"), PointsOnStar},
                           {QStringLiteral("% of Inward Vector"), PercentinVector}});
    RRPanel =
        MakePanel(ShapeGroup, "RRPanel", {{QStringLiteral("Round Percentage"), RoundPercent}});
    {
        // The star and rounding panels share one place.
        auto* grid = new QGridLayout(ShapeGroup);
        grid->addWidget(ShapeCombo, 0, 0);
        grid->addWidget(StarPanel, 1, 0);
        grid->addWidget(RRPanel, 1, 0);
        grid->setRowStretch(1, 1);
    }

    // --- Surface ---------------------------------------------------------------
    SurfaceGroup = new QGroupBox(QStringLiteral("Surface Type"), this);
    SurfaceTypeCombo = MakeList(SurfaceGroup, "SurfaceTypeCombo",
                                {QStringLiteral("Transparent"), QStringLiteral("Solid"),
                                 QStringLiteral("Texture"), QStringLiteral("Gradient Fill")});
    BackGroundColorCombo = MakeColorDrop(SurfaceGroup, "BackGroundColorCombo");
    FillDirectionCombo = MakeList(SurfaceGroup, "FillDirectionCombo",
                                  {QStringLiteral("Up"), QStringLiteral("Down"),
                                   QStringLiteral("Left"), QStringLiteral("Right")});
    BackGroundColorCombo2 = MakeColorDrop(SurfaceGroup, "BackGroundColorCombo2");
    GradientToColorCombo = MakeColorDrop(SurfaceGroup, "GradientToColorCombo");
    LoadImageButton = new QPushButton(QStringLiteral("Load Texture"), SurfaceGroup);
    LoadImageButton->setObjectName(QStringLiteral("LoadImageButton"));
    LoadImageButton->setAutoDefault(false);
    PatternPanel = MakePanel(SurfaceGroup, "PatternPanel",
                             {{QStringLiteral("Background Color"), BackGroundColorCombo}});
    FillPanel = MakePanel(SurfaceGroup, "FillPanel",
                          {{QStringLiteral("Fill Direction"), FillDirectionCombo},
                           {QStringLiteral("From Color"), BackGroundColorCombo2},
                           {QStringLiteral("To Color"), GradientToColorCombo}});
    ImagePanel = MakePanel(SurfaceGroup, "ImagePanel", {{QString(), LoadImageButton}});
    {
        auto* grid = new QGridLayout(SurfaceGroup);
        grid->addWidget(SurfaceTypeCombo, 0, 0);
        grid->addWidget(PatternPanel, 1, 0);
        grid->addWidget(FillPanel, 1, 0);
        grid->addWidget(ImagePanel, 1, 0);
        grid->setRowStretch(1, 1);
    }

    // --- Shadow and outline -------------------------------------------------------
    ShadowGroup = new QGroupBox(QStringLiteral("Shadow"), this);
    ShadowColorCombo = MakeColorDrop(ShadowGroup, "ShadowColorCombo");
    ShadowOrientationCombo = MakeList(ShadowGroup, "ShadowOrientationCombo",
                                      {QStringLiteral("None"), QStringLiteral("Lower Right"),
                                       QStringLiteral("Upper Right"), QStringLiteral("Upper Left"),
                                       QStringLiteral("Lower Left")});
    ShadowDepthSpinner = MakeSpin(ShadowGroup, "ShadowDepthSpinner", 0, 10, 1);
    {
        auto* column = new QVBoxLayout(ShadowGroup);
        column->setSpacing(2);
        column->addWidget(MakePanel(ShadowGroup, "ShadowPanel",
                                    {{QStringLiteral("Shadow Color"), ShadowColorCombo},
                                     {QStringLiteral("Shadow Orientation"), ShadowOrientationCombo},
                                     {QStringLiteral("Shadow Depth"), ShadowDepthSpinner}}));
    }
    OutlineGroup = new QGroupBox(QStringLiteral("Outline"), this);
    OutlineColorCombo = MakeColorDrop(OutlineGroup, "OutlineColorCombo");
    OutlineStyleCombo = MakeList(OutlineGroup, "OutlineStyleCombo",
                                 {QStringLiteral("Solid Line"), QStringLiteral("Dash Line"),
                                  QStringLiteral("Dotted Line"), QStringLiteral("DashDot Line"),
                                  QStringLiteral("DashDotDot Line"), QStringLiteral("Clear")});
    OutLineWidthSpinner = MakeSpin(OutlineGroup, "OutLineWidthSpinner", 0, 10, 1);
    {
        auto* column = new QVBoxLayout(OutlineGroup);
        column->setSpacing(2);
        column->addWidget(MakePanel(OutlineGroup, "OutlinePanel",
                                    {{QStringLiteral("Outline Color"), OutlineColorCombo},
                                     {QStringLiteral("OutLine Style"), OutlineStyleCombo},
                                     {QStringLiteral("Outline Width"), OutLineWidthSpinner}}));
    }

    // --- Sample -------------------------------------------------------------------
    shapepanel = new TSamplePanel(this);
    shapepanel->setObjectName(QStringLiteral("shapepanel"));
    shapepanel->setFixedSize(kSampleLeft * 2 + kSampleSize, kSampleTop + kSampleSize + 20);
    m_sample = std::make_unique<TSuperShape>();
    Sample = m_sample.get();
    Sample->SetName(QStringLiteral("Sample"));
    Sample->SetParent(shapepanel);
    Sample->SetBounds(kSampleLeft, kSampleTop, kSampleSize, kSampleSize);
    Sample->SetVisible(true);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to accept and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(ShapeCombo, QStringLiteral("Set the shape of the SuperShape"));
    help.Add(PointsOnStar,
             QStringLiteral("Set the number of outward pointing points for the star"));
    help.Add(PercentinVector,
             QStringLiteral(
                 "Set the Percent of Inward Vector here.\n\n"
                 "A star shape has points going out and points coming in. Use this to set the "
                 "percentage of the star's radius that the inward points (vectors) are pointing in."
                 "\n\nHaving said that, its best just to experiment and see which effect you like "
                 "best."));
    help.Add(RoundPercent,
             QStringLiteral("Set the percentage of roundness of the round rectangle"));
    help.Add(SurfaceTypeCombo, QStringLiteral("Select the surface type"));
    help.Add(BackGroundColorCombo, QStringLiteral("Select a background color"));
    help.Add(BackGroundColorCombo2, QStringLiteral("Select a FROM color for the gradient fill"));
    help.Add(GradientToColorCombo, QStringLiteral("Select a TO color for the gradient fill"));
    help.Add(FillDirectionCombo,
             QStringLiteral("Set the direction of the gradient fill from one of these options"));
    help.Add(LoadImageButton,
             QStringLiteral("Click here to browse/load a new image for the texture surface"));
    help.Add(ShadowColorCombo, QStringLiteral("Set the color of the shadow"));
    help.Add(ShadowOrientationCombo, QStringLiteral("Set the shadow orientation"));
    help.Add(ShadowDepthSpinner, QStringLiteral("Set the depth (in pixels) of the shadow"));
    help.Add(OutlineColorCombo, QStringLiteral("Select the outline (border) color"));
    help.Add(OutlineStyleCombo,
             QStringLiteral("Select the style of outline.\n\n"
                            "NOTE: If the width of the outline is more than 1, the style "
                            "will always be solid."));
    help.Add(OutLineWidthSpinner, QStringLiteral("Select the width of the outline"));

    // Lists and colour drop-downs act on the user's choice; spin edits on
    // every change of their text, the dialog's own presets included.
    connect(ShapeCombo, &QComboBox::activated, this, &TSuperShapeProperties::ShapeComboClick);
    connect(PointsOnStar->Edit(), &QLineEdit::textChanged, this,
            &TSuperShapeProperties::PointsOnStarChange);
    connect(PercentinVector->Edit(), &QLineEdit::textChanged, this,
            &TSuperShapeProperties::PercentinVectorChange);
    connect(RoundPercent->Edit(), &QLineEdit::textChanged, this,
            &TSuperShapeProperties::RoundPercentChange);
    connect(SurfaceTypeCombo, &QComboBox::activated, this,
            &TSuperShapeProperties::SurfaceTypeComboChange);
    connect(BackGroundColorCombo, &qm::TColorDrop::ColorChanged, this,
            &TSuperShapeProperties::BackGroundColorComboChange);
    connect(BackGroundColorCombo2, &qm::TColorDrop::ColorChanged, this,
            &TSuperShapeProperties::BackGroundColorCombo2Change);
    connect(FillDirectionCombo, &QComboBox::activated, this,
            &TSuperShapeProperties::FillDirectionComboChange);
    connect(GradientToColorCombo, &qm::TColorDrop::ColorChanged, this,
            &TSuperShapeProperties::GradientToColorComboChange);
    connect(LoadImageButton, &QPushButton::clicked, this,
            &TSuperShapeProperties::LoadImageButtonClick);
    connect(ShadowColorCombo, &qm::TColorDrop::ColorChanged, this,
            &TSuperShapeProperties::ShadowColorComboChange);
    connect(ShadowOrientationCombo, &QComboBox::activated, this,
            &TSuperShapeProperties::ShadowOrientationComboChange);
    connect(ShadowDepthSpinner->Edit(), &QLineEdit::textChanged, this,
            &TSuperShapeProperties::ShadowDepthSpinnerChange);
    connect(OutlineColorCombo, &qm::TColorDrop::ColorChanged, this,
            &TSuperShapeProperties::OutlineColorComboChange);
    connect(OutlineStyleCombo, &QComboBox::activated, this,
            &TSuperShapeProperties::OutlineStyleComboChange);
    connect(OutLineWidthSpinner->Edit(), &QLineEdit::textChanged, this,
            &TSuperShapeProperties::OutLineWidthSpinnerChange);
    connect(ButtonBar->OKButton, &QPushButton::clicked, this,
            &TSuperShapeProperties::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this,
            &TSuperShapeProperties::CancelbuttonClick);

    // Two columns of groups and the sample, above the button bar.
    auto* left = new QVBoxLayout;
    left->addWidget(ShapeGroup);
    left->addWidget(SurfaceGroup);
    auto* middle = new QVBoxLayout;
    middle->addWidget(ShadowGroup);
    middle->addWidget(OutlineGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(shapepanel);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->setContentsMargins(10, 8, 10, 8);
    body->setSpacing(10);
    body->addLayout(left, 3);
    body->addLayout(middle, 3);
    body->addLayout(right, 0);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(body, 1);
    all->addWidget(ButtonBar);
    // The tallest choice (a star's two settings beside the gradient's three)
    // gets the room its captions and controls ask for: the dialog keeps its
    // size unless the fonts need more.
    StarPanel->setVisible(true);
    RRPanel->setVisible(false);
    PatternPanel->setVisible(false);
    FillPanel->setVisible(true);
    ImagePanel->setVisible(false);
    all->activate();
    const QSize needed = all->sizeHint();
    setFixedSize(std::max(ClientWidth, needed.width()), std::max(ClientHeight, needed.height()));

    SetVisiblePanels();
    qm::CenterOverMainForm(this);
}

// After this body the members are destroyed, which frees the shape through m_sample. The child
// widgets, the panel among them, are deleted later by the base class, so the link between the two
// is cut while both still exist.
TSuperShapeProperties::~TSuperShapeProperties()
{
    // The sample leaves its panel before the panel goes.
    if (Sample)
        Sample->SetParent(nullptr);
}

void TSuperShapeProperties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The preset runs at the first show only: the dialog is activated again
    // whenever a pop-up, the colour dialog or the browser hands the focus back.
    if (!m_activated) {
        // Set before the preset runs, so a further show event during it cannot start it again.
        // Because the flag is never cleared, showing the same dialog object a second time does not
        // reload the controls from Sample.
        m_activated = true;
        FormActivate();
    }
}

// Works in two passes: first the sample's values go into the controls with the spin edits
// silenced, then the spin values go back to the sample. Doing both at once would let a handler
// write to the sample while other controls are still unset.
void TSuperShapeProperties::FormActivate()
{
    // A shape beyond the last list entry has no matching index. It shows as no selection, and the
    // sample keeps its shape until the user picks one.
    ShapeCombo->setCurrentIndex(Sample->Shape() <= gstTriangleDown ? int(Sample->Shape()) : -1);
    // Every spin edit hands its value to the sample once its preset is
    // shown, also when the text already read so: a value outside a spin
    // edit's range thus reaches the sample as the nearest bound.
    const std::array<qm::TSpinEdit*, 5> spins{PointsOnStar, PercentinVector, RoundPercent,
                                              OutLineWidthSpinner, ShadowDepthSpinner};
    // With signals on, SetValue would run a handler only when the text happens to change. Blocking
    // them and calling the five handlers below makes each one run exactly once in either case.
    for (qm::TSpinEdit* spin : spins)
        spin->Edit()->blockSignals(true);
    // Integer division: 11 vectors show as 5 points and are written back as 10. With 6 vectors the
    // result 3 lies below the minimum, so 5 is shown and the sample again gets 10.
    PointsOnStar->SetValue(Sample->Vectors() / 2);
    PercentinVector->SetValue(Sample->InVectorPercent());
    RoundPercent->SetValue(Sample->RoundPerc());
    SurfaceTypeCombo->setCurrentIndex(int(Sample->SurfaceType()));
    FillDirectionCombo->setCurrentIndex(int(Sample->FillDirection()));
    BackGroundColorCombo->SetColor(Sample->BackColor());
    BackGroundColorCombo2->SetColor(Sample->BackColor());
    GradientToColorCombo->SetColor(Sample->GradientToColor());
    OutlineColorCombo->SetColor(Sample->OutlineColor());
    // The list has 6 entries, so style 5 selects the last one and style 6 gives -1, an empty
    // selection. The sample's own style is left alone.
    const int style = int(Sample->OutlineStyle());
    OutlineStyleCombo->setCurrentIndex(style < OutlineStyleCombo->count() ? style : -1);
    OutLineWidthSpinner->SetValue(Sample->OutlineWidth());
    ShadowColorCombo->SetColor(Sample->ShadowColor());
    ShadowOrientationCombo->setCurrentIndex(int(Sample->ShadowOrient()));
    ShadowDepthSpinner->SetValue(Sample->ShadowDepth());
    for (qm::TSpinEdit* spin : spins)
        spin->Edit()->blockSignals(false);
    PointsOnStarChange();
    PercentinVectorChange();
    RoundPercentChange();
    OutLineWidthSpinnerChange();
    ShadowDepthSpinnerChange();
    SetVisiblePanels();
    // Remembers the starting texture, so that leaving the texture surface and coming back restores
    // it even if no image was loaded in this dialog.
    LastUsedImage = Sample->Image();
    SampleChanged();
}

// Compares the sample's single shape and single surface value with one constant per panel, so at
// most one panel per group is visible in the shared cell. For other values none is shown. It must
// run after the sample has changed, not before.
void TSuperShapeProperties::SetVisiblePanels()
{
    StarPanel->setVisible(Sample->Shape() == gstStar);
    RRPanel->setVisible(Sample->Shape() == gstRoundRect);
    PatternPanel->setVisible(Sample->SurfaceType() == stBrushPattern);
    FillPanel->setVisible(Sample->SurfaceType() == stGradientFill);
    ImagePanel->setVisible(Sample->SurfaceType() == stBrushImage);
}

// The common last step of the property handlers, so that the way the sample is redrawn is decided
// in one place.
void TSuperShapeProperties::SampleChanged()
{
    Sample->Repaint();
}

void TSuperShapeProperties::ShapeComboClick(int Index)
{
    // A combo box uses -1 for no item. Cast to the enum, it would be a value outside its range, so
    // this handler and the other list handlers ignore it.
    if (Index < 0)
        return;
    Sample->SetShape(TGPShapeType(Index));
    // A star brings its own corner count and inward percentage.
    PointsOnStar->SetValue(Sample->Vectors() / 2);
    // The shape is set first because these values are read back from it. Signals are not blocked
    // here: if a text changes, the spin edit's own handler runs at once, writes the shown value to
    // the sample and repaints it.
    PercentinVector->SetValue(Sample->InVectorPercent());
    SetVisiblePanels();
    SampleChanged();
}

void TSuperShapeProperties::PointsOnStarChange()
{
    // Doubles the points into vectors, the reverse of the halving done when the spin edit is
    // filled: 5 points become 10 vectors, 7 become 14.
    Sample->SetVectors(PointsOnStar->Value() * 2);
    SampleChanged();
}

void TSuperShapeProperties::PercentinVectorChange()
{
    Sample->SetInVectorPercent(PercentinVector->Value());
    SampleChanged();
}

void TSuperShapeProperties::RoundPercentChange()
{
    Sample->SetRoundPerc(RoundPercent->Value());
    SampleChanged();
}

void TSuperShapeProperties::SurfaceTypeComboChange(int Index)
{
    if (Index < 0)
        return;
    Sample->SetSurfaceType(TSurfaceType(Index));
    // The image is put back after the surface type is set, because leaving the texture surface
    // empties the sample's image. LastUsedImage still holds it, so the user need not load it
    // again.
    if (Index == stBrushImage)
        Sample->SetImage(LastUsedImage);
    SampleChanged();
    SetVisiblePanels();
}

void TSuperShapeProperties::BackGroundColorComboChange(qm::TColor Value)
{
    Sample->SetBackColor(Value);
    // Both drop-downs show the one background colour. Without this, a colour picked for the solid
    // surface would not appear as the gradient's "From Color" after switching the surface.
    BackGroundColorCombo2->SetColor(Value);
    SampleChanged();
}

void TSuperShapeProperties::BackGroundColorCombo2Change(qm::TColor Value)
{
    Sample->SetBackColor(Value);
    // The mirror of the step above: a new "From Color" also becomes the colour shown for the solid
    // surface.
    BackGroundColorCombo->SetColor(Value);
    SampleChanged();
}

void TSuperShapeProperties::FillDirectionComboChange(int Index)
{
    if (Index < 0)
        return;
    Sample->SetFillDirection(TFillDirection(Index));
    SampleChanged();
}

void TSuperShapeProperties::GradientToColorComboChange(qm::TColor Value)
{
    Sample->SetGradientToColor(Value);
    SampleChanged();
}

void TSuperShapeProperties::ShadowColorComboChange(qm::TColor Value)
{
    Sample->SetShadowColor(Value);
    SampleChanged();
}

void TSuperShapeProperties::ShadowOrientationComboChange(int Index)
{
    if (Index < 0)
        return;
    Sample->SetShadowOrient(TShadowOrient(Index));
    SampleChanged();
}

void TSuperShapeProperties::ShadowDepthSpinnerChange()
{
    // Uses the spin edit's Value() and not the raw text, as the other spin handlers do.
    Sample->SetShadowDepth(ShadowDepthSpinner->Value());
    SampleChanged();
}

void TSuperShapeProperties::OutlineColorComboChange(qm::TColor Value)
{
    Sample->SetOutlineColor(Value);
    SampleChanged();
}

void TSuperShapeProperties::OutlineStyleComboChange(int Index)
{
    if (Index < 0)
        return;
    // The style is stored whatever the outline width is; width and style are set independently,
    // and neither handler adjusts the other's control.
    Sample->SetOutlineStyle(qm::TPenStyle(Index));
    SampleChanged();
}

void TSuperShapeProperties::OutLineWidthSpinnerChange()
{
    Sample->SetOutlineWidth(OutLineWidthSpinner->Value());
    SampleChanged();
}

void TSuperShapeProperties::LoadImageButtonClick()
{
    // The working folder belongs to the whole process, and browsing for files can change it. It is
    // saved here and put back below, so relative paths elsewhere keep their meaning.
    const QString folder = QDir::currentPath();
    {
        // The browser lives only in this inner block, so it is already destroyed when the folder
        // is restored.
        TGBrushImageBrowser browser(this);
        browser.StartAt(TexturePath);
        browser.SetTileImage(Sample->Image());
        qm::CenterOverMainForm(&browser);
        // Only acceptance changes anything: the sample's image, the remembered image and the path
        // are updated together. After a cancel all three keep their earlier values.
        if (browser.exec() == QDialog::Accepted) {
            Sample->SetImage(browser.TileImage());
            // Read back from the sample and not from the browser, so what is remembered is what
            // the sample actually holds.
            LastUsedImage = Sample->Image();
            TexturePath = browser.FileName();
        }
    }
    // Runs after acceptance and cancel alike, since either way the folder may have moved.
    QDir::setCurrent(folder);
    SampleChanged();
}

void TSuperShapeProperties::OKButtonClick()
{
    // Only closes the dialog with an accepted result. The edits are already in the sample, and the
    // caller has to copy them from there.
    accept();
}

void TSuperShapeProperties::CancelbuttonClick()
{
    // Nothing is rolled back: the sample still holds the edits after a cancel, so the caller must
    // check the result before it copies anything.
    reject();
}
