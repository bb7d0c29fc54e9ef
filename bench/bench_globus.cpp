// The globe's routes on a generated 30-year career (about 20,000 rows of
// flugdat, bench/support/PersDbGenerator.h) with the shipped common database:
// the routes read through the logbook service, their airports looked up and
// their arcs laid out, as the window does when it opens.
//
// Goal (Release build): under 200 ms, the first opening (an empty airport
// cache) included.

#include "bench/support/PersDbGenerator.h"

#include "core/Airport.h"
#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "reports/Atmosphaere.h"
#include "reports/EarthViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

struct TUmgebung {
    QTemporaryDir dir;
    std::unique_ptr<TDatacom> datacom;
    std::unique_ptr<TDataPriv> priv;
    std::unique_ptr<TDataCrew> crew;

    TUmgebung()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        InitPaths(dir.path());
        Clock::SetFixed(EncodeDate(kErstesJahr + kJahre, 1, 15) + 0.5);
        Aktuell().SetAktDay(Clock::Date());
        const QString comm = QDir(dir.path()).filePath(QStringLiteral("Data/quarncomm.s3db"));
        if (!QFile::copy(QStringLiteral(QUARN_BENCH_COMMDB), comm))
            std::fprintf(stderr, "no shipped common database at %s\n", QUARN_BENCH_COMMDB);
        datacom = std::make_unique<TDatacom>(comm);
        priv = std::make_unique<TDataPriv>(QDir(dir.path()).filePath(QStringLiteral("Data/quarnpers.s3db")));
        crew = std::make_unique<TDataCrew>(priv.get());
        TPersDbOptionen opt;
        opt.ErstesJahr = kErstesJahr;
        opt.Jahre = kJahre;
        TPersDbGenerator(*priv, *crew, opt).Erzeuge();
        priv->Checkpoint();
        SetProfilDatum(Clock::Date());
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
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
    qputenv("TZ", "UTC");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Umgebung();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
