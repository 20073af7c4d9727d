// What a merged run costs: `qmtool print --data` of an address design (a
// text `{{Name}}` and a multi-line text `{{Street}}`, `{{City}} {{Zip}}` on
// the default stock, 30 labels a sheet) with 10,000, 100,000 and 1,000,000
// records, against the same design with the middle record's values typed
// in, printed as many labels without a data source, in the same run. Prints each run's
// time, microseconds per label, the ratio and each process's peak resident
// memory; and the reader alone: opening the file and counting its records
// (two passes), and reading the record before the last after the last (the
// record view stepping back). Run it with `cmake --build build --target bench` (or
// bench_merge QMTOOL [RECORDS...]); it prints figures and asserts nothing.
#include "BenchSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "document/TStringList.h"
#include "objects/LabelObjects.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "platform/Component.h"
#include "printing/TCsvReader.h"
#include "surface/TGQuillmarkPanel.h"

#include <cstdio>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using qm::bench::Place;

// Record i's values: Name, Street, City, Zip.
QStringList Values(int i)
{
    return {QStringLiteral("Person %1, Jr").arg(i), QStringLiteral("%1 Main Street").arg(i),
            QStringLiteral("Springfield"), QString::number(10000 + i % 90000)};
}

// The address design, with fields (Typical 0) or with record Typical's
// values typed in: the middle record's, so the typed labels are as long as
// the merged ones on average.
void WriteDesign(const QString& fileName, int Typical)
{
    const bool withFields = Typical == 0;
    const QStringList v = Values(Typical);
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    auto* name = new TGPLabel(&owner);
    name->SetCaption(withFields ? QStringLiteral("{{Name}}") : v[0]);
    Place(name, panel, 1, QRect(8, 6, 230, 20));
    auto* address = new TGMultiLineLabel(&owner);
    qm::TStringList lines;
    lines.SetLines(withFields ? QStringList{"{{Street}}", "{{City}} {{Zip}}"}
                              : QStringList{v[1], v[2] + QLatin1Char(' ') + v[3]});
    address->SetItems(lines);
    Place(address, panel, 2, QRect(8, 30, 230, 50));
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, fileName,
                                            qm::DocumentPrecision(qm::DefaultLabelLayout()));
}

bool WriteRecords(const QString& fileName, int records)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("Name,Street,City,Zip\r\n");
    QByteArray block;
    for (int i = 1; i <= records; ++i) {
        const QStringList v = Values(i);
        block += "\"" + v[0].toUtf8() + "\"," + v[1].toUtf8() + ',' + v[2].toUtf8() + ',' +
                 v[3].toUtf8() + "\r\n";
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    return file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = qm::bench::BenchApplication(argc, argv);
    QString tool;
    std::vector<int> counts;
    if (!qm::bench::ToolArguments("bench_merge QMTOOL [RECORDS...]", {10000, 100000, 1000000}, tool,
                                  counts))
        return 2;
    qm::RegisterLabelObjects();
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString merged = d.filePath(QStringLiteral("merged.qm"));
    const QString plain = d.filePath(QStringLiteral("plain.qm"));
    WriteDesign(merged, 0);
    const QString pdf = d.filePath(QStringLiteral("out.pdf"));
    const QString home = d.filePath(QStringLiteral("home"));

    std::printf("merged print run (qmtool print --data) against the same design typed, as many "
                "labels, to PDF:\n");
    std::printf("%10s %12s %12s %10s %10s %7s %11s %11s\n", "records", "merged s", "typed s",
                "merged us", "typed us", "ratio", "merged MB", "typed MB");
    for (int n : counts) {
        const QString csv = d.filePath(QStringLiteral("data.csv"));
        if (!WriteRecords(csv, n)) {
            std::printf("cannot write %d records\n", n);
            return 1;
        }
        WriteDesign(plain, std::max(1, n / 2));
        // The reader alone, in this process.
        QElapsedTimer clock;
        clock.start();
        qm::TCsvReader reader;
        const qint64 counted = reader.Open(csv) ? reader.CountRecords() : -1;
        const double countSeconds = clock.nsecsElapsed() / 1e9;
        qm::TMergeRecord record;
        reader.ReadRecord(counted, record);
        clock.restart();
        reader.ReadRecord(counted - 1, record);
        const double backSeconds = clock.nsecsElapsed() / 1e9;
        const qm::bench::TRun m =
            qm::bench::RunTool(tool,
                               {QStringLiteral("print"), merged, QStringLiteral("--data"), csv,
                                QStringLiteral("--pdf"), pdf},
                               home);
        const qint64 mergedBytes = QFileInfo(pdf).size();
        QFile::remove(pdf);
        const qm::bench::TRun t =
            qm::bench::RunTool(tool,
                               {QStringLiteral("print"), plain, QStringLiteral("--labels"),
                                QString::number(n), QStringLiteral("--pdf"), pdf},
                               home);
        QFile::remove(pdf);
        QFile::remove(csv);
        if (m.Status != 0 || t.Status != 0) {
            std::printf("%10d run failed (merged %d, typed %d)\n", n, m.Status, t.Status);
            continue;
        }
        std::printf("%10d %12.2f %12.2f %10.1f %10.1f %7.2f %11.1f %11.1f   (PDF %.0f MB)\n", n,
                    m.Seconds, t.Seconds, m.Seconds * 1e6 / n, t.Seconds * 1e6 / n,
                    m.Seconds / t.Seconds, m.PeakKiB / 1024.0, t.PeakKiB / 1024.0,
                    double(mergedBytes) / (1 << 20));
        std::printf("%10s reader: open and count %lld records %.3f s; one record back from the "
                    "last %.3f s\n",
                    "", static_cast<long long>(counted), countSeconds, backSeconds);
    }
    return 0;
}
