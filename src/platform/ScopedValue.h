#pragma once
// TScopedValue: gives a variable a value for the life of a scope and puts the
// value it had back on every way out of it, a return or an exception alike.
// The flags that keep changes from being recorded (a zoom in progress, a
// design being restored, a busy window) are set this way, so that no early
// exit can leave one set. Guards of the same variable nest: each puts back
// what it found.

#include <utility>

namespace qm {

template <typename T> class TScopedValue
{
public:
    TScopedValue(T& Variable, T Value)
        : m_variable(Variable), m_previous(std::exchange(Variable, std::move(Value)))
    {
    }
    ~TScopedValue() { m_variable = std::move(m_previous); }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& m_variable;
    T m_previous;
};

} // namespace qm
