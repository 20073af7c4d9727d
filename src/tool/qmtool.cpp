// qmtool: Quillmark's command-line front end. It runs on the offscreen
// platform and uses the same libraries as the application.
#include "document/TLabelLayout.h"
#include "platform/Directories.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace {

int usage(QTextStream& out)
{
    out << "usage: qmtool COMMAND [ARGS]\n"
           "commands:\n"
           "  paths             show the application, user and label directories\n"
           "  default-layout    show the default label layout\n"
           "  --version         show the version\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(err);
    const QString command = args.first();
    if (command == QLatin1String("--version")) {
        out << "qmtool 2.1c\n";
        return 0;
    }
    if (command == QLatin1String("paths")) {
        out << "application " << qm::ApplicationDirectory() << "\n"
            << "user " << qm::UserDirectory() << "\n"
            << "labels " << qm::LabelDirectory() << "\n"
            << "preferences " << qm::PreferencesFileName() << "\n";
        return 0;
    }
    if (command == QLatin1String("default-layout")) {
        const qm::TLabelLayout l = qm::DefaultLabelLayout();
        out << "LayoutName " << l.LayoutName << "\n"
            << "LabelHeight " << QString::number(l.LabelHeight, 'g', 17) << "\n"
            << "LabelWidth " << QString::number(l.LabelWidth, 'g', 17) << "\n"
            << "NumberAcross " << l.NumberAcross << "\n"
            << "NumberDown " << l.NumberDown << "\n"
            << "PaperCode " << l.PaperCode << "\n"
            << "LabelShape " << l.LabelShape << "\n";
        return 0;
    }
    err << "qmtool: unknown command " << command << "\n";
    usage(err);
    return 2;
}
