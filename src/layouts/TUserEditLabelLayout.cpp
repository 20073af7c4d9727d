#include "layouts/TUserEditLabelLayout.h"

#include "document/StreamError.h"
#include "layouts/TUserStocks.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TNumEdit.h"
#include "platform/TSpinEdit.h"
#include "platform/WhatsThis.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The children are placed at absolute pixel positions for this size, with the button bar filling
// the bottom: its top is 321 - 40 = 281.
constexpr int ClientWidth = 433;
constexpr int ClientHeight = 321;
constexpr int BarHeight = 40;

// The two factors must stay reciprocal (1 / 25.4 = 0.0393700787...), or switching units back and
// forth would make the lengths drift.
constexpr double MillimetresPerInch = 25.4;
constexpr double InchesPerMillimetre = 0.03937007874015748;

// The display formats of the length fields by unit.
const QString InchFormat = QStringLiteral("#0.0##");
const QString MillimetreFormat = QStringLiteral("##0");

// The paper sizes of epapersize's entries, in inches; millimetres are these
// times 25.4.
struct TPaperSize
{
    // Compared with PaperCode when the dialog fills, and stored into it on OK.
    const char* Code;
    double Width;
    double Height;
};
// The row number is also the index in the epapersize combo box, so a new size must be added at the
// same position here and in buildForm.
constexpr TPaperSize PaperSizes[] = {
    {"LTR", 8.5, 11},     {"LTRL", 11, 8.5},  {"A4", 8.27, 11.69},
    {"A4L", 11.69, 8.27}, {"A5", 5.82, 8.27},
};

// Puts an empty line between two help texts. Both are read as Latin-1, so other characters would
// come out wrong.
QString paragraphs(const char* First, const char* Second)
{
    return QLatin1String(First) + QStringLiteral("\n\n") + QLatin1String(Second);
}

} // namespace

// The hints leave a title bar without a system menu or close button. The widgets must exist before
// anything else here uses them, and centring comes after the final size is set.
TUserEditLabelLayout::TUserEditLabelLayout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("UserEditLabelLayout"));
    setWindowTitle(QStringLiteral("User Defined Label Layout"));
    setFont(qm::FormFont());
    buildForm();
    setFixedSize(ClientWidth, ClientHeight);
    FormCreate();
    qm::CenterOverMainForm(this);
}

TUserEditLabelLayout::~TUserEditLabelLayout()
{
    // The form's fields are freed by QWidget's destructor, after this one
    // has run; a field that has the focus then reports its Exit, which must
    // not reach the handlers of a dialog that is already half gone.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void TUserEditLabelLayout::buildForm()
{
    auto caption = [this](const char* name, const QString& text, int x, int y) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(x, y, 94, 21);
        return label;
    };
    auto number = [this](const char* name, int x, int y) {
        auto* field = new qm::TNumEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setGeometry(x, y, 84, 21);
        field->SetDecimals(3);
        field->SetDigits(6);
        field->SetDisplayFormat(InchFormat);
        return field;
    };
    auto spin = [this](const char* name, int x, int y, int max) {
        auto* field = new qm::TSpinEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setGeometry(x, y, 84, 26);
        field->SetRange(1, max);
        return field;
    };

    constexpr int labelA = 12, fieldA = 108, labelB = 214, fieldB = 310;
    elblwidthLabel = caption("elblwidthLabel", QStringLiteral("Label Width"), labelA, 12);
    elblwidth = number("elblwidth", fieldA, 12);
    elblHeightLabel = caption("elblHeightLabel", QStringLiteral("Label Height"), labelA, 40);
    elblHeight = number("elblHeight", fieldA, 40);
    eHorizPitchLabel = caption("eHorizPitchLabel", QStringLiteral("Horizontal Pitch"), labelA, 68);
    eHorizPitch = number("eHorizPitch", fieldA, 68);
    eVertPitchLabel = caption("eVertPitchLabel", QStringLiteral("Vertical Pitch"), labelA, 96);
    eVertPitch = number("eVertPitch", fieldA, 96);
    eleftmargLabel = caption("eleftmargLabel", QStringLiteral("Left Margin"), labelB, 12);
    eleftmarg = number("eleftmarg", fieldB, 12);
    etopmargLabel = caption("etopmargLabel", QStringLiteral("Top Margin"), labelB, 40);
    etopmarg = number("etopmarg", fieldB, 40);
    enbracrossLabel = caption("enbracrossLabel", QStringLiteral("# across"), labelB, 68);
    enbracross = spin("enbracross", fieldB, 66, 10);
    enbrdownLabel = caption("enbrdownLabel", QStringLiteral("# down"), labelB, 96);
    enbrdown = spin("enbrdown", fieldB, 94, 30);

    epapersizeLabel = caption("epapersizeLabel", QStringLiteral("Paper size"), labelA, 134);
    epapersize = new QComboBox(this);
    epapersize->setObjectName(QStringLiteral("epapersize"));
    epapersize->setGeometry(fieldA, 134, 200, 22);
    epapersize->addItems(
        {QStringLiteral("Letter (8.5 x 11\")"), QStringLiteral("Letter Landscape (11 x 8.5\")"),
         QStringLiteral("A4 (210 x 297mm)"), QStringLiteral("A4 Landscape ( 297 x 210mm)"),
         QStringLiteral("A5 (148 x 210mm)")});

    esheetwidthLabel = caption("esheetwidthLabel", QStringLiteral("Paper Width"), labelA, 162);
    esheetwidth = number("esheetwidth", fieldA, 162);
    esheetdepthLabel = caption("esheetdepthLabel", QStringLiteral("Paper Height"), labelB, 162);
    esheetdepth = number("esheetdepth", fieldB, 162);
    for (qm::TNumEdit* sheet : {esheetwidth, esheetdepth}) {
        // Information only: filled from the paper size, skipped by the tab key.
        sheet->setReadOnly(true);
        sheet->setFocusPolicy(Qt::ClickFocus);
        QPalette grey = sheet->palette();
        grey.setColor(QPalette::Base, QColor(192, 192, 192));
        sheet->setPalette(grey);
    }

    eLabelShapeLabel = caption("eLabelShapeLabel", QStringLiteral("Label Shape"), labelA, 200);
    eLabelShape = new QComboBox(this);
    eLabelShape->setObjectName(QStringLiteral("eLabelShape"));
    eLabelShape->setGeometry(fieldA, 200, 200, 22);
    // The entries in the order of qm::TLabelShape: "RR", "SR", "EL".
    eLabelShape->addItems({QStringLiteral("Rectangular with Rounded Edges"),
                           QStringLiteral("Rectangular"), QStringLiteral("Round")});

    Inchesbutton = new QRadioButton(QStringLiteral("Use &Inches"), this);
    Inchesbutton->setObjectName(QStringLiteral("Inchesbutton"));
    Inchesbutton->setGeometry(fieldA, 240, 100, 21);
    Inchesbutton->setChecked(true);
    MMButton = new QRadioButton(QStringLiteral("Use &Millimeters"), this);
    MMButton->setObjectName(QStringLiteral("MMButton"));
    MMButton->setGeometry(labelB, 240, 130, 21);

    Panel1 = new qm::TDialogButtonBar(this, HelpContext, WhatsThisWidth);
    Panel1->setGeometry(0, ClientHeight - BarHeight, ClientWidth, BarHeight);
    OKButton = Panel1->OKButton;
    Cancelbutton = Panel1->Cancelbutton;
    Helpbutton = Panel1->Helpbutton;
    MouseHelpButton = Panel1->MouseHelpButton;
    // On the left of the bar, away from Ok.
    SaveAsStockButton = new QPushButton(QStringLiteral("&Save as Stock\u2026"), Panel1);
    SaveAsStockButton->setObjectName(QStringLiteral("SaveAsStockButton"));
    SaveAsStockButton->setAutoDefault(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(Panel1->layout()))
        row->insertWidget(0, SaveAsStockButton);
    connect(SaveAsStockButton, &QPushButton::clicked, this,
            &TUserEditLabelLayout::SaveAsStockButtonClick);

    // The handlers run when the selection moves to the other button.
    connect(Inchesbutton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            InchesbuttonClick();
    });
    connect(MMButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            MMButtonClick();
    });
    connect(epapersize, &QComboBox::activated, this, &TUserEditLabelLayout::epapersizeClick);
    connect(elblwidth, &qm::TNumEdit::Exit, this, &TUserEditLabelLayout::elblwidthExit);
    connect(elblHeight, &qm::TNumEdit::Exit, this, &TUserEditLabelLayout::elblHeightExit);
    connect(OKButton, &QPushButton::clicked, this, &TUserEditLabelLayout::OkButtonClick);
    connect(Cancelbutton, &QPushButton::clicked, this, &TUserEditLabelLayout::CancelbuttonClick);

    // Tab order: the fields, the button bar, then the units.
    QWidget* order[] = {elblwidth,       elblHeight,   eHorizPitch, eVertPitch,   enbracross,
                        enbrdown,        eleftmarg,    etopmarg,    epapersize,   esheetwidth,
                        esheetdepth,     eLabelShape,  OKButton,    Cancelbutton, Helpbutton,
                        MouseHelpButton, Inchesbutton, MMButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabOrder(eLabelShape, SaveAsStockButton);
    setTabOrder(SaveAsStockButton, OKButton);

    // "What's this?": a caption shows the text of its field. The bar's own
    // table keeps the program's usual width; this dialog's windows are narrower.
    qm::TWhatsThis& help = Panel1->WhatsThis();
    auto both = [&help](QWidget* field, QWidget* label, const QString& text) {
        help.Add(field, text);
        help.Add(label, text);
    };
    help.Add(Cancelbutton,
             QStringLiteral("Clcik here to cancel changes and return to the previous screen"));
    help.Add(OKButton,
             QStringLiteral("Click here to accept changes and return to the previous screen"));
    help.Add(Helpbutton, QStringLiteral("Click to bring up Windows Help for the program"));
    help.Add(Inchesbutton, QStringLiteral("Click here to view/enter measurements in inches."));
    help.Add(MMButton, QStringLiteral("Click here to view/enter measurements in millimeters."));
    both(elblHeight, elblHeightLabel, QStringLiteral("This is the height of one physical label."));
    both(elblwidth, elblwidthLabel, QStringLiteral("This is the width of one physical label."));
    both(eHorizPitch, eHorizPitchLabel,
         paragraphs(
             "The horizontal pitch is the distance from the left edge of one label to the right "
             "edge "
             "of the label next to it. You could also look at it as the label width plus the "
             "distance "
             "between labels (horizontally).",
             "If there is no space between labels, or if there is only one label across, then this "
             "value should be the same as the label width."));
    both(eVertPitch, eVertPitchLabel,
         paragraphs(
             "The vertical pitch is the distance from the top edge of one label to the top edge of "
             "the "
             "label below it. You could also look at it as the label height plus the distance "
             "between "
             "labels (vertically).",
             "If there is no space between labels then this value should be the same as the label "
             "height."));
    both(enbracross, enbracrossLabel,
         QStringLiteral(
             "This is the number of labels across the page, or the number of labels in one row of "
             "one page."));
    both(enbrdown, enbrdownLabel,
         QStringLiteral(
             "This is the number of labels down the page, or the number of labels in one column of "
             "one page."));
    both(eleftmarg, eleftmargLabel,
         QStringLiteral(
             "This is the distance between the  left edge of the paper, and the left edge of the "
             "first label."));
    both(
        etopmarg, etopmargLabel,
        QStringLiteral(
            "This is the distance between the top edge of the paper, and the top edge of the first "
            "label."));
    both(
        epapersize, epapersizeLabel,
        paragraphs(
            "This selects from a dropdown list of common paper sizes, such as Letter and A4.",
            "If you select \"Other (User Defined)\", you must fill in the [Paper Width] and [Paper "
            "Height] values."));
    both(esheetwidth, esheetwidthLabel,
         QStringLiteral(
             "This is the width of the paper of one page of the labels. (information only)"));
    both(esheetdepth, esheetdepthLabel,
         QStringLiteral(
             "This is the height of the paper of one page of the labels.  (information only)"));
    help.Add(eLabelShape, QStringLiteral("Select the shape of the label here"));
    help.Add(SaveAsStockButton,
             QStringLiteral("Click here to keep this layout as a stock of your own. The Select "
                            "Template window lists it under \"My stocks\"."));

    elblwidth->setFocus();
}

// Fills the fields only, not the widgets. FormActivate copies them across once, at the first show,
// so a call after that would not appear on screen.
void TUserEditLabelLayout::SetLayout(const qm::TLabelLayout& l)
{
    TakeSheet(l);
    LabelShape = l.LabelShape;
}

// Reads the fields, not the widgets, so call it after an accepted dialog. Before that the fields
// may hold the caller's values or those left by a unit switch.
qm::TLabelLayout TUserEditLabelLayout::ResultLayout() const
{
    qm::TLabelLayout l;
    l.LayoutName = QLatin1String(qm::UserDefinedLayoutName);
    PutSheet(l);
    l.CentreGapAcross = 0;
    l.CentreGapDown = 0;
    l.LabelShape = LabelShape;
    return qm::StoredLayout(l);
}

bool TUserEditLabelLayout::InMillimetres() const
{
    return MMButton->isChecked();
}

// Paired by index with lengthValues: entry 0 is the label height in both, entry 6 the page width.
// Change the two lists together, or a length would land in another's field.
std::array<qm::TNumEdit*, 8> TUserEditLabelLayout::lengthFields() const
{
    return {elblHeight,  elblwidth,  etopmarg,    eleftmarg,
            eHorizPitch, eVertPitch, esheetwidth, esheetdepth};
}

// The pointers lead into this object, so writing through them changes the dialog's own fields.
std::array<float*, 8> TUserEditLabelLayout::lengthValues()
{
    return {&LabelHeight,     &LabelWidth,    &TopMargin, &LeftMargin,
            &HorizontalPitch, &VerticalPitch, &PageWidth, &PageHeight};
}

void TUserEditLabelLayout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first show is the first activation; later ones change nothing.
    if (m_shown)
        return;
    m_shown = true;
    FormActivate();
}

// Arms FormActivate, which fills the widgets only while this flag is set and then clears it.
void TUserEditLabelLayout::FormCreate()
{
    Initializing = true;
}

void TUserEditLabelLayout::FormActivate()
{
    if (!Initializing)
        return;
    // Always in inches at first.
    const auto fields = lengthFields();
    const auto values = lengthValues();
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetValue(*values[i]);
    enbracross->SetValue(NumberAcross); // kept within 1..10
    enbrdown->SetValue(NumberDown);     // and 1..30

    // The entries are in the order of qm::TLabelShape; a code of no shape
    // shows the shape it is drawn with.
    eLabelShape->setCurrentIndex(static_cast<int>(qm::LabelShapeOf(LabelShape)));

    // Selecting the entry here keeps the layout's own paper dimensions.
    int paper = 0;
    for (int i = 0; i < int(std::size(PaperSizes)); ++i)
        if (PaperCode == QLatin1String(PaperSizes[i].Code))
            paper = i;
    epapersize->setCurrentIndex(paper);
    Initializing = false;
}

// Changes only how the fields show and accept numbers; converting the values is left to
// switchUnits.
void TUserEditLabelLayout::applyUnitFormat(bool Millimetres)
{
    for (qm::TNumEdit* field : lengthFields()) {
        field->SetDisplayFormat(Millimetres ? MillimetreFormat : InchFormat);
        field->SetDecimals(Millimetres ? 0 : 3);
        field->SetDigits(Millimetres ? 3 : 6);
    }
}

// Millimetres names the unit being switched to, so the fields still hold the other one on entry.
// Going to millimetres, 4 inches is stored as 4, then shown from 4 * 25.4 = 101.6. Going back, 102
// mm becomes 102 * 0.03937... = 4.0157 inches. Call it only on a real change: a second switch to
// millimetres would take 101.6 for inches and give 2580.64.
void TUserEditLabelLayout::switchUnits(bool Millimetres)
{
    // The values go through the float fields in inches, as they were shown.
    const double toInches = Millimetres ? 1.0 : InchesPerMillimetre;
    const double fromInches = Millimetres ? MillimetresPerInch : 1.0;
    const auto fields = lengthFields();
    const auto values = lengthValues();
    // All eight values are saved before any field is cleared, since the fields are the only place
    // that holds the user's edits.
    for (std::size_t i = 0; i < fields.size(); ++i)
        *values[i] = float(fields[i]->Value() * toInches);
    // Every field goes through 0 so that each shows its value anew.
    for (qm::TNumEdit* field : fields)
        field->SetValue(0);
    // The format changes while the fields hold 0, so no number of the old unit is ever put into
    // the new format.
    applyUnitFormat(Millimetres);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetValue(double(*values[i]) * fromInches);
}

void TUserEditLabelLayout::MMButtonClick()
{
    switchUnits(true);
}

void TUserEditLabelLayout::InchesbuttonClick()
{
    switchUnits(false);
}

// Writes the chosen size into the two paper fields in the current unit: A4 gives 8.27 and 11.69 in
// inches, or 210.058 and 296.926 in millimetres. PaperCode, PageWidth and PageHeight wait for OK.
void TUserEditLabelLayout::epapersizeClick(int Index)
{
    if (Index < 0 || Index >= int(std::size(PaperSizes)))
        return;
    const TPaperSize& size = PaperSizes[Index];
    const double factor = InMillimetres() ? MillimetresPerInch : 1.0;
    esheetwidth->SetValue(size.Width * factor);
    esheetdepth->SetValue(size.Height * factor);
}

// Both fields are in the same unit, so they compare directly. Width 4 with pitch 3.5 raises the
// pitch to 4; with pitch 4.25 nothing changes, which keeps a gap between labels.
void TUserEditLabelLayout::elblwidthExit()
{
    if (elblwidth->Value() > eHorizPitch->Value())
        eHorizPitch->SetValue(elblwidth->Value());
}

// The same rule downwards. It only raises: making the label lower again leaves the pitch where it
// was.
void TUserEditLabelLayout::elblHeightExit()
{
    if (elblHeight->Value() > eVertPitch->Value())
        eVertPitch->SetValue(elblHeight->Value());
}

void TUserEditLabelLayout::OkButtonClick()
{
    if (TakeFields())
        accept();
}

bool TUserEditLabelLayout::TakeFields()
{
    // A field still being edited takes the number it shows (and a spin field
    // comes into its range) as the focus moves on. Focus changes only reach
    // the widgets while the dialog is the active window, so a field left
    // while it is not is left here.
    QWidget* editing = focusWidget();
    const bool delivered = isActiveWindow();
    eLabelShape->setFocus(Qt::OtherFocusReason);
    qm::ProcessMessages();
    if (!delivered && editing && editing != eLabelShape) {
        if (auto* number = qobject_cast<qm::TNumEdit*>(editing))
            number->Leave();
        else if (auto* spin = qobject_cast<qm::TSpinEdit*>(editing->parentWidget()))
            spin->Leave();
    }

    NumberDown = enbrdown->Value();
    NumberAcross = enbracross->Value();
    const auto fields = lengthFields();
    const auto values = lengthValues();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!InMillimetres()) {
            *values[i] = float(fields[i]->Value());
        } else {
            // To 1/1000 inch: written with three decimals and read back.
            const float inches = float(fields[i]->Value() * InchesPerMillimetre);
            *values[i] =
                float(qm::TNumEdit::FormatFloat(QStringLiteral("0.000"), inches).toDouble());
        }
    }
    const int paper = epapersize->currentIndex();
    if (paper >= 0 && paper < int(std::size(PaperSizes)))
        PaperCode = QLatin1String(PaperSizes[paper].Code);
    // The code changes only with the shape, so a code read from a file
    // goes back as it came unless another shape is picked.
    const int shape = eLabelShape->currentIndex();
    if (shape >= 0 && shape < qm::LabelShapeCodes().size() &&
        static_cast<qm::TLabelShape>(shape) != qm::LabelShapeOf(LabelShape))
        LabelShape = qm::LabelShapeCode(static_cast<qm::TLabelShape>(shape));
    return ValidLabel() && KeepLabelsOffSheet();
}

bool TUserEditLabelLayout::KeepLabelsOffSheet()
{
    const qint64 positions = qint64(NumberAcross) * NumberDown;
    const qint64 off = positions - qm::LabelsOnSheet(qm::DocumentPrecision(ResultLayout()));
    if (off <= 0)
        return true;
    return qm::ShowQuestion(
        QStringLiteral("%1 of the %2 labels run past the edge of the sheet and will not be "
                       "printed.\r\nKeep this layout?")
            .arg(off)
            .arg(positions),
        QStringLiteral("Labels Off the Sheet"));
}

// Checks the fields, which OkButtonClick has already turned into inches, so the limits need no
// unit. The tests run in order and only the first failure is reported.
bool TUserEditLabelLayout::ValidLabel()
{
    // 0.3 is compared at extended precision, 0.5 as a 32-bit float: an
    // entered 0.3 inch (0.300000012 as a float) passes.
    constexpr long double Least = 0.3L;
    // Stays null when every test passes. A pitch matters only from the second label on, so one
    // label across may have any horizontal pitch; with two, a pitch equal to the width still
    // passes.
    const char* message = nullptr;
    if (static_cast<long double>(LabelHeight) < Least)
        message = "Label Height must be at least .3 inches (or 7mm)";
    else if (LabelWidth < 0.5f)
        message = "Label Width must be at least .5 inch (or 13mm)";
    else if (NumberAcross >= 2 && HorizontalPitch < LabelWidth)
        message = "Horizontal Pitch must be at least = Label Width";
    else if (NumberDown >= 2 && VerticalPitch < LabelHeight)
        message = "Vertical Pitch must be at least = Label Height";
    else if (static_cast<long double>(PageWidth) < Least)
        message = "Page Width must be at least .3 inch";
    else if (static_cast<long double>(PageHeight) < Least)
        message = "Page Height must be at least .3 inches";
    if (!message)
        return true;
    // The message is shown before returning, and the false result is what keeps the dialog open
    // for a correction.
    qm::ShowInformation(QLatin1String(message));
    return false;
}

// Closes without reading the widgets. The fields are not restored, and a unit switch may already
// have changed them, so the caller must use them only after acceptance.
void TUserEditLabelLayout::CancelbuttonClick()
{
    reject();
}

// Hands out the bar's own table, the one buildForm filled; the reference lasts as long as the bar,
// which the dialog owns.
qm::TWhatsThis& TUserEditLabelLayout::WhatsThis()
{
    return Panel1->WhatsThis();
}

void TUserEditLabelLayout::SaveAsStockButtonClick()
{
    // The fields are taken and checked exactly as Ok takes them; the dialog
    // stays open.
    if (!TakeFields())
        return;

    const QString file = qm::TUserStocks::DefaultFileName();
    const QString notSaved = QStringLiteral("The stock was not saved.");
    // The stocks already kept are the user's work: a file that cannot be
    // read is never written over.
    try {
        qm::TUserStocks::Read(file);
    } catch (const qm::EStreamError& e) {
        qm::ShowErrorBox(qm::TUserStocks::DamagedMessage(file, e.Message(), notSaved));
        return;
    }

    const QString caption = QStringLiteral("Save as Stock");
    QString name;
    for (;;) {
        QInputDialog ask(this);
        ask.setObjectName(QStringLiteral("StockNameDialog"));
        ask.setWindowTitle(caption);
        ask.setLabelText(QStringLiteral("Name of the stock (listed under \"My stocks\"):"));
        ask.setTextValue(name);
        if (auto* edit = ask.findChild<QLineEdit*>())
            edit->setMaxLength(qm::TUserStocks::MaxNameLength);
        if (ask.exec() != QDialog::Accepted)
            return;
        name = ask.textValue();
        const QString problem = qm::TUserStocks::NameProblem(name);
        if (!problem.isEmpty()) {
            qm::ShowInformation(problem);
            continue;
        }
        try {
            if (qm::TUserStocks::Contains(file, qm::TUserStocks::LayoutName(name)) &&
                !qm::ShowQuestion(
                    QStringLiteral("My stocks already hold a stock named \"%1\". Replace it?")
                        .arg(name),
                    caption))
                continue;
            qm::TUserStocks::Save(file, qm::TUserStocks::MakeStock(ResultLayout(), name));
        } catch (const qm::EStreamError& e) {
            qm::ShowErrorBox(e.Message() + QLatin1Char(' ') + notSaved);
            return;
        }
        break;
    }
    qm::ShowInformation(QStringLiteral("The stock \"%1\" is saved in My stocks.").arg(name));
}
