// Taking over a spreadsheet logbook of 20 years (about 15,000 legs) into an
// empty personal database: reading the ";" file, storing every leg in one
// transaction, the aircraft types and the rebuild of all rotations.
#include "import/FremdFlugbuch.h"
#include "import/TextDatei.h"

#include "model/DataPriv.h"

#include "core/DateTime.h"
#include "core/DialogScript.h"
#include "core/SqlQuery.h"

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// An empty logbook and the spreadsheet to take over.
struct TUmgebung : TBenchUmgebung {
    // Path of the generated ";" file in the environment's directory, written once when the static
    // environment is first built and read by both the benchmark and Vorher.
    QString datei;
    // Number of legs written by Schreibe. For 2004 to 2023 (7,305 days) it comes to 2,435 cycles
    // of three days, times two duty days, times three legs: 14,610.
    int legs = 0;

    // Jahre = 0 generates no career, so the take-over starts on an empty logbook. Dialoge is the
    // dialog record that is cleared after every run.
    TUmgebung()
        : TBenchUmgebung({.Jahre = 0, .Heute = EncodeDate(2024, 1, 10), .Komm = TBenchKomm::Leer, .Dialoge = true})
    {
        datei = Datei(QStringLiteral("flugbuch.csv"));
        Schreibe();
    }

    // 2004 to 2023: two duty days of three, each FRA-MUC-FRA-HAM, every
    // seventh day a remark with both pilots.
    void Schreibe()
    {
        QString s = QStringLiteral("Datum;FlugNr;Dep;Ab;An;Dest;KZ;Ldg;CP;FO;Bemerkung\r\n");
        const QDate erster(2004, 1, 1);
        for (QDate d = erster; d.year() < 2024; d = d.addDays(1)) {
            const qint64 n = erster.daysTo(d);
            // n counts days from 1 Jan 2004, so the day with n = 2 (3 Jan) is the first day off,
            // and every third day after it.
            if (n % 3 == 2)
                continue;
            const QString tag = d.toString(QStringLiteral("dd.MM.yyyy"));
            // Only days with n divisible by 7 (1 Jan 2004 among them) carry crew names. All other
            // rows leave CP and FO empty.
            const QString cp = n % 7 == 0 ? QStringLiteral("MEIER") : QString();
            const QString fo = n % 7 == 0 ? QStringLiteral("BAUER") : QString();
            const char* strecke[][4] = {{"FRA", "06:00", "07:10", "MUC"}, {"MUC", "08:00", "09:10", "FRA"},
                                        {"FRA", "10:30", "11:30", "HAM"}};
            for (int i = 0; i < 3; ++i) {
                // The multi-argument arg fills %3 to %8 in one pass, and the final arg fills %9.
                // The first leg of 1 Jan 2004 thus reads
                // 01.01.2004;LH100;FRA;06:00;07:10;MUC;…;Leg 1.
                s += QStringLiteral("%1;LH%2;%3;%4;%5;%6;D-AI BC;x;%7;%8;Leg %9\r\n")
                         .arg(tag)
                         .arg(100 + i)
                         .arg(QLatin1String(strecke[i][0]), QLatin1String(strecke[i][1]), QLatin1String(strecke[i][2]),
                              QLatin1String(strecke[i][3]), cp, fo)
                         .arg(i + 1);
                ++legs;
            }
        }
        QFile f(datei);
        f.open(QIODevice::WriteOnly);
        // Written as Latin-1, matching QString::fromLatin1 in Vorher.
        f.write(s.toLatin1());
    }

    void Leeren()
    {
        // Both tables are emptied before every iteration, so each take-over stores into an empty
        // logbook again.
        SqlExec(Priv->Connection(), QStringLiteral("delete from flugdat"));
        SqlExec(Priv->Connection(), QStringLiteral("delete from flugbuch"));
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
    return u;
}

void BM_SpreadsheetTakeOver20Years(benchmark::State& state)
{
    TUmgebung& u = Umgebung();
    for (auto _ : state) {
        // The emptying is kept out of the measured time.
        state.PauseTiming();
        u.Leeren();
        state.ResumeTiming();
        if (!ImportExceldatei(u.datei))
            state.SkipWithError("take-over failed");
        u.Dialoge->Clear();
    }
    // This is the count written to the file, not a count read back from the database.
    state.counters["legs"] = u.legs;
}
BENCHMARK(BM_SpreadsheetTakeOver20Years)->Unit(benchmark::kMillisecond)->Iterations(3);

// Where the time goes, once.
void Vorher()
{
    TUmgebung& u = Umgebung();
    QElapsedTimer t;
    t.start();
    QFile f(u.datei);
    f.open(QIODevice::ReadOnly);
    // Each stage is timed on its own, in the order the take-over runs them: split on ";", map,
    // store, types, rebuild.
    const QList<QStringList> zeilen = TTextDatei::Tabelle(QString::fromLatin1(f.readAll()), QLatin1Char(';'));
    const double lesen = t.nsecsElapsed() / 1e6;
    t.restart();
    const std::vector<TFremdFlug> fluege = FluegeExcel(zeilen, NormiereFlughafen);
    const double abbilden = t.nsecsElapsed() / 1e6;
    std::vector<TDienstplanEintrag> eintraege;
    // Entries hold raw pointers into fluege, which keeps ownership and must outlive
    // SpeichereFluege.
    for (const TFremdFlug& fl : fluege)
        eintraege.push_back({fl.Flug.get(), false, {}});
    t.restart();
    TFlugbuchService::SpeichereFluege(eintraege);
    const double speichern = t.nsecsElapsed() / 1e6;
    t.restart();
    TFlugbuchService::PruefeMuster(false);
    const double muster = t.nsecsElapsed() / 1e6;
    t.restart();
    // The logbook is left filled here. The benchmark's Leeren empties it again before its first
    // run.
    TFlugbuchService::Neuaufbau(true);
    std::fprintf(stderr, "read %.0f ms, map %.0f ms, store %.0f ms, types %.0f ms, rebuild %.0f ms\n", lesen,
                 abbilden, speichern, muster, t.nsecsElapsed() / 1e6);
}

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Formate = false, .Vorher = Vorher});
}
