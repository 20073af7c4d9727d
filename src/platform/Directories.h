#pragma once
// Where the program finds its read-only data and where it writes its own files.
//
// ApplicationDirectory: read-only data (help pages, catalogue, art, textures):
// the executable's folder in a build tree, or ../share/quillmark/ beside it
// when installed.
// UserDirectory: files the program writes (preferences "QM2.INI", the design
// clipboard, print transfer files): $XDG_CONFIG_HOME/quillmark/.
// LabelDirectory: where label file dialogs start, a "Quillmark" folder in the
// documents folder, created on first use.
// QUILLMARK_HOME, when set, replaces the user directory and the label folder
// with that one folder (tests use it to run in a temporary directory).
// Every directory returned ends with '/'.

#include <QString>

namespace qm {

QString ApplicationDirectory();
QString UserDirectory();
QString LabelDirectory();
QString PreferencesFileName(); // UserDirectory() + "QM2.INI"

} // namespace qm
