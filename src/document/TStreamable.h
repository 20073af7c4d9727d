#pragma once
// TStreamable: what a control must be to be written as an object record and
// created by the stream reader: a TPersistent with a Loaded hook and a
// "being loaded" mark. Label objects derive from both qm::TGraphicControl and
// this interface; the writer and the reader find the interface of a control
// with AsStreamable, and controls without it (the selection frame) are no
// part of any file.
//
// The reader marks an object as loading when it creates it and clears the
// mark right before the object's Loaded call, after every object of the read
// has its properties and references. Objects use the mark to keep their
// change reports quiet while the stream sets their properties.

#include "document/TPersistent.h"

namespace qm {

class TComponent;
class TGraphicControl;

class TStreamable : public TPersistent
{
public:
    // Runs once the reader has set every property (and after creation in
    // code, by the caller that creates the object).
    virtual void Loaded() {}

    bool Loading() const { return m_loading; }
    void SetLoading(bool Value) { m_loading = Value; }

private:
    bool m_loading = false;
};

// The streamable interface of a control or component, nullptr when it has none.
TStreamable* AsStreamable(TComponent* Component);
const TStreamable* AsStreamable(const TComponent* Component);

} // namespace qm
