#include "objects/TSheetPlace.h"

#include "document/TFont.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/Screen.h"
#include "report/TReport.h"

TSheetPlace::TSheetPlace(qm::TReport& Report, double X, double Y, int Left, int Top,
                         TInchOrigin Origin)
    : m_report(Report), m_x(X), m_y(Y), m_singleX(float(X)), m_singleY(float(Y)),
      m_single(Origin == TInchOrigin::Single), m_left(Left), m_top(Top),
      m_ppi(qm::Screen().PixelsPerInch()), m_scaleX(float(Report.XDPI() / m_ppi)),
      m_scaleY(float(Report.YDPI() / m_ppi)),
      m_unprintableX(int(qm::Trunc(Report.LeftWaste() * Report.XDPI()))),
      m_unprintableY(int(qm::Trunc(Report.TopWaste() * Report.YDPI()))),
      m_originX(qm::ClampCoord(qm::Trunc(Report.XDPI() * X))),
      m_originY(qm::ClampCoord(qm::Trunc(Report.YDPI() * Y)))
{
}

int TSheetPlace::PenFromPixels(int Pixels)
{
    return -static_cast<int>(qm::Trunc(Pixels / double(qm::Screen().PixelsPerInch()) * 100));
}

int TSheetPlace::PenAsHundredths(int Pixels)
{
    return qm::SatNeg(Pixels);
}

double TSheetPlace::CornerInches(const TFigure& Figure, double x1, double y1, double x2,
                                 double y2) const
{
    if (Figure.CornerPercent <= 0)
        return Inches(Figure.Corner);
    const qm::TRect& b = Figure.Box;
    const double side = b.Bottom - b.Top < b.Right - b.Left ? x2 - x1 : y2 - y1;
    return Figure.CornerPercent * 0.01 * side;
}

void TSheetPlace::SetFont(qm::TReport& Report, const qm::TFont& Font, int Points)
{
    Report.SetFont(Font.Name(), Points);
    const qm::TFontStyles style = Font.Style();
    Report.Font.Bold = style.Contains(qm::TFontStyle::fsBold);
    Report.Font.Italic = style.Contains(qm::TFontStyle::fsItalic);
    Report.Font.Underline = style.Contains(qm::TFontStyle::fsUnderline);
    Report.Font.StrikeOut = style.Contains(qm::TFontStyle::fsStrikeOut);
}

void TSheetPlace::Draw(const TFigure& Figure) const
{
    Apply(Figure, false);
}

void TSheetPlace::PushClip(const TFigure& Figure) const
{
    Apply(Figure, true);
}

void TSheetPlace::Apply(const TFigure& Figure, bool Clip) const
{
    qm::TReport& k = m_report;
    const qm::TRect& b = Figure.Box;
    const double x1 = XInches(b.Left), y1 = YInches(b.Top), x2 = XInches(b.Right),
                 y2 = YInches(b.Bottom);
    switch (Figure.Kind) {
    case TFigure::TKind::Rectangle:
        Clip ? k.PushClipRect(x1, y1, x2, y2) : k.Rectangle(x1, y1, x2, y2);
        break;
    case TFigure::TKind::RoundRect: {
        const double c = CornerInches(Figure, x1, y1, x2, y2);
        Clip ? k.PushClipRoundRect(x1, y1, x2, y2, c, c) : k.RoundRect(x1, y1, x2, y2, c, c);
        break;
    }
    case TFigure::TKind::Ellipse:
        Clip ? k.PushClipEllipse(x1, y1, x2, y2) : k.Ellipse(x1, y1, x2, y2);
        break;
    case TFigure::TKind::Polygon:
        if (Clip)
            k.PushClipPolygonPixels(DevicePolygon(Figure.Points));
        else
            k.PolygonPixels(DevicePolygon(Figure.Points));
        break;
    case TFigure::TKind::Line:
        if (Clip)
            break; // a line encloses nothing
        k.MoveTo(XInches(Figure.Points[0].x()), YInches(Figure.Points[0].y()));
        k.LineTo(XInches(Figure.Points[1].x()), YInches(Figure.Points[1].y()));
        break;
    }
}

QPolygon TSheetPlace::DevicePolygon(const QPolygon& Points) const
{
    QPolygon device;
    for (const QPoint& p : Points) {
        const std::int64_t x =
            qm::Trunc((double(m_left) + p.x()) * double(m_scaleX)) + m_originX - m_unprintableX;
        const std::int64_t y =
            qm::Trunc((double(m_top) + p.y()) * double(m_scaleY)) + m_originY - m_unprintableY;
        device << QPoint(qm::ClampCoord(x), qm::ClampCoord(y));
    }
    return device;
}

QRect TSheetPlace::DeviceRect(int Width, int Height) const
{
    const std::int64_t a = qm::Trunc(double(m_left) * m_scaleX) + m_originX;
    const std::int64_t b = qm::Trunc(double(m_top) * m_scaleY) + m_originY;
    const std::int64_t c = a + qm::Round(double(Width) * m_scaleX);
    const std::int64_t d = b + qm::Round(double(Height) * m_scaleY);
    const int l = qm::ClampCoord(a), t = qm::ClampCoord(b);
    return QRect(QPoint(l, t), QPoint(qm::ClampCoord(c) - 1, qm::ClampCoord(d) - 1));
}
