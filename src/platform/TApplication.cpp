#include "platform/TApplication.h"

#include "platform/MessageBoxes.h"
#include "platform/Version.h"

#include <exception>

namespace qm {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillmark"));
    // No display name: Qt would append it to every window title that does not
    // already end with it, and the titles are exactly the windows' captions.
    setOrganizationName(QStringLiteral("Quillmark"));
    setApplicationVersion(QLatin1String(kVersion));
    // Window managers and desktops match the windows to the desktop entry.
    setDesktopFileName(QStringLiteral("quillmark"));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

} // namespace qm
