// The art pictures are drawn, not stored: one table row per picture gives its
// size, the kind of stock it belongs to and up to three numbers for that kind.
// Each kind is a short composition of a handful of drawing primitives (dotted
// print boundary, fold line, perforation, shaded non-printable area, hole,
// colour band). Everything is drawn without antialiasing into an RGB image and
// then reduced to one bit per pixel, so only pure black and white remain.

#include "layouts/ArtPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace qm {

namespace {

// Kinds of stock; the meaning of A, B and C depends on the kind.
enum class TArtKind
{
    Card,       // A: x of a vertical perforation (0 none), B: y of a fold (0 none),
                // C: 1 for post card furniture (divider, stamp box, address lines)
    Diskette,   // A: y of the fold over the disk's edge, B: width of the shutter
                // window above the fold (0 none), C: 1 for a write-protect notch
    Cassette,   // A, B: size of the window cut-out, C: diameter of the hubs
    FileFolder, // A: thickness of the colour strip, B: 0 top, 1 left, 2 top and bottom
    Badge,      // A: header band height (0 none), B: footer band height (0 none),
                // C: 1 for a clip slot at the top
    Rotary,     // B: 1 for a perforated edge (sheet-fed cards)
    Disc,       // A: diameter of the cut-out hub, B: diameter of the spindle hole
    Round,      // no parameters
    TabStrip,   // A: number of tabs
};

struct TArtSpec
{
    const char* Name;
    int Width;
    int Height;
    TArtKind Kind;
    int A = 0;
    int B = 0;
    int C = 0;
};

using enum TArtKind;

// Alphabetical, the order ArtPictureNames reports.
const std::array<TArtSpec, 25> ArtTable{{
    {"AV12295", 396, 240, Card, 300, 0, 0},      // ticket with a tear-off stub
    {"AV12297", 600, 288, Card, 0, 0, 1},        // post card
    {"AV2180", 330, 64, FileFolder, 8, 0, 0},    // file folder label, strip on top
    {"AV4160", 336, 234, Badge, 56, 0, 0},       // name badge, header band
    {"AV4161", 384, 282, Badge, 64, 16, 0},      // name badge, header and footer bands
    {"AV4168", 384, 208, Rotary, 0, 0, 0},       // rotary file card
    {"AV4169", 480, 288, Rotary, 0, 0, 0},       // rotary file card, large
    {"AV4266", 336, 42, FileFolder, 6, 0, 0},    // narrow file folder label
    {"AV5097", 384, 144, Diskette, 36, 0, 1},    // large diskette label
    {"AV5196", 264, 264, Diskette, 60, 120, 0},  // small diskette label
    {"AV5198", 336, 160, Cassette, 224, 56, 44}, // audio cassette label
    {"AV5305", 744, 408, Card, 0, 204, 0},       // tent card, fold across the middle
    {"AV5385", 384, 208, Rotary, 0, 1, 0},       // rotary file card, perforated
    {"AV5386", 480, 288, Rotary, 0, 1, 0},       // rotary file card, large, perforated
    {"AV5391", 336, 208, Badge, 0, 36, 1},       // badge insert with a clip slot
    {"AV5766", 330, 65, FileFolder, 10, 0, 0},   // file folder label, strip on top
    {"AV5776", 330, 65, FileFolder, 24, 1, 0},   // file folder label, strip at the left
    {"AV5824", 434, 432, Disc, 156, 58, 0},      // CD/DVD label
    {"AV5895", 324, 225, Badge, 50, 12, 0},      // name badge, header and footer bands
    {"AV5896", 264, 264, Round, 0, 0, 0},        // round label
    {"AV8166", 330, 65, FileFolder, 6, 2, 0},    // file folder label, strips top and bottom
    {"AVWSD5", 384, 32, TabStrip, 5, 0, 0},      // index tab strip, 5 tabs
    {"AVWSD8", 288, 32, TabStrip, 8, 0, 0},      // index tab strip, 8 tabs
    {"AVWSI13", 672, 48, TabStrip, 13, 0, 0},    // index tab strip, 13 tabs
    {"AVWSI15", 384, 48, TabStrip, 15, 0, 0},    // index tab strip, 15 tabs
}};

constexpr int Margin = 6; // the print-safe boundary, 1/16 inch inside the edge

// The drawing primitives every picture is made of, on one painter.
class TArtSheet
{
public:
    explicit TArtSheet(QImage& image) : m_painter(&image)
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    }

    // Dotted outline: where printing stops being safe.
    void Boundary(const QRect& r, int radius = 0) { Outline(Path(r, radius), {1, 2}); }
    void BoundaryEllipse(const QRect& r) { Outline(EllipsePath(r), {1, 2}); }

    // Long dashes: where the label is folded.
    void Fold(QPoint a, QPoint b) { Line(a, b, {6, 4}); }
    // Short dashes: where the stock is perforated to tear apart.
    void Perforation(QPoint a, QPoint b) { Line(a, b, {3, 2}); }
    void PerforatedBox(const QRect& r) { Outline(Path(r, 0), {3, 2}); }

    // A solid line or frame: preprinted rules and borders.
    void Rule(QPoint a, QPoint b) { Line(a, b, {}); }
    void Frame(const QRect& r, int radius = 0) { Outline(Path(r, radius), {}); }

    // Hatched with a solid edge: cut out or otherwise not printable.
    void Shade(const QPainterPath& p)
    {
        m_painter.setPen(SolidPen());
        m_painter.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        m_painter.drawPath(p);
    }

    // White with a solid edge: a hole through whatever lies beneath.
    void Hole(const QPainterPath& p)
    {
        m_painter.setPen(SolidPen());
        m_painter.setBrush(Qt::white);
        m_painter.drawPath(p);
    }

    // Solid black: preprinted colour.
    void Band(const QPainterPath& p)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::black);
        m_painter.drawPath(p);
    }

    static QPainterPath Path(const QRect& r, int radius)
    {
        QPainterPath p;
        if (radius > 0)
            p.addRoundedRect(r, radius, radius);
        else
            p.addRect(r);
        return p;
    }

    static QPainterPath EllipsePath(const QRect& r)
    {
        QPainterPath p;
        p.addEllipse(r);
        return p;
    }

    static QPainterPath Circle(QPoint c, int diameter)
    {
        return EllipsePath(QRect(c.x() - diameter / 2, c.y() - diameter / 2, diameter, diameter));
    }

private:
    static QPen SolidPen()
    {
        QPen pen(Qt::black, 1);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    static QPen Pen(const QList<qreal>& dashes)
    {
        QPen pen = SolidPen();
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
        return pen;
    }

    void Line(QPoint a, QPoint b, const QList<qreal>& dashes)
    {
        m_painter.setPen(Pen(dashes));
        m_painter.drawLine(a, b);
    }

    void Outline(const QPainterPath& p, const QList<qreal>& dashes)
    {
        m_painter.setPen(Pen(dashes));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(p);
    }

    QPainter m_painter;
};

// The area inside the print-safe boundary.
QRect Inner(const QRect& r, int by = Margin)
{
    return r.adjusted(by, by, -by - 1, -by - 1);
}

void DrawCard(TArtSheet& s, const TArtSpec& a, const QRect& all)
{
    const int w = a.Width, h = a.Height;
    if (a.A > 0) { // a ticket: the stub tears off along a perforation
        s.Perforation({a.A, 0}, {a.A, h - 1});
        s.Boundary(Inner(QRect(0, 0, a.A, h)));
        s.Boundary(Inner(QRect(a.A + 1, 0, w - a.A - 1, h)));
        s.Hole(TArtSheet::Circle({a.A + (w - a.A) / 2, h / 2}, 16));
    } else if (a.B > 0) { // folded into a tent: two faces, one upside down
        s.Fold({0, a.B}, {w - 1, a.B});
        s.Boundary(Inner(QRect(0, 0, w, a.B)));
        s.Boundary(Inner(QRect(0, a.B + 1, w, h - a.B - 1)));
    } else {
        s.Boundary(Inner(all));
    }
    if (a.C == 1) { // post card: message at the left, address and stamp at the right
        const int divider = w * 11 / 20;
        s.Rule({divider, 24}, {divider, h - 25});
        s.Frame(QRect(w - Margin - 12 - 72, Margin + 12, 72, 84));
        for (int i = 0; i < 4; ++i) {
            const int y = h / 2 + i * 28;
            s.Rule({divider + 24, y}, {w - Margin - 24, y});
        }
    }
}

void DrawDiskette(TArtSheet& s, const TArtSpec& a, const QRect&)
{
    const int w = a.Width, h = a.Height, fold = a.A;
    // The strip above the fold wraps over the disk's edge onto its back.
    s.Fold({0, fold}, {w - 1, fold});
    const int notch = a.C == 1 ? 24 : 0; // the face keeps clear of the notch
    s.Boundary(Inner(QRect(0, fold + 1, w - notch, h - fold - 1)), 4);
    if (a.B > 0) // the shutter slides across here: keep clear
        s.Shade(TArtSheet::Path(QRect((w - a.B) / 2, -8, a.B, fold - 8), 6));
    else
        s.Boundary(Inner(QRect(0, 0, w, fold)));
    if (a.C == 1) // the write-protect notch in the jacket
        s.Shade(TArtSheet::Path(QRect(w - notch + 6, fold + 16, notch, 28), 0));
}

void DrawCassette(TArtSheet& s, const TArtSpec& a, const QRect& all)
{
    const int w = a.Width, h = a.Height;
    const QPoint centre(w / 2, h * 7 / 12);
    s.Boundary(Inner(all), 6);
    // The cut-out over the tape window: a stadium reaching round both hubs.
    const QRect cut(centre.x() - a.A / 2, centre.y() - a.B / 2, a.A, a.B);
    s.Shade(TArtSheet::Path(cut, a.B / 2));
    s.Hole(TArtSheet::Path(QRect(centre.x() - 34, centre.y() - 14, 68, 28), 0)); // tape window
    for (int side : {-1, 1}) {
        const QPoint hub(centre.x() + side * (a.A / 2 - a.B / 2), centre.y());
        s.Hole(TArtSheet::Circle(hub, a.C));
        s.Hole(TArtSheet::Circle(hub, a.C / 2)); // the spindle
    }
    // A writing line above the window, as cassette labels carry.
    s.Rule({Margin + 16, cut.top() - 14}, {w - Margin - 17, cut.top() - 14});
}

void DrawFileFolder(TArtSheet& s, const TArtSpec& a, const QRect& all)
{
    const int w = a.Width, h = a.Height, t = a.A;
    QRect text = all;
    if (a.B == 1) {
        s.Band(TArtSheet::Path(QRect(0, 0, t, h), 0));
        text.setLeft(t + 1);
    } else {
        s.Band(TArtSheet::Path(QRect(0, 0, w, t), 0));
        text.setTop(t + 1);
        if (a.B == 2) {
            s.Band(TArtSheet::Path(QRect(0, h - t, w, t), 0));
            text.setBottom(h - t - 1);
        }
    }
    s.Boundary(Inner(text, 4));
}

void DrawBadge(TArtSheet& s, const TArtSpec& a, const QRect& all)
{
    const int w = a.Width;
    const QRect frame = Inner(all, 4);
    s.Frame(frame, 10);
    QRect text = Inner(frame, 4);
    // The bands are the frame's own shape, cut to their height.
    const QPainterPath shape = TArtSheet::Path(frame, 10);
    if (a.A > 0) {
        QPainterPath band;
        band.addRect(QRect(0, 0, w, frame.top() + a.A));
        s.Band(shape.intersected(band));
        text.setTop(frame.top() + a.A + 6);
    }
    if (a.B > 0) {
        QPainterPath band;
        band.addRect(QRect(0, frame.bottom() - a.B + 1, w, a.B + 8));
        s.Band(shape.intersected(band));
        text.setBottom(frame.bottom() - a.B - 6);
    }
    if (a.C == 1) { // the slot for the clip
        const QRect slot(w / 2 - 40, 14, 80, 12);
        s.Shade(TArtSheet::Path(slot, 6));
        text.setTop(slot.bottom() + 10);
    }
    s.Boundary(text);
    // A line for the wearer's name across the middle of the writing area.
    const int y = text.center().y() + text.height() / 4;
    s.Rule({text.left() + 20, y}, {text.right() - 20, y});
}

void DrawRotary(TArtSheet& s, const TArtSpec& a, const QRect& all)
{
    const int w = a.Width, h = a.Height;
    if (a.B == 1) // sheet-fed cards break out of the sheet along a perforation
        s.PerforatedBox(Inner(all, 2));
    // The two slots that hold the card on the file's rails.
    for (int x : {w / 4, w * 3 / 4}) {
        const QPainterPath neck = TArtSheet::Path(QRect(x - 6, h - 20, 12, 24), 0);
        s.Shade(neck.united(TArtSheet::EllipsePath(QRect(x - 12, h - 36, 24, 24))));
    }
    s.Boundary(QRect(Margin + 4, Margin + 4, w - 2 * Margin - 9, h - 2 * Margin - 9 - 36));
}

void DrawDisc(TArtSheet& s, const TArtSpec& a, const QRect& all)
{
    const QPoint centre = all.center();
    s.BoundaryEllipse(Inner(all));
    // The label's centre is cut out round the disc's hub ...
    s.Shade(TArtSheet::Circle(centre, a.A));
    s.BoundaryEllipse(Inner(QRect(centre.x() - a.A / 2, centre.y() - a.A / 2, a.A, a.A), -Margin));
    // ... and the disc itself has the spindle hole in the middle.
    s.Hole(TArtSheet::Circle(centre, a.B));
    s.Frame(QRect(centre.x() - a.B / 2 - 10, centre.y() - a.B / 2 - 10, a.B + 20, a.B + 20),
            a.B / 2 + 10);
}

void DrawRound(TArtSheet& s, const TArtSpec&, const QRect& all)
{
    // The waste round the label is not part of it.
    QPainterPath waste;
    waste.addRect(all.adjusted(-1, -1, 1, 1));
    waste.addEllipse(all);
    s.Shade(waste);
    s.BoundaryEllipse(Inner(all));
}

void DrawTabStrip(TArtSheet& s, const TArtSpec& a, const QRect& all)
{
    const int w = a.Width, h = a.Height;
    // Each piece folds over the top of its divider: front below, back above.
    s.Fold({0, h / 2}, {w - 1, h / 2});
    for (int i = 1; i < a.A; ++i) {
        const int x = i * w / a.A;
        s.Rule({x, 0}, {x, h - 1});
    }
    s.Frame(all.adjusted(0, 0, -1, -1));
}

QImage Draw(const TArtSpec& a)
{
    QImage image(a.Width, a.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TArtSheet s(image);
        const QRect all(0, 0, a.Width, a.Height);
        switch (a.Kind) {
        case Card:
            DrawCard(s, a, all);
            break;
        case Diskette:
            DrawDiskette(s, a, all);
            break;
        case Cassette:
            DrawCassette(s, a, all);
            break;
        case FileFolder:
            DrawFileFolder(s, a, all);
            break;
        case Badge:
            DrawBadge(s, a, all);
            break;
        case Rotary:
            DrawRotary(s, a, all);
            break;
        case Disc:
            DrawDisc(s, a, all);
            break;
        case Round:
            DrawRound(s, a, all);
            break;
        case TabStrip:
            DrawTabStrip(s, a, all);
            break;
        }
    }
    return image.convertToFormat(QImage::Format_Mono,
                                 QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                 Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace

QImage ArtPicture(const QString& Name)
{
    const auto it = std::find_if(ArtTable.begin(), ArtTable.end(),
                                 [&](const TArtSpec& a) { return Name == QLatin1String(a.Name); });
    return it == ArtTable.end() ? QImage() : Draw(*it);
}

QStringList ArtPictureNames()
{
    QStringList names;
    for (const TArtSpec& a : ArtTable)
        names << QString::fromLatin1(a.Name);
    return names;
}

} // namespace qm
