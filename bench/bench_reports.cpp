// The printed logbook and the yearly tax evaluation on a generated 30-year
// career (bench/support/PersDbGenerator.h) with the shipped common database.
//
// Goals (Release build): reading the rows and the totals for a printout of
// the whole logbook under 300 ms (the first run also warms the database's
// cache), painting one page under 20 ms, one year's tax evaluation with both
// workbooks under 500 ms.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/DateTime.h"
#include "model/FlugbuchService.h"
#include "reports/Flugbuchdruck.h"
#include "reports/MyPreviewCanvas.h"
#include "reports/SteuernViewModel.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// QUARN_BENCH_ORDNER keeps the generated logbook in a folder between runs,
// so that a run under a profiler need not make it again. The tax evaluation
// reads the rotations of the last year, rebuilt with the December before.
TBenchUmgebung& Umgebung()
{
    static TBenchUmgebung u({.ErstesJahr = kErstesJahr,
                             .Jahre = kJahre,
                             .NeuaufbauAb = EncodeDate(kErstesJahr + kJahre - 2, 12, 1),
                             .OrdnerVorrat = "QUARN_BENCH_ORDNER"});
    return u;
}

// state.range(0): the "BZW" column shown (its credit is looked up per row).
void BM_FlugbuchdruckLaden(benchmark::State& state)
{
    Umgebung();
    TFlugbuchDruck druck;
    druck.Auswahl.BZW = state.range(0) != 0;
    druck.Von = EncodeDate(kErstesJahr, 1, 1);
    druck.Bis = EncodeDate(kErstesJahr + kJahre, 12, 31);
    for (auto _ : state) {
        druck.Lade();
        benchmark::DoNotOptimize(druck.Gesamt().Block);
    }
    state.counters["rows"] = static_cast<double>(druck.FlugList().size());
}
BENCHMARK(BM_FlugbuchdruckLaden)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every row read whole, as the printout read them before it had a read of its own.
void BM_FlugbuchdruckLadenAlleZeilen(benchmark::State& state)
{
    Umgebung();
    TFlugbuchDruck druck;
    druck.Von = EncodeDate(kErstesJahr, 1, 1);
    druck.Bis = EncodeDate(kErstesJahr + kJahre, 12, 31);
    for (auto _ : state) {
        druck.LadeFluege(TFlugbuchService::AlleZeilen());
        benchmark::DoNotOptimize(druck.Gesamt().Block);
    }
}
BENCHMARK(BM_FlugbuchdruckLadenAlleZeilen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FlugbuchdruckSeite(benchmark::State& state)
{
    Umgebung();
    TFlugbuchDruck druck;
    druck.Auswahl.Bemerk = true;
    druck.Von = EncodeDate(kErstesJahr + kJahre - 1, 1, 1);
    druck.Bis = EncodeDate(kErstesJahr + kJahre - 1, 12, 31);
    druck.Lade();
    // A4 printable area at 300 dpi in centimetre mode.
    TMyPreviewCanvas c;
    c.SetMaseinheit(umCentimeter);
    c.pixelsperinchprinter = c.pixelsperinchdevice = 300;
    c.twipX = c.twipY = 300 / 2540.0;
    c.twipMaxX = 18460;
    c.twipMaxY = 28700;
    QImage bild(int(std::ceil(c.twipMaxX * c.twipX)), int(std::ceil(c.twipMaxY * c.twipY)), QImage::Format_RGB32);
    const int seiten = TFlugbuchDruck::Seitenzahl(static_cast<int>(druck.FlugList().size()), 50);
    for (auto _ : state) {
        bild.fill(Qt::white);
        QPainter p(&bild);
        c.SetCanvas(&p);
        druck.Seite(c, 1, seiten, c.twipMaxY, c.twipMaxX);
        c.SetCanvas(nullptr);
    }
}
BENCHMARK(BM_FlugbuchdruckSeite)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SteuerJahr(benchmark::State& state)
{
    Umgebung();
    TSteuernViewModel vm;
    vm.SetJahr(kErstesJahr + kJahre - 1);
    vm.Ort = QStringLiteral("MUC");
    for (auto _ : state)
        vm.Auswerten();
    state.counters["duties"] = static_cast<double>(vm.Report().Fahrten.size());
}
BENCHMARK(BM_SteuerJahr)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Gui});
}
