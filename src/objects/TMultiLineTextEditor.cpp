/*
 * A plain-text memo with a length limit, and the modal dialog that wraps it. Keys and input-method
 * commits are let through first and the surplus is then taken back, while pasted or dropped text
 * is cut before it goes in; both ways measure with TextLength. SetLines fills the memo without
 * passing through either check, so a longer text stays whole. Lines go in joined by line feeds and
 * come out split at them, which keeps the visual wrapping out of the result.
 */
#include "objects/TMultiLineTextEditor.h"

#include "platform/Colors.h"
#include "platform/LineBreaks.h"
#include "platform/TDialogButtonBar.h"

#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

// --- TLimitedMemo ---------------------------------------------------------------

TLimitedMemo::TLimitedMemo(int MaxLength, QWidget* parent)
    : QPlainTextEdit(parent), m_maxLength(MaxLength)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the buttons, as in every other box of a dialog.
    setTabChangesFocus(true);
}

int TLimitedMemo::TextLength() const
{
    // The document counts one separator after its last paragraph as well.
    return std::max(0, document()->characterCount() - 1);
}

// The smaller of two numbers is removed: how far the text is over the limit, and how much this
// edit added. With a limit of 254, going from 253 to 256 gives min(2, 3) = 2. With a loaded text
// of 300, one typed key gives min(47, 1) = 1, so the loaded text survives. A deletion makes the
// added count negative and ends here.
void TLimitedMemo::RefuseExcess(int LengthBefore)
{
    const int added = TextLength() - LengthBefore;
    const int excess = std::min(TextLength() - m_maxLength, added);
    if (excess <= 0)
        return;
    QTextCursor cursor = textCursor();
    // One undo step with the edit it takes back, so undo cannot bring it again.
    cursor.joinPreviousEditBlock();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, excess);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    // textCursor() handed out a copy, so the widget must be given the changed cursor.
    setTextCursor(cursor);
    QApplication::beep();
}

void TLimitedMemo::keyPressEvent(QKeyEvent* e)
{
    const int before = TextLength();
    QPlainTextEdit::keyPressEvent(e);
    RefuseExcess(before);
}

// Text still being composed is not part of the document, so the length grows only when the input
// method commits.
void TLimitedMemo::inputMethodEvent(QInputMethodEvent* e)
{
    const int before = TextLength();
    QPlainTextEdit::inputMethodEvent(e);
    RefuseExcess(before);
}

void TLimitedMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // The selection is about to be replaced, so it counts as room: a full memo of 254 with 10
    // characters selected can take 10. A text already over the limit would give a negative number,
    // hence the floor of 0.
    QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    const int room = std::max(0, m_maxLength - (TextLength() - selected));
    // ShownLineBreaks runs before the measuring, because the cut must be counted on the string
    // that is really inserted.
    QString text = qm::ShownLineBreaks(source->text());
    if (text.size() > room) {
        text.truncate(room);
        // Never half a character.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        QApplication::beep();
    }
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// --- TMultiLineTextEditor -------------------------------------------------------

TMultiLineTextEditor::TMultiLineTextEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MultiLineTextEditor"));
    setWindowTitle(QStringLiteral("Multi-line Text Editor"));
    setModal(true);
    setSizeGripEnabled(true);

    Memo = new TLimitedMemo(MaxLength, this);
    Memo->setObjectName(QStringLiteral("Memo"));

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to accept and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    ButtonBar->WhatsThis().Add(
        Memo, QStringLiteral("Enter the multi-line text here. You will be able to enter a "
                             "maximum of %1 characters.")
                  .arg(MaxLength));
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TMultiLineTextEditor::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this,
            &TMultiLineTextEditor::CancelbuttonClick);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(Memo, 1);
    all->addWidget(ButtonBar);

    Memo->setFocus();
    qm::CenterOverMainForm(this);
}

// A QFont carries no colour, so the colour has to reach the memo through its palette.
void TMultiLineTextEditor::SetEditedFont(const qm::TFont& Font)
{
    Memo->setFont(Font.ToQFont());
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Text, qm::ColorToQColor(Font.Color()));
    Memo->setPalette(palette);
}

void TMultiLineTextEditor::SetLines(const QStringList& Lines)
{
    Memo->setPlainText(Lines.join(QLatin1Char('\n')));
    Memo->moveCursor(QTextCursor::End);
}

// Splitting an empty string would give one empty line, so an empty memo is answered separately. A
// trailing break does count: "a" followed by a line feed gives "a" and an empty line.
QStringList TMultiLineTextEditor::Lines() const
{
    const QString text = Memo->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TMultiLineTextEditor::OKButtonClick()
{
    accept();
}

void TMultiLineTextEditor::CancelbuttonClick()
{
    reject();
}
