// Prints how long the template catalogue takes to load and to filter, for
// the catalogue the build writes next to the program (every maker's stock)
// beside the 300-stock catalogue of earlier versions, built here from its
// table as the reference: reading the records, the dialog's first show
// (read, split the makers, sort, filter, select, describe), filling the
// list with every record (a filter change), choosing Avery, and one key
// typed into the number box with every record listed. The target is a
// filter under 5 ms a key. Run it with `cmake --build build --target bench`;
// it prints figures and asserts nothing.
#include "layouts/ArtPictures.h"
#include "layouts/TRadioGroup.h"
#include "layouts/TSelectTemplate.h"
#include "layouts/TTemplateCatalogue.h"
#include "platform/Directories.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

struct TFigures
{
    int Records = 0;
    int Listed = 0;
    double Read = 0;
    double FirstShow = 0;
    double Refill = 0;
    double Maker = 0;
    double Key = 0;
};

TFigures measure(const QString& file, int rounds)
{
    TFigures f;
    std::vector<double> reading;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f.Records = int(qm::TTemplateCatalogue::ReadFileRecords(file).size());
        reading.push_back(ms(t));
    }
    std::vector<double> firstShow, refill, maker, key;
    for (int i = 0; i < rounds; ++i) {
        TSelectTemplate dialog;
        dialog.SetCatalogueFileName(file);
        dialog.ForNewLabel = true;
        QElapsedTimer t;
        t.start();
        dialog.FormActivate();
        firstShow.push_back(ms(t));
        dialog.rProductType->SetItemIndex(6);
        dialog.rPrintertype->SetItemIndex(2);
        // Every record listed, with its maker.
        t.restart();
        dialog.rRegion->SetItemIndex(2);
        refill.push_back(ms(t));
        f.Listed = dialog.TemplateListBox->count();
        const int avery = dialog.MakerBox->findText(QStringLiteral("Avery"));
        t.restart();
        dialog.MakerBox->setCurrentIndex(avery);
        maker.push_back(ms(t));
        dialog.MakerBox->setCurrentIndex(0);
        // A key that matches nothing: the search walks the whole list.
        dialog.TypeAhead->setText(QStringLiteral("zz"));
        t.restart();
        QTest::keyClick(dialog.TypeAhead, Qt::Key_Z);
        key.push_back(ms(t));
    }
    f.Read = median(reading);
    f.FirstShow = median(firstShow);
    f.Refill = median(refill);
    f.Maker = median(maker);
    f.Key = median(key);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No stocks of the user's own in the figures.
    QTemporaryDir home;
    qputenv("QUILLMARK_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QString file = qm::TTemplateCatalogue::DefaultFileName();
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "bench_catalogue: %s is missing; build the qm_catalogue target\n",
                     qPrintable(file));
        return 1;
    }
    // The reference: the 300-stock catalogue of earlier versions.
    QFile table(qm::ApplicationDirectory() + QStringLiteral("catalogue/label-stock.tsv"));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_catalogue: %s is missing\n", qPrintable(table.fileName()));
        return 1;
    }
    QStringList problems;
    const std::vector<qm::TLabelLayout> old =
        qm::TTemplateCatalogue::ParseTable(table.readAll(), qm::ArtPictureNames(), {}, problems);
    const QString oldFile = home.filePath(QStringLiteral("old/QM2TPL.dat"));
    QDir().mkpath(home.filePath(QStringLiteral("old")));
    qm::TTemplateCatalogue::WriteFile(oldFile, old);

    constexpr int rounds = 100;
    const TFigures ref = measure(oldFile, rounds);
    const TFigures now = measure(file, rounds);
    std::printf("template catalogue, medians of %d rounds: %d stocks (%d listed) against the "
                "%d-stock reference (%d listed)\n",
                rounds, now.Records, now.Listed, ref.Records, ref.Listed);
    auto row = [&](const char* what, double a, double b) {
        std::printf("  %-52s %8.3f ms  reference %8.3f ms  ratio %5.2f\n", what, a, b,
                    b > 0 ? a / b : 0.0);
    };
    row("read the records", now.Read, ref.Read);
    row("first show (read, makers, sort, filter, describe)", now.FirstShow, ref.FirstShow);
    row("a filter change listing every stock", now.Refill, ref.Refill);
    row("choosing the maker Avery", now.Maker, ref.Maker);
    row("one key typed, every stock listed", now.Key, ref.Key);
    const double worst = std::max({now.Refill, now.Maker, now.Key});
    std::printf("  slowest filter step %.3f ms: %s the 5 ms target\n", worst,
                worst < 5.0 ? "within" : "OVER");
    return 0;
}
