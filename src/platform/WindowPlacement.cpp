#include "platform/WindowPlacement.h"

#include "platform/IniFile.h"
#include "platform/MainForm.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cstdint>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qm {

namespace {

// The window's outer rectangle, frame included, as placements store it.
QRect outerRect(const QWidget* window, const QRect& client)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QRect(client.left() - (inner.left() - frame.left()), client.top() - (inner.top() - frame.top()),
                 client.width() + frame.width() - inner.width(), client.height() + frame.height() - inner.height());
}

void setOuterRect(QWidget* window, const QRect& outer)
{
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    window->move(outer.topLeft());
    window->resize(outer.size() - frameExtra);
}

} // namespace

void WaitForWindowFrame(QWidget* window)
{
    // The window manager frames a window before it maps it, and the frame's
    // reparent and extents reach the application before the first exposure;
    // from then on frameGeometry() holds the frame. Without a window manager
    // the window is exposed at once with no frame.
    // Only X11 has window managers that frame windows from outside; other
    // platforms (offscreen among them) have no frame to wait for.
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QElapsedTimer waited;
    waited.start();
    while (!handle->isExposed() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
}

QString WindowClassName(const QWidget* window)
{
    QString name = QString::fromLatin1(window->metaObject()->className());
    const int colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

QString PlacementSection(const QWidget* window)
{
    QString section = WindowClassName(window) + QStringLiteral("_Placement");
    const int ppi = Screen().PixelsPerInch();
    if (ppi > 96)
        section += QString::number(ppi);
    return section;
}

namespace {

// Where the outer frame of a window of the given outer size goes.
QPoint CentredPosition(const QWidget* window, const QWidget* mainWindow, const QSize& size)
{
    // Integer division truncating toward zero, as C++ does.
    const bool isMain = mainWindow == nullptr || window == mainWindow
                        || WindowClassName(window) == WindowClassName(mainWindow);
    if (isMain || mainWindow->isMaximized())
        return QPoint((Screen().Width() - size.width()) / 2,
                      (Screen().Height() - size.height()) / 2);
    const QRect m = mainWindow->frameGeometry();
    return QPoint(m.left() + (m.width() - size.width()) / 2,
                  m.top() + (m.height() - size.height()) / 2);
}

// A window centred before the window manager framed it had only an estimate
// of its frame; once it is framed (its first move while shown with a frame),
// it is centred again with the frame it really got, which for a window that
// cannot be resized is often thinner than the main window's.
class TCentreWhenFramed : public QObject
{
public:
    TCentreWhenFramed(QWidget* window, const QWidget* mainWindow)
        : QObject(window), m_mainWindow(mainWindow), m_byScreen(mainWindow == nullptr)
    {
        setObjectName(Name());
        window->installEventFilter(this);
    }

    static QString Name() { return QStringLiteral("qm_CentreWhenFramed"); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide) {
            Done(window);
        } else if (event->type() == QEvent::Move && window->isVisible()) {
            const QRect frame = window->frameGeometry();
            if (frame != window->geometry()) {
                Done(window);
                if (m_byScreen || m_mainWindow) {
                    const QPoint at = CentredPosition(window, m_mainWindow.data(), frame.size());
                    if (at != frame.topLeft())
                        window->move(at);
                }
            }
        }
        return false;
    }

private:
    void Done(QWidget* window)
    {
        window->removeEventFilter(this);
        deleteLater();
    }

    QPointer<const QWidget> m_mainWindow;
    bool m_byScreen;
};

} // namespace

void CenterForm(QWidget* window, const QWidget* mainWindow)
{
    // Outer sizes, frame included, as the window manager places windows. A
    // window not framed yet (not shown, or shown a moment ago) is placed with
    // the frame the main window got, and centred again once it has its own.
    QSize size = window->frameGeometry().size();
    const QWidget* framed = mainWindow != nullptr ? mainWindow : MainForm();
    if (size == window->geometry().size() && framed != nullptr && framed != window &&
        framed->isVisible()) {
        const QSize frame = framed->frameGeometry().size() - framed->geometry().size();
        if (!frame.isNull()) {
            size += frame;
            if (!window->findChild<QObject*>(TCentreWhenFramed::Name(), Qt::FindDirectChildrenOnly))
                new TCentreWhenFramed(window, mainWindow);
        }
    }
    window->move(CentredPosition(window, mainWindow, size));
    // A window that can be maximised also gets its system menu.
    if (window->windowFlags() & Qt::WindowMaximizeButtonHint)
        window->setWindowFlag(Qt::WindowSystemMenuHint, true);
}

QRect PulledOntoScreen(int storedLeft, int storedTop, int storedRight, int storedBottom,
                       const QSize& screen)
{
    // The right and bottom edges are pulled back onto the screen, moving the
    // window. A left or top edge off the screen then comes back to its edge,
    // the window cut to the screen's size: a title bar above the screen could
    // not be reached to move the window back. In 64 bits: the preferences
    // may hold any number. Every result lies within the screen's size (which
    // changes only edges that make no window, such as a right edge left of
    // the left one).
    std::int64_t left = storedLeft;
    std::int64_t top = storedTop;
    std::int64_t right = storedRight;
    std::int64_t bottom = storedBottom;
    const std::int64_t width = screen.width(), height = screen.height();
    if (width < right) {
        left -= right - width;
        right = width;
    }
    if (height < bottom) {
        top -= bottom - height;
        bottom = height;
    }
    if (left < 0) {
        right = std::min(right - left, width);
        left = 0;
    }
    if (top < 0) {
        bottom = std::min(bottom - top, height);
        top = 0;
    }
    const auto within = [](std::int64_t v, std::int64_t most) {
        return int(std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(most, 0)));
    };
    return QRect(within(left, width), within(top, height), within(right - left, width),
                 within(bottom - top, height));
}

void LoadWindowPlacement(QWidget* window, const QWidget* mainWindow, TIniFile& ini)
{
    WaitForWindowFrame(window);
    const QString section = PlacementSection(window);
    const int left = ini.ReadInteger(section, QStringLiteral("Left"), 0);
    const int top = ini.ReadInteger(section, QStringLiteral("Top"), 0);
    const int right = ini.ReadInteger(section, QStringLiteral("Right"), 0);
    const int bottom = ini.ReadInteger(section, QStringLiteral("Bottom"), 0);
    const bool maximized = ini.ReadBool(section, QStringLiteral("Maximized"), window->isMaximized());
    if (bottom == 0) {
        CenterForm(window, mainWindow);
    } else {
        // The stored placement replaces any centring still waiting for the frame.
        delete window->findChild<QObject*>(TCentreWhenFramed::Name(), Qt::FindDirectChildrenOnly);
        setOuterRect(window, PulledOntoScreen(left, top, right, bottom,
                                              QSize(Screen().Width(), Screen().Height())));
    }
    if (maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    SaveWindowPlacement(window, ini);
}

void SaveWindowPlacement(const QWidget* window, TIniFile& ini)
{
    const QString section = PlacementSection(window);
    // The normal rectangle: where the window stands when it is not maximised.
    QRect client = window->isMaximized() ? window->normalGeometry() : window->geometry();
    if (!client.isValid())
        client = window->geometry();
    const QRect r = outerRect(window, client);
    // One save for the whole placement rather than one per key.
    ini.WriteStrings(section,
                     {{QStringLiteral("Left"), QString::number(r.left())},
                      {QStringLiteral("Top"), QString::number(r.top())},
                      {QStringLiteral("Right"), QString::number(r.left() + r.width())},
                      {QStringLiteral("Bottom"), QString::number(r.top() + r.height())},
                      {QStringLiteral("Maximized"),
                       window->isMaximized() ? QStringLiteral("1") : QStringLiteral("0")}});
}

} // namespace qm
