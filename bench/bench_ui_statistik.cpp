// The window "Flugbuch Gesamtauswertung" on a generated 30-year career
// (about 20,000 rows of flugdat, bench/support/PersDbGenerator.h) with the
// shipped common database: one start over the whole career (range
// statistics, month table, month chart of 360 months, the three charts) and
// the worker's totals without night time until they are shown.
//
// Goal (Release build): under 1 s together.
//
// BM_FensterGegenModell starts the window on careers of 30, 15 and 5 years
// (one logbook at a time, each ending on 15 January 2024, its rotations
// rebuilt, so that the month chart shows them) until its totals are shown
// and it is closed, its pages laid out while the worker counts as under the
// program's event loop; in the same run it works out what the model alone
// gives the window: the range
// statistics with the month table's sums and the worker's totals without
// night time. After the run one line gives both for each career and their
// ratio. Goals: the window at most 1.5 times the model over 30 years, and
// growing with the years as the logbook does.

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/DateTime.h"
#include "model/FlugbuchService.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/FlugCalcThread.h"
#include "reports/GesamtStatistikViewModel.h"
#include "ui/MonatsGantt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// One logbook at a time: the databases of the run are the ones last opened,
// so the one before is closed before another career is made. The last one
// is closed by main, while Qt's database registry still exists.
std::unique_ptr<TBenchUmgebung>& OffeneUmgebung()
{
    static std::unique_ptr<TBenchUmgebung> u;
    return u;
}

// With umlaeufe the rotations of the whole logbook are rebuilt once it is
// made, so that the month chart has its rotations, leave and days off.
TBenchUmgebung& Umgebung(int jahre = kJahre, bool umlaeufe = false)
{
    std::unique_ptr<TBenchUmgebung>& u = OffeneUmgebung();
    const TDateTime neuaufbauAb = umlaeufe ? 0 : -1;
    if (!u || u->Optionen.Jahre != jahre || u->Optionen.NeuaufbauAb != neuaufbauAb) {
        u.reset();
        u = std::make_unique<TBenchUmgebung>(TBenchOptionen{
            .ErstesJahr = kErstesJahr + kJahre - jahre, .Jahre = jahre, .NeuaufbauAb = neuaufbauAb});
    }
    return *u;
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

// The window's start as BM_GesamtauswertungStart runs it, and the model's
// statistics alone over the same range, each the fastest of its
// iterations (the machine may be shared).
struct TVergleich {
    int Zeilen = 0;
    double FensterMs = 1e300;
    double ModellMs = 1e300;
    double BereichMs = 0;   // of ModellMs the range statistics, the rest the worker's totals
};
std::map<int, TVergleich>& Vergleiche()
{
    static std::map<int, TVergleich> v;
    return v;
}

double Millisekunden(const QElapsedTimer& uhr)
{
    return uhr.nsecsElapsed() / 1e6;
}

void BM_FensterGegenModell(benchmark::State& state)
{
    const int jahre = int(state.range(0));
    TBenchUmgebung& u = Umgebung(jahre, true);
    const TDateTime von = EncodeDate(u.Optionen.ErstesJahr, 1, 1);
    TVergleich& v = Vergleiche()[jahre];
    v.Zeilen = u.Ergebnis.Zeilen;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        {
            TFlugGesamtForm form;
            form.Checknight()->setChecked(false);
            form.Zeitraum()->SetZeitraum(von, Clock::Date());
            form.StartButtonClick();
            // As in the program's event loop: the window lays out and paints
            // its pages while the worker counts, then shows its totals.
            while (form.Worker() && !form.Worker()->wait(QDeadlineTimer(1)))
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        v.FensterMs = std::min(v.FensterMs, Millisekunden(uhr));

        uhr.restart();
        double bereichMs = 0;
        {
            TGesamtStatistikViewModel vm;
            vm.SetVon(von);
            vm.SetBis(Clock::Date());
            vm.InitWerte();
            vm.Calc();
            for (int i = 1; i <= vm.Anzmonat(); ++i)
                vm.FlugGesStat().AddValues(vm.FlugSt(i));
            bereichMs = Millisekunden(uhr);
            TFlugCalc calc(TFlugbuchService::StatistikMuster(), {}, Clock::Date(), false);
            TFlugbuchService::StatistikFluege([&](const TFlugbuchitem*, const TFlugbuchitem& f, int, int) {
                calc.AddFlug(f);
                return true;
            });
            benchmark::DoNotOptimize(calc.FlugSt()[0].Flug);
        }
        const double modellMs = Millisekunden(uhr);
        if (modellMs < v.ModellMs) {
            v.ModellMs = modellMs;
            v.BereichMs = bereichMs;
        }
    }
    state.counters["Zeilen"] = v.Zeilen;
    state.counters["Fenster_ms"] = v.FensterMs;
    state.counters["Modell_ms"] = v.ModellMs;
    state.counters["davon_Bereich_ms"] = v.BereichMs;
    state.counters["Verhaeltnis"] = v.FensterMs / v.ModellMs;
}
// The longest career first: its figures are the goal's.
BENCHMARK(BM_FensterGegenModell)->ArgName("Jahre")->Arg(30)->Arg(15)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(10);

// "Gesamtauswertung 5/15/30 Jahre: ..." when every career was measured.
void MeldeVergleich()
{
    const auto& v = Vergleiche();
    if (!v.contains(5) || !v.contains(15) || !v.contains(30))
        return;
    std::printf("Gesamtauswertung 5/15/30 Jahre (%d/%d/%d Zeilen): Fenster %.0f/%.0f/%.0f ms, Modell %.0f/%.0f/%.0f ms, "
                "Fenster/Modell %.2f/%.2f/%.2f (Ziel bei 30 Jahren <= 1.5); 30 zu 5 Jahren: Zeilen x%.1f, Fenster x%.1f, "
                "Modell x%.1f\n",
                v.at(5).Zeilen, v.at(15).Zeilen, v.at(30).Zeilen, v.at(5).FensterMs, v.at(15).FensterMs,
                v.at(30).FensterMs, v.at(5).ModellMs, v.at(15).ModellMs, v.at(30).ModellMs,
                v.at(5).FensterMs / v.at(5).ModellMs, v.at(15).FensterMs / v.at(15).ModellMs,
                v.at(30).FensterMs / v.at(30).ModellMs, double(v.at(30).Zeilen) / v.at(5).Zeilen,
                v.at(30).FensterMs / v.at(5).FensterMs, v.at(30).ModellMs / v.at(5).ModellMs);
}

}   // namespace

int main(int argc, char** argv)
{
    const int rc = BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets, .Formate = false, .Vorher = [] { Umgebung(); }});
    MeldeVergleich();
    OffeneUmgebung().reset();
    return rc;
}
