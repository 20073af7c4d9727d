// The "Select Template" dialog driven as a user drives it: the real
// catalogue found by filtering and typing, the filters and their presets,
// the type-ahead rules, the sorted list, the description, OK, double click
// and Cancel, help and "What's this?", and catalogues that are missing,
// damaged or longer than the dialog holds.
#include "TestSupport.h"

#include "layouts/TRadioGroup.h"
#include "layouts/TSelectTemplate.h"
#include "layouts/TTemplateCatalogue.h"
#include "platform/HelpViewer.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WhatsThis.h"

#include <QContextMenuEvent>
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

const QString Address = QStringLiteral("ADDRESS/SHIPPING LABELS");

// A small catalogue with one stock for each case the dialog tells apart.
std::vector<TLabelLayout> Fixture()
{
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
    s[1].LabelHeight = 1.0 / 3.0;
    s[13].ArtName = QStringLiteral("AV5386");
    s[13].CentreGapAcross = 0.25;
    return s;
}

QString WriteCatalogue(const QTemporaryDir& dir, const std::vector<TLabelLayout>& records)
{
    const QString file = dir.filePath(QStringLiteral("QM2TPL.dat"));
    TTemplateCatalogue::WriteFile(file, records);
    return file;
}

QStringList Listed(const TSelectTemplate& d)
{
    QStringList texts;
    for (int i = 0; i < d.TemplateListBox->count(); ++i)
        texts << d.TemplateListBox->item(i)->text();
    return texts;
}

QString Selected(const TSelectTemplate& d)
{
    const QList<QListWidgetItem*> items = d.TemplateListBox->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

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
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    if (w->isVisible())
        QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

// The slot record behind every listed item.
std::vector<TLabelLayout> ListedRecords(const TSelectTemplate& d)
{
    std::vector<TLabelLayout> records;
    for (int i = 0; i < d.TemplateListBox->count(); ++i) {
        const int slot =
            d.TemplateListBox->item(i)->data(Qt::UserRole).value<TTemplateIndex>().Index;
        records.push_back(d.Templates[std::size_t(slot - 1)]);
    }
    return records;
}

} // namespace

class TestSelectTemplate : public QObject
{
    Q_OBJECT
private slots:
    void init() { qmtest::FreshStart(); }

    // A new user: the installed catalogue, filtered by product, printer and
    // region, then 5160 typed, its description read and chosen.
    void newUserFindsA5160()
    {
        const std::vector<TLabelLayout> installed =
            TTemplateCatalogue::ReadAll(TTemplateCatalogue::DefaultFileName());
        QCOMPARE(int(installed.size()), 300);
        TSelectTemplate d;
        d.SetCurrentLayout(DefaultLabelLayout());
        d.ForNewLabel = true;
        QStringList description;
        qmtest::WhenDialogShown<TSelectTemplate>([&](TSelectTemplate* shown) {
            [&] {
                QTRY_COMPARE(QApplication::focusWidget(), shown->TypeAhead);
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
                QCOMPARE(Selected(*shown), QStringLiteral("5160 Address"));
                description = Description(*shown);
                QTest::mouseClick(shown->OKButton, Qt::LeftButton);
            }();
            // A failed check above must not leave the modal dialog open.
            if (shown->isVisible())
                shown->reject();
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(description,
                 (QStringList{"Label Height: 1", "Label Width: 2.625", "# Across: 3", "# Down: 10",
                              "Top Margin: 0.5", "Left Margin: 0.1563", "Horizontal Pitch: 2.7813",
                              "Vertical Pitch: 1", "Page Width: 8.5", "Page Height: 11",
                              "Paper Size: Letter"}));
        const auto it = std::find_if(installed.begin(), installed.end(), [](const TLabelLayout& l) {
            return l.LayoutName == "Avery 5160 Address";
        });
        QVERIFY(d.ChosenLayout == *it);
    }

    void formFacts()
    {
        TSelectTemplate d;
        d.SetCatalogueFileName(QStringLiteral("/nonexistent/QM2TPL.dat"));
        ShowActive(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Template"));
        QCOMPARE(d.size(), QSize(506, 330));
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
        for (QWidget* w :
             std::initializer_list<QWidget*>{d.rProductType, d.rPrintertype, d.rRegion, d.TypeAhead,
                                             d.TemplateListBox, d.GroupBox1})
            QVERIFY2(QRect(0, 0, 506, d.Panel1->y()).contains(w->geometry()),
                     qPrintable(w->objectName()));
        QCOMPARE(d.Panel1->geometry().bottom(), 329);
        // The description has room for its eleven lines.
        const QFontMetrics fm(d.LabelDesc->font());
        QVERIFY(d.LabelDesc->height() >= 11 * fm.lineSpacing());
    }

    // A missing catalogue: an empty list and no message; OK does nothing,
    // only Cancel closes.
    void missingCatalogue()
    {
        TSelectTemplate d;
        d.SetCatalogueFileName(QStringLiteral("/nonexistent/QM2TPL.dat"));
        auto box = qmtest::AnswerMessageBox(QMessageBox::Ok, 300);
        ShowActive(d);
        QTest::qWait(350);
        QVERIFY(!box->seen);
        QCOMPARE(d.TemplateListBox->count(), 0);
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
        QCOMPARE(Listed(d),
                 (QStringList{"1234 lower a4", "1235 Address", "5160 Address", "5161 Address"}));
        Pick(d.rProductType, 6);
        Pick(d.rPrintertype, 2);
        Pick(d.rRegion, 2);
        // Alphabetical without regard to case; the empty slot is not listed.
        QCOMPARE(Listed(d),
                 (QStringList{"1234 lower a4", "1235 Address", "3263 Postcard", "5066 File Folder",
                              "5096 Diskette", "5160 Address", "5161 Address", "5202 File Tabs",
                              "5371 Business Card", "5388 Index Card", "8160 Address",
                              "9999 Blank Code", "cd Disc", "L7160 Address"}));
        // Each click refilters and selects the first item.
        QCOMPARE(Selected(d), QStringLiteral("1234 lower a4"));
        QCOMPARE(d.SelectedSlot(), 12);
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
                                      << "1234 lower a4";
        QTest::newRow("user in any case") << "My user stock"
                                          << "CARD"
                                          << "IJ"
                                          << "A4" << false << QList<int>{0, 0, 0} << ""
                                          << "1234 lower a4";
        QTest::newRow("new label") << "Avery 8160 Address" << Address << "IJ"
                                   << "A4" << true << QList<int>{0, 0, 0} << ""
                                   << "1234 lower a4";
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
            << "9999 Blank Code";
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
        QCOMPARE(Listed(d), (QStringList{"5066 File Folder", "5202 File Tabs"}));
    }

    void description_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("lines");
        QTest::newRow("Letter") << "5160"
                                << "Label Height: 1"
                                << "Paper Size: Letter" << 11;
        QTest::newRow("Letter landscape") << "5371"
                                          << "Label Height: 1"
                                          << "Paper Size: Letter Landscape" << 11;
        QTest::newRow("A4") << "L7160"
                            << "Label Height: 1"
                            << "Paper Size: A4" << 11;
        QTest::newRow("A4 landscape") << "3263"
                                      << "Label Height: 1"
                                      << "Paper Size: A4 Landscape" << 11;
        QTest::newRow("A5") << "5096"
                            << "Label Height: 1"
                            << "Paper Size: A5" << 11;
        QTest::newRow("no code") << "9999"
                                 << "Label Height: 1"
                                 << "Page Height: 11" << 10;
        QTest::newRow("a code in lower case") << "1234"
                                              << "Label Height: 1"
                                              << "Page Height: 11" << 10;
        QTest::newRow("fifteen digits") << "5161"
                                        << "Label Height: 0.333333333333333"
                                        << "Paper Size: Letter" << 11;
    }
    void description()
    {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, lines);
        QTemporaryDir dir;
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, Fixture()));
        d.ForNewLabel = true;
        ShowActive(d);
        Pick(d.rProductType, 6);
        Pick(d.rPrintertype, 2);
        Pick(d.rRegion, 2);
        QTest::keyClicks(d.TypeAhead, typed);
        const QStringList text = Description(d);
        QCOMPARE(text.size(), lines);
        QCOMPARE(text.first(), first);
        QCOMPARE(text.last(), last);
        QCOMPARE(text.mid(1, 9),
                 (QStringList{"Label Width: 2.625", "# Across: 3", "# Down: 10", "Top Margin: 0.5",
                              "Left Margin: 0.1875", "Horizontal Pitch: 2.75", "Vertical Pitch: 1",
                              "Page Width: 8.5", "Page Height: 11"}));
    }

    void descriptionNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1.0 << "1";
        QTest::newRow("2.625") << 2.625 << "2.625";
        QTest::newRow("0.5") << 0.5 << "0.5";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("a float") << double(2.65f) << "2.65000009536743";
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
        QListWidget* list = d.TemplateListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center());
        QCOMPARE(Selected(d), QStringLiteral("5161 Address"));
        QCOMPARE(Description(d).first(), QStringLiteral("Label Height: 0.333333333333333"));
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
        QTest::keyClicks(d.TypeAhead, "5160");
        QTest::keyClick(d.TypeAhead, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.ChosenLayout == TLabelLayout{});
    }

    // Slots for 300 records: the rest up to the list end is read and dropped.
    void moreThan300Records()
    {
        QTemporaryDir dir;
        std::vector<TLabelLayout> records;
        for (int i = 1; i <= 305; ++i)
            records.push_back(
                Stock(QStringLiteral("Avery %1 Address").arg(i, 3, 10, QLatin1Char('0')), Address,
                      "LJ", "LTR"));
        TSelectTemplate d;
        d.SetCatalogueFileName(WriteCatalogue(dir, records));
        d.ForNewLabel = true;
        ShowActive(d);
        QCOMPARE(d.TemplateListBox->count(), 300);
        QCOMPARE(d.TemplateListBox->item(299)->text(), QStringLiteral("300 Address"));
        QCOMPARE(d.Templates[299].LayoutName, QStringLiteral("Avery 300 Address"));
        QVERIFY(d.CatalogueError().isEmpty());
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
        d.SetCatalogueFileName(file);
        d.ForNewLabel = true;
        auto box = qmtest::AnswerMessageBox(QMessageBox::Ok);
        d.show();
        QTRY_VERIFY(box->seen);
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
        Pick(d.rPrintertype, 2);
        Type(d.TypeAhead, "8");
        QCOMPARE(Selected(d), QStringLiteral("8160 Address"));
        TTemplateCatalogue::WriteFile(file, {});
        QWidget other;
        ShowActive(other);
        d.hide();
        ShowActive(d);
        d.FormActivate();
        QCOMPARE(d.rPrintertype->ItemIndex(), 2);
        QCOMPARE(d.TypeAhead->text(), QStringLiteral("8"));
        QCOMPARE(Selected(d), QStringLiteral("8160 Address"));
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

QM_TEST_MAIN(TestSelectTemplate)
#include "tst_selecttemplate.moc"
