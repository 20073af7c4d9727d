#pragma once
// TMultiLineTextEditor: the "Multi-line Text Editor" dialog in which the
// lines of a multi-line text object are typed. A resizable window: the memo
// fills it above the button bar ("Ok", "Cancel", "Help" on topic 40001 and
// the help pointer) and wraps what it shows at its own width. The opener
// presets the font and the lines and, after OK, takes the lines back split
// only at the line breaks the user typed; the memo's own wrapping makes no
// lines.
//
// The memo holds at most MaxLength characters, each line break counting as
// one: a key that would go beyond is refused and a pasted or dropped text is
// cut to what still fits. A longer text handed in by the opener (from a
// file) is shown whole and can only shrink.

#include "document/TFont.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>

namespace qm {
class TDialogButtonBar;
}

// The memo with its length limit.
class TLimitedMemo : public QPlainTextEdit
{
public:
    explicit TLimitedMemo(int MaxLength, QWidget* parent = nullptr);

    int MaxLength() const { return m_maxLength; }
    // The characters the memo holds, line breaks included.
    int TextLength() const;
    // Room for a few lines of an address; the window may be sized from there.
    QSize sizeHint() const override { return QSize(400, 180); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Takes back what the last edit put beyond the limit (it sits just before
    // the cursor), never more than that edit added.
    void RefuseExcess(int LengthBefore);

    int m_maxLength;
};

class TMultiLineTextEditor : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40001;
    static constexpr int MaxLength = 254;

    explicit TMultiLineTextEditor(QWidget* parent = nullptr);

    TLimitedMemo* Memo = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

    // The memo shows the text in this font and its colour.
    void SetEditedFont(const qm::TFont& Font);
    // The memo's text: the lines joined by line breaks.
    void SetLines(const QStringList& Lines);
    // The memo's text split at its line breaks; no lines when it is empty.
    QStringList Lines() const;

private:
    void OKButtonClick();
    void CancelbuttonClick();
};
