// The logbook check and the rotation rebuild on a generated 30-year career
// (about 20,000 rows of flugdat, bench/support/PersDbGenerator.h) with the shipped
// common database, against the time of simply reading every flugdat row.
//
// Goals: the whole check with the rebuild of everything at most 5 times the
// plain read of every leg in the same run (with and without the expense
// account), a rebuild from the first day of the month under 100 ms. Run a
// Release build; the summary before the benchmarks prints the ratios.
// The expense account is measured both ways: inactive, and active from the
// first year on (the rebuild then enters the allowances of every rotation).
// A check starts from an empty log and its time includes writing back the
// pages it wrote into the file.
//
//   QUARN_BENCH_PERSDB=/tmp/pers.s3db   keeps the generated logbook there and
//                                       uses it in later runs
//   QUARN_BENCH_HASH=1                  only runs the check on the logbook,
//                                       without and with the expense account,
//                                       and prints a content hash of every
//                                       table after each: a faster check must
//                                       print the same
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "model/DataPriv.h"
#include "model/FlugbuchPruefung.h"
#include "model/Rebuild.h"

#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "core/SqlQuery.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// Today: the first working days after the generated career.
TBenchUmgebung& Umgebung()
{
    static TBenchUmgebung u({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .DateiVorrat = "QUARN_BENCH_PERSDB"});
    return u;
}

void Spesenkonto(bool aktiv)
{
    Einstellungen().Spesen.Start = aktiv ? EncodeDate(kErstesJahr, 1, 1) : 0;
}

// Writes the log back into the file, as SQLite does on its own once the
// log has grown to a thousand pages.
void Rueckschreiben()
{
    TSqlQuery q(Umgebung().Priv->Connection(), QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    q.Exec();
    q.Finish();
}

// The plain read the check is measured against: every row of flugdat
// becomes a leg, as the program reads a logbook (TFlugdatLeser).
double Lesen()
{
    QElapsedTimer t;
    t.start();
    TDataPriv& priv = *Umgebung().Priv;
    TSqlQuery q(priv.Connection(), QStringLiteral("select * from flugdat order by Tag, Leg"));
    q.ForwardOnly().Exec();
    const TFlugdatLeser leser(priv, q);
    int n = 0;
    while (q.Next())
        n += leser.Lies()->Leg;
    benchmark::DoNotOptimize(n);
    return t.nsecsElapsed() / 1e6;
}

TDateTime ErsterDesMonats(int monateZurueck)
{
    const QDate m = ToQDate(Clock::Date()).addMonths(-monateZurueck);
    return FromQDate(QDate(m.year(), m.month(), 1));
}

void BM_ReadAllFlugdat(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Lesen());
    state.counters["legs"] = Umgebung().Ergebnis.Zeilen;
}
BENCHMARK(BM_ReadAllFlugdat)->Unit(benchmark::kMillisecond)->Iterations(3);

// state.range(0): expense account active. The counter "ratio" is the check
// against the plain read, both measured in this run (best iteration each).
void BM_CheckAndFullRebuild(benchmark::State& state)
{
    Spesenkonto(state.range(0) != 0);
    double pruefung = 1e300, lesen = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        Umgebung().Priv->Checkpoint();   // as in the summary below
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(FlugbuchPruefungAusfuehren());
        Rueckschreiben();
        pruefung = std::min(pruefung, t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        lesen = std::min(lesen, Lesen());
        state.ResumeTiming();
    }
    state.counters["read_ms"] = lesen;
    state.counters["ratio"] = pruefung / lesen;
}
BENCHMARK(BM_CheckAndFullRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullRebuild(benchmark::State& state)
{
    Spesenkonto(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(RebuildEinsaetze(true, 0));
}
BENCHMARK(BM_FullRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// state.range(0): months before the current one; state.range(1): expense account active
void BM_RebuildFromFirstOfMonth(benchmark::State& state)
{
    Spesenkonto(state.range(1) != 0);
    const TDateTime tag = ErsterDesMonats(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RebuildEinsaetze(true, tag));
}
BENCHMARK(BM_RebuildFromFirstOfMonth)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({120, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The best of three runs, in milliseconds.
template<class F>
double Bestzeit(F f)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// The ratios asked for, and the steps of the check one by one. The read and
// the two checks take turns, five rounds, and the best time of each counts:
// a busy moment of the machine then falls on all of them alike.
void Zusammenfassung()
{
    TBenchUmgebung& u = Umgebung();
    Spesenkonto(false);
    std::printf("  steps: VACUUM %.1f (the check runs it only when a quarter of the file is free)  CheckMuster %.1f  "
                "CheckCrewFkt %.1f  FillPICZeiten %.1f  KorrigiereEintraege %.1f  full rebuild %.1f  (ms)\n",
                Bestzeit([] { Umgebung().Priv->Shrink(); }), Bestzeit([] { CheckMuster(false); }),
                Bestzeit([] { CheckCrewFkt(false); }), Bestzeit(FillPICZeiten), Bestzeit([] { KorrigiereEintraege(false); }),
                Bestzeit([] { RebuildEinsaetze(true, 0); }));
    // Each step starts from an empty log and pays for writing back what it
    // wrote: SQLite does that at the commit that fills the log, which would
    // otherwise fall on whichever step came second and make it pay for the
    // one before.
    auto einmal = [](auto f) {
        Umgebung().Priv->Checkpoint();
        QElapsedTimer t;
        t.start();
        f();
        Rueckschreiben();
        return t.nsecsElapsed() / 1e6;
    };
    double lesen = 1e300, voll[2] = {1e300, 1e300}, monat[2] = {1e300, 1e300};
    for (int runde = 0; runde < 5; ++runde) {
        lesen = std::min(lesen, einmal(Lesen));
        for (bool aktiv : {false, true}) {
            Spesenkonto(aktiv);
            voll[aktiv] = std::min(voll[aktiv], einmal(FlugbuchPruefungAusfuehren));
            monat[aktiv] = std::min(monat[aktiv], einmal([] { RebuildEinsaetze(true, ErsterDesMonats(0)); }));
        }
    }
    std::printf("flugdat rows %d (flown legs %d)  read all flugdat as legs %.1f ms  (best of 5 rounds each)\n", u.Ergebnis.Zeilen,
                u.Ergebnis.Legs, lesen);
    for (bool aktiv : {false, true})
        std::printf("expense account %-8s  check + full rebuild %7.1f ms  ratio to the read %.2f (goal: at most 5)  "
                    "rebuild from 1st of month %6.1f ms\n",
                    aktiv ? "active" : "inactive", voll[aktiv], voll[aktiv] / lesen, monat[aktiv]);
    std::fflush(stdout);
}

// A content hash of every table of the personal database: the rows as
// SQLite quotes them (so that 1, 1.0 and '1' differ), sorted, so that only
// stored values count, not the order in which rows were written.
QString Inhaltshash(const QSqlDatabase& db)
{
    QStringList tabellen;
    {
        TSqlQuery q(db, QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
        q.Exec();
        while (q.Next())
            tabellen << q.Value(0).toString();
    }
    QCryptographicHash gesamt(QCryptographicHash::Sha256);
    QStringList teile;
    for (const QString& t : std::as_const(tabellen)) {
        QStringList spalten;
        {
            TSqlQuery q(db, QStringLiteral("select name from pragma_table_info('%1')").arg(t));
            q.Exec();
            while (q.Next())
                spalten << QStringLiteral("quote(\"%1\")").arg(q.Value(0).toString());
        }
        QStringList zeilen;
        TSqlQuery q(db, QStringLiteral("select %1 from \"%2\"").arg(spalten.join(QStringLiteral(" || '|' || ")), t));
        q.Exec();
        while (q.Next())
            zeilen << q.Value(0).toString();
        zeilen.sort();
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString& z : std::as_const(zeilen)) {
            h.addData(z.toUtf8());
            h.addData("\n");
        }
        gesamt.addData(h.result());
        teile << QStringLiteral("%1:%2:%3").arg(t).arg(zeilen.size()).arg(QString::fromLatin1(h.result().toHex().left(12)));
    }
    return QString::fromLatin1(gesamt.result().toHex().left(16)) + QStringLiteral("  ") + teile.join(QLatin1Char(' '));
}

// QUARN_BENCH_HASH set: runs the check with the full rebuild on the freshly
// generated logbook, without and then with the expense account, and prints
// the content hash after each; a faster check must give the same hashes.
void Inhaltspruefung()
{
    Umgebung();
    for (bool aktiv : {false, true}) {
        Spesenkonto(aktiv);
        FlugbuchPruefungAusfuehren();
        std::printf("expense account %-8s  content %s\n", aktiv ? "active" : "inactive",
                    qPrintable(Inhaltshash(Umgebung().Priv->Connection())));
    }
    std::fflush(stdout);
}

// The first rebuild writes every rotation; the ones measured replace them.
void Vorbereiten()
{
    Umgebung();
    RebuildEinsaetze(true, 0);
    Zusammenfassung();
}

}   // namespace

int main(int argc, char** argv)
{
    const bool hash = qEnvironmentVariableIsSet("QUARN_BENCH_HASH");
    return BenchMain(argc, argv, {.Formate = false, .Messen = !hash, .Vorher = hash ? Inhaltspruefung : Vorbereiten});
}
