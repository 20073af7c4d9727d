// Quillmark's start: one instance per user; a second start raises the first
// window (handing it the label file named on its command line) and ends
// before it makes any window of its own.
#include "platform/Cursors.h"
#include "platform/Messages.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"
#include "platform/TApplication.h"
#include "shell/TQMMainScreen.h"

#include <QFileInfo>
#include <QStringList>

int main(int argc, char** argv)
{
    qm::TApplication app(argc, argv);
    // "quillmark FILE.qm" opens that label file, here or in the running window.
    const QStringList args = QCoreApplication::arguments();
    const QString file = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
    qm::TSingleInstance instance;
    if (!instance.TryBecomePrimary(file))
        return 0;

    qm::SetBusyCursor();
    TQMMainScreen window;
    window.StartupFile = file;
    qm::SetMessageParent(&window);
    qm::SetNormalCursor();
    instance.OnRaiseRequest = [&window]() {
        if (window.isMinimized())
            window.showNormal();
        window.show();
        window.raise();
        window.activateWindow();
    };
    // A file handed over by a later start opens once the window is idle.
    instance.OnOpenRequest = [&window](const QString& path) {
        qm::PostCall(&window, [&window, path]() { window.OpenRequestedFile(path); });
    };
    window.show();
    return app.exec();
}
