// The total statistics on a generated 30-year career (about 20,000 rows of
// flugdat, bench/support/PersDbGenerator.h) with the shipped common database.
//
// Goals (Release build): the statistics of the whole range (month and year
// entries, nightstops, the month table's sums) and the worker's totals
// without night time together under 1 s; the night pass under 3 ms per flight.
#include "bench/support/PersDbGenerator.h"

#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "reports/FlugCalcThread.h"
#include "reports/Fluganalyse.h"
#include "reports/GesamtStatistikViewModel.h"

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
        // QUARN_BENCH_ORDNER keeps the generated logbook in a folder between
        // runs, so that a run under a profiler need not make it again.
        const QByteArray ordner = qgetenv("QUARN_BENCH_ORDNER");
        const QDir d(ordner.isEmpty() ? dir.path() : QString::fromLocal8Bit(ordner));
        d.mkpath(QStringLiteral("Data"));
        InitPaths(d.path());
        Clock::SetFixed(EncodeDate(kErstesJahr + kJahre, 1, 15) + 0.5);
        Aktuell().SetAktDay(Clock::Date());
        const QString comm = d.filePath(QStringLiteral("Data/quarncomm.s3db"));
        const QString pers = d.filePath(QStringLiteral("Data/quarnpers.s3db"));
        const bool vorhanden = QFile::exists(pers);
        if (!vorhanden && !QFile::copy(QStringLiteral(QUARN_BENCH_COMMDB), comm))
            std::fprintf(stderr, "no shipped common database at %s\n", QUARN_BENCH_COMMDB);
        datacom = std::make_unique<TDatacom>(comm);
        priv = std::make_unique<TDataPriv>(pers);
        crew = std::make_unique<TDataCrew>(priv.get());
        if (!vorhanden) {
            TPersDbOptionen opt;
            opt.ErstesJahr = kErstesJahr;
            opt.Jahre = kJahre;
            TPersDbGenerator(*priv, *crew, opt).Erzeuge();
            priv->Checkpoint();
        }
        SetProfilDatum(Clock::Date());
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Umgebung();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
