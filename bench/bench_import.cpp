// The iCal roster import with its rotation rebuild on a generated 30-year
// personal database: one month of about 80 events, and the rosters of a year.
#include "import/IcalImport.h"

#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Rebuild.h"

#include "core/Aktuell.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/DialogScript.h"
#include "core/Pfade.h"

#include "bench/support/PersDbGenerator.h"
#include "model/FlugbuchService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct TUmgebung {
    QTemporaryDir dir;
    TDialogScript dialoge;
    std::unique_ptr<TDatacom> datacom;
    std::unique_ptr<TDataPriv> priv;
    std::unique_ptr<TDataCrew> crew;
    TPersDbErgebnis logbuch;

    TUmgebung()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        InitPaths(dir.path());
        // The logbook runs from 1994 to the end of 2023; the rosters replace months of 2023.
        Clock::SetFixed(EncodeDate(2023, 12, 20) + 0.5);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
            db.setDatabaseName(dir.filePath(QStringLiteral("Data/quarncomm.s3db")));
            db.open();
            for (const char* t : {"airports", "aircraft", "blz68"})
                CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), nullptr);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
        datacom = std::make_unique<TDatacom>();
        priv = std::make_unique<TDataPriv>();
        crew = std::make_unique<TDataCrew>(priv.get());
        TPersDbOptionen opt;
        opt.ErstesJahr = 1994;
        opt.Jahre = 30;
        logbuch = TPersDbGenerator(*priv, *crew, opt).Erzeuge();
        RebuildEinsaetze(true, 0);
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
    return u;
}

QString Z(TDateTime t)
{
    return ToQDateTime(t).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QString Ereignis(TDateTime von, TDateTime bis, const QString& summary, const QString& kategorie,
                 const QString& beschreibung = QString())
{
    QString s = QStringLiteral("BEGIN:VEVENT\r\nDTSTART:") + Z(von) + QStringLiteral("\r\nDTEND:") + Z(bis)
                + QStringLiteral("\r\nSUMMARY:") + summary + QStringLiteral("\r\n");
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
    const QString crew = QStringLiteral("Cockpit:\\nCP: MEIER\\, HANS (12345)\\nFO: MUSTERMANN\\, MAX (0470815)"
                                        "\\nCabin:\\nPU: KLEIN\\, ANNA (34567)\\nFB: LANG\\, EVA (45678)");
    QString s = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Crew Portal//DE\r\n");
    const QDate erster(jahr, monat, 1);
    for (int d = 0; d < erster.daysInMonth(); ++d) {
        const TDateTime tag = FromQDate(erster.addDays(d));
        if (d % 3 == 2) {
            s += QStringLiteral("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:") + erster.addDays(d).toString(QStringLiteral("yyyyMMdd"))
                 + QStringLiteral("\r\nDTEND;VALUE=DATE:") + erster.addDays(d + 1).toString(QStringLiteral("yyyyMMdd"))
                 + QStringLiteral("\r\nSUMMARY:OFF\r\nEND:VEVENT\r\n");
            continue;
        }
        const int nr = 100 + 2 * d;
        s += Ereignis(tag + 5.0 / 24, tag + 5.0 / 24, QStringLiteral("C/I"), QStringLiteral("DP-C/I"));
        s += Ereignis(tag + 6.0 / 24, tag + 7.25 / 24, QStringLiteral("LH%1: FRA-MUC").arg(nr), QStringLiteral("DP-FLT"), crew);
        s += Ereignis(tag + 8.0 / 24, tag + 9.25 / 24, QStringLiteral("LH%1: MUC-FRA").arg(nr + 1), QStringLiteral("DP-FLT"), crew);
        s += Ereignis(tag + 9.75 / 24, tag + 9.75 / 24, QStringLiteral("C/O"), QStringLiteral("DP-C/O"));
    }
    return s + QStringLiteral("END:VCALENDAR\r\n");
}

QString Datei(int jahr, int monat)
{
    const QString name = Umgebung().dir.filePath(QStringLiteral("roster_%1_%2.ics").arg(jahr).arg(monat));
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
    for (const QString& d : dateien)
        ImportIcalFile(d);
    TFlugbuchService::Neuaufbau(true);
    Umgebung().dialoge.Clear();
}

void BM_ImportMonth(benchmark::State& state)
{
    const QStringList dateien{Datei(2023, 11)};
    for (auto _ : state)
        Importieren(dateien);
    state.counters["legs"] = Umgebung().logbuch.Zeilen;
}
BENCHMARK(BM_ImportMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportYear(benchmark::State& state)
{
    QStringList dateien;
    for (int m = 1; m <= 12; ++m)
        dateien << Datei(2023, m);
    for (auto _ : state)
        Importieren(dateien);
}
BENCHMARK(BM_ImportYear)->Unit(benchmark::kMillisecond)->Iterations(2);

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QElapsedTimer t;
    t.start();
    Umgebung();
    std::fprintf(stderr, "logbook of %d rows made in %.1f s\n", Umgebung().logbuch.Zeilen, t.nsecsElapsed() / 1e9);
    {
        const QString d = Datei(2023, 11);
        t.restart();
        ImportIcalFile(d);
        const double imp = t.nsecsElapsed() / 1e6;
        const TDateTime ab = TFlugbuchService::OffenerNeuaufbau();
        t.restart();
        TFlugbuchService::Neuaufbau(true);
        std::fprintf(stderr, "one month: import %.1f ms, rebuild from %s %.1f ms\n", imp,
                     qPrintable(ToQDate(ab).toString()), t.nsecsElapsed() / 1e6);
        Umgebung().dialoge.Clear();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
