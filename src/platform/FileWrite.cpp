#include "platform/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace qm {

namespace {

bool WriteUserFile(const QString& FileName, const QByteArray& Bytes)
{
    QSaveFile file(ResolvedUserFile(FileName));
    // The flush reports what a buffered write kept back; commit() alone
    // would rename a short file into place when the flush failed.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(Bytes) != Bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !SyncToDisk(file.handle())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteOwnFile(const QString& FileName, const QByteArray& Bytes)
{
    const QFileInfo info(FileName);
    // A temporary file is created exclusively and readable by its owner only.
    QTemporaryFile file(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open())
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(Bytes) != Bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !SyncToDisk(file.handle()))
        return false; // the temporary file goes with `file`
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(info.absoluteFilePath());
    file.close();
    // rename() replaces the name itself: a link there is replaced, not followed.
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

} // namespace

QString ResolvedUserFile(const QString& FileName)
{
    QFileInfo info(FileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
        const QString target = info.symLinkTarget(); // absolute, even when the link dangles
        if (target.isEmpty())
            break;
        info.setFile(target);
    }
    return info.isSymLink() ? FileName : info.filePath();
}

bool SyncToDisk(int FileDescriptor)
{
    if (::fsync(FileDescriptor) == 0)
        return true;
    // A file system that cannot sync (EINVAL) has already taken the data.
    return errno == EINVAL || errno == ENOTSUP;
}

bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes, TWriteTarget Target)
{
    return Target == TWriteTarget::OwnFile ? WriteOwnFile(FileName, Bytes)
                                           : WriteUserFile(FileName, Bytes);
}

} // namespace qm
