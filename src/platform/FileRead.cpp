#include "platform/FileRead.h"

#include <algorithm>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

TRegularFile ReadRegularFile(const QString& FileName, qint64 Limit, bool KeepStartOfLarger)
{
    TRegularFile result;
    const int fd =
        ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return result;
    struct stat st
    {
    };
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return result;
    }
    result.TooLarge = st.st_size > Limit;
    if (result.TooLarge && !KeepStartOfLarger) {
        result.Ok = true;
        return result;
    }
    // One byte beyond the size found shows a file that grew meanwhile.
    result.Bytes = file.read(std::min<qint64>(st.st_size, Limit) + 1);
    if (file.error() != QFileDevice::NoError) {
        result.Bytes.clear();
        return result;
    }
    result.Ok = true;
    if (result.Bytes.size() > Limit) {
        result.TooLarge = true;
        if (!KeepStartOfLarger)
            result.Bytes.clear();
    }
    return result;
}

} // namespace qm
