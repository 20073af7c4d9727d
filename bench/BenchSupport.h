#pragma once
// Helpers the benchmarks share: running a qmtool process with its wall time
// and its own peak resident memory, reading another program's output, and
// a small bitmap for picture objects, and placing an object on a design.

#include "document/GraphicData.h"
#include "surface/TGBasePanel.h"
#include "surface/TGGraphicControl.h"

#include <cstdio>
#include <memory>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qm::bench {

struct TRun
{
    double Seconds = 0;
    long PeakKiB = 0;
    int Status = -1;
};

// The figures of child process Pid, started when Clock was: waits for it.
inline TRun Waited(pid_t Pid, const QElapsedTimer& Clock)
{
    TRun run;
    int status = 0;
    rusage usage{};
    if (Pid > 0 && wait4(Pid, &status, 0, &usage) == Pid) {
        run.Seconds = Clock.nsecsElapsed() / 1e9;
        run.PeakKiB = usage.ru_maxrss;
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// One qmtool process, timed, with its own peak resident memory; with a
// limit (seconds) a process still running then is stopped and fails.
inline TRun RunTool(const QString& tool, const QStringList& args, const QString& home,
                    unsigned limit = 0)
{
    std::vector<QByteArray> bytes{QFile::encodeName(tool)};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QByteArray homeValue = QFile::encodeName(home);

    QElapsedTimer clock;
    std::fflush(stdout);
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QUILLMARK_HOME", homeValue.constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        if (limit > 0)
            alarm(limit); // kept across exec: the tool is stopped by it
        execv(argv[0], argv.data());
        _exit(127);
    }
    return Waited(pid, clock);
}

// Runs Work in a child process, timed, with the child's own peak memory
// (the figures of a process that does nothing but Work, as a plain program
// doing the same would).
template <typename F>
TRun RunChild(F Work)
{
    QElapsedTimer clock;
    std::fflush(stdout);
    clock.start();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(Work() ? 0 : 1);
    return Waited(pid, clock);
}

// The benchmark's application, on the offscreen platform unless another is
// asked for, named as the program is (so it finds its files as qmtool does).
inline std::unique_ptr<QApplication> BenchApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    return app;
}

// The benchmark's command line: the qmtool to run, then the numbers to run
// it for (Defaults when none are given). Prints Usage and gives false when
// the tool is missing.
inline bool ToolArguments(const char* Usage, const std::vector<int>& Defaults, QString& Tool,
                          std::vector<int>& Numbers)
{
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s\n", Usage);
        return false;
    }
    Tool = args.at(1);
    Numbers.clear();
    for (int i = 2; i < args.size(); ++i)
        Numbers.push_back(args.at(i).toInt());
    if (Numbers.empty())
        Numbers = Defaults;
    return true;
}

inline QString Output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// A w by h picture of colour ramps and a fine pattern, and the same as a
// bitmap file, for picture objects.
inline QImage SmallImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x ^ y) * 37) & 0xFF));
    return image;
}

inline QByteArray SmallBitmap(int w, int h)
{
    return qm::EncodeBitmap(SmallImage(w, h));
}

// Object o on Panel as the n-th of a design written for a benchmark, at r.
inline void Place(TGGraphicControl* o, TGBasePanel& Panel, int n, QRect r)
{
    o->SetName(QStringLiteral("Component%1").arg(n));
    o->SetParent(&Panel);
    o->SetBounds(r.x(), r.y(), r.width(), r.height());
    o->Loaded();
}

} // namespace qm::bench
