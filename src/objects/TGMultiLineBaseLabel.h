#pragma once
// TGMultiLineBaseLabel: a block of text lines (Items) in one font, each line
// aligned left, right or centred, optionally wrapped at the object's width.
// No layers, rotation or background.
//
// Wrapping. WrapTextLines is the one line-breaking routine: it breaks the
// hard lines at the width a word-wrapping edit box of the object's width
// leaves for text (its border and inner margins taken off), at blanks, and
// splits a word longer than that width. The screen (WrappedLines, filled by
// RewrapLines), the paper (PrintObject) and the size fitting (FitToLines)
// all wrap through it with the font at the object's zoom, so paper breaks
// where the screen at 100 % does.
//
// Only what can be shown is laid out. RewrapLines stops once the lines fill
// the object's height (and the panel below the object), Paint extends the
// wrapped lines when its visible area needs more, and PrintObject lays out
// only the lines its box can hold; an overlong line is measured and drawn by
// a prefix far wider than the box. So a stored text of thousands of lines or
// of megabyte lines draws and prints as quickly as a short one.
//
// Change reports: the setters of Alignment and Items only repaint (the
// commands that call them report); WordWrap, the font and the menu commands
// report once, after the change is complete.

#include "document/TFont.h"
#include "document/TStringList.h"
#include "objects/TGBaseLabel.h"
#include "surface/TGGraphicControl.h"

#include <array>
#include <QStringList>

class QAction;
class QMenu;

class TGMultiLineBaseLabel : public TGGraphicControl
{
public:
    // The room a word-wrapping edit box keeps from text on each side: its
    // sunken border (2 pixels) and its inner margin (1 pixel).
    static constexpr int kEditBoxInset = 3;

    explicit TGMultiLineBaseLabel(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Published properties.
    qm::TStringList& Items() { return FItems; }
    const qm::TStringList& Items() const { return FItems; }
    // Copies the lines and repaints; does not re-wrap.
    void SetItems(const qm::TStringList& Value);
    // Stored with the object; nothing depends on it.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    qm::TFont& Font() { return FFont; }
    const qm::TFont& Font() const { return FFont; }
    void SetFont(const qm::TFont& Value) { FFont = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    // The lines as drawn, on screen and paper alike: with the current record
    // each line's merge fields filled (TMergeFields; a value's line breaks
    // start further lines), as typed without one. Wrapping breaks these;
    // sizing the object to its lines (FitToLines) takes the lines as typed.
    QStringList ShownLines() const;
    QStringList MergeTexts() const override { return FItems.Lines(); }
    void MergeRecordChanged() override;

    // The lines as broken at the object's width; filled only while WordWrap
    // is True, and only as far as the object can show them.
    const QStringList& WrappedLines() const { return FWrappedLines; }

    // The "Alignment" items (Left, Center, Right); nullptr until the menu is built.
    std::array<QAction*, 3> AlignmentItems{};

    // The font the object draws with at its zoom.
    QFont DrawingFont() const;
    // Breaks the lines again at the object's width, when WordWrap is True.
    void RewrapLines();
    // Sizes the object to its lines: as high as the lines (0 without lines)
    // and at least as wide as the widest.
    void FitToLines();
    // The font dialog on the object's font.
    void EditFont();

    // Lines breaks Lines at Width pixels (the object's width) in Font, as the
    // edit box does; at most MaxLines lines.
    static QStringList WrapTextLines(const QStringList& Lines, const QFont& Font, int Width,
                                     int MaxLines);
    // The leading part of Line that drawing and measuring need in a box
    // BoxWidth pixels wide: the whole line unless it is many times longer.
    static QString ShownPart(const QString& Line, int BoxWidth);
    // Where a line TextWidth wide starts in a box BoxWidth wide, by the
    // alignment, in the target's units (OnePixel of them to an object pixel).
    int LineX(int BoxWidth, int TextWidth, int OnePixel) const;

    // The lines break anew at the new zoom's font and width.
    void SetZoom(float Value) override;
    void BuildObjectMenu() override;
    void Paint(qm::TCanvas& Canvas) override;
    void UpdatePopupMenu(QMenu* Sender) override;
    void ApplyFont(const QFont& Font, std::optional<qm::TColor> Color) override;
    void PrintObject(qm::TReport& Report, double X, double Y) override;

protected:
    // Re-wraps before the base reports the change of bounds.
    void DoBoundsChanged() override;
    // FitToLines; Quietly leaves the change report to the caller.
    void SizeToLines(bool Quietly);

private:
    // Fills WrappedLines with at most MaxLines lines (no repaint).
    void WrapAtMost(int MaxLines);
    // The lines needed to fill the object down to its bottom and the
    // panel's, in the drawing font.
    int LinesToShow() const;
    void FontChanged();

    qm::TStringList FItems;
    bool FAutoSize = false;
    TAlignment FAlignment = taLeftJustify;
    qm::TFont FFont;
    bool FWordWrap = false;
    QStringList FWrappedLines;
    // WrappedLines holds every line (it was not cut at a limit).
    bool m_wrappedAll = true;
};
