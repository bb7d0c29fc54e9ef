// The roster tab of a 30-year logbook: building the 25-month chart (the
// rotations of the period read, every one booked on the planning engine with
// its painter, the 760 day columns made) and painting its visible month,
// whose rotations read their legs on first paint; and the paint alone. The
// goal is under 100 ms for building and painting. Run with
// QT_QPA_PLATFORM=offscreen; the logbook and its rotations are made once.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/Aktuell.h"
#include "core/DateTime.h"
#include "model/DataPriv.h"
#include "model/FlugbuchService.h"
#include "model/Planungsmodul.h"
#include "ui/EinsatzPlanViewModel.h"
#include "ui/FrameEinsatzplan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// The logbook with its rotations, as the chart reads them.
struct TKarriereDb : TBenchUmgebung {
    TKarriereDb() : TBenchUmgebung({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .Komm = TBenchKomm::Keine})
    {
        QElapsedTimer t;
        t.start();
        TFlugbuchService::Neuaufbau(true, EncodeDate(kErstesJahr, 1, 1));
        Priv->Checkpoint();
        std::fprintf(stderr, "Logbook of %d years: %d rows of flugdat, rotations rebuilt in %lld ms\n", kJahre,
                     Ergebnis.Zeilen, static_cast<long long>(t.elapsed()));
    }
};

TKarriereDb& Karriere()
{
    static TKarriereDb k;
    return k;
}

struct TTab {
    QWidget Seite;
    TFrameEinsatzplan* Frame = nullptr;

    TTab()
    {
        Seite.resize(1600, 300);
        Seite.show();
        Frame = new TFrameEinsatzplan(&Seite);
        Frame->SetMyParent(&Seite);
        Frame->InitView(new TEinsatzPlanViewModel, true);
        QApplication::processEvents();
    }
};

void Zeichne(TFrameEinsatzplan* f, QImage& bild)
{
    QPainter painter(&bild);
    f->Monatgrid()->PaintCells(painter);
    benchmark::DoNotOptimize(bild.bits());
}

// The chart read and built anew, then its month painted.
void BM_EinsatzplanAufbauenUndZeichnen(benchmark::State& state)
{
    Karriere();
    Aktuell().SetAktDay(EncodeDate(kErstesJahr + 20, 5, 15));
    TTab tab;
    QImage bild(tab.Frame->Monatgrid()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    qint64 rotationen = 0;
    for (auto _ : state) {
        tab.Frame->Reload();
        Zeichne(tab.Frame, bild);
        rotationen += tab.Frame->Planen()->FAList().Count();
    }
    state.counters["rotations"] = benchmark::Counter(static_cast<double>(rotationen), benchmark::Counter::kAvgIterations);
    state.counters["columns"] = tab.Frame->Monatgrid()->ColCount() - 1;
}
BENCHMARK(BM_EinsatzplanAufbauenUndZeichnen)->Unit(benchmark::kMillisecond);

// One paint of the visible month of a chart built already.
void BM_EinsatzplanZeichnen(benchmark::State& state)
{
    Karriere();
    Aktuell().SetAktDay(EncodeDate(kErstesJahr + 20, 5, 15));
    TTab tab;
    QImage bild(tab.Frame->Monatgrid()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Zeichne(tab.Frame, bild);
    for (auto _ : state)
        Zeichne(tab.Frame, bild);
}
BENCHMARK(BM_EinsatzplanZeichnen)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets});
}
