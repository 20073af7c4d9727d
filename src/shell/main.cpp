// Quillmark's start: one instance per user; a second start raises the first
// window and ends before it makes any window of its own.
#include "platform/Cursors.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"
#include "platform/TApplication.h"
#include "shell/TQMMainScreen.h"

int main(int argc, char** argv)
{
    qm::TApplication app(argc, argv);

    qm::TSingleInstance instance;
    if (!instance.TryBecomePrimary())
        return 0;

    qm::SetBusyCursor();
    TQMMainScreen window;
    qm::SetMessageParent(&window);
    qm::SetNormalCursor();
    instance.OnRaiseRequest = [&window]() {
        if (window.isMinimized())
            window.showNormal();
        window.show();
        window.raise();
        window.activateWindow();
    };
    window.show();
    return app.exec();
}
