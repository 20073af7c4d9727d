// Prints how long the template catalogue takes to load: reading the 300
// records of QM2TPL.dat (built next to the program) into the dialog's store,
// filling and sorting the list with every record, and the whole of the
// dialog's first show (read, filter, select, describe). Run it with
// `cmake --build build --target bench`; it prints figures and asserts nothing.
#include "layouts/TRadioGroup.h"
#include "layouts/TSelectTemplate.h"
#include "layouts/TTemplateCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = qm::TTemplateCatalogue::DefaultFileName();
    constexpr int rounds = 200;

    std::vector<double> reading;
    std::vector<qm::TLabelLayout> store(qm::TTemplateCatalogue::MaxRecords);
    int count = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        if (!qm::TTemplateCatalogue::ReadFile(file, store, count)) {
            std::fprintf(stderr, "bench_catalogue: %s is missing; build the qm_catalogue target\n",
                         qPrintable(file));
            return 1;
        }
        reading.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("read %d records of %s: %.3f ms (median of %d)\n", count, qPrintable(file),
                median(reading), rounds);

    std::vector<double> filling;
    std::vector<double> firstShow;
    int listed = 0;
    for (int i = 0; i < rounds; ++i) {
        TSelectTemplate dialog;
        dialog.ForNewLabel = true;
        QElapsedTimer t;
        t.start();
        dialog.FormActivate();
        firstShow.push_back(double(t.nsecsElapsed()) / 1e6);
        // Every record listed: "All" in the three groups, filled and sorted.
        dialog.rProductType->SetItemIndex(6);
        dialog.rPrintertype->SetItemIndex(2);
        t.restart();
        dialog.rRegion->SetItemIndex(2);
        filling.push_back(double(t.nsecsElapsed()) / 1e6);
        listed = dialog.TemplateListBox->count();
    }
    std::printf("fill and sort the list with %d items: %.3f ms (median of %d)\n", listed,
                median(filling), rounds);
    std::printf("first show (read, filter, select, describe): %.3f ms (median of %d)\n",
                median(firstShow), rounds);
    return 0;
}
