#pragma once
// TGBasePanel: the design panel, the surface on which one label is designed.
// It is one widget sized to the label at the current zoom; its windowless
// children are the label objects and one selection frame (SelectionFrame).
//
// How the parts meet:
// - Painting (TGBasePanel_Paint.cpp): the backing image of TControlHost gets
//   the label background (white, shape, artwork, outline, grid); the objects
//   paint over it and the frame draws the selection marks on top.
//   DrawXorFrame draws rubber bands and drag outlines straight into the image.
// - Zoom: SetZoom rescales the panel and every label object; ZoomChanging
//   keeps the resulting change reports from firing LabelChangedEvent.
// - Changes: objects report through NotifyLabelChanged; bounds changes also
//   post a re-frame request (PostReframe), run once from the event loop.
// - Input: presses inside the frame go to the frame, on an object to that
//   object, elsewhere to the panel's own handling (PanelMouseDown and so on),
//   which then raises OnMouseDown, OnMouseMove and OnMouseUp in panel
//   coordinates. Keys reach PanelKeyDown, directly or through the frame.
//
// Label objects are owned by Owner() (the form's component owner) and have the
// panel as their parent; the frame and the pictures are owned by the panel.

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "surface/PanelTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QFont>
#include <QImage>
#include <QRect>

class TGHandle;

class TGBasePanel : public qm::TControlHost
{
    Q_OBJECT
public:
    // Owner owns the label objects placed on the panel; with nullptr the panel
    // keeps an owner of its own.
    explicit TGBasePanel(qm::TComponent* Owner, QWidget* parent = nullptr);
    ~TGBasePanel() override;

    qm::TComponent* Owner() const { return m_owner; }
    TGHandle* SelectionFrame() const { return m_selectionFrame.get(); }

    float Zoom() const { return FZoom; }
    void SetZoom(float Value);
    bool ZoomChanging() const { return FZoomChanging; }
    bool Pointing() const { return FPointing; }

    TLabelShapeType Shape() const { return FShape; }
    void SetShape(TLabelShapeType Value);
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool SnapToGrid() const { return FSnapToGrid; }
    void SetSnapToGrid(bool Value);
    TGridSize GridSize() const { return FGridSize; }
    void SetGridSize(TGridSize Value);
    bool DrawOutline() const { return FDrawOutline; }
    void SetDrawOutline(bool Value);
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& Value); // copies; an empty image clears it
    const QImage& ColorPicture() const { return FColorPicture; }
    void SetColorPicture(const QImage& Value);
    // The default font of new text objects.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value) { FFont = Value; }

    const QString& ClipboardFile() const { return FClipboardFile; }
    const QString& SpareTempFile() const { return FSpareTempFile; }

    // Geometry in the parent's coordinates (the label at the current zoom).
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // Plain state.
    bool Printing = false;       // set by the print run for its duration
    bool PreviewMode = false;    // set while a preview is prepared
    std::uint32_t PasteTick = 0; // tick of the last accepted paste
    qm::TRect RubberBand;        // the band dragged out on the empty panel
    bool RubberBanding = false;

    // Fires LabelChangedEvent unless the zoom is being changed.
    void NotifyLabelChanged();
    // Queues one call of SelectionFrame()->Reframe(); requests made before it
    // runs are merged into it.
    void PostReframe();
    // XOR outline of (Left, Top)-(Right, Bottom), white dotted pen, hollow;
    // drawing the same rectangle again restores the pixels.
    void DrawXorFrame(const qm::TRect& Rect);
    void DrawXorFrame(const QRect& Rect) { DrawXorFrame(qm::TRect::FromQRect(Rect)); }

    // The panel's key handling; the main window forwards the keys it does not
    // handle itself, the focused selection frame forwards its own.
    virtual void PanelKeyDown(int Key, Qt::KeyboardModifiers Shift);
    // The panel's own mouse handling, in panel coordinates; objects and the
    // frame forward to it what they do not use.
    virtual void PanelMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void PanelMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X,
                                int Y);
    virtual void PanelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // Creates the object of the current drawing tool for a finished drag.
    virtual void DropObject(const QRect& Rect);
    // Called by an object's Clone after the copy was made.
    virtual void AfterClone();

    std::function<void(TGBasePanel* Sender)> LabelChangedEvent;
    std::function<void(QRect r)> DroppedObjectEvent; // r: Left, Top, Right - Left, Bottom - Top
    std::function<void(TGBasePanel* Sender)> OnDblClick;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseDown;
    std::function<void(Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseUp;
    std::function<void(int Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

protected:
    void SetPointing(bool Value) { FPointing = Value; }

    void PaintBackground(qm::TCanvas& Canvas) override;
    qm::TGraphicControl* HitTest(QPoint P) override;
    void HostMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void HostMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X,
                       int Y) override;
    void HostMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void HostDblClick() override;
    void HostKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void ControlRemoved(qm::TGraphicControl* Control) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Pushes the label shape, covering (0, 0)-(Width + 1, Height + 1), as a clip.
    void PushShapeClip(qm::TCanvas& Canvas) const;
    const QImage& GridImage();

    std::unique_ptr<qm::TComponent> m_ownOwner; // only when no owner was given
    qm::TComponent* m_owner = nullptr;
    std::unique_ptr<TGHandle> m_selectionFrame;
    bool m_reframePending = false;
    QImage m_gridImage;

    float FZoom = 1.0f;
    bool FZoomChanging = false;
    bool FPointing = true;
    QImage FPicture;
    QImage FColorPicture;
    TLabelShapeType FShape = lsRoundRect;
    TGridSize FGridSize = gs4x4;
    bool FShowGrid = false;
    bool FSnapToGrid = false;
    bool FDrawOutline = false;
    QFont FFont;
    QString FClipboardFile;
    QString FSpareTempFile;
};
