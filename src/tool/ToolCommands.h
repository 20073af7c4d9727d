#pragma once
// The commands of qmtool, run on the offscreen platform with the program's
// own libraries. Each returns the process exit status; errors go to err with
// the program's own message.

#include <QStringList>
#include <vector>

class QTextStream;

namespace qm {
class TComponent;
class TControlHost;
class TGraphicControl;
struct TLabelLayout;
} // namespace qm

namespace qmtool {

// Reads FILE as the program would: a name ending in ".qm" (any case) is a
// label file, whose layout block is required ("Stream read error" when it is
// missing); any other name, and every name when AsTransfer is set
// (`--transfer`), is a transfer file (the design clipboard, a print transfer
// file), whose layout block is read when one follows the objects.
std::vector<qm::TGraphicControl*> ReadDesignFile(qm::TComponent* Owner, qm::TControlHost* Panel,
                                                 const QString& FileName, bool AsTransfer,
                                                 qm::TLabelLayout& Layout, bool& HasLayout);

int Run(const QStringList& Arguments, QTextStream& Out, QTextStream& Err);

} // namespace qmtool
