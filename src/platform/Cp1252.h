#pragma once
// Text in label files is 8-bit Windows-1252. These two functions convert
// between it and QString. Bytes 0x00-0x7F and 0xA0-0xFF are the same code
// points; 0x80-0x9F go through the code page's table, and its five unassigned
// bytes stand for the control code points of the same number, so any byte
// read converts back to itself. Characters the code page cannot hold are
// written as '?', one for each character (a surrogate pair is one character).
// ToCp1252Exact tells such a text apart: it gives no bytes for it.

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qm {

QByteArray ToCp1252(const QString& Text);
std::optional<QByteArray> ToCp1252Exact(const QString& Text);
QString FromCp1252(QByteArrayView Bytes);

} // namespace qm
