// The document commands on the real main window, driven as a user drives
// them: menu entries clicked with the mouse, the file dialogs filled in and
// confirmed, the template and layout dialogs, the Save and Cancel buttons and
// their keys, and real label files in the label folder. Also the start: the
// most recent file reopened, a file named on the command line, and a second
// start of the program handing its file to the first.
#include "TestSupport.h"
#include "ShellTestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "layouts/TRadioGroup.h"
#include "layouts/TSelectTemplate.h"
#include "layouts/TTemplateCatalogue.h"
#include "layouts/TUserEditLabelLayout.h"
#include "layouts/TUserStocks.h"
#include "objects/LabelObjects.h"
#include "objects/TGetLabelText.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGPLabel.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "platform/Directories.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/SingleInstance.h"
#include "platform/TNumEdit.h"
#include "platform/TSpinButton.h"
#include "platform/TSpinEdit.h"
#include "shell/TMRUFileList.h"
#include "shell/TQMMainScreen.h"
#include "surface/TGQuillmarkPanel.h"

#include <limits>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

// Compared with the box texts letter for letter, so a change to the program's wording has to be
// made here as well.
const QString SaveQuestion = QStringLiteral("Save changes?");
const QString NotAQmFile = QStringLiteral("Must be a QM (Quillmark) file");

// Answers the modal windows of a command while it lives. Every message box is
// recorded; a question takes the next of `answers` (No when none is left),
// any other box is confirmed. Other dialogs are handed, in order, to the
// steps queued with then(); a dialog nobody expected is cancelled. Boxes and
// dialogs have timers of their own, so a box that opens while a step runs is
// still answered.
class Modal : public QObject
{
public:
    // A copy of what a message box showed, taken before its button is clicked, because the box may
    // already be destroyed when the test gets to check it.
    struct Box
    {
        QString text;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    // The command under test blocks in the nested event loop of its dialog, so the test body
    // cannot act in the meantime. These timers keep firing inside that loop and do the user's
    // part. A single timer would not do: while its slot is still running a step, it is not fired
    // again to reach a box.
    Modal()
    {
        m_boxTimer.setInterval(10);
        connect(&m_boxTimer, &QTimer::timeout, this, [this]() { answerBoxes(); });
        m_boxTimer.start();
        m_dialogTimer.setInterval(10);
        connect(&m_dialogTimer, &QTimer::timeout, this, [this]() { driveDialogs(); });
        m_dialogTimer.start();
    }

    // The class name is kept as a bare pointer, so pass a string literal or something that
    // outlives the Modal. Queue the step before triggering the command, since the command does not
    // return until its dialog has closed.
    void then(const char* className, std::function<void(QDialog*)> step)
    {
        m_steps.append({className, std::move(step)});
    }
    // Forgets the records and whatever is still queued, so that one test can check several
    // commands in turn. The lists of windows already dealt with stay, so a dialog that is still
    // around is not handled a second time.
    void clear()
    {
        boxes.clear();
        dialogs.clear();
        answers.clear();
        m_steps.clear();
    }
    // The recorded texts in the order the boxes appeared, which lets a test check number, order
    // and wording in one comparison.
    QStringList texts() const
    {
        QStringList t;
        for (const Box& b : boxes)
            t << b.text;
        return t;
    }
    // True when a queued step never met its dialog, either because the command stopped early or
    // because a dialog of another class came first.
    bool stepsLeft() const { return !m_steps.isEmpty(); }

    QList<Box> boxes;
    QStringList dialogs; // class names of the dialogs shown, in order
    // Taken from the front, one for each box that has a Yes button. Plain notices with OK use up
    // none of them.
    QList<QMessageBox::StandardButton> answers;

private:
    struct Step
    {
        const char* className;
        std::function<void(QDialog*)> fn;
    };

    // Looks through the top-level windows instead of asking for the active modal one, so a box is
    // found whatever else is open at that moment, such as the file dialog that asked the question.
    void answerBoxes()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || m_answered.contains(box))
                continue;
            // Marked before the click, so a later tick cannot answer the same box again while it
            // is closing. The entry is a QPointer and turns null when the box is destroyed, so a
            // new box that happens to get the same address is not taken for an answered one.
            m_answered.append(box);
            // The start's printer notice comes with every window here.
            if (!box->text().startsWith(QLatin1String("There are no installed printers")))
                boxes.append({box->text(), box->windowTitle(), box->icon(),
                              box->standardButtons()});
            // A Yes button is what makes a box a question. With no answer queued it gets No, so a
            // question the test did not foresee shows up in `boxes` instead of hanging the run.
            QAbstractButton* button = nullptr;
            if (box->button(QMessageBox::Yes))
                button = box->button(answers.isEmpty() ? QMessageBox::No : answers.takeFirst());
            else
                button = box->button(QMessageBox::Ok);
            // The button is null when the box offers neither Yes nor OK, or lacks the queued
            // answer. Rejecting the box still ends its event loop, so the command can return.
            if (button)
                button->click();
            else
                box->reject();
        }
    }

    // Gives a newly shown modal dialog to the first queued step. The step runs inside the dialog's
    // own event loop, and once it has closed the dialog the command continues with the result.
    void driveDialogs()
    {
        // A QPointer, because the step can lead to the dialog being deleted before this function
        // looks at it again. Message boxes are left to answerBoxes().
        QPointer<QDialog> d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || qobject_cast<QMessageBox*>(d) || !d->isVisible() || m_handled.contains(d))
            return;
        // A dialog gets one step at most. If that step leaves it open, later ticks pass it by.
        m_handled.append(d);
        dialogs << QString::fromLatin1(d->metaObject()->className());
        // inherits() also accepts base classes, so a step queued for "QDialog" takes whichever
        // dialog comes, while "TSelectTemplate" takes that one and its subclasses. On a mismatch
        // the step stays queued and stepsLeft() reports it.
        if (m_steps.isEmpty() || !d->inherits(m_steps.first().className)) {
            d->reject();
            return;
        }
        // Taken off the queue and held in a local copy before it runs, so the function stays alive
        // even if the step changes the queue.
        const Step step = m_steps.takeFirst();
        // A failing QVERIFY inside the step returns from the step alone, not from the test. The
        // dialog would then stay open and the command would block for good, which is why the
        // failure is looked at right after the call.
        step.fn(d);
        // A step that failed must not leave its dialog open.
        if (d && d->isVisible() && QTest::currentTestFailed())
            d->reject();
    }

    QTimer m_boxTimer;
    QTimer m_dialogTimer;
    QList<QPointer<QMessageBox>> m_answered;
    QList<QPointer<QDialog>> m_handled;
    QList<Step> m_steps;
};

// --- Dialog steps -------------------------------------------------------------------

QLineEdit* fileNameEdit(QDialog* d)
{
    // "fileNameEdit" is the object name Qt's own file dialog gives its name field. A native dialog
    // of the desktop has no such child, and the result would be null.
    return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types a name into a file dialog and confirms it with Enter.
std::function<void(QDialog*)> chooseFile(const QString& name, std::function<void()> afterwards = {})
{
    // Captured by value, since the step runs long after the arguments are gone. `afterwards` runs
    // when the dialog has closed but its event loop has not yet returned, which is the moment
    // between the user's choice and the command's use of the name. brokenFile() and
    // deleteCommand() use it to make the chosen file vanish.
    return [name, afterwards](QDialog* d) {
        QLineEdit* edit = fileNameEdit(d);
        QVERIFY(edit);
        // Typed into the field with the focus, the name replaces the file the
        // dialog proposed and selected.
        QTest::mouseClick(edit, Qt::LeftButton);
        // Focus arrives through the event loop, so it is waited for. Enter sent earlier could miss
        // the field.
        QTRY_VERIFY(edit->hasFocus());
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        // If the name belongs to an existing file, the dialog's question about replacing it opens
        // during the Enter key above and is answered by the box timer, so the dialog is closed by
        // the time this is checked.
        QVERIFY2(!d->isVisible(), "the file dialog took the name");
        if (afterwards)
            afterwards();
    };
}

// The pointers are filled when the step runs, during the command, so the variables behind them
// have to live until the command has returned. Either may be null when the test does not care.
std::function<void(QDialog*)> cancelDialog(QString* proposed = nullptr, QString* folder = nullptr)
{
    return [proposed, folder](QDialog* d) {
        if (proposed)
            *proposed = fileNameEdit(d)->text();
        if (auto* fd = qobject_cast<QFileDialog*>(d); fd && folder)
            *folder = fd->directory().absolutePath();
        // Qt's file dialog keeps its Cancel button in a button box. The template and layout
        // dialogs have a Cancelbutton member, which takes precedence below. For another kind of
        // dialog the pointer stays null and the step fails.
        auto* buttons = d->findChild<QDialogButtonBox*>();
        QPushButton* cancel = nullptr;
        if (buttons)
            cancel = buttons->button(QDialogButtonBox::Cancel);
        if (auto* t = qobject_cast<TSelectTemplate*>(d))
            cancel = t->Cancelbutton;
        if (auto* u = qobject_cast<TUserEditLabelLayout*>(d))
            cancel = u->Cancelbutton;
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    };
}

// Replaces the content by keystrokes instead of setText(), because Qt emits textEdited for typing
// but not for setText(), and a field that reacts to the user's typing would otherwise stay idle.
// The final check catches a field that refuses or alters a character.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

// Finds a stock by typing its number in the template dialog, after picking
// its product type when given, and chooses it.
std::function<void(QDialog*)> chooseTemplate(const QString& number, int productItem = -1)
{
    // The returned step closes the dialog with OK. The default -1 leaves the product type as the
    // dialog shows it.
    return [number, productItem](QDialog* d) {
        auto* t = qobject_cast<TSelectTemplate*>(d);
        QVERIFY(t);
        if (productItem >= 0) {
            QRadioButton* b = t->rProductType->Button(productItem);
            QVERIFY(b);
            // Clicked near the left end, on the round indicator. A radio button reacts only within
            // its indicator and caption, so the middle of a wide one can miss.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            QCOMPARE(t->rProductType->ItemIndex(), productItem);
        }
        // The number is looked up in this list, so typing has to wait until the list has been
        // filled.
        QTRY_VERIFY(t->TemplateListBox->count() > 0);
        typeInto(t->TypeAhead, number);
        const QList<QListWidgetItem*> selected = t->TemplateListBox->selectedItems();
        // The selection has to come from the typing alone, as the step does not click the list.
        // The list's texts begin with the bare number, such as 5160, whereas the catalogue's
        // layout names begin with "Avery ".
        QVERIFY(!selected.isEmpty());
        QVERIFY2(selected.first()->text().startsWith(number), qPrintable(selected.first()->text()));
        QTest::mouseClick(t->OKButton, Qt::LeftButton);
        QVERIFY(!t->isVisible());
    };
}

// Enters a label size in inches (or keeps the dialog's values) and confirms.
// A given width comes with one label across and a given height with one
// down, so that large labels still fit on the sheet (else the dialog would
// ask about the labels off it).
std::function<void(QDialog*)> chooseUserLayout(const QString& width = {},
                                               const QString& height = {})
{
    return [width, height](QDialog* d) {
        auto* u = qobject_cast<TUserEditLabelLayout*>(d);
        QVERIFY(u);
        QCOMPARE(u->windowTitle(), QStringLiteral("User Defined Label Layout"));
        const QString across = width.isEmpty() ? QString() : QStringLiteral("1");
        const QString down = height.isEmpty() ? QString() : QStringLiteral("1");
        for (auto [edit, text] : {std::pair<QLineEdit*, QString>{u->enbracross->Edit(), across},
                                  std::pair<QLineEdit*, QString>{u->enbrdown->Edit(), down},
                                  std::pair<QLineEdit*, QString>{u->elblwidth, width},
                                  std::pair<QLineEdit*, QString>{u->elblHeight, height}}) {
            if (text.isEmpty())
                continue;
            QTest::mouseClick(edit, Qt::LeftButton);
            QTRY_VERIFY(edit->hasFocus());
            typeInto(edit, text);
            QTest::keyClick(edit, Qt::Key_Tab); // leaving the field takes the number
        }
        QTest::mouseClick(u->OKButton, Qt::LeftButton);
        QVERIFY(!u->isVisible());
    };
}

// --- The window -----------------------------------------------------------------------

std::unique_ptr<TQMMainScreen> startWindow(const QString& startupFile = {})
{
    // Construct the Modal before calling this. The start itself can open message boxes, such as
    // the printer notice, and without a Modal nobody would answer them.
    return qmtest::StartMainWindow(startupFile);
}

// The main window active again with the focus in the design area, as after a
// click on it once a dialog has closed.
void refocus(TQMMainScreen& w)
{
    // Activation is asynchronous, so the window is waited for before the focus is set. Setting the
    // focus in an inactive window does not make hasFocus() true.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ScrollBox1->setFocus();
    QTRY_VERIFY(w.ScrollBox1->hasFocus());
}

// Chooses a menu entry with the mouse: the title on the menu bar, any submenu
// on the way, then the entry. Returns once the command has run.
void chooseMenuEntry(TQMMainScreen& w, QAction* action)
{
    // Collects the menus from the bar down to the one that holds the entry, by walking upwards.
    // For an entry in a submenu of a bar menu, the first round finds the submenu, the second the
    // bar menu, and the third finds no menu because the bar itself is not a QMenu. Prepending
    // leaves the outermost menu first.
    QList<QMenu*> chain;
    for (QAction* a = action;;) {
        QMenu* holder = nullptr;
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o))
                holder = m;
        if (!holder)
            break;
        chain.prepend(holder);
        // A submenu appears in its parent as its own action, so the next round looks for the menu
        // that holds that action.
        a = holder->menuAction();
    }
    QVERIFY(!chain.isEmpty());
    QMenuBar* bar = w.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(chain.first()->menuAction()).center());
    // The menu has to be on screen before the position of an entry in it can be clicked.
    QTRY_VERIFY(chain.first()->isVisible());
    for (int i = 1; i < chain.size(); ++i) {
        const QPoint at = chain[i - 1]->actionGeometry(chain[i]->menuAction()).center();
        // The pointer is moved onto the submenu's title first, as a real mouse would be, so the
        // title is the current entry when the click arrives.
        QTest::mouseMove(chain[i - 1], at);
        QTest::mouseClick(chain[i - 1], Qt::LeftButton, {}, at);
        QTRY_VERIFY(chain[i]->isVisible());
    }
    // A click on a disabled entry does nothing, and the test would fail later for a less obvious
    // reason.
    QVERIFY(action->isEnabled());
    // The entry is triggered within this click, and a modal dialog runs its loop inside it too.
    // Steps and answers therefore have to be queued before this function is called.
    QTest::mouseClick(chain.last(), Qt::LeftButton, {},
                      chain.last()->actionGeometry(action).center());
}

// Drags out a rectangle with the rectangle tool.
void drawRectangle(TQMMainScreen& w, const QRect& r)
{
    QTest::mouseClick(w.ToolButton(psRectangle), Qt::LeftButton);
    QTest::mousePress(w.LabelPanel, Qt::LeftButton, {}, r.topLeft());
    QTest::mouseMove(w.LabelPanel, r.topLeft() + QPoint(r.width(), r.height()));
    QTest::mouseRelease(w.LabelPanel, Qt::LeftButton, {},
                        r.topLeft() + QPoint(r.width(), r.height()));
}

// A rectangle and a text "Hello", made with the tools.
void makeDesign(TQMMainScreen& w, Modal& modal)
{
    drawRectangle(w, QRect(10, 10, 60, 40));
    modal.then("TGetLabelText", [](QDialog* d) {
        auto* t = qobject_cast<TGetLabelText*>(d);
        QVERIFY(t);
        t->Edit1->clear();
        QTest::keyClicks(t->Edit1, QStringLiteral("Hello"));
        QTest::keyClick(t->Edit1, Qt::Key_Return);
    });
    QTest::mouseClick(w.ToolButton(psLabel), Qt::LeftButton);
    QTest::mousePress(w.LabelPanel, Qt::LeftButton, {}, QPoint(90, 20));
    QTest::mouseMove(w.LabelPanel, QPoint(200, 50));
    QTest::mouseRelease(w.LabelPanel, Qt::LeftButton, {}, QPoint(200, 50));
    QCOMPARE(int(w.LabelPanel->LabelObjects().size()), 2);
    QVERIFY(dynamic_cast<TGPLabel*>(w.LabelPanel->LabelObjects()[1]));
}

// Positions and sizes in the order of the design, in the same form as objectsInFile(), so that
// window and file can be compared directly. Kind and caption of an object are not part of it.
QList<QRect> shownObjects(const TQMMainScreen& w)
{
    QList<QRect> out;
    for (TGGraphicControl* o : w.LabelPanel->LabelObjects())
        out << QRect(o->Left(), o->Top(), o->Width(), o->Height());
    return out;
}

// --- Files ------------------------------------------------------------------------

QString labelPath(const QString& name)
{
    // The name is appended as it stands, so LabelDirectory() has to end with a separator. The
    // result is also compared as a string with CurrentFileName and the recent list.
    return LabelDirectory() + name;
}

// A file that cannot be read gives the same empty array as an empty file, so tests that compare
// bytes check first that the saved file is not empty.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. The QFile closes when the function ends, so the bytes are on
// disk before the window under test reads them.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A 4 by 2 inch user-defined label, larger than the default one.
TLabelLayout bigLayout()
{
    // At 96 pixels an inch this gives a panel of 384 by 192, clearly apart from the default
    // label's 254 by 96, so a test can tell by the size which layout is in force. The shape "SR"
    // shows as a plain rectangle, where the default is a rounded one. DocumentPrecision() brings
    // the values to the form in which they come back from a file, so the layout can be compared
    // with CurrentLayout.
    TLabelLayout l = DefaultLabelLayout();
    l.LayoutName = QStringLiteral("USER DEFINED");
    l.LabelWidth = 4.0;
    l.LabelHeight = 2.0;
    l.NumberAcross = 2;
    l.NumberDown = 5;
    l.HorizontalPitch = 4.1;
    l.VerticalPitch = 2.0;
    l.LabelShape = QStringLiteral("SR");
    l.PrinterType.clear();
    l.ProductType.clear();
    return DocumentPrecision(l);
}

// A label file of rectangles, written as the program writes it.
void writeLabelFile(const QString& path, const QList<QRect>& rects,
                    const TLabelLayout& layout = DocumentPrecision(DefaultLabelLayout()))
{
    // The file is made from controls on a bare panel, without a main window, so it can exist
    // before the program starts. The names Special1, Special2 and so on follow the ones the tools
    // give, as roundTripByteForByte() shows.
    TControlHost panel;
    TComponent owner;
    for (int i = 0; i < rects.size(); ++i) {
        auto* s = new TGLabelShapes(&owner);
        s->SetName(QStringLiteral("Special%1").arg(i + 1));
        s->SetParent(&panel);
        s->SetBounds(rects[i].x(), rects[i].y(), rects[i].width(), rects[i].height());
    }
    TGLabelObjectFiler().WriteLabelFile(&panel, path, StoredLayout(layout));
}

// The objects a label file holds, read back with the filer.
QList<QRect> objectsInFile(const QString& path)
{
    // Reads what is on disk into controls of its own, independent of what the window shows.
    // Objects, panel and layout are thrown away and the rectangles remain.
    TComponent owner;
    TControlHost panel;
    TLabelLayout layout;
    QList<QRect> out;
    // A file the filer rejects becomes one impossible rectangle, so comparing it with the expected
    // list fails and shows it, instead of the exception ending the whole run.
    try {
        for (TGraphicControl* o : TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, path))
            out << QRect(o->Left(), o->Top(), o->Width(), o->Height());
    } catch (const std::exception&) {
        out << QRect(-1, -1, -1, -1);
    }
    return out;
}

// Replaces the whole preferences file. F0 is the most recent file, the one the start reopens, so
// this has to be called before startWindow(). An empty list leaves a section without entries.
void writeRecentFiles(const QStringList& files)
{
    QByteArray ini("[MRU]\n");
    // The path is filled in last, so a percent sign in it is not taken for a further placeholder.
    for (int i = 0; i < files.size(); ++i)
        ini += QStringLiteral("F%1=%2\n").arg(i).arg(files[i]).toUtf8();
    writeBytes(PreferencesFileName(), ini);
}

// Reads the list from disk each time. Tests compare it with MRU->Files(), the list in memory, to
// see that a change was also stored.
QStringList storedRecentFiles()
{
    const TIniFile ini(PreferencesFileName());
    QStringList out;
    for (const QString& key : ini.ReadSection(QStringLiteral("MRU")))
        out << ini.ReadString(QStringLiteral("MRU"), key, QString());
    return out;
}

// The menu texts as shown, with the mnemonic digit in front, such as "&1 " and then the path.
QStringList recentCaptions(const TQMMainScreen& w)
{
    QStringList out;
    for (QAction* a : w.MRU->Entries())
        out << a->text();
    return out;
}

// The program's message letter for letter, since the tests compare the whole text.
QString unableToOpen(const QString& path)
{
    return QStringLiteral("Unable to open ") + path +
           QStringLiteral(". Possibly corrupted, posibly not a Quillmark file");
}

// Resolves links and relative parts, for tests in which another process reports the path and may
// spell it differently. A missing file gives an empty string.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Tells whether a name still refers to the same file on disk. The result is 0 when there is no
// such file.
ino_t inode(const QString& path)
{
    // The keyword is needed because `stat` also names the function called below. The braces set
    // the members to zero.
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Reads the catalogue afresh, so the expected layout does not come from the window under test. An
// unknown name gives a default-constructed layout. The values are as catalogued, so callers apply
// DocumentPrecision() before comparing them with CurrentLayout.
TLabelLayout catalogueLayout(const QString& name)
{
    for (const TLabelLayout& l : TTemplateCatalogue::ReadAll(TTemplateCatalogue::DefaultFileName()))
        if (l.LayoutName == name)
            return l;
    return {};
}

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    // The classes are registered here and not left to a window, because the tests write and read
    // label files with the filer before a window exists.
    void initTestCase()
    {
        RegisterLabelObjects();
        QVERIFY2(QFile::exists(TTemplateCatalogue::DefaultFileName()), "the catalogue is built");
    }

    // Every test starts with an empty label folder and no preferences.
    void init()
    {
        // Hidden and System are included so that dot files and links whose target is gone are
        // removed as well. A leftover label file would change the proposed names and the counts of
        // the next test.
        QDir home(LabelDirectory());
        for (const QFileInfo& entry : home.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                         QDir::Hidden | QDir::System)) {
            // A link to a folder is removed as a link. recentFileList() links the label folder
            // into itself, and following such a link would lead back into the folder being
            // emptied.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        qmtest::FreshStart();
    }

    // --- Save As ------------------------------------------------------------------

    void proposedName_data()
    {
        // The proposal is the lowest free number with four digits, not the highest plus one: with
        // QM0001 and QM0003 present it is QM0002. The row with other spellings needs a file system
        // that tells upper from lower case.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty folder") << QStringList{} << false << "QM0001.QM";
        QTest::newRow("after QM0001 and QM0002")
            << QStringList{"QM0001.QM", "QM0002.QM"} << false << "QM0003.QM";
        QTest::newRow("the first gap")
            << QStringList{"QM0001.QM", "QM0003.QM"} << false << "QM0002.QM";
        QTest::newRow("other spellings are other files")
            << QStringList{"qm0001.qm", "QM0001.qm"} << false << "QM0001.QM";
        QTest::newRow("the open file's own name") << QStringList{"Party.QM"} << true << "Party.QM";
    }
    void proposedName()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, withFile);
        for (const QString& name : present)
            writeLabelFile(labelPath(name), {QRect(5, 5, 20, 20)});
        // The start reopens the first recent file, which is how this row gets a document that
        // already has a name.
        if (withFile)
            writeRecentFiles({labelPath(present.first())});
        Modal modal;
        auto w = startWindow();
        QCOMPARE(!w->CurrentFileName.isEmpty(), withFile);
        drawRectangle(*w, QRect(30, 30, 40, 30));
        QString proposed;
        QString folder;
        modal.then("QFileDialog", cancelDialog(&proposed, &folder));
        chooseMenuEntry(*w, w->mnuSaveAs);
        QCOMPARE(modal.dialogs, QStringList{"QFileDialog"});
        QTEST(proposed, "proposed");
        // Compared as QDir and not as strings, so a trailing separator on one side makes no
        // difference.
        QCOMPARE(QDir(folder), QDir(LabelDirectory()));
        // Cancelled: nothing was written and the design is still changed.
        QVERIFY(w->ChangesMade);
        QCOMPARE(QDir(LabelDirectory()).entryList({"*.QM", "*.qm"}, QDir::Files).size(),
                 present.size());
        QVERIFY(modal.boxes.isEmpty());
    }

    // Save As names the document, the title and the recent list once the file
    // is written, and never when the write failed.
    void saveAsNamesTheDocumentAfterTheWrite()
    {
        // With these two present the dialog proposes QM0003.QM, the name confirmed further down.
        writeLabelFile(labelPath("QM0001.QM"), {QRect(5, 5, 20, 20)});
        writeLabelFile(labelPath("QM0002.QM"), {QRect(5, 5, 20, 20)});
        // A path below an ordinary file cannot be created by anyone. Taking away write permission
        // would not stop a test run as root.
        const QString blocker = labelPath("blocker");
        writeBytes(blocker, "a file, not a folder");
        Modal modal;
        auto w = startWindow();
        drawRectangle(*w, QRect(30, 30, 40, 30));

        // A file that cannot be created: the error, and the document keeps
        // its state.
        const QString impossible = blocker + QStringLiteral("/Label.QM");
        modal.then("QFileDialog", chooseFile(impossible));
        chooseMenuEntry(*w, w->mnuSaveAs);
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Cannot create file ") + impossible});
        QVERIFY(w->CurrentFileName.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark"));
        QVERIFY(w->MRU->IsEmpty());
        QVERIFY(w->ChangesMade);
        QVERIFY(w->SaveButton->isVisible());
        QVERIFY(!w->mnuSave->isEnabled());

        // The proposed name, confirmed.
        modal.clear();
        // The bare name is resolved against the dialog's folder, which is the label folder.
        modal.then("QFileDialog", chooseFile(QStringLiteral("QM0003.QM")));
        chooseMenuEntry(*w, w->mnuSaveAs);
        QVERIFY(modal.boxes.isEmpty());
        const QString saved = labelPath("QM0003.QM");
        QCOMPARE(objectsInFile(saved), shownObjects(*w));
        QCOMPARE(w->CurrentFileName, saved);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - QM0003.QM"));
        // Checked in memory and on disk, since the entry has to survive the end of the program.
        QCOMPARE(w->MRU->Files(), QStringList{saved});
        QCOMPARE(storedRecentFiles(), QStringList{saved});
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        QVERIFY(!w->CancelButton->isVisible());
        QVERIFY(w->mnuSave->isEnabled());

        // With a file open, a failed Save As keeps that file's name.
        drawRectangle(*w, QRect(120, 20, 30, 30));
        // Empties the records, so the comparison below sees the boxes of this second failure
        // alone.
        modal.clear();
        modal.then("QFileDialog", chooseFile(impossible));
        chooseMenuEntry(*w, w->mnuSaveAs);
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Cannot create file ") + impossible});
        QCOMPARE(w->CurrentFileName, saved);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - QM0003.QM"));
        QCOMPARE(storedRecentFiles(), QStringList{saved});
        QVERIFY(w->ChangesMade);

        // A name typed without an extension gets ".QM"; replacing a file is
        // asked first.
        modal.clear();
        modal.then("QFileDialog", chooseFile(QStringLiteral("Party")));
        chooseMenuEntry(*w, w->mnuSaveAs);
        QCOMPARE(w->CurrentFileName, labelPath("Party.QM"));
        // The two rectangles drawn so far. The one drawn next makes three, which is how the
        // replaced QM0001.QM is told from its old content of one.
        QCOMPARE(objectsInFile(labelPath("Party.QM")).size(), 2);
        QCOMPARE(w->MRU->Files(), (QStringList{labelPath("Party.QM"), saved}));
        drawRectangle(*w, QRect(160, 20, 30, 30));
        modal.clear();
        modal.answers = {QMessageBox::Yes};
        modal.then("QFileDialog", chooseFile(QStringLiteral("QM0001.QM")));
        chooseMenuEntry(*w, w->mnuSaveAs);
        QCOMPARE(modal.boxes.size(), 1);
        // This question comes from Qt's file dialog and not from the program, so just a part of
        // its English text is checked.
        QVERIFY2(modal.boxes[0].text.contains(QLatin1String("already exists")),
                 qPrintable(modal.boxes[0].text));
        QCOMPARE(objectsInFile(labelPath("QM0001.QM")).size(), 3);
        QCOMPARE(w->CurrentFileName, labelPath("QM0001.QM"));
    }

    // --- Save -------------------------------------------------------------------------

    void saveAndCtrlS()
    {
        const QString file = labelPath("Mine.QM");
        writeLabelFile(file, {QRect(10, 10, 30, 20)});
        writeRecentFiles({file});
        Modal modal;
        auto w = startWindow();
        QCOMPARE(w->CurrentFileName, file);
        QVERIFY(w->mnuSave->isEnabled());
        drawRectangle(*w, QRect(100, 40, 40, 30));
        // The old file stays whole under a second name: the new one is
        // written beside it and put in its place.
        const QByteArray before = readBytes(file);
        const QString keep = labelPath("Kept.bin");
        // A hard link is a second name for the same data. Were Save to write into the existing
        // file, Kept.bin would change with it. The link also keeps the old inode in use, so the
        // new file cannot be given the same number by chance and the comparison below means
        // something.
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(keep).constData()) ==
                0);
        const ino_t oldInode = inode(file);
        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(objectsInFile(file), shownObjects(*w));
        QCOMPARE(objectsInFile(file).size(), 2);
        QCOMPARE(readBytes(keep), before);
        QVERIFY(inode(file) != oldInode);
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        QVERIFY(modal.dialogs.isEmpty());
        QVERIFY(modal.boxes.isEmpty());

        // File > Save does the same; an object outside the label is dropped.
        drawRectangle(*w, QRect(150, 40, 40, 30));
        // The default panel is 254 by 96, so (400, 300) lies well outside. Save removes the object
        // from the file and from the window, which leaves two in both.
        w->LabelPanel->LabelObjects().back()->SetBounds(400, 300, 20, 20);
        chooseMenuEntry(*w, w->mnuSave);
        QCOMPARE(objectsInFile(file).size(), 2);
        QCOMPARE(int(w->LabelPanel->LabelObjects().size()), 2);
        QVERIFY(!w->ChangesMade);
    }

    // Saving removes only the objects that show nothing on the label (wholly
    // outside it, or without size), as one step that Undo brings back, and
    // says how many went; an object near the bottom or right edge stays.
    void saveRemovesOnlyObjectsThatShowNothing()
    {
        Modal modal;
        auto w = startWindow();
        const int width = w->LabelPanel->Width(), height = w->LabelPanel->Height();
        const QString file = labelPath("Stray.QM");
        const QList<QRect> shown{QRect(10, height - 5, 40, 20), QRect(width - 5, 10, 30, 20),
                                 QRect(-10, -10, 20, 20)};
        const QList<QRect> nothing{QRect(width, 10, 20, 20), QRect(10, height + 3, 20, 20),
                                   QRect(-40, 10, 30, 20), QRect(10, 10, 0, 20)};
        writeLabelFile(file, shown + nothing);
        w->OpenLabelFile(file);
        w->CurrentFileName = file;
        // A position at the far end of the int range, as a file may hold it.
        w->LabelPanel->LabelObjects().back()->SetBounds(std::numeric_limits<int>::max() - 5, 10, 20,
                                                        20);
        w->SetButtons();
        QCOMPARE(int(w->LabelPanel->LabelObjects().size()), 7);

        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(objectsInFile(file), shown);
        QCOMPARE(shownObjects(*w), shown);
        QCOMPARE(w->StatusMessage->text(),
                 QStringLiteral("4 objects that showed nothing on the label were removed"));
        QVERIFY(w->StatusMessage->isVisible());
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Remove Objects Outside the Label"));
        QVERIFY(!w->ChangesMade);
        QVERIFY(modal.boxes.isEmpty());

        w->LabelPanel->setFocus();
        QTest::keyClick(w->LabelPanel, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(w->LabelPanel->LabelObjects().size()), 7);
        QCOMPARE(w->LabelPanel->LabelObjects().back()->Left(), std::numeric_limits<int>::max() - 5);
        QVERIFY(w->ChangesMade);
        // Saved again, one of them without size: one message for one object.
        w->LabelPanel->LabelObjects()[3]->SetBounds(width + 50, 10, 20, 20);
        w->LabelPanel->LabelObjects()[4]->SetBounds(20, 20, 30, 30);
        w->LabelPanel->LabelObjects()[5]->SetBounds(30, 30, 30, 30);
        w->LabelPanel->LabelObjects()[6]->SetBounds(40, 40, 30, 30);
        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(objectsInFile(file).size(), 6);
        QCOMPARE(w->StatusMessage->text(),
                 QStringLiteral("1 object that showed nothing on the label was removed"));
    }

    // The key is sent although the menu entry is disabled. It must neither write a file nor fall
    // back to Save As, and the design stays changed.
    void saveWithoutAFileDoesNothing()
    {
        Modal modal;
        auto w = startWindow();
        drawRectangle(*w, QRect(100, 40, 40, 30));
        QVERIFY(!w->mnuSave->isEnabled());
        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(w->ChangesMade);
        QVERIFY(modal.dialogs.isEmpty());
        QVERIFY(modal.boxes.isEmpty());
        QVERIFY(QDir(LabelDirectory()).entryList({"*.QM", "*.qm"}, QDir::Files).isEmpty());
    }

    // A design made with the tools, saved, reopened and saved again, byte
    // for byte; objects read from a file are named Component0, Component1.
    void roundTripByteForByte()
    {
        Modal modal;
        auto w = startWindow();
        makeDesign(*w, modal);
        const QList<QRect> made = shownObjects(*w);
        modal.then("QFileDialog", chooseFile(QStringLiteral("First.QM")));
        // The design has no file yet, so this button leads to the Save As dialog, for which the
        // step above was queued.
        QTest::mouseClick(w->SaveButton, Qt::LeftButton);
        const QByteArray first = readBytes(labelPath("First.QM"));
        QVERIFY(!first.isEmpty());

        // Goes through the real Open and Save As commands and checks the design in between, so a
        // loss in reading is told from a loss in writing.
        auto reopenAndSaveAs = [&](const QString& from, const QString& to) {
            modal.then("QFileDialog", chooseFile(from));
            chooseMenuEntry(*w, w->Open1);
            QCOMPARE(w->CurrentFileName, labelPath(from));
            QCOMPARE(shownObjects(*w), made);
            auto* text = dynamic_cast<TGPLabel*>(w->LabelPanel->LabelObjects()[1]);
            QVERIFY(text);
            QCOMPARE(text->Caption(), QStringLiteral("Hello"));
            modal.then("QFileDialog", chooseFile(to));
            chooseMenuEntry(*w, w->mnuSaveAs);
            QCOMPARE(w->CurrentFileName, labelPath(to));
        };
        // Opening First.QM gives the objects new names, so Second.QM differs from it in those
        // names alone. Opening Second.QM gives the same names again, so Third.QM has to equal
        // Second.QM without any replacement.
        reopenAndSaveAs(QStringLiteral("First.QM"), QStringLiteral("Second.QM"));
        reopenAndSaveAs(QStringLiteral("Second.QM"), QStringLiteral("Third.QM"));
        QVERIFY(modal.boxes.isEmpty());
        const QByteArray second = readBytes(labelPath("Second.QM"));
        QCOMPARE(readBytes(labelPath("Third.QM")), second);
        QByteArray renamed = first;
        // A name is stored behind a byte with its length: "Special1" has 8 characters,
        // "Component0" has 10, which is 0x0A. The literal is split because a hex escape takes in
        // as many hex digits as follow, and the C of "Component0" is one.
        renamed.replace(QByteArray("\x08Special1"), QByteArray("\x0A"
                                                               "Component0"));
        renamed.replace(QByteArray("\x08Special2"), QByteArray("\x0A"
                                                               "Component1"));
        // Makes sure the replacement found something. If the names were stored in another way, the
        // comparison below would fail without pointing to the cause.
        QVERIFY(renamed != first);
        QCOMPARE(second, renamed);
    }

    // Zooming is a view: a design zoomed six steps down and five up, saved
    // at 90 %, or zoomed all the way up, down and back, saves byte for byte
    // as it was, and zooming alone leaves the document unchanged.
    void zoomedDesignSavesTheSameBytes()
    {
        Modal modal;
        auto w = startWindow();
        makeDesign(*w, modal);
        // Odd numbers on purpose of the check: at 50 % the left edge 133 falls on 66.5, which is
        // no whole pixel. Positions worked back from rounded zoomed ones would not return to 133,
        // and the saved bytes would differ.
        drawRectangle(*w, QRect(133, 71, 37, 23));
        modal.then("QFileDialog", chooseFile(QStringLiteral("Zoomed.QM")));
        QTest::mouseClick(w->SaveButton, Qt::LeftButton);
        const QString file = labelPath("Zoomed.QM");
        const QByteArray saved = readBytes(file);
        QVERIFY(!saved.isEmpty());
        const QList<QRect> shown = shownObjects(*w);

        // Clicks the spinner, down first and then up, and repaints at the end so that painting at
        // the new zoom also gets its chance to disturb the objects.
        auto steps = [&](int down, int up) {
            for (int i = 0; i < down; ++i)
                QTest::mouseClick(w->ZoomSpinner->DownButton(), Qt::LeftButton);
            for (int i = 0; i < up; ++i)
                QTest::mouseClick(w->ZoomSpinner->UpButton(), Qt::LeftButton);
            w->LabelPanel->Repaint();
        };
        // Down through 90, 80, 70, 60 and 50 %, where the sixth click has no effect, then five
        // clicks up to 100 %.
        steps(6, 5); // the sixth step down stays at 50 %
        QCOMPARE(w->ZoomCaption->text(), QStringLiteral("100%"));
        QCOMPARE(shownObjects(*w), shown);
        QVERIFY(!w->ChangesMade);
        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readBytes(file), saved);
        steps(1, 0);
        QCOMPARE(w->ZoomCaption->text(), QStringLiteral("90%"));
        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readBytes(file), saved);
        // From 90 % six clicks up reach at most 150 %. From there ten clicks down reach 50 % and
        // the eleventh stays there, so five clicks up end at 100 % wherever the upper limit lies.
        steps(0, 6);
        steps(11, 0);
        steps(0, 5);
        QCOMPARE(w->ZoomCaption->text(), QStringLiteral("100%"));
        QCOMPARE(shownObjects(*w), shown);
        QVERIFY(!w->ChangesMade);
        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readBytes(file), saved);
        QVERIFY(modal.boxes.isEmpty());
    }

    // --- Open -------------------------------------------------------------------------

    void extensionCheck_data()
    {
        // The same names go through both commands. The letters' case does not matter, but the
        // extension has to match as a whole: ".QM2" begins like the right one and is still
        // refused.
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        for (bool deleting : {false, true}) {
            const char* command = deleting ? "delete" : "open";
            QTest::addRow("%s LABEL.qm", command) << deleting << "LABEL.qm" << true;
            QTest::addRow("%s label.Qm", command) << deleting << "label.Qm" << true;
            QTest::addRow("%s LABEL.QM2", command) << deleting << "LABEL.QM2" << false;
            QTest::addRow("%s LABEL.txt", command) << deleting << "LABEL.txt" << false;
        }
    }
    void extensionCheck()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const QString path = labelPath(name);
        // The content is a valid label file in every row, so a refusal can come from the name
        // alone.
        writeLabelFile(path, {QRect(10, 10, 30, 20), QRect(50, 10, 30, 20)});
        Modal modal;
        auto w = startWindow();
        // Meant for the delete question. The rows that open a file ask nothing and leave the
        // answer unused.
        modal.answers = {QMessageBox::Yes};
        modal.then("QFileDialog", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), deleting ? QStringLiteral("Delete Label File")
                                                : QStringLiteral("Open Label File"));
            QCOMPARE(qobject_cast<QFileDialog*>(d)->directory(), QDir(LabelDirectory()));
            // While the command's dialog is open, the window gives access to it. This can be
            // checked only from within the step.
            QCOMPARE(w->CommandDialog(), d);
            chooseFile(name)(d);
        });
        chooseMenuEntry(*w, deleting ? w->Delete1 : w->Open1);
        QCOMPARE(modal.dialogs, QStringList{"QFileDialog"});
        // A refused name gives this one notice, also for Delete: the question whether to delete is
        // not reached and the file stays.
        if (!accepted) {
            QCOMPARE(modal.texts(), QStringList{NotAQmFile});
            QCOMPARE(modal.boxes[0].caption, QStringLiteral("Information"));
            QCOMPARE(modal.boxes[0].icon, QMessageBox::Information);
            QVERIFY(QFile::exists(path));
            QVERIFY(w->CurrentFileName.isEmpty());
            QVERIFY(w->LabelPanel->LabelObjects().empty());
            QVERIFY(w->MRU->IsEmpty());
        } else if (deleting) {
            QCOMPARE(modal.texts(),
                     QStringList{QStringLiteral("Delete ") + path + QStringLiteral("?")});
            QCOMPARE(modal.boxes[0].caption, QStringLiteral("CONFIRM"));
            QCOMPARE(modal.boxes[0].icon, QMessageBox::Question);
            QVERIFY(!QFile::exists(path));
        } else {
            QVERIFY(modal.boxes.isEmpty());
            QCOMPARE(w->CurrentFileName, path);
            // The title keeps the file's own spelling, such as "LABEL.qm".
            QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - ") + name);
            QCOMPARE(shownObjects(*w).size(), 2);
            QCOMPARE(w->MRU->Files(), QStringList{path});
        }
    }

    // A file the reader cannot take gives the message and a clean default
    // design, whatever was shown before.
    void brokenFile_data()
    {
        // "half", "class" and "good" are placeholders. The test replaces them with bytes derived
        // from a good file, which does not exist yet when the rows are built.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("vanishes");
        QTest::newRow("garbage") << QByteArray("this is not a label file at all\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("all ones") << QByteArray(4096, '\xFF') << false;
        QTest::newRow("truncated") << QByteArray("half") << false; // made from a good file below
        QTest::newRow("unknown class") << QByteArray("class") << false;
        QTest::newRow("vanished after it was chosen") << QByteArray("good") << true;
    }
    void brokenFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, vanishes);
        const QString good = labelPath("Good.QM");
        writeLabelFile(good, {QRect(10, 10, 30, 20), QRect(300, 100, 30, 20)}, bigLayout());
        const QString broken = labelPath("Broken.QM");
        const QByteArray goodBytes = readBytes(good);
        // The truncated case keeps the first half of the good file. The class case swaps one
        // letter, which keeps the name's length and so the structure of the file, and leaves a
        // class name that was not registered.
        if (bytes == "half")
            bytes = goodBytes.left(goodBytes.size() / 2);
        else if (bytes == "class")
            bytes = QByteArray(goodBytes).replace("TGLabelShapes", "TGLabelShapeZ");
        else if (bytes == "good")
            bytes = goodBytes;
        // Fails if a replacement changed nothing, in which case the row would open a good file.
        QVERIFY(bytes != goodBytes || vanishes);
        writeBytes(broken, bytes);
        // Starting with the good file gives the window a name, two objects and a layout unlike the
        // default, so that each of them can be seen to be reset.
        writeRecentFiles({good});
        Modal modal;
        auto w = startWindow();
        QCOMPARE(w->CurrentFileName, good);
        // 4 by 2 inches at 96 pixels an inch.
        QCOMPARE(w->LabelPanel->size(), QSize(384, 192));
        QCOMPARE(w->LabelPanel->Shape(), lsRectangle);
        modal.then("QFileDialog", chooseFile(QStringLiteral("Broken.QM"), [&]() {
                       if (vanishes)
                           QFile::remove(broken);
                   }));
        chooseMenuEntry(*w, w->Open1);
        QCOMPARE(modal.texts(), QStringList{unableToOpen(broken)});
        QCOMPARE(modal.boxes[0].caption, QStringLiteral("Information"));
        QVERIFY(w->LabelPanel->LabelObjects().empty());
        QCOMPARE(w->CurrentLayout, DocumentPrecision(DefaultLabelLayout()));
        QCOMPARE(w->TemplateType->text(), QStringLiteral("Avery 5160 Address"));
        // The default label is 254 pixels wide, although its caption names the same stock whose
        // catalogue entry gives 252 in newDocument().
        QCOMPARE(w->LabelPanel->size(), QSize(254, 96));
        QCOMPARE(w->LabelPanel->Shape(), lsRoundRect);
        QVERIFY(w->CurrentFileName.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark"));
        // The file that failed is not entered in the list, and the one opened before keeps its
        // place, in memory and on disk.
        QCOMPARE(w->MRU->Files(), QStringList{good});
        QCOMPARE(storedRecentFiles(), QStringList{good});
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        // The panel shows the empty default label: white inside.
        w->LabelPanel->Repaint();
        // The pixels are the middle of the 254 by 96 panel and a point within the place where the
        // good file's first rectangle stood, at (10, 10) with 30 by 20.
        const QImage shown = w->LabelPanel->grab().toImage();
        QCOMPARE(QColor(shown.pixel(127, 48)), QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(20, 20)), QColor(Qt::white));
    }

    // Writing the recent list is no part of reading the file: a good file
    // opens, and the preferences' failure has its own message.
    void unwritablePreferencesDuringOpen()
    {
        const QString file = labelPath("Fine.QM");
        writeLabelFile(file, {QRect(10, 10, 30, 20)});
        Modal modal;
        auto w = startWindow();
        QVERIFY(QFile::remove(PreferencesFileName()) || !QFile::exists(PreferencesFileName()));
        // A folder under the name of the preferences file makes writing it fail for every user,
        // root included.
        QVERIFY(QDir().mkdir(PreferencesFileName()));
        modal.then("QFileDialog", chooseFile(QStringLiteral("Fine.QM")));
        chooseMenuEntry(*w, w->Open1);
        QCOMPARE(modal.texts(),
                 QStringList{QStringLiteral("Unable to write to ") + PreferencesFileName()});
        QCOMPARE(w->CurrentFileName, file);
        QCOMPARE(shownObjects(*w), (QList<QRect>{QRect(10, 10, 30, 20)}));
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - Fine.QM"));
        // The list in memory takes the entry even though it could not be stored.
        QCOMPARE(w->MRU->Files(), QStringList{file});
        QVERIFY(!w->ChangesMade);
        modal.clear();
        // The window is closed while the folder is still in place. The test then removes the
        // folder itself, so that later tests can have their preferences file under that name.
        w->close();
        QDir(PreferencesFileName()).removeRecursively();
    }

    // --- Recent files -------------------------------------------------------------------

    void recentFileList()
    {
        // Case.QM and CASE.QM need a file system that keeps them apart.
        for (const char* name :
             {"A.QM", "B.QM", "C.QM", "D.QM", "E.QM", "F.QM", "Case.QM", "CASE.QM"})
            writeLabelFile(labelPath(name), {QRect(10, 10, 30, 20)});
        // The link points to the label folder itself, so "link/B.QM" is a second path to B.QM.
        // cleanPath() drops the trailing separator.
        QVERIFY(QFile::link(QDir::cleanPath(LabelDirectory()), labelPath("link")));
        Modal modal;
        auto w = startWindow();
        // Nothing is drawn in this test, so opening one file after another asks no save question.
        auto open = [&](const QString& typed) {
            modal.then("QFileDialog", chooseFile(typed));
            chooseMenuEntry(*w, w->Open1);
        };
        for (const char* name : {"A.QM", "B.QM", "C.QM"})
            open(QString::fromLatin1(name));
        const QString a = labelPath("A.QM");
        const QString b = labelPath("B.QM");
        const QString c = labelPath("C.QM");
        QCOMPARE(w->MRU->Files(), (QStringList{c, b, a}));
        QCOMPARE(recentCaptions(*w), (QStringList{"&1 " + c, "&2 " + b, "&3 " + a}));
        const QList<QAction*> menu = w->FileMenu->actions();
        // The entries stand at the end of the File menu. With three of them the last three actions
        // are the files, and the fourth from the end is the separator before them.
        QVERIFY(menu[menu.size() - 4]->isSeparator());
        QCOMPARE(storedRecentFiles(), (QStringList{c, b, a}));

        // The third entry, chosen from the menu, opens and moves to the front.
        chooseMenuEntry(*w, w->MRU->Entries()[2]);
        QCOMPARE(w->CurrentFileName, a);
        QCOMPARE(w->MRU->Files(), (QStringList{a, c, b}));
        QCOMPARE(storedRecentFiles(), (QStringList{a, c, b}));

        // The same file reached through a linked folder is one entry.
        open(labelPath("link") + QStringLiteral("/B.QM"));
        // The list was a, c, b. Opening B.QM by its other path moves the entry to the front
        // instead of adding a fourth. Which spelling is kept is left open, so the first entry is
        // compared with SameFile().
        QCOMPARE(w->MRU->Files().size(), 3);
        QVERIFY(TMRUFileList::SameFile(w->MRU->Files()[0], b));
        QCOMPARE(w->MRU->Files().mid(1), (QStringList{a, c}));

        // Two files whose names differ only in case are two entries.
        open(QStringLiteral("Case.QM"));
        open(QStringLiteral("CASE.QM"));
        QCOMPARE(w->MRU->Files().mid(0, 2),
                 (QStringList{labelPath("CASE.QM"), labelPath("Case.QM")}));

        // Five at most.
        for (const char* name : {"D.QM", "E.QM", "F.QM"})
            open(QString::fromLatin1(name));
        // Before this the list held CASE, Case, B, A and C. D, E and F push out C, A and B in
        // turn, which leaves the five newest, most recent first.
        QCOMPARE(w->MRU->Files(),
                 (QStringList{labelPath("F.QM"), labelPath("E.QM"), labelPath("D.QM"),
                              labelPath("CASE.QM"), labelPath("Case.QM")}));
        QCOMPARE(storedRecentFiles(), w->MRU->Files());
        QCOMPARE(w->MRU->Entries().size(), 5);
        QVERIFY(modal.boxes.isEmpty());
    }

    void vanishedRecentFile()
    {
        const QString kept = labelPath("Kept.QM");
        const QString gone = labelPath("Gone.QM");
        writeLabelFile(kept, {QRect(10, 10, 30, 20)});
        writeLabelFile(gone, {QRect(10, 10, 30, 20), QRect(50, 10, 30, 20)});
        writeRecentFiles({kept, gone});
        Modal modal;
        auto w = startWindow();
        QCOMPARE(w->CurrentFileName, kept);
        QCOMPARE(recentCaptions(*w), (QStringList{"&1 " + kept, "&2 " + gone}));
        // Removed after the start, so the entry is in the menu and the command is the first to
        // notice.
        QVERIFY(QFile::remove(gone));
        drawRectangle(*w, QRect(100, 40, 40, 30));
        // No lets the command go on, and only then is the missing file noticed. Giving up the
        // changes has no effect in this case: the design stays, with the rectangle just drawn.
        modal.answers = {QMessageBox::No};
        chooseMenuEntry(*w, w->MRU->Entries()[1]);
        QCOMPARE(modal.texts(),
                 (QStringList{SaveQuestion, gone + QStringLiteral(" no longer exists")}));
        QCOMPARE(modal.boxes[1].caption, QStringLiteral("Information"));
        // The dead entry is gone from the menu and from the list, and the one left keeps the digit
        // 1.
        QCOMPARE(recentCaptions(*w), QStringList{"&1 " + kept});
        QCOMPARE(w->MRU->Files(), QStringList{kept});
        // The document is as it was.
        QCOMPARE(w->CurrentFileName, kept);
        QCOMPARE(shownObjects(*w).size(), 2);
    }

    // --- The save question ------------------------------------------------------------

    // Every command that would replace or close the document asks first; No
    // goes on, Yes saves (into the open file, or through Save As), and Cancel,
    // or a save that is cancelled or fails, stops the command with the
    // document still changed.
    void checkSaveNeeded_data()
    {
        // Seven commands by eight ways through the question give 56 rows. The texts of `path` are
        // also read by the test, which looks at how they begin, so renaming one can change what
        // its row does.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("path");
        const QStringList commands{
            "open",      "recent file", "new from template", "new user-defined",
            "title bar", "exit menu",   "exit button"};
        const QStringList paths{"unchanged",
                                "no",
                                "cancel",
                                "yes with a file",
                                "yes with a file that fails",
                                "yes, save as cancelled",
                                "yes, save as confirmed",
                                "yes, save as fails"};
        for (const QString& c : commands)
            for (const QString& p : paths)
                QTest::addRow("%s, %s", qPrintable(c), qPrintable(p)) << c << p;
    }
    void checkSaveNeeded()
    {
        QFETCH(QString, command);
        QFETCH(QString, path);
        // Covers both the save that works and the one that fails. The other paths start without an
        // open file, so Yes leads them to Save As.
        const bool withFile = path.startsWith(QLatin1String("yes with a file"));
        const bool changed = path != QLatin1String("unchanged");
        const bool goesOn = path == QLatin1String("unchanged") || path == QLatin1String("no") ||
                            path == QLatin1String("yes with a file") ||
                            path == QLatin1String("yes, save as confirmed");
        const QString mine = labelPath("Mine.QM");
        const QString other = labelPath("Other.QM");
        const QString blocker = labelPath("blocker");
        writeBytes(blocker, "a file, not a folder");
        writeLabelFile(mine, {QRect(10, 10, 30, 20)});
        // Three objects, so that this file cannot be confused with Mine.QM, which has one, or with
        // the changed designs.
        writeLabelFile(other, {QRect(5, 5, 20, 20), QRect(40, 5, 20, 20), QRect(80, 5, 20, 20)});
        // With a file, the start reopens Mine.QM; otherwise the first entry
        // is gone and the start shows a new design.
        writeRecentFiles({withFile ? mine : labelPath("Missing.QM"), other});

        Modal modal;
        auto w = startWindow();
        QCOMPARE(w->CurrentFileName, withFile ? mine : QString());
        if (changed)
            drawRectangle(*w, QRect(100, 40, 40, 30));
        // Taken after the drawing: this is what a save has to write, and what has to be left when
        // the command stops.
        const QList<QRect> before = shownObjects(*w);
        QCOMPARE(w->ChangesMade, changed);
        // Done after the start, which still had to open the file.
        if (path == QLatin1String("yes with a file that fails")) {
            // The open file's place is taken by a folder: it cannot be written.
            QVERIFY(QFile::remove(mine));
            QVERIFY(QDir().mkdir(mine));
        }

        // With "no" the queue stays empty too, because Modal answers No by itself. The unchanged
        // case expects no question.
        if (path == QLatin1String("cancel"))
            modal.answers = {QMessageBox::Cancel};
        else if (changed && path != QLatin1String("no"))
            modal.answers = {QMessageBox::Yes};
        // Steps run in the order queued, and Save As comes before the command's own dialog, so its
        // step has to go in first.
        if (path == QLatin1String("yes, save as cancelled"))
            modal.then("QFileDialog", cancelDialog());
        if (path == QLatin1String("yes, save as confirmed"))
            modal.then("QFileDialog", chooseFile(QStringLiteral("Saved.QM")));
        if (path == QLatin1String("yes, save as fails"))
            modal.then("QFileDialog", chooseFile(blocker + QStringLiteral("/Saved.QM")));
        // Stays null for the commands that open no dialog of their own. When the question stops a
        // command, the step queued for its dialog is left over.
        const char* commandDialog = nullptr;
        if (command == QLatin1String("open")) {
            commandDialog = "QFileDialog";
            modal.then(commandDialog, chooseFile(QStringLiteral("Other.QM")));
        } else if (command == QLatin1String("new from template")) {
            commandDialog = "TSelectTemplate";
            modal.then(commandDialog, chooseTemplate(QStringLiteral("5160")));
        } else if (command == QLatin1String("new user-defined")) {
            commandDialog = "TUserEditLabelLayout";
            modal.then(commandDialog, chooseUserLayout());
        }

        if (command == QLatin1String("open"))
            chooseMenuEntry(*w, w->Open1);
        else if (command == QLatin1String("recent file"))
            chooseMenuEntry(*w, w->MRU->Entries()[1]);
        else if (command == QLatin1String("new from template"))
            chooseMenuEntry(*w, w->mnuNewFromTemplate);
        else if (command == QLatin1String("new user-defined"))
            chooseMenuEntry(*w, w->mnuNewUserDefinedLayout);
        else if (command == QLatin1String("title bar"))
            w->windowHandle()->close(); // as the window manager asks
        else if (command == QLatin1String("exit menu"))
            chooseMenuEntry(*w, w->Exit1);
        else
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        // A command that goes on has to use up its steps. One that stops may leave its own
        // dialog's step behind.
        QVERIFY(!modal.stepsLeft() || !goesOn);

        // The question, as given, when there were changes.
        QStringList expected;
        // The expected boxes in order: the question comes first, then the message of a save that
        // failed.
        if (changed)
            expected << SaveQuestion;
        if (path == QLatin1String("yes with a file that fails"))
            expected << QStringLiteral("Cannot create file ") + mine;
        if (path == QLatin1String("yes, save as fails"))
            expected << QStringLiteral("Cannot create file ") + blocker +
                            QStringLiteral("/Saved.QM");
        QCOMPARE(modal.texts(), expected);
        if (changed) {
            QCOMPARE(modal.boxes[0].caption, QStringLiteral("Save"));
            QCOMPARE(modal.boxes[0].icon, QMessageBox::Question);
            QCOMPARE(modal.boxes[0].buttons,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }

        // What the save wrote.
        if (path == QLatin1String("yes with a file"))
            QCOMPARE(objectsInFile(mine), before);
        if (path == QLatin1String("yes, save as confirmed")) {
            QCOMPARE(objectsInFile(labelPath("Saved.QM")), before);
            QVERIFY(w->MRU->Files().contains(labelPath("Saved.QM")));
        } else {
            QVERIFY(!QFile::exists(labelPath("Saved.QM")));
        }

        // The Save As dialog when it was asked for, then the command's own.
        QStringList saveDialogs;
        // The three Save As cases show the file dialog, even the one that is cancelled.
        if (path.startsWith(QLatin1String("yes, save as")))
            saveDialogs << QStringLiteral("QFileDialog");
        if (goesOn)
            QCOMPARE(modal.dialogs,
                     saveDialogs + (commandDialog ? QStringList{commandDialog} : QStringList{}));

        const bool closing = command == QLatin1String("title bar") ||
                             command == QLatin1String("exit menu") ||
                             command == QLatin1String("exit button");
        if (!goesOn) {
            // The command stopped before doing anything.
            QVERIFY(w->isVisible());
            QVERIFY(w->ChangesMade);
            QVERIFY(w->SaveButton->isVisible());
            QCOMPARE(shownObjects(*w), before);
            QCOMPARE(w->CurrentFileName, withFile ? mine : QString());
            QCOMPARE(modal.dialogs, saveDialogs); // not the command's own
            // A recent file that was asked for but not opened keeps its entry.
            if (command == QLatin1String("recent file"))
                QVERIFY(w->MRU->Files().contains(other));
            return;
        }
        if (closing) {
            QVERIFY(!w->isVisible());
        } else if (command == QLatin1String("open") || command == QLatin1String("recent file")) {
            QCOMPARE(w->CurrentFileName, other);
            QCOMPARE(shownObjects(*w), objectsInFile(other));
            QVERIFY(!w->ChangesMade);
            QCOMPARE(w->MRU->Files().first(), other);
        } else {
            // The new commands leave a design that has no file and counts as changed from the
            // outset, unlike the empty design of a plain start.
            QVERIFY(w->CurrentFileName.isEmpty());
            QVERIFY(w->LabelPanel->LabelObjects().empty());
            QVERIFY(w->ChangesMade);
            QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark"));
        }
    }

    // --- New and change of layout -------------------------------------------------------

    void newDocument_data()
    {
        // The sizes are inches times 96: 3 by 1.5 gives 288 by 144. For a user-defined label the
        // stock column holds width and height with a comma between them. The cancelled rows keep
        // the 384 by 192 of the file opened at the start.
        QTest::addColumn<bool>("fromTemplate");
        QTest::addColumn<QString>("stock"); // empty: cancelled
        QTest::addColumn<QSize>("size");
        QTest::newRow("template 5160") << true << "5160" << QSize(252, 96);
        QTest::newRow("template 5196 with art") << true << "5196" << QSize(264, 264);
        QTest::newRow("template cancelled") << true << "" << QSize(384, 192);
        QTest::newRow("user-defined 3 x 1.5") << false << "3,1.5" << QSize(288, 144);
        QTest::newRow("user-defined cancelled") << false << "" << QSize(384, 192);
    }
    void newDocument()
    {
        QFETCH(bool, fromTemplate);
        QFETCH(QString, stock);
        QFETCH(QSize, size);
        const QString file = labelPath("Big.QM");
        writeLabelFile(file, {QRect(10, 10, 30, 20), QRect(200, 100, 30, 20)}, bigLayout());
        writeRecentFiles({file});
        Modal modal;
        auto w = startWindow();
        QCOMPARE(w->CurrentFileName, file);
        const TLabelLayout before = w->CurrentLayout;
        // A step for "QDialog" fits whichever of the two dialogs the command opens, so one line
        // serves both cancelled rows.
        if (stock.isEmpty())
            modal.then("QDialog", cancelDialog());
        else if (fromTemplate)
            modal.then("TSelectTemplate", [&](QDialog* d) {
                // The same dialog serves New and Change of layout, and this flag tells them apart.
                // changeLayout() checks the opposite value.
                auto* t = qobject_cast<TSelectTemplate*>(d);
                QVERIFY(t && t->ForNewLabel);
                // 5196 is looked up after picking the product type at index 2. 5160 is found
                // without changing the type.
                chooseTemplate(stock, stock == QLatin1String("5196") ? 2 : -1)(d);
            });
        else
            modal.then("TUserEditLabelLayout",
                       chooseUserLayout(stock.section(',', 0, 0), stock.section(',', 1, 1)));
        chooseMenuEntry(*w, fromTemplate ? w->mnuNewFromTemplate : w->mnuNewUserDefinedLayout);
        QCOMPARE(modal.dialogs.size(), 1);
        QVERIFY(modal.boxes.isEmpty()); // nothing was changed, so nothing is asked
        QCOMPARE(w->LabelPanel->size(), size);
        if (stock.isEmpty()) {
            QCOMPARE(w->CurrentLayout, before);
            QCOMPARE(w->CurrentFileName, file);
            QCOMPARE(shownObjects(*w).size(), 2);
            QVERIFY(!w->ChangesMade);
            return;
        }
        QVERIFY(w->LabelPanel->LabelObjects().empty());
        QVERIFY(w->CurrentFileName.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark"));
        QVERIFY(w->ChangesMade);
        QVERIFY(w->SaveButton->isVisible());
        // The button's caption follows the document: "&Save As" without a file, "&Save" with one.
        QCOMPARE(w->SaveButton->text(), QStringLiteral("&Save As"));
        QVERIFY(!w->mnuSave->isEnabled());
        QCOMPARE(w->TemplateType->text(), DisplayName(w->CurrentLayout));
        if (fromTemplate) {
            // Builds the full catalogue name, such as "Avery 5160 Address" or "Avery 5196
            // Diskette".
            const TLabelLayout chosen = catalogueLayout(
                QStringLiteral("Avery ") + stock + (stock == "5160" ? " Address" : " Diskette"));
            QCOMPARE(w->CurrentLayout, DocumentPrecision(chosen));
            // A stock with art shows it.
            QCOMPARE(w->ShowArt->isEnabled(), !chosen.ArtName.isEmpty());
            QCOMPARE(w->ShowArt->isChecked(), !chosen.ArtName.isEmpty());
            QCOMPARE(w->LabelPanel->Picture().isNull(), chosen.ArtName.isEmpty());
        } else {
            QCOMPARE(w->CurrentLayout.LayoutName, QStringLiteral("USER DEFINED"));
            QVERIFY(!w->ShowArt->isEnabled());
            QVERIFY(w->LabelPanel->Picture().isNull());
        }
    }

    void changeLayout_data()
    {
        QTest::addColumn<bool>("fromTemplate");
        QTest::addColumn<QString>("stock"); // empty: cancelled
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("corner"); // of the object that stood at 300, 150
        // The smaller panel pulls the object back to 20 pixels from the right edge and 10 from the
        // bottom: 254 - 20 = 234 and 96 - 10 = 86. The object at (10, 10) already lies within
        // these limits and stays.
        QTest::newRow("user-defined 2.65 x 1")
            << false << "2.65,1" << QSize(254, 96) << QPoint(234, 86);
        // The same rule on a panel 252 wide: 252 - 20 = 232.
        QTest::newRow("template 5160") << true << "5160" << QSize(252, 96) << QPoint(232, 86);
        // At 480 wide the limit is 460, so x stays at 300 and just y is brought in.
        QTest::newRow("user-defined wider") << false << "5,1" << QSize(480, 96) << QPoint(300, 86);
        QTest::newRow("cancelled") << true << "" << QSize(384, 192) << QPoint(300, 150);
    }
    void changeLayout()
    {
        QFETCH(bool, fromTemplate);
        QFETCH(QString, stock);
        QFETCH(QSize, size);
        QFETCH(QPoint, corner);
        const QString file = labelPath("Big.QM");
        writeLabelFile(file, {QRect(10, 10, 30, 20), QRect(300, 150, 30, 20)}, bigLayout());
        writeRecentFiles({file});
        Modal modal;
        auto w = startWindow();
        QCOMPARE(w->LabelPanel->size(), QSize(384, 192));
        if (stock.isEmpty())
            modal.then("QDialog", cancelDialog());
        else if (fromTemplate)
            modal.then("TSelectTemplate", [&](QDialog* d) {
                auto* t = qobject_cast<TSelectTemplate*>(d);
                QVERIFY(t && !t->ForNewLabel);
                chooseTemplate(stock)(d);
            });
        else
            modal.then("TUserEditLabelLayout",
                       chooseUserLayout(stock.section(',', 0, 0), stock.section(',', 1, 1)));
        chooseMenuEntry(*w,
                        fromTemplate ? w->mnuChangeFromTemplate : w->mnuChangeUserDefinedLayout);
        QCOMPARE(modal.dialogs.size(), 1);
        QVERIFY(modal.boxes.isEmpty());
        QCOMPARE(w->LabelPanel->size(), size);
        // The size of an object is kept and only its corner moves, even if part of it then hangs
        // over the edge: at x = 234 a width of 30 reaches past 254.
        QCOMPARE(shownObjects(*w),
                 (QList<QRect>{QRect(10, 10, 30, 20), QRect(corner, QSize(30, 20))}));
        // Unlike a new document, a changed layout keeps the file, and the change waits to be
        // saved.
        QCOMPARE(w->CurrentFileName, file);
        QCOMPARE(w->ChangesMade, !stock.isEmpty());
        QCOMPARE(w->SaveButton->isVisible(), !stock.isEmpty());
        QCOMPARE(w->TemplateType->text(), DisplayName(w->CurrentLayout));
        if (fromTemplate && !stock.isEmpty())
            QCOMPARE(w->CurrentLayout,
                     DocumentPrecision(catalogueLayout(QStringLiteral("Avery 5160 Address"))));
    }

    // A stock of the user's own: saved from the user-defined layout editor
    // (which the user then cancels, so the label keeps its layout), found
    // after a restart under "My stocks", and a new label started on it.
    void aStockOfMyOwn()
    {
        QFile::remove(TUserStocks::DefaultFileName());
        {
            Modal modal;
            auto w = startWindow();
            const TLabelLayout before = w->CurrentLayout;
            modal.then("TUserEditLabelLayout", [](QDialog* d) {
                auto* u = qobject_cast<TUserEditLabelLayout*>(d);
                QVERIFY(u);
                // Labels that fit the sheet, so the editor does not ask about
                // labels that would not print.
                for (auto [edit, text] : {std::pair{u->elblwidth, QStringLiteral("2.5")},
                                          std::pair{u->elblHeight, QStringLiteral("0.875")}}) {
                    QTest::mouseClick(edit, Qt::LeftButton);
                    QTRY_VERIFY(edit->hasFocus());
                    typeInto(edit, text);
                    QTest::keyClick(edit, Qt::Key_Tab);
                }
                // The name is asked while this step runs: a watcher of its own.
                bool named = false;
                qmtest::WhenDialogShown<QInputDialog>([&](QInputDialog* ask) {
                    auto* edit = ask->findChild<QLineEdit*>();
                    QVERIFY(edit);
                    typeInto(edit, QStringLiteral("Shelf"));
                    QTest::keyClick(edit, Qt::Key_Return);
                    named = true;
                });
                QTest::mouseClick(u->SaveAsStockButton, Qt::LeftButton);
                QVERIFY(named);
                QVERIFY(u->isVisible());
                QTest::mouseClick(u->Cancelbutton, Qt::LeftButton);
            });
            chooseMenuEntry(*w, w->mnuChangeUserDefinedLayout);
            QCOMPARE(modal.dialogs, QStringList{"TUserEditLabelLayout"});
            QCOMPARE(modal.texts(), QStringList{"The stock \"Shelf\" is saved in My stocks."});
            QCOMPARE(w->CurrentLayout, before);
            QVERIFY(!w->ChangesMade);
        }
        Modal modal;
        auto w = startWindow();
        modal.then("TSelectTemplate", [](QDialog* d) {
            auto* t = qobject_cast<TSelectTemplate*>(d);
            QVERIFY(t);
            t->MakerBox->setFocus();
            QTRY_VERIFY(t->MakerBox->hasFocus());
            QTest::keyClick(t->MakerBox, Qt::Key_End);
            QCOMPARE(t->MakerBox->currentText(), QStringLiteral("My stocks"));
            chooseTemplate(QStringLiteral("Shelf"))(d);
        });
        chooseMenuEntry(*w, w->mnuNewFromTemplate);
        QCOMPARE(modal.dialogs, QStringList{"TSelectTemplate"});
        QCOMPARE(w->CurrentLayout.LayoutName, QStringLiteral("My stocks Shelf"));
        QCOMPARE(w->CurrentLayout.LabelWidth, 2.5);
        QCOMPARE(w->CurrentLayout.LabelHeight, 0.875);
        QCOMPARE(w->TemplateType->text(), QStringLiteral("My stocks Shelf"));
        QCOMPARE(w->LabelPanel->size(), QSize(240, 84));
        QVERIFY(!w->ShowArt->isEnabled());
        QVERIFY(w->ChangesMade);
    }

    // --- Delete and Cancel ------------------------------------------------------------------

    void deleteCommand_data()
    {
        // In the last row the file disappears after it was chosen, so deleting it fails although
        // the user confirmed.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("vanishes");
        QTest::newRow("confirmed") << "Other.QM" << QMessageBox::Yes << false;
        QTest::newRow("declined") << "Other.QM" << QMessageBox::No << false;
        QTest::newRow("the open file") << "Mine.QM" << QMessageBox::Yes << false;
        QTest::newRow("gone before it is deleted") << "Other.QM" << QMessageBox::Yes << true;
    }
    void deleteCommand()
    {
        QFETCH(QString, name);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, vanishes);
        const QString mine = labelPath("Mine.QM");
        const QString target = labelPath(name);
        writeLabelFile(mine, {QRect(10, 10, 30, 20)});
        writeLabelFile(labelPath("Other.QM"), {QRect(10, 10, 30, 20)});
        writeRecentFiles({mine});
        Modal modal;
        auto w = startWindow();
        // An unsaved change is present, yet the boxes expected below contain no save question:
        // Delete does not replace the document.
        drawRectangle(*w, QRect(100, 40, 40, 30));
        modal.answers = {answer};
        modal.then("QFileDialog", chooseFile(name, [&]() {
                       if (vanishes)
                           QFile::remove(target);
                   }));
        chooseMenuEntry(*w, w->Delete1);
        QStringList expected{QStringLiteral("Delete ") + target + QStringLiteral("?")};
        // The reason after the colon is the system's text for a missing file.
        if (vanishes)
            expected << QStringLiteral("Unable to delete ") + target +
                            QStringLiteral(": No such file or directory");
        QCOMPARE(modal.texts(), expected);
        QCOMPARE(modal.boxes[0].caption, QStringLiteral("CONFIRM"));
        // Gone with Yes, also in the row where the test removed it itself.
        QCOMPARE(QFile::exists(target), answer == QMessageBox::No);
        // The document is left alone, even when its own file went.
        QCOMPARE(w->CurrentFileName, mine);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - Mine.QM"));
        QCOMPARE(w->MRU->Files(), QStringList{mine});
        QCOMPARE(shownObjects(*w).size(), 2);
        QVERIFY(w->ChangesMade);
        // A later Save writes it again.
        refocus(*w);
        QTest::keyClick(w->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
        // In the row that deleted the open file this creates it anew, since the document kept its
        // name.
        QCOMPARE(objectsInFile(mine), shownObjects(*w));
    }

    void cancelCommand_data()
    {
        QTest::addColumn<QString>("document"); // "file", "new", "vanished file"
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("file, yes: read again") << "file" << QMessageBox::Yes;
        QTest::newRow("file, no") << "file" << QMessageBox::No;
        QTest::newRow("never saved, yes: cleared") << "new" << QMessageBox::Yes;
        QTest::newRow("never saved, no") << "new" << QMessageBox::No;
        QTest::newRow("file gone since, yes") << "vanished file" << QMessageBox::Yes;
    }
    void cancelCommand()
    {
        QFETCH(QString, document);
        QFETCH(QMessageBox::StandardButton, answer);
        const QString file = labelPath("Big.QM");
        writeLabelFile(file, {QRect(10, 10, 30, 20)}, bigLayout());
        if (document != QLatin1String("new"))
            writeRecentFiles({file});
        Modal modal;
        auto w = startWindow();
        // A label of 3 by 1.5 inches, so that a design cleared with its layout kept differs from
        // the default design.
        if (document == QLatin1String("new")) {
            modal.then("TUserEditLabelLayout",
                       chooseUserLayout(QStringLiteral("3"), QStringLiteral("1.5")));
            chooseMenuEntry(*w, w->mnuNewUserDefinedLayout);
        }
        const TLabelLayout layout = w->CurrentLayout;
        const QSize size = w->LabelPanel->size();
        // The state Cancel has to return to: the file's one object, or nothing for a design that
        // was not saved yet.
        const QList<QRect> saved = shownObjects(*w);
        drawRectangle(*w, QRect(100, 40, 40, 30));
        drawRectangle(*w, QRect(150, 40, 40, 30));
        const QList<QRect> changed = shownObjects(*w);
        // Removed after it was opened, so reading it again fails when Cancel is confirmed.
        if (document == QLatin1String("vanished file"))
            QVERIFY(QFile::remove(file));
        modal.answers = {answer};
        QVERIFY(w->CancelButton->isVisible());
        QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        QStringList expected{QStringLiteral("Cancel all changes?")};
        if (document == QLatin1String("vanished file") && answer == QMessageBox::Yes)
            expected << unableToOpen(file);
        QCOMPARE(modal.texts(), expected);
        QCOMPARE(modal.boxes[0].caption, QStringLiteral("CANCEL"));
        QCOMPARE(modal.boxes[0].icon, QMessageBox::Question);
        if (answer == QMessageBox::No) {
            QCOMPARE(shownObjects(*w), changed);
            QVERIFY(w->ChangesMade);
            QVERIFY(w->CancelButton->isVisible());
            return;
        }
        // Holds for the design that was not saved yet as well: once cleared it no longer counts as
        // changed, although it did right after the New command.
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        QVERIFY(!w->CancelButton->isVisible());
        if (document == QLatin1String("vanished file")) {
            // Nothing to read again: an empty default design.
            QVERIFY(w->LabelPanel->LabelObjects().empty());
            QCOMPARE(w->CurrentLayout, DocumentPrecision(DefaultLabelLayout()));
            QVERIFY(w->CurrentFileName.isEmpty());
            return;
        }
        // Read again, or cleared with the layout kept.
        QCOMPARE(shownObjects(*w), saved);
        QCOMPARE(w->CurrentLayout, layout);
        QCOMPARE(w->LabelPanel->size(), size);
        QCOMPARE(w->CurrentFileName, document == QLatin1String("file") ? file : QString());
    }

    // --- The Save and Cancel buttons' keys ----------------------------------------------------

    void enterAndEscape_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter saves the open file") << true << true << int(Qt::Key_Return);
        QTest::newRow("keypad Enter too") << true << true << int(Qt::Key_Enter);
        QTest::newRow("Enter on a new design: Save As") << false << true << int(Qt::Key_Return);
        QTest::newRow("Escape: Cancel") << true << true << int(Qt::Key_Escape);
        QTest::newRow("Enter without changes") << true << false << int(Qt::Key_Return);
        QTest::newRow("Escape without changes") << true << false << int(Qt::Key_Escape);
    }
    void enterAndEscape()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, changed);
        QFETCH(int, key);
        const QString file = labelPath("Mine.QM");
        writeLabelFile(file, {QRect(10, 10, 30, 20)});
        if (withFile)
            writeRecentFiles({file});
        Modal modal;
        auto w = startWindow();
        if (changed)
            drawRectangle(*w, QRect(100, 40, 40, 30));
        // The two buttons are there only while something is changed, and their keys follow them,
        // as the rows without changes show.
        QCOMPARE(w->SaveButton->isVisible(), changed);
        QCOMPARE(w->SaveButton->text(),
                 withFile ? QStringLiteral("&Save") : QStringLiteral("&Save As"));
        const QList<QRect> shown = shownObjects(*w);
        if (!withFile)
            modal.then("QFileDialog", chooseFile(QStringLiteral("QM0001.QM")));
        // Serves the Escape rows, where Cancel asks first. Enter asks nothing here.
        modal.answers = {QMessageBox::Yes};
        w->ScrollBox1->setFocus();
        // The event is sent as a real keypad would send it, with the keypad modifier on Key_Enter.
        QTest::keyClick(w->ScrollBox1, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        if (!changed) {
            QVERIFY(modal.boxes.isEmpty());
            QVERIFY(modal.dialogs.isEmpty());
            // The file still has its one object, so the key wrote nothing.
            QCOMPARE(objectsInFile(file).size(), 1);
            return;
        }
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        if (key == Qt::Key_Escape) {
            QCOMPARE(modal.texts(), QStringList{QStringLiteral("Cancel all changes?")});
            // After Cancel the window shows what the file holds, without the rectangle drawn
            // above.
            QCOMPARE(shownObjects(*w), objectsInFile(file));
            QCOMPARE(shownObjects(*w).size(), 1);
        } else if (withFile) {
            QVERIFY(modal.boxes.isEmpty() && modal.dialogs.isEmpty());
            QCOMPARE(objectsInFile(file), shown);
        } else {
            QCOMPARE(modal.dialogs, QStringList{"QFileDialog"});
            QCOMPARE(objectsInFile(labelPath("QM0001.QM")), shown);
            QCOMPARE(w->CurrentFileName, labelPath("QM0001.QM"));
        }
    }

    // --- The start ------------------------------------------------------------------------

    void firstActivation_data()
    {
        QTest::addColumn<QStringList>("recent"); // names in the label folder
        QTest::addColumn<QString>("startup");    // a file named on the command line
        QTest::addColumn<QString>("opened");     // empty: a new design
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("recentAfter");
        QTest::newRow("the most recent file")
            << QStringList{"A.QM", "B.QM"} << ""
            << "A.QM" << QStringList{} << QStringList{"A.QM", "B.QM"};
        // The start does not complain about a missing recent file and does not fall back to the
        // second one. The entry also stays in the list, whereas choosing it from the menu would
        // remove it, as vanishedRecentFile() shows.
        QTest::newRow("the most recent file is gone")
            << QStringList{"Gone.QM", "B.QM"} << ""
            << "" << QStringList{} << QStringList{"Gone.QM", "B.QM"};
        QTest::newRow("no recent files") << QStringList{} << ""
                                         << "" << QStringList{} << QStringList{};
        // The named file takes the place of the most recent one and goes to the front of the list.
        QTest::newRow("a file named at the start")
            << QStringList{"A.QM"} << "B.QM"
            << "B.QM" << QStringList{} << QStringList{"B.QM", "A.QM"};
        // When the named file cannot be opened, the start shows a new design and does not turn to
        // A.QM instead. "unable" is a placeholder for the message, which needs the full path.
        QTest::newRow("a broken file named at the start")
            << QStringList{"A.QM"} << "Broken.QM"
            << "" << QStringList{"unable"} << QStringList{"A.QM"};
        QTest::newRow("not a label file") << QStringList{"A.QM"} << "notes.txt"
                                          << "" << QStringList{NotAQmFile} << QStringList{"A.QM"};
    }
    void firstActivation()
    {
        QFETCH(QStringList, recent);
        QFETCH(QString, startup);
        QFETCH(QString, opened);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, recentAfter);
        writeLabelFile(labelPath("A.QM"), {QRect(10, 10, 30, 20)});
        // The larger layout shows below that the file's layout was taken over, not merely its
        // objects.
        writeLabelFile(labelPath("B.QM"), {QRect(10, 10, 30, 20), QRect(50, 10, 30, 20)},
                       bigLayout());
        writeBytes(labelPath("Broken.QM"), "broken");
        writeBytes(labelPath("notes.txt"), "notes");
        QStringList paths;
        for (const QString& r : recent)
            paths << labelPath(r);
        writeRecentFiles(paths);
        Modal modal;
        // The program start hands the name over made absolute.
        auto w = startWindow(startup.isEmpty() ? QString() : labelPath(startup));
        for (QString& m : messages)
            if (m == QLatin1String("unable"))
                m = unableToOpen(labelPath("Broken.QM"));
        QCOMPARE(modal.texts(), messages);
        QCOMPARE(w->CurrentFileName, opened.isEmpty() ? QString() : labelPath(opened));
        QCOMPARE(w->windowTitle(),
                 opened.isEmpty() ? QStringLiteral("Quillmark") : "Quillmark - " + opened);
        QCOMPARE(shownObjects(*w),
                 opened.isEmpty() ? QList<QRect>{} : objectsInFile(labelPath(opened)));
        if (opened == QLatin1String("B.QM")) {
            QCOMPARE(w->CurrentLayout, bigLayout());
            QCOMPARE(w->LabelPanel->size(), QSize(384, 192));
        } else {
            QCOMPARE(w->LabelPanel->size(), QSize(254, 96));
        }
        QStringList after;
        for (const QString& r : recentAfter)
            after << labelPath(r);
        QCOMPARE(w->MRU->Files(), after);
        // Neither opening a file nor showing a new design at the start counts as a change, so
        // closing right away would ask nothing.
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        // Changes made after the start are tracked.
        drawRectangle(*w, QRect(100, 40, 40, 30));
        QVERIFY(w->ChangesMade);
    }

    // A new user's day: a design made and saved, changed, the program left
    // with Yes to the question, and started again with the design reopened.
    void newUserStory()
    {
        // The name the first start has to arrive at: the dialog is given "Story" and the extension
        // is added.
        const QString story = labelPath("Story.QM");
        {
            Modal modal;
            auto w = startWindow();
            makeDesign(*w, modal);
            modal.then("QFileDialog", chooseFile(QStringLiteral("Story")));
            QTest::mouseClick(w->SaveButton, Qt::LeftButton);
            QCOMPARE(w->CurrentFileName, story);
            QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - Story.QM"));
            drawRectangle(*w, QRect(210, 50, 30, 30));
            QCOMPARE(int(w->LabelPanel->LabelObjects().size()), 3);
            modal.answers = {QMessageBox::Yes};
            // The unsaved rectangle brings up the question. Yes writes into the open file without
            // a dialog, and then the window closes.
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
            QCOMPARE(modal.texts(), QStringList{SaveQuestion});
            QVERIFY(!w->isVisible());
        }
        QCOMPARE(objectsInFile(story).size(), 3);
        // The first window and its Modal ended with the block above, so this start knows the
        // design from the disk alone.
        Modal modal;
        auto w = startWindow();
        QCOMPARE(w->CurrentFileName, story);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - Story.QM"));
        QCOMPARE(shownObjects(*w), objectsInFile(story));
        auto* text = dynamic_cast<TGPLabel*>(w->LabelPanel->LabelObjects()[1]);
        QVERIFY(text);
        QCOMPARE(text->Caption(), QStringLiteral("Hello"));
        QVERIFY(!w->ChangesMade);
        QVERIFY(modal.boxes.isEmpty());
    }

    // A later start of the program hands its file to this window, which asks
    // about its own changes before it opens it.
    void fileHandedOverByASecondStart()
    {
        const QString other = labelPath("Other.QM");
        writeLabelFile(other, {QRect(5, 5, 20, 20), QRect(40, 5, 20, 20)});
        Modal modal;
        auto w = startWindow();
        // Declared after the window and therefore destroyed before it, so the plain pointer held
        // by the callback does not outlive the window.
        TSingleInstance primary;
        QVERIFY(primary.TryBecomePrimary());
        TQMMainScreen* window = w.get();
        // Set before the second program is started, so a request cannot arrive without a receiver.
        // The call goes through PostCall() instead of opening the file within the callback, since
        // opening can put up the save question.
        primary.OnOpenRequest = [window](const QString& path) {
            PostCall(window, [window, path]() { window->OpenRequestedFile(path); });
        };
        drawRectangle(*w, QRect(100, 40, 40, 30));
        modal.answers = {QMessageBox::No};
        QProcess second;
        // Together with the bare name "Other.QM" this checks that a relative name is resolved
        // against the second program's folder, not this one's.
        second.setWorkingDirectory(LabelDirectory());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The second program needs no screen this way.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillmark"),
                     {"Other.QM"});
        QVERIFY(second.waitForStarted(10000));
        // The second start names the file from its own working folder.
        QTRY_COMPARE_WITH_TIMEOUT(canonical(w->CurrentFileName), canonical(other), 20000);
        // waitForFinished() returns false for a process that has already ended, so the state is
        // looked at first.
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(modal.texts(), QStringList{SaveQuestion});
        QCOMPARE(shownObjects(*w), objectsInFile(other));
        QVERIFY(!w->ChangesMade);
        // Compared with the window's own name and not with `other`, because the path handed over
        // may be another spelling of it.
        QCOMPARE(w->MRU->Files(), QStringList{w->CurrentFileName});
    }

    // The real program, twice, in a home of its own: the second start with a
    // file name ends at once and the first opens the file, which it records
    // at the front of its recent files.
    void programStartedTwice()
    {
        // Declared first and so removed last, after both programs have ended.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString file = home.filePath(QStringLiteral("Handed.QM"));
        writeLabelFile(file, {QRect(5, 5, 20, 20)});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLMARK_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // An address that leads nowhere, so the programs find no print server.
        env.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/quillmark");
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted(10000));
        // Runs on every way out, including an early return from a failed check. The first program
        // has a window and would otherwise go on running.
        const auto stopFirst = qScopeGuard([&first]() {
            first.kill();
            first.waitForFinished(10000);
        });
        // The file shows that the first program has taken its role. Started any earlier, the
        // second could find no one to hand its file to and stay open itself.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("quillmark.instance"))),
                                 20000);
        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(home.path());
        second.start(program, {QStringLiteral("Handed.QM")});
        // Blocking here is fine because the receiver is another process. In
        // fileHandedOverByASecondStart() the receiver is this process, whose event loop has to
        // keep running, hence the polling there.
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QString ini = home.filePath(QStringLiteral("QM2.INI"));
        // Opens the file anew for each try, as the other process writes it in the meantime. F0 is
        // the front of the list.
        auto recentFirst = [&ini]() {
            return TIniFile(ini).ReadString(QStringLiteral("MRU"), QStringLiteral("F0"), QString());
        };
        QTRY_COMPARE_WITH_TIMEOUT(canonical(recentFirst()), canonical(file), 20000);
        // The first program opened the file and kept running, so it was the receiver and not a
        // successor.
        QCOMPARE(first.state(), QProcess::Running);
    }
};

// Runs the class with the setup from qmtest::WithoutPrinters(), which fits the printer notice that
// Modal confirms without recording.
QM_TEST_MAIN_WITH(TestDocuments, qmtest::WithoutPrinters())
#include "tst_documents.moc"
