#pragma once
// qmtool run as a user runs it, as its own process on the offscreen platform,
// for the tests of its commands and of its limits.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qmtest {

struct TRun
{
    int exitCode = -1; // -1: did not end in time; -2: crashed
    QByteArray out;
    QByteArray err;

    // The tool's own message: the last line of its error output (the
    // platform may write a warning line of its own before it).
    QString LastErrorLine() const
    {
        const QStringList lines =
            QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last();
    }
};

// qmtool in a shell, optionally with its address space capped (not under
// AddressSanitizer, which reserves far more address space than it uses) and
// with extra environment variables.
inline TRun qmtool(const QStringList& args, qint64 addressSpaceKb = 0,
                   const QProcessEnvironment& extra = QProcessEnvironment())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    p.setProcessEnvironment(env);
    QStringList shell{QStringLiteral("-c")};
    QString script = QStringLiteral("exec \"$0\" \"$@\"");
#if !defined(__SANITIZE_ADDRESS__)
    if (addressSpaceKb > 0)
        script = QStringLiteral("ulimit -v %1 && ").arg(addressSpaceKb) + script;
#else
    Q_UNUSED(addressSpaceKb);
#endif
    shell << script << QCoreApplication::applicationDirPath() + QStringLiteral("/qmtool") << args;
    p.start(QStringLiteral("/bin/sh"), shell);
    TRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace qmtest
