#pragma once
// The folder each file browser was last used in, kept in the preferences
// (section "Browsers", one key a browser), so that each opens where the user
// left it. A kept folder that is gone, or no folder any more, reads as none,
// and the browser opens in its own default without a word.

#include <QString>

namespace qm {

QString RememberedFolder(const QString& PreferencesFile, const QString& Browser);
// A write that fails is reported in the application's error box; the
// browser has done its work by then, so nothing else is lost.
void RememberFolder(const QString& PreferencesFile, const QString& Browser, const QString& Folder);

} // namespace qm
