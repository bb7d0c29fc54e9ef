// The logbook check and the rotation rebuild on a generated 30-year logbook,
// against the time of simply reading every flugdat row.
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Rebuild.h"

#include "core/Aktuell.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"

#include "tests/model/LogbuchGenerator.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct TUmgebung {
    QTemporaryDir dir;
    std::unique_ptr<TDatacom> datacom;
    std::unique_ptr<TDataPriv> priv;
    std::unique_ptr<TDataCrew> crew;
    logbuchgen::TErgebnis logbuch;

    TUmgebung()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        InitPaths(dir.path());
        Clock::SetFixed(EncodeDate(2024, 6, 15) + 0.5);
        {
            // A common database with the tables the rebuild reads.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
            db.setDatabaseName(dir.filePath(QStringLiteral("Data/quarncomm.s3db")));
            db.open();
            for (const char* t : {"airports", "aircraft", "blz68"})
                CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), nullptr);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
        ProfilHistorie().Clear();
        auto p = std::make_unique<TProfil>();
        p->Datum = EncodeDate(1990, 1, 1);
        p->Firma = QStringLiteral("LH");
        p->Homebase = QStringLiteral("FRA");
        p->Position = QStringLiteral("FO");
        p->Muster = QStringLiteral("A320");
        ProfilHistorie().Add(std::move(p));
        datacom = std::make_unique<TDatacom>();
        priv = std::make_unique<TDataPriv>();
        crew = std::make_unique<TDataCrew>(priv.get());
        logbuchgen::TLogbuchGenerator gen(30);
        logbuch = gen.Schreibe(priv->Connection(), EncodeDate(1994, 7, 1), 30 * 365);
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
    return u;
}

double Lesen()
{
    QElapsedTimer t;
    t.start();
    TSqlQuery q(Umgebung().priv->Connection(), QStringLiteral("select * from flugdat order by Tag, Leg"));
    q.Exec();
    int n = 0;
    while (q.Next())
        n += q.Value(0).isValid();
    benchmark::DoNotOptimize(n);
    return t.nsecsElapsed() / 1e6;
}

void BM_ReadAllFlugdat(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Lesen());
    state.counters["legs"] = Umgebung().logbuch.Legs;
}
BENCHMARK(BM_ReadAllFlugdat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckAndFullRebuild(benchmark::State& state)
{
    for (auto _ : state) {
        CheckDatabase();
        RebuildEinsaetze(true, 0);
    }
    state.counters["legs"] = Umgebung().logbuch.Legs;
}
BENCHMARK(BM_CheckAndFullRebuild)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FullRebuild(benchmark::State& state)
{
    for (auto _ : state)
        RebuildEinsaetze(true, 0);
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RebuildFromFirstOfMonth(benchmark::State& state)
{
    // state.range(0): months before the current one
    const QDate heute = ToQDate(Clock::Date()).addMonths(-static_cast<int>(state.range(0)));
    const TDateTime tag = FromQDate(QDate(heute.year(), heute.month(), 1));
    for (auto _ : state)
        RebuildEinsaetze(true, tag);
}
BENCHMARK(BM_RebuildFromFirstOfMonth)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Umgebung();
    RebuildEinsaetze(true, 0);
    // The ratios asked for, measured once each outside the framework.
    const double lesen = Lesen();
    QElapsedTimer t;
    t.start();
    CheckDatabase();
    RebuildEinsaetze(true, 0);
    const double voll = t.nsecsElapsed() / 1e6;
    t.restart();
    const QDate m = ToQDate(Clock::Date());
    RebuildEinsaetze(true, FromQDate(QDate(m.year(), m.month(), 1)));
    const double monat = t.nsecsElapsed() / 1e6;
    std::printf("legs %d  read all flugdat %.1f ms  check + full rebuild %.1f ms (x%.1f)  rebuild from 1st of month "
                "%.1f ms (x%.2f)\n",
                Umgebung().logbuch.Legs, lesen, voll, voll / lesen, monat, monat / lesen);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
