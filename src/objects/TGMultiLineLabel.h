#pragma once
// TGMultiLineLabel: the multi-line text object the multi-line tool creates:
// the multi-line base with the text editor ("Text" in its menu, and right
// after creation) and the "Word Wrap" item with its check mark.

#include "objects/TGMultiLineBaseLabel.h"

class TGMultiLineLabel : public TGMultiLineBaseLabel
{
public:
    explicit TGMultiLineLabel(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The "Word Wrap" item; nullptr until the menu is built.
    QAction* WordWrapItem = nullptr;

    void BuildObjectMenu() override;
    // The multi-line editor on the object's text and font; OK takes the
    // text back, one line for each line break typed, and reports the
    // change. Returns true on OK.
    bool EditLines();
    // What the panel runs right after creating the object: the editor, then
    // the size fitting (after Cancel too), reported as one change.
    void EditObject();

private:
    // The editor; on OK the new lines, re-wrapped, without a report.
    bool TakeLinesFromEditor();
    void WordWrapClick();
};
