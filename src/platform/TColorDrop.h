#pragma once
// TColorDrop: the colour drop-down of the program's dialogs. It lists the
// sixteen standard named colours, each with a swatch, and ends with "Other...",
// which opens the colour dialog to pick any colour. A colour that is not one
// of the sixteen (one picked through "Other...", a system colour, any value
// read from a file) is shown in a "Custom" entry just above "Other...", so
// every colour the drop-down is given can be shown and handed back unchanged.
//
// Color() is the colour shown, exactly as it was set or picked. SetColor()
// presets it without raising ColorChanged; ColorChanged is raised only when
// the user chooses a different colour, from the list or the colour dialog.

#include "platform/Colors.h"

#include <array>
#include <optional>
#include <QComboBox>

class QFontDialog;

namespace qm {

// The colour dialog: the colour the user picks, preset to Current; nothing
// when cancelled. Parent nullptr: over the active window.
std::optional<TColor> PickColor(TColor Current, QWidget* Parent = nullptr);

class TColorDrop : public QComboBox
{
    Q_OBJECT
public:
    explicit TColorDrop(QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor Value);
    // True once the user has chosen a colour (ColorChanged was raised).
    bool Picked() const { return m_picked; }

    // Adds a drop-down preset to Color to a font dialog (Qt's own, not the
    // native one), among its effects beside underline and strike-out: the
    // font's colour is one of its effects.
    static TColorDrop* AddToFontDialog(QFontDialog& Dialog, TColor Color);

    // The index of the "Custom" entry, -1 while there is none.
    int CustomIndex() const { return m_customIndex; }
    // The index of "Other...", always the last entry.
    int OtherIndex() const { return count() - 1; }

    // The sixteen standard colours in list order, with their names.
    struct TNamedColor
    {
        TColor Color;
        const char* Name;
    };
    static const std::array<TNamedColor, 16>& StandardColors();

signals:
    void ColorChanged(qm::TColor Value);

private:
    void ItemActivated(int Index);
    // Selects the entry that shows m_color, making the custom entry if needed.
    void ShowColor();
    void PickOther();

    TColor m_color = clBlack;
    int m_customIndex = -1;
    bool m_picked = false;
};

} // namespace qm
