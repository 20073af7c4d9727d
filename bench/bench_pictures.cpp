// Printing memory and time of pictures that are heavy to draw on every label:
// `qmtool print` of one sheet of the default layout (30 labels) to PDF with
// (a) a metafile of 100,000 records and (b) a 3 KB metafile of 40 run-length
// bitmaps of 4096 x 4096 on every label. Each run goes in a child process of
// its own, once with the run's shared images (the picture decoded and, over
// the budget, drawn once per run) and once without them (the reference: every
// label plays the picture as vectors and decodes its bitmaps again), and
// prints wall time, peak memory and the PDF's size of both, with the ratios.
// Then (c) a label file of almost 64 MiB, four different pictures of 1,000,000
// records each (as many as a picture may have), with the shared images only:
// its page's peak memory (the reference would play 120 million records).
// QM_BENCH_CASES=1,3 runs only those cases.
// Usage: bench_pictures; it prints figures and asserts nothing.
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "document/TPicture.h"
#include "objects/LabelObjects.h"
#include "objects/TGImage.h"
#include "platform/Component.h"
#include "report/TReport.h"
#include "surface/TGQuillmarkPanel.h"
#include "tool/PrintCommand.h"

#include "BenchSupport.h"

#include <cstdio>
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTextStream>

namespace {

void Put16(QByteArray& b, int v)
{
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
}

void Put32(QByteArray& b, qint64 v)
{
    char c[4];
    qToLittleEndian<quint32>(quint32(v), c);
    b.append(c, 4);
}

void Record(QByteArray& records, int function, const QList<int>& params,
            const QByteArray& extra = {})
{
    Put32(records, 3 + params.size() + (extra.size() + 1) / 2);
    Put16(records, function);
    for (int p : params)
        Put16(records, p);
    records.append(extra);
    if (extra.size() % 2)
        records.append('\0');
}

// A placeable WMF of a 100 x 100 window around `records`.
QByteArray Wmf(const QByteArray& records)
{
    QByteArray body;
    Record(body, 0x020B, {0, 0});
    Record(body, 0x020C, {100, 100});
    body += records + QByteArray::fromHex("030000000000");
    QByteArray b;
    Put32(b, 0x9AC6CDD7), Put16(b, 0), Put16(b, 0), Put16(b, 0), Put16(b, 100), Put16(b, 100);
    Put16(b, 96), Put32(b, 0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(b.constData() + 2 * i);
    Put16(b, sum);
    Put16(b, 1), Put16(b, 9), Put16(b, 0x0300), Put32(b, (18 + body.size()) / 2), Put16(b, 0);
    Put32(b, 0), Put16(b, 0);
    return b + body;
}

QByteArray ManyRecords(int count)
{
    QByteArray r;
    QByteArray colour;
    Put32(colour, 0x0000FF), Put16(colour, 0);
    Record(r, 0x02FC, {0}, colour); // a red brush
    Record(r, 0x012D, {0});
    for (int i = 0; i < count; ++i)
        Record(r, 0x041B, {90, 90, 10 + i % 50, 10 + i % 7});
    return r;
}

QByteArray ManyBitmaps(int count, int side)
{
    // 8 bits a pixel, run-length encoded, ending at once: nothing but a header.
    QByteArray dib;
    Put32(dib, 40), Put32(dib, side), Put32(dib, side), Put16(dib, 1), Put16(dib, 8);
    Put32(dib, 1), Put32(dib, 2), Put32(dib, 0), Put32(dib, 0), Put32(dib, 2), Put32(dib, 0);
    Put32(dib, 0x00FF0000), Put32(dib, 0x000000FF);
    dib += QByteArray::fromHex("0001");
    QByteArray r;
    for (int i = 0; i < count; ++i) {
        QByteArray x;
        Put32(x, 0x00CC0020), Put16(x, 0), Put16(x, side), Put16(x, side), Put16(x, 0), Put16(x, 0);
        Put16(x, 80), Put16(x, 80), Put16(x, 10), Put16(x, 10);
        Record(r, 0x0F43, {}, x + dib);
    }
    return r;
}

// `count` pictures side by side, each of its own bytes (the last record of
// each differs), so that none is taken for another.
void WriteDesign(const QString& fileName, const QByteArray& metafile, int count)
{
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    const qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    panel.resize(qm::DesignSize(layout, 96));
    for (int i = 0; i < count; ++i) {
        auto* image = new TGImage(&owner);
        image->SetName(QStringLiteral("Component%1").arg(i + 1));
        image->SetParent(&panel);
        image->SetBounds(8 + 60 * i, 8, 56, 80);
        QByteArray own = metafile;
        if (i > 0)
            own[own.size() - 8] = char(i); // a coordinate of the last rectangle
        qm::TPicture picture;
        picture.SetMetafile(own);
        image->SetPicture(picture);
        image->Loaded();
    }
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

qm::bench::TRun Print(const QString& design, const QString& pdf, bool shared)
{
    return qm::bench::RunChild([&] {
        qm::TReport::SetSharedImages(shared);
        QString out, err;
        QTextStream o(&out), e(&err);
        return qmtool::PrintCommand({QStringLiteral("print"), design, QStringLiteral("--pdf"), pdf,
                                     QStringLiteral("--nudge"), QStringLiteral("0,0,0,0")},
                                    o, e) == 0;
    });
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = qm::bench::BenchApplication(argc, argv);
    qm::RegisterLabelObjects();
    QTemporaryDir dir;
    // QM_BENCH_KEEP=1 keeps the last design and PDF for a closer look.
    if (qEnvironmentVariableIntValue("QM_BENCH_KEEP") != 0) {
        dir.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(dir.path()));
    }
    qputenv("QUILLMARK_HOME", QFile::encodeName(dir.path()));
    std::printf("qmtool print of one sheet (30 labels), a picture on every label; shared: "
                "the run's shared images, reference: every label plays it\n");
    const struct
    {
        const char* Name;
        QByteArray Metafile;
        int Pictures;
    } cases[] = {{"100,000 records", Wmf(ManyRecords(100000)), 1},
                 {"40 RLE bitmaps 4096 x 4096", Wmf(ManyBitmaps(40, 4096)), 1},
                 {"4 pictures of 1,000,000 records", Wmf(ManyRecords(999990)), 4}};
    const QStringList only =
        qEnvironmentVariable("QM_BENCH_CASES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    int number = 0;
    for (const auto& c : cases) {
        ++number;
        if (!only.isEmpty() && !only.contains(QString::number(number)))
            continue;
        const QString design = dir.filePath(QStringLiteral("pictures.qm"));
        WriteDesign(design, c.Metafile, c.Pictures);
        const QString pdf = dir.filePath(QStringLiteral("pictures.pdf"));
        const qm::bench::TRun shared = Print(design, pdf, true);
        const qint64 sharedBytes = QFileInfo(pdf).size();
        if (c.Pictures > 1) {
            std::printf(
                "%-28s (file %lld KiB): shared %6.2f s %7ld MiB PDF %8lld KiB (status %d)\n",
                c.Name, static_cast<long long>(QFileInfo(design).size() / 1024), shared.Seconds,
                shared.PeakKiB / 1024, static_cast<long long>(sharedBytes / 1024), shared.Status);
            continue;
        }
        const qm::bench::TRun reference = Print(design, pdf, false);
        const qint64 referenceBytes = QFileInfo(pdf).size();
        if (shared.Status != 0 || reference.Status != 0) {
            std::printf("%s: a run failed (status %d, %d)\n", c.Name, shared.Status,
                        reference.Status);
            continue;
        }
        std::printf(
            "%-28s (%lld bytes): shared %6.2f s %7ld MiB PDF %8lld KiB | reference %6.2f s "
            "%7ld MiB PDF %8lld KiB | time x%.2f, memory x%.2f\n",
            c.Name, static_cast<long long>(c.Metafile.size()), shared.Seconds,
            shared.PeakKiB / 1024, static_cast<long long>(sharedBytes / 1024), reference.Seconds,
            reference.PeakKiB / 1024, static_cast<long long>(referenceBytes / 1024),
            shared.Seconds / reference.Seconds, double(shared.PeakKiB) / double(reference.PeakKiB));
    }
    return 0;
}
