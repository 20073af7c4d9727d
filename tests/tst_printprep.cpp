// The print dialog and the runs it starts, without a printer: the sheet
// picture (rectangles, colours, clicks, All and None), the count, the page
// panel's size, the printer list, and preview runs checked on the recorded
// pages (sheets used, label places, fine-tuning, centre gaps, paper,
// counters, Stop), a print run that fails, refused layouts, the transfer
// file's name and privacy, and the design clipboard that outlives the dialog.
#include "PrintingTestSupport.h"
#include "TestSupport.h"

#include "platform/Directories.h"
#include "platform/HelpViewer.h"
#include "platform/Printers.h"
#include "printing/PrinterChoice.h"
#include "printing/PrintTransferFile.h"
#include "printing/TCsvReader.h"
#include "printing/TLabelPrinter.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TPreviewForm.h"
#include "report/TFilePreview.h"
#include "report/TReportFiler.h"
#include "surface/TGQuillmarkPanel.h"

#include <cmath>
#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <stdexcept>

using namespace qm;
using namespace printtest;

namespace {

// A shown print dialog with one probe on its hidden panel: a 0.25 x 0.125
// inch black box at the label's corner.
struct TPrep
{
    // The dialog belongs to this struct and goes with it, which also makes a TPrep movable but not
    // copyable; helpers therefore take it by reference.
    std::unique_ptr<TLabelPrintPrep> D = std::make_unique<TLabelPrintPrep>();
    // A plain pointer that the struct never deletes. The probe is created with the dialog's label
    // owner, so use it only while D is alive.
    TProbe* Probe = nullptr;

    // Layout and fine-tuning are handed over and the probe is put on the panel before the dialog
    // is shown, so a test sees the dialog in its final state from the start. A failed QVERIFY in
    // here normally only leaves the constructor: the failure is recorded, but the test function
    // that made the TPrep goes on.
    explicit TPrep(const TLabelLayout& layout, const TFineTuning& fineTuning = {})
    {
        D->SetLayout(layout);
        D->FineTuning = fineTuning;
        Probe = new TProbe(D->LabelOwner());
        Probe->SetParent(D->LabelPanel);
        // At the 96 pixels per inch that init() sets, 24 x 12 pixels are 24/96 = 0.25 inch by
        // 12/96 = 0.125 inch. Another screen resolution would change the box's size on the
        // recorded pages.
        Probe->SetBounds(0, 0, 24, 12);
        D->show();
        QVERIFY(QTest::qWaitForWindowExposed(D.get()));
    }
    QImage Picture() const
    {
        // RGB32 gives every pixel full alpha, so pixel() can be compared directly with qRgb()
        // values, whatever format the grab came in.
        return D->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void ClickPosition(int index)
    {
        // at() throws for an index outside the sheet, and a negative one turns into a huge
        // unsigned number and throws as well. The click point is worked out before the click is
        // sent, so the reference is no longer needed if the click has the rectangles rebuilt.
        const TRect& r = D->LabelRects.at(std::size_t(index));
        QTest::mouseClick(D->PaintBox1, Qt::LeftButton, {},
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
};

// What is left of a preview after its window has closed. Pages is a copy of the recorded stream,
// not a pointer into the form, so tests can replay pages long after the form is gone.
struct TPreviewSeen
{
    TPageStream Pages;
    QString Caption;
};

// Presses Preview and returns what the preview window showed (nothing when
// no preview opened); DuringRun runs once the status window's run is going.
std::optional<TPreviewSeen> RunPreview(TPrep& p)
{
    // Declared before the watcher because the watcher's action writes to it by reference. It stays
    // empty when no preview form ever becomes the modal window, which is how the tests recognise a
    // refused or failed run.
    std::optional<TPreviewSeen> seen;
    TWhen preview([] { return ModalOf<TPreviewForm>() != nullptr; },
                  [&seen] {
                      // The stream and title are copied first and the form is closed afterwards;
                      // in the other order the form's contents could already be gone.
                      TPreviewForm* f = ModalOf<TPreviewForm>();
                      seen = TPreviewSeen{*f->FilePreview1->Stream(), f->windowTitle()};
                      QTest::mouseClick(f->CloseButton, Qt::LeftButton);
                  });
    // The result is read as soon as this click returns, so the whole run, the status window and
    // the preview have to happen inside it. A window that waits for an answer must be closed by a
    // watcher set up beforehand, or the click does not come back.
    QTest::mouseClick(p.D->Previewbutton, Qt::LeftButton);
    return seen;
}

// The probe boxes of page `index` of a preview, in visiting order, each
// looked for around where the layout puts its label, moved by shift(c, r)
// inches.
std::vector<QRect> Boxes(const TPageStream& pages, int index, const TLabelLayout& l,
                         const std::function<QPointF(int, int)>& shift = {})
{
    // The page is drawn once and then searched for each label. The result has NumberAcross x
    // NumberDown entries, and the label in column c of row r is entry r * NumberAcross + c.
    const QImage page = ReplayPage(pages, index);
    std::vector<QRect> boxes;
    for (int r = 0; r < l.NumberDown; ++r)
        for (int c = 0; c < l.NumberAcross; ++c) {
            // The search area travels with the expected shift. It starts 50 pixels left of and
            // above the expected corner and is 180 x 140 pixels, so a box that is slightly off is
            // still found and measured, while one far away is missed or cut.
            const QPointF s = shift ? shift(c, r) : QPointF();
            boxes.push_back(
                InkBox(page, QRect(Px(l.LeftMargin + c * l.HorizontalPitch + s.x()) - 50,
                                   Px(l.TopMargin + r * l.VerticalPitch + s.y()) - 50, 180, 140)));
        }
    return boxes;
}

// Presses Preview for a run that is to fail: once it has ended with its
// error box answered (by Boxes), "Ok" closes the status window. Gives the
// window's last status text; a test failure when the run did not end so or
// a preview window followed.
QString FailingPreview(TPrep& p, const TBoxWatcher& Boxes)
{
    QString status;
    TWhen ended(
        [&] {
            return p.D->StatusWindow() && p.D->StatusWindow()->RunEnded() && !Boxes.Texts.isEmpty();
        },
        [&] {
            status = p.D->StatusWindow()->RStatusLabel->text();
            QTest::mouseClick(p.D->StatusWindow()->CancelButton, Qt::LeftButton);
        });
    const std::optional<TPreviewSeen> seen = RunPreview(p);
    if (!ended.Done() || seen)
        QTest::qFail("the preview run did not fail as it should", __FILE__, __LINE__);
    return status;
}

// A merge data file "names.csv" of Bytes in a folder of its own, opened.
struct TMergeFile
{
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("names.csv"));
    TCsvReader Reader;
    explicit TMergeFile(const QByteArray& Bytes)
    {
        qmtest::WriteBytes(Path, Bytes);
        if (!Reader.Open(Path))
            QTest::qFail(qPrintable(Reader.Error()), __FILE__, __LINE__);
    }
};

// The end is excluded: Range(0, 12) gives 0 to 11, and from >= to gives an empty list.
std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i < to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

using TPositionsPerPage = std::vector<std::vector<int>>;
// QTest carries the values of a data row through Qt's meta types, so the types used in addColumn
// and QFETCH below are declared here.
Q_DECLARE_METATYPE(TPositionsPerPage)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(TFineTuning)

class TestPrintPrep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProbe(); }
    void init() { FreshPrintingStart(); }

    // The rectangles of the sheet picture, and their pixels.
    void pagePicture()
    {
        // The picture is drawn at 19.2 pixels per inch, and the measurements below are chosen so
        // that cutting off the fractions shows. The left margin gives 0.1875 x 19.2 = 3.6, cut to
        // 3, plus the 10 pixel border: 13. The width gives 2.625 x 19.2 = 50.4, cut to 50.
        TLabelLayout l = Layout3x10();
        l.LeftMargin = 0.1875;
        l.HorizontalPitch = 2.75;
        l.LabelWidth = 2.625;
        l.TopMargin = 0.5;
        l.VerticalPitch = 1.0;
        l.LabelHeight = 1.0;
        TPrep p(l);
        const std::vector<TRect>& r = p.D->LabelRects;
        QCOMPARE(r.size(), std::size_t(30));
        QCOMPARE(r[0].Left, 13);
        QCOMPARE(r[0].Width(), 50);
        // Each measurement is cut to whole pixels by itself before adding. The pitch is 2.75 x
        // 19.2 = 52.8, cut to 52, so column 1 starts at 13 + 52 = 65; adding first and cutting
        // afterwards would give 10 + Trunc(56.4) = 66.
        QCOMPARE(r[1].Left, 65);
        QCOMPARE(r[0].Top, 19); // Trunc(0.5 x 19.2) + 10
        QCOMPARE(r[3].Top, 38);
        // Position 29 is column 2 of row 9, and the whole-pixel pitches of 52 and 19 are
        // multiplied. That makes the left edge 13 + 104 = 117 and the top 19 + 171 = 190, where
        // unrounded arithmetic would put the top at 192.
        QCOMPARE(r[29], (TRect{13 + 2 * 52, 19 + 9 * 19, 13 + 2 * 52 + 50, 19 + 9 * 19 + 19}));

        const QImage img = p.Picture();
        const QRgb black = qRgb(0, 0, 0);
        QCOMPARE(img.pixel(10, 10), black);               // the sheet's corner
        QCOMPARE(img.pixel(10 + 163 - 1, 30), black);     // its right edge, Trunc(8.5 x 19.2)
        QCOMPARE(img.pixel(12, 30), qRgb(255, 255, 255)); // the sheet, white
        QCOMPARE(img.pixel(13, 30), black);               // a position's outline
        // The right edge is exclusive: a width of 50 from 13 makes 62 the last pixel of the
        // outline. The next column starts at 65, which leaves pixels 63 and 64 as the gap checked
        // below.
        QCOMPARE(img.pixel(13 + 49, 30), black);
        // 8421631 is 0x8080FF with red in the lowest byte, so red is 255 and green and blue are
        // 128. The next check reads the same colour with red in the highest byte, 0xFF8080, after
        // masking off the alpha.
        QCOMPARE(QColor(img.pixel(30, 30)), QColor(255, 128, 128)); // selected: 8421631
        QCOMPARE(TLabelPrintPrep::SelectedColor.rgb() & 0xFFFFFF, 0xFF8080u);
        // The gap between two columns stays white.
        QCOMPARE(img.pixel(64, 30), qRgb(255, 255, 255));
    }

    // The panel grows only in the direction where the sheet needs more room. The sheet at 19.2
    // pixels per inch needs 20 more pixels in width, and 14 + 44 + 20 more in height. Letter needs
    // 163 + 20 = 183 by 211 + 78 = 289, which fits into 219 x 294. A4 needs 224 + 78 = 302 in
    // height, so only the height changes.
    void pagePanelSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("panel");
        QTest::newRow("Letter keeps the panel") << 8.5 << 11.0 << QSize(219, 294);
        QTest::newRow("A4 is taller") << 8.27 << 11.69 << QSize(219, 224 + 14 + 44 + 20);
        QTest::newRow("Letter landscape is wider") << 11.0 << 8.5 << QSize(211 + 20, 294);
        QTest::newRow("A4 landscape") << 11.69 << 8.27 << QSize(224 + 20, 294);
    }
    void pagePanelSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        TLabelLayout l = GridLayout(3, 4);
        l.PageWidth = width;
        l.PageHeight = height;
        TPrep p(l);
        QTEST(p.D->PagePanel->size(), "panel");
        // The paint box fills the panel's height less the 14 and 44 pixels kept free, also when
        // the panel has grown. For Letter that is 294 - 58 = 236.
        QCOMPARE(p.D->PaintBox1->height(), p.D->PagePanel->height() - 14 - 44);
        // The controls stay beside the panel, all inside the dialog.
        QVERIFY(p.D->PrinterCombo->x() > p.D->PagePanel->geometry().right());
        // When the panel grows, the dialog has to grow and the controls have to move with it;
        // otherwise the button would be cut off at the dialog's edge.
        QVERIFY(p.D->rect().contains(p.D->MouseHelpButton->geometry()));
        QVERIFY(p.D->rect().contains(p.D->PagePanel->geometry()));
    }

    // Clicking toggles a position (white, then red again), one per row;
    // rectangles of two rows that overlap toggle together; the excluded
    // position receives nothing on any sheet.
    void clickingToggles()
    {
        TPrep p(GridLayout(3, 4));
        p.ClickPosition(4);
        QVERIFY(!p.D->Selected[4]);
        // A copy, because the same place is clicked and read several times below while the dialog
        // repaints.
        const TRect r = p.D->LabelRects[4];
        QCOMPARE(p.Picture().pixel(r.Left + 5, r.Top + 5), qRgb(255, 255, 255));
        p.ClickPosition(4);
        QVERIFY(p.D->Selected[4]);
        QCOMPARE(QColor(p.Picture().pixel(r.Left + 5, r.Top + 5)), QColor(255, 128, 128));
        // A right click toggles too; a click on the bare sheet changes nothing.
        QTest::mouseClick(p.D->PaintBox1, Qt::RightButton, {}, QPoint(r.Left + 2, r.Top + 2));
        QVERIFY(!p.D->Selected[4]);
        // Three pixels left of the rectangle is the gap between columns. Position 4 is still off
        // from the right click before, so exactly one false entry shows that neither it nor a
        // neighbour was touched.
        QTest::mouseClick(p.D->PaintBox1, Qt::LeftButton, {}, QPoint(r.Left - 3, r.Top + 2));
        QCOMPARE(std::count(p.D->Selected.begin(), p.D->Selected.end(), false), 1);
        // The right and bottom edges are outside.
        QTest::mouseClick(p.D->PaintBox1, Qt::LeftButton, {}, QPoint(r.Right, r.Top + 2));
        QVERIFY(!p.D->Selected[4] && p.D->Selected[5]);

        // With position 4 off, a sheet holds 11 labels, so 24 labels take 11 + 11 + 2. The last
        // sheet starts again at the first position and fills only 0 and 1.
        p.D->sNumberOfLabelsToPrint->setValue(24);
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        QCOMPARE(seen->Pages.PageCount(), 3); // 11 labels a sheet
        std::vector<int> all = Range(0, 12);
        all.erase(all.begin() + 4);
        QCOMPARE(InkedPositions(ReplayPage(seen->Pages, 0), GridLayout(3, 4)), all);
        QCOMPARE(InkedPositions(ReplayPage(seen->Pages, 1), GridLayout(3, 4)), all);
        QCOMPARE(InkedPositions(ReplayPage(seen->Pages, 2), GridLayout(3, 4)),
                 (std::vector<int>{0, 1}));

        // Half an inch is cut to a row step of 9 pixels. The click lies 2 pixels below the top of
        // row 1, so it is inside rows 0 and 1 but above row 2. In a sheet two labels wide these
        // are positions 0 and 2 of the left column, and both must change.
        TLabelLayout tight = GridLayout(2, 3);
        tight.VerticalPitch = 0.5; // rows overlap by half a label
        TPrep q(tight);
        const TRect row0 = q.D->LabelRects[0];
        const TRect row1 = q.D->LabelRects[2];
        QVERIFY(row1.Top < row0.Bottom);
        QTest::mouseClick(q.D->PaintBox1, Qt::LeftButton, {}, QPoint(row0.Left + 3, row1.Top + 2));
        QCOMPARE(q.D->Selected, (std::vector<bool>{false, true, false, true, true, true}));
    }

    void allAndNone()
    {
        TBoxWatcher boxes;
        TPrep p(GridLayout(3, 2));
        QTest::mouseClick(p.D->Selectnone, Qt::LeftButton);
        QCOMPARE(p.D->Selected, std::vector<bool>(6, false));
        QCOMPARE(p.Picture().pixel(p.D->LabelRects[5].Left + 4, p.D->LabelRects[5].Top + 4),
                 qRgb(255, 255, 255));
        // The refusal comes before any label is printed: the probe stays empty. The preview button
        // further down refuses in the same way, adding the second message and opening no preview
        // form.
        QTest::mouseClick(p.D->PrintNow, Qt::LeftButton);
        QCOMPARE(boxes.Texts, QStringList{QStringLiteral("Need at least one label selected")});
        QCOMPARE(boxes.Captions, QStringList{QStringLiteral("Information")});
        QVERIFY(p.Probe->Printed.empty());
        QVERIFY(!RunPreview(p));
        QCOMPARE(boxes.Texts.size(), 2);
        QTest::mouseClick(p.D->SelectAll, Qt::LeftButton);
        QCOMPARE(p.D->Selected, std::vector<bool>(6, true));
        p.D->sNumberOfLabelsToPrint->setValue(6);
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        QCOMPARE(InkedPositions(ReplayPage(seen->Pages, 0), GridLayout(3, 2)), Range(0, 6));
    }

    // One full sheet when the dialog opens; the count stays between runs;
    // a text that is no number counts as 1.
    void count()
    {
        {
            // A fresh dialog offers as many labels as the sheet has positions, here 3 x 10 = 30.
            TPrep p(Layout3x10());
            QCOMPARE(p.D->sNumberOfLabelsToPrint->value(), 30);
            p.D->sNumberOfLabelsToPrint->setValue(5);
            QVERIFY(RunPreview(p));
            QCOMPARE(p.D->sNumberOfLabelsToPrint->value(), 5);
            QCOMPARE(p.Probe->Printed.size(), std::size_t(5));
            // The text is put straight into the inner line edit because setText() is not held back
            // by the spin box's validator. That brings NumberOfLabels() to the texts it has to
            // replace by 1, a word and an empty field.
            p.D->sNumberOfLabelsToPrint->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
            QCOMPARE(p.D->NumberOfLabels(), 1);
            p.D->sNumberOfLabelsToPrint->findChild<QLineEdit*>()->setText(QString());
            QCOMPARE(p.D->NumberOfLabels(), 1);
            p.D->sNumberOfLabelsToPrint->setValue(9999);
            QCOMPARE(p.D->NumberOfLabels(), 9999);
            QCOMPARE(p.D->sNumberOfLabelsToPrint->minimum(), 1);
            QCOMPARE(p.D->sNumberOfLabelsToPrint->maximum(), 9999);
        }
        // The first dialog has been destroyed at the end of its block. Its count of 9999 must not
        // carry over to the new one, which starts from the layout again.
        TPrep again(Layout3x10());
        QCOMPARE(again.D->sNumberOfLabelsToPrint->value(), 30);
        QCOMPARE(again.D->Selected, std::vector<bool>(30, true));
    }

    // 2 x 10 labels at a 2.2-inch pitch on Letter: the last six rows run
    // past the sheet. Their positions are never selected, a click leaves
    // them alone, one sheet is the eight that fit, and the preview puts eight
    // labels on each page.
    void labelsOffTheSheet()
    {
        TLabelLayout l = GridLayout(2, 10);
        l.LabelWidth = l.LabelHeight = 2;
        l.HorizontalPitch = 3;
        l.VerticalPitch = 2.2f;
        TPrep p(l);
        QCOMPARE(p.D->sNumberOfLabelsToPrint->value(), 8);
        std::vector<bool> onSheet(20, false);
        std::fill(onSheet.begin(), onSheet.begin() + 8, true);
        QCOMPARE(p.D->Selected, onSheet);
        p.ClickPosition(9);
        QVERIFY(!p.D->Selected[9]);
        // The picture hatches the positions that would not print.
        const QImage picture = p.Picture();
        const auto grey = [&](int i) {
            const TRect r = p.D->LabelRects[std::size_t(i)];
            int n = 0;
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
                for (int x = r.Left + 2; x < r.Right - 2; ++x)
                    n += picture.pixel(x, y) == QColor(Qt::gray).rgb();
            return n;
        };
        QCOMPARE(grey(7), 0);
        QVERIFY(grey(8) > 20 && grey(9) > 20);
        QTest::mouseClick(p.D->Selectnone, Qt::LeftButton);
        QTest::mouseClick(p.D->SelectAll, Qt::LeftButton);
        QCOMPARE(p.D->Selected, onSheet);
        p.D->sNumberOfLabelsToPrint->setValue(20);
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        QCOMPARE(seen->Pages.PageCount(), 3);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(InkedPositions(ReplayPage(seen->Pages, k), l),
                     k < 2 ? Range(0, 8) : Range(0, 4));
        QCOMPARE(p.Probe->Printed.size(), std::size_t(20));
    }

    // Sheets used and positions filled: row by row, only selected positions,
    // a new sheet only while labels are due.
    void sheetsAndPositions_data()
    {
        // An empty "selected" list means that the test clicks nothing and all positions stay
        // selected. Each entry of "pages" lists the positions expected on one sheet, so 5 labels
        // on positions 0 and 5 make two sheets of two and a third with position 0 alone.
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<std::vector<int>>("selected");
        QTest::addColumn<int>("labels");
        QTest::addColumn<TPositionsPerPage>("pages");
        QTest::newRow("30 on 3 x 10")
            << 3 << 10 << std::vector<int>{} << 30 << TPositionsPerPage{Range(0, 30)};
        QTest::newRow("31 on 3 x 10")
            << 3 << 10 << std::vector<int>{} << 31 << TPositionsPerPage{Range(0, 30), {0}};
        QTest::newRow("60 on 3 x 10, no blank third")
            << 3 << 10 << std::vector<int>{} << 60 << TPositionsPerPage{Range(0, 30), Range(0, 30)};
        QTest::newRow("0 and 5 on 3 x 2, 5 labels")
            << 3 << 2 << std::vector<int>{0, 5} << 5 << TPositionsPerPage{{0, 5}, {0, 5}, {0}};
        QTest::newRow("last position only")
            << 3 << 2 << std::vector<int>{5} << 2 << TPositionsPerPage{{5}, {5}};
        QTest::newRow("one label") << 3 << 10 << std::vector<int>{} << 1 << TPositionsPerPage{{0}};
    }
    void sheetsAndPositions()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(std::vector<int>, selected);
        QFETCH(int, labels);
        QFETCH(TPositionsPerPage, pages);
        TLabelLayout l = GridLayout(across, down);
        // Row 9 starts at 0.4 + 9 x 1.0 = 9.4 inches, which keeps the tenth row on an 11 inch
        // sheet.
        l.VerticalPitch = 1.0; // ten rows fit on Letter
        l.TopMargin = 0.4;
        TPrep p(l);
        // Everything is switched off first, so each click below switches exactly one position on.
        if (!selected.empty()) {
            QTest::mouseClick(p.D->Selectnone, Qt::LeftButton);
            for (int i : selected)
                p.ClickPosition(i);
        }
        p.D->sNumberOfLabelsToPrint->setValue(labels);
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        QCOMPARE(seen->Pages.PageCount(), int(pages.size()));
        for (std::size_t k = 0; k < pages.size(); ++k)
            QCOMPARE(InkedPositions(ReplayPage(seen->Pages, int(k)), l), pages[k]);
        QCOMPARE(seen->Caption, QStringLiteral("Preview Page 1 of %1 ( 100% )").arg(pages.size()));
        // The label origins handed to the objects, in visiting order.
        std::vector<QPointF> expected;
        // The expected top is 0.4f, not 0.4: the two differ by about 6e-9, which is more than the
        // comparison of points tolerates. The other numbers have exact binary forms. As an
        // example, position 5 of a sheet three across is column 2 of row 1: 0.5 + 2 x 2.5 = 5.5
        // and 0.4f + 1.0.
        for (const std::vector<int>& page : pages)
            for (int i : page)
                expected.push_back(QPointF(0.5 + (i % across) * 2.5, 0.4f + (i / across) * 1.0));
        QCOMPARE(p.Probe->Origins, expected);
    }

    // The fine-tuning moves the labels on the recorded pages: nudges move
    // every label, spacings move row r (column c) by r (c) steps of 1/32".
    void fineTuning_data()
    {
        // The four numbers of the tuning are, in order, top margin, left margin, vertical spacing
        // and horizontal spacing, in steps of 1/32 inch. The columns after it give the expected
        // movement in inches: per column, per row, and for every label in x and in y.
        QTest::addColumn<TFineTuning>("tuning");
        QTest::addColumn<double>("dxPerColumn");
        QTest::addColumn<double>("dyPerRow");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("top margin +4: every label 1/8 inch lower")
            << TFineTuning{4, 0, 0, 0} << 0.0 << 0.0 << 0.0 << 0.125;
        QTest::newRow("top margin +3") << TFineTuning{3, 0, 0, 0} << 0.0 << 0.0 << 0.0 << 3 / 32.0;
        QTest::newRow("left margin -5")
            << TFineTuning{0, -5, 0, 0} << 0.0 << 0.0 << -5 / 32.0 << 0.0;
        QTest::newRow("vertical spacing -2")
            << TFineTuning{0, 0, -2, 0} << 0.0 << -2 / 32.0 << 0.0 << 0.0;
        QTest::newRow("vertical spacing -1: last row 9/32 higher")
            << TFineTuning{0, 0, -1, 0} << 0.0 << -1 / 32.0 << 0.0 << 0.0;
        QTest::newRow("horizontal spacing +8")
            << TFineTuning{0, 0, 0, 8} << 8 / 32.0 << 0.0 << 0.0 << 0.0;
        // The effects add up. The last label, column 2 of row 9, moves 8/32 - 2/32 = 6/32 inch to
        // the right and -8/32 + 9/32 = 1/32 inch down.
        QTest::newRow("all four") << TFineTuning{-8, 8, 1, -1} << -1 / 32.0 << 1 / 32.0 << 8 / 32.0
                                  << -8 / 32.0;
    }
    void fineTuning()
    {
        QFETCH(TFineTuning, tuning);
        QFETCH(double, dxPerColumn);
        QFETCH(double, dyPerRow);
        QFETCH(double, dx);
        QFETCH(double, dy);
        const TLabelLayout l = Layout3x10();
        // The same sheet is run without tuning and then with it, and only the difference is
        // judged. The absolute place of the labels, including any constant offset of the page,
        // drops out.
        TPrep plain(l);
        const std::optional<TPreviewSeen> before = RunPreview(plain);
        TPrep tuned(l, tuning);
        const std::optional<TPreviewSeen> after = RunPreview(tuned);
        QVERIFY(before && after);
        const auto shift = [&](int c, int r) {
            return QPointF(dx + c * dxPerColumn, dy + r * dyPerRow);
        };
        const std::vector<QRect> a = Boxes(before->Pages, 0, l);
        const std::vector<QRect> b = Boxes(after->Pages, 0, l, shift);
        for (int i = 0; i < 30; ++i) {
            const int c = i % 3;
            const int r = i / 3;
            QVERIFY2(!a[std::size_t(i)].isEmpty() && !b[std::size_t(i)].isEmpty(),
                     qPrintable(QString::number(i)));
            // The wanted movement is kept as a fraction of a pixel, while the measured boxes have
            // whole-pixel edges. One pixel of tolerance on each axis covers that rounding.
            const double wantX = shift(c, r).x() * Dpi;
            const double wantY = shift(c, r).y() * Dpi;
            const QPoint moved = b[std::size_t(i)].topLeft() - a[std::size_t(i)].topLeft();
            QVERIFY2(std::abs(moved.x() - wantX) <= 1 && std::abs(moved.y() - wantY) <= 1,
                     qPrintable(QStringLiteral("label %1 moved by %2, %3 instead of %4, %5")
                                    .arg(i)
                                    .arg(moved.x())
                                    .arg(moved.y())
                                    .arg(wantX)
                                    .arg(wantY)));
            // A label has to be moved as a whole. Comparing sizes catches a shift that reaches
            // only one edge of the box and stretches it.
            const QSize grown = b[std::size_t(i)].size() - a[std::size_t(i)].size();
            QVERIFY(std::abs(grown.width()) <= 1 && std::abs(grown.height()) <= 1);
        }
        // The sheet picture does not show the fine-tuning.
        QCOMPARE(tuned.D->LabelRects, plain.D->LabelRects);
    }

    // Positive centre gaps move the right-hand columns (c >= across div 2)
    // and the lower rows (r >= down div 2); gaps of 0 or less move nothing.
    void centreGaps_data()
    {
        // The moved columns and rows follow from whole-number division: 3 across gives 3 / 2 = 1,
        // so columns 1 and 2 move; 1 across gives 0, so the only column moves. The value 99 is
        // beyond any index used here and means that nothing moves.
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<double>("gapAcross");
        QTest::addColumn<double>("gapDown");
        QTest::addColumn<int>("firstMovedColumn");
        QTest::addColumn<int>("firstMovedRow");
        QTest::newRow("2 across, 0.25") << 2 << 2 << 0.25 << 0.0 << 1 << 99;
        QTest::newRow("3 across: columns 1 and 2") << 3 << 2 << 0.25 << 0.0 << 1 << 99;
        QTest::newRow("1 across: every label") << 1 << 2 << 0.25 << 0.0 << 0 << 99;
        QTest::newRow("gap 0 moves nothing") << 2 << 2 << 0.0 << 0.0 << 99 << 99;
        QTest::newRow("negative gap moves nothing") << 2 << 2 << -0.25 << -0.5 << 99 << 99;
        QTest::newRow("4 down, 0.5: rows 2 and 3") << 2 << 4 << 0.0 << 0.5 << 99 << 2;
    }
    void centreGaps()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(double, gapAcross);
        QFETCH(double, gapDown);
        QFETCH(int, firstMovedColumn);
        QFETCH(int, firstMovedRow);
        TLabelLayout l = GridLayout(across, down);
        l.HorizontalPitch = 2.75;
        TPrep plain(l);
        const std::optional<TPreviewSeen> before = RunPreview(plain);
        // The layout is changed only after the plain run has finished, so the two dialogs differ
        // in nothing but the gaps.
        l.CentreGapAcross = gapAcross;
        l.CentreGapDown = gapDown;
        TPrep split(l);
        const std::optional<TPreviewSeen> after = RunPreview(split);
        QVERIFY(before && after);
        l.CentreGapAcross = l.CentreGapDown = 0;
        const auto shift = [&](int c, int r) {
            return QPointF(c >= firstMovedColumn ? gapAcross : 0, r >= firstMovedRow ? gapDown : 0);
        };
        const std::vector<QRect> a = Boxes(before->Pages, 0, l);
        // Boxes() works from margins and pitches alone and knows nothing of gaps. The expected gap
        // therefore has to come in through the shift.
        const std::vector<QRect> b = Boxes(after->Pages, 0, l, shift);
        for (int i = 0; i < across * down; ++i) {
            const QPoint want(Px(shift(i % across, i / across).x()),
                              Px(shift(i % across, i / across).y()));
            QVERIFY(!b[std::size_t(i)].isEmpty());
            const QPoint moved = b[std::size_t(i)].topLeft() - a[std::size_t(i)].topLeft();
            // The errors in x and y are added here, so a label may be one pixel off in one
            // direction but not in both.
            QVERIFY2((moved - want).manhattanLength() <= 1,
                     qPrintable(QStringLiteral("label %1 moved by %2, %3")
                                    .arg(i)
                                    .arg(moved.x())
                                    .arg(moved.y())));
        }
    }

    void paper_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSizeF>("sheet");
        QTest::newRow("LTR") << "LTR" << QSizeF(8.5, 11);
        QTest::newRow("LTRL") << "LTRL" << QSizeF(11, 8.5);
        QTest::newRow("A4") << "A4" << QSizeF(8.27, 11.69);
        QTest::newRow("A4L: A4 landscape") << "A4L" << QSizeF(11.69, 8.27);
        QTest::newRow("A5") << "A5" << QSizeF(5.83, 8.27);
    }
    void paper()
    {
        QFETCH(QString, code);
        QFETCH(QSizeF, sheet);
        TPrep p(GridLayout(2, 2, code));
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        // The expected sizes are rounded to hundredths of an inch, while A4 is about 8.268 x
        // 11.693 inches. The tolerance of 0.01 takes up that difference.
        QVERIFY2(std::abs(seen->Pages.PageSizeInches.width() - sheet.width()) < 0.01 &&
                     std::abs(seen->Pages.PageSizeInches.height() - sheet.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2")
                                .arg(seen->Pages.PageSizeInches.width())
                                .arg(seen->Pages.PageSizeInches.height())));
    }

    // A paper code outside the five leaves the paper as the device has it.
    void unknownPaperCode()
    {
        TPrep p(GridLayout(2, 2, QStringLiteral("B5")));
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        // A bare report that sets no paper and prints nothing shows the size the recording device
        // has by itself. Comparing with it avoids writing down a size that depends on the machine.
        TReportFiler plain;
        plain.OnPrint = [](TReport&) {};
        QVERIFY(plain.Execute());
        QVERIFY(seen);
        QCOMPARE(seen->Pages.PageSizeInches, plain.Stream()->PageSizeInches);
    }

    // Every run starts the counters again; unselected positions do not count.
    void countersRestartPerRun()
    {
        TPrep p(Layout3x10());
        // Position 1 is switched off, so the five labels go to positions 0, 2, 3, 4 and 5. The
        // numbers still run from 1000 to 1004 without a hole.
        p.ClickPosition(1);
        p.D->sNumberOfLabelsToPrint->setValue(5);
        QVERIFY(RunPreview(p));
        QCOMPARE(p.Probe->Printed, (std::vector<int>{1000, 1001, 1002, 1003, 1004}));
        // The probe keeps adding to its list across runs, so the second run shows up as the same
        // five numbers appended to the first five.
        QVERIFY(RunPreview(p));
        QCOMPARE(p.Probe->Printed,
                 (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1000, 1001, 1002, 1003, 1004}));
        // The panel is printing only while a run goes on; a preview marks it.
        QVERIFY(!p.D->LabelPanel->Printing);
        QVERIFY(p.D->LabelPanel->PreviewMode);
    }

    // The status window of a preview: its captions, the progress text,
    // Stop during 500 labels, the final status, and the preview of the
    // pages made so far after "Ok".
    void stopDuringPreview()
    {
        TPrep p(Layout3x10());
        p.D->sNumberOfLabelsToPrint->setValue(500);
        QString title, button, progress, finalStatus, finalButton;
        bool printingFlag = false;
        // Called from within the run after a label has been printed. It acts at exactly 65 labels,
        // which is once in this run: two full sheets of 30 and 5 labels on the third, hence "page
        // 3" in all the texts below.
        p.Probe->OnPrinted = [&]() {
            if (p.Probe->Printed.size() != 65)
                return;
            TLabelPrinter* s = p.D->StatusWindow();
            title = s->windowTitle();
            button = s->CancelButton->text();
            progress = s->RStatusLabel->text();
            printingFlag = p.D->LabelPanel->Printing;
            // The click arrives through the events the run lets through.
            QMetaObject::invokeMethod(s->CancelButton, "click", Qt::QueuedConnection);
        };
        // The status window exists only around a run, so the pointer is tested before RunEnded()
        // is asked. The action then presses "Ok", without which a stopped run would wait for good
        // and RunPreview() would not return.
        TWhen ended([&] { return p.D->StatusWindow() && p.D->StatusWindow()->RunEnded(); },
                    [&] {
                        TLabelPrinter* s = p.D->StatusWindow();
                        finalStatus = s->RStatusLabel->text();
                        finalButton = s->CancelButton->text();
                        QVERIFY(s->isVisible()); // it waits for "Ok"
                        QTest::mouseClick(s->CancelButton, Qt::LeftButton);
                    });
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QCOMPARE(title, QStringLiteral("Preview Status"));
        QCOMPARE(button, QStringLiteral("Stop"));
        QCOMPARE(progress, QStringLiteral("Preparing Preview Page 3\n\n"));
        QVERIFY(printingFlag);
        // The stop takes effect before the next label: none of the remaining 435 is printed.
        QCOMPARE(p.Probe->Printed.size(), std::size_t(65));
        QCOMPARE(finalStatus, QStringLiteral("\nPreview Stopped at page 3!"));
        QCOMPARE(finalButton, QStringLiteral("Ok"));
        QVERIFY(seen);
        QCOMPARE(seen->Pages.PageCount(), 3);
        QCOMPARE(seen->Caption, QStringLiteral("Preview Page 1 of 3 ( 100% )"));
        // The page that was begun is kept with what it has: 65 - 2 x 30 = 5 labels.
        QCOMPARE(InkedPositions(ReplayPage(seen->Pages, 2), Layout3x10()).size(), std::size_t(5));
    }

    // A completed preview closes its status window by itself, showing the
    // last progress text; Escape during it stops it like the button.
    void completedPreviewClosesItself()
    {
        // 31 labels need a second sheet, so the last progress text names page 2.
        TPrep p(Layout3x10());
        p.D->sNumberOfLabelsToPrint->setValue(31);
        QString lastStatus;
        bool closedAlone = false;
        // Nothing here clicks: the window's end is its own.
        p.Probe->OnPrinted = [&]() {
            // The status window can be reached only while the run is going, so the connection is
            // made from the first label. Without the test for the first label it would be made 31
            // times.
            TLabelPrinter* s = p.D->StatusWindow();
            if (p.Probe->Printed.size() == 1)
                connect(s, &QDialog::finished, s, [&, s]() {
                    lastStatus = s->RStatusLabel->text();
                    closedAlone = s->RunEnded();
                });
        };
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        QVERIFY(closedAlone);
        QCOMPARE(lastStatus, QStringLiteral("Preparing Preview Page 2\n\n"));

        // The same dialog and probe are used again, and the new handler replaces the one that made
        // the connection.
        p.D->sNumberOfLabelsToPrint->setValue(300);
        p.Probe->OnPrinted = [&]() {
            // The list still holds the 31 labels of the first run, so this is the 40th label of
            // the second run, which lies on page 2. The key is sent from a timer so that it
            // arrives through the event loop like a real key press, not from inside the printing
            // of a label.
            if (p.Probe->Printed.size() == 31 + 40)
                QTimer::singleShot(0, p.D->StatusWindow(),
                                   [&]() { QTest::keyClick(p.D->StatusWindow(), Qt::Key_Escape); });
        };
        TWhen stopped([&] { return p.D->StatusWindow() && p.D->StatusWindow()->RunEnded(); },
                      [&] {
                          lastStatus = p.D->StatusWindow()->RStatusLabel->text();
                          QTest::mouseClick(p.D->StatusWindow()->CancelButton, Qt::LeftButton);
                      });
        const std::optional<TPreviewSeen> second = RunPreview(p);
        QCOMPARE(lastStatus, QStringLiteral("\nPreview Stopped at page 2!"));
        QVERIFY(second);
        QCOMPARE(second->Pages.PageCount(), 2);
    }

    // A print run whose printer cannot be opened reads as cancelled, shows
    // its error once (the window's next activation starts nothing), and no
    // preview follows. The run goes to the printer chosen for the kit.
    void failedPrintRun()
    {
        TBoxWatcher boxes;
        // Set before the dialog is made, so the run starts with a printer that does not exist.
        // init() clears the name again for the next test.
        SetCurrentPrinterName(QStringLiteral("NoSuchQmPrinter"));
        TPrep p(GridLayout(2, 2));
        QString status, button, title;
        TWhen ended(
            [&] {
                // Both conditions are needed: the run must have ended and its message must have
                // been recorded, or the texts could be read too early.
                return p.D->StatusWindow() && p.D->StatusWindow()->RunEnded() &&
                       !boxes.Texts.isEmpty();
            },
            [&] {
                TLabelPrinter* s = p.D->StatusWindow();
                // The window is activated again, once through the window system and once by a
                // direct call, and gets 50 ms. If activation started a second run, its error would
                // appear as a second entry in boxes.Texts.
                s->activateWindow();
                s->FormActivate();
                QTest::qWait(50);
                status = s->RStatusLabel->text();
                button = s->CancelButton->text();
                title = s->windowTitle();
                QTest::mouseClick(s->CancelButton, Qt::LeftButton);
            });
        // Expected never to fire. If a preview did open, it would be closed here, so the test
        // fails at the check below instead of hanging.
        TWhen preview([] { return ModalOf<TPreviewForm>() != nullptr; },
                      [] { ModalOf<TPreviewForm>()->reject(); });
        QTest::mouseClick(p.D->PrintNow, Qt::LeftButton);
        QVERIFY(ended.Done());
        QVERIFY(!preview.Done());
        QCOMPARE(status, QStringLiteral("\nLabel Print Canceled!"));
        QCOMPARE(button, QStringLiteral("Ok"));
        QCOMPARE(title, QStringLiteral("Print Status "));
        QCOMPARE(boxes.Texts,
                 QStringList{QStringLiteral("The printer \"NoSuchQmPrinter\" is not installed.")});
        QVERIFY(p.Probe->Printed.empty());
        QVERIFY(!p.D->LabelPanel->Printing);
        QVERIFY(p.D->isVisible()); // the dialog stays open
    }

    // A merged preview: the records in the file's order, each on
    // MergeCopies labels in a row, at the selected positions; the panel's
    // own record is back afterwards.
    void mergedPreview()
    {
        TMergeFile data("Name\nAnn\nBo\nCy\n");
        TPrep p(GridLayout(2, 2));
        p.ClickPosition(1); // position 2 is left out
        p.D->MergeData = &data.Reader;
        p.D->MergeRecords = data.Reader.CountRecords();
        p.D->MergeCopies = 2;
        std::vector<qint64> records;
        p.Probe->OnPrinted = [&]() {
            const TMergeRecord* r = p.D->LabelPanel->MergeRecord();
            records.push_back(r ? r->Number() : 0);
        };
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        QCOMPARE(records, (std::vector<qint64>{1, 1, 2, 2, 3, 3}));
        QCOMPARE(seen->Pages.PageCount(), 2);
        QCOMPARE(InkedPositions(ReplayPage(seen->Pages, 1), GridLayout(2, 2)),
                 (std::vector<int>{0, 2, 3}));
        QVERIFY(!p.D->LabelPanel->MergeRecord());

        // More labels than a print run prints: refused before anything runs
        // (a preview shows the first labels, tst_mergedata).
        TBoxWatcher boxes;
        p.D->MergeRecords = 500001;
        TWhen status([&] { return p.D->StatusWindow() != nullptr; }, [] {});
        QTest::mouseClick(p.D->PrintNow, Qt::LeftButton);
        QTRY_COMPARE(boxes.Texts.size(), 1);
        QVERIFY(boxes.Texts.first().startsWith(QStringLiteral("500001 records of 2 copies")));
        QVERIFY(!status.Done());
    }

    // Data cut while a merged preview runs: the run fails with the data's
    // message and no preview follows.
    void mergedPreviewDataCut()
    {
        TBoxWatcher boxes;
        TMergeFile data("Name\nAnn\nBo\n");
        TPrep p(GridLayout(2, 2));
        p.D->MergeData = &data.Reader;
        p.D->MergeRecords = 2;
        p.Probe->OnPrinted = [&]() { QFile::resize(data.Path, 5); };
        QCOMPARE(FailingPreview(p, boxes), QStringLiteral("\nLabel Preview Canceled!"));
        QCOMPARE(boxes.Texts, QStringList{QStringLiteral("The data file \"names.csv\" changed or "
                                                         "went away while it was being read.")});
    }

    // A preview run that fails reads as a cancelled preview, shows its
    // error once, and no preview window follows.
    void failedPreviewRun()
    {
        TBoxWatcher boxes;
        TPrep p(GridLayout(2, 2));
        p.Probe->OnPrinted = [] { throw std::runtime_error("The probe cannot print."); };
        QCOMPARE(FailingPreview(p, boxes), QStringLiteral("\nLabel Preview Canceled!"));
        QCOMPARE(boxes.Texts, QStringList{QStringLiteral("The probe cannot print.")});
        QCOMPARE(p.Probe->Printed.size(), std::size_t(1));
        QVERIFY(p.D->isVisible());
    }

    // The preview shows what will print: with outlines and mirror ticked,
    // each label has its outline and the probe's box (24 x 12 pixels at the
    // label's top-left corner) sits at its top-right corner instead.
    void previewShowsThePrintOptions()
    {
        TLabelLayout l = GridLayout(2, 1);
        l.LabelShape = QStringLiteral("SR");
        TPrep p(l);
        QTest::mouseClick(p.D->OutlinesCheck, Qt::LeftButton);
        QTest::mouseClick(p.D->MirrorCheck, Qt::LeftButton);
        p.D->sNumberOfLabelsToPrint->setValue(1);
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        const QImage page = ReplayPage(seen->Pages, 0);
        // The outline: the label's four edges and nothing inside but the box.
        const QRect outline = InkBox(page, QRect(Px(0.4), Px(0.4), Px(2.2), Px(1.2)));
        QVERIFY2(std::abs(outline.left() - Px(0.5)) <= 1 &&
                     std::abs(outline.top() - Px(0.5)) <= 1 &&
                     std::abs(outline.right() + 1 - Px(2.5)) <= 1 &&
                     std::abs(outline.bottom() + 1 - Px(1.5)) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(outline.x())
                                .arg(outline.y())
                                .arg(outline.width())
                                .arg(outline.height())));
        // Inside the outline's pixels: the box reaches them on the right.
        const QRect box = InkBox(page, QRect(Px(0.5) + 2, Px(0.5) + 2, Px(2) - 4, Px(1) - 4));
        QVERIFY2(std::abs(box.right() + 1 - Px(2.5)) <= 3 &&
                     std::abs(box.width() - Px(0.25)) <= 3 && std::abs(box.top() - Px(0.5)) <= 3,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
        // The second position printed nothing.
        QVERIFY(InkBox(page, QRect(Px(2.9), Px(0.4), Px(2.2), Px(1.2))).isEmpty());
    }

    // With "PDF file…" chosen the preview of a stock without a named paper
    // shows the page the file gets: the stock's sheet, either way round.
    void previewOfAPdfHasTheStocksSheet_data()
    {
        QTest::addColumn<QSizeF>("sheet");
        QTest::newRow("4 x 6") << QSizeF(4, 6);
        QTest::newRow("6 x 4") << QSizeF(6, 4);
    }
    void previewOfAPdfHasTheStocksSheet()
    {
        QFETCH(QSizeF, sheet);
        TLabelLayout l = GridLayout(1, 1, QString());
        l.PageWidth = sheet.width();
        l.PageHeight = sheet.height();
        TPrep p(l);
        p.D->ChoosePdfFile();
        const std::optional<TPreviewSeen> seen = RunPreview(p);
        QVERIFY(seen);
        QCOMPARE(seen->Pages.PageSizeInches, sheet);
    }

    // The printer list comes from the spooler with the current printer
    // selected; choosing one makes it current for later dialogs too.
    void printerList()
    {
        TPrep p(GridLayout(2, 2));
        QStringList listed;
        for (int i = 0; i < p.D->PrinterCombo->count(); ++i)
            listed << p.D->PrinterCombo->itemText(i);
        // The printers, then the PDF file.
        QCOMPARE(listed.takeLast(), TLabelPrintPrep::PdfChoiceText);
        QCOMPARE(listed, InstalledPrinters());
        if (listed.isEmpty()) {
            QVERIFY(p.D->PdfChosen());
            QSKIP("no printer installed: the choice cannot be tried");
        }
        QCOMPARE(p.D->PrinterCombo->currentText(),
                 DefaultPrinterName().isEmpty() ? listed.first() : DefaultPrinterName());
        const int last = int(listed.size()) - 1;
        p.D->PrinterCombo->setCurrentIndex(last);
        emit p.D->PrinterCombo->activated(last);
        QCOMPARE(CurrentPrinterName(), listed.last());
        TPrep later(GridLayout(2, 2));
        QCOMPARE(later.D->PrinterCombo->currentText(), listed.last());
    }

    void refusedLayouts_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("The label layout has no label positions to print.");
        const QString many =
            QStringLiteral("The label layout has more label positions than can be printed.");
        QTest::newRow("0 across") << 0 << 10 << 0.5 << none;
        QTest::newRow("-1 down") << 3 << -1 << 0.5 << none;
        QTest::newRow("200 x 200") << 200 << 200 << 0.5 << many;
        // The product is 10^18, far beyond a 32-bit int. The check has to give the "more label
        // positions" message here too, not one based on a wrapped number.
        QTest::newRow("a billion across") << 1000000000 << 1000000000 << 0.5 << many;
        // Comparisons with NaN are false, so a plain test for "too small" or "too large" would let
        // this margin through.
        QTest::newRow("margin not a number")
            << 3 << 10 << std::nan("") << "The label layout's measurements are not valid.";
    }
    void refusedLayouts()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(double, margin);
        TBoxWatcher boxes;
        TLabelLayout l = GridLayout(3, 10);
        l.NumberAcross = across;
        l.NumberDown = down;
        l.TopMargin = margin;
        // The rule is asked directly first, then the same text is expected from the dialog.
        QTEST(TPrintJob::LayoutProblem(l), "message");
        TPrep p(l);
        // The dialog can be opened even with a refused layout, so it must limit what it allocates:
        // at most 200 x 200 = 40000 entries, also for the layout with a billion columns.
        QVERIFY(p.D->Selected.size() <= std::size_t(200 * 200));
        QVERIFY(p.D->LabelRects.size() <= std::size_t(200 * 200));
        QTest::mouseClick(p.D->PrintNow, Qt::LeftButton);
        // Print and preview each refuse with one message, which makes the two texts counted below.
        QVERIFY(!RunPreview(p));
        QTEST(boxes.Texts.value(0), "message");
        QCOMPARE(boxes.Texts.size(), 2);
        QVERIFY(p.Probe->Printed.empty());
    }

    // QM0.TMP, then QM1.TMP while QM0.TMP is there; created exclusively and
    // for the user alone; a planted link is passed over, not written through.
    void transferFileNames()
    {
        QTemporaryDir tmp;
        // The folder is passed with its closing slash, and the returned name is expected to be
        // just this text followed by the file name.
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString first = CreatePrintTransferFile(dir);
        QCOMPARE(first, dir + QStringLiteral("QM0.TMP"));
        QVERIFY(QFile::exists(first));
        QCOMPARE(QFile::permissions(first) &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(QFile::permissions(first).testFlag(QFile::WriteOwner));
        QCOMPARE(CreatePrintTransferFile(dir), dir + QStringLiteral("QM1.TMP"));
        QVERIFY(QFile::remove(first));
        // The search starts again at 0 each time, so a removed file's number is the next one used,
        // even though QM1.TMP still exists.
        QCOMPARE(CreatePrintTransferFile(dir), dir + QStringLiteral("QM0.TMP"));

        const QString target = tmp.filePath(QStringLiteral("victim"));
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
        victim.close();
        // QM0.TMP and QM1.TMP exist at this point, so these two links are next in line. QM2.TMP
        // leads to a real file; QM3.TMP leads nowhere, and QFile::exists() reports such a link as
        // absent. Looking for a free name that way would pick it and create "nowhere" through the
        // link.
        QVERIFY(QFile::link(target, dir + QStringLiteral("QM2.TMP")));
        QVERIFY(
            QFile::link(tmp.filePath(QStringLiteral("nowhere")), dir + QStringLiteral("QM3.TMP")));
        QCOMPARE(CreatePrintTransferFile(dir), dir + QStringLiteral("QM4.TMP"));
        QFile check(target);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("keep"));
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("nowhere"))));

        // A folder that cannot exist fails at once with a message.
        QFile blocker(tmp.filePath(QStringLiteral("file")));
        // A plain file stands where the path needs a folder, so no number could ever succeed. The
        // call has to throw and not go on counting.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, CreatePrintTransferFile(tmp.filePath(QStringLiteral("file/sub/"))));
    }

    // The hidden panel goes with the dialog, but the design clipboard (and
    // the spare file) the main window's panel shares stay, byte for byte.
    void clipboardOutlivesTheDialog()
    {
        const QString clipboard = UserDirectory() + QStringLiteral("Clipbrd.tmp");
        const QString spare = UserDirectory() + QStringLiteral("TempFile.tmp");
        // QVERIFY inside this lambda leaves only the lambda, so a failed write is recorded but the
        // test goes on. The file is closed when f goes out of scope, before anyone reads it.
        auto write = [](const QString& name, const QByteArray& bytes) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // A missing file reads as empty. That is enough here because the expected contents are not
        // empty.
        auto read = [](const QString& name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // A bare design panel removes them when it goes ...
        write(clipboard, "clip");
        {
            // Created and destroyed at once: only the destructor's effect on the clipboard file
            // matters. This shows that the files are really at risk when a design panel goes, so
            // the second half proves something.
            TGQuillmarkPanel bare(nullptr);
        }
        QVERIFY(!QFile::exists(clipboard));
        // ... the print dialog's does not.
        write(clipboard, "design clipboard");
        write(spare, "spare");
        {
            // The dialog and its panel are destroyed at the end of this block, after a full
            // preview run and before the files are read back.
            TPrep p(Layout3x10());
            QVERIFY(RunPreview(p));
        }
        QCOMPARE(read(clipboard), QByteArray("design clipboard"));
        QCOMPARE(read(spare), QByteArray("spare"));
        // No file matching *.kept-* may remain in the user's folder once the dialog is gone.
        QCOMPARE(QDir(UserDirectory()).entryList({QStringLiteral("*.kept-*")}, QDir::Files),
                 QStringList());
    }

    void closeAndHelp()
    {
        TPrep p(Layout3x10());
        QCOMPARE(p.D->windowTitle(), QStringLiteral("Labels Print"));
        QCOMPARE(p.D->OKButton->text(), QStringLiteral("&Cancel"));
        QTest::mouseClick(p.D->Helpbutton, Qt::LeftButton);
        // Waits in a loop, because the help window may appear only after some events. The pointer
        // is tested first since there may be no window yet.
        QTRY_VERIFY(HelpViewerWindow() && HelpViewerWindow()->isVisible());
        HelpViewerWindow()->close();
        QVERIFY(p.D->isVisible());
        // The button called OKButton carries the text "&Cancel" and has to end the dialog as
        // rejected, as the result below shows.
        QTest::mouseClick(p.D->OKButton, Qt::LeftButton);
        QVERIFY(!p.D->isVisible());
        QCOMPARE(p.D->result(), int(QDialog::Rejected));
        TPrep q(Layout3x10());
        // A second dialog is needed because the first is closed by now; Escape must close it just
        // like the button.
        QTest::keyClick(q.D.get(), Qt::Key_Escape);
        QVERIFY(!q.D->isVisible());
    }
};

QM_TEST_MAIN_WITH(TestPrintPrep, qmtest::WithPdfQueueAsDefault())
#include "tst_printprep.moc"
