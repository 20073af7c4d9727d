#pragma once
// Whole-file writes that either replace a file completely or leave it as it
// was. The bytes go to a new file beside the target, are flushed and synced
// with every result checked (a full disk often shows only at the flush), and
// only then take the target's name in one rename.
//
// Two kinds of target:
// - TWriteTarget::UserFile, a file the user picked (a label file, a PDF, the
//   catalogue being built): a symbolic link is resolved once and its target
//   replaced beside itself, so the link keeps working; a new file gets the
//   user's umask, an existing one keeps its permissions.
// - TWriteTarget::OwnFile, one of the program's own files in its user folder
//   (the preferences, the design clipboard): the name itself is replaced, a
//   link planted there included, so nothing elsewhere is ever written; the
//   file is readable by its owner only (0600).

#include <QByteArray>
#include <QString>

namespace qm {

enum class TWriteTarget
{
    UserFile,
    OwnFile
};

// False when anything failed; the target is then unchanged.
bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes, TWriteTarget Target);

// The file a user's file name stands for: the end of its chain of symbolic
// links (at most 40 deep, relative targets taken from the link's folder), or
// the name itself when it is no link.
QString ResolvedUserFile(const QString& FileName);

// fsync: true when the file system took the data written (or cannot sync
// at all), false when it reports an error such as a full disk.
bool SyncToDisk(int FileDescriptor);

} // namespace qm
