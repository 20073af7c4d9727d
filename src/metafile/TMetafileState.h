#pragma once
// The state-setting calls the WMF and the EMF player share: the file's object
// table (pens, brushes, fonts, regions and palettes), selecting and deleting
// objects, the text and background colours and modes, the map mode, window
// and viewport, and the logical font both formats store (in 16-bit or 32-bit
// fields). Each player decodes its own record layout and calls these, so a
// state record means the same in both formats. The state itself is the
// canvas's device context, which SaveDC and RestoreDC bring back.

#include "metafile/TMetafileDC.h"

#include <QPointF>
#include <QSizeF>
#include <vector>

namespace qm {

class TMetafileCanvas;
class TMetafileRecord;

class TMetafileState
{
public:
    explicit TMetafileState(TMetafileCanvas& canvas) : m_canvas(canvas) {}

    // ---- Modes and colours ----
    void SetBkMode(int mode);
    void SetRop2(int rop);
    void SetPolyFillMode(int mode);
    void SetTextAlign(int align);
    void SetTextCharExtra(int extra);
    void SetTextColor(quint32 colorRef);
    void SetBkColor(quint32 colorRef);

    // ---- Mapping (logical units) ----
    void SetMapMode(int mode);
    void SetWindowOrg(const QPointF& org);
    void SetWindowExt(const QSizeF& ext);
    void SetViewportOrg(const QPointF& org);
    void SetViewportExt(const QSizeF& ext);
    void OffsetWindowOrg(const QPointF& by);
    void OffsetViewportOrg(const QPointF& by);
    // Multiplies the window's or the viewport's extent by xNum/xDen and
    // yNum/yDen; a zero denominator changes nothing.
    void ScaleWindowExt(double xNum, double xDen, double yNum, double yDen);
    void ScaleViewportExt(double xNum, double xDen, double yNum, double yDen);

    // ---- The object table ----
    // A new object in the lowest free slot, as WMF numbers them.
    void AddObject(TMetafileObject object);
    // An object at the index the file gives, as EMF numbers them.
    void StoreObject(quint32 index, TMetafileObject object);
    // The object at `index`; null for a free slot or an index past the table.
    const TMetafileObject* Object(quint32 index) const;
    void DeleteObject(quint32 index);
    // Makes a pen, brush or font current; a region becomes the clip (only
    // WMF has region objects, in logical units). Null, palettes and objects
    // that could not be built change nothing.
    void SelectObject(const TMetafileObject* object);

    // ---- Objects as the records describe them ----
    static TMetafileObject Pen(int style, double width, quint32 colorRef);
    // Styles other than solid, hollow and hatched are not brushes of this
    // record and are taken as solid.
    static TMetafileObject Brush(int style, quint32 colorRef, int hatch);
    // A LOGFONT from `at`: five integers of `intSize` bytes (2 in WMF, 4 in
    // EMF), eight bytes, then the face name, 32 characters of 8-bit text in
    // the font's own character set (WMF) or of UTF-16 (EMF, `wide`).
    static TMetafileObject Font(const TMetafileRecord& r, qint64 at, int intSize, bool wide);

private:
    void Mapping();

    TMetafileCanvas& m_canvas;
    std::vector<TMetafileObject> m_objects; // Empty where a slot is free
    size_t m_firstFree = 0;                 // no slot below it is free
};

} // namespace qm
