#pragma once
// The program's command line: "quillmark [FILE.qm...]" opens the first label
// file named (here, or in the window already running), "--version" and
// "--help" answer on standard output without opening a window. Qt's own
// options (-platform, -style, ...) are taken out by the application object
// before the file names are read.

#include <QString>
#include <QStringList>

namespace qm {

struct TCommandLine
{
    enum class TAction
    {
        Run,     // start the window (with File, when one was named)
        Version, // print VersionText() and end
        Help,    // print HelpText() and end
        Error    // print Message on standard error and end with status 2
    };
    TAction Action = TAction::Run;
    QString File;    // absolute; empty when none was named
    QString Message; // for Error
};

// Arguments without the program's own name.
TCommandLine ParseCommandLine(const QStringList& Arguments);
// Version or Help when the raw arguments ask for one of them (the first one
// named counts), else Run. These need no display: main() answers them before
// it makes the application object, whatever Qt options stand beside them.
TCommandLine::TAction EarlyAnswer(int argc, char** argv);

QString VersionText(); // "quillmark 2.1c\n"
QString HelpText();

} // namespace qm
