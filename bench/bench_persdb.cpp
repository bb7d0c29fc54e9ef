// The personal database at the size of a whole career: reading one month of
// the logbook with its crews, as the month views do, and writing the
// database (the generator's speed).
//
// The 30-year database is generated once per run into a temporary folder;
// its figures are printed before the first benchmark.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/DateTime.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// The database of 30 years, made on first use and kept for the run.
struct TKarriereDb : TBenchUmgebung {
    qint64 Bytes = 0;

    TKarriereDb() : TBenchUmgebung({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .Komm = TBenchKomm::Keine})
    {
        Bytes = QFileInfo(Datei(QStringLiteral("Data/quarnpers.s3db"))).size();
        const TPersDbErgebnis& e = Ergebnis;
        std::fprintf(stderr,
                     "Personal database of %d years: generated in %.2f s, %.1f MB\n"
                     "  flugdat rows %d: flown legs %d (deadhead %d), layover rows %d, whole days %d, other duties %d\n"
                     "  flugcrew rows %d for %d flights, crew members %d\n",
                     kJahre, Sekunden, Bytes / 1048576.0, e.Zeilen, e.Legs, e.Deadhead, e.Layover, e.GanzeTage,
                     e.Dienste, e.CrewZeilen, e.FluegeMitCrew, e.CrewMitglieder);
    }
};

TKarriereDb& Karriere()
{
    static TKarriereDb k;
    return k;
}

// One month of the logbook with its crews. Each iteration reads another
// month (the preload of a month is kept while it does not change, and a view
// moving from month to month reads each one afresh).
void BM_MonatMitCrewLesen(benchmark::State& state)
{
    TKarriereDb& k = Karriere();
    int monat = 0;
    qint64 legs = 0;
    qint64 crews = 0;
    for (auto _ : state) {
        monat = (monat + 37) % (kJahre * 12);
        TPersDbMonat m = LeseMonat(*k.Priv, *k.Crew, kErstesJahr + monat / 12, monat % 12 + 1);
        legs += static_cast<qint64>(m.Legs.size());
        crews += m.LegsMitCrew;
        benchmark::DoNotOptimize(m.CrewMitglieder);
    }
    state.counters["legs_per_month"] = benchmark::Counter(static_cast<double>(legs), benchmark::Counter::kAvgIterations);
    state.counters["crewlists_per_month"] = benchmark::Counter(static_cast<double>(crews), benchmark::Counter::kAvgIterations);
    state.counters["db_rows"] = k.Ergebnis.Zeilen;
    state.counters["db_legs"] = k.Ergebnis.Legs;
    state.counters["db_MB"] = k.Bytes / 1048576.0;
    state.counters["gen_s"] = k.Sekunden;
}
BENCHMARK(BM_MonatMitCrewLesen)->Unit(benchmark::kMillisecond);

// Writing the database: one year of legs and crews through the modules.
void BM_Erzeugen(benchmark::State& state)
{
    const int jahre = static_cast<int>(state.range(0));
    qint64 zeilen = 0;
    for (auto _ : state) {
        QTemporaryDir ordner;
        TDataPriv priv(QDir(ordner.path()).filePath(QStringLiteral("quarnpers.s3db")));
        TDataCrew crew(&priv);
        TPersDbOptionen opt;
        opt.ErstesJahr = kErstesJahr;
        opt.Jahre = jahre;
        zeilen += TPersDbGenerator(priv, crew, opt).Erzeuge().Zeilen;
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(zeilen), benchmark::Counter::kAvgIterations);
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(zeilen), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Erzeugen)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv);
}
