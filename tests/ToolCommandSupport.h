#pragma once
// Running qmtool's commands in the test's own process, as the command line
// does, with what they write and their exit status. For the tests linked
// against the tool library.

#include "tool/PrintCommand.h"
#include "tool/ToolCommands.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace qmtest {

struct TToolRun
{
    int Status = -1;
    QString Out;
    QString Err;
};

// `qmtool ARGS...`; "print" goes to the print command, the rest to Run.
inline TToolRun RunQmtool(const QStringList& args)
{
    TToolRun run;
    QTextStream out(&run.Out);
    QTextStream err(&run.Err);
    run.Status = args.value(0) == QLatin1String("print") ? qmtool::PrintCommand(args, out, err)
                                                         : qmtool::Run(args, out, err);
    out.flush();
    err.flush();
    return run;
}

} // namespace qmtest
