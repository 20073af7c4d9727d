// What real designs cost, each figure beside its own reference measured in
// the same run (every command in a qmtool process of its own):
// - reading (`qmtool dump`) 1,000 and 10,000 objects of each kind, the ratio
//   of the two (10 is linear), opaque texts beside transparent ones, and a
//   file of 100,000 mixed objects;
// - printing, per further sheet (the time between a short and a long run over
//   the sheets added): a counter beside the same design with a plain text in
//   its place, alone with a box and beside 200 shapes; a gradient star
//   with a shadow beside a solid one (and their PDFs); the heavy design (a
//   picture, a counter, a three-line address, a gradient star with a
//   shadow) beside the benchmark design (a box and a text);
// - the heavy design beside a comparable design (a picture, a text, three
//   lines, an ellipse with a shadow) printed by a peer program's batch tool,
//   glabels-3-batch (Debian's glabels; QM_BENCH_PEER names another path),
//   side by side, when that tool is installed.
// With QM_BENCH_BEFORE naming another qmtool (one built from an earlier
// commit), every figure is measured with both, side by side, so a change
// shows its before and after in one run. A command that runs longer than
// QM_BENCH_LIMIT seconds (default 120) is stopped and shown as over it.
// Each print of ours is the shortest of QM_BENCH_REPEAT runs (default 3);
// the peer's, seconds long, is run once.
// Usage: bench_designs QMTOOL; `cmake --build build --target bench` runs it.
// It prints figures and asserts nothing.
#include "document/GraphicData.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "document/TStringList.h"
#include "objects/LabelObjects.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGImage.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "objects/TGSymbolLabel.h"
#include "objects/TSuperShape.h"
#include "platform/Component.h"
#include "surface/TGQuillmarkPanel.h"

#include "BenchSupport.h"

#include <cstdio>
#include <functional>
#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using Make = std::function<TGGraphicControl*(qm::TComponent& owner, int i)>;

struct TKind
{
    const char* Name;
    Make Create;
};

TGGraphicControl* Text(qm::TComponent& owner, int i, bool transparent)
{
    auto* t = new TGPLabel(&owner);
    t->SetCaption(QStringLiteral("Item %1").arg(i));
    t->SetTransparent(transparent);
    return t;
}

TSuperShape* Star(qm::TComponent& owner, bool gradient)
{
    auto* s = new TSuperShape(&owner);
    s->SetShape(gstStar);
    s->SetBackColor(qm::clRed);
    s->SetGradientToColor(qm::clYellow);
    s->SetSurfaceType(gradient ? stGradientFill : stBrushPattern);
    s->SetShadowOrient(soLowerRight);
    return s;
}

TGGraphicControl* Address(qm::TComponent& owner)
{
    auto* m = new TGMultiLineLabel(&owner);
    qm::TStringList lines;
    lines.SetLines({QStringLiteral("Ms. Jane Example"), QStringLiteral("12 Sample Street"),
                    QStringLiteral("Springfield 12345")});
    m->SetItems(lines);
    return m;
}

TGGraphicControl* Picture(qm::TComponent& owner, int w, int h)
{
    static QHash<quint64, QByteArray> bitmaps;
    const quint64 key = (quint64(w) << 32) | quint64(h);
    if (!bitmaps.contains(key))
        bitmaps.insert(key, qm::bench::SmallBitmap(w, h));
    auto* p = new TGImage(&owner);
    qm::TPicture picture;
    picture.SetBitmap(bitmaps.value(key));
    p->SetPicture(picture);
    p->SetStretch(true);
    return p;
}

const std::vector<TKind>& Kinds()
{
    static const std::vector<TKind> kinds{
        {"shape",
         [](qm::TComponent& o, int i) -> TGGraphicControl* {
             auto* s = new TGLabelShapes(&o);
             s->SetShape(TShapeType(i % 6));
             return s;
         }},
        {"line",
         [](qm::TComponent& o, int i) -> TGGraphicControl* {
             auto* l = new TGLineShape(&o);
             l->SetLineStyle(TLineStyle(i % 4));
             return l;
         }},
        {"transparent text", [](qm::TComponent& o, int i) { return Text(o, i, true); }},
        {"opaque text", [](qm::TComponent& o, int i) { return Text(o, i, false); }},
        {"counter",
         [](qm::TComponent& o, int i) -> TGGraphicControl* {
             auto* c = new TGCounterLabel(&o);
             c->SetStartingnumber(i);
             return c;
         }},
        {"symbol",
         [](qm::TComponent& o, int) -> TGGraphicControl* {
             auto* s = new TGSymbolLabel(&o);
             s->SetCaption(QStringLiteral("l"));
             return s;
         }},
        {"multi-line text", [](qm::TComponent& o, int) { return Address(o); }},
        {"picture", [](qm::TComponent& o, int) { return Picture(o, 24, 16); }},
        {"supershape",
         [](qm::TComponent& o, int i) -> TGGraphicControl* { return Star(o, i % 2 == 0); }},
    };
    return kinds;
}

// A label file of the default layout holding what Fill puts on the panel.
void WriteFile(const QString& fileName,
               const std::function<void(qm::TComponent&, TGQuillmarkPanel&)>& Fill)
{
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    const qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    panel.resize(qm::DesignSize(layout, 96));
    Fill(owner, panel);
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

void Place(TGGraphicControl* o, TGQuillmarkPanel& panel, int i, int left, int top, int w, int h)
{
    o->SetName(QStringLiteral("Component%1").arg(i));
    o->SetParent(&panel);
    o->SetBounds(left, top, w, h);
    o->Loaded();
}

// Count objects made by Create, spread over the label.
void WriteObjects(const QString& fileName, int count, const Make& Create)
{
    WriteFile(fileName, [&](qm::TComponent& owner, TGQuillmarkPanel& panel) {
        for (int i = 0; i < count; ++i)
            Place(Create(owner, i), panel, i + 1, (i * 7) % 200, (i * 3) % 70, 48, 24);
    });
}

// A box and, beside it, a counter or a plain text; Shapes more shapes.
void WriteCounterDesign(const QString& fileName, int counters, bool counter, int shapes)
{
    WriteFile(fileName, [&](qm::TComponent& owner, TGQuillmarkPanel& panel) {
        int n = 0;
        auto* box = new TGLabelShapes(&owner);
        Place(box, panel, ++n, 8, 8, 120, 60);
        for (int i = 0; i < shapes; ++i)
            Place(new TGLabelShapes(&owner), panel, ++n, 130 + i % 100, (i * 7) % 70, 12, 12);
        for (int i = 0; i < counters; ++i) {
            TGGraphicControl* t = nullptr;
            if (counter) {
                auto* c = new TGCounterLabel(&owner);
                c->SetTextBefore(QStringLiteral("No. "));
                c->SetStartingnumber(1 + i);
                t = c;
            } else {
                t = Text(owner, 1 + i, true);
            }
            Place(t, panel, ++n, 16 + (i % 2) * 100, 20 + (i / 2) * 14, 90, 20);
        }
    });
}

void WriteStarDesign(const QString& fileName, bool gradient)
{
    WriteFile(fileName, [&](qm::TComponent& owner, TGQuillmarkPanel& panel) {
        Place(Star(owner, gradient), panel, 1, 8, 4, 88, 88);
    });
}

// Where the heavy design's objects lie (design pixels, 96 an inch): the
// picture, the counter, the address and the star.
constexpr QRect kHeavyPicture(4, 4, 60, 40), kHeavyCounter(4, 60, 80, 20),
    kHeavyAddress(70, 4, 120, 54), kHeavyStar(190, 10, 56, 56);
constexpr QSize kHeavyBitmap(120, 80);

// The heavy design: a picture, a counter, a three-line address and a
// gradient star with a shadow. With Plain, the benchmark design instead.
void WriteHeavyDesign(const QString& fileName, bool plain)
{
    WriteFile(fileName, [&](qm::TComponent& owner, TGQuillmarkPanel& panel) {
        if (plain) {
            Place(new TGLabelShapes(&owner), panel, 1, 8, 8, 120, 60);
            auto* t = static_cast<TGPLabel*>(Text(owner, 0, true));
            t->SetCaption(QStringLiteral("Quillmark Bench"));
            Place(t, panel, 2, 16, 20, 200, 24);
            return;
        }
        const auto place = [&](TGGraphicControl* o, int i, const QRect& r) {
            Place(o, panel, i, r.x(), r.y(), r.width(), r.height());
        };
        place(Picture(owner, kHeavyBitmap.width(), kHeavyBitmap.height()), 1, kHeavyPicture);
        auto* c = new TGCounterLabel(&owner);
        c->SetTextBefore(QStringLiteral("No. "));
        place(c, 2, kHeavyCounter);
        place(Address(owner), 3, kHeavyAddress);
        place(Star(owner, true), 4, kHeavyStar);
    });
}

// The heavy design as the peer's label file (its documented XML): the
// same picture (a PNG beside it), the first counter's text, the address as
// three lines, and an ellipse with a shadow where the star is, on a sheet
// of the default layout.
void WritePeerHeavyDesign(const QString& fileName, const QString& pictureName)
{
    qm::bench::SmallImage(kHeavyBitmap.width(), kHeavyBitmap.height()).save(pictureName, "PNG");
    const qm::TLabelLayout l = qm::DefaultLabelLayout();
    const auto pt = [](int pixels) { return QStringLiteral("%1pt").arg(pixels * 0.75); };
    const auto in = [](double inches) { return QStringLiteral("%1in").arg(inches); };
    const auto box = [&](const QRect& r) {
        return QStringLiteral("x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\"")
            .arg(pt(r.x()), pt(r.y()), pt(r.width()), pt(r.height()));
    };
    // The peer keeps a margin inside a text's box and wraps a line that
    // would reach into it; a wider box keeps the address on three lines.
    const QRect address = kHeavyAddress.adjusted(0, 0, 24, 0);
    const QString level = QStringLiteral(R"(a0="1" a1="0" a2="0" a3="1" a4="0" a5="0")");
    const QString span = QStringLiteral(
        R"(<Span font_family="Liberation Sans" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff">)");
    QString xml;
    QTextStream out(&xml);
    out << R"(<?xml version="1.0"?>)"
        << "\n"
        << R"(<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">)"
        << "\n"
        << R"(  <Template brand="Quillmark" part="Bench" size="US-Letter" description="Address">)"
        << "\n"
        << QStringLiteral(R"(    <Label-rectangle id="0" width="%1" height="%2" round="0in">)")
               .arg(in(l.LabelWidth), in(l.LabelHeight))
        << "\n"
        << QStringLiteral(R"(      <Layout nx="%1" ny="%2" x0="%3" y0="%4" dx="%5" dy="%6"/>)")
               .arg(l.NumberAcross)
               .arg(l.NumberDown)
               .arg(in(l.LeftMargin), in(l.TopMargin), in(l.HorizontalPitch), in(l.VerticalPitch))
        << "\n"
        << "    </Label-rectangle>\n  </Template>\n"
        << R"(  <Objects id="0" rotate="False">)"
        << "\n"
        << QStringLiteral(R"(    <Object-image %1 src="%2" %3/>)")
               .arg(box(kHeavyPicture), pictureName.toHtmlEscaped(), level)
        << "\n"
        << QStringLiteral(
               R"(    <Object-text %1 justify="Left" valign="Top" %2>%3No. 1</Span></Object-text>)")
               .arg(box(kHeavyCounter), level, span)
        << "\n"
        << QStringLiteral(R"(    <Object-text %1 justify="Left" valign="Top" %2>%3)")
               .arg(box(address), level, span)
        << "Ms. Jane Example<NL/>12 Sample Street<NL/>Springfield 12345</Span></Object-text>\n"
        << QStringLiteral(R"(    <Object-ellipse %1 line_width="0.75pt" line_color="0x000000ff" )"
                          R"(fill_color="0xff0000ff" %2 shadow="True" shadow_x="2.25pt" )"
                          R"(shadow_y="2.25pt" shadow_color="0x000000ff" shadow_opacity="0.5"/>)")
               .arg(box(kHeavyStar), level)
        << "\n"
        << "  </Objects>\n</Glabels-document>\n";
    out.flush();
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(xml.toUtf8());
}

struct TTool
{
    const char* Name;
    QString Path;
};

int Limit()
{
    const int limit = qEnvironmentVariableIntValue("QM_BENCH_LIMIT");
    return limit > 0 ? limit : 120;
}

QString Seconds(const qm::bench::TRun& run)
{
    if (run.Status != 0)
        return run.Seconds >= Limit() - 0.5 ? QStringLiteral("over %1 s").arg(Limit())
                                            : QStringLiteral("failed");
    return QStringLiteral("%1 s").arg(run.Seconds, 0, 'f', 3);
}

qm::bench::TRun Dump(const TTool& tool, const QString& file, const QString& home)
{
    return qm::bench::RunTool(tool.Path, {QStringLiteral("dump"), file}, home, Limit());
}

qm::bench::TRun Print(const TTool& tool, const QString& file, int sheets, const QString& pdf,
                      const QString& home)
{
    return qm::bench::RunTool(tool.Path,
                              {QStringLiteral("print"), file, QStringLiteral("--pdf"), pdf,
                               QStringLiteral("--labels"), QString::number(sheets * 30),
                               QStringLiteral("--nudge"), QStringLiteral("0,0,0,0")},
                              home, Limit());
}

struct TSheets
{
    qm::bench::TRun Short, Long;
    qint64 LongPdf = 0;
    double PerSheetMs(int a, int b) const
    {
        return Short.Status || Long.Status ? -1 : (Long.Seconds - Short.Seconds) / (b - a) * 1e3;
    }
};

// The shortest of QM_BENCH_REPEAT runs (3 unless said) of each length: a
// further sheet costs a fraction of a millisecond, less than what other
// work on the machine adds to a single run.
int Repeats()
{
    const int repeats = qEnvironmentVariableIntValue("QM_BENCH_REPEAT");
    return repeats > 0 ? repeats : 3;
}

qm::bench::TRun Shortest(const std::function<qm::bench::TRun()>& run)
{
    qm::bench::TRun best = run();
    for (int i = 1; i < Repeats() && best.Status == 0; ++i) {
        const qm::bench::TRun next = run();
        if (next.Status != 0 || next.Seconds < best.Seconds)
            best = next;
    }
    return best;
}

TSheets PrintSheets(const TTool& tool, const QString& file, int a, int b, const QDir& dir)
{
    TSheets s;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    s.Short = Shortest([&] { return Print(tool, file, a, pdf, dir.path()); });
    s.Long = Shortest([&] { return Print(tool, file, b, pdf, dir.path()); });
    s.LongPdf = s.Long.Status == 0 ? QFileInfo(pdf).size() : 0;
    QFile::remove(pdf);
    return s;
}

// Prints Subject beside Reference per further sheet (a -> b sheets) for each tool.
void ComparePrints(const std::vector<TTool>& tools, const char* title, const QString& subject,
                   const QString& reference, int a, int b, const QDir& dir)
{
    std::printf("%s, per further sheet (%d -> %d sheets):\n", title, a, b);
    for (const TTool& tool : tools) {
        const TSheets s = PrintSheets(tool, subject, a, b, dir);
        const TSheets r = PrintSheets(tool, reference, a, b, dir);
        const double sm = s.PerSheetMs(a, b), rm = r.PerSheetMs(a, b);
        std::printf("  %-6s %8.2f ms against %8.2f ms: x%.2f; %d sheets %s against %s, PDF %.1f "
                    "KiB against "
                    "%.1f KiB: x%.2f\n",
                    tool.Name, sm, rm, sm > 0 && rm > 0 ? sm / rm : 0.0, b,
                    qPrintable(Seconds(s.Long)), qPrintable(Seconds(r.Long)), s.LongPdf / 1024.0,
                    r.LongPdf / 1024.0, r.LongPdf > 0 ? double(s.LongPdf) / r.LongPdf : 0.0);
    }
}

// The heavy design beside the peer's comparable one, per further sheet
// (a -> b sheets) and in all, each run of ours beside the peer's.
void ComparePeer(const TTool& tool, const QString& heavy, int a, int b, const QDir& dir)
{
    std::printf("the heavy design against a comparable design printed by the peer, per further "
                "sheet (%d -> %d sheets):\n",
                a, b);
    QString peer = qEnvironmentVariable("QM_BENCH_PEER");
    if (peer.isEmpty())
        peer = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (peer.isEmpty()) {
        std::printf("  skipped: the peer's batch tool glabels-3-batch is not installed (Debian "
                    "package glabels; QM_BENCH_PEER names it elsewhere)\n");
        return;
    }
    if (!QFileInfo(peer).isExecutable()) {
        std::printf("  skipped: the peer's batch tool %s is not a program\n", qPrintable(peer));
        return;
    }
    const QString design = dir.filePath(QStringLiteral("heavy.glabels"));
    WritePeerHeavyDesign(design, dir.filePath(QStringLiteral("picture.png")));
    const QString pdf = dir.filePath(QStringLiteral("peer.pdf"));
    const auto printPeer = [&](int sheets, qint64* size) {
        const qm::bench::TRun run =
            qm::bench::RunTool(peer,
                               {QStringLiteral("--sheets=%1").arg(sheets),
                                QStringLiteral("--output=%1").arg(pdf), design},
                               dir.path(), Limit());
        *size = run.Status == 0 ? QFileInfo(pdf).size() : 0;
        QFile::remove(pdf);
        return run;
    };
    TSheets ours, theirs;
    qint64 shortPdf = 0, peerPdf = 0;
    // Side by side: each length printed by us, then by the peer.
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    ours.Short = Shortest([&] { return Print(tool, heavy, a, out, dir.path()); });
    theirs.Short = printPeer(a, &shortPdf);
    ours.Long = Shortest([&] { return Print(tool, heavy, b, out, dir.path()); });
    ours.LongPdf = ours.Long.Status == 0 ? QFileInfo(out).size() : 0;
    QFile::remove(out);
    theirs.Long = printPeer(b, &peerPdf);
    const double om = ours.PerSheetMs(a, b), pm = theirs.PerSheetMs(a, b);
    std::printf("  %-6s %8.2f ms against the peer's %8.2f ms: x%.2f; %d sheets %s against %s: "
                "x%.2f, PDF %.1f KiB against %.1f KiB\n",
                tool.Name, om, pm, om > 0 && pm > 0 ? om / pm : 0.0, b,
                qPrintable(Seconds(ours.Long)), qPrintable(Seconds(theirs.Long)),
                ours.Long.Status == 0 && theirs.Long.Status == 0
                    ? ours.Long.Seconds / theirs.Long.Seconds
                    : 0.0,
                ours.LongPdf / 1024.0, peerPdf / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = qm::bench::BenchApplication(argc, argv);
    QString path;
    std::vector<int> unused;
    if (!qm::bench::ToolArguments("bench_designs QMTOOL", {}, path, unused))
        return 2;
    std::vector<TTool> tools{{"now", path}};
    if (!qEnvironmentVariableIsEmpty("QM_BENCH_BEFORE"))
        tools.push_back({"before", qEnvironmentVariable("QM_BENCH_BEFORE")});

    qm::RegisterLabelObjects();
    QTemporaryDir temp;
    // QM_BENCH_KEEP=1 keeps the designs for a closer look (a profile).
    if (qEnvironmentVariableIntValue("QM_BENCH_KEEP") != 0) {
        temp.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(temp.path()));
    }
    const QDir dir(temp.path());
    // QM_BENCH_ONLY=read|print|peer runs one part (print includes the peer).
    const QString only = qEnvironmentVariable("QM_BENCH_ONLY");

    if (only.isEmpty() || only == QStringLiteral("read")) {
        std::printf("reading (qmtool dump), 1,000 and 10,000 objects of one kind:\n");
        std::vector<std::vector<double>> tenThousand(tools.size());
        for (const TKind& kind : Kinds()) {
            const QString small = dir.filePath(QStringLiteral("k1000.qm"));
            const QString large = dir.filePath(QStringLiteral("k10000.qm"));
            WriteObjects(small, 1000, kind.Create);
            WriteObjects(large, 10000, kind.Create);
            for (std::size_t t = 0; t < tools.size(); ++t) {
                const qm::bench::TRun a = Dump(tools[t], small, dir.path());
                const qm::bench::TRun b = Dump(tools[t], large, dir.path());
                tenThousand[t].push_back(b.Status ? -1 : b.Seconds);
                std::printf("  %-17s %-6s 1,000: %s, 10,000: %s (%.1f MiB)", kind.Name,
                            tools[t].Name, qPrintable(Seconds(a)), qPrintable(Seconds(b)),
                            b.PeakKiB / 1024.0);
                if (a.Status == 0 && b.Status == 0)
                    std::printf(", x%.1f", b.Seconds / a.Seconds);
                std::printf("\n");
            }
        }
        for (std::size_t t = 0; t < tools.size(); ++t) {
            const double transparent = tenThousand[t][2], opaque = tenThousand[t][3];
            if (transparent > 0 && opaque > 0)
                std::printf("  %-6s 10,000 opaque texts against transparent ones: x%.2f\n",
                            tools[t].Name, opaque / transparent);
        }
        const QString mixed = dir.filePath(QStringLiteral("mixed.qm"));
        const std::vector<TKind>& kinds = Kinds();
        WriteObjects(mixed, 100000, [&](qm::TComponent& o, int i) {
            return kinds[std::size_t(i) % kinds.size()].Create(o, i);
        });
        std::printf("100,000 mixed objects (%.1f MiB file):\n",
                    QFileInfo(mixed).size() / 1048576.0);
        for (const TTool& tool : tools) {
            const qm::bench::TRun r = Dump(tool, mixed, dir.path());
            // Read and written back, without the dump's JSON.
            const qm::bench::TRun w = qm::bench::RunTool(
                tool.Path,
                {QStringLiteral("resave"), mixed, dir.filePath(QStringLiteral("resaved.qm"))},
                dir.path(), Limit());
            std::printf("  %-6s dump %s (peak memory %.1f MiB), resave %s (%.1f MiB)\n", tool.Name,
                        qPrintable(Seconds(r)), r.PeakKiB / 1024.0, qPrintable(Seconds(w)),
                        w.PeakKiB / 1024.0);
        }
    }

    if (only.isEmpty() || only == QStringLiteral("print")) {
        const QString counter = dir.filePath(QStringLiteral("counter.qm"));
        const QString plain = dir.filePath(QStringLiteral("plain.qm"));
        WriteCounterDesign(counter, 1, true, 0);
        WriteCounterDesign(plain, 1, false, 0);
        ComparePrints(tools, "a box and a counter against a box and a text", counter, plain, 100,
                      1000, dir);
        const QString counters = dir.filePath(QStringLiteral("counters.qm"));
        const QString texts = dir.filePath(QStringLiteral("texts.qm"));
        WriteCounterDesign(counters, 10, true, 200);
        WriteCounterDesign(texts, 10, false, 200);
        ComparePrints(tools, "10 counters beside 200 shapes against 10 texts beside them", counters,
                      texts, 10, 100, dir);
        const QString gradient = dir.filePath(QStringLiteral("gradient.qm"));
        const QString solid = dir.filePath(QStringLiteral("solid.qm"));
        WriteStarDesign(gradient, true);
        WriteStarDesign(solid, false);
        ComparePrints(tools, "a gradient star with a shadow against a solid one", gradient, solid,
                      100, 1000, dir);
        const QString heavy = dir.filePath(QStringLiteral("heavy.qm"));
        const QString bench = dir.filePath(QStringLiteral("bench.qm"));
        WriteHeavyDesign(heavy, false);
        WriteHeavyDesign(bench, true);
        ComparePrints(tools, "the heavy design against the benchmark design", heavy, bench, 100,
                      1000, dir);
    }
    if (only.isEmpty() || only == QStringLiteral("print") || only == QStringLiteral("peer")) {
        const QString heavy = dir.filePath(QStringLiteral("heavy.qm"));
        WriteHeavyDesign(heavy, false);
        for (const TTool& tool : tools)
            ComparePeer(tool, heavy, 100, 1000, dir);
    }
    return 0;
}
