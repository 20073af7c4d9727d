#include "printing/PrintTransferFile.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace qm {

QString PrintTransferFileName(const QString& Directory, int n)
{
    return Directory + QStringLiteral("QM") + QString::number(n) + QStringLiteral(".TMP");
}

QString CreatePrintTransferFile(const QString& Directory)
{
    for (int n = 0; n < MaxPrintTransferFiles; ++n) {
        const QString name = PrintTransferFileName(Directory, n);
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return name;
        // Taken: try the next number. Anything else (no such folder, no
        // right to write there) fails for every number alike.
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            break;
    }
    throw std::runtime_error(
        QStringLiteral("Cannot create a print transfer file in %1").arg(Directory).toStdString());
}

} // namespace qm
