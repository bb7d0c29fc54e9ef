// The window "Flugbuch Gesamtauswertung" on a generated 30-year career
// (about 20,000 rows of flugdat, bench/support/PersDbGenerator.h) with the
// shipped common database: one start over the whole career (range
// statistics, month table, month chart of 360 months, the three charts) and
// the worker's totals without night time until they are shown.
//
// Goal (Release build): under 1 s together.

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/DateTime.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/GesamtStatistikViewModel.h"
#include "ui/MonatsGantt.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

TBenchUmgebung& Umgebung()
{
    static TBenchUmgebung u({.ErstesJahr = kErstesJahr, .Jahre = kJahre});
    return u;
}

void BM_GesamtauswertungStart(benchmark::State& state)
{
    Umgebung();
    int monate = 0;
    for (auto _ : state) {
        TFlugGesamtForm form;
        form.Zeitraum()->SetZeitraum(EncodeDate(kErstesJahr, 1, 1), Clock::Date());
        form.StartButtonClick();
        if (form.Worker())
            form.Worker()->wait();
        QCoreApplication::processEvents();
        if (auto* chart = dynamic_cast<TMonatsGantt*>(form.EGantt()))
            monate = int(chart->Belegung().size());
    }
    state.counters["Monate"] = monate;
}
BENCHMARK(BM_GesamtauswertungStart)->Unit(benchmark::kMillisecond)->Iterations(3);

// The month chart alone: 361 month rows and the rotations of 30 years.
void BM_MonatsChart(benchmark::State& state)
{
    Umgebung();
    TMonatsGantt chart;
    chart.resize(1200, 600);
    for (auto _ : state) {
        TGesamtStatistikViewModel vm;
        vm.SetVon(EncodeDate(kErstesJahr, 1, 1));
        vm.SetBis(Clock::Date());
        vm.InitWerte();
        chart.Zeige(vm);
        benchmark::DoNotOptimize(chart.Belegung().size());
    }
}
BENCHMARK(BM_MonatsChart)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets, .Formate = false, .Vorher = [] { Umgebung(); }});
}
