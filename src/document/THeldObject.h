#pragma once
// THeldObject: the base of the objects a label object holds in a property
// (font, pen, brush, string list, picture, bitmap). They are values owned by
// their holder and copied on assignment; OnChange tells the holder that the
// value changed. A copy never takes the original's OnChange: the handler
// belongs to the holder, not to the value.

#include "document/TPersistent.h"

#include <functional>

namespace qm {

class THeldObject : public TPersistent
{
public:
    std::function<void()> OnChange;

    bool operator==(const THeldObject&) const { return true; } // values compare in the classes

protected:
    THeldObject() = default;
    THeldObject(const THeldObject& Other) : TPersistent(Other) {}
    THeldObject& operator=(const THeldObject&) { return *this; } // keeps this handler

    void Changed()
    {
        if (OnChange)
            OnChange();
    }
};

} // namespace qm
