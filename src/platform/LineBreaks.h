#pragma once
// The program's texts break lines with "\r\n" or a lone "\r"; Qt's labels and
// boxes break them at "\n". Kept in one place so that every text shown on the
// screen breaks its lines the same way.

#include <QString>

namespace qm {

// text with every "\r\n" and lone "\r" turned into "\n".
inline QString ShownLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace qm
