/*
 * Lets the user pick one label layout from a catalogue file, narrowed by product, printer and
 * region and searched by typing. The constructor builds the widgets, the caller may then name the
 * layout in use, and the first show loads the catalogue into Templates, presets the filters and
 * fills the list. A list row carries the 1-based slot of its layout in Templates, so the
 * description and the accepted choice find the record however the rows are filtered and sorted.
 * Code that selects a row blocks the list's signals and must call ShowDescript itself.
 */
#include "layouts/TSelectTemplate.h"

#include "document/StreamError.h"
#include "layouts/TRadioGroup.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WhatsThis.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

// Cut from the names in the list and from an AVERY name preset in TypeAhead. Both must lose the
// same length, or the preset would not match its own item.
constexpr int MakerPrefixLength = qm::TTemplateCatalogue::MakerPrefixLength;
constexpr int MaxListedLength = 100;

constexpr int ClientWidth = 506;
// The button bar starts at 330 - 40 = 290, just below the list and the description box, which both
// end at 286. A change of height has to move these together.
constexpr int ClientHeight = 330;
constexpr int BarHeight = 40;

// What the preset looks for in the current product type, in this order.
const char* const PresetProductWords[] = {"ADDRESS", "CARD", "DISK", "FOLDER", "INDEX", "MISC"};

// Looks for a part of the code, so "A4L" counts as well. The search minds case: FormActivate
// passes the code in upper case, FilterTemplates as stored.
bool European(const QString& PaperCode)
{
    return PaperCode.contains(QLatin1String("A4")) || PaperCode.contains(QLatin1String("A5"));
}

} // namespace

TSelectTemplate::TSelectTemplate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SelectTemplate"));
    setWindowTitle(QStringLiteral("Select Template"));
    // Set before the children are built: TRadioGroup measures its buttons in its constructor to
    // fix the column widths, and they inherit this font.
    setFont(qm::FormFont());
    buildForm();
    setFixedSize(ClientWidth, ClientHeight);
    FormCreate();
    qm::CenterOverMainForm(this);
}

TSelectTemplate::~TSelectTemplate() = default;

void TSelectTemplate::buildForm()
{
    // The item order is a contract: PresetProductWords and the catalogue's CategoryWords are
    // matched to these items by position, and FormActivate uses 6 for "All".
    rProductType = new TRadioGroup(
        QStringLiteral("Product Type"),
        {QStringLiteral("Address Labels"), QStringLiteral("Card Products"),
         QStringLiteral("Diskette Labels"), QStringLiteral("File Folder Labels"),
         QStringLiteral("Index Products"), QStringLiteral("Miscellaneous"), QStringLiteral("All")},
        2, this);
    rProductType->setObjectName(QStringLiteral("rProductType"));
    rProductType->setGeometry(8, 6, 224, 94);

    GroupBox1 = new QGroupBox(QStringLiteral("Description"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 104, 224, 182);
    LabelDesc = new QPlainTextEdit(GroupBox1);
    LabelDesc->setObjectName(QStringLiteral("LabelDesc"));
    LabelDesc->setGeometry(6, 16, 212, 160);
    // A text box made to look like a plain label: no frame, no scroll bars, no menu, the window's
    // own background, and no focus, so that Tab does not stop here.
    LabelDesc->setReadOnly(true);
    LabelDesc->setFrameShape(QFrame::NoFrame);
    LabelDesc->setFocusPolicy(Qt::NoFocus);
    LabelDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
    LabelDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LabelDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LabelDesc->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette grey = LabelDesc->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    LabelDesc->setPalette(grey);

    // FilterTemplates reads the items by position: 0 is LJ, 1 is IJ, and any other sets no
    // condition.
    rPrintertype = new TRadioGroup(
        QStringLiteral("Printer Type"),
        {QStringLiteral("Laserjet"), QStringLiteral("Inkjet/Deskjet"), QStringLiteral("All")}, 1,
        this);
    rPrintertype->setObjectName(QStringLiteral("rPrintertype"));
    rPrintertype->setGeometry(240, 6, 126, 74);

    // Item 0 leaves out European paper, 1 keeps nothing else, 2 takes both.
    rRegion = new TRadioGroup(
        QStringLiteral("Region"),
        {QStringLiteral("United States"), QStringLiteral("European"), QStringLiteral("All")}, 1,
        this);
    rRegion->setObjectName(QStringLiteral("rRegion"));
    rRegion->setGeometry(372, 6, 126, 74);

    TypeAhead = new QLineEdit(this);
    TypeAhead->setObjectName(QStringLiteral("TypeAhead"));
    TypeAhead->setGeometry(240, 86, 258, 21);

    TemplateListBox = new QListWidget(this);
    TemplateListBox->setObjectName(QStringLiteral("TemplateListBox"));
    TemplateListBox->setGeometry(240, 111, 258, 175);
    TemplateListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    TemplateListBox->setUniformItemSizes(true);

    Panel1 = new qm::TDialogButtonBar(this, HelpContext);
    Panel1->setGeometry(0, ClientHeight - BarHeight, ClientWidth, BarHeight);
    // These point at the bar's buttons, so that the form can connect them as its own.
    OKButton = Panel1->OKButton;
    Cancelbutton = Panel1->Cancelbutton;
    Helpbutton = Panel1->Helpbutton;
    MouseHelpButton = Panel1->MouseHelpButton;

    // The form's selections; FormActivate may preset them from the caller.
    rProductType->SetItemIndex(0);
    rPrintertype->SetItemIndex(0);
    rRegion->SetItemIndex(0);

    // Connected after the groups got their first items, so those settings reach no handler while
    // the catalogue is still unread.
    connect(rProductType, &TRadioGroup::Click, this, &TSelectTemplate::rProductTypeClick);
    connect(rPrintertype, &TRadioGroup::Click, this, &TSelectTemplate::rPrintertypeClick);
    connect(rRegion, &TRadioGroup::Click, this, &TSelectTemplate::rRegionClick);
    connect(TypeAhead, &QLineEdit::textChanged, this, &TSelectTemplate::TypeAheadChange);
    connect(TemplateListBox, &QListWidget::itemSelectionChanged, this,
            &TSelectTemplate::TemplateListBoxClick);
    connect(TemplateListBox, &QListWidget::itemDoubleClicked, this,
            &TSelectTemplate::TemplateListBoxDblClick);
    connect(OKButton, &QPushButton::clicked, this, &TSelectTemplate::OKButtonClick);
    connect(Cancelbutton, &QPushButton::clicked, this, &TSelectTemplate::CancelbuttonClick);

    Panel1->SetButtonTexts(QStringLiteral("Click to accept the template selection"),
                           QStringLiteral("Click to cancel selection"),
                           QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = Panel1->WhatsThis();
    help.Add(
        rPrintertype,
        QStringLiteral("Click here to select the type of printer your labels are intended for"));
    help.Add(rProductType,
             QStringLiteral("Click here to select the product category your labels belong in"));
    help.Add(rRegion,
             QStringLiteral("Click here to select the region your label paper size corresponds to "
                            "(Letter = US, A4,A5=European)"));
    help.Add(TemplateListBox,
             QStringLiteral("Click here to select the label template you wish to use"));
    help.Add(TypeAhead,
             QStringLiteral("Type in the number of the label here to search (i..e for Avery 5160 "
                            "labels type in 5160)"));

    // Typing can start at once, and Tab leads from the search text straight to the list it moves
    // through.
    setTabOrder(TypeAhead, TemplateListBox);
    TypeAhead->setFocus();
}

qm::TWhatsThis& TSelectTemplate::WhatsThis()
{
    return Panel1->WhatsThis();
}

// Takes the fields the preset needs. They are read once, at the first show, so a later call
// changes nothing on the screen.
void TSelectTemplate::SetCurrentLayout(const qm::TLabelLayout& Layout)
{
    CurrentName = Layout.LayoutName;
    CurrentPrinterType = Layout.PrinterType;
    CurrentProductType = Layout.ProductType;
    CurrentPaperCode = Layout.PaperCode;
}

QString TSelectTemplate::CatalogueFileName() const
{
    return m_catalogueFile.isEmpty() ? qm::TTemplateCatalogue::DefaultFileName() : m_catalogueFile;
}

// An empty name brings back the default file. It has to be set before the first show, when the
// catalogue is read.
void TSelectTemplate::SetCatalogueFileName(const QString& FileName)
{
    m_catalogueFile = FileName;
}

void TSelectTemplate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first show is the first activation; later activations (back from
    // another window, or from the error box below) change nothing.
    if (m_shown)
        return;
    m_shown = true;
    FormActivate();
    if (!m_catalogueError.isEmpty()) {
        // Shown from the event loop, once the dialog stands on the screen.
        const QString message = m_catalogueError;
        // The text is captured by value because the call runs after this function has returned.
        qm::PostCall(this, [message] { qm::ShowError(message); });
    }
}

void TSelectTemplate::FormCreate()
{
    // Holds back the filter handlers until FormActivate has loaded the catalogue, and lets
    // FormActivate do its work a single time.
    Initializing = true;
}

void TSelectTemplate::FormActivate()
{
    if (!Initializing)
        return;
    // A layout with USER in its name is not looked for in the catalogue: the filters stay at their
    // first items and the search text stays empty.
    const bool userDefined = CurrentName.toUpper().contains(QLatin1String("USER"));
    try {
        FillArray(CatalogueFileName());
    } catch (const qm::EStreamError& e) {
        // A damaged catalogue lists nothing, not the records before the damage.
        Templates.fill(qm::TLabelLayout{});
        m_catalogueError = e.Message();
    }
    const bool preset = !userDefined && !ForNewLabel;
    if (preset) {
        // The click handlers do nothing yet: Initializing is still true.
        const QString product = CurrentProductType.toUpper();
        // "All", kept when no word fits.
        int item = 6;
        // The first word found wins: "DISKETTE" contains DISK and gives item 2, and a type naming
        // both ADDRESS and CARD gives item 0.
        for (int i = 0; i < 6; ++i)
            if (product.contains(QLatin1String(PresetProductWords[i]))) {
                item = i;
                break;
            }
        rProductType->SetItemIndex(item);
        // The code must be exactly LJ or IJ. One that holds both goes to "All", although
        // FilterTemplates, which looks for a part of the code, would list it under either.
        if (CurrentPrinterType == QLatin1String("LJ"))
            rPrintertype->SetItemIndex(0);
        else if (CurrentPrinterType == QLatin1String("IJ"))
            rPrintertype->SetItemIndex(1);
        else
            rPrintertype->SetItemIndex(2);
        const QString paper = CurrentPaperCode.toUpper();
        // "LTRL" contains LTR and so counts as United States. A code of neither kind selects
        // "All", so the region cannot hide the current layout.
        if (European(paper))
            rRegion->SetItemIndex(1);
        else if (paper.contains(QLatin1String("LTR")))
            rRegion->SetItemIndex(0);
        else
            rRegion->SetItemIndex(2);
    }
    // Cleared only after the presets, so the list is filled once below and not again for each
    // group that changed.
    Initializing = false;
    FilterTemplates();
    // Must follow FilterTemplates: setting the text runs TypeAheadChange, which searches the rows
    // already in the list.
    if (preset) {
        if (CurrentName.toUpper().contains(QLatin1String("AVERY")))
            TypeAhead->setText(CurrentName.mid(MakerPrefixLength, 60));
        else
            TypeAhead->setText(CurrentName);
    }
}

void TSelectTemplate::FillArray(const QString& FileName)
{
    // Every slot from the first is refilled; records past the last slot are
    // read (a damaged one still fails) and dropped.
    if (!QFileInfo::exists(FileName))
        return;
    Templates.fill(qm::TLabelLayout{});
    // Not needed after the read: an empty LayoutName marks an unused slot, which is why the slots
    // are blanked first.
    int count = 0;
    qm::TTemplateCatalogue::ReadFile(FileName, Templates, count);
}

// Rebuilds the list from Templates. A layout is listed when it passes region, product and printer
// together.
void TSelectTemplate::FilterTemplates()
{
    // The catalogue's category words by rProductType item; the last item
    // ("All") has none.
    const QStringList& words = qm::TTemplateCatalogue::CategoryWords();
    const int productItem = rProductType->ItemIndex();
    // The bounds also cover -1, no button chosen, which like "All" sets no condition.
    const QString product =
        productItem >= 0 && productItem < words.size() ? words[productItem] : QString();
    const int printerItem = rPrintertype->ItemIndex();
    const QString printer = printerItem == 0   ? QStringLiteral("LJ")
                            : printerItem == 1 ? QStringLiteral("IJ")
                                               : QString();
    const int regionItem = rRegion->ItemIndex();

    struct TListed
    {
        QString Text;
        int Slot;
    };
    std::vector<TListed> listed;
    listed.reserve(Templates.size());
    // Slots count from 1, so that 0 can mean "none" in SelectedSlot; the array index is one less.
    for (int slot = 1; slot <= MaxTemplates; ++slot) {
        const qm::TLabelLayout& l = Templates[std::size_t(slot - 1)];
        if (l.LayoutName.isEmpty())
            continue;
        // Codes are compared as stored: "a4" is not European.
        if (regionItem == 0 && European(l.PaperCode))
            continue;
        if (regionItem == 1 && !European(l.PaperCode))
            continue;
        if (!product.isEmpty() && !l.ProductType.toUpper().contains(product))
            continue;
        if (!printer.isEmpty() && !l.PrinterType.toUpper().contains(printer))
            continue;
        // The slot goes along with the text because sorting breaks the link between row and slot,
        // and two layouts may show the same text.
        listed.push_back({l.LayoutName.mid(MakerPrefixLength, MaxListedLength), slot});
    }
    // A sorted list box: alphabetical by text, equal texts in file order.
    std::stable_sort(listed.begin(), listed.end(), [](const TListed& a, const TListed& b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });

    // Painting waits until the list is complete, which avoids flicker during the refill.
    TemplateListBox->setUpdatesEnabled(false);
    {
        // Without this, clearing a list with a selected row would run TemplateListBoxClick in the
        // middle of the refill.
        const QSignalBlocker quiet(TemplateListBox);
        TemplateListBox->clear();
        for (const TListed& entry : listed) {
            auto* item = new QListWidgetItem(entry.Text);
            item->setData(Qt::UserRole, QVariant::fromValue(TTemplateIndex{entry.Slot}));
            TemplateListBox->addItem(item);
        }
    }
    TemplateListBox->setUpdatesEnabled(true);
    // A refill starts at the first match. An empty list has no row to select, and OK then does
    // nothing.
    if (TemplateListBox->count() > 0)
        selectRow(0);
    ShowDescript();
}

int TSelectTemplate::SelectedSlot() const
{
    const QList<QListWidgetItem*> selected = TemplateListBox->selectedItems();
    if (selected.isEmpty())
        return 0;
    const int slot = selected.first()->data(Qt::UserRole).value<TTemplateIndex>().Index;
    // Anything outside the array becomes 0, so callers need to test only for 0 before they index
    // with slot - 1.
    return slot >= 1 && slot <= MaxTemplates ? slot : 0;
}

// Selects a row without running TemplateListBoxClick. A negative Row removes the selection; any
// other must be below the list's count.
void TSelectTemplate::selectRow(int Row)
{
    const QSignalBlocker quiet(TemplateListBox);
    if (Row < 0) {
        TemplateListBox->clearSelection();
        // The current row is separate from the selection and would otherwise stay where it was.
        TemplateListBox->setCurrentRow(-1);
    } else {
        TemplateListBox->setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
        TemplateListBox->scrollToItem(TemplateListBox->item(Row));
    }
}

QString TSelectTemplate::DescriptionNumber(double Value)
{
    // Catches negative zero too, which would print as "-0".
    if (Value == 0)
        return QStringLiteral("0");
    // Fifteen digits hide binary rounding, so 0.1 + 0.2 shows as 0.3. Very small or large values
    // come out with an exponent: 0.00001 as "1e-05".
    QString text = QString::number(Value, 'g', 15);
    // Scientific form as the program writes it: "1E-5", "1.5E20".
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        QString sign;
        if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) {
            if (exponent.startsWith(QLatin1Char('-')))
                sign = QStringLiteral("-");
            exponent.remove(0, 1);
        }
        // Drops the padding but keeps the last digit: "1e-05" has its sign set aside, "05" becomes
        // "5", and the result is "1E-5".
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = text.left(e) + QLatin1Char('E') + sign + exponent;
    }
    return text;
}

// Describes the selected layout. With no selection the text shown before remains.
void TSelectTemplate::ShowDescript()
{
    const int slot = SelectedSlot();
    if (slot == 0)
        return;
    const qm::TLabelLayout& l = Templates[std::size_t(slot - 1)];
    QStringList lines{
        QStringLiteral("Label Height: ") + DescriptionNumber(l.LabelHeight),
        QStringLiteral("Label Width: ") + DescriptionNumber(l.LabelWidth),
        QStringLiteral("# Across: ") + QString::number(l.NumberAcross),
        QStringLiteral("# Down: ") + QString::number(l.NumberDown),
        QStringLiteral("Top Margin: ") + DescriptionNumber(l.TopMargin),
        QStringLiteral("Left Margin: ") + DescriptionNumber(l.LeftMargin),
        QStringLiteral("Horizontal Pitch: ") + DescriptionNumber(l.HorizontalPitch),
        QStringLiteral("Vertical Pitch: ") + DescriptionNumber(l.VerticalPitch),
        QStringLiteral("Page Width: ") + DescriptionNumber(l.PageWidth),
        QStringLiteral("Page Height: ") + DescriptionNumber(l.PageHeight),
    };
    // Whole codes are compared here, and any other code adds no paper line.
    if (l.PaperCode == QLatin1String("LTR"))
        lines << QStringLiteral("Paper Size: Letter");
    else if (l.PaperCode == QLatin1String("LTRL"))
        lines << QStringLiteral("Paper Size: Letter Landscape");
    else if (l.PaperCode == QLatin1String("A4"))
        lines << QStringLiteral("Paper Size: A4");
    else if (l.PaperCode == QLatin1String("A4L"))
        lines << QStringLiteral("Paper Size: A4 Landscape");
    else if (l.PaperCode == QLatin1String("A5"))
        lines << QStringLiteral("Paper Size: A5");
    LabelDesc->setUpdatesEnabled(false);
    LabelDesc->setPlainText(lines.join(QLatin1Char('\n')));
    LabelDesc->setUpdatesEnabled(true);
}

void TSelectTemplate::TypeAheadChange()
{
    // The first item beginning with the text, from the second item on and
    // round to the first; an empty text matches every item.
    const QString text = TypeAhead->text();
    const int count = TemplateListBox->count();
    int found = -1;
    // With three rows k gives 1, 2, 0. In an empty list the loop does not run, so there is no
    // division by a zero count.
    for (int k = 1; k <= count; ++k) {
        const int row = k % count;
        if (TemplateListBox->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            found = row;
            break;
        }
    }
    // Without a match this clears the selection, so OK cannot accept a layout the text no longer
    // fits.
    selectRow(found);
    ShowDescript();
}

// This and the next two handlers do nothing during the preset. A TRadioGroup reports just the
// button turned on, so one change of choice filters once.
void TSelectTemplate::rProductTypeClick()
{
    if (!Initializing)
        FilterTemplates();
}

void TSelectTemplate::rPrintertypeClick()
{
    if (!Initializing)
        FilterTemplates();
}

void TSelectTemplate::rRegionClick()
{
    if (!Initializing)
        FilterTemplates();
}

// Reached when the user changes the selection, by mouse or keyboard.
void TSelectTemplate::TemplateListBoxClick()
{
    ShowDescript();
}

void TSelectTemplate::TemplateListBoxDblClick()
{
    // The same path as the button, with the same test for a chosen slot.
    OKButtonClick();
}

void TSelectTemplate::OKButtonClick()
{
    const int slot = SelectedSlot();
    if (slot == 0)
        return; // nothing chosen: the dialog stays open
    // Set before the dialog closes, so that the caller finds it as soon as the dialog reports
    // acceptance.
    ChosenLayout = Templates[std::size_t(slot - 1)];
    accept();
}

void TSelectTemplate::CancelbuttonClick()
{
    // ChosenLayout is left as it was, so the caller must look at the dialog's result first.
    reject();
}
