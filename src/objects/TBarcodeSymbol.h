#pragma once
// TBarcodeSymbol: one encoded barcode, the figure a barcode object draws on
// screen and on paper. Encode runs libzint once for what the code depends on
// (symbology, data, human-readable line, error level) and keeps zint's vector
// output as plain shapes in module units (one unit is one module, the X
// dimension), with the quiet zones included; Draw lays that figure into a
// box on any QPainter, turned by the object's angle, as filled rectangles,
// hexagons, rings and text, so a PDF holds vectors and text, never a bitmap.
//
// Data a symbology cannot encode leaves the symbol invalid with zint's own
// message (Message, "Error 275: ...") and its short reason (Reason, without
// the number), which the design shows in place of bars.
//
// Layout in the box: matrix codes (QR, Data Matrix, Aztec) and PDF417 keep
// their aspect and sit centred; 1D codes fill the box. With a device
// resolution given (paper), each module is a whole number of device dots when
// a module is at least one dot wide, so the code may shrink a little inside
// its box but scans on real printers.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <vector>

class QPainter;

namespace qm {

// The symbologies, in the order label files number them.
enum TBarcodeSymbology : int
{
    bcCode128,
    bcCode39,
    bcCode93,
    bcCodabar,
    bcEAN13,
    bcEAN8,
    bcUPCA,
    bcUPCE,
    bcITF14,
    bcGS1128,
    bcDataBar,
    bcQRCode,
    bcDataMatrix,
    bcPDF417,
    bcAztec
};
constexpr int kBarcodeSymbologyCount = bcAztec + 1;

// Error correction: QR's four levels, the nearest for Aztec and PDF417.
enum TBarcodeErrorLevel : int
{
    elLow,
    elMedium,
    elQuartile,
    elHigh
};

class TBarcodeSymbol
{
public:
    struct TText
    {
        QPointF Pos; // baseline point, in modules
        double Size; // font size, in modules
        int HAlign;  // 0 centre, 1 left, 2 right of Pos
        QString Text;
    };
    struct TRing
    {
        QPointF Centre;
        double Diameter; // modules
        double Width;    // line width in modules; 0 fills the disc
        bool Background; // drawn in the background colour
    };

    // The value names files store, in enumeration order.
    static const QStringList& SymbologyNames();
    static const QStringList& ErrorLevelNames();
    // What the symbology list shows ("Code 128", "QR Code", ...).
    static QString DisplayName(int Symbology);
    // Data that encodes in the symbology, for a sample and for the tests.
    static QString SampleData(int Symbology);
    // Matrix codes and PDF417: error level applies; 1D: the text line does.
    static bool HasErrorLevel(int Symbology);
    static bool Is2D(int Symbology);

    // Encodes Data (UTF-8 to zint) and keeps the figure or the message.
    void Encode(int Symbology, const QString& Data, bool ShowText, int ErrorLevel);

    bool Valid() const { return m_valid; }
    const QString& Message() const { return m_message; }
    const QString& Reason() const { return m_reason; }
    // The figure's size in modules, quiet zones and text included.
    QSizeF Size() const { return m_size; }

    // Where the figure lies inside Box (device units) at Angle (0, 90, 180,
    // 270, counter-clockwise); DotsPerModuleSnap > 0 asks for whole device
    // dots per module (paper). The rectangle is the turned figure's.
    QRectF Placement(const QRectF& Box, int Angle, bool SnapToDots) const;
    // Draws the figure into Box: the background (unless Transparent), the
    // bars and the text, all in BarColor.
    void Draw(QPainter& Painter, const QRectF& Box, int Angle, const QColor& BarColor,
              const QColor& BackColor, bool Transparent, bool SnapToDots) const;
    // Where Draw with the same arguments may mark: the box unless
    // Transparent, the code and its text's ink.
    QRectF Extent(const QRectF& Box, int Angle, bool Transparent, bool SnapToDots) const;

private:
    // The figure laid into a box: its scale (device units per module along
    // its own axes), the turn about the box's centre and modules to the
    // turned frame's coordinates.
    struct TFrame
    {
        double Sx = 0, Sy = 0;
        QPointF Centre;
        int Angle = 0;
        QTransform ToDevice;
        // Base turned as a painter turns it (the same arithmetic).
        QTransform Turned(QTransform Base) const
        {
            Base.translate(Centre.x(), Centre.y());
            Base.rotate(-Angle);
            return Base;
        }
    };
    bool Frame(const QRectF& Box, int Angle, bool SnapToDots, TFrame* Out) const;
    // A text line's font and metrics, and the start of its baseline in the frame.
    QPointF TextStart(const TText& Text, const TFrame& Frame, QFont* Font,
                      QFontMetricsF* Metrics) const;

    bool m_valid = false;
    bool m_2d = false;
    QString m_message;
    QString m_reason;
    QSizeF m_size;
    QList<QRectF> m_rects;   // the bars and modules
    QPainterPath m_hexagons; // MaxiCode-style dots, winding fill
    std::vector<TRing> m_rings;
    std::vector<TText> m_texts;
};

} // namespace qm
