#pragma once
// Reading printed pages back, for every test that prints: the poppler tools
// (pdfinfo, pdftoppm at 300 dpi) on a PDF, a recorded page stream replayed
// into an image, the dark marks on a page, and the jobs that cups-pdf writes
// for the test queue. Needs nothing but Qt and the report kit, so the report
// kit's own tests can use it as well as the tests of the layers above.

#include "report/TPageStream.h"
#include "report/TReport.h"
#include "report/TReportFiler.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <pwd.h>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <unistd.h>
#include <vector>

namespace printtest {

// The resolution pages are read back at, from a PDF and from a page stream.
constexpr int Dpi = 300;
const QString SpoolQueue = QStringLiteral("QuillmarkPDF");

// Runs a tool to its end (at most a minute) and gives its standard output;
// exitCode, when given, is -1 for a tool that crashed or could not start.
inline QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

inline int PdfPageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page's size in points, as pdfinfo reports it.
inline QSizeF PdfPageSizePoints(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                           QRegularExpression::MultilineOption)
            .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline QString PdfTitle(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption)
            .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Every page of a PDF at 300 dpi, as pdftoppm renders them. The images are
// read and removed from workDir again.
inline std::vector<QImage> RasterisePdf(const QString& pdf, const QString& workDir)
{
    const QString prefix =
        QDir(workDir).filePath(QFileInfo(pdf).completeBaseName() + QStringLiteral("-page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), pdf, prefix});
    std::vector<QImage> pages;
    const QDir dir(workDir);
    QStringList files = dir.entryList({QFileInfo(prefix).fileName() + QStringLiteral("-*.png")},
                                      QDir::Files, QDir::Name);
    // pdftoppm numbers with as many digits as the last page needs.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const QString& f : files) {
        pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
        QFile::remove(dir.filePath(f));
    }
    return pages;
}

// Page `page` (counted from 1) of a PDF at 300 dpi (or `dpi`), as pdftoppm
// renders it; a null image when there is no such page. The image is read and
// removed from workDir again, so a failed run never hands back an older picture.
inline QImage RasterisePdfPage(const QString& pdf, int page, const QString& workDir, int dpi = Dpi)
{
    const QString prefix = QDir(workDir).filePath(QFileInfo(pdf).completeBaseName() +
                                                  QStringLiteral("-single%1").arg(page));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    const QString file = prefix + QStringLiteral(".png");
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
    QFile::remove(file);
    return image;
}

// One recorded page replayed at the stream's resolution.
inline QImage ReplayPage(const qm::TPageStream& stream, int index)
{
    QImage image(stream.PageSizePixels(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPicture(0, 0, stream.Pages.at(std::size_t(index)));
    p.end();
    return image;
}

// What `draw` puts on a Letter sheet recorded at 300 dpi: the first page,
// replayed into an image.
inline QImage PrintedPage(const std::function<void(qm::TReport&)>& draw)
{
    qm::TReportFiler report(Dpi);
    report.SetPaperSize(qm::TReport::PaperNumberForCode(QStringLiteral("LTR")));
    report.OnPrint = draw;
    report.Execute();
    return ReplayPage(*report.Stream(), 0);
}

// Inches on a page read back at 300 dpi, in pixels.
inline int Px(double inches)
{
    return qRound(inches * Dpi);
}

inline bool Dark(QRgb c)
{
    return qGray(c) < 128;
}

// The bounding box of dark pixels inside area (clipped to the image).
inline QRect InkBox(const QImage& image, QRect area)
{
    area &= image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dark(line[x]))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

// The bounding box of strongly coloured pixels (a colour glyph's, not black
// text's) inside area; `count` gets how many there are.
inline QRect ColourBox(const QImage& image, QRect area, int* count)
{
    area &= image.rect();
    QRect box;
    *count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor(image.pixel(x, y));
            if (c.saturation() > 120 && c.value() > 80)
                box |= QRect(x, y, 1, 1), ++*count;
        }
    return box;
}

// The pictures a PDF holds (pdfimages -list rows of type "image", not their
// soft masks).
inline QStringList PdfPictures(const QString& pdf)
{
    return RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\s")));
}

// What zbarimg reads in a picture (the 1D codes and QR Code), one entry per
// code; the picture is saved in workDir for it and removed again.
inline QStringList ZbarDecode(const QImage& picture, const QString& workDir)
{
    static int serial = 0;
    const QString file = QDir(workDir).filePath(QStringLiteral("zbar-%1.png").arg(++serial));
    picture.save(file);
    const QStringList found =
        RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file})
            .split(u'\n', Qt::SkipEmptyParts);
    QFile::remove(file);
    return found;
}

// --- cups-pdf -------------------------------------------------------------------

// The folders cups-pdf writes into, from its configuration.
inline QStringList CupsPdfFolders()
{
    const passwd* pw = getpwuid(getuid());
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QString anon = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    for (const QString& conf : {QStringLiteral("/etc/cups/cups-pdf.conf"),
                                QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(SpoolQueue)}) {
        QFile f(conf);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!f.atEnd()) {
            const QString line = QString::fromLocal8Bit(f.readLine()).trimmed();
            if (line.startsWith(QLatin1String("Out ")))
                out = line.mid(4).trimmed();
            else if (line.startsWith(QLatin1String("AnonDirName ")))
                anon = line.mid(12).trimmed();
        }
    }
    for (QString* s : {&out, &anon}) {
        s->replace(QLatin1String("${HOME}"), home);
        s->replace(QLatin1String("${USER}"), user);
    }
    return {out, anon};
}

// The PDFs in some folders with the time each was last written.
using TFileSet = std::map<QString, QDateTime>;

inline TFileSet PdfFilesIn(const QStringList& folders)
{
    TFileSet files;
    for (const QString& folder : folders)
        for (const QFileInfo& fi :
             QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files[fi.absoluteFilePath()] = fi.lastModified();
    return files;
}

// The PDFs that arrived since `before` from jobs whose title contains
// `title` (other jobs may share the queue).
inline QStringList Arrived(const TFileSet& before, const QStringList& folders, const QString& title)
{
    QStringList added;
    for (const auto& [path, time] : PdfFilesIn(folders)) {
        const auto old = before.find(path);
        if ((old == before.end() || old->second != time) && PdfTitle(path).contains(title))
            added << path;
    }
    return added;
}

// The spooler has finished the job (it is no longer listed as pending).
inline bool JobDone(int jobId)
{
    int code = 0;
    const QString jobs =
        RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), SpoolQueue}, &code);
    return code == 0 &&
           !jobs.contains(QRegularExpression(QStringLiteral("^%1-%2\\s").arg(SpoolQueue).arg(jobId),
                                             QRegularExpression::MultilineOption));
}

// The PDFs of job `job` that arrived since `before` (cups-pdf puts the job
// number into the name; without it, whatever arrived with the title).
inline QStringList JobPdfs(const TFileSet& before, int job, const QString& title)
{
    const QStringList arrived = Arrived(before, CupsPdfFolders(), title);
    const QStringList numbered =
        arrived.filter(QRegularExpression(QStringLiteral("-job_\\d+\\.pdf$")));
    if (numbered.isEmpty())
        return arrived;
    return arrived.filter(QStringLiteral("-job_%1.pdf").arg(job));
}

// Waits (at most 30 s) for the job's PDF from cups-pdf and takes it out of
// the folder into copyTo; empty when it did not arrive as one file.
inline QString TakeJobPdf(const TFileSet& before, int job, const QString& title,
                          const QString& copyTo)
{
    QElapsedTimer waited;
    waited.start();
    while (!(JobDone(job) && !JobPdfs(before, job, title).isEmpty()) && waited.elapsed() < 30000)
        QTest::qWait(50);
    const QStringList arrived = JobPdfs(before, job, title);
    if (arrived.size() != 1)
        return QString();
    QFile::remove(copyTo);
    QFile::copy(arrived.first(), copyTo);
    QFile::remove(arrived.first());
    return copyTo;
}

// A word pdftotext finds on a PDF: its page (from 0), text and box in inches.
struct TPdfWord
{
    int Page = 0;
    QString Text;
    QRectF Box;
};

// Every word of a PDF, page by page, in pdftotext's reading order.
inline std::vector<TPdfWord> PdfWords(const QString& pdf)
{
    const QString html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression token(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<TPdfWord> words;
    int page = -1;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        const auto in = [&](int i) { return m.captured(i).toDouble() / 72.0; };
        // The words come as HTML text.
        QString text = m.captured(5);
        text.replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back(
            TPdfWord{page, text, QRectF(QPointF(in(1), in(2)), QPointF(in(3), in(4)))});
    }
    return words;
}

} // namespace printtest
