#pragma once
// TFullSizeZoom: holds a design panel at zoom 100 % while a label file or
// an object transfer file (the design clipboard) is written or read, so the objects' positions and sizes are the stored ones,
// and puts the user's zoom back when it ends (an exception too) or earlier
// through Restore. A panel already at 100 % is left alone.

#include "surface/TGBasePanel.h"

class TFullSizeZoom
{
public:
    explicit TFullSizeZoom(TGBasePanel* Panel) : m_panel(Panel), m_zoom(Panel->Zoom())
    {
        m_changed = m_zoom != 1.0f;
        if (m_changed)
            m_panel->SetZoom(1.0f);
    }
    ~TFullSizeZoom() { Restore(); }
    TFullSizeZoom(const TFullSizeZoom&) = delete;
    TFullSizeZoom& operator=(const TFullSizeZoom&) = delete;

    // The user's zoom again, now rather than at the end of the scope.
    void Restore()
    {
        if (m_changed) {
            m_changed = false;
            m_panel->SetZoom(m_zoom);
        }
    }

private:
    TGBasePanel* m_panel;
    float m_zoom;
    bool m_changed = false;
};
