#pragma once
// TSheetPlace: where one label object lies on paper during one print call,
// and the paper target of its figures (TFigure). A print call makes one on
// the stack from the report, the label's corner (X, Y inches from the
// sheet's corner) and the object's position on the label (pixels at zoom 1,
// the zoom the panel has whenever an object prints); nothing of it outlives
// the call.
//
// Object pixels become inches through the screen's resolution; the figures
// the kit draws in device pixels (polygons, surfaces) go through the device
// rectangle of the object instead, truncated the same way on every label.

#include "objects/TFigure.h"

#include <QPolygon>
#include <QRect>

namespace qm {
class TFont;
class TReport;
} // namespace qm

class TSheetPlace
{
public:
    // The label's corner in single precision for the figures drawn in inches.
    enum class TInchOrigin
    {
        Double,
        Single
    };

    // Origin: the supershape has always placed its figures in inches from the
    // label's corner in single precision (its device-pixel figures and every
    // other object's in double); at the edges of a pixel that shows.
    TSheetPlace(qm::TReport& Report, double X, double Y, int Left, int Top,
                TInchOrigin Origin = TInchOrigin::Double);

    qm::TReport& Report() const { return m_report; }

    // An object pixel coordinate as inches from the sheet's corner.
    double XInches(double Px) const
    {
        return (m_single ? double(m_singleX) : m_x) + (double(m_left) + Px) / m_ppi;
    }
    double YInches(double Py) const
    {
        return (m_single ? double(m_singleY) : m_y) + (double(m_top) + Py) / m_ppi;
    }
    // An object pixel length as inches.
    double Inches(double Px) const { return Px / m_ppi; }

    // The pen widths on paper are hundredths of an inch (the kit's negative
    // widths), where the screen's are pixels. Objects take them one of two
    // ways, each kept as it always printed:
    // the pixels converted to hundredths of an inch (a 96 ppi pixel is about one)...
    static int PenFromPixels(int Pixels);
    // ...or the pixel count taken as hundredths as it stands.
    static int PenAsHundredths(int Pixels);

    // The report's font for a text in Font at Points, its styles included
    // (underline and strike-out print as the screen shows them).
    static void SetFont(qm::TReport& Report, const qm::TFont& Font, int Points);

    void Draw(const TFigure& Figure) const;
    void PushClip(const TFigure& Figure) const;

    // The object's device scale (device pixels per object pixel) and the
    // page's unprintable margin in device pixels.
    float ScaleX() const { return m_scaleX; }
    float ScaleY() const { return m_scaleY; }
    int UnprintableX() const { return m_unprintableX; }
    int UnprintableY() const { return m_unprintableY; }
    // Object pixel points as device pixels from the printable area's corner.
    QPolygon DevicePolygon(const QPolygon& Points) const;
    // An object of Width by Height pixels as device pixels from the sheet's corner.
    QRect DeviceRect(int Width, int Height) const;

private:
    // The corner ellipse of a rounded figure whose box lies at x1..y2 inches.
    double CornerInches(const TFigure& Figure, double x1, double y1, double x2, double y2) const;
    void Apply(const TFigure& Figure, bool Clip) const;

    qm::TReport& m_report;
    double m_x, m_y;            // the label's corner
    // The same in single precision, held as floats: GCC 12 at -O2 folds a
    // conditional double(float(x)) written inline back to x.
    float m_singleX, m_singleY;
    bool m_single;
    int m_left, m_top;
    double m_ppi;
    float m_scaleX, m_scaleY;
    int m_unprintableX, m_unprintableY;
    int m_originX, m_originY;
};
