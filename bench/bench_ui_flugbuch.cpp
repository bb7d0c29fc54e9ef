// The logbook tab moving from one month to the next in a logbook of 30
// years: the view model reads the month's legs with their crews, the grid
// builds its rows (credits, colours, totals) and lays them out; and the grid
// painting a month, which asks every visible cell for its text (made from
// the leg each time). Run with QT_QPA_PLATFORM=offscreen.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/Aktuell.h"
#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "ui/Flugbuchframe.h"

#include <QImage>
#include <QPainter>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

TBenchUmgebung& Karriere()
{
    static TBenchUmgebung k({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .Komm = TBenchKomm::Keine, .Melden = true});
    return k;
}

// One step of the month selector: the next month, read, built and laid out.
void BM_FlugbuchMonatWechseln(benchmark::State& state)
{
    Karriere();
    Einstellungen().Anzeige.Crew = true;
    int monat = 0;
    Aktuell().SetAktDay(EncodeDate(kErstesJahr + 10, 1, 15));
    TFlugbuchframe frame;
    frame.resize(1600, 1000);
    frame.show();
    frame.Flugbucheinlesen();
    qint64 zeilen = 0;
    for (auto _ : state) {
        monat = (monat + 1) % (kJahre * 12 - 1);
        Aktuell().SetAktDay(EncodeDate(kErstesJahr + monat / 12, monat % 12 + 1, 15));
        // Lay the rows out as the view would before painting.
        frame.Grid()->doItemsLayout();
        zeilen += frame.Model()->RowCount();
    }
    state.counters["rows_per_month"] = benchmark::Counter(static_cast<double>(zeilen), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlugbuchMonatWechseln)->Unit(benchmark::kMillisecond);

// One full paint of the grid's visible rows, crew column and credits shown.
void BM_FlugbuchMonatZeichnen(benchmark::State& state)
{
    Karriere();
    Einstellungen().Anzeige.Crew = true;
    Einstellungen().Anzeige.LSW = true;
    Einstellungen().Anzeige.PIC = true;
    Aktuell().SetAktDay(EncodeDate(kErstesJahr + 20, 5, 15));
    TFlugbuchframe frame;
    frame.resize(1600, 1000);
    frame.show();
    frame.Flugbucheinlesen();
    QWidget* viewport = frame.Grid()->viewport();
    QImage bild(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&bild);
        viewport->render(&painter);
        benchmark::DoNotOptimize(bild.bits());
    }
}
BENCHMARK(BM_FlugbuchMonatZeichnen)->Unit(benchmark::kMillisecond);

// Every cell's text of a month, as a view asks for it when it paints.
void BM_FlugbuchMonatTexte(benchmark::State& state)
{
    Karriere();
    Einstellungen().Anzeige.Crew = true;
    Aktuell().SetAktDay(EncodeDate(kErstesJahr + 20, 5, 15));
    TFlugbuchframe frame;
    frame.Flugbucheinlesen();
    const TFlugbuchGridModel* model = frame.Model();
    qint64 zellen = 0;
    for (auto _ : state) {
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < TFlugbuchGridModel::kSpalten; ++c)
                benchmark::DoNotOptimize(model->data(model->index(r, c), Qt::DisplayRole));
        zellen += model->rowCount() * TFlugbuchGridModel::kSpalten;
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(zellen), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlugbuchMonatTexte)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets});
}
