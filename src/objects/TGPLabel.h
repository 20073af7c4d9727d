#pragma once
// TGPLabel: the plain text object that the text tool creates: the text label
// with the text-entry dialog ("Text" in its menu, and right after creation)
// and the rotation submenu. The 3D effects dialog uses one as its live sample.

#include "objects/TGBaseLabel.h"

class TGPLabel : public TGBaseLabel
{
public:
    explicit TGPLabel(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    void BuildObjectMenu() override;
    // The font dialog, then the object grows to the text.
    void EditFont() override;
    // The text dialog preset with the caption; OK takes the text (an empty
    // one too) and grows the object to it. Returns true on OK.
    virtual bool EditText();
    // What the panel runs right after creating the object: EditText.
    virtual void EditObject();
};
