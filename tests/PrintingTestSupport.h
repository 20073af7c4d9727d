#pragma once
// Shared scaffolding of the printing tests: a label object that prints a
// black box (and optionally a caption) and notes every print call with its
// counter value; the layouts the cases use; reading pages back from a page
// stream or a PDF (pdfinfo, pdftoppm at 300 dpi); finding the marks the
// labels left; and the jobs that cups-pdf writes for the test queue.

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "document/TClassRegistry.h"
#include "document/TLabelLayout.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Screen.h"
#include "report/TPageStream.h"
#include "report/TReport.h"
#include "surface/TGGraphicControl.h"

#include <functional>
#include <map>
#include <pwd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <unistd.h>
#include <vector>

namespace printtest {

constexpr int Dpi = 300;
const QString SpoolQueue = QStringLiteral("QuillmarkPDF");

// A label object that prints a solid black box over its bounds and, when it
// has a caption, the caption in Arial 14 points at its top-left corner. It
// counts like a counter starting at Start and notes the counter and the
// label origin of every print call.
class TProbe : public TGGraphicControl
{
public:
    explicit TProbe(qm::TComponent* Owner = nullptr) : TGGraphicControl(Owner) {}

    static const qm::TClassInfo& StaticClassInfo()
    {
        using P = qm::TProps<TProbe>;
        static const qm::TClassInfo info(
            QStringLiteral("TQmPrintProbe"), &TGGraphicControl::StaticClassInfo(),
            {P::Text(QStringLiteral("Caption"), &TProbe::Caption, &TProbe::SetCaption)}, {},
            qm::CreatorFor<TProbe>());
        return info;
    }
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& Value) { m_caption = Value; }

    int Start = 1000;
    int Counter = 1000;
    std::vector<int> Printed;        // the counter at each print call
    std::vector<QPointF> Origins;    // the label origin of each print call
    std::function<void()> OnPrinted; // after each print call

    void ResetCounter() override { Counter = Start; }
    void NextLabel() override { ++Counter; }
    void PrintObject(qm::TReport& Report, double X, double Y) override
    {
        Printed.push_back(Counter);
        Origins.push_back(QPointF(X, Y));
        const double ppi = qm::Screen().PixelsPerInch();
        Report.SetPen(qm::clBlack, qm::TPenStyle::psClear, 0, qm::TPenMode::pmCopy);
        Report.SetBrush(qm::clBlack, qm::TBrushStyle::bsSolid);
        Report.Rectangle(X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi,
                         Y + (Top() + Height()) / ppi);
        if (!m_caption.isEmpty()) {
            Report.SetBrush(qm::clWhite, qm::TBrushStyle::bsClear);
            Report.Font = qm::TReportFont();
            Report.Font.Name = QStringLiteral("Arial");
            Report.Font.Size = 14;
            Report.TextOut(X + Left() / ppi, Y + (Top() + Height()) / ppi, m_caption);
        }
        if (OnPrinted)
            OnPrinted();
    }

private:
    QString m_caption;
};

inline void RegisterProbe()
{
    qm::ClassRegistry().RegisterClass(TProbe::StaticClassInfo());
}

// The default stock (3 x 10 address labels on Letter), as the document holds it.
inline qm::TLabelLayout Layout3x10()
{
    return qm::DocumentPrecision(qm::DefaultLabelLayout());
}

// A plain sheet: across x down labels of 2 x 1 inch, 2.5 and 1.5 inches
// apart, the first at 0.5, 0.5, on paperCode paper.
inline qm::TLabelLayout GridLayout(int across, int down,
                                   const QString& paperCode = QStringLiteral("LTR"))
{
    qm::TLabelLayout l = Layout3x10();
    l.LayoutName = QStringLiteral("grid");
    l.NumberAcross = across;
    l.NumberDown = down;
    l.LabelWidth = 2;
    l.LabelHeight = 1;
    l.TopMargin = 0.5;
    l.LeftMargin = 0.5;
    l.HorizontalPitch = 2.5;
    l.VerticalPitch = 1.5;
    l.PaperCode = paperCode;
    return l;
}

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

// Every page of a PDF at 300 dpi, as pdftoppm renders them.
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

// The label positions (in visiting order) whose label area on the page holds
// any ink.
inline std::vector<int> InkedPositions(const QImage& page, const qm::TLabelLayout& l)
{
    std::vector<int> inked;
    for (int r = 0; r < l.NumberDown; ++r)
        for (int c = 0; c < l.NumberAcross; ++c) {
            const QRect area(Px(l.LeftMargin + c * l.HorizontalPitch),
                             Px(l.TopMargin + r * l.VerticalPitch), Px(l.LabelWidth),
                             Px(l.LabelHeight));
            if (!InkBox(page, area).isEmpty())
                inked.push_back(c + r * l.NumberAcross);
        }
    return inked;
}

// The ink box of every label area of the page, in visiting order.
inline std::vector<QRect> LabelInk(const QImage& page, const qm::TLabelLayout& l)
{
    std::vector<QRect> boxes;
    for (int r = 0; r < l.NumberDown; ++r)
        for (int c = 0; c < l.NumberAcross; ++c)
            boxes.push_back(InkBox(page, QRect(Px(l.LeftMargin + c * l.HorizontalPitch),
                                               Px(l.TopMargin + r * l.VerticalPitch),
                                               Px(l.LabelWidth), Px(l.LabelHeight))));
    return boxes;
}

// Answers every message box with `answer` while it lives and keeps their texts.
class TBoxWatcher : public QObject
{
public:
    explicit TBoxWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible() && !m_answered.contains(box)) {
                    m_answered.append(box);
                    Texts.append(box->text());
                    Captions.append(box->windowTitle());
                    if (QAbstractButton* b = box->button(m_answer))
                        b->click();
                    else
                        box->accept();
                }
            }
        });
        m_timer.start();
    }
    void SetAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    QStringList Texts;
    QStringList Captions;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_answered;
};

// Runs Act once, from the event loop, as soon as Condition holds (polled every
// 10 ms, also inside the nested loops of modal windows and of a print run).
// Nothing runs after the object is gone, so no callback outlives its test.
class TWhen : public QObject
{
public:
    TWhen(std::function<bool()> Condition, std::function<void()> Act)
        : m_condition(std::move(Condition)), m_act(std::move(Act))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            if (!m_done && m_condition()) {
                m_done = true;
                m_timer.stop();
                m_act();
            }
        });
        m_timer.start();
    }
    bool Done() const { return m_done; }

private:
    std::function<bool()> m_condition;
    std::function<void()> m_act;
    QTimer m_timer;
    bool m_done = false;
};

// The visible modal window of type D, if that is what is in front.
template <typename D> D* ModalOf()
{
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    return d && d->isVisible() ? d : nullptr;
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

// The PDFs that arrived since `before` from jobs whose title contains `title`.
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

} // namespace printtest
