#pragma once
// Shared test scaffolding: every test executable runs in a fresh temporary
// QUILLMARK_HOME on the offscreen platform, and can answer the modal message
// boxes the program shows, reading their text as a user would.

#include "platform/Directories.h"
#include "platform/Screen.h"
#include "platform/WhatsThis.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace qmtest {

// A first start: no preferences file, the platform's own screen facts.
inline void FreshStart()
{
    QFile::remove(qm::PreferencesFileName());
    qm::Screen().SetPixelsPerInch(0);
    qm::Screen().SetSize(QSize());
}

// What a message box showed, filled in when the box is answered.
struct SeenBox
{
    bool seen = false;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Polls for the next QMessageBox and answers it with the button `answer`.
// Returns a shared record that is filled once the box has been seen.
inline std::shared_ptr<SeenBox> AnswerMessageBox(QMessageBox::StandardButton answer, int timeoutMs = 5000)
{
    auto seen = std::make_shared<SeenBox>();
    auto* timer = new QTimer(qApp);
    auto started = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        *started += 10;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                seen->seen = true;
                seen->text = box->text();
                seen->caption = box->windowTitle();
                seen->icon = box->icon();
                if (QAbstractButton* b = box->button(answer))
                    b->click();
                else
                    box->reject();
                timer->stop();
                timer->deleteLater();
                return;
            }
        }
        if (*started > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return seen;
}

// Answers every message box that shows while it lives with the button
// `answer` (where the box has no such button, it accepts the box) and keeps
// what each box said, in order.
class TBoxWatcher : public QObject
{
public:
    explicit TBoxWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible() && !m_answered.contains(box)) {
                    m_answered.append(box);
                    Texts.append(box->text());
                    Captions.append(box->windowTitle());
                    if (QAbstractButton* b = box->button(m_answer))
                        b->click();
                    else
                        box->accept();
                }
            }
        });
        m_timer.start();
    }
    void SetAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    QStringList Texts;
    QStringList Captions;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_answered;
};

// The whole contents of a file; empty when it cannot be read.
// The text of the "What's this?" pop-up that is showing; empty when none is.
inline QString WhatsThisPopupText()
{
    QWidget* popup = qm::TWhatsThis::CurrentPopup();
    auto* label = popup ? popup->findChild<QLabel*>(QStringLiteral("WhatsThisText")) : nullptr;
    return label ? label->text() : QString();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file with exactly these bytes (a test failure when it cannot).
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A mouse move to p (widget coordinates) with these buttons held, sent
// straight to the widget as the platform delivers it.
inline void Move(QWidget* w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A pixel's colour without its alpha, for comparing with 0xRRGGBB values.
inline QRgb Px(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFFu;
}
inline QRgb Px(const QImage& img, QPoint p)
{
    return Px(img, p.x(), p.y());
}

// Colours whose red, green and blue each differ by at most `tolerance`.
inline bool Near(QRgb a, const QColor& b, int tolerance)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// With QM_KEEP_OUTPUT set to a folder, the pictures and files the tests look
// at are saved there under these names, to be looked at by eye.
inline void Keep(const QImage& image, const QString& fileName)
{
    if (const QString folder = qEnvironmentVariable("QM_KEEP_OUTPUT"); !folder.isEmpty())
        image.save(QDir(folder).filePath(fileName));
}
inline void Keep(const QByteArray& bytes, const QString& fileName)
{
    if (const QString folder = qEnvironmentVariable("QM_KEEP_OUTPUT"); !folder.isEmpty())
        WriteBytes(QDir(folder).filePath(fileName), bytes);
}

// A menu item's caption as shown, without its mnemonic's "&".
inline QString Caption(const QAction* a)
{
    return QString(a->text()).remove(QLatin1Char('&'));
}

// The captions of a menu's items, "-" for a separator.
inline QStringList Captions(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : Caption(a));
    return captions;
}

// Hides every pop-up menu that is open.
inline void CloseMenus()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w))
            m->hide();
}

// Picks a combo box entry with the keyboard, which the box reports as the
// user's choice.
inline void Choose(QComboBox* box, int index)
{
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), index);
}

// A user's click on a radio button, on its circle.
inline void Pick(QRadioButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    QVERIFY(b->isChecked());
}

// Shows a window and waits until it is the active one.
inline void ShowActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A click as a hand makes it: the pointer comes to p first (a move without
// a button, which also ends the selection frame's hold on the mouse), then
// presses and releases.
inline void Click(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = {})
{
    Move(w, p);
    QTest::mouseClick(w, Qt::LeftButton, mods, p);
}

// Drags Urls from another program over Window to Pos (window coordinates)
// and lets go there, delivered as the window system delivers a drag: to the
// innermost enabled widget at Pos that takes drops, first the entry, then a
// move, then the drop, each through the application's event dispatch. True
// when the drop was taken; false when the drag was refused on the way.
inline bool DropUrls(QWidget* Window, QPoint Pos, const QList<QUrl>& Urls)
{
    QWidget* target = Window->childAt(Pos);
    if (!target)
        target = Window;
    while (target && !(target->acceptDrops() && target->isEnabled()) && !target->isWindow())
        target = target->parentWidget();
    if (!target || !target->acceptDrops())
        return false;
    QMimeData data;
    data.setUrls(Urls);
    const QPoint at = target->mapFrom(Window, Pos);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), actions, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Runs fn once the next modal dialog of type D is visible (then stops looking).
template <typename D>
void WhenDialogShown(std::function<void(D*)> fn, int timeoutMs = 5000)
{
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        *waited += 10;
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            fn(d);
            return;
        }
        if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace qmtest

// Like QTEST_MAIN, but first gives the run its own QUILLMARK_HOME, the
// offscreen platform and the test data folder unless the environment names
// others, so a test binary run by hand runs as under ctest. Further
// statements (setting up the printer environment a test needs) run before
// the application object exists, since libcups and Qt read the environment
// when they start.
#define QM_TEST_MAIN_WITH(TestClass, ...)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QTemporaryDir qmHome;                                                                      \
        qputenv("QUILLMARK_HOME", qmHome.path().toUtf8());                                         \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        if (qEnvironmentVariableIsEmpty("QM_TEST_DATA"))                                           \
            qputenv("QM_TEST_DATA", QM_TEST_SOURCE_DATA);                                          \
        __VA_ARGS__;                                                                               \
        QApplication app(argc, argv);                                                              \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
#define QM_TEST_MAIN(TestClass) QM_TEST_MAIN_WITH(TestClass, (void)0)

namespace qmtest {

// Test set-ups for QM_TEST_MAIN_WITH. No CUPS server can be reached: no
// printer is listed and the start shows its notice.
inline void WithoutPrinters()
{
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
}
// The queue QuillmarkPDF is the default, whatever the machine's own.
inline void WithPdfQueueAsDefault()
{
    qunsetenv("LPDEST");
    qputenv("PRINTER", "QuillmarkPDF");
}

} // namespace qmtest
