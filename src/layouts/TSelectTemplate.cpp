#include "layouts/TSelectTemplate.h"

#include "document/StreamError.h"
#include "layouts/TRadioGroup.h"
#include "layouts/TSheetPicture.h"
#include "layouts/TUserStocks.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WhatsThis.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr int MakerPrefixLength = qm::TTemplateCatalogue::MakerPrefixLength;
constexpr int MaxListedLength = 100;
// Between a stock and its maker when the list shows every maker.
const QString MakerSeparator = QStringLiteral(" \u2014 ");

// The sheet's picture beside the description widens the form by its column.
constexpr int PictureColumn = 110;
constexpr int ClientWidth = 506 + PictureColumn;
constexpr int ClientHeight = 330;
constexpr int BarHeight = 40;
// The controls right of the description and the picture.
constexpr int Right = 240 + PictureColumn;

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
    rProductType = new TRadioGroup(
        QStringLiteral("Product Type"),
        {QStringLiteral("Address Labels"), QStringLiteral("Card Products"),
         QStringLiteral("Diskette Labels"), QStringLiteral("File Folder Labels"),
         QStringLiteral("Index Products"), QStringLiteral("Miscellaneous"), QStringLiteral("All")},
        2, this);
    rProductType->setObjectName(QStringLiteral("rProductType"));
    rProductType->setGeometry(8, 6, 224 + PictureColumn, 94);

    GroupBox1 = new QGroupBox(QStringLiteral("Description"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 104, 224 + PictureColumn, 182);
    LabelDesc = new QPlainTextEdit(GroupBox1);
    LabelDesc->setObjectName(QStringLiteral("LabelDesc"));
    LabelDesc->setGeometry(6, 16, 212, 160);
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
    SheetPicture = new TSheetPicture(GroupBox1);
    // Right of the text, as far as the group's right margin.
    SheetPicture->setGeometry(218, 16, GroupBox1->width() - 218 - 8, 160);

    rPrintertype = new TRadioGroup(
        QStringLiteral("Printer Type"),
        {QStringLiteral("Laserjet"), QStringLiteral("Inkjet/Deskjet"), QStringLiteral("All")}, 1,
        this);
    rPrintertype->setObjectName(QStringLiteral("rPrintertype"));
    rPrintertype->setGeometry(Right, 6, 126, 74);

    rRegion = new TRadioGroup(
        QStringLiteral("Region"),
        {QStringLiteral("United States"), QStringLiteral("European"), QStringLiteral("All")}, 1,
        this);
    rRegion->setObjectName(QStringLiteral("rRegion"));
    rRegion->setGeometry(Right + 132, 6, 126, 74);

    MakerLabel = new QLabel(QStringLiteral("&Maker"), this);
    MakerLabel->setObjectName(QStringLiteral("MakerLabel"));
    MakerLabel->setGeometry(Right, 85, 38, 22);
    MakerBox = new QComboBox(this);
    MakerBox->setObjectName(QStringLiteral("MakerBox"));
    MakerBox->setGeometry(Right + 40, 85, 218, 22);
    MakerBox->setMaxVisibleItems(20);
    MakerBox->addItem(QStringLiteral("All"));
    MakerLabel->setBuddy(MakerBox);

    TypeAhead = new QLineEdit(this);
    TypeAhead->setObjectName(QStringLiteral("TypeAhead"));
    TypeAhead->setGeometry(Right, 111, 258, 21);
    // Focus by Tab or a click selects the text, so typing replaces it.
    TypeAhead->installEventFilter(this);

    TemplateListBox = new QListWidget(this);
    TemplateListBox->setObjectName(QStringLiteral("TemplateListBox"));
    TemplateListBox->setGeometry(Right, 136, 258, 150);
    TemplateListBox->installEventFilter(this);
    TemplateListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    TemplateListBox->setUniformItemSizes(true);

    Panel1 = new qm::TDialogButtonBar(this, HelpContext);
    Panel1->setGeometry(0, ClientHeight - BarHeight, ClientWidth, BarHeight);
    OKButton = Panel1->OKButton;
    Cancelbutton = Panel1->Cancelbutton;
    Helpbutton = Panel1->Helpbutton;
    MouseHelpButton = Panel1->MouseHelpButton;
    // On the left of the bar, away from Ok; shown when the user has stocks.
    DeleteStockButton = new QPushButton(QStringLiteral("&Delete Stock"), Panel1);
    DeleteStockButton->setObjectName(QStringLiteral("DeleteStockButton"));
    DeleteStockButton->setAutoDefault(false);
    DeleteStockButton->setEnabled(false);
    DeleteStockButton->hide();
    if (auto* row = qobject_cast<QHBoxLayout*>(Panel1->layout()))
        row->insertWidget(0, DeleteStockButton);

    // The form's selections; FormActivate may preset them from the caller.
    rProductType->SetItemIndex(0);
    rPrintertype->SetItemIndex(0);
    rRegion->SetItemIndex(0);

    connect(rProductType, &TRadioGroup::Click, this, &TSelectTemplate::rProductTypeClick);
    connect(rPrintertype, &TRadioGroup::Click, this, &TSelectTemplate::rPrintertypeClick);
    connect(rRegion, &TRadioGroup::Click, this, &TSelectTemplate::rRegionClick);
    connect(MakerBox, &QComboBox::currentIndexChanged, this, &TSelectTemplate::MakerBoxChange);
    connect(TypeAhead, &QLineEdit::textChanged, this, &TSelectTemplate::TypeAheadChange);
    connect(TemplateListBox, &QListWidget::itemSelectionChanged, this,
            &TSelectTemplate::TemplateListBoxClick);
    connect(TemplateListBox, &QListWidget::itemDoubleClicked, this,
            &TSelectTemplate::TemplateListBoxDblClick);
    connect(OKButton, &QPushButton::clicked, this, &TSelectTemplate::OKButtonClick);
    connect(Cancelbutton, &QPushButton::clicked, this, &TSelectTemplate::CancelbuttonClick);
    connect(DeleteStockButton, &QPushButton::clicked, this,
            &TSelectTemplate::DeleteStockButtonClick);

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
    help.Add(MakerBox, QStringLiteral("Click here to list the stocks of one maker only, or of all "
                                      "makers; your own stocks are under \"My stocks\""));
    help.Add(MakerLabel, help.TextFor(MakerBox));
    help.Add(SheetPicture, QStringLiteral("The sheet of the selected template to scale: the page "
                                          "and its labels at their places, as they are cut"));
    help.Add(DeleteStockButton,
             QStringLiteral("Click to delete the selected stock of your own from \"My stocks\""));

    setTabOrder(MakerBox, TypeAhead);
    setTabOrder(TypeAhead, TemplateListBox);
    TypeAhead->setFocus();
}

qm::TWhatsThis& TSelectTemplate::WhatsThis()
{
    return Panel1->WhatsThis();
}

void TSelectTemplate::SetCurrentLayout(const qm::TLabelLayout& Layout)
{
    CurrentName = Layout.LayoutName;
    CurrentPrinterType = Layout.PrinterType;
    CurrentProductType = Layout.ProductType;
    CurrentPaperCode = Layout.PaperCode;
    m_currentLayout = Layout;
    m_hasCurrentLayout = true;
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
    if (!m_catalogueError.isEmpty() || !m_userStocksError.isEmpty()) {
        // Shown from the event loop, once the dialog stands on the screen,
        // one box after the other.
        const QString catalogue = m_catalogueError;
        const QString own = m_userStocksError;
        qm::PostCall(this, [catalogue, own] {
            if (!catalogue.isEmpty())
                qm::ShowError(catalogue);
            if (!own.isEmpty())
                qm::ShowErrorBox(own);
        });
    }
}

bool TSelectTemplate::eventFilter(QObject* Watched, QEvent* Event)
{
    // Selected once the focus is in: a click places the cursor after the
    // focus arrives, so the selection waits for the click to be done.
    // Coming back from another window or a menu keeps what the user had.
    const auto reason = [Event] { return static_cast<QFocusEvent*>(Event)->reason(); };
    if (Watched == TypeAhead && Event->type() == QEvent::FocusIn &&
        reason() != Qt::PopupFocusReason && reason() != Qt::ActiveWindowFocusReason) {
        QPointer<QLineEdit> edit = TypeAhead;
        qm::PostCall(this, [edit] {
            if (edit && edit->hasFocus())
                edit->selectAll();
        });
        return false;
    }
    // The Delete key in the list deletes a stock of the user's own.
    if (Watched == TemplateListBox && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent*>(Event)->modifiers() == Qt::NoModifier && OwnStock(SelectedSlot())) {
        DeleteStockButtonClick();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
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
    const bool userDefined = CurrentName.toUpper().contains(QLatin1String("USER"));
    try {
        FillArray(CatalogueFileName());
    } catch (const qm::EStreamError& e) {
        // A damaged catalogue lists nothing, not the records before the damage.
        Templates.clear();
        m_catalogueError = e.Message();
    }
    try {
        Makers = qm::TTemplateCatalogue::ReadMakers(
            qm::TTemplateCatalogue::MakersFileName(CatalogueFileName()));
    } catch (const qm::EStreamError& e) {
        // Without its makers the catalogue still lists, split the old way.
        Makers.clear();
        if (m_catalogueError.isEmpty())
            m_catalogueError = e.Message();
    }
    readUserStocks();
    gatherSlotFacts();
    fillMakerBox();

    const bool preset = !userDefined && !ForNewLabel;
    // The current layout's maker, where the catalogue knows it.
    QString currentStock;
    int makerItem = 0;
    if (preset) {
        const bool own = CurrentName.startsWith(qm::TUserStocks::LayoutName(QString()));
        const qm::TTemplateCatalogue::TStockName name =
            own ? qm::TTemplateCatalogue::TStockName{QLatin1String(qm::TUserStocks::Maker),
                                                     qm::TUserStocks::StockName(CurrentName)}
                : qm::TTemplateCatalogue::SplitName(CurrentName, Makers);
        if (own || Makers.contains(name.Maker))
            currentStock = name.Stock;
        makerItem =
            std::max(0, MakerBox->findText(name.Maker, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (preset) {
        // The click handlers do nothing yet: Initializing is still true.
        const QString product = CurrentProductType.toUpper();
        int item = 6;
        for (int i = 0; i < 6; ++i)
            if (product.contains(QLatin1String(PresetProductWords[i]))) {
                item = i;
                break;
            }
        rProductType->SetItemIndex(item);
        if (CurrentPrinterType == QLatin1String("LJ"))
            rPrintertype->SetItemIndex(0);
        else if (CurrentPrinterType == QLatin1String("IJ"))
            rPrintertype->SetItemIndex(1);
        else
            rPrintertype->SetItemIndex(2);
        const QString paper = CurrentPaperCode.toUpper();
        if (European(paper))
            rRegion->SetItemIndex(1);
        else if (paper.contains(QLatin1String("LTR")))
            rRegion->SetItemIndex(0);
        else
            rRegion->SetItemIndex(2);
        MakerBox->setCurrentIndex(makerItem);
    }
    Initializing = false;
    FilterTemplates();
    if (preset) {
        // The text the list shows for the current stock, so that it is found.
        if (!currentStock.isEmpty())
            TypeAhead->setText(currentStock.left(60));
        else if (CurrentName.toUpper().contains(QLatin1String("AVERY")))
            TypeAhead->setText(CurrentName.mid(MakerPrefixLength, 60));
        else
            TypeAhead->setText(CurrentName);
        // The current stock itself, where the type-ahead found another of
        // the same beginning.
        const int row = currentLayoutRow();
        if (row >= 0) {
            selectRow(row);
            ShowDescript();
            updateDeleteButton();
        }
        if (QListWidgetItem* item = TemplateListBox->currentItem())
            TemplateListBox->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }
    // The focus starts here: a number typed at once replaces the preset.
    TypeAhead->selectAll();
}

int TSelectTemplate::currentLayoutRow() const
{
    if (CurrentName.isEmpty())
        return -1;
    const qm::TLabelLayout current = qm::DocumentPrecision(m_currentLayout);
    int named = -1;
    for (int row = 0; row < TemplateListBox->count(); ++row) {
        const int slot =
            TemplateListBox->item(row)->data(Qt::UserRole).value<TTemplateIndex>().Index;
        if (slot < 1 || std::size_t(slot) > Templates.size())
            continue;
        const qm::TLabelLayout& l = Templates[std::size_t(slot - 1)];
        if (l.LayoutName != CurrentName)
            continue;
        if (!m_hasCurrentLayout || qm::DocumentPrecision(l) == current)
            return row;
        if (named < 0)
            named = row;
    }
    return named;
}

void TSelectTemplate::FillArray(const QString& FileName)
{
    // Every slot from the first is refilled; records past the last slot are
    // read (a damaged one still fails) and dropped.
    if (!QFileInfo::exists(FileName))
        return;
    Templates.clear();
    Templates = qm::TTemplateCatalogue::ReadFileRecords(FileName, MaxTemplates);
}

void TSelectTemplate::readUserStocks()
{
    const QString file = qm::TUserStocks::DefaultFileName();
    std::vector<qm::TLabelLayout> own;
    try {
        own = qm::TUserStocks::Read(file);
    } catch (const qm::EStreamError& e) {
        m_userStocksError = qm::TUserStocks::DamagedMessage(
            file, e.Message(), QStringLiteral("Your own stocks are not listed."));
    }
    // Their slots follow the catalogue's.
    m_facts.assign(Templates.size(), TSlotFacts{});
    for (qm::TLabelLayout& l : own) {
        Templates.push_back(std::move(l));
        m_facts.push_back(TSlotFacts{});
        m_facts.back().Own = true;
    }
    DeleteStockButton->setVisible(!own.empty());
}

void TSelectTemplate::gatherSlotFacts()
{
    m_facts.resize(Templates.size());
    for (std::size_t i = 0; i < Templates.size(); ++i) {
        const qm::TLabelLayout& l = Templates[i];
        TSlotFacts& f = m_facts[i];
        if (f.Own) {
            f.Maker = QLatin1String(qm::TUserStocks::Maker);
            f.Stock = qm::TUserStocks::StockName(l.LayoutName).left(MaxListedLength);
        } else {
            qm::TTemplateCatalogue::TStockName name =
                qm::TTemplateCatalogue::SplitName(l.LayoutName, Makers);
            f.Maker = std::move(name.Maker);
            f.Stock = name.Stock.left(MaxListedLength);
        }
        f.WithMaker = f.Stock + MakerSeparator + f.Maker;
        f.Product = l.ProductType.toUpper();
        f.Printer = l.PrinterType.toUpper();
    }
    // A sorted list box: alphabetical by text, equal texts in file order.
    // Sorted once here, by keys folded once.
    auto order = [this](std::vector<int>& sorted, QString TSlotFacts::*text) {
        std::vector<QString> keys;
        keys.reserve(m_facts.size());
        for (const TSlotFacts& f : m_facts)
            keys.push_back((f.*text).toCaseFolded());
        sorted.resize(m_facts.size());
        std::iota(sorted.begin(), sorted.end(), 1);
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            return keys[std::size_t(a - 1)] < keys[std::size_t(b - 1)];
        });
    };
    order(m_byStock, &TSlotFacts::Stock);
    order(m_byStockWithMaker, &TSlotFacts::WithMaker);
}

void TSelectTemplate::fillMakerBox()
{
    // "All", then the catalogue's makers alphabetically, then the user's own.
    QStringList makers;
    bool own = false;
    for (std::size_t i = 0; i < Templates.size(); ++i) {
        if (Templates[i].LayoutName.isEmpty())
            continue;
        if (m_facts[i].Own)
            own = true;
        else
            makers << m_facts[i].Maker;
    }
    makers.removeDuplicates();
    std::stable_sort(makers.begin(), makers.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (own)
        makers << QLatin1String(qm::TUserStocks::Maker);
    const QSignalBlocker quiet(MakerBox);
    MakerBox->clear();
    MakerBox->addItem(QStringLiteral("All"));
    MakerBox->addItems(makers);
    MakerBox->setCurrentIndex(0);
}

bool TSelectTemplate::OwnStock(int Slot) const
{
    return Slot >= 1 && std::size_t(Slot) <= m_facts.size() && m_facts[std::size_t(Slot - 1)].Own;
}

QString TSelectTemplate::MakerOf(int Slot) const
{
    return Slot >= 1 && std::size_t(Slot) <= m_facts.size() ? m_facts[std::size_t(Slot - 1)].Maker
                                                            : QString();
}

void TSelectTemplate::FilterTemplates()
{
    // The catalogue's category words by rProductType item; the last item
    // ("All") has none.
    const QStringList& words = qm::TTemplateCatalogue::CategoryWords();
    const int productItem = rProductType->ItemIndex();
    const QString product =
        productItem >= 0 && productItem < words.size() ? words[productItem] : QString();
    const int printerItem = rPrintertype->ItemIndex();
    const QString printer = printerItem == 0   ? QStringLiteral("LJ")
                            : printerItem == 1 ? QStringLiteral("IJ")
                                               : QString();
    const int regionItem = rRegion->ItemIndex();
    // Item 0 is "All".
    const QString maker = MakerBox->currentIndex() > 0 ? MakerBox->currentText() : QString();
    // The slots come in the order of the texts they are listed with.
    const std::vector<int>& order = maker.isEmpty() ? m_byStockWithMaker : m_byStock;

    TemplateListBox->setUpdatesEnabled(false);
    {
        const QSignalBlocker quiet(TemplateListBox);
        TemplateListBox->clear();
        for (const int slot : order) {
            const qm::TLabelLayout& l = Templates[std::size_t(slot - 1)];
            const TSlotFacts& f = m_facts[std::size_t(slot - 1)];
            if (l.LayoutName.isEmpty())
                continue;
            // Codes are compared as stored: "a4" is not European.
            if (regionItem == 0 && European(l.PaperCode))
                continue;
            if (regionItem == 1 && !European(l.PaperCode))
                continue;
            // The user's own stocks have no product or printer type to filter on.
            if (!f.Own && !product.isEmpty() && !f.Product.contains(product))
                continue;
            if (!f.Own && !printer.isEmpty() && !f.Printer.contains(printer))
                continue;
            if (!maker.isEmpty() && f.Maker != maker)
                continue;
            auto* item = new QListWidgetItem(maker.isEmpty() ? f.WithMaker : f.Stock);
            item->setData(Qt::UserRole, QVariant::fromValue(TTemplateIndex{slot}));
            TemplateListBox->addItem(item);
        }
    }
    TemplateListBox->setUpdatesEnabled(true);
    if (TemplateListBox->count() > 0)
        selectRow(0);
    ShowDescript();
    updateDeleteButton();
}

int TSelectTemplate::SelectedSlot() const
{
    const QList<QListWidgetItem*> selected = TemplateListBox->selectedItems();
    if (selected.isEmpty())
        return 0;
    const int slot = selected.first()->data(Qt::UserRole).value<TTemplateIndex>().Index;
    return slot >= 1 && std::size_t(slot) <= Templates.size() ? slot : 0;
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

void TSelectTemplate::updateDeleteButton()
{
    DeleteStockButton->setEnabled(OwnStock(SelectedSlot()));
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

QString TSelectTemplate::DescriptionLength(double Inches, bool Metric)
{
    QString text = DescriptionNumber(Inches) + QStringLiteral(" in");
    if (Metric) {
        // Tenths of a millimetre counted first, so that 2.75 in (69.85 mm)
        // rounds up as written and not by the binary value of 25.4.
        const double tenths = std::round(Inches * 254.0);
        QString mm = QString::number(tenths / 10.0, 'f', 1);
        if (mm.endsWith(QLatin1String(".0")))
            mm.chop(2);
        if (mm == QLatin1String("-0"))
            mm = QStringLiteral("0");
        text += QStringLiteral(" (%1 mm)").arg(mm);
    }
    return text;
}

void TSelectTemplate::ShowDescript()
{
    const int slot = SelectedSlot();
    if (slot == 0)
        return;
    const qm::TLabelLayout& l = Templates[std::size_t(slot - 1)];
    // Sheets sold in A4 and A5 are measured in millimetres too.
    const bool metric = European(l.PaperCode);
    auto length = [metric](double v) { return DescriptionLength(v, metric); };
    QStringList lines{
        QStringLiteral("Maker: ") + MakerOf(slot),
        QStringLiteral("Label Height: ") + length(l.LabelHeight),
        QStringLiteral("Label Width: ") + length(l.LabelWidth),
        QStringLiteral("# Across: ") + QString::number(l.NumberAcross),
        QStringLiteral("# Down: ") + QString::number(l.NumberDown),
        QStringLiteral("Top Margin: ") + length(l.TopMargin),
        QStringLiteral("Left Margin: ") + length(l.LeftMargin),
        QStringLiteral("Horizontal Pitch: ") + length(l.HorizontalPitch),
        QStringLiteral("Vertical Pitch: ") + length(l.VerticalPitch),
        QStringLiteral("Page Width: ") + length(l.PageWidth),
        QStringLiteral("Page Height: ") + length(l.PageHeight),
    };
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
    SheetPicture->SetLayout(l);
}

void TSelectTemplate::TypeAheadChange()
{
    // The first item beginning with the text, from the second item on and
    // round to the first; an empty text matches every item.
    const QString text = TypeAhead->text();
    const int count = TemplateListBox->count();
    int found = -1;
    for (int k = 1; k <= count; ++k) {
        const int row = k % count;
        if (TemplateListBox->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            found = row;
            break;
        }
    }
    selectRow(found);
    ShowDescript();
    updateDeleteButton();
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

void TSelectTemplate::MakerBoxChange()
{
    if (!Initializing)
        FilterTemplates();
}

void TSelectTemplate::TemplateListBoxClick()
{
    ShowDescript();
    updateDeleteButton();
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

void TSelectTemplate::DeleteStockButtonClick()
{
    const int slot = SelectedSlot();
    if (!OwnStock(slot))
        return;
    qm::TLabelLayout& stock = Templates[std::size_t(slot - 1)];
    const QString name = m_facts[std::size_t(slot - 1)].Stock;
    if (!qm::ShowQuestion(
            QStringLiteral("Delete the stock \"%1\" from My stocks?\n\nLabels made on it keep "
                           "their layout.")
                .arg(name),
            QStringLiteral("Delete Stock")))
        return;
    try {
        qm::TUserStocks::Remove(qm::TUserStocks::DefaultFileName(), stock.LayoutName);
    } catch (const qm::EStreamError& e) {
        qm::ShowErrorBox(e.Message());
        return;
    }
    // The slot stays, empty, so the other items keep their slot numbers;
    // the selection stays where it was in the list.
    const int row = TemplateListBox->currentRow();
    stock.LayoutName.clear();
    FilterTemplates();
    if (TemplateListBox->count() > 0) {
        selectRow(std::clamp(row, 0, TemplateListBox->count() - 1));
        ShowDescript();
    } else {
        LabelDesc->clear();
        SheetPicture->Clear();
    }
    updateDeleteButton();
    TemplateListBox->setFocus();
}
