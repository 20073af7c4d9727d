#pragma once
// TPathEdit: the line of a file browser in which a path can be typed. It
// shows the folder the browser lists (SetFolder), ending in "/", so a file
// name typed after it names a file there. Enter reads the text: a relative
// path is taken from the listed folder and "~" is the home folder; a whole
// path typed after the folder shown ("/home/me//tmp/x", "/home/me/~/x")
// starts afresh where it begins, as in other file choosers; a folder
// goes to OnFolder, a file to OnFile, and a path that names neither is
// refused in an error box that quotes it. Whenever the text is not taken
// (refused here, or by a handler that said why) it stays, selected, to be
// mended. Enter goes no further, so the dialog's default button is not
// pressed as well.

#include <functional>
#include <QLineEdit>
#include <QString>

namespace qm {

class TPathEdit : public QLineEdit
{
public:
    explicit TPathEdit(QWidget* parent = nullptr);

    // The folder the browser lists; the text becomes that folder.
    void SetFolder(const QString& Folder);
    const QString& Folder() const { return m_folder; }

    // The text as an absolute, clean path, a relative one taken from Folder.
    static QString Resolve(const QString& Text, const QString& Folder);
    // What the error box says of a path that names no folder or file.
    static QString MissingMessage(const QString& Path);

    // Each returns whether it took the path; one that did not has told the
    // user why.
    std::function<bool(const QString& Folder)> OnFolder;
    std::function<bool(const QString& File)> OnFile;

    // Reads the text as Enter does.
    void Take();

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QString m_folder;
};

} // namespace qm
