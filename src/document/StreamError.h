#pragma once
// EStreamError: the error every stream and file operation raises. It carries
// the program's message exactly as the user is shown it; the callers catch it
// and decide what to do with the message.

#include <QString>
#include <stdexcept>

namespace qm {

class EStreamError : public std::runtime_error
{
public:
    explicit EStreamError(const QString& Message)
        : std::runtime_error(Message.toStdString()), m_message(Message)
    {
    }
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

} // namespace qm
