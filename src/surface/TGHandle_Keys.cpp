// The selection frame's arrow keys: nudging and Shift-sizing by single pixels,
// shown as an XOR outline and committed at the next key release.
#include "surface/TGHandle.h"

#include "platform/ControlHost.h"
#include "surface/TGBasePanel.h"

using namespace qm;

namespace {

bool IsArrowKey(int Key)
{
    return Key == Qt::Key_Left || Key == Qt::Key_Up || Key == Qt::Key_Right || Key == Qt::Key_Down;
}

} // namespace

void TGHandle::KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    TGBasePanel* panel = Panel();
    // The outline of the previous step goes; it comes back at its new place.
    if (Nudging && panel)
        panel->DrawXorFrame(NudgeRect);
    const bool arrow = IsArrowKey(Key);
    if (arrow && !Nudging) {
        Nudging = true;
        NudgeRect = ObjectArea(BoundsRect());
    }
    if (arrow) {
        TRect& r = NudgeRect;
        const int w = r.Right - r.Left + 1;
        const int h = r.Bottom - r.Top + 1;
        const int panelWidth = Parent() ? Parent()->width() : 0;
        const int panelHeight = Parent() ? Parent()->height() : 0;
        const bool sizing = Shift.testFlag(Qt::ShiftModifier) && Count() == 1;
        switch (Key) {
        case Qt::Key_Left:
            if (sizing) {
                if (w > 10)
                    r.Right -= 1;
            } else if (r.Left > 0) {
                r.Left -= 1;
                r.Right -= 1;
            }
            break;
        case Qt::Key_Up:
            if (sizing) {
                if (h > 10)
                    r.Bottom -= 1;
            } else if (r.Top > 0) {
                r.Top -= 1;
                r.Bottom -= 1;
            }
            break;
        case Qt::Key_Right:
            if (panelWidth >= w + r.Left) {
                if (!sizing)
                    r.Left += 1;
                r.Right += 1;
            }
            break;
        case Qt::Key_Down:
            if (panelHeight >= h + r.Top) {
                if (!sizing)
                    r.Top += 1;
                r.Bottom += 1;
            }
            break;
        default:
            break;
        }
    }
    TGraphicControl::KeyDown(Key, Shift);
    if (Nudging && panel)
        panel->DrawXorFrame(NudgeRect);
}

void TGHandle::KeyUp(int Key, Qt::KeyboardModifiers Shift)
{
    TGraphicControl::KeyUp(Key, Shift);
    if (!Nudging)
        return;
    Nudging = false;
    // The repaint of the panel removes the outline.
    if (!FSelectedObjects.empty()) {
        const QRect b = FrameAround(NudgeRect);
        // The undo history joins the nudges of one selection made within a
        // second into one step by this name.
        if (TGBasePanel* panel = Panel())
            panel->NameStep(QStringLiteral("Nudge"));
        SetBounds(b.x(), b.y(), b.width(), b.height());
    }
    Invalidate();
    if (TControlHost* host = Parent())
        host->Invalidate();
}
