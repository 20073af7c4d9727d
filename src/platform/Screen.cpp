/*
 * Answers each screen question anew by trying sources in order: the override held in the shared
 * TScreen, the environment (for pixels per inch only), the primary screen, then a fixed number, so
 * a caller gets a value even when Qt has no screen.
 */
#include "platform/Screen.h"

#include "platform/Rounding.h"

#include <QGuiApplication>
#include <QScreen>

namespace qm {

int TScreen::PixelsPerInch() const
{
    if (m_ppi > 0)
        return m_ppi;
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("QUILLMARK_PPI", &ok);
    // An unset, non-numeric, zero or negative variable falls through to the screen.
    if (ok && fromEnvironment > 0)
        return fromEnvironment;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return static_cast<int>(Round(screen->logicalDotsPerInch()));
    return 96;
}

int TScreen::Width() const
{
    // QSize counts as empty when either side is zero or less, so 800 by 0 overrides neither
    // dimension.
    if (!m_size.isEmpty())
        return m_size.width();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().width();
    return 1024;
}

int TScreen::Height() const
{
    if (!m_size.isEmpty())
        return m_size.height();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().height();
    return 768;
}

void TScreen::SetPixelsPerInch(int ppi)
{
    m_ppi = ppi > 0 ? ppi : 0;
}

void TScreen::SetSize(QSize size)
{
    m_size = size;
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

} // namespace qm
