#pragma once
// TGImage: a clip-art picture on the label: a bitmap or a metafile that
// travels inside the label file. On the panel it shows the picture at its
// own size from the top-left corner, or stretched to its bounds (always
// stretched at a zoom other than 100 %), or it takes the picture's size
// (AutoSize); on paper the picture always fills the object's box, a bitmap
// with its pixels as they are, a metafile as vectors. An empty picture
// shows as a framed box so the object stays visible, and prints nothing.
//
// AutoSize and Stretch exclude each other through their setters: switching
// one on switches the other off. The object's menu adds "Load Image From
// Disk" (the image browser), "Stretch to Fit" and "AutoSize" with check
// marks. A picture that fails to load leaves the object as it was.

#include "document/TPicture.h"
#include "objects/TPictureView.h"
#include "surface/TGGraphicControl.h"

#include <QSize>

class QAction;

class TGImage : public TGGraphicControl
{
public:
    explicit TGImage(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool AutoSize() const { return FAutoSize; }
    // Acts also for an unchanged value: True switches Stretch off; the
    // object takes the picture's size and the change is reported.
    void SetAutoSize(bool Value);
    qm::TPicture& Picture() { return FPicture; }
    const qm::TPicture& Picture() const { return FPicture; }
    // Copies the picture; the copy runs PictureChanged.
    void SetPicture(const qm::TPicture& Value) { FPicture = Value; }
    bool Stretch() const { return FStretch; }
    // Acts also for an unchanged value: True switches AutoSize off.
    void SetStretch(bool Value);

    // Runs whenever the picture changes: with AutoSize the object takes the
    // picture's size (at the current zoom); then a repaint. Not reported as
    // a change of the design: the command that changed the picture reports.
    void PictureChanged();
    // The picture's own size in design pixels at zoom 1 (a bitmap's pixels,
    // a metafile's frame at the screen's pixels per inch); empty without one.
    QSize PictureSize() const;
    // The object covers everything behind it: a bitmap without transparent
    // parts exactly as large as the object. The panel composes its whole
    // picture anyway, so this is a declaration, not a requirement.
    bool Opaque() const;
    const qm::TPictureView& View() const { return m_view; }

    // "Load Image From Disk": the image browser preset with Stretch and
    // AutoSize; on OK with a file chosen the picture is loaded from it and
    // the two options are taken as the browser had them. A file that holds
    // no picture shows "Error loading file!" and changes nothing.
    void LoadImage();

    void BuildObjectMenu() override;
    // The object's frame in its own pixels: the box a stretched picture
    // fills on screen and every picture fills on paper.
    QRect Frame() const;
    void Paint(qm::TCanvas& Canvas) override;
    void UpdatePopupMenu(QMenu* Sender) override;
    void PrintObject(qm::TReport& Report, double X, double Y) override;

    // The menu items with check marks; nullptr until the menu is built.
    QAction* StretchItem = nullptr;
    QAction* AutoSizeItem = nullptr;

private:
    bool FAutoSize = false;
    qm::TPicture FPicture;
    bool FStretch = true;
    qm::TPictureView m_view;
};
