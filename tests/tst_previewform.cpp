// The preview window on real widgets: the first activation with its zoom,
// the caption after every page and zoom change, the page buttons (hidden for
// one page), zooming by buttons and by clicks on the page, the arrow keys,
// and the window placement kept in the preferences between two previews.
#include "TestSupport.h"

#include "platform/IniFile.h"
#include "platform/WindowPlacement.h"
#include "printing/TPreviewForm.h"
#include "report/TFilePreview.h"
#include "report/TPageStream.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace qm;

namespace {

constexpr int kDpi = 300;
const QColor kPageColour[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};

// Page k (from 1) is filled with its own colour over the sheet's middle.
std::shared_ptr<TPageStream> MakeStream(int pages)
{
    auto stream = std::make_shared<TPageStream>();
    stream->PageSizeInches = QSizeF(8.5, 11);
    stream->DotsPerInch = kDpi;
    for (int k = 1; k <= pages; ++k) {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRect(kDpi, kDpi, 65 * kDpi / 10, 9 * kDpi), kPageColour[(k - 1) % 3]);
        painter.end();
        picture.setBoundingRect(QRect(0, 0, 85 * kDpi / 10, 11 * kDpi));
        stream->Pages.push_back(picture);
    }
    return stream;
}

// A preview as the print run opens it: the stream, 100 %, then shown.
struct TShown
{
    std::unique_ptr<TPreviewForm> Form = std::make_unique<TPreviewForm>();
    explicit TShown(int pages, int initialZoom = 100)
    {
        Form->SetStream(MakeStream(pages));
        Form->InitialZoom = initialZoom;
        Form->setWindowTitle(QStringLiteral("Preview Labels"));
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }
    TFilePreview& Preview() const { return *Form->FilePreview1; }
    // The colour in the middle of the page image.
    QColor Middle() const
    {
        QWidget* image = Preview().PageImage();
        return QColor(image->grab().toImage().pixel(image->width() / 2, image->height() / 2));
    }
};

} // namespace

class TestPreviewForm : public QObject
{
    Q_OBJECT
private slots:
    void init() { qmtest::FreshStart(); }

    void firstActivation_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("pageButtons");
        QTest::newRow("one page") << 1 << false;
        QTest::newRow("three pages") << 3 << true;
    }
    void firstActivation()
    {
        QFETCH(int, pages);
        QFETCH(bool, pageButtons);
        TShown shown(pages);
        TPreviewForm& f = *shown.Form;
        QVERIFY(!f.FirstActivation);
        QVERIFY(shown.Preview().Running());
        QCOMPARE(shown.Preview().ZoomFactor(), 100.0);
        QCOMPARE(f.windowTitle(), QStringLiteral("Preview Page 1 of %1 ( 100% )").arg(pages));
        for (QPushButton* b : {f.sbFirstPage, f.sbPrevPage, f.sbNextPage, f.sbLastPAge})
            QCOMPARE(b->isVisible(), pageButtons);
        for (QPushButton* b : {f.CloseButton, f.sbZoomIn, f.sbZoomOut, f.sbZoomPage,
                               f.sbZoomPageWidth, f.zbZoom100, f.Helpbutton, f.MouseHelpButton})
            QVERIFY(b->isVisible());
        QCOMPARE(shown.Middle(), kPageColour[0]);
        // Activating the window again starts nothing anew.
        shown.Preview().NextPage();
        f.activateWindow();
        f.FormActivate();
        QCOMPARE(shown.Preview().CurrentPage(), pages > 1 ? 2 : 1);
    }

    // InitialZoom 1 fits the whole page, 2 the page width; the window's own
    // buttons give the same factors.
    void initialZoomFits()
    {
        TShown whole(2, 1);
        QCOMPARE(whole.Preview().ZoomFactor(),
                 std::clamp(whole.Preview().ZoomPageFactor(), 10.0, 200.0));
        QVERIFY(whole.Preview().ZoomFactor() < 100);
        TShown width(2, 2);
        const double widthFactor = width.Preview().ZoomFactor();
        QCOMPARE(widthFactor, std::clamp(width.Preview().ZoomPageWidthFactor(), 10.0, 200.0));
        QVERIFY(widthFactor > whole.Preview().ZoomFactor());
        QTest::mouseClick(width.Form->sbZoomPage, Qt::LeftButton);
        QCOMPARE(width.Preview().ZoomFactor(), whole.Preview().ZoomFactor());
        QTest::mouseClick(width.Form->zbZoom100, Qt::LeftButton);
        QCOMPARE(width.Form->windowTitle(), QStringLiteral("Preview Page 1 of 2 ( 100% )"));
        QTest::mouseClick(width.Form->sbZoomPageWidth, Qt::LeftButton);
        QCOMPARE(width.Preview().ZoomFactor(), widthFactor);
    }

    void zoomButtonsAndLimits_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("caption");
        QTest::newRow("in from 195") << 195.0 << true << "Preview Page 1 of 3 ( 200% )";
        QTest::newRow("in from 100") << 100.0 << true << "Preview Page 1 of 3 ( 110% )";
        QTest::newRow("out from 15") << 15.0 << false << "Preview Page 1 of 3 ( 10% )";
        QTest::newRow("out from 62.5") << 62.5 << false << "Preview Page 1 of 3 ( 52% )";
    }
    void zoomButtonsAndLimits()
    {
        QFETCH(double, from);
        QFETCH(bool, in);
        TShown shown(3);
        shown.Preview().SetZoomFactor(from);
        QTest::mouseClick(in ? shown.Form->sbZoomIn : shown.Form->sbZoomOut, Qt::LeftButton);
        QTEST(shown.Form->windowTitle(), "caption");
    }

    // A left click on the page zooms in by 10 %, any other button zooms out;
    // so do clicks beside the page.
    void clicksZoom_data()
    {
        QTest::addColumn<bool>("onPage");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<double>("zoom");
        QTest::newRow("left on the page") << true << Qt::LeftButton << 110.0;
        QTest::newRow("right on the page") << true << Qt::RightButton << 90.0;
        QTest::newRow("middle on the page") << true << Qt::MiddleButton << 90.0;
        QTest::newRow("left beside the page") << false << Qt::LeftButton << 110.0;
        QTest::newRow("right beside the page") << false << Qt::RightButton << 90.0;
    }
    void clicksZoom()
    {
        QFETCH(bool, onPage);
        QFETCH(Qt::MouseButton, button);
        TShown shown(1);
        // Beside the page is the grey margin at the view's top-left corner.
        const QPoint at = onPage ? QPoint(40, 40) : QPoint(2, 2);
        QWidget* target =
            onPage ? shown.Preview().PageImage() : shown.Form->ScrollBox1->viewport()->childAt(at);
        QVERIFY(target);
        QVERIFY(onPage || target != shown.Preview().PageImage());
        QTest::mouseClick(target, button, {}, at);
        QTEST(shown.Preview().ZoomFactor(), "zoom");
        QCOMPARE(shown.Form->windowTitle(), QStringLiteral("Preview Page 1 of 1 ( %1% )")
                                                .arg(qRound(shown.Preview().ZoomFactor())));
    }

    // "Next" on the last page and "previous" on the first change nothing.
    void pageButtons()
    {
        TShown shown(3);
        TPreviewForm& f = *shown.Form;
        QTest::mouseClick(f.sbPrevPage, Qt::LeftButton);
        QCOMPARE(f.windowTitle(), QStringLiteral("Preview Page 1 of 3 ( 100% )"));
        QTest::mouseClick(f.sbNextPage, Qt::LeftButton);
        QCOMPARE(f.windowTitle(), QStringLiteral("Preview Page 2 of 3 ( 100% )"));
        QCOMPARE(shown.Middle(), kPageColour[1]);
        QTest::mouseClick(f.sbLastPAge, Qt::LeftButton);
        QCOMPARE(f.windowTitle(), QStringLiteral("Preview Page 3 of 3 ( 100% )"));
        QCOMPARE(shown.Middle(), kPageColour[2]);
        QTest::mouseClick(f.sbNextPage, Qt::LeftButton);
        QCOMPARE(shown.Preview().CurrentPage(), 3);
        QTest::mouseClick(f.sbFirstPage, Qt::LeftButton);
        QCOMPARE(f.windowTitle(), QStringLiteral("Preview Page 1 of 3 ( 100% )"));
        QCOMPARE(shown.Middle(), kPageColour[0]);
    }

    // The arrow keys move the vertical scroll bar by its step, within its
    // range, wherever the focus is.
    void arrowKeysScroll()
    {
        TShown shown(1);
        QScrollBar* bar = shown.Form->ScrollBox1->verticalScrollBar();
        QVERIFY(bar->maximum() > 3 * bar->singleStep());
        shown.Form->zbZoom100->setFocus();
        QTest::keyClick(shown.Form->zbZoom100, Qt::Key_Down);
        QCOMPARE(bar->value(), bar->singleStep());
        QTest::keyClick(shown.Form->CloseButton, Qt::Key_Down);
        QCOMPARE(bar->value(), 2 * bar->singleStep());
        QTest::keyClick(shown.Form->CloseButton, Qt::Key_Up);
        QTest::keyClick(shown.Form->CloseButton, Qt::Key_Up);
        QTest::keyClick(shown.Form->CloseButton, Qt::Key_Up);
        QCOMPARE(bar->value(), 0);
        bar->setValue(bar->maximum() - 1);
        QTest::keyClick(shown.Form->ScrollBox1, Qt::Key_Down);
        QCOMPARE(bar->value(), bar->maximum());
        // The zoom did not move.
        QCOMPARE(shown.Preview().ZoomFactor(), 100.0);
    }

    // Closing stores the size and position; the next preview comes back
    // there; "Ok" and Escape both close.
    void placementKept()
    {
        const QRect wanted(60, 50, 700, 500);
        {
            TShown first(2);
            first.Form->setGeometry(wanted);
            QTRY_COMPARE(first.Form->geometry(), wanted);
            QTest::mouseClick(first.Form->CloseButton, Qt::LeftButton);
            QVERIFY(!first.Form->isVisible());
            QVERIFY(!first.Preview().Running());
        }
        TIniFile ini(PreferencesFileName());
        TPreviewForm probe;
        QVERIFY(ini.SectionExists(PlacementSection(&probe)));
        QCOMPARE(PlacementSection(&probe).left(22), QStringLiteral("TPreviewForm_Placement"));
        TShown second(2);
        QTRY_COMPARE(second.Form->geometry(), wanted);
        QTest::keyClick(second.Form.get(), Qt::Key_Escape);
        QVERIFY(!second.Form->isVisible());
    }
};

QM_TEST_MAIN(TestPreviewForm)
#include "tst_previewform.moc"
