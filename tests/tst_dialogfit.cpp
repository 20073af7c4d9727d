// Every dialog on a desktop scaled by 1.25, 1.5 or 2 (ctest runs this once
// for each, with QT_SCALE_FACTOR): each label's, button's and group box's
// text fits the room its widget gives it, measured with the widget's own
// font, and each control lies inside the window or frame that holds it.
// Each dialog is opened as the program opens it (modal ones through exec,
// message boxes through the program's own calls) and looked at once shown.
//
// Run by hand on a real display (QT_QPA_PLATFORM=xcb, under a window
// manager) with QM_DIALOG_SHOTS naming a folder, it also saves what the X
// server shows of each window there, as <dialog>-<scale>.png.
#include "TestSupport.h"

#include "document/TFineTuning.h"
#include "layouts/TSelectTemplate.h"
#include "layouts/TUserEditLabelLayout.h"
#include "objects/TextMenus.h"
#include "objects/TGBrushImageBrowser.h"
#include "objects/TGetBarcode.h"
#include "objects/TGetCounter.h"
#include "objects/TGetLabelText.h"
#include "objects/TGetSymbol.h"
#include "objects/TGFont3DEffects.h"
#include "objects/TGImageBrowser.h"
#include "objects/TMultiLineTextEditor.h"
#include "objects/TSuperShapeProperties.h"
#include "platform/ButtonPictures.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TMergeDataDialog.h"
#include "printing/TPreviewForm.h"
#include "printing/TPrintFineTune.h"
#include "report/TPageStream.h"
#include "shell/TSplashform.h"

#include <cmath>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

using namespace qm;

namespace {

// A text as drawn: mnemonic markers gone.
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString Name(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName();
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), name);
}

// A label's text against its contents rectangle less its margin: plain text
// measured with its font metrics (wrapped where the label wraps), rich text
// by the height the label needs at its width.
QString LabelUnfit(const QLabel* l)
{
    if (l->text().isEmpty())
        return QString();
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    QSize need;
    if (rich) {
        need = l->wordWrap() ? QSize(room.width(), l->heightForWidth(l->width()) - 2 * l->margin() -
                                                       (l->height() - l->contentsRect().height()))
                             : l->minimumSizeHint() - (l->size() - room.size());
    } else {
        const QString text = l->buddy() ? Shown(l->text()) : l->text();
        const int flags =
            int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
        need = l->fontMetrics().boundingRect(room, flags, text).size();
    }
    if (need.width() <= room.width() && need.height() <= room.height())
        return QString();
    return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
        .arg(Name(l), l->text().left(40))
        .arg(need.width())
        .arg(need.height())
        .arg(room.width())
        .arg(room.height());
}

// A button's text (and icon) against the contents rectangle the style draws
// it in.
QString ButtonUnfit(const QAbstractButton* b)
{
    const QString text = Shown(b->text());
    if (text.isEmpty())
        return QString();
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(b))
        return QString();
    const QRect room = b->style()->subElementRect(element, &option, b);
    const QFontMetrics& fm = b->fontMetrics();
    QSize need(fm.horizontalAdvance(text), fm.height());
    if (!b->icon().isNull())
        need = QSize(need.width() + b->iconSize().width() + 4,
                     qMax(need.height(), b->iconSize().height()));
    if (need.width() <= room.width() && need.height() <= room.height())
        return QString();
    return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
        .arg(Name(b), text)
        .arg(need.width())
        .arg(need.height())
        .arg(room.width())
        .arg(room.height());
}

QString GroupBoxUnfit(const QGroupBox* g)
{
    if (g->title().isEmpty())
        return QString();
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    const int need = g->fontMetrics().horizontalAdvance(Shown(g->title()));
    if (label.left() >= 0 && label.right() < g->width() && need <= label.width())
        return QString();
    return QStringLiteral("%1 title \"%2\" needs %3, has %4 to %5 of %6")
        .arg(Name(g), g->title())
        .arg(need)
        .arg(label.left())
        .arg(label.right())
        .arg(g->width());
}

// A control that runs out of the window, group box or frame holding it (a
// scroll area's contents and the parts of compound controls are their own
// business).
QString OutsideParent(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    if (!p || w->isWindow())
        return QString();
    const QMetaObject* kind = p->metaObject();
    const bool container = p->isWindow() || kind == &QGroupBox::staticMetaObject ||
                           kind == &QFrame::staticMetaObject || kind == &QWidget::staticMetaObject;
    if (!container || qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
        return QString();
    if (p->rect().contains(w->geometry()))
        return QString();
    const QRect g = w->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5 runs out of %6 (%7x%8)")
        .arg(Name(w))
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(Name(p))
        .arg(p->width())
        .arg(p->height());
}

QStringList Unfit(QWidget* window)
{
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString fault;
        if (auto* l = qobject_cast<QLabel*>(w))
            fault = LabelUnfit(l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            fault = ButtonUnfit(b);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            fault = GroupBoxUnfit(g);
        if (!fault.isEmpty())
            faults << fault;
        if (const QString outside = OutsideParent(w); !outside.isEmpty())
            faults << outside;
    }
    return faults;
}

// A three-page stream for the preview.
std::shared_ptr<const TPageStream> Pages()
{
    auto stream = std::make_shared<TPageStream>();
    stream->PageSizeInches = QSizeF(8.5, 11);
    stream->DotsPerInch = 96;
    for (int k = 0; k < 3; ++k) {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRect(96, 96, 600, 800), Qt::lightGray);
        painter.end();
        picture.setBoundingRect(QRect(0, 0, 816, 1056));
        stream->Pages.push_back(picture);
    }
    return stream;
}

// A small data file as a spreadsheet program writes it, with a damaged row.
QString MergeData()
{
    const QString path = QDir(UserDirectory()).filePath(QStringLiteral("addresses.csv"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(
            "Name,Street,City,Zip,Email\r\n"
            "\"Lovelace, Ada\",\"12 St James's Square\nFlat 2\",London,SW1Y 4JH,ada@example.org\r\n"
            "Jos\xc3\xa9 N\xc3\xba\xc3\xb1"
            "ez,Calle Mayor 5,M\xc3\xa1laga,29001,jose@example.es\r\n"
            "Grace Hopper,1 Navy Way\r\n");
    return path;
}

// Saves what the X server shows of the window and its frame.
void SaveShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QM_DIALOG_SHOTS");
    if (folder.isEmpty() || !window->screen())
        return;
    const QRect frame = window->frameGeometry();
    const QPixmap shot =
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QDir().mkpath(folder);
    shot.save(QStringLiteral("%1/%2-%3.png")
                  .arg(folder, name, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"))));
}

} // namespace

class TestDialogFit : public QObject
{
    Q_OBJECT

    TFineTuning m_fineTuning;

private slots:
    void init() { qmtest::FreshStart(); }

    void textFitsEveryDialog_data()
    {
        QTest::addColumn<std::function<void()>>("open");
        // Each opens its window as the program does; modal ones run until
        // the check closes them.
        auto exec = [](auto make) {
            return std::function<void()>([make] {
                auto dialog = make();
                dialog->exec();
            });
        };
        QTest::newRow("text") << exec([] { return std::make_unique<TGetLabelText>(); });
        QTest::newRow("3d-effects") << exec([] { return std::make_unique<TGFont3DEffects>(); });
        QTest::newRow("counter") << exec([] { return std::make_unique<TGetCounter>(); });
        QTest::newRow("symbol") << exec([] { return std::make_unique<TGetSymbol>(); });
        QTest::newRow("multi-line")
            << exec([] { return std::make_unique<TMultiLineTextEditor>(); });
        QTest::newRow("picture") << exec([] { return std::make_unique<TGImageBrowser>(); });
        QTest::newRow("texture") << exec([] { return std::make_unique<TGBrushImageBrowser>(); });
        QTest::newRow("supershape")
            << exec([] { return std::make_unique<TSuperShapeProperties>(); });
        QTest::newRow("barcode") << exec([] { return std::make_unique<TGetBarcode>(); });
        QTest::newRow("print") << exec([] { return std::make_unique<TLabelPrintPrep>(); });
        // With a data file: its message, its table and, on the print dialog,
        // the count that follows from it.
        QTest::newRow("merge-data") << exec([] {
            auto dialog = std::make_unique<TMergeDataDialog>();
            dialog->SetDataFile(MergeData());
            return dialog;
        });
        QTest::newRow("print-merged") << exec([] {
            auto dialog = std::make_unique<TLabelPrintPrep>();
            dialog->SetDataFile(MergeData());
            return dialog;
        });
        QTest::newRow("preview") << exec([] {
            auto form = std::make_unique<TPreviewForm>();
            form->SetStream(Pages());
            return form;
        });
        QTest::newRow("fine-tuning")
            << exec([this] { return std::make_unique<TPrintFineTune>(m_fineTuning); });
        QTest::newRow("templates") << exec([] { return std::make_unique<TSelectTemplate>(); });
        QTest::newRow("layout") << exec([] { return std::make_unique<TUserEditLabelLayout>(); });
        QTest::newRow("font") << std::function<void()>([] { (void)ChooseFont(TFont()); });
        QTest::newRow("about") << exec([] { return std::make_unique<TSplashform>(); });
        QTest::newRow("help") << std::function<void()>([] { ShowHelpTopic(1048); });
        QTest::newRow("question") << std::function<void()>([] {
            (void)ShowQuestionWithCancel(
                QStringLiteral("Save changes to /home/user/Documents/Labels/address labels.qm?"),
                QStringLiteral("Confirm"));
        });
        QTest::newRow("error") << std::function<void()>([] {
            ShowError(QStringLiteral("The file /home/user/Documents/Labels/address labels.qm is "
                                     "not a label file."));
        });
    }

    void textFitsEveryDialog()
    {
        QFETCH(std::function<void()>, open);
        const QSet<QWidget*> before(QApplication::topLevelWidgets().begin(),
                                    QApplication::topLevelWidgets().end());
        bool seen = false;
        QStringList faults;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (before.contains(w) || !w->isVisible() || !w->windowHandle() ||
                    !w->windowHandle()->isExposed() || w->windowType() == Qt::Popup)
                    continue;
                poll.stop();
                seen = true;
                QTest::qWait(100); // the window manager's answer, the first paint
                faults = Unfit(w);
                SaveShot(w, QString::fromLatin1(QTest::currentDataTag()));
                w->close();
                return;
            }
        });
        poll.start();
        open();
        QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The About box's picture is drawn at the screen's pixels, not its 1x
    // picture enlarged: the picture has a pixel for each of the screen's, and
    // on a screen scaled by a whole number what the box shows differs from
    // the enlarged 1x picture along the pen's and the labels' edges.
    void aboutPictureAtDevicePixels()
    {
        TSplashform about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const qreal ratio = about.devicePixelRatioF();
        QVERIFY2(ratio > 1, "run with QT_SCALE_FACTOR above 1");
        const int pixels = int(std::ceil(96 * ratio));
        QCOMPARE(about.ProductPicture->pixmap().size(), QSize(pixels, pixels));
        const QImage shown =
            about.ProductPicture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(pixels, pixels));
        if (ratio != std::floor(ratio))
            return;
        QImage enlarged(shown.size(), QImage::Format_RGB32);
        enlarged.setDevicePixelRatio(ratio);
        enlarged.fill(about.ProductPicture->palette().color(QPalette::Window));
        QPainter(&enlarged).drawPixmap(0, 0, ProductPicture());
        int differ = 0;
        for (int y = 0; y < pixels; ++y)
            for (int x = 0; x < pixels; ++x)
                differ += qAbs(qGray(shown.pixel(x, y)) - qGray(enlarged.pixel(x, y))) > 60;
        QVERIFY2(
            differ > pixels * pixels / 200,
            qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differ).arg(pixels * pixels)));
    }
};

QM_TEST_MAIN(TestDialogFit)
#include "tst_dialogfit.moc"
