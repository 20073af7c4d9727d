#pragma once
// A shown design panel with its own owner, as the main window has it, for
// the tests of the label objects: objects are added straight onto it, and
// its picture is what the user sees.

#include "TestSupport.h"

#include "platform/Component.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGQuillmarkPanel.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

namespace qmtest {

struct TSurface
{
    qm::TComponent owner;
    TGQuillmarkPanel panel{&owner};
    explicit TSurface(int w = 300, int h = 200)
    {
        panel.resize(w, h);
        panel.show();
    }
    // A new object of class T, owned by the surface, at these bounds.
    template <typename T> T* Add(int l, int t, int w, int h)
    {
        auto* o = new T(&owner);
        o->SetParent(&panel);
        o->SetBounds(l, t, w, h);
        o->Loaded();
        return o;
    }
    // The panel's picture; painted twice because the first paint may resize
    // an object to its contents (a text to its font).
    QImage Image()
    {
        panel.Repaint();
        panel.Repaint();
        return panel.Image().convertToFormat(QImage::Format_RGB32);
    }
};

// The item of an object's context menu with this caption, or nullptr.
inline QAction* MenuItem(TGGraphicControl& o, const QString& text)
{
    for (QAction* a : o.Menu()->actions())
        if (Caption(a) == text)
            return a;
    return nullptr;
}
inline QAction* MenuItem(TGGraphicControl* o, const QString& text)
{
    return MenuItem(*o, text);
}

} // namespace qmtest
