// Saving an edited logbook month of a 30-year career, as the "Speichern"
// button does it: the month's rows replaced in one transaction, the
// rotations rebuilt from the month's first day with the shipped common
// database, and the month read and laid out again. One registration is
// typed into a leg before every save, so that there is something to store.
//
// Goal: under 150 ms a save, for a month of the last year and for one ten
// years back (the rebuild then runs through the ten years after it). The
// first save of the run, which fills the caches, is not measured. Run a
// Release build with QT_QPA_PLATFORM=offscreen.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/Aktuell.h"
#include "core/DateTime.h"
#include "model/Flugbuchitem.h"
#include "ui/Flugbuchframe.h"
#include "ui/FlugbuchViewModel.h"

#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

TBenchUmgebung& Karriere()
{
    static TBenchUmgebung k({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .Melden = true});
    return k;
}

// The first leg row of the month shown.
int ErsteLegZeile(const TFlugbuchGridModel& model)
{
    for (int r = 1; r < model.RowCount(); ++r)
        if (model.IstEditierbar(r, TFlugbuchGridModel::cKZ))
            return r;
    return -1;
}

// range(0): how many years before the last year of the career.
void BM_FlugbuchMonatSpeichern(benchmark::State& state)
{
    Karriere();
    const int jahr = kErstesJahr + kJahre - 1 - static_cast<int>(state.range(0));
    Aktuell().SetAktDay(EncodeDate(jahr, 5, 15));
    TFlugbuchframe frame;
    frame.resize(1600, 1000);
    frame.show();
    frame.Flugbucheinlesen();
    TFlugbuchGridModel* model = frame.Model();
    const auto speichern = [&frame, model] {
        const int r = ErsteLegZeile(*model);
        if (r < 0)
            return false;
        const bool bc = model->Text(TFlugbuchGridModel::cKZ, r) == QLatin1String("D-AIBC");
        model->setData(model->index(r, TFlugbuchGridModel::cKZ), bc ? QStringLiteral("D-AIBD") : QStringLiteral("D-AIBC"));
        if (!frame.SpeicherButtonClick())
            return false;
        frame.Grid()->doItemsLayout();
        return true;
    };
    // The first save of a run fills the airport, time-zone and credit caches.
    speichern();
    for (auto _ : state) {
        if (!speichern()) {
            state.SkipWithError("not saved");
            break;
        }
    }
}
BENCHMARK(BM_FlugbuchMonatSpeichern)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets});
}
