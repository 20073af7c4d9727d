#include "platform/TPathEdit.h"

#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace qm {

TPathEdit::TPathEdit(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("PathEdit"));
}

void TPathEdit::SetFolder(const QString& Folder)
{
    m_folder = Folder;
    setText(Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/'));
}

QString TPathEdit::Resolve(const QString& Text, const QString& Folder)
{
    QString path = Text.trimmed();
    // A whole path typed after the folder the line shows starts afresh
    // where it begins: at the last "//", or at the last "/~" that names the
    // home folder.
    const qsizetype root = path.lastIndexOf(QLatin1String("//"));
    qsizetype home = path.lastIndexOf(QLatin1String("/~/"));
    if (path.endsWith(QLatin1String("/~")))
        home = path.size() - 2;
    if (home > root)
        path = path.mid(home + 1);
    else if (root >= 0)
        path = path.mid(root + 1);
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir(Folder).absoluteFilePath(path));
}

QString TPathEdit::MissingMessage(const QString& Path)
{
    return QStringLiteral("There is no folder or file \"%1\".").arg(QDir::toNativeSeparators(Path));
}

void TPathEdit::Take()
{
    if (text().trimmed().isEmpty())
        return;
    const QString path = Resolve(text(), m_folder);
    const QFileInfo info(path);
    bool taken = false;
    if (info.isDir())
        taken = OnFolder && OnFolder(path);
    else if (info.isFile())
        taken = OnFile && OnFile(path);
    else
        ShowErrorBox(MissingMessage(path));
    if (!taken) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

void TPathEdit::keyPressEvent(QKeyEvent* Event)
{
    const Qt::KeyboardModifiers modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        Event->accept();
        Take();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

} // namespace qm
