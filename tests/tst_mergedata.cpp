// The merge data in the windows, on CSV files written to disk: the "Merge
// Data" dialog (its table of columns and first records, the reader's message
// for a file it cannot use, Browse, Clear, OK and Cancel); the design panel's
// record view beside the zoom (what the panel draws for a record, keys that
// stay in the spinner, nothing of it a change of the design); the data file
// remembered for each label file (restored on opening, a missing one said
// once); the question about fields without a column before a run; and a
// merged run with copies and a skipped position printed through the CUPS
// queue QuillmarkPDF (its QR codes read back with zbarimg) and into a PDF
// file (its text read back with pdftotext).
#include "PrintingTestSupport.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "objects/LabelObjects.h"
#include "objects/TGBarcode.h"
#include "objects/TGPLabel.h"
#include "objects/TMergeFields.h"
#include "platform/Component.h"
#include "platform/HelpViewer.h"
#include "platform/IniFile.h"
#include "platform/TDialogButtonBar.h"
#include "printing/PrinterChoice.h"
#include "printing/TCsvReader.h"
#include "printing/TLabelPrinter.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TMergeDataDialog.h"
#include "printing/TPreviewForm.h"
#include "report/TFilePreview.h"
#include "report/TReportPrinter.h"
#include "shell/TQMMainScreen.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>

using namespace qm;
using namespace printtest;

namespace {

// Three records as a spreadsheet program exports them: CR LF rows, a quoted
// cell holding the delimiter, one holding a line break, accented names.
const QByteArray kPeople = "Name,Street,City\r\n"
                           "\"Lovelace, Ada\",\"12 St James's Square\nFlat 2\",London\r\n"
                           "Grace Hopper,1 Navy Way,Arlington\r\n"
                           "Jos\xc3\xa9 N\xc3\xba\xc3\xb1"
                           "ez,Calle Mayor 5,M\xc3\xa1laga\r\n";

// A design of text objects, one a caption, 28 pixels apart down the label,
// and with QrData a QR code of it at Qr.
void WriteDesign(const QString& file, const QStringList& captions,
                 const TLabelLayout& layout = Layout3x10(), const QString& QrData = {},
                 const QRect& Qr = {})
{
    TComponent owner;
    TGQuillmarkPanel panel(&owner);
    int top = 4;
    for (const QString& caption : captions) {
        auto* text = new TGPLabel(&owner);
        text->SetName(panel.UniqueObjectName(QStringLiteral("Special")));
        text->SetParent(&panel);
        text->SetBounds(8, top, 150, 20);
        text->Loaded();
        text->SetCaption(caption);
        top += 28;
    }
    if (!QrData.isEmpty()) {
        auto* code = new TGBarcode(&owner);
        code->SetName(panel.UniqueObjectName(QStringLiteral("Special")));
        code->SetParent(&panel);
        code->SetBounds(Qr.x(), Qr.y(), Qr.width(), Qr.height());
        code->Loaded();
        code->SetSymbology(bcQRCode);
        code->SetData(QrData);
    }
    TGLabelObjectFiler().WriteLabelFile(&panel, file, layout);
}

QImage PanelImage(TQMMainScreen& w)
{
    w.LabelPanel->Repaint();
    return w.LabelPanel->Image().convertToFormat(QImage::Format_RGB32);
}

// The dialog's table as text: the header, then each row, cells joined by "|".
QStringList TableText(const QTableWidget* t)
{
    QStringList rows, header;
    for (int c = 0; c < t->columnCount(); ++c)
        header << t->horizontalHeaderItem(c)->text();
    rows << header.join(QLatin1Char('|'));
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Types Path into the dialog's file field and leaves it with Tab, as a user
// does before looking at the table.
void TypeDataFile(TMergeDataDialog& d, const QString& path)
{
    d.DataFileEdit->setFocus();
    QTRY_VERIFY(d.DataFileEdit->hasFocus());
    d.DataFileEdit->selectAll();
    QTest::keyClicks(d.DataFileEdit, path);
    QTest::keyClick(d.DataFileEdit, Qt::Key_Tab);
}

// Chooses Path (empty: Clear) in the "Merge Data" dialog that Open opens, and
// presses its OK.
void ChooseDataFile(const std::function<void()>& open, const QString& path)
{
    TWhen chosen([] { return ModalOf<TMergeDataDialog>() != nullptr; },
                 [&] {
                     TMergeDataDialog* d = ModalOf<TMergeDataDialog>();
                     if (path.isEmpty())
                         QTest::mouseClick(d->ClearButton, Qt::LeftButton);
                     else
                         TypeDataFile(*d, path);
                     QTest::mouseClick(d->OKButton, Qt::LeftButton);
                 });
    open();
    QTRY_VERIFY(chosen.Done()); // a button's mnemonic clicks a moment later
}

bool HaveQueue()
{
    return QPrinterInfo::availablePrinterNames().contains(SpoolQueue);
}

} // namespace

class TestMergeData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString File(const QString& name) const { return m_dir.filePath(name); }
    QString Csv(const QString& name, const QByteArray& bytes) const
    {
        const QString path = File(name);
        qmtest::WriteBytes(path, bytes);
        return path;
    }

private slots:
    void initTestCase() { RegisterLabelObjects(); }
    void init() { FreshPrintingStart(); }

    // What the dialog shows of a file typed into it: the columns and first
    // records, or the reader's own message in red; OK takes only a file that
    // can be used.
    void dialogShowsTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("table"); // empty: the file cannot be used
        QTest::addColumn<QString>("message");   // the start of the message line
        QTest::newRow("spreadsheet export")
            << kPeople
            << QStringList{"Name|Street|City", "Lovelace, Ada|12 St James's Square\nFlat 2|London",
                           "Grace Hopper|1 Navy Way|Arlington",
                           QString::fromUtf8("Jos\xc3\xa9 N\xc3\xba\xc3\xb1"
                                             "ez|Calle Mayor 5|M\xc3\xa1laga")}
            << "3 records, 3 columns: Name, Street, City";
        QTest::newRow("semicolons, one record")
            << QByteArray("Name;Zip\nAda;N1 9GU\n") << QStringList{"Name|Zip", "Ada|N1 9GU"}
            << "1 record, 2 columns: Name, Zip";
        QTest::newRow("uneven rows")
            << QByteArray("A,B\n1\n2,3,4\n5,6\n") << QStringList{"A|B", "1|", "2|3", "5|6"}
            << "3 records, 2 columns: A, B\n";
        QTest::newRow("empty file") << QByteArray() << QStringList() << QString();
        QTest::newRow("header only") << QByteArray("Name,Street\r\n") << QStringList() << QString();
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QStringList()
                                << QString();
    }
    void dialogShowsTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, table);
        QFETCH(QString, message);
        const QString path = Csv(QStringLiteral("data.csv"), bytes);
        TMergeDataDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        TypeDataFile(d, path);
        const QColor text = d.MessageLabel->palette().color(QPalette::WindowText);
        if (table.isEmpty()) {
            TCsvReader reader;
            QVERIFY(!reader.Open(path) || reader.CountRecords() < 0);
            QVERIFY(!reader.Error().isEmpty());
            QCOMPARE(d.MessageLabel->text(), reader.Error());
            QCOMPARE(text, QColor(160, 0, 0));
            QCOMPARE(d.RecordTable->rowCount(), 0);
            QVERIFY(!d.FileUsable());
            // OK stays on the file, the dialog open.
            QTest::mouseClick(d.OKButton, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(d.DataFile(), QString());
            return;
        }
        QVERIFY2(d.MessageLabel->text().startsWith(message), qPrintable(d.MessageLabel->text()));
        QVERIFY(text != QColor(160, 0, 0));
        QCOMPARE(TableText(d.RecordTable), table);
        QCOMPARE(d.RecordCount(), qint64(table.size() - 1));
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.DataFile(), QFileInfo(path).absoluteFilePath());
    }

    // The table shows the first records only; Browse finds a file; Clear
    // and OK give no file; Cancel keeps the caller's.
    void browseClearAndCancel()
    {
        QByteArray many = "N\n";
        for (int i = 1; i <= 25; ++i)
            many += QByteArray::number(i) + '\n';
        const QString path = Csv(QStringLiteral("many.csv"), many);
        const QString other = Csv(QStringLiteral("people.csv"), kPeople);
        {
            TMergeDataDialog d;
            d.SetDataFile(path);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QCOMPARE(d.RecordTable->rowCount(), TMergeDataDialog::PreviewRecords);
            QCOMPARE(d.RecordTable->item(9, 0)->text(), QStringLiteral("10"));
            QVERIFY(d.MessageLabel->text().startsWith(QStringLiteral("25 records, 1 column: N")));
            // Browse starts in the shown file's folder.
            QString folder;
            TWhen browse([&] { return d.FileDialog() && d.FileDialog()->isVisible(); },
                         [&] {
                             auto* fd = qobject_cast<QFileDialog*>(d.FileDialog());
                             folder = fd->directory().absolutePath();
                             auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                             QVERIFY(edit);
                             edit->setText(QStringLiteral("people.csv"));
                             QTest::keyClick(edit, Qt::Key_Return);
                         });
            QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);
            QTRY_VERIFY(browse.Done()); // a mnemonic clicks a moment later
            QCOMPARE(folder, QFileInfo(path).absolutePath());
            QCOMPARE(d.DataFileEdit->text(), QFileInfo(other).absoluteFilePath());
            QCOMPARE(d.RecordTable->rowCount(), 3);
            // Help opens the dialog's page.
            QTest::mouseClick(d.ButtonBar->Helpbutton, Qt::LeftButton);
            QTRY_VERIFY(HelpViewerWindow() && HelpViewerWindow()->isVisible());
            auto* browser = HelpViewerWindow()->findChild<QTextBrowser*>();
            QVERIFY(browser->source().toString().endsWith(QStringLiteral("1095.html")));
            QVERIFY(browser->toPlainText().contains(QStringLiteral("Merging data from a list")));
            HelpViewerWindow()->close();
            // Cancel: the caller's file stays.
            QTest::mouseClick(d.Cancelbutton, Qt::LeftButton);
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(d.DataFile(), path);
        }
        TMergeDataDialog d;
        d.SetDataFile(path);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClick(&d, Qt::Key_L, Qt::AltModifier); // Clear, a moment later
        QTRY_COMPARE(d.DataFileEdit->text(), QString());
        QCOMPARE(d.RecordTable->rowCount(), 0);
        QCOMPARE(d.RecordTable->columnCount(), 0);
        QCOMPARE(d.MessageLabel->text(),
                 QStringLiteral("No data file: the labels print as designed."));
        QTest::keyClick(d.DataFileEdit, Qt::Key_Return); // the default button: Ok
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.DataFile(), QString());
    }

    // The record spinner beside the zoom shows a record on the design: the
    // panel draws the record's value where the field is, exactly as it draws
    // that value typed; nothing of it changes the design, the saved file or
    // the undo history, and its keys stay in it.
    void recordView()
    {
        const QString design = File(QStringLiteral("names.qm"));
        WriteDesign(design, {QStringLiteral("{{Name}}"), QStringLiteral("{{ city }}")});
        const QString data = Csv(QStringLiteral("people.csv"), kPeople);
        auto w = qmtest::StartMainWindow(design);
        QCOMPARE(w->CurrentFileName, design);
        QVERIFY(!w->RecordSpinner->isVisible() && !w->RecordCaption->isVisible());
        const int narrow = w->minimumSizeHint().width();
        const QList<QAction*> file = w->FileMenu->actions();
        QCOMPARE(file.indexOf(w->mnuMergeData) + 1, file.indexOf(w->mnuPrint));
        QCOMPARE(w->mnuMergeData->text(), QStringLiteral("&Merge Data\u2026"));

        const QImage fields = PanelImage(*w);
        ChooseDataFile([&] { w->mnuMergeData->trigger(); }, data);
        QCOMPARE(w->MergeDataFile, data);
        QVERIFY(w->RecordSpinner->isVisible() && w->RecordCaption->isVisible());
        QCOMPARE(w->RecordSpinner->text(), QStringLiteral("Fields"));
        QCOMPARE(w->RecordSpinner->maximum(), 3);
        QVERIFY(w->width() >= w->minimumSizeHint().width()); // the window made room
        QVERIFY(w->minimumSizeHint().width() > narrow);
        QCOMPARE(PanelImage(*w), fields); // still the fields
        QVERIFY(!w->ChangesMade);

        // Alt+R goes to the spinner; its keys do not move the selection.
        // (The offscreen platform gives the window back no activation of
        // its own once the dialog has closed.)
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->LabelPanel->SelectAll();
        const QImage selected = PanelImage(*w); // the fields, the objects selected
        const std::vector<TGGraphicControl*> objects = w->LabelPanel->LabelObjects();
        QCOMPARE(objects.size(), std::size_t(2));
        const int top = objects[0]->Top();
        QTest::keyClick(w.get(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(w->RecordSpinner->hasFocus());
        QTest::keyClick(w->RecordSpinner, Qt::Key_Up);
        QCOMPARE(w->RecordSpinner->value(), 1);
        QCOMPARE(w->RecordSpinner->text(), QStringLiteral("1 of 3"));
        QCOMPARE(objects[0]->Top(), top);
        const QImage first = PanelImage(*w);
        QVERIFY(first != selected);
        QTest::keyClick(w->RecordSpinner, Qt::Key_Up);
        const QImage second = PanelImage(*w);
        QVERIFY(second != first);
        // A typed number, taken with Enter (which saves nothing here); the
        // keys that correct it are the spinner's, not the panel's.
        const auto type = [&](const QString& number) {
            QTest::keyClick(w->RecordSpinner, Qt::Key_End);
            for (int i = 0; i < 8; ++i)
                QTest::keyClick(w->RecordSpinner, Qt::Key_Backspace);
            QTest::keyClick(w->RecordSpinner, Qt::Key_Home);
            for (int i = 0; i < 8; ++i)
                QTest::keyClick(w->RecordSpinner, Qt::Key_Delete);
            QCOMPARE(w->LabelPanel->LabelObjects().size(), std::size_t(2));
            QTest::keyClick(w->RecordSpinner, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w->RecordSpinner, number);
            QTest::keyClick(w->RecordSpinner, Qt::Key_Return);
        };
        type(QStringLiteral("3"));
        QCOMPARE(w->RecordSpinner->value(), 3);
        QVERIFY(PanelImage(*w) != second);
        type(QStringLiteral("0"));
        QCOMPARE(w->RecordSpinner->text(), QStringLiteral("Fields"));
        QCOMPARE(PanelImage(*w), selected);
        type(QStringLiteral("2"));
        QCOMPARE(PanelImage(*w), second);

        // A view only: no change, no step, the file saved holds the fields.
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->UndoHistory().CanUndo());
        w->mnuSave->trigger();
        const QByteArray saved = qmtest::ReadBytes(design);
        QVERIFY(saved.contains("{{Name}}") && saved.contains("{{ city }}"));
        QVERIFY(!saved.contains("Grace"));

        // Record 2 drawn exactly as its values typed into the design.
        w->LabelPanel->SelectionFrame()->Clear();
        const QImage shown = PanelImage(*w);
        w->RecordSpinner->setValue(0);
        static_cast<TGPLabel*>(objects[0])->SetCaption(QStringLiteral("Grace Hopper"));
        static_cast<TGPLabel*>(objects[1])->SetCaption(QStringLiteral("Arlington"));
        QCOMPARE(PanelImage(*w), shown);
    }

    // The record view of a data file saved again meanwhile reads it afresh
    // (fewer records now: the last); one that has gone is said once and the
    // view goes back to the fields.
    void recordViewOfAChangedFile()
    {
        const QString design = File(QStringLiteral("names.qm"));
        WriteDesign(design, {QStringLiteral("{{Name}}")});
        const QString data = Csv(QStringLiteral("people.csv"), kPeople);
        auto w = qmtest::StartMainWindow(design);
        QVERIFY(w->SetMergeData(data, false));
        w->RecordSpinner->setValue(3);
        const TGPLabel* text = static_cast<TGPLabel*>(w->LabelPanel->LabelObjects().at(0));
        QCOMPARE(text->ShownCaption(), QString::fromUtf8("Jos\xc3\xa9 N\xc3\xba\xc3\xb1") + "ez");
        Csv(QStringLiteral("people.csv"), "Name\nAnn\nBob\n");
        TBoxWatcher boxes;
        w->RecordSpinner->stepBy(-1);
        QCOMPARE(w->RecordSpinner->value(), 2);
        QCOMPARE(text->ShownCaption(), QStringLiteral("Bob"));
        QCOMPARE(w->RecordSpinner->maximum(), 2);
        QCOMPARE(w->RecordSpinner->text(), QStringLiteral("2 of 2"));
        QVERIFY(QFile::remove(data));
        w->RecordSpinner->stepBy(-1);
        QTRY_COMPARE(boxes.Texts.size(), 1);
        QVERIFY2(boxes.Texts[0].contains(QStringLiteral("people.csv")), qPrintable(boxes.Texts[0]));
        QCOMPARE(w->MergeDataFile, QString());
        QVERIFY(!w->RecordSpinner->isVisible());
        QCOMPARE(text->ShownCaption(), QStringLiteral("{{Name}}"));
        QTest::qWait(100);
        QCOMPARE(boxes.Texts.size(), 1);
        QVERIFY(!w->ChangesMade);
    }

    // The data file is remembered for its label file: opening that file
    // again merges it again, another file has none of it, a data file that
    // has gone is said once and the label opens without it, and Clear
    // forgets it. A design saved under a new name takes it along.
    void rememberedForTheLabelFile()
    {
        const QString a = File(QStringLiteral("a.qm"));
        const QString b = File(QStringLiteral("b.qm"));
        WriteDesign(a, {QStringLiteral("{{Name}}")});
        WriteDesign(b, {QStringLiteral("{{Name}}")});
        const QString data = Csv(QStringLiteral("people.csv"), kPeople);
        {
            auto w = qmtest::StartMainWindow(a);
            ChooseDataFile([&] { w->mnuMergeData->trigger(); }, data);
            QCOMPARE(w->RememberedMergeData(a), data);
            w->OpenLabelFile(b);
            QCOMPARE(w->MergeDataFile, QString());
            QVERIFY(!w->RecordSpinner->isVisible());
            w->OpenLabelFile(a);
            QCOMPARE(w->MergeDataFile, data);
            QVERIFY(w->RecordSpinner->isVisible());
        }
        {
            // The next start opens a with its data file, silently.
            TBoxWatcher boxes;
            auto w = qmtest::StartMainWindow(a);
            QCOMPARE(w->MergeDataFile, data);
            QCOMPARE(w->RecordSpinner->maximum(), 3);
            QVERIFY2(boxes.Texts.isEmpty(), qPrintable(boxes.Texts.join('\n')));

            // Gone: one message, no data file, still remembered.
            QVERIFY(QFile::rename(data, data + QStringLiteral(".away")));
            w->OpenLabelFile(a);
            QTRY_COMPARE(boxes.Texts.size(), 1);
            QVERIFY2(boxes.Texts[0].contains(data) && boxes.Texts[0].contains("not found"),
                     qPrintable(boxes.Texts[0]));
            QCOMPARE(w->MergeDataFile, QString());
            QVERIFY(!w->RecordSpinner->isVisible());
            QCOMPARE(w->RememberedMergeData(a), data);
            // Back again: merged again.
            QVERIFY(QFile::rename(data + QStringLiteral(".away"), data));
            w->OpenLabelFile(a);
            QCOMPARE(w->MergeDataFile, data);

            // Save As: the new name has it too.
            const QString c = File(QStringLiteral("c.qm"));
            const auto name = NameInFileDialog(c);
            w->mnuSaveAs->trigger();
            QVERIFY(name->Done());
            QCOMPARE(w->CurrentFileName, c);
            QCOMPARE(w->RememberedMergeData(c), data);
            QCOMPARE(w->RememberedMergeData(a), data);

            // Clear forgets it for the open file only.
            ChooseDataFile([&] { w->mnuMergeData->trigger(); }, QString());
            QCOMPARE(w->MergeDataFile, QString());
            QCOMPARE(w->RememberedMergeData(c), QString());
            QCOMPARE(w->RememberedMergeData(a), data);
            QCOMPARE(boxes.Texts.size(), 1);
        }
        // The preferences hold the pair for a, the most recent first.
        auto w = qmtest::StartMainWindow(a);
        QCOMPARE(w->MergeDataFile, data);
        TIniFile ini(PreferencesFileName());
        QCOMPARE(ini.ReadString(TQMMainScreen::MergeDataSection, QStringLiteral("Label0"), {}), a);
        QCOMPARE(ini.ReadString(TQMMainScreen::MergeDataSection, QStringLiteral("Data0"), {}),
                 data);
        w.reset();

        // A damaged pair (a label file without its data file) hides none of
        // the pairs after it, and remembering another keeps them.
        ini.EraseSection(TQMMainScreen::MergeDataSection);
        ini.WriteStrings(TQMMainScreen::MergeDataSection, {{QStringLiteral("Label0"), b},
                                                           {QStringLiteral("Label1"), a},
                                                           {QStringLiteral("Data1"), data}});
        auto again = qmtest::StartMainWindow(a);
        QCOMPARE(again->MergeDataFile, data);
        again->OpenLabelFile(b);
        ChooseDataFile([&] { again->mnuMergeData->trigger(); }, data);
        QCOMPARE(again->RememberedMergeData(b), data);
        QCOMPARE(again->RememberedMergeData(a), data);
    }

    // The print dialog with a data file: the count is the records times the
    // copies and is not typed; "Merge Data…" there chooses another file,
    // which the main window takes over and remembers.
    void printDialogCount()
    {
        const QString design = File(QStringLiteral("names.qm"));
        WriteDesign(design, {QStringLiteral("{{Name}}")});
        const QString data = Csv(QStringLiteral("people.csv"), kPeople);
        QByteArray many = "Name\n";
        for (int i = 1; i <= 40; ++i)
            many += "N" + QByteArray::number(i) + '\n';
        const QString more = Csv(QStringLiteral("more.csv"), many);
        auto w = qmtest::StartMainWindow(design);
        ChooseDataFile([&] { w->mnuMergeData->trigger(); }, data);

        QStringList seen;
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [&] {
                         TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                         seen << d->MergeCaption->text()
                              << QString::number(d->sNumberOfLabelsToPrint->value());
                         QVERIFY(!d->sNumberOfLabelsToPrint->isEnabled());
                         QVERIFY(d->sCopies->isEnabled());
                         QTest::keyClick(d, Qt::Key_I, Qt::AltModifier);
                         QTRY_VERIFY(d->sCopies->hasFocus());
                         QTest::keyClick(d->sCopies, Qt::Key_Up);
                         QTest::keyClick(d->sCopies, Qt::Key_Up);
                         seen << QString::number(d->sNumberOfLabelsToPrint->value());
                         ChooseDataFile([&] { QTest::keyClick(d, Qt::Key_D, Qt::AltModifier); },
                                        more);
                         seen << d->MergeCaption->text()
                              << QString::number(d->sNumberOfLabelsToPrint->value());
                         QTest::mouseClick(d->OKButton, Qt::LeftButton);
                     });
        w->mnuPrint->trigger();
        QVERIFY(dialog.Done());
        QCOMPARE(seen,
                 (QStringList{"people.csv: 3 records", "3", "9", "more.csv: 40 records", "120"}));
        QCOMPARE(w->MergeDataFile, more);
        QCOMPARE(w->RecordSpinner->maximum(), 40);
        QCOMPARE(w->RememberedMergeData(design), more);

        // Without a data file the count is typed again, one sheet to start.
        ChooseDataFile([&] { w->mnuMergeData->trigger(); }, QString());
        bool typed = false;
        int count = 0;
        TWhen plain([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                    [&] {
                        TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                        typed = d->sNumberOfLabelsToPrint->isEnabled() && !d->sCopies->isEnabled();
                        count = d->sNumberOfLabelsToPrint->value();
                        QTest::mouseClick(d->OKButton, Qt::LeftButton);
                    });
        w->mnuPrint->trigger();
        QVERIFY(plain.Done());
        QVERIFY(typed);
        QCOMPARE(count, 30);
    }

    // A data file gone by the time the print dialog opens: its caption says
    // so and Preview says why, once, and runs nothing.
    void printDialogWithTheFileGone()
    {
        const QString design = File(QStringLiteral("names.qm"));
        WriteDesign(design, {QStringLiteral("{{Name}}")});
        const QString data = Csv(QStringLiteral("people.csv"), kPeople);
        auto w = qmtest::StartMainWindow(design);
        QVERIFY(w->SetMergeData(data, false));
        QVERIFY(QFile::remove(data));
        TBoxWatcher boxes;
        QString caption;
        bool ran = false;
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [&] {
                         TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                         caption = d->MergeCaption->text();
                         TWhen run([] { return ModalOf<TLabelPrinter>() != nullptr; },
                                   [&] { ran = true; });
                         QTest::mouseClick(d->Previewbutton, Qt::LeftButton);
                         QTRY_COMPARE(boxes.Texts.size(), 1);
                         QTest::mouseClick(d->OKButton, Qt::LeftButton);
                     });
        w->mnuPrint->trigger();
        QVERIFY(dialog.Done());
        QCOMPARE(caption, QStringLiteral("people.csv cannot be read"));
        TCsvReader reader;
        QVERIFY(!reader.Open(data));
        QCOMPARE(boxes.Texts, QStringList{reader.Error()});
        QVERIFY(!ran);
    }

    // A field without a column is named in one question before anything
    // runs: No stops there, Yes runs with the field empty.
    void missingFieldQuestion_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("stop") << false;
        QTest::newRow("go on") << true;
    }
    void missingFieldQuestion()
    {
        QFETCH(bool, goOn);
        const QString design = File(QStringLiteral("phones.qm"));
        WriteDesign(design,
                    {QStringLiteral("{{Name}}"), QStringLiteral("Tel. {{Phone}}"),
                     QStringLiteral("{{Fax}} {{name}}")},
                    Layout3x10(), QStringLiteral("{{Name}}|{{Phone}}"), QRect(170, 4, 64, 64));
        const QString data = Csv(QStringLiteral("people.csv"), kPeople);
        auto w = qmtest::StartMainWindow(design);
        QVERIFY(w->SetMergeData(data, false));
        TBoxWatcher boxes(goOn ? QMessageBox::Yes : QMessageBox::No);
        std::optional<TPageStream> pages;
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [&] {
                         TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                         TWhen preview([] { return ModalOf<TPreviewForm>() != nullptr; },
                                       [&] {
                                           TPreviewForm* f = ModalOf<TPreviewForm>();
                                           pages = *f->FilePreview1->Stream();
                                           QTest::mouseClick(f->CloseButton, Qt::LeftButton);
                                       });
                         QTest::mouseClick(d->Previewbutton, Qt::LeftButton);
                         QTest::mouseClick(d->OKButton, Qt::LeftButton);
                     });
        w->mnuPrint->trigger();
        QVERIFY(dialog.Done());
        QCOMPARE(boxes.Texts, QStringList{TMergeFields::MissingFieldsMessage({"Phone", "Fax"})});
        QCOMPARE(pages.has_value(), goOn);
        if (!goOn)
            return;
        // The preview shows the merged labels: one for each record, in
        // order, the missing field empty.
        QCOMPARE(pages->Pages.size(), std::size_t(1));
        const QImage page = ReplayPage(*pages, 0);
        const TLabelLayout l = Layout3x10();
        const double dpi = pages->DotsPerInch;
        QStringList codes;
        for (int position = 0; position < 4; ++position) {
            const QRect cell(int((l.LeftMargin + (position % 3) * l.HorizontalPitch) * dpi),
                             int((l.TopMargin + (position / 3) * l.VerticalPitch) * dpi),
                             int(l.LabelWidth * dpi), int(l.LabelHeight * dpi));
            codes << ZbarDecode(page.copy(cell), m_dir.path()).join(QLatin1Char('+'));
        }
        QCOMPARE(codes, (QStringList{"Lovelace, Ada|", "Grace Hopper|",
                                     QString::fromUtf8("Jos\xc3\xa9 N\xc3\xba\xc3\xb1") +
                                         QStringLiteral("ez|"),
                                     ""}));
    }

    // A preview keeps its pages in memory: of a longer merged run it shows
    // the first labels and says so once; the count still shows them all.
    void longPreviewIsCut()
    {
        const QString design = File(QStringLiteral("long.qm"));
        WriteDesign(design, {QStringLiteral("{{N}}")});
        QByteArray rows = "N\n";
        for (int i = 1; i <= 5000; ++i)
            rows += QByteArray::number(i) + '\n';
        const QString data = Csv(QStringLiteral("long.csv"), rows);
        auto w = qmtest::StartMainWindow(design);
        QVERIFY(w->SetMergeData(data, false));
        TBoxWatcher boxes;
        std::size_t pages = 0;
        int count = 0;
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [&] {
                         TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                         d->sCopies->setValue(2);
                         count = d->sNumberOfLabelsToPrint->value();
                         TWhen preview([] { return ModalOf<TPreviewForm>() != nullptr; },
                                       [&] {
                                           TPreviewForm* f = ModalOf<TPreviewForm>();
                                           pages = f->FilePreview1->Stream()->Pages.size();
                                           QTest::mouseClick(f->CloseButton, Qt::LeftButton);
                                       });
                         QTest::mouseClick(d->Previewbutton, Qt::LeftButton);
                         QVERIFY(preview.Done());
                         QTest::mouseClick(d->OKButton, Qt::LeftButton);
                     });
        w->mnuPrint->trigger();
        QVERIFY(dialog.Done());
        QCOMPARE(count, 10000);
        QCOMPARE(boxes.Texts, QStringList{"The preview shows the first 9999 of the 10000 labels; "
                                          "Print prints them all."});
        QCOMPARE(pages, std::size_t((TLabelPrintPrep::MaxMergedPreviewLabels + 29) / 30));
    }

    // A merged run with two copies of each record and the first position of
    // every sheet left out, printed through the spooler and into a PDF file:
    // each record twice in a row, in the file's order, on every sheet it
    // needs, its QR code reading back as its values (the spooler's PDF) and
    // its text as the record has it (pdftotext on the PDF file, whose text
    // stays text).
    void mergedRunPrinted()
    {
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (scripts/start-cups.sh adds it as root)");
        const QString design = File(QStringLiteral("spooled.qm"));
        const TLabelLayout layout = GridLayout(2, 2);
        WriteDesign(design, {QStringLiteral("{{Name}} of {{City}}")}, layout,
                    QStringLiteral("{{Name}}/{{City}}"), QRect(8, 28, 64, 64));
        QByteArray rows = "Name,City\r\n";
        for (int i = 1; i <= 5; ++i)
            rows += "P" + QByteArray::number(i) + ",\"Town, " + QByteArray::number(i) + "\"\r\n";
        const QString data = Csv(QStringLiteral("five.csv"), rows);
        auto w = qmtest::StartMainWindow(design);
        QVERIFY(w->SetMergeData(data, false));
        SetCurrentPrinterName(SpoolQueue);

        const TFileSet before = PdfFilesIn(CupsPdfFolders());
        const QString exported = File(QStringLiteral("merged.pdf"));
        int job = 0, count = 0;
        QStringList status;
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [&] {
                         TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                         d->sCopies->setValue(2);
                         count = d->sNumberOfLabelsToPrint->value();
                         const TRect first = d->LabelRects[0];
                         QTest::mouseClick(d->PaintBox1, Qt::LeftButton, {},
                                           QPoint(first.Left + 3, first.Top + 3));
                         const auto print = [&] {
                             TWhen ended(
                                 [] {
                                     return ModalOf<TLabelPrinter>() &&
                                            ModalOf<TLabelPrinter>()->RunEnded();
                                 },
                                 [&] {
                                     TLabelPrinter* s = ModalOf<TLabelPrinter>();
                                     job = std::max(job, s->LabelReportPrinter->JobId());
                                     status << s->RStatusLabel->text();
                                     QTest::mouseClick(s->CancelButton, Qt::LeftButton);
                                 });
                             QTest::mouseClick(d->PrintNow, Qt::LeftButton);
                             QVERIFY(ended.Done());
                         };
                         print();
                         // The same run into a PDF file.
                         d->PrinterCombo->setFocus();
                         QTest::keyClick(d->PrinterCombo, Qt::Key_End);
                         QVERIFY(d->PdfChosen());
                         const auto name = NameInFileDialog(exported);
                         print();
                         QVERIFY(name->Done());
                         QTest::mouseClick(d->OKButton, Qt::LeftButton);
                     });
        w->mnuPrint->trigger();
        QVERIFY(dialog.Done());
        QCOMPARE(count, 10);
        QCOMPARE(status, QStringList(2, QStringLiteral("\nLabel Print Completed!")));
        QVERIFY(job > 0);
        const QString spooled =
            TakeJobPdf(before, job, TLabelPrinter::JobTitle, File(QStringLiteral("spooled.pdf")));
        QVERIFY(!spooled.isEmpty());
        const QStringList expected{"P1", "P1", "P2", "P2", "P3", "P3", "P4", "P4", "P5", "P5"};
        QCOMPARE(PdfPageCount(spooled), 4);
        QStringList codes;
        const std::vector<QImage> pages = RasterisePdf(spooled, m_dir.path());
        for (const QImage& page : pages)
            for (int position = 1; position < 4; ++position) {
                const QRect cell(Px(0.5 + (position % 2) * 2.5), Px(0.5 + (position / 2) * 1.5),
                                 Px(2), Px(1));
                if (InkBox(page, cell).isEmpty())
                    continue;
                codes << ZbarDecode(page.copy(cell), m_dir.path()).join(QLatin1Char('+'));
            }
        QStringList qr;
        for (const QString& name : expected)
            qr << name + QStringLiteral("/Town, ") + name.mid(1);
        QCOMPARE(codes, qr);

        QCOMPARE(PdfPageCount(exported), 4);
        QStringList words;
        for (int page = 1; page <= 4; ++page)
            words << RunTool(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), exported, QStringLiteral("-")})
                         .simplified();
        QStringList text;
        for (const QString& name : expected)
            text << name + QStringLiteral(" of Town, ") + name.mid(1);
        QCOMPARE(words, (QStringList{text.mid(0, 3).join(' '), text.mid(3, 3).join(' '),
                                     text.mid(6, 3).join(' '), text.mid(9).join(' ')}));
    }
};

QM_TEST_MAIN_WITH(TestMergeData, qmtest::WithPdfQueueAsDefault())
#include "tst_mergedata.moc"
