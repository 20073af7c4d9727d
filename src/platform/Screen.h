#pragma once
// Screen facts: logical pixels per inch and the size of the screen. They come
// from the primary QScreen unless overridden, which tests do to run at 120
// pixels per inch or on a small screen. QUILLMARK_PPI in the environment
// overrides the pixels per inch for a whole run.

#include <QSize>

namespace qm {

class TScreen
{
public:
    int PixelsPerInch() const;
    int Width() const;
    int Height() const;

    void SetPixelsPerInch(int ppi); // 0 restores the platform's value
    void SetSize(QSize size);       // an empty size restores the platform's value

private:
    int m_ppi = 0;
    QSize m_size;
};

TScreen& Screen(); // the program's screen facts

} // namespace qm
