// The printer presence check against the real spooler, in the set-up that
// QM_PRINTER_MODE names (ctest runs all three):
//   none       no CUPS server can be reached, so no printer is listed;
//   nodefault  the queue QuillmarkPDF exists but nothing names a default, so
//              the first queue serves as the default;
//   default    QuillmarkPDF is the default through $PRINTER.
// The environment is prepared before the application object exists, because
// libcups reads it when Qt first asks for printers. HOME points to an empty
// folder so that no ~/.cups/lpoptions or client.conf of the developer counts.

#include "TestSupport.h"

#include "platform/Printers.h"
#include "report/ReportError.h"
#include "report/TReportPrinter.h"

#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>

using namespace qm;

namespace {

const QString kQueue = QStringLiteral("QuillmarkPDF");

QString mode()
{
    const QString m = qEnvironmentVariable("QM_PRINTER_MODE");
    return m.isEmpty() ? QStringLiteral("none") : m;
}

// Answers every message box shown while it lives, and keeps what they said.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible()) {
                    boxes.push_back({true, box->text(), box->windowTitle(), box->icon()});
                    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click()
                                                 : box->reject();
                }
            }
        });
        m_timer.start(10);
    }
    std::vector<qmtest::SeenBox> boxes;

private:
    QTimer m_timer;
};

} // namespace

class TestPrinters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void platformFacts();
    void checkPrinters();
    void printsWithoutANamedPrinter();
};

void TestPrinters::initTestCase()
{
    const QString m = mode();
    QVERIFY2(m == QLatin1String("none") || m == QLatin1String("nodefault") ||
                 m == QLatin1String("default"),
             qPrintable(QStringLiteral("unknown QM_PRINTER_MODE ") + m));
    if (m == QLatin1String("none"))
        return;
    if (!InstalledPrinters().contains(kQueue))
        QSKIP("the print queue QuillmarkPDF is not set up (run scripts/start-cups.sh as root)");
    if (m == QLatin1String("nodefault") && !QPrinterInfo::defaultPrinterName().isEmpty())
        QSKIP(qPrintable(QStringLiteral("the spooler itself names a default printer (%1)")
                             .arg(QPrinterInfo::defaultPrinterName())));
}

void TestPrinters::platformFacts()
{
    const QString m = mode();
    if (m == QLatin1String("none")) {
        QVERIFY(InstalledPrinters().isEmpty());
        QVERIFY(DefaultPrinterName().isEmpty());
        QVERIFY(!HasDefaultPrinter());
    } else if (m == QLatin1String("nodefault")) {
        QVERIFY(InstalledPrinters().contains(kQueue));
        QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());
        QCOMPARE(DefaultPrinterName(), InstalledPrinters().first());
        QVERIFY(HasDefaultPrinter());
    } else {
        QVERIFY(InstalledPrinters().contains(kQueue));
        QCOMPARE(DefaultPrinterName(), kQueue);
        QVERIFY(HasDefaultPrinter());
    }
}

void TestPrinters::checkPrinters()
{
    const QString m = mode();
    bool result = false;
    std::vector<qmtest::SeenBox> boxes;
    {
        BoxRecorder recorder;
        result = CheckPrinters();
        boxes = recorder.boxes;
    }
    if (m != QLatin1String("none")) {
        QVERIFY(result);
        QCOMPARE(boxes.size(), size_t(0));
        return;
    }
    QVERIFY(!result);
    QCOMPARE(boxes.size(), size_t(1)); // one message, once
    QCOMPARE(boxes[0].text, QStringLiteral("There are no installed printers.\nUnable to perform "
                                           "printer related operations"));
    QCOMPARE(boxes[0].caption, QStringLiteral("Information"));
    QCOMPARE(boxes[0].icon, QMessageBox::Information);
}

// A run that names no printer goes to the default one: with a queue but no
// default named, to the first queue, where the job arrives; with no queue at
// all it fails with its message.
void TestPrinters::printsWithoutANamedPrinter()
{
    TReportPrinter report;
    report.OnPrint = [](TReport& r) { r.TextOut(1.0, 1.0, QStringLiteral("Default printer")); };
    if (mode() == QLatin1String("none")) {
        QVERIFY_THROWS_EXCEPTION(EReportError, report.Execute());
        QCOMPARE(report.JobId(), 0);
        return;
    }
    report.Execute();
    QVERIFY(report.JobId() > 0);
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                            QStringLiteral("-o"), DefaultPrinterName()});
    QVERIFY(lpstat.waitForFinished(10000));
    QVERIFY2(QString::fromLocal8Bit(lpstat.readAllStandardOutput())
                 .contains(QStringLiteral("%1-%2 ").arg(DefaultPrinterName()).arg(report.JobId())),
             "the job is not in the default printer's queue");
}

int main(int argc, char** argv)
{
    QTemporaryDir qmHome;
    QTemporaryDir userHome;
    qputenv("QUILLMARK_HOME", qmHome.path().toUtf8());
    qputenv("HOME", userHome.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString m = mode();
    if (m == QLatin1String("none")) {
        // A socket path that cannot exist: libcups fails to connect at once
        // and lists nothing.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    } else {
        // libcups takes the default from LPDEST, then PRINTER, then the
        // user's lpoptions, then the server.
        qunsetenv("LPDEST");
        if (m == QLatin1String("default"))
            qputenv("PRINTER", kQueue.toUtf8());
        else
            qunsetenv("PRINTER");
    }
    QApplication app(argc, argv);
    TestPrinters tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_printers.moc"
