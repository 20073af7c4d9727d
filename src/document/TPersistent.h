#pragma once
// TPersistent: anything the stream can write and read by its property table,
// the held objects (font, pen, brush, string list, picture, bitmap) as well
// as the label objects. The table says which properties there are and how to
// get and set them; no class writes or reads its own bytes.

namespace qm {

class TClassInfo;

class TPersistent
{
public:
    virtual ~TPersistent() = default;

    // The table of the object's most derived class.
    virtual const TClassInfo& ClassInfo() const = 0;

    // A held object given the value nil in a stream: clears itself and says
    // true when its class allows that; false makes the read fail.
    virtual bool AssignNil() { return false; }

protected:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;
};

} // namespace qm
