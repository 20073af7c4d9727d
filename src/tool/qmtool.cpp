// qmtool: Quillmark's command-line front end. It runs on the offscreen
// platform and uses the same libraries as the application.
#include "tool/ToolCommands.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Objects are read into a real design panel, which is a widget.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return qmtool::Run(QCoreApplication::arguments().mid(1), out, err);
}
