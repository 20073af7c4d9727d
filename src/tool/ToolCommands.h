#pragma once
// The commands of qmtool, run on the offscreen platform with the program's
// own libraries. Each returns the process exit status; errors go to err with
// the program's own message.

#include <QStringList>

class QTextStream;

namespace qmtool {

int Run(const QStringList& Arguments, QTextStream& Out, QTextStream& Err);

} // namespace qmtool
