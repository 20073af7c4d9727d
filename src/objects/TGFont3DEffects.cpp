/*
 * Edits the shadow, highlight and font colour of a text label by way of a private sample label, so
 * the real one stays untouched until OK. On the first show FormActivate copies EditLabel into
 * Sample and sets the controls from it; each control's handler then writes its one property to
 * Sample and repaints it. OK copies Sample back through the same CopyEffects, and Cancel just
 * closes. EditLabel must therefore be set before the dialog is shown; when it is null, the dialog
 * changes nothing but its sample.
 */
#include "objects/TGFont3DEffects.h"

#include "platform/ControlHost.h"
#include "platform/TColorDrop.h"
#include "platform/TDialogButtonBar.h"

#include <array>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sample area inside its frame, in pixels.
constexpr int kSampleWidth = 460;
constexpr int kSampleHeight = 96;

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    return list;
}

// Entry n reads "n", from 0 up to and including MaxListedDepth, so a list index can be used
// directly as a depth.
QStringList DepthItems()
{
    QStringList items;
    for (int depth = 0; depth <= TGFont3DEffects::MaxListedDepth; ++depth)
        items << QString::number(depth);
    return items;
}

// A depth shows as its list position; one the list does not offer (a larger
// one from a label file) leaves the list without a selection.
int DepthIndex(int Depth)
{
    return Depth >= 0 && Depth <= TGFont3DEffects::MaxListedDepth ? Depth : -1;
}

} // namespace

TGFont3DEffects::TGFont3DEffects(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GFont3DEffects"));
    setWindowTitle(QStringLiteral("Text 3D Effects"));
    setModal(true);

    // The buddy must exist already, which is why the controls are created before their labels.
    auto caption = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setBuddy(buddy);
        return label;
    };
    auto colorDrop = [this](const char* name) {
        auto* drop = new qm::TColorDrop(this);
        drop->setObjectName(QLatin1String(name));
        return drop;
    };

    // The order must match TShadowDirection, because indexes and enum values are cast into each
    // other: "Lower Right" is entry 3 and sdDownRight is 3. Reordering either one alone would
    // apply the wrong direction.
    ShadowDirectionCombo = MakeList(this, "ShadowDirectionCombo",
                                    {QStringLiteral("None"), QStringLiteral("Right"),
                                     QStringLiteral("Left"), QStringLiteral("Lower Right"),
                                     QStringLiteral("Lower Left"), QStringLiteral("Down")});
    ShadowColorCombo = colorDrop("ShadowColorCombo");
    ShadowDepthCombo = MakeList(this, "ShadowDepthCombo", DepthItems());
    // Here the order follows THighlightDirection in the same way: "Upper Left" is entry 4, as is
    // hdUpLeft.
    HighlightDirectionCombo = MakeList(this, "HighlightDirectionCombo",
                                       {QStringLiteral("None"), QStringLiteral("Right"),
                                        QStringLiteral("Left"), QStringLiteral("Upper Right"),
                                        QStringLiteral("Upper Left"), QStringLiteral("Up")});
    HighlightColorCombo = colorDrop("HighlightColorCombo");
    HighlightDepthCombo = MakeList(this, "HighlightDepthCombo", DepthItems());
    FontColorCombo = colorDrop("FontColorCombo");

    ShadowDirectionLabel =
        caption("ShadowDirectionLabel", QStringLiteral("Shadow Direction"), ShadowDirectionCombo);
    ShadowColorLabel =
        caption("ShadowColorLabel", QStringLiteral("Shadow Color"), ShadowColorCombo);
    ShadowDepthLabel =
        caption("ShadowDepthLabel", QStringLiteral("Shadow Depth"), ShadowDepthCombo);
    HighlightDirectionLabel = caption(
        "HighlightDirectionLabel", QStringLiteral("Highlight Direction"), HighlightDirectionCombo);
    HighlightColorLabel =
        caption("HighlightColorLabel", QStringLiteral("Highlight Color"), HighlightColorCombo);
    HighlightDepthLabel =
        caption("HighlightDepthLabel", QStringLiteral("Highlight Depth"), HighlightDepthCombo);
    FontColorLabel = caption("FontColorLabel", QStringLiteral("Font Color"), FontColorCombo);

    // The sample area: a white panel with a sunken frame around the host in
    // which Sample paints itself.
    SamplePanel = new QFrame(this);
    SamplePanel->setObjectName(QStringLiteral("SamplePanel"));
    SamplePanel->setFrameShape(QFrame::Panel);
    SamplePanel->setFrameShadow(QFrame::Sunken);
    SamplePanel->setLineWidth(2);
    SamplePanel->setAutoFillBackground(true);
    QPalette white = SamplePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    SamplePanel->setPalette(white);
    SampleBox = new qm::TControlHost(SamplePanel);
    SampleBox->setObjectName(QStringLiteral("SampleBox"));
    SampleBox->setFixedSize(kSampleWidth, kSampleHeight);
    auto* inFrame = new QVBoxLayout(SamplePanel);
    inFrame->setContentsMargins(0, 0, 0, 0);
    inFrame->addWidget(SampleBox);

    // The label is held by m_sample, and Sample is a plain pointer to the same object, valid as
    // long as the dialog lives.
    m_sample = std::make_unique<TGPLabel>();
    Sample = m_sample.get();
    Sample->SetName(QStringLiteral("Sample"));
    // The sample is built in code, not read from a file, so the call that follows a read is made
    // by hand.
    Sample->Loaded();
    Sample->Zoom = 1.0f;
    Sample->SetCaption(QStringLiteral("Sample"));
    // Without a background of its own, the sample lets the white panel show behind its text.
    // CopyEffects does not touch this setting or the caption, so both last for the life of the
    // dialog.
    Sample->SetTransparent(true);
    Sample->SetParent(SampleBox);
    Sample->SetBounds(0, 0, kSampleWidth, kSampleHeight);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(
        QStringLiteral("Click here to accept and return to the previous screen"),
        QStringLiteral("Click here to cancel and return to the previous screen"),
        QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(ShadowDirectionCombo, QStringLiteral("Set the direction of the shadow text"));
    help.Add(ShadowDepthCombo, QStringLiteral("Set the depth of the shadow text"));
    help.Add(ShadowColorCombo, QStringLiteral("Set the shadow text color"));
    help.Add(HighlightDirectionCombo, QStringLiteral("Set the direction of the highlight text"));
    help.Add(HighlightDepthCombo, QStringLiteral("Set the depth of the highlight text"));
    help.Add(HighlightColorCombo, QStringLiteral("Set the highlight text color"));
    help.Add(FontColorCombo, QStringLiteral("Set the color of the main text"));

    // The lists are filled before these connections, so filling them calls no handler. Later
    // changes made by code do: currentIndexChanged fires for setCurrentIndex as well as for the
    // user.
    connect(ShadowDirectionCombo, &QComboBox::currentIndexChanged, this,
            &TGFont3DEffects::ShadowDirectionComboChange);
    connect(ShadowDepthCombo, &QComboBox::currentIndexChanged, this,
            &TGFont3DEffects::ShadowDepthComboChange);
    connect(ShadowColorCombo, &qm::TColorDrop::ColorChanged, this,
            &TGFont3DEffects::ShadowColorComboChange);
    connect(HighlightDirectionCombo, &QComboBox::currentIndexChanged, this,
            &TGFont3DEffects::HighlightDirectionComboChange);
    connect(HighlightDepthCombo, &QComboBox::currentIndexChanged, this,
            &TGFont3DEffects::HighlightDepthComboChange);
    connect(HighlightColorCombo, &qm::TColorDrop::ColorChanged, this,
            &TGFont3DEffects::HighlightColorComboChange);
    connect(FontColorCombo, &qm::TColorDrop::ColorChanged, this,
            &TGFont3DEffects::FontColorComboChange);
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TGFont3DEffects::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this,
            &TGFont3DEffects::CancelbuttonClick);

    // Three columns of caption over control: shadow, highlight, font colour.
    auto* columns = new QGridLayout;
    columns->setHorizontalSpacing(16);
    columns->setVerticalSpacing(2);
    // Each entry takes three rows of the layout: the caption at 3 * row, the control below it and
    // an 8 pixel gap. For row 1 these are layout rows 3, 4 and 5. The null pairs fill up the font
    // colour column and are skipped.
    const std::array<std::array<std::pair<QLabel*, QWidget*>, 3>, 3> grid{{
        {{{ShadowDirectionLabel, ShadowDirectionCombo},
          {ShadowColorLabel, ShadowColorCombo},
          {ShadowDepthLabel, ShadowDepthCombo}}},
        {{{HighlightDirectionLabel, HighlightDirectionCombo},
          {HighlightColorLabel, HighlightColorCombo},
          {HighlightDepthLabel, HighlightDepthCombo}}},
        {{{FontColorLabel, FontColorCombo}, {nullptr, nullptr}, {nullptr, nullptr}}},
    }};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            const auto& [label, control] = grid[std::size_t(column)][std::size_t(row)];
            if (!label)
                continue;
            columns->addWidget(label, 3 * row, column);
            columns->addWidget(control, 3 * row + 1, column);
            columns->setRowMinimumHeight(3 * row + 2, 8);
        }
    for (int column = 0; column < 3; ++column)
        columns->setColumnStretch(column, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addLayout(columns);
    body->addWidget(SamplePanel);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(body);
    all->addWidget(ButtonBar);

    // The size hint comes from the layouts, so this has to follow the last addWidget; centring in
    // turn needs the final size.
    setFixedSize(sizeHint());
    qm::CenterOverMainForm(this);
}

// Members are destroyed before the QDialog base deletes its child widgets, so the sample label
// goes while its host SampleBox still exists.
TGFont3DEffects::~TGFont3DEffects() = default;

// Serves both directions, into the sample at the start and back to the edited label on OK.
// Caption, angle, alignment and background are left out: the sample keeps its own word and stays
// unturned, and the edited label keeps its text. An effect added to the dialog must be added here
// too, or it will be neither loaded nor stored.
void TGFont3DEffects::CopyEffects(const TGBaseLabel& From, TGBaseLabel& To)
{
    To.SetFont(From.Font());
    To.SetDepthShadow(From.DepthShadow());
    To.SetDepthHighlight(From.DepthHighlight());
    To.SetDirectionShadow(From.DirectionShadow());
    To.SetDirectionHighlight(From.DirectionHighlight());
    To.SetcolorShadow(From.colorShadow());
    To.SetcolorHighlight(From.colorHighlight());
}

void TGFont3DEffects::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event. The flag keeps a later one from copying
    // EditLabel in again and discarding what the user has set so far.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TGFont3DEffects::FormActivate()
{
    if (EditLabel)
        CopyEffects(*EditLabel, *Sample);
    // Laying out text may resize a label, so the sample is stretched over its whole host again
    // before it is measured.
    Sample->SetBounds(0, 0, SampleBox->width(), SampleBox->height());
    // A copied font alone does not ask for a new layout; the sample's text
    // must be measured in the edited label's font.
    Sample->NeedsLayout = true;

    // The controls take the sample's values; the change handlers then give
    // the sample what it has already.
    ShadowColorCombo->SetColor(Sample->colorShadow());
    HighlightColorCombo->SetColor(Sample->colorHighlight());
    FontColorCombo->SetColor(Sample->Font().Color());
    // Each handler writes just its own property, so controls not yet set cannot spill their old
    // values into the sample, and the order of these calls is free.
    ShadowDirectionCombo->setCurrentIndex(int(Sample->DirectionShadow()));
    HighlightDirectionCombo->setCurrentIndex(int(Sample->DirectionHighlight()));
    // A depth of MaxListedDepth + 1 becomes index -1. The handler ignores that, so the sample
    // keeps the depth, and OK returns it unchanged unless the user picks another.
    ShadowDepthCombo->setCurrentIndex(DepthIndex(Sample->DepthShadow()));
    HighlightDepthCombo->setCurrentIndex(DepthIndex(Sample->DepthHighlight()));
    // Setting an index that a list already has emits no signal, so the handlers may not have run;
    // this call makes sure that the copied values are drawn.
    SampleChanged();
}

void TGFont3DEffects::SampleChanged()
{
    Sample->Repaint();
}

void TGFont3DEffects::ShadowDirectionComboChange(int Index)
{
    // An index of -1 means no selection and has no matching direction; the cast below would give a
    // value outside the enum's names.
    if (Index < 0)
        return;
    Sample->SetDirectionShadow(TShadowDirection(Index));
    SampleChanged();
}

void TGFont3DEffects::ShadowDepthComboChange(int Index)
{
    if (Index < 0)
        return; // no selection: the depth the sample has stays
    // The index is the depth itself, as DepthItems lists them from 0.
    Sample->SetDepthShadow(Index);
    SampleChanged();
}

void TGFont3DEffects::ShadowColorComboChange(qm::TColor Value)
{
    Sample->SetcolorShadow(Value);
    SampleChanged();
}

void TGFont3DEffects::HighlightDirectionComboChange(int Index)
{
    if (Index < 0)
        return;
    Sample->SetDirectionHighlight(THighlightDirection(Index));
    SampleChanged();
}

void TGFont3DEffects::HighlightDepthComboChange(int Index)
{
    // Without this test, clearing the selection for an unlisted depth would store -1 in the
    // sample, and OK would pass it on.
    if (Index < 0)
        return;
    Sample->SetDepthHighlight(Index);
    SampleChanged();
}

void TGFont3DEffects::HighlightColorComboChange(qm::TColor Value)
{
    Sample->SetcolorHighlight(Value);
    SampleChanged();
}

void TGFont3DEffects::FontColorComboChange(qm::TColor Value)
{
    // Changes the sample's font in place. Colour does not move the text, so the cached layout
    // stays valid and a repaint is enough.
    Sample->Font().SetColor(Value);
    SampleChanged();
}

void TGFont3DEffects::OKButtonClick()
{
    // The copy comes before accept, so a caller waiting in exec finds the label already updated.
    // Colour is the one font attribute the controls change; the face and size that go back are
    // those copied in at the start.
    if (EditLabel)
        CopyEffects(*Sample, *EditLabel);
    accept();
}

void TGFont3DEffects::CancelbuttonClick()
{
    // There is nothing to undo, since OKButtonClick is the one place that writes to EditLabel.
    reject();
}
