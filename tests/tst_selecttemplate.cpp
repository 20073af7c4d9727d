// The "Select Template" dialog driven as a user drives it: the real
// catalogue found by filtering and typing, the filters and the maker and
// their presets, the type-ahead rules, the sorted list, the description in
// inches and millimetres, OK, double click and Cancel, help and "What's
// this?", the user's own stocks (listed, deleted, a damaged file), and
// catalogues that are missing, damaged, without makers or longer than the
// dialog holds.
#include "TestSupport.h"

#include "layouts/TRadioGroup.h"
#include "layouts/TSelectTemplate.h"
#include "layouts/TSheetPicture.h"
#include "layouts/TTemplateCatalogue.h"
#include "layouts/TUserStocks.h"
#include "platform/HelpViewer.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WhatsThis.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBrowser>

using namespace qm;

namespace {

// Builds a record in which only name, product, printer code and paper code vary. The geometry is
// the same for each stock, and description() relies on that: it expects one fixed block of nine
// lines whichever stock is typed. Members not set here keep the defaults of TLabelLayout.
TLabelLayout Stock(const QString& name, const QString& product, const QString& printer,
                   const QString& paper)
{
    TLabelLayout l;
    l.LayoutName = name;
    l.LabelHeight = 1.0;
    l.LabelWidth = 2.625;
    l.NumberAcross = 3;
    l.NumberDown = 10;
    l.TopMargin = 0.5;
    l.LeftMargin = 0.1875;
    l.HorizontalPitch = 2.75;
    l.VerticalPitch = 1.0;
    l.PageWidth = 8.5;
    l.PageHeight = 11.0;
    l.PrinterType = printer;
    l.PaperCode = paper;
    l.LabelShape = QStringLiteral("RR");
    l.ProductType = product;
    return l;
}

// Holds the product text of the stocks that the first button, "Address Labels", lets through.
// Fixture(), presets_data() and moreThan300Records() share it.
const QString Address = QStringLiteral("ADDRESS/SHIPPING LABELS");

// A small catalogue with one stock for each case the dialog tells apart.
std::vector<TLabelLayout> Fixture()
{
    // Positions matter here. The dialog numbers slots from 1 in file order, so index 11, "1234
    // lower a4", is slot 12, and tests use indexes 1 and 13 directly. Add new stocks at the end,
    // and expect the full lists in the tests to change with them.
    std::vector<TLabelLayout> s{
        Stock("Avery 5160 Address", Address, "LJ", "LTR"),
        Stock("Avery 5161 Address", Address, "LJ", "LTR"),
        Stock("Avery 8160 Address", Address, "IJ", "LTR"),
        Stock("Avery L7160 Address", Address, "LJ", "A4"),
        Stock("Avery 5066 File Folder", "FILE FOLDER LABELS", "LJ", "LTR"),
        Stock("Avery 5202 File Tabs", "FILE TABS", "LJ", "LTR"),
        Stock("Avery 5371 Business Card", "CARD PRODUCTS", "LJ", "LTRL"),
        Stock("Avery 3263 Postcard", "CARD PRODUCTS", "LJ", "A4L"),
        Stock("Avery 9999 Blank Code", "MISCELLANEOUS LABELS", "LJ", ""),
        Stock("Avery 5096 Diskette", "DISKETTE LABELS", "LJ", "A5"),
        Stock("", Address, "LJ", "LTR"), // an empty slot
        Stock("Avery 1234 lower a4", Address, "LJ", "a4"),
        Stock("Avery 1235 Address", Address, "LJ", "LTR"),
        Stock("Avery 5388 Index Card", "INDEX PRODUCTS", "IJ", "LTR"),
        Stock("Avery cd Disc", "MISCELLANEOUS LABELS", "LJ", "LTR"),
    };
    // One third has no short decimal form, so it shows the rounding to fifteen digits. It also
    // sets the description of 5161 apart from those of its neighbours, which typeAhead() needs in
    // order to see the text change.
    s[1].LabelHeight = 1.0 / 3.0;
    // The description shows neither the art name nor the centre gap. choosing() compares them to
    // prove that the whole record is returned and not just the figures on screen.
    s[13].ArtName = QStringLiteral("AV5386");
    s[13].CentreGapAcross = 0.25;
    return s;
}

// Returns the path for SetCatalogueFileName(). The directory is deleted together with the
// QTemporaryDir, so callers declare it before the dialog and it outlives the reading at first
// show.
QString WriteCatalogue(const QTemporaryDir& dir, const std::vector<TLabelLayout>& records)
{
    const QString file = dir.filePath(QStringLiteral("QM2TPL.dat"));
    TTemplateCatalogue::WriteFile(file, records);
    return file;
}

const QStringList FixtureMakers{"Avery", "Herma", "Online", "Online Labels", "Sigel"};

// Stocks of several makers, with the makers file beside them ("Online" is
// listed but sells nothing here; "Acme" is not listed at all).
QString WriteMakersCatalogue(const QTemporaryDir& dir)
{
    const QString file = WriteCatalogue(
        dir, {Stock("Avery 5160 Address", Address, "LJ", "LTR"),
              Stock("Herma 4625 Address", Address, "LJ", "A4"),
              Stock("Herma 5160 Address", Address, "LJ", "A4"),
              Stock("Online Labels OL100 Address", Address, "LJ", "LTR"),
              Stock("Online Labels OL5275 Round", "MISCELLANEOUS LABELS", "LJ", "LTR"),
              Stock("Sigel LA 505 CD/DVD", "MISCELLANEOUS LABELS", "IJ", "A4"),
              Stock("Acme 5160 Card", "CARD PRODUCTS", "LJ", "LTR")});
    qmtest::WriteBytes(TTemplateCatalogue::MakersFileName(file),
                       TTemplateCatalogue::EncodeMakers(FixtureMakers));
    return file;
}

QString MakerOf(const QString& name)
{
    return TTemplateCatalogue::SplitName(name, FixtureMakers).Maker;
}

// Gives the item texts from top to bottom, so a comparison checks the order as well as the
// content. The texts lack the leading "Avery " of the stored names: "Avery 5160 Address" is listed
// as "5160 Address".
QStringList Listed(const TSelectTemplate& d)
{
    QStringList texts;
    for (int i = 0; i < d.TemplateListBox->count(); ++i)
        texts << d.TemplateListBox->item(i)->text();
    return texts;
}

// Returns a null string when nothing is selected. Qt treats null and empty strings as equal, so
// data rows can write "" for "no selection".
QString Selected(const TSelectTemplate& d)
{
    const QList<QListWidgetItem*> items = d.TemplateListBox->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// Splits the description into its lines. An empty description still gives a list of one empty
// string, so first() and last() are valid on the result.
QStringList Description(const TSelectTemplate& d)
{
    return d.LabelDesc->toPlainText().split(QLatin1Char('\n'));
}

using qmtest::ShowActive;

// A user's click on one of a radio group's buttons.
void Pick(TRadioGroup* group, int item)
{
    QRadioButton* b = group->Button(item);
    QVERIFY(b);
    qmtest::Pick(b);
    QCOMPARE(group->ItemIndex(), item);
}

// A double click as the platform delivers it: press, release, then a second
// press that comes as a double click, and its release.
void DoubleClick(QWidget* w, QPoint pos)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mousePress(w, Qt::LeftButton, {}, pos);
    // QTest's click helpers work on the widget itself, so the event carries both the local
    // position and the matching global one. sendEvent() delivers it at once: any closing of the
    // dialog has happened when the next line runs.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    // The double click may have accepted the dialog, which hides w along with it. The release is
    // sent only while w is still on screen.
    if (w->isVisible())
        QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// Chooses a maker with the keyboard, as a user does in the drop-down list.
void PickMaker(TSelectTemplate& d, const QString& maker)
{
    const int index = d.MakerBox->findText(maker, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(maker));
    d.MakerBox->setFocus();
    QTRY_VERIFY(d.MakerBox->hasFocus());
    QTest::keyClick(d.MakerBox, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(d.MakerBox, Qt::Key_Down);
    QCOMPARE(d.MakerBox->currentText(), maker);
}

QStringList MakerChoices(const TSelectTemplate& d)
{
    QStringList makers;
    for (int i = 0; i < d.MakerBox->count(); ++i)
        makers << d.MakerBox->itemText(i);
    return makers;
}

// The fixture's stocks listed with their maker, as "All" makers shows them.
QStringList WithAvery(const QStringList& texts)
{
    QStringList listed;
    for (const QString& t : texts)
        listed << t + QStringLiteral(" \u2014 Avery");
    return listed;
}

// Replaces the whole text by key strokes, so the dialog sees each intermediate text too: "1234"
// passes through "1", "12" and "123".
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // keyClicks() with an empty string sends no key and would leave the old text in place.
    // Backspace removes the selected text instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

// Runs the dialog modally with `steps` done in it once it is shown; the
// dialog's result.
int ExecWith(TSelectTemplate& d, const std::function<void(TSelectTemplate*)>& steps)
{
    qmtest::WhenDialogShown<TSelectTemplate>([&](TSelectTemplate* shown) {
        steps(shown);
        // A failed check must not leave the modal dialog open.
        if (shown->isVisible())
            shown->reject();
    });
    return d.exec();
}

// Shows the dialog for a new label on `catalogue` and waits for the message
// box it brings up, answered with OK; what the box said.
std::shared_ptr<qmtest::SeenBox> ShowWithBox(TSelectTemplate& d, const QString& catalogue)
{
    d.SetCatalogueFileName(catalogue);
    d.ForNewLabel = true;
    auto box = qmtest::AnswerMessageBox(QMessageBox::Ok);
    d.show();
    [&] { QTRY_VERIFY(box->seen); }();
    return box;
}

// The catalogue the build installed, read once.
const std::vector<TLabelLayout>& Installed()
{
    static const std::vector<TLabelLayout> installed =
        TTemplateCatalogue::ReadAll(TTemplateCatalogue::DefaultFileName());
    return installed;
}

TLabelLayout Installed(const QString& name)
{
    const auto it = std::find_if(Installed().begin(), Installed().end(),
                                 [&](const TLabelLayout& l) { return l.LayoutName == name; });
    return it == Installed().end() ? TLabelLayout{} : *it;
}

// A new label from the installed catalogue: `steps` are done in the shown
// dialog and end with OK on the stock `name`, which it hands back whole.
// The description as it stood when OK was pressed.
QStringList NewLabelFrom(const QString& name, const std::function<void(TSelectTemplate*)>& steps)
{
    TSelectTemplate d;
    d.ForNewLabel = true;
    QStringList description;
    QObject::connect(&d, &QDialog::accepted, [&] { description = Description(d); });
    const int result = ExecWith(d, steps);
    [&] {
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(d.ChosenLayout == Installed(name));
    }();
    return description;
}

// The slot record behind every listed item.
std::vector<TLabelLayout> ListedRecords(const TSelectTemplate& d)
{
    std::vector<TLabelLayout> records;
    for (int i = 0; i < d.TemplateListBox->count(); ++i) {
        // Each item carries its slot number under Qt::UserRole, because after sorting and
        // filtering the row says nothing about the place in the catalogue.
        const int slot =
            d.TemplateListBox->item(i)->data(Qt::UserRole).value<TTemplateIndex>().Index;
        // Slots count from 1 and Templates from 0, so slot 12 is Templates[11]. Slot 0 stands for
        // "nothing selected" and must not get here, since the subtraction would wrap round to a
        // huge index.
        records.push_back(d.Templates[std::size_t(slot - 1)]);
    }
    return records;
}

// The record behind the selected item.
TLabelLayout SelectedRecord(const TSelectTemplate& d)
{
    const int slot = d.SelectedSlot();
    return slot > 0 ? d.Templates[std::size_t(slot - 1)] : TLabelLayout{};
}

// A stock whose labels are large enough to tell their cut by a few pixels:
// 2 x 2 labels of 3.5 x 4 in, from 0.5 in left and 1 in down, 4 and 5 in
// apart, on a letter sheet.
TLabelLayout BigLabels(const QString& name, const QString& shape)
{
    TLabelLayout l = Stock(name, Address, "LJ", "LTR");
    l.LabelWidth = 3.5;
    l.LabelHeight = 4;
    l.NumberAcross = 2;
    l.NumberDown = 2;
    l.LeftMargin = 0.5;
    l.TopMargin = 1;
    l.HorizontalPitch = 4;
    l.VerticalPitch = 5;
    l.LabelShape = shape;
    return l;
}

// What the sheet picture shows at a pixel: a label's outline (blue), the
// paper (white), or a label's face (a pale blue).
bool Outline(QRgb c)
{
    return qBlue(c) - qRed(c) > 60 && qRed(c) < 180;
}
bool Paper(QRgb c)
{
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}
bool Face(QRgb c)
{
    return !Outline(c) && !Paper(c) && qBlue(c) > 240 && qRed(c) > 200;
}

} // namespace

class TestSelectTemplate : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qmtest::FreshStart();
        QFile::remove(TUserStocks::DefaultFileName());
    }

    // A new user: the installed catalogue, filtered by product, printer and
    // region, then 5160 typed, its description read and chosen.
    void newUserFindsA5160()
    {
        QCOMPARE(int(Installed().size()), 1618);
        const QStringList description =
            NewLabelFrom("Avery 5160 Address", [](TSelectTemplate* shown) {
                QTRY_COMPARE(QApplication::focusWidget(), shown->TypeAhead);
                QCOMPARE(shown->MakerBox->currentText(), QStringLiteral("All"));
                QVERIFY(shown->TemplateListBox->count() > 20);
                Pick(shown->rProductType, 1);
                for (const TLabelLayout& l : ListedRecords(*shown))
                    QVERIFY2(l.ProductType.contains("CARD") && l.PrinterType == "LJ" &&
                                 l.PaperCode == "LTR",
                             qPrintable(l.LayoutName));
                Pick(shown->rPrintertype, 1);
                Pick(shown->rRegion, 1);
                QVERIFY(shown->TemplateListBox->count() > 0);
                for (const TLabelLayout& l : ListedRecords(*shown))
                    QVERIFY2(l.ProductType.contains("CARD") && l.PrinterType == "IJ" &&
                                 l.PaperCode.contains("A4"),
                             qPrintable(l.LayoutName));
                Pick(shown->rProductType, 0);
                Pick(shown->rPrintertype, 0);
                Pick(shown->rRegion, 0);
                QTest::keyClicks(shown->TypeAhead, "5160");
                QCOMPARE(Selected(*shown), QStringLiteral("5160 Address \u2014 Avery"));
                QTest::mouseClick(shown->OKButton, Qt::LeftButton);
            });
        QCOMPARE(description,
                 (QStringList{"Maker: Avery", "Label Height: 1 in", "Label Width: 2.625 in",
                              "# Across: 3", "# Down: 10", "Top Margin: 0.5 in",
                              "Left Margin: 0.1563 in", "Horizontal Pitch: 2.7813 in",
                              "Vertical Pitch: 1 in", "Page Width: 8.5 in", "Page Height: 11 in",
                              "Paper Size: Letter"}));
    }

    // A European user types a Herma number across all makers and reads its
    // measurements in millimetres too.
    void newUserFindsAHermaStockByNumber()
    {
        const QStringList description =
            NewLabelFrom("Herma 4625 Address", [](TSelectTemplate* shown) {
                Pick(shown->rRegion, 1);
                QTest::keyClicks(shown->TypeAhead, "4625");
                QCOMPARE(Selected(*shown), QStringLiteral("4625 Address \u2014 Herma"));
                QTest::keyClick(shown->TypeAhead, Qt::Key_Return);
            });
        QCOMPARE(
            description,
            (QStringList{"Maker: Herma", "Label Height: 1.6653 in (42.3 mm)",
                         "Label Width: 4.1339 in (105 mm)", "# Across: 2", "# Down: 7",
                         "Top Margin: 0 in (0 mm)", "Left Margin: 0 in (0 mm)",
                         "Horizontal Pitch: 4.1339 in (105 mm)",
                         "Vertical Pitch: 1.6653 in (42.3 mm)", "Page Width: 8.2677 in (210 mm)",
                         "Page Height: 11.6929 in (297 mm)", "Paper Size: A4"}));
    }

    // A round Online Labels stock found through the maker and the three
    // filters together.
    void newUserFindsARoundStockThroughTheFilters()
    {
        QStringList listed;
        const QStringList description =
            NewLabelFrom("Online Labels OL5275 Round", [&](TSelectTemplate* shown) {
                PickMaker(*shown, "Online Labels");
                Pick(shown->rProductType, 5);
                listed = Listed(*shown);
                for (const TLabelLayout& l : ListedRecords(*shown))
                    QVERIFY2(l.LayoutName.startsWith("Online Labels ") &&
                                 l.ProductType.contains("MISC") && l.PrinterType == "LJ" &&
                                 l.PaperCode == "LTR",
                             qPrintable(l.LayoutName));
                Type(shown->TypeAhead, "OL5275");
                QCOMPARE(Selected(*shown), QStringLiteral("OL5275 Round"));
                QTest::mouseClick(shown->OKButton, Qt::LeftButton);
            });
        QCOMPARE(description.first(), QStringLiteral("Maker: Online Labels"));
        // Every Online Labels stock the filters let through, and no other.
        int expected = 0;
        for (const TLabelLayout& l : Installed())
            expected += l.LayoutName.startsWith("Online Labels ") &&
                        l.ProductType.contains("MISC") && l.PrinterType == "LJ" &&
                        l.PaperCode == "LTR";
        QCOMPARE(int(listed.size()), expected);
        QVERIFY(listed.contains("OL5275 Round"));
    }

    // The real catalogue: every maker in the choice, each description fits
    // its box, and typing any stock's number finds it under "All".
    void realCatalogueInTheDialog()
    {
        TSelectTemplate d;
        d.ForNewLabel = true;
        ShowActive(d);
        QStringList makers = MakerChoices(d);
        QCOMPARE(makers.takeFirst(), QStringLiteral("All"));
        QCOMPARE(makers.size(), 59);
        QVERIFY(makers.contains("Online Labels") && makers.contains("Cable Label Co"));
        QVERIFY(
            std::is_sorted(makers.begin(), makers.end(), [](const QString& a, const QString& b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            }));
        Pick(d.rProductType, 6);
        Pick(d.rPrintertype, 2);
        Pick(d.rRegion, 2);
        QCOMPARE(d.TemplateListBox->count(), 1618);
        const QFontMetrics fm(d.LabelDesc->font());
        const int room =
            d.LabelDesc->viewport()->width() - 2 * int(d.LabelDesc->document()->documentMargin());
        int widest = 0;
        for (int row = 0; row < d.TemplateListBox->count(); ++row) {
            d.TemplateListBox->setCurrentRow(row);
            const QStringList lines = Description(d);
            for (const QString& line : lines)
                widest = std::max(widest, fm.horizontalAdvance(line));
            QVERIFY2(int(lines.size()) * fm.lineSpacing() <=
                         d.LabelDesc->viewport()->height() -
                             2 * int(d.LabelDesc->document()->documentMargin()),
                     qPrintable(d.TemplateListBox->item(row)->text()));
        }
        QVERIFY2(widest <= room, qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(room)));
        for (const char* name : {"Zweckform 3475 Address", "Cable Label Co CableBug Mini Label",
                                 "Online Labels OL100 Address"}) {
            const TTemplateCatalogue::TStockName split =
                TTemplateCatalogue::SplitName(name, d.Makers);
            Type(d.TypeAhead, split.Stock);
            QCOMPARE(Selected(d), split.Stock + QStringLiteral(" \u2014 ") + split.Maker);
            QVERIFY(d.Templates[std::size_t(d.SelectedSlot() - 1)] == Installed(name));
        }
    }

    void formFacts()
    {
        TSelectTemplate d;
        d.SetCatalogueFileName(QStringLiteral("/nonexistent/QM2TPL.dat"));
        ShowActive(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Template"));
        QCOMPARE(d.size(), QSize(616, 330));
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(d.font().pixelSize(), 11);
        QCOMPARE(d.font().family(), QStringLiteral("Arial"));
        QCOMPARE(QApplication::focusWidget(), d.TypeAhead);
        QCOMPARE(d.rProductType->title(), QStringLiteral("Product Type"));
        QCOMPARE(d.rPrintertype->title(), QStringLiteral("Printer Type"));
        QCOMPARE(d.rRegion->title(), QStringLiteral("Region"));
        QCOMPARE(d.GroupBox1->title(), QStringLiteral("Description"));
        QStringList items;
        for (TRadioGroup* g : {d.rProductType, d.rPrintertype, d.rRegion})
            for (int i = 0; i < g->Count(); ++i)
                items << g->Button(i)->text();
        QCOMPARE(items, (QStringList{"Address Labels", "Card Products", "Diskette Labels",
                                     "File Folder Labels", "Index Products", "Miscellaneous", "All",
                                     "Laserjet", "Inkjet/Deskjet", "All", "United States",
                                     "European", "All"}));
        // Every choice shows its whole text inside its group.
        for (TRadioGroup* g : {d.rProductType, d.rPrintertype, d.rRegion})
            for (int i = 0; i < g->Count(); ++i) {
                QRadioButton* b = g->Button(i);
                QVERIFY2(b->width() >= b->sizeHint().width() && g->rect().contains(b->geometry()),
                         qPrintable(QStringLiteral("%1: %2 of %3 at %4 in %5")
                                        .arg(b->text())
                                        .arg(b->width())
                                        .arg(b->sizeHint().width())
                                        .arg(b->x())
                                        .arg(g->width())));
            }
        // Two columns, filled top to bottom.
        QCOMPARE(d.rProductType->Button(4)->x(), d.rProductType->Button(5)->x());
        QVERIFY(d.rProductType->Button(3)->x() < d.rProductType->Button(4)->x());
        QCOMPARE(d.OKButton->text(), QStringLiteral("Ok"));
        QVERIFY(d.OKButton->isDefault());
        QCOMPARE(d.Cancelbutton->text(), QStringLiteral("Cancel"));
        QCOMPARE(d.Helpbutton->text(), QStringLiteral("Help"));
        QVERIFY(d.MouseHelpButton->text().isEmpty() && !d.MouseHelpButton->icon().isNull());
        // Every control stands inside the client area, above the button bar.
        for (QWidget* w : std::initializer_list<QWidget*>{d.rProductType, d.rPrintertype, d.rRegion,
                                                          d.MakerLabel, d.MakerBox, d.TypeAhead,
                                                          d.TemplateListBox, d.GroupBox1})
            QVERIFY2(QRect(0, 0, 616, d.Panel1->y()).contains(w->geometry()),
                     qPrintable(w->objectName()));
        QCOMPARE(d.Panel1->geometry().bottom(), 329);
        // The maker's caption shows whole and takes the keyboard to its choice.
        QCOMPARE(d.MakerLabel->text(), QStringLiteral("&Maker"));
        QVERIFY(d.MakerLabel->width() >= d.MakerLabel->sizeHint().width());
        QCOMPARE(MakerChoices(d), QStringList{"All"});
        QTest::keyClick(&d, Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.MakerBox));
        // No stocks of the user's own: no button to delete one.
        QVERIFY(!d.DeleteStockButton->isVisible());
        // The description has room for its eleven lines.
        const QFontMetrics fm(d.LabelDesc->font());
        QVERIFY(d.LabelDesc->height() >= 11 * fm.lineSpacing());
    }

    // Changing a label's layout, the dialog opens on the current stock
    // itself, with its maker chosen: not another stock whose text begins
    // the same, the one with the document's measurements where two share a
    // name, and in view however far down the list it stands.
    void opensOnTheCurrentStock_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("height"); // tells apart two stocks of one name
        QTest::addColumn<QString>("maker");
        QTest::newRow("begins another") << "Avery 5160" << 1.0 << "Avery";
        QTest::newRow("second of one name") << "Avery 8000 Twin" << 2.0 << "Avery";
        QTest::newRow("far down") << "Avery 6057 Filler" << 1.0 << "Avery";
        QTest::newRow("of another maker") << "Herma 4625 Address" << 1.0 << "Herma";
        QTest::newRow("own stock") << "My stocks Shelf" << 1.5 << "My stocks";
    }
    void opensOnTheCurrentStock()
    {
        QFETCH(QString, name);
        QFETCH(double, height);
        QFETCH(QString, maker);
        std::vector<TLabelLayout> records{Stock("Avery 5160 Address", Address, "LJ", "LTR"),
                                          Stock("Avery 5160", Address, "LJ", "LTR"),
                                          Stock("Avery 8000 Twin", Address, "LJ", "LTR"),
                                          Stock("Avery 8000 Twin", Address, "LJ", "LTR"),
                                          Stock("Herma 4625 Address", Address, "LJ", "LTR"),
                                          Stock("Herma 4625 Address Plus", Address, "LJ", "LTR")};
        records[3].LabelHeight = 2.0;
        for (int i = 0; i < 60; ++i)
            records.push_back(
                Stock(QStringLiteral("Avery 60%1 Filler").arg(i, 2, 10, QLatin1Char('0')), Address,
                      "LJ", "LTR"));
        QTemporaryDir dir;
        const QString catalogue = WriteCatalogue(dir, records);
        qmtest::WriteBytes(TTemplateCatalogue::MakersFileName(catalogue),
                           TTemplateCatalogue::EncodeMakers(FixtureMakers));
        TLabelLayout shelf = Stock("", "", "", "LTR");
        shelf.LabelHeight = 1.5;
        TUserStocks::Save(TUserStocks::DefaultFileName(), TUserStocks::MakeStock(shelf, "Shelf"));
        TUserStocks::Save(TUserStocks::DefaultFileName(),
                          TUserStocks::MakeStock(shelf, "Shelf wide"));

        TLabelLayout current = name.startsWith(QLatin1String("My stocks"))
                                   ? TUserStocks::MakeStock(shelf, QStringLiteral("Shelf"))
                                   : Stock(name, Address, "LJ", "LTR");
        current.LabelHeight = height;
        TSelectTemplate d;
        d.SetCatalogueFileName(catalogue);
        // As the main window hands it over: the document's precision.
        d.SetCurrentLayout(DocumentPrecision(current));
        ShowActive(d);
        QCOMPARE(d.MakerBox->currentText(), maker);
        QVERIFY(SelectedRecord(d) == current);
        QListWidgetItem* item = d.TemplateListBox->currentItem();
        QVERIFY(item && item->isSelected());
        QVERIFY(d.TemplateListBox->viewport()->rect().contains(
            d.TemplateListBox->visualItemRect(item)));
        QCOMPARE(Description(d).value(1), QStringLiteral("Label Height: %1 in").arg(height));
        QCOMPARE(d.SheetPicture->Layout().LayoutName, current.LayoutName);
        // Ok takes it as it is.
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        QVERIFY(d.ChosenLayout == current);
    }

    // The search box's text is selected whenever it gets the focus, at the
    // opening, by Tab and by a click, so a typed number replaces it.
    void searchTextSelectedOnFocus()
    {
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.SetCurrentLayout(Stock("Avery 5161 Address", Address, "LJ", "LTR"));
        ShowActive(d);
        QCOMPARE(QApplication::focusWidget(), d.TypeAhead);
        QTRY_COMPARE(d.TypeAhead->selectedText(), QStringLiteral("5161 Address"));

        QTest::keyClick(d.TypeAhead, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.TemplateListBox);
        QTest::keyClick(d.TemplateListBox, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), d.TypeAhead);
        QTRY_COMPARE(d.TypeAhead->selectedText(), QStringLiteral("5161 Address"));

        // A click away and a click back, at the end of the text where the
        // cursor would go.
        QTest::mouseClick(
            d.TemplateListBox->viewport(), Qt::LeftButton, {},
            d.TemplateListBox->visualItemRect(d.TemplateListBox->currentItem()).center());
        QCOMPARE(QApplication::focusWidget(), d.TemplateListBox);
        QTest::mouseClick(d.TypeAhead, Qt::LeftButton, {},
                          QPoint(d.TypeAhead->width() - 6, d.TypeAhead->height() / 2));
        QTRY_COMPARE(d.TypeAhead->selectedText(), QStringLiteral("5161 Address"));
        QTest::keyClicks(d.TypeAhead, "8160");
        QCOMPARE(d.TypeAhead->text(), QStringLiteral("8160"));
    }

    // The picture of the sheet: the page to scale, each label outlined at
    // the place the layout gives it, square, rounded or round as the stock
    // is cut.
    void sheetPicture_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("cornerDrawn");       // the label's outline reaches its corner
        QTest::addColumn<bool>("nearCornerOnLabel"); // a tenth in from the corner
        QTest::newRow("square") << "SR" << true << true;
        QTest::newRow("rounded") << "RR" << false << true;
        QTest::newRow("round") << "EL" << false << false;
        // As every outline reads a code of no shape: rounded corners.
        QTest::newRow("unknown code") << "XY" << false << true;
    }
    void sheetPicture()
    {
        QFETCH(QString, shape);
        QFETCH(bool, cornerDrawn);
        QFETCH(bool, nearCornerOnLabel);
        QTemporaryDir dir;
        const TLabelLayout big = BigLabels("Avery 7000 Big", shape);
        TSelectTemplate d;
        d.SetCatalogueFileName(
            WriteCatalogue(dir, {Stock("Avery 5160 Address", Address, "LJ", "LTR"), big}));
        d.ForNewLabel = true;
        ShowActive(d);
        Type(d.TypeAhead, "7000");
        QVERIFY(SelectedRecord(d) == big);
        QVERIFY(d.SheetPicture->isVisible());
        QVERIFY(d.GroupBox1->rect().contains(d.SheetPicture->geometry()));
        const QImage shot = d.SheetPicture->grab().toImage();
        qmtest::Keep(shot, QStringLiteral("sheet-%1.png").arg(shape));

        // The page: 8.5 x 11 to scale, white within its edge.
        const QRectF page = d.SheetPicture->PageRect();
        QVERIFY(page.width() > 60);
        QVERIFY(std::abs(page.width() / page.height() - 8.5 / 11) < 0.01);
        const double s = page.width() / 8.5;
        QVERIFY(Paper(qmtest::Px(shot, int(page.left() + 0.2 * s), int(page.top() + 0.5 * s))));
        QVERIFY(!Paper(qmtest::Px(shot, int(page.left()) - 1, int(page.center().y()))));

        // Is there an outline pixel within a pixel of (x, y)?
        auto outlineNear = [&](double x, double y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (Outline(qmtest::Px(shot, int(std::floor(x)) + dx, int(std::floor(y)) + dy)))
                        return true;
            return false;
        };
        for (const QPoint at : {QPoint(0, 0), QPoint(1, 1)}) {
            // Where the layout puts the label, in the picture's pixels.
            const double left = page.left() + (0.5 + 4 * at.x()) * s;
            const double top = page.top() + (1 + 5 * at.y()) * s;
            const double w = 3.5 * s, h = 4 * s;
            const QString where = QStringLiteral("label %1,%2").arg(at.x()).arg(at.y());
            QVERIFY2(outlineNear(left + w / 2, top + 0.5), qPrintable(where));
            QVERIFY2(outlineNear(left + 0.5, top + h / 2), qPrintable(where));
            QVERIFY2(outlineNear(left + w - 0.5, top + h / 2), qPrintable(where));
            QVERIFY2(outlineNear(left + w / 2, top + h - 0.5), qPrintable(where));
            QVERIFY2(Face(qmtest::Px(shot, int(left + w / 2), int(top + h / 2))),
                     qPrintable(where));
            // Paper round it: in the gap between the labels and the margin.
            QVERIFY2(Paper(qmtest::Px(shot, int(left - 0.25 * s), int(top + h / 2))),
                     qPrintable(where));
            QVERIFY2(Paper(qmtest::Px(shot, int(left + w / 2), int(top - 0.5 * s))),
                     qPrintable(where));
            // The cut.
            const QRgb corner = qmtest::Px(shot, int(std::round(left)), int(std::round(top)));
            QCOMPARE(Outline(corner), cornerDrawn);
            const QRgb near = qmtest::Px(shot, int(left + 0.1 * w), int(top + 0.1 * h));
            QCOMPARE(Face(near), nearCornerOnLabel);
            QCOMPARE(Paper(near), !nearCornerOnLabel);
        }
    }

    // The picture follows the selection, for the user's own stocks too.
    void sheetPictureFollowsTheSelection()
    {
        QTemporaryDir dir;
        TUserStocks::Save(TUserStocks::DefaultFileName(),
                          TUserStocks::MakeStock(BigLabels("", "EL"), "Jars"));
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, {BigLabels("Avery 7000 Big", "SR")}));
        d.ForNewLabel = true;
        ShowActive(d);
        Type(d.TypeAhead, "7000");
        const QImage square = d.SheetPicture->grab().toImage();
        d.TemplateListBox->setFocus();
        QTest::keyClick(d.TemplateListBox, Qt::Key_Down);
        QCOMPARE(d.SheetPicture->Layout().LayoutName, QStringLiteral("My stocks Jars"));
        const QImage round = d.SheetPicture->grab().toImage();
        const QRectF page = d.SheetPicture->PageRect();
        const double s = page.width() / 8.5;
        const QPoint corner(int(std::round(page.left() + 0.5 * s)),
                            int(std::round(page.top() + s)));
        QVERIFY(Outline(qmtest::Px(square, corner)));
        QVERIFY(Paper(qmtest::Px(round, corner)));
    }

    // Measurements no catalogue would pass (a layout handed over by other
    // means): no page for lengths that are no numbers, and a sheet of a
    // million labels a side off the page drawn in good time.
    void sheetPictureOfDamagedLayouts()
    {
        TSheetPicture picture;
        picture.resize(108, 160);
        TLabelLayout damaged = BigLabels("", "RR");
        damaged.PageWidth = std::numeric_limits<double>::quiet_NaN();
        picture.SetLayout(damaged);
        QVERIFY(picture.PageRect().isEmpty());
        picture.grab();
        TLabelLayout huge = BigLabels("", "EL");
        huge.NumberAcross = 1000000;
        huge.NumberDown = 1000000;
        huge.LabelWidth = 1e-9;
        huge.HorizontalPitch = 1e-9;
        picture.SetLayout(huge);
        QElapsedTimer clock;
        clock.start();
        const QImage shot = picture.grab().toImage();
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!picture.PageRect().isEmpty());
        huge.LeftMargin = 1e300;
        picture.SetLayout(huge);
        picture.grab();
    }

    // A missing catalogue: an empty list and no message; OK does nothing,
    // only Cancel closes.
    void missingCatalogue()
    {
        TSelectTemplate d;
        d.SetCatalogueFileName(QStringLiteral("/nonexistent/QM2TPL.dat"));
        // Set up before the dialog is shown, so that a message raised during the first activation
        // would be caught. The wait of 350 below is longer than the 300 passed here.
        auto box = qmtest::AnswerMessageBox(QMessageBox::Ok, 300);
        ShowActive(d);
        QTest::qWait(350);
        QVERIFY(!box->seen);
        QCOMPARE(d.TemplateListBox->count(), 0);
        // This tells a missing catalogue from a damaged one: both leave the list empty, but only
        // the damaged one sets an error text.
        QVERIFY(d.CatalogueError().isEmpty());
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.Cancelbutton, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void allInAllGroups()
    {
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.ForNewLabel = true;
        ShowActive(d);
        // A catalogue without makers beside it: names split after six characters.
        QCOMPARE(MakerChoices(d), (QStringList{"All", "Avery"}));
        QCOMPARE(d.MakerBox->currentText(), QStringLiteral("All"));
        QCOMPARE(Listed(d),
                 WithAvery({"1234 lower a4", "1235 Address", "5160 Address", "5161 Address"}));
        Pick(d.rProductType, 6);
        Pick(d.rPrintertype, 2);
        Pick(d.rRegion, 2);
        // Alphabetical without regard to case; the empty slot is not listed.
        const QStringList all{"1234 lower a4",    "1235 Address",   "3263 Postcard",
                              "5066 File Folder", "5096 Diskette",  "5160 Address",
                              "5161 Address",     "5202 File Tabs", "5371 Business Card",
                              "5388 Index Card",  "8160 Address",   "9999 Blank Code",
                              "cd Disc",          "L7160 Address"};
        QCOMPARE(Listed(d), WithAvery(all));
        // Each click refilters and selects the first item.
        QCOMPARE(Selected(d), QStringLiteral("1234 lower a4 \u2014 Avery"));
        QCOMPARE(d.SelectedSlot(), 12);
        PickMaker(d, "Avery");
        QCOMPARE(Listed(d), all);
        QCOMPARE(d.SelectedSlot(), 12);
    }

    // The maker narrows the list together with the three filters; with
    // "All" each stock shows its maker.
    void makerFilter_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QList<int>>("filters"); // product, printer, region
        QTest::addColumn<QStringList>("listed");
        const QString dash = QStringLiteral(" \u2014 ");
        QTest::newRow("all of everything")
            << "All" << QList<int>{6, 2, 2}
            << QStringList{
                   "160 Card" + dash + "Acme 5",           "4625 Address" + dash + "Herma",
                   "5160 Address" + dash + "Avery",        "5160 Address" + dash + "Herma",
                   "LA 505 CD/DVD" + dash + "Sigel",       "OL100 Address" + dash + "Online Labels",
                   "OL5275 Round" + dash + "Online Labels"};
        QTest::newRow("address, laser, all regions, all makers")
            << "All" << QList<int>{0, 0, 2}
            << QStringList{"4625 Address" + dash + "Herma", "5160 Address" + dash + "Avery",
                           "5160 Address" + dash + "Herma",
                           "OL100 Address" + dash + "Online Labels"};
        QTest::newRow("two words, address")
            << "Online Labels" << QList<int>{0, 0, 0} << QStringList{"OL100 Address"};
        QTest::newRow("two words, miscellaneous")
            << "Online Labels" << QList<int>{5, 0, 0} << QStringList{"OL5275 Round"};
        QTest::newRow("two words, all") << "Online Labels" << QList<int>{6, 2, 2}
                                        << QStringList{"OL100 Address", "OL5275 Round"};
        QTest::newRow("one word, European")
            << "Herma" << QList<int>{6, 2, 1} << QStringList{"4625 Address", "5160 Address"};
        QTest::newRow("one word, United States") << "Herma" << QList<int>{6, 2, 0} << QStringList{};
        QTest::newRow("inkjet") << "Sigel" << QList<int>{6, 1, 2} << QStringList{"LA 505 CD/DVD"};
        QTest::newRow("laser leaves out the inkjet stock")
            << "Sigel" << QList<int>{6, 0, 2} << QStringList{};
        QTest::newRow("a name of no listed maker: six characters")
            << "Acme 5" << QList<int>{1, 2, 2} << QStringList{"160 Card"};
    }
    void makerFilter()
    {
        QFETCH(QString, maker);
        QFETCH(QList<int>, filters);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteMakersCatalogue(dir));
        d.ForNewLabel = true;
        ShowActive(d);
        QCOMPARE(MakerChoices(d),
                 (QStringList{"All", "Acme 5", "Avery", "Herma", "Online Labels", "Sigel"}));
        Pick(d.rProductType, filters[0]);
        Pick(d.rPrintertype, filters[1]);
        Pick(d.rRegion, filters[2]);
        PickMaker(d, maker);
        QCOMPARE(Listed(d), listed);
        for (const TLabelLayout& l : ListedRecords(d))
            QVERIFY2(maker == "All" || l.LayoutName.startsWith(maker + ' ') ||
                         (maker == "Acme 5" && l.LayoutName.startsWith(maker)),
                     qPrintable(l.LayoutName));
        if (!listed.isEmpty()) {
            QCOMPARE(Selected(d), listed.first());
            QCOMPARE(Description(d).first(),
                     "Maker: " +
                         MakerOf(d.Templates[std::size_t(d.SelectedSlot() - 1)].LayoutName));
        }
    }

    // Typing a number under "All" finds it across makers; under one maker
    // only there.
    void numberAcrossMakers()
    {
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteMakersCatalogue(dir));
        d.ForNewLabel = true;
        ShowActive(d);
        Pick(d.rRegion, 2);
        Type(d.TypeAhead, "4625");
        QCOMPARE(Selected(d), QStringLiteral("4625 Address \u2014 Herma"));
        Type(d.TypeAhead, "5160");
        QCOMPARE(Selected(d), QStringLiteral("5160 Address \u2014 Avery"));
        Type(d.TypeAhead, "OL1");
        QCOMPARE(Selected(d), QStringLiteral("OL100 Address \u2014 Online Labels"));
        PickMaker(d, "Herma");
        Type(d.TypeAhead, "OL1");
        QCOMPARE(Selected(d), QString());
        Type(d.TypeAhead, "5160");
        QCOMPARE(Selected(d), QStringLiteral("5160 Address"));
        QCOMPARE(Description(d).first(), QStringLiteral("Maker: Herma"));
    }

    // The maker opens on the current layout's, with the other presets.
    void makerPresets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("forNew");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("two words") << "Online Labels OL100 Address"
                                   << "LTR" << false << "Online Labels"
                                   << "OL100 Address"
                                   << "OL100 Address";
        QTest::newRow("one word, A4") << "Herma 5160 Address"
                                      << "A4" << false << "Herma"
                                      << "5160 Address"
                                      << "5160 Address";
        QTest::newRow("a maker the catalogue lacks") << "Zweckform 3475 Address"
                                                     << "A4" << false << "All"
                                                     << "Zweckform 3475 Address"
                                                     << "";
        QTest::newRow("new label: All") << "Herma 5160 Address"
                                        << "A4" << true << "All"
                                        << ""
                                        << "5160 Address \u2014 Avery";
    }
    void makerPresets()
    {
        QFETCH(QString, name);
        QFETCH(QString, paper);
        QFETCH(bool, forNew);
        QFETCH(QString, maker);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteMakersCatalogue(dir));
        d.CurrentName = name;
        d.CurrentProductType = Address;
        d.CurrentPrinterType = QStringLiteral("LJ");
        d.CurrentPaperCode = paper;
        d.ForNewLabel = forNew;
        ShowActive(d);
        QCOMPARE(d.MakerBox->currentText(), maker);
        QCOMPARE(d.TypeAhead->text(), typed);
        QCOMPARE(Selected(d), selected);
    }

    // A makers file that cannot be read is reported; the catalogue still
    // lists, its names split after six characters.
    void damagedMakersFile()
    {
        QTemporaryDir dir;
        const QString file = WriteMakersCatalogue(dir);
        const QString makers = TTemplateCatalogue::MakersFileName(file);
        qmtest::WriteBytes(makers, "Herma\n\xff\xfe\n");
        TSelectTemplate d;
        const auto box = ShowWithBox(d, file);
        ShowActive(d);
        QCOMPARE(box->text, QStringLiteral("Cannot open file %1").arg(makers));
        Pick(d.rRegion, 2);
        // The old rule, as the catalogue without makers had it.
        QVERIFY(Listed(d).contains(QStringLiteral(" Labels OL100 Address \u2014 Online")));
        QCOMPARE(d.TemplateListBox->count(), 4);
    }

    void region_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<bool>("unitedStates");
        QTest::addColumn<bool>("european");
        QTest::newRow("A4L") << "3263 Postcard" << false << true;
        QTest::newRow("LTRL") << "5371 Business Card" << true << false;
        QTest::newRow("empty code") << "9999 Blank Code" << true << false;
        QTest::newRow("A5") << "5096 Diskette" << false << true;
        QTest::newRow("A4") << "L7160 Address" << false << true;
        QTest::newRow("a4 as stored") << "1234 lower a4" << true << false;
    }
    void region()
    {
        QFETCH(QString, stock);
        QFETCH(bool, unitedStates);
        QFETCH(bool, european);
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.ForNewLabel = true;
        ShowActive(d);
        PickMaker(d, "Avery");
        Pick(d.rProductType, 6);
        Pick(d.rPrintertype, 2);
        QCOMPARE(Listed(d).contains(stock), unitedStates);
        Pick(d.rRegion, 1);
        QCOMPARE(Listed(d).contains(stock), european);
        Pick(d.rRegion, 2);
        QVERIFY(Listed(d).contains(stock));
    }

    void typeAhead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        // The list: "1234 lower a4", "1235 Address", "5160 Address", "5161 Address".
        QTest::newRow("a number") << "5160"
                                  << "5160 Address";
        QTest::newRow("from the second item") << "123"
                                              << "1235 Address";
        QTest::newRow("round to the first") << "1234"
                                            << "1234 lower a4";
        QTest::newRow("without regard to case") << "1234 LOWER"
                                                << "1234 lower a4";
        QTest::newRow("a prefix of two") << "516"
                                         << "5160 Address";
        QTest::newRow("no match") << "zzz"
                                  << "";
        QTest::newRow("cleared: the second item") << ""
                                                  << "1235 Address";
    }
    void typeAhead()
    {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.ForNewLabel = true;
        ShowActive(d);
        PickMaker(d, "Avery");
        QTest::keyClicks(d.TypeAhead, "5161");
        QCOMPARE(Selected(d), QStringLiteral("5161 Address"));
        const QStringList before = Description(d);
        Type(d.TypeAhead, text);
        QCOMPARE(Selected(d), selected);
        if (selected.isEmpty()) {
            QCOMPARE(d.SelectedSlot(), 0);
            QCOMPARE(Description(d), before); // nothing selected: the description stays
        } else {
            QVERIFY(Description(d) != before || selected == "5161 Address");
        }
    }

    // With one item, an empty text selects that item.
    void typeAheadWithOneItem()
    {
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.ForNewLabel = true;
        ShowActive(d);
        PickMaker(d, "Avery");
        Pick(d.rProductType, 4);
        Pick(d.rPrintertype, 1);
        QCOMPARE(Listed(d), QStringList{"5388 Index Card"});
        Type(d.TypeAhead, "x");
        QCOMPARE(Selected(d), QString());
        Type(d.TypeAhead, "");
        QCOMPARE(Selected(d), QStringLiteral("5388 Index Card"));
        QCOMPARE(d.TypeAhead->text(), QString());
    }

    void presets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("forNew");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");

        QTest::newRow("the default layout")
            << "Avery 5160 Address" << Address << "LJ"
            << "LTR" << false << QList<int>{0, 0, 0} << "5160 Address"
            << "5160 Address";
        QTest::newRow("folder") << "Avery 5066 File Folder"
                                << "FILE FOLDER LABELS"
                                << "LJ"
                                << "LTR" << false << QList<int>{3, 0, 0} << "5066 File Folder"
                                << "5066 File Folder";
        QTest::newRow("file without folder")
            << "Avery 5202 File Tabs"
            << "FILE TABS"
            << "LJ"
            << "LTR" << false << QList<int>{6, 0, 0} << "5202 File Tabs"
            << "5202 File Tabs";
        QTest::newRow("user defined") << "USER DEFINED"
                                      << ""
                                      << ""
                                      << "A4" << false << QList<int>{0, 0, 0} << ""
                                      << "1234 lower a4 \u2014 Avery";
        QTest::newRow("user in any case") << "My user stock"
                                          << "CARD"
                                          << "IJ"
                                          << "A4" << false << QList<int>{0, 0, 0} << ""
                                          << "1234 lower a4 \u2014 Avery";
        QTest::newRow("new label") << "Avery 8160 Address" << Address << "IJ"
                                   << "A4" << true << QList<int>{0, 0, 0} << ""
                                   << "1234 lower a4 \u2014 Avery";
        QTest::newRow("inkjet, European")
            << "Avery 3263 Postcard"
            << "CARD PRODUCTS"
            << "IJ"
            << "A4L" << false << QList<int>{1, 1, 1} << "3263 Postcard"
            << "";
        QTest::newRow("codes in lower case")
            << "avery 9999 blank code"
            << "misc"
            << "lj"
            << "ltr" << false << QList<int>{5, 2, 0} << "9999 blank code"
            << "9999 Blank Code \u2014 Avery";
        QTest::newRow("nothing known") << "Acme 77"
                                       << ""
                                       << ""
                                       << "XYZ" << false << QList<int>{6, 2, 2} << "Acme 77"
                                       << "";
        QTest::newRow("diskette, A5") << "Avery 5096 Diskette"
                                      << "DISKETTE LABELS"
                                      << "LJ"
                                      << "A5" << false << QList<int>{2, 0, 1} << "5096 Diskette"
                                      << "5096 Diskette";
        QTest::newRow("first word in order")
            << "Avery 5388 Index Card"
            << "INDEX CARD"
            << "IJ"
            << "LTR" << false << QList<int>{1, 1, 0} << "5388 Index Card"
            << "";
    }
    void presets()
    {
        QFETCH(QString, name);
        QFETCH(QString, product);
        QFETCH(QString, printer);
        QFETCH(QString, paper);
        QFETCH(bool, forNew);
        QFETCH(QList<int>, items);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.CurrentName = name;
        d.CurrentProductType = product;
        d.CurrentPrinterType = printer;
        d.CurrentPaperCode = paper;
        d.ForNewLabel = forNew;
        ShowActive(d);
        QCOMPARE((QList<int>{d.rProductType->ItemIndex(), d.rPrintertype->ItemIndex(),
                             d.rRegion->ItemIndex()}),
                 items);
        QCOMPARE(d.TypeAhead->text(), typed);
        QCOMPARE(Selected(d), selected);
        QVERIFY(!d.Initializing);
    }

    // "File Folder Labels" is preset through "FOLDER" and filters on "FILE".
    void folderButtonFiltersOnFile()
    {
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.SetCurrentLayout(Stock("Avery 5066 File Folder", "FILE FOLDER LABELS", "LJ", "LTR"));
        ShowActive(d);
        QCOMPARE(d.rProductType->ItemIndex(), 3);
        // 5202 has the product "FILE TABS", which the filter on "FILE" lets through, although the
        // same text would not have preset this button.
        QCOMPARE(Listed(d), (QStringList{"5066 File Folder", "5202 File Tabs"}));
    }

    // The maker first, then the measurements in inches, for A4 and A5 stock
    // (landscape too) also in millimetres, then the paper.
    void description_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("lines");
        QTest::newRow("Letter") << "5160"
                                << "Label Height: 1 in" << false << "Paper Size: Letter" << 12;
        QTest::newRow("Letter landscape")
            << "5371"
            << "Label Height: 1 in" << false << "Paper Size: Letter Landscape" << 12;
        QTest::newRow("A4") << "L7160"
                            << "Label Height: 1 in (25.4 mm)" << true << "Paper Size: A4" << 12;
        QTest::newRow("A4 landscape")
            << "3263"
            << "Label Height: 1 in (25.4 mm)" << true << "Paper Size: A4 Landscape" << 12;
        QTest::newRow("A5") << "5096"
                            << "Label Height: 1 in (25.4 mm)" << true << "Paper Size: A5" << 12;
        QTest::newRow("no code") << "9999"
                                 << "Label Height: 1 in" << false << "Page Height: 11 in" << 11;
        QTest::newRow("a code in lower case")
            << "1234"
            << "Label Height: 1 in" << false << "Page Height: 11 in" << 11;
        QTest::newRow("fifteen digits")
            << "5161"
            << "Label Height: 0.333333333333333 in" << false << "Paper Size: Letter" << 12;
    }
    void description()
    {
        QFETCH(QString, typed);
        QFETCH(QString, height);
        QFETCH(bool, metric);
        QFETCH(QString, last);
        QFETCH(int, lines);
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.ForNewLabel = true;
        ShowActive(d);
        PickMaker(d, "Avery");
        Pick(d.rProductType, 6);
        Pick(d.rPrintertype, 2);
        Pick(d.rRegion, 2);
        QTest::keyClicks(d.TypeAhead, typed);
        const QStringList text = Description(d);
        QCOMPARE(text.size(), lines);
        QCOMPARE(text[0], QStringLiteral("Maker: Avery"));
        QCOMPARE(text[1], height);
        QCOMPARE(text.last(), last);
        const QStringList inches{"Label Width: 2.625 in",
                                 "# Across: 3",
                                 "# Down: 10",
                                 "Top Margin: 0.5 in",
                                 "Left Margin: 0.1875 in",
                                 "Horizontal Pitch: 2.75 in",
                                 "Vertical Pitch: 1 in",
                                 "Page Width: 8.5 in",
                                 "Page Height: 11 in"};
        // Tenths of a millimetre rounded as written: 2.75 in is 69.85 mm.
        const QStringList millimetres{"Label Width: 2.625 in (66.7 mm)",
                                      "# Across: 3",
                                      "# Down: 10",
                                      "Top Margin: 0.5 in (12.7 mm)",
                                      "Left Margin: 0.1875 in (4.8 mm)",
                                      "Horizontal Pitch: 2.75 in (69.9 mm)",
                                      "Vertical Pitch: 1 in (25.4 mm)",
                                      "Page Width: 8.5 in (215.9 mm)",
                                      "Page Height: 11 in (279.4 mm)"};
        QCOMPARE(text.mid(2, 9), metric ? millimetres : inches);
    }

    void descriptionLengths_data()
    {
        QTest::addColumn<double>("inches");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("text");
        QTest::newRow("inches only") << 2.625 << false << "2.625 in";
        QTest::newRow("A4 width") << 8.2677 << true << "8.2677 in (210 mm)";
        QTest::newRow("A4 height") << 11.6929 << true << "11.6929 in (297 mm)";
        QTest::newRow("a tenth") << 1.5 << true << "1.5 in (38.1 mm)";
        QTest::newRow("half a tenth rounds up") << 2.75 << true << "2.75 in (69.9 mm)";
        QTest::newRow("zero") << 0.0 << true << "0 in (0 mm)";
        QTest::newRow("a float") << double(0.3f) << true << "0.300000011920929 in (7.6 mm)";
    }
    void descriptionLengths()
    {
        QFETCH(double, inches);
        QFETCH(bool, metric);
        QFETCH(QString, text);
        QCOMPARE(TSelectTemplate::DescriptionLength(inches, metric), text);
    }

    void descriptionNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1.0 << "1";
        QTest::newRow("2.625") << 2.625 << "2.625";
        QTest::newRow("0.5") << 0.5 << "0.5";
        QTest::newRow("0") << 0.0 << "0";
        // Widened to double, the float 2.65 is 2.650000095367..., and fifteen significant digits
        // keep the tail. Measurements that were stored as floats would show it in the same way.
        QTest::newRow("a float") << double(2.65f) << "2.65000009536743";
        // The exponent is a capital E without padding or plus sign. QString::number() would give
        // "1e-05" here and "1.5e+20" for the next row.
        QTest::newRow("small") << 0.00001 << "1E-5";
        QTest::newRow("large") << 1.5e20 << "1.5E20";
    }
    void descriptionNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(TSelectTemplate::DescriptionNumber(value), text);
    }

    // Clicking items shows their description; OK and a double click return
    // the whole record; OK with nothing selected keeps the dialog open.
    void choosing()
    {
        QTemporaryDir dir;
        const std::vector<TLabelLayout> fixture = Fixture();
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, fixture));
        d.ForNewLabel = true;
        ShowActive(d);
        PickMaker(d, "Avery");
        QListWidget* list = d.TemplateListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center());
        QCOMPARE(Selected(d), QStringLiteral("5161 Address"));
        QCOMPARE(Description(d)[1], QStringLiteral("Label Height: 0.333333333333333 in"));
        Type(d.TypeAhead, "nothing");
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QVERIFY(d.ChosenLayout == TLabelLayout{});

        Pick(d.rProductType, 4);
        Pick(d.rPrintertype, 1);
        DoubleClick(list->viewport(), list->visualItemRect(list->item(0)).center());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(d.ChosenLayout == fixture[13]); // art name and centre gap included
    }

    void cancelChangesNothing()
    {
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.ForNewLabel = true;
        ShowActive(d);
        // Selects a stock first, so the test shows that a selection alone leaves no trace in
        // ChosenLayout when the dialog is cancelled.
        QTest::keyClicks(d.TypeAhead, "5160");
        // The key goes to the edit box that has the focus. It passes unhandled to the dialog,
        // which rejects on Escape.
        QTest::keyClick(d.TypeAhead, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.ChosenLayout == TLabelLayout{});
    }

    // Slots for 10,000 records: the rest up to the list end is read and dropped.
    void moreThan10000Records()
    {
        QTemporaryDir dir;
        std::vector<TLabelLayout> records;
        for (int i = 1; i <= 10005; ++i)
            records.push_back(
                Stock(QStringLiteral("Avery %1 Address").arg(i, 5, 10, QLatin1Char('0')), Address,
                      "LJ", "LTR"));
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, records));
        d.ForNewLabel = true;
        ShowActive(d);
        QCOMPARE(d.TemplateListBox->count(), 10000);
        QCOMPARE(d.TemplateListBox->item(9999)->text(),
                 QStringLiteral("10000 Address \u2014 Avery"));
        QCOMPARE(int(d.Templates.size()), 10000);
        QCOMPARE(d.Templates[9999].LayoutName, QStringLiteral("Avery 10000 Address"));
        QVERIFY(d.CatalogueError().isEmpty());
    }

    // The user's own stocks: listed under "My stocks" whatever the product
    // and printer filters (they have neither), by region as any stock, and
    // chosen as the whole layout.
    void ownStocksListed()
    {
        QTemporaryDir dir;
        const QString own = TUserStocks::DefaultFileName();
        TLabelLayout shelf = Stock("", "", "", "LTR");
        shelf.LabelShape = "SR";
        TUserStocks::Save(own, TUserStocks::MakeStock(shelf, "Shelf labels"));
        TUserStocks::Save(own, TUserStocks::MakeStock(Stock("", "", "", "A4"), "Jam jars"));
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteMakersCatalogue(dir));
        d.ForNewLabel = true;
        ShowActive(d);
        QCOMPARE(MakerChoices(d).last(), QStringLiteral("My stocks"));
        QVERIFY(d.DeleteStockButton->isVisible());
        // With "All" they stand among the catalogue's, with their maker.
        QVERIFY(Listed(d).contains(QStringLiteral("Shelf labels \u2014 My stocks")));
        PickMaker(d, "My stocks");
        QCOMPARE(Listed(d), QStringList{"Shelf labels"});
        Pick(d.rRegion, 2);
        QCOMPARE(Listed(d), (QStringList{"Jam jars", "Shelf labels"}));
        Type(d.TypeAhead, "sh");
        QCOMPARE(Description(d).first(), QStringLiteral("Maker: My stocks"));
        QVERIFY(d.DeleteStockButton->isEnabled());
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.ChosenLayout.LayoutName, QStringLiteral("My stocks Shelf labels"));
        QCOMPARE(d.ChosenLayout.LabelShape, QStringLiteral("SR"));
        QCOMPARE(d.ChosenLayout.HorizontalPitch, 2.75);

        // Opened again on that layout: the maker and the stock preset.
        TSelectTemplate again;
        again.SetCatalogueFileName(d.CatalogueFileName());
        again.SetCurrentLayout(d.ChosenLayout);
        ShowActive(again);
        QCOMPARE(again.MakerBox->currentText(), QStringLiteral("My stocks"));
        QCOMPARE(again.TypeAhead->text(), QStringLiteral("Shelf labels"));
        QCOMPARE(Selected(again), QStringLiteral("Shelf labels"));
    }

    // Deleting asks first, writes the file without the stock, and keeps
    // the list where it was; catalogue stocks cannot be deleted.
    void ownStocksDeleted()
    {
        QTemporaryDir dir;
        const QString own = TUserStocks::DefaultFileName();
        for (const char* name : {"A", "B", "C"})
            TUserStocks::Save(own, TUserStocks::MakeStock(Stock("", "", "", "LTR"), name));
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteMakersCatalogue(dir));
        d.ForNewLabel = true;
        ShowActive(d);
        QCOMPARE(Selected(d), QStringLiteral("5160 Address \u2014 Avery"));
        QVERIFY(!d.DeleteStockButton->isEnabled());
        d.TemplateListBox->setFocus();
        QTest::keyClick(d.TemplateListBox, Qt::Key_Delete);
        QCOMPARE(d.TemplateListBox->count(), 5); // nothing of the catalogue goes

        PickMaker(d, "My stocks");
        Type(d.TypeAhead, "B");
        {
            auto no = qmtest::AnswerMessageBox(QMessageBox::No);
            QTest::mouseClick(d.DeleteStockButton, Qt::LeftButton);
            QVERIFY(no->seen);
            QCOMPARE(no->text, QStringLiteral("Delete the stock \"B\" from My stocks?\n\nLabels "
                                              "made on it keep their layout."));
        }
        QCOMPARE(int(TUserStocks::Read(own).size()), 3);
        {
            auto yes = qmtest::AnswerMessageBox(QMessageBox::Yes);
            QTest::mouseClick(d.DeleteStockButton, Qt::LeftButton);
            QVERIFY(yes->seen);
        }
        QCOMPARE(Listed(d), (QStringList{"A", "C"}));
        QCOMPARE(Selected(d), QStringLiteral("C"));
        std::vector<TLabelLayout> left = TUserStocks::Read(own);
        QCOMPARE(int(left.size()), 2);
        QCOMPARE(left[1].LayoutName, QStringLiteral("My stocks C"));

        // The Delete key in the list does the same.
        auto yes = qmtest::AnswerMessageBox(QMessageBox::Yes);
        QTest::keyClick(d.TemplateListBox, Qt::Key_Delete);
        QTRY_VERIFY(yes->seen);
        QCOMPARE(Listed(d), QStringList{"A"});
        QCOMPARE(int(TUserStocks::Read(own).size()), 1);

        // What is gone stays gone in the next dialog.
        TSelectTemplate next;
        next.SetCatalogueFileName(d.CatalogueFileName());
        next.ForNewLabel = true;
        ShowActive(next);
        PickMaker(next, "My stocks");
        QCOMPARE(Listed(next), QStringList{"A"});
    }

    // A damaged file of the user's stocks is reported, left as it is, and
    // the catalogue works as ever; so does the dialog when the installed
    // catalogue is damaged and the user's stocks are fine.
    void damagedOwnStocks()
    {
        QTemporaryDir dir;
        const QString own = TUserStocks::DefaultFileName();
        TUserStocks::Save(own, TUserStocks::MakeStock(Stock("", "", "", "LTR"), "Mine"));
        QFile f(own);
        QVERIFY(f.resize(f.size() - 30));
        const QByteArray damaged = qmtest::ReadBytes(own);
        {
            TSelectTemplate d;
            const auto box = ShowWithBox(d, WriteMakersCatalogue(dir));
            ShowActive(d);
            QCOMPARE(box->icon, QMessageBox::Critical);
            QCOMPARE(box->text, TUserStocks::DamagedMessage(own, "Stream read error",
                                                            "Your own stocks are not listed."));
            QVERIFY(box->text.contains(own));
            QVERIFY(!MakerChoices(d).contains("My stocks"));
            QVERIFY(!d.DeleteStockButton->isVisible());
            QCOMPARE(Selected(d), QStringLiteral("5160 Address \u2014 Avery"));
            QCOMPARE(d.TemplateListBox->count(), 2);
        }
        QCOMPARE(qmtest::ReadBytes(own), damaged);

        QFile::remove(own);
        TUserStocks::Save(own, TUserStocks::MakeStock(Stock("", "", "", "LTR"), "Mine"));
        const QString catalogue = WriteMakersCatalogue(dir);
        QFile c(catalogue);
        QVERIFY(c.resize(c.size() - 40));
        TSelectTemplate d;
        QCOMPARE(ShowWithBox(d, catalogue)->text, QStringLiteral("Stream read error"));
        QCOMPARE(Listed(d), QStringList{"Mine \u2014 My stocks"});
    }

    // A damaged catalogue is reported once, by the application's error box,
    // and lists nothing; activating the dialog again neither reads it again
    // nor repeats the message.
    void damagedCatalogue()
    {
        QTemporaryDir dir;
        const QString file = WriteCatalogue(dir, Fixture());
        QFile f(file);
        QVERIFY(f.resize(f.size() - 40));
        TSelectTemplate d;
        const auto box = ShowWithBox(d, file);
        QCOMPARE(box->text, QStringLiteral("Stream read error"));
        QCOMPARE(box->icon, QMessageBox::Warning);
        QCOMPARE(d.CatalogueError(), QStringLiteral("Stream read error"));
        QCOMPARE(d.TemplateListBox->count(), 0);
        QVERIFY(!d.Initializing);

        // Another window in front and back again.
        auto again = qmtest::AnswerMessageBox(QMessageBox::Ok, 400);
        QWidget other;
        ShowActive(other);
        ShowActive(d);
        d.FormActivate();
        Pick(d.rProductType, 6);
        Pick(d.rRegion, 2);
        QTest::qWait(450);
        QVERIFY(!again->seen);
        QCOMPARE(d.TemplateListBox->count(), 0);
        QVERIFY(std::all_of(d.Templates.begin(), d.Templates.end(),
                            [](const TLabelLayout& l) { return l.LayoutName.isEmpty(); }));
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        QVERIFY(d.isVisible());
    }

    // The presets and the reading happen at the first show only.
    void laterActivationsChangeNothing()
    {
        QTemporaryDir dir;
        const QString file = WriteCatalogue(dir, Fixture());
        TSelectTemplate d;
        d.SetCatalogueFileName(file);
        d.SetCurrentLayout(DefaultLabelLayout());
        ShowActive(d);
        QCOMPARE(Selected(d), QStringLiteral("5160 Address"));
        // Moves the printer off its preset, so that presets applied a second time would be
        // noticed: they would put it back to 0.
        Pick(d.rPrintertype, 2);
        Type(d.TypeAhead, "8");
        QCOMPARE(Selected(d), QStringLiteral("8160 Address"));
        // Replaces the catalogue by an empty one. If the dialog read the file again, its list
        // would be empty at the end.
        TTemplateCatalogue::WriteFile(file, {});
        QWidget other;
        ShowActive(other);
        d.hide();
        ShowActive(d);
        d.FormActivate();
        QCOMPARE(d.rPrintertype->ItemIndex(), 2);
        QCOMPARE(d.TypeAhead->text(), QStringLiteral("8"));
        QCOMPARE(Selected(d), QStringLiteral("8160 Address"));
        // The address stocks for the United States on either printer: 1234, 1235, 5160, 5161 and
        // 8160.
        QCOMPARE(d.TemplateListBox->count(), 5);
    }

    void helpAndWhatsThis()
    {
        TSelectTemplate d;
        d.SetCatalogueFileName(QStringLiteral("/nonexistent/QM2TPL.dat"));
        ShowActive(d);
        QTest::mouseClick(d.Helpbutton, Qt::LeftButton);
        QWidget* viewer = HelpViewerWindow();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->findChild<QTextBrowser*>()->source().toString().endsWith(
            QStringLiteral("1048.html")));
        viewer->close();

        const QList<QPair<QWidget*, QString>> texts{
            {d.Cancelbutton, "Click to cancel selection"},
            {d.Helpbutton, "Click to bring up Windows Help for the program"},
            {d.OKButton, "Click to accept the template selection"},
            {d.rPrintertype,
             "Click here to select the type of printer your labels are intended for"},
            {d.rProductType, "Click here to select the product category your labels belong in"},
            {d.rRegion,
             "Click here to select the region your label paper size corresponds to (Letter = US, "
             "A4,A5=European)"},
            {d.TemplateListBox, "Click here to select the label template you wish to use"},
            {d.TypeAhead, "Type in the number of the label here to search (i..e for Avery 5160 "
                          "labels type in 5160)"},
            {d.MakerBox, "Click here to list the stocks of one maker only, or of all makers; your "
                         "own stocks are under \"My stocks\""},
            {d.MakerLabel,
             "Click here to list the stocks of one maker only, or of all makers; your "
             "own stocks are under \"My stocks\""},
            {d.DeleteStockButton,
             "Click to delete the selected stock of your own from \"My stocks\""},
        };
        for (const auto& [control, text] : texts)
            QCOMPARE(d.WhatsThis().TextFor(control), text);

        // The context menu of a radio button inside a group offers the group's text.
        QRadioButton* inside = d.rRegion->Button(1);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    inside->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(inside, &menuEvent);
        QMenu* menu = d.WhatsThis().WhatsThisMenu();
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("What's this?"));
        menu->actions().first()->trigger();
        QWidget* popup = TWhatsThis::CurrentPopup();
        QVERIFY(popup);
        QCOMPARE(popup->findChild<QLabel*>("WhatsThisText")->text(), texts[5].second);
        QVERIFY(popup->width() <= 300);
        popup->close();
    }
};

// The test class is declared in a source file, so the moc output has to be included below for its
// Q_OBJECT code to be compiled.
QM_TEST_MAIN(TestSelectTemplate)
#include "tst_selecttemplate.moc"
