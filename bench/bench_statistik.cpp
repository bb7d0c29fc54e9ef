// The total statistics on a generated 30-year career (about 20,000 rows of
// flugdat, bench/support/PersDbGenerator.h) with the shipped common database.
//
// Goals (Release build): the statistics of the whole range (month and year
// entries, nightstops, the month table's sums) and the worker's totals
// without night time together under 1 s; the night pass under 3 ms per flight.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/DateTime.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "reports/FlugCalcThread.h"
#include "reports/Fluganalyse.h"
#include "reports/GesamtStatistikViewModel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// QUARN_BENCH_ORDNER keeps the generated logbook in a folder between runs,
// so that a run under a profiler need not make it again.
TBenchUmgebung& Umgebung()
{
    static TBenchUmgebung u({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .OrdnerVorrat = "QUARN_BENCH_ORDNER"});
    return u;
}

void BM_StatistikRange(benchmark::State& state)
{
    Umgebung();
    for (auto _ : state) {
        TGesamtStatistikViewModel vm;
        vm.SetVon(EncodeDate(kErstesJahr, 1, 1));
        vm.SetBis(Clock::Date());
        vm.InitWerte();
        vm.Calc();
        for (int i = 1; i <= vm.Anzmonat(); ++i)
            vm.FlugGesStat().AddValues(vm.FlugSt(i));
        benchmark::DoNotOptimize(vm.FlugGesStat().Flugzeit);
    }
}
BENCHMARK(BM_StatistikRange)->Unit(benchmark::kMillisecond)->Iterations(3);

// The read alone that the range statistics start with.
void BM_StatistikRangeRead(benchmark::State& state)
{
    Umgebung();
    for (auto _ : state) {
        struct Heute {
            ~Heute() { SetProfilDatum(Clock::Date()); }
        } heute;
        benchmark::DoNotOptimize(TFlugbuchService::FluegeVonBis(EncodeDate(kErstesJahr, 1, 1), Clock::Date(), false));
    }
}
BENCHMARK(BM_StatistikRangeRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorkerTotalsWithoutNight(benchmark::State& state)
{
    Umgebung();
    for (auto _ : state) {
        TFlugCalc calc(TFlugbuchService::StatistikMuster(), {}, Clock::Date(), false);
        TFlugbuchService::StatistikFluege([&](const TFlugbuchitem*, const TFlugbuchitem& f, int, int) {
            calc.AddFlug(f);
            return true;
        });
        benchmark::DoNotOptimize(calc.FlugSt()[0].Flug);
    }
}
BENCHMARK(BM_WorkerTotalsWithoutNight)->Unit(benchmark::kMillisecond)->Iterations(3);

// Per flight: the night pass of 200 flights.
void BM_NightPassPerFlight(benchmark::State& state)
{
    Umgebung();
    std::vector<std::unique_ptr<TFlugbuchitem>> fluege;
    TFlugbuchService::StatistikFluege([&](const TFlugbuchitem*, const TFlugbuchitem& f, int, int) {
        if (f.Typ == 1 && !f.DH && !f.Layover) {
            auto kopie = std::make_unique<TFlugbuchitem>();
            kopie->Assign(&f);
            fluege.push_back(std::move(kopie));
        }
        return fluege.size() < 200;
    });
    for (auto _ : state) {
        for (const auto& f : fluege) {
            bool nacht = false;
            try {
                benchmark::DoNotOptimize(CalcNightFlight(*f, nacht));
            } catch (const EQuarnException&) {
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fluege.size()));
}
BENCHMARK(BM_NightPassPerFlight)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Formate = false, .Vorher = [] { Umgebung(); }});
}
