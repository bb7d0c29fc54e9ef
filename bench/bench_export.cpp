// The export of the last year of a generated 30-year career (about 20,000
// rows of flugdat, bench/support/PersDbGenerator.h) with the shipped common
// database: the whole run of the export window into an iCalendar file and
// into a workbook, duties read, entries built, file written.
//
// Goals (Release build): the year as iCalendar under 200 ms, as a workbook
// under 300 ms.
#include "bench/support/PersDbGenerator.h"
#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Rebuild.h"
#include "reports/ExportViewModel.h"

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
        RebuildEinsaetze(true, EncodeDate(kErstesJahr + kJahre - 2, 1, 1));
        Einstellungen().Path.ICAL = dir.filePath(QStringLiteral("export"));
        Einstellungen().Path.Text = dir.filePath(QStringLiteral("export"));
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
    return u;
}

void Lauf(benchmark::State& state, int typ)
{
    Umgebung();
    Einstellungen().Export = {};
    Einstellungen().Export.Typ = typ;
    const int jahr = kErstesJahr + kJahre - 1;
    for (auto _ : state) {
        TExportViewModel vm;
        vm.SetexpVondate(EncodeDate(jahr, 1, 1));
        vm.SetexpBisdate(EncodeDate(jahr, 12, 31));
        TExportParam p;
        p.von = vm.expVondate();
        p.bis = vm.expBisdate();
        p.fname = QStringLiteral("quarn Y%1.ics").arg(jahr);
        if (!vm.ExportCal(p))
            state.SkipWithError(qPrintable(vm.Fehler()));
    }
}

void BM_ExportJahrICal(benchmark::State& state)
{
    Lauf(state, TExportViewModel::ZielICAL);
}
BENCHMARK(BM_ExportJahrICal)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportJahrExcel(benchmark::State& state)
{
    Lauf(state, TExportViewModel::ZielExcel);
}
BENCHMARK(BM_ExportJahrExcel)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
