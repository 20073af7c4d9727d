// Quillmark's start: one instance per user; a second start raises the first
// window (handing it the label file named on its command line) and ends
// before it makes any window of its own.
#include "platform/Cursors.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/SingleInstance.h"
#include "platform/TApplication.h"
#include "shell/CommandLine.h"
#include "shell/TQMMainScreen.h"

#include <cstdio>
#include <QStringList>

namespace {

int Print(std::FILE* stream, const QString& text, int status)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    using TAction = qm::TCommandLine::TAction;
    // The version and the help need no display, so they are answered before
    // the application object connects to one.
    switch (qm::EarlyAnswer(argc, argv)) {
    case TAction::Version:
        return Print(stdout, qm::VersionText(), 0);
    case TAction::Help:
        return Print(stdout, qm::HelpText(), 0);
    default:
        break;
    }
    qm::TApplication app(argc, argv);
    // "quillmark FILE.qm" opens that label file, here or in the running window.
    const qm::TCommandLine command = qm::ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (command.Action == TAction::Error)
        return Print(stderr, command.Message, 2);
    const QString file = command.File;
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
