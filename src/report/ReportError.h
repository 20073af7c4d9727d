#pragma once
// EReportError: the failure a report run raises when its device cannot be
// opened or its output cannot be delivered (no printer, unknown printer, an
// output file that cannot be written, the spooler refusing the job). The
// message is the text shown to the user.

#include <QString>
#include <stdexcept>

namespace qm {

class EReportError : public std::runtime_error
{
public:
    explicit EReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

} // namespace qm
