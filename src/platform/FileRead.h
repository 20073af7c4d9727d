#pragma once
// Reading a whole file the user or another program may have put in place.
// Only a regular file is read: the name is opened without blocking and the
// opened file checked before anything is read, so a FIFO, a device such as
// /dev/zero or a folder of that name cannot hang the program or fill its
// memory, and a name swapped between a check and the open changes nothing.
// What is allocated follows the file's size and the limit, whichever is less.

#include <QByteArray>
#include <QString>

namespace qm {

struct TRegularFile
{
    bool Ok = false;       // a regular file, read without error
    bool TooLarge = false; // it holds more than the limit
    // The file's bytes; for a file over the limit nothing, or with
    // KeepStartOfLarger its first Limit + 1 bytes.
    QByteArray Bytes;
};

TRegularFile ReadRegularFile(const QString& FileName, qint64 Limit, bool KeepStartOfLarger = false);

} // namespace qm
