// The iCal roster import with its rotation rebuild on a generated 30-year
// personal database: one month of about 80 events, and the rosters of a year.
#include "import/IcalImport.h"

#include "model/FlugbuchService.h"

#include "core/DateTime.h"
#include "core/DialogScript.h"

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The logbook runs from 1994 to the end of 2023; the rosters replace months of 2023.
TBenchUmgebung& Umgebung()
{
    // Heute lies in late December 2023, after the months the rosters replace. NeuaufbauAb = 0 is
    // passed as a value of its own, beside the defaults the other options keep.
    static TBenchUmgebung u({.Heute = EncodeDate(2023, 12, 20), .Komm = TBenchKomm::Leer, .Dialoge = true, .NeuaufbauAb = 0});
    return u;
}

QString Z(TDateTime t)
{
    // The quoted T and Z are literal text around the date and time, giving the iCalendar basic
    // form yyyyMMddTHHmmssZ.
    return ToQDateTime(t).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QString Ereignis(TDateTime von, TDateTime bis, const QString& summary, const QString& kategorie,
                 const QString& beschreibung = QString())
{
    QString s = QStringLiteral("BEGIN:VEVENT\r\nDTSTART:") + Z(von) + QStringLiteral("\r\nDTEND:") + Z(bis)
                + QStringLiteral("\r\nSUMMARY:") + summary + QStringLiteral("\r\n");
    // CATEGORIES and DESCRIPTION lines are only written when given, so check-in and check-out
    // events carry no DESCRIPTION.
    if (!kategorie.isEmpty())
        s += QStringLiteral("CATEGORIES:") + kategorie + QStringLiteral("\r\n");
    if (!beschreibung.isEmpty())
        s += QStringLiteral("DESCRIPTION:") + beschreibung + QStringLiteral("\r\n");
    return s + QStringLiteral("END:VEVENT\r\n");
}

// A month as the portal writes it: 20 duty days of check-in, two flights with
// their crew and check-out, the other days off. About 80 events.
QString Monatsplan(int jahr, int monat)
{
    // \\n and \\, put backslash-n and backslash-comma into the text, the iCalendar escapes for a
    // line break and a comma in a value.
    const QString crew = QStringLiteral("Cockpit:\\nCP: MEIER\\, HANS (12345)\\nFO: MUSTERMANN\\, MAX (0470815)"
                                        "\\nCabin:\\nPU: KLEIN\\, ANNA (34567)\\nFB: LANG\\, EVA (45678)");
    QString s = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Crew Portal//DE\r\n");
    const QDate erster(jahr, monat, 1);
    for (int d = 0; d < erster.daysInMonth(); ++d) {
        const TDateTime tag = FromQDate(erster.addDays(d));
        // Days off are all-day events whose DTEND is the following date, the exclusive end of a
        // one-day event. November 2023 has 10 of them (d = 2, 5, …, 29).
        if (d % 3 == 2) {
            s += QStringLiteral("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:") + erster.addDays(d).toString(QStringLiteral("yyyyMMdd"))
                 + QStringLiteral("\r\nDTEND;VALUE=DATE:") + erster.addDays(d + 1).toString(QStringLiteral("yyyyMMdd"))
                 + QStringLiteral("\r\nSUMMARY:OFF\r\nEND:VEVENT\r\n");
            continue;
        }
        // d = 0 gives LH100 and LH101, d = 1 gives LH102 and LH103.
        const int nr = 100 + 2 * d;
        // Times are day fractions: 5.0/24 is 05:00, 7.25/24 is 07:15, 9.75/24 is 09:45. Check-in
        // and check-out have zero length. November thus has 20 × 4 + 10 = 90 events, 40 of them
        // flights.
        s += Ereignis(tag + 5.0 / 24, tag + 5.0 / 24, QStringLiteral("C/I"), QStringLiteral("DP-C/I"));
        s += Ereignis(tag + 6.0 / 24, tag + 7.25 / 24, QStringLiteral("LH%1: FRA-MUC").arg(nr), QStringLiteral("DP-FLT"), crew);
        s += Ereignis(tag + 8.0 / 24, tag + 9.25 / 24, QStringLiteral("LH%1: MUC-FRA").arg(nr + 1), QStringLiteral("DP-FLT"), crew);
        s += Ereignis(tag + 9.75 / 24, tag + 9.75 / 24, QStringLiteral("C/O"), QStringLiteral("DP-C/O"));
    }
    return s + QStringLiteral("END:VCALENDAR\r\n");
}

QString Datei(int jahr, int monat)
{
    const QString name = Umgebung().Datei(QStringLiteral("roster_%1_%2.ics").arg(jahr).arg(monat));
    // A roster file is only written when absent, so repeated calls and later runs reuse the same
    // file.
    if (!QFile::exists(name)) {
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(Monatsplan(jahr, monat).toUtf8());
    }
    return name;
}

// The import command: every file, then the rebuild from the earliest changed day.
void Importieren(const QStringList& dateien)
{
    // Every file is imported before a single rebuild, so a year costs one rebuild, not twelve.
    for (const QString& d : dateien)
        ImportIcalFile(d);
    TFlugbuchService::Neuaufbau(true);
    Umgebung().Dialoge->Clear();
}

void BM_ImportMonth(benchmark::State& state)
{
    const QStringList dateien{Datei(2023, 11)};
    for (auto _ : state)
        Importieren(dateien);
    // Ergebnis.Zeilen is the generated logbook's row count, the figure Vorher prints as made.
    state.counters["legs"] = Umgebung().Ergebnis.Zeilen;
}
BENCHMARK(BM_ImportMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportYear(benchmark::State& state)
{
    QStringList dateien;
    // Twelve files, one per month of 2023. Each iteration imports the same months again.
    for (int m = 1; m <= 12; ++m)
        dateien << Datei(2023, m);
    for (auto _ : state)
        Importieren(dateien);
}
BENCHMARK(BM_ImportYear)->Unit(benchmark::kMillisecond)->Iterations(2);

// Where the time of one month's import goes, once.
void Vorher()
{
    const TBenchUmgebung& u = Umgebung();
    std::fprintf(stderr, "logbook of %d rows made in %.1f s\n", u.Ergebnis.Zeilen, u.AufbauSekunden);
    const QString d = Datei(2023, 11);
    QElapsedTimer t;
    t.start();
    ImportIcalFile(d);
    const double imp = t.nsecsElapsed() / 1e6;
    // The day the pending rebuild starts from is read before the rebuild runs, for the printout.
    const TDateTime ab = TFlugbuchService::OffenerNeuaufbau();
    t.restart();
    TFlugbuchService::Neuaufbau(true);
    std::fprintf(stderr, "one month: import %.1f ms, rebuild from %s %.1f ms\n", imp, qPrintable(ToQDate(ab).toString()),
                 t.nsecsElapsed() / 1e6);
    u.Dialoge->Clear();
}

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Formate = false, .Vorher = Vorher});
}
