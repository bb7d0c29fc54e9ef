// The export of the last year of a generated 30-year career (about 20,000
// rows of flugdat, bench/support/PersDbGenerator.h) with the shipped common
// database: the whole run of the export window into an iCalendar file and
// into a workbook, duties read, entries built, file written.
//
// Goals (Release build): the year as iCalendar under 200 ms, as a workbook
// under 300 ms.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "reports/ExportViewModel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// The rotations of the last two years rebuilt, as the export reads them.
struct TUmgebung : TBenchUmgebung {
    TUmgebung()
        : TBenchUmgebung({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .NeuaufbauAb = EncodeDate(kErstesJahr + kJahre - 2, 1, 1)})
    {
        Einstellungen().Path.ICAL = Datei(QStringLiteral("export"));
        Einstellungen().Path.Text = Datei(QStringLiteral("export"));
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
    return BenchMain(argc, argv, {.Formate = false});
}
