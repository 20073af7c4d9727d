#pragma once
// The print transfer file: the print command writes the design and its layout
// to it and the print dialog's hidden panel reads them back. It lives in the
// user's folder as QM0.TMP, QM1.TMP, ... (the first free number) and is the
// user's alone: the name is claimed by creating the file exclusively, so an
// existing file (or a link planted under that name) is never written through,
// and only its owner can read or write it.

#include <QString>

namespace qm {

// Claims and creates the first free transfer file in Directory (which ends
// with '/'); raises std::runtime_error when no file can be created there.
QString CreatePrintTransferFile(const QString& Directory);

// The name for number n: Directory + "QM" + n + ".TMP".
QString PrintTransferFileName(const QString& Directory, int n);

inline constexpr int MaxPrintTransferFiles = 100000;

} // namespace qm
