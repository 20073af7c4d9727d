#include "shell/CommandLine.h"

#include "platform/Version.h"

#include <cstring>
#include <QFileInfo>

namespace qm {

namespace {

bool IsVersion(const QString& a)
{
    return a == QLatin1String("--version") || a == QLatin1String("-v");
}

bool IsHelp(const QString& a)
{
    return a == QLatin1String("--help") || a == QLatin1String("-h");
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& Arguments)
{
    TCommandLine result;
    bool options = true;
    for (const QString& a : Arguments) {
        if (options && a == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            if (IsVersion(a)) {
                result.Action = TCommandLine::TAction::Version;
                return result;
            }
            if (IsHelp(a)) {
                result.Action = TCommandLine::TAction::Help;
                return result;
            }
            result.Action = TCommandLine::TAction::Error;
            result.Message = QStringLiteral("quillmark: unknown option %1\n"
                                            "Try \"quillmark --help\".\n")
                                 .arg(a);
            return result;
        }
        // A file manager may hand over several files (Exec=quillmark %F):
        // one design is open at a time, so the first one is opened.
        if (result.File.isEmpty())
            result.File = QFileInfo(a).absoluteFilePath();
    }
    return result;
}

TCommandLine::TAction EarlyAnswer(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (IsVersion(a))
            return TCommandLine::TAction::Version;
        if (IsHelp(a))
            return TCommandLine::TAction::Help;
    }
    return TCommandLine::TAction::Run;
}

QString VersionText()
{
    return QStringLiteral("quillmark %1\n").arg(QLatin1String(kVersion));
}

QString HelpText()
{
    return QStringLiteral(
        "Usage: quillmark [OPTION] [FILE.qm...]\n"
        "Design and print labels on sheets of label stock.\n"
        "\n"
        "  FILE.qm        a label file to open at start, in place of the most\n"
        "                 recent one; with several files, the first. When\n"
        "                 Quillmark is running already, its window opens the file.\n"
        "  -h, --help     show this help and end\n"
        "  -v, --version  show the version and end\n"
        "\n"
        "Qt's own options (-platform NAME, -style NAME, ...) are accepted as well.\n"
        "QUILLMARK_HOME=DIR keeps the preferences and label files in DIR;\n"
        "QUILLMARK_PPI=N makes the design surface assume N pixels per inch.\n");
}

} // namespace qm
