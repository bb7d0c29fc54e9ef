// The globe's routes on a generated 30-year career (about 20,000 rows of
// flugdat, bench/support/PersDbGenerator.h) with the shipped common database:
// the routes read through the logbook service, their airports looked up and
// their arcs laid out, as the window does when it opens.
//
// Goal (Release build): under 200 ms, the first opening (an empty airport
// cache) included.

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/Airport.h"
#include "reports/Atmosphaere.h"
#include "reports/EarthViewModel.h"

#include <benchmark/benchmark.h>

namespace {

TBenchUmgebung& Umgebung()
{
    static TBenchUmgebung u;
    return u;
}

void BM_GlobusRouten(benchmark::State& state)
{
    Umgebung();
    size_t routen = 0;
    for (auto _ : state) {
        TAirport::FreeAirportCache();
        TEarthViewModel vm;
        vm.LoadFluege(true, true);
        routen = vm.Routen().size();
        benchmark::DoNotOptimize(routen);
    }
    state.counters["Routen"] = double(routen);
}
BENCHMARK(BM_GlobusRouten)->Unit(benchmark::kMillisecond)->Iterations(5);

// The halo of air, worked out for every frame.
void BM_Atmosphaere(benchmark::State& state)
{
    const TAtmosphaere atmo(QVector3D(0.3f, 0.5f, -3), QVector3D(-0.8f, 0.25f, -1));
    for (auto _ : state)
        benchmark::DoNotOptimize(atmo.Dreiecke(QVector3D(0, 1, 0)).size());
}
BENCHMARK(BM_Atmosphaere)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Formate = false, .Vorher = [] { Umgebung(); }});
}
