// The crew API's duty plan of a month and a month of leg logs, each imported
// with the rotation rebuild it causes, into a generated 30-year logbook.
#include "import/ImpAPIDutyplan.h"
#include "import/LLEGImport.h"

#include "model/FlugList.h"
#include "model/Flugbuchitem.h"
#include "model/FlugbuchService.h"

#include "core/DateTime.h"
#include "core/DialogScript.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The logbook runs from 1994 to the end of 2023; the imports touch months of 2023.
TBenchUmgebung& Umgebung()
{
    // A static local, so the generated logbook is built once, on first use, and shared by both
    // benchmarks and main's report.
    static TBenchUmgebung u({.Heute = EncodeDate(2023, 12, 20), .Komm = TBenchKomm::Leer, .Dialoge = true, .NeuaufbauAb = 0});
    return u;
}

QString Iso(TDateTime t)
{
    // With midnight of 2023-11-01 plus 5/24 this gives "2023-11-01T05:00:00Z"; the "Z" is a
    // literal suffix.
    return ToQDateTime(t).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// A month as the crew API delivers it: 20 duty days of a briefing, two
// flights and a hotel or nothing, the other days off. About 90 events.
QString Dienstplan(int jahr, int monat)
{
    const QDate erster(jahr, monat, 1);
    QStringList tage;
    for (int d = 0; d < erster.daysInMonth(); ++d) {
        const QDate datum = erster.addDays(d);
        const TDateTime tag = FromQDate(datum);
        QStringList ev;
        // Day indices 2, 5, 8 and so on are off. November has ten off days with one event each and
        // twenty duty days with three.
        if (d % 3 == 2) {
            ev << QStringLiteral(R"({"eventCategory":"off","eventDetails":"","wholeDay":true,"startLocation":"FRA"})");
        } else {
            // Day index 3 gives LH106 FRA-MUC and LH107 MUC-FRA.
            const int nr = 100 + 2 * d;
            auto e = [&](const char* kat, const QString& det, const char* von, const char* nach, double ab, double an) {
                // Hours become fractions of a day, so 7.25 ends at 07:15. The details also name
                // the crew list's link.
                return QStringLiteral(R"({"eventCategory":"%1","eventDetails":"%2","startLocation":"%3","endLocation":"%4",)"
                                      R"("startTime":"%5","endTime":"%6","wholeDay":false,)"
                                      R"("_links":{"crewList":{"href":"/crew/%2"}}})")
                    .arg(QLatin1String(kat), det, QLatin1String(von), QLatin1String(nach), Iso(tag + ab / 24), Iso(tag + an / 24));
            };
            ev << e("briefing", QStringLiteral("BRF"), "FRA", "FRA", 5, 6)
               << e("flight", QStringLiteral("LH%1").arg(nr), "FRA", "MUC", 6, 7.25)
               << e("flight", QStringLiteral("LH%1").arg(nr + 1), "MUC", "FRA", 8, 9.25);
        }
        tage << QStringLiteral(R"({"day":"%1","events":[%2]})").arg(datum.toString(Qt::ISODate), ev.join(QLatin1Char(',')));
    }
    return QStringLiteral(R"({"pkNumber":"0470815","rosterDays":[%1]})").arg(tage.join(QStringLiteral(",\n")));
}

QString DienstplanDatei(int jahr, int monat)
{
    const QString name = Umgebung().Datei(QStringLiteral("dutyplan_%1_%2.json").arg(jahr).arg(monat));
    // The file is written only when it is missing, so later runs reuse it.
    if (!QFile::exists(name)) {
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(Dienstplan(jahr, monat).toUtf8());
    }
    return name;
}

// One keyword leg log per flown leg of the month in the logbook, named as the
// portal names them.
QStringList LLEGDateien(int jahr, int monat)
{
    const TDateTime von = EncodeDate(jahr, monat, 1);
    const auto legs = TFlugbuchService::FluegeVonBis(von, EndOfTheMonth(von), false);
    QStringList dateien;
    for (int i = 0; i < legs->Count(); ++i) {
        const TFlugbuchitem* f = legs->GetFlug(i);
        // Only duty legs with a flight number are kept. Layovers are skipped, and so are legs
        // whose shift date lies before the month's first day.
        if (f->Typ != etEinsatz || f->Layover || f->FlugNr().isEmpty() || DateOf(f->SchichtDatum) < von)
            continue;
        // The leg's index in the list keeps two legs of the same day, flight and origin in
        // separate files, e.g. "LLEG231105_7_LH106_FRA.txt".
        const QString name = Umgebung().Datei(QStringLiteral("LLEG%1_%2_%3_%4.txt")
                                                         .arg(ToQDate(f->SchichtDatum).toString(QStringLiteral("yyMMdd")))
                                                         .arg(i)
                                                         .arg(f->FlugNr(), f->Von));
        QFile d(name);
        d.open(QIODevice::WriteOnly);
        // OUT is three minutes after the planned UTC start and IN two minutes before the planned
        // end (3.0 / 1440 is three minutes as a day fraction).
        const TDateTime ab = f->Plan()->UTCStart() + 3.0 / 1440;
        const TDateTime an = f->Plan()->UTCEnde() - 2.0 / 1440;
        // CRLF lines, encoded as Latin-1; opening with WriteOnly rewrites a file left from an
        // earlier run.
        d.write(QStringLiteral("FLIGHT DATE %1\r\nAIRCRAFT REGISTRATION DAIPA\r\nOUT %2\r\nIN %3\r\nLANDING Y\r\n")
                    .arg(ToQDate(f->SchichtDatum).toString(QStringLiteral("ddMMyy")),
                         FormatDateTime(QStringLiteral("hhnn"), ab), FormatDateTime(QStringLiteral("hhnn"), an))
                    .toLatin1());
        dateien << name;
    }
    return dateien;
}

void BM_APIDutyplanMonth(benchmark::State& state)
{
    const QString datei = DienstplanDatei(2023, 11);
    for (auto _ : state) {
        ImportAPIDutyplanFile(datei);
        Umgebung().Dialoge->Clear();
    }
}
BENCHMARK(BM_APIDutyplanMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LLEGMonth(benchmark::State& state)
{
    // The busiest month of 2023 before the duty plan's month.
    QStringList dateien;
    // November is the duty plan's month, so only January to October are searched. The strict
    // comparison keeps the earlier month on a tie.
    for (int m = 1; m <= 10; ++m) {
        QStringList monat = LLEGDateien(2023, m);
        if (monat.size() > dateien.size())
            dateien = monat;
    }
    int gespeichert = 0;
    // The files are made once, outside the timed loop; each iteration imports all of them and then
    // rebuilds.
    for (auto _ : state) {
        // Reset each round, so the counter reports the last iteration's total, not a sum over
        // five.
        gespeichert = 0;
        for (const QString& d : dateien)
            gespeichert += ImportLLEGFile(d).Uebernommen;
        TFlugbuchService::Neuaufbau(true);
    }
    state.counters["files"] = double(dateien.size());
    state.counters["stored"] = gespeichert;
}
BENCHMARK(BM_LLEGMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

int main(int argc, char** argv)
{
    // Vorher runs before any benchmark, so the logbook is built and its size and build time
    // printed outside the timed loops.
    return BenchMain(argc, argv, {.Vorher = [] {
                                      const TBenchUmgebung& u = Umgebung();
                                      std::fprintf(stderr, "logbook of %d rows made in %.1f s\n", u.Ergebnis.Zeilen, u.AufbauSekunden);
                                  }});
}
