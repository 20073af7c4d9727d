#pragma once
// TGetSymbol: the "Symbol Selector" of a symbol object. A bar along the top
// with the font button, below it the character grid SymbolList: the 224
// characters with the 8-bit codes 32 to 255, item i holding code i + 32, in
// columns of items 30 pixels high, in the font's face and style at the grid's
// own size (20 points). The number of columns follows the grid font's size
// when the dialog shows. A hidden label, SelectedChar, carries the font the
// dialog hands back: the opener presets it with the object's font, and the
// font button replaces it with the font the user picks (whose face, colour
// and style the grid takes as well, but not its size).
//
// The opener presets SelectedChar's font (SetSelectedFont), the grid's face
// (SetListFace) and its selection, and after OK takes SelectedFont() and the
// selected character. Help topic 40005; the dialog opens centred on the
// screen.

#include "document/TFont.h"

#include <QDialog>
#include <QListWidget>

class QFontDialog;
class QLabel;
class QPushButton;

namespace qm {
class TDialogButtonBar;
}

// The character grid: a list that flows down and then across, with a fixed
// number of columns sharing its width and items of a fixed height. Each item
// shows its character in the grid's font; a character the face has no glyph
// for shows as an empty box.
class TSymbolGrid : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int ItemHeight = 30;

    explicit TSymbolGrid(QWidget* parent = nullptr);

    int Columns() const { return m_columns; }
    void SetColumns(int Value);
    // The face, style and colour the characters are drawn in.
    const qm::TFont& GridFont() const { return m_font; }
    void SetGridFont(const qm::TFont& Value);
    // The row of the selected item; -1 when nothing is selected.
    int SelectedIndex() const;
    // Selects row Index, or nothing when it is outside the list.
    void SetSelectedIndex(int Index);
    // The text an item draws for its code in the grid's font.
    QString ItemText(int Code) const;
    // Whether the grid's face has a glyph for the code.
    bool HasGlyph(int Code) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateGrid();

    int m_columns = 1;
    qm::TFont m_font;
};

class TGetSymbol : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40005;
    static constexpr int FirstCode = 32;
    static constexpr int CodeCount = 224;

    explicit TGetSymbol(QWidget* parent = nullptr);
    ~TGetSymbol() override;

    // The columns for a grid font of Points points.
    static int ColumnsForSize(int Points);

    // The font SelectedChar carries, handed back after OK.
    const qm::TFont& SelectedFont() const { return m_selectedFont; }
    void SetSelectedFont(const qm::TFont& Value);
    // The grid takes the face and style of Font; its size stays.
    void SetListFace(const qm::TFont& Font);

    QLabel* FontLabel = nullptr;
    QPushButton* FontButton = nullptr;
    QLabel* SelectedChar = nullptr;
    TSymbolGrid* SymbolList = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;
    // The font dialog while the font button has it open; nullptr otherwise.
    QFontDialog* FontDialog = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Sets the columns from the grid font's size and the font button's caption.
    void FormActivate();
    void FontButtonClick();
    void SetFontButtonCaption();
    void OKButtonClick();
    void CancelbuttonClick();

    qm::TFont m_selectedFont;
};
