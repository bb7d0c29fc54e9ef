// A duty-plan job announcing a month's rotations: 120 follow-up leg jobs
// (crew-API leg logs) made from their legs and added to a run's list, which
// keeps itself sorted and free of duplicates; and the same through the
// window "Crewportal", whose job list is drawn anew. Goal: under 100 ms in a
// Release build.
#include "online/DateiWeb.h"
#include "online/OpenAPIToDo.h"
#include "online/ToDoItem.h"
#include "ui/IEOnlineform.h"

#include "bench/support/BenchMain.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

std::vector<std::unique_ptr<TFlugbuchitem>> Legs()
{
    std::vector<std::unique_ptr<TFlugbuchitem>> legs;
    for (int i = 0; i < 120; ++i) {
        auto f = std::make_unique<TFlugbuchitem>();
        f->SetFlugNr(QStringLiteral("LH%1").arg(400 + i % 40));
        f->Von = QStringLiteral("FRA");
        f->Nach = QStringLiteral("JFK");
        f->Plan()->SetUTCStart(EncodeDate(2021, 1, 1 + i % 28) + (i % 5) / 10.0);
        legs.push_back(std::move(f));
    }
    return legs;
}

void BM_FolgejobsHinzufuegen(benchmark::State& state)
{
    const auto legs = Legs();
    TApiZugang zugang;
    for (auto _ : state) {
        TToDoListe liste;
        for (const auto& f : legs) {
            std::unique_ptr<TToDoItem> job = std::make_unique<TAPILLEG>(&zugang);
            job->SetFlug(f.get());
            liste.Add(job);
        }
        benchmark::DoNotOptimize(liste.Count());
    }
}
BENCHMARK(BM_FolgejobsHinzufuegen)->Unit(benchmark::kMillisecond);

// The window's part: the jobs arrive one by one through the view model, and
// the list is drawn once they are in.
void BM_FolgejobsImFenster(benchmark::State& state)
{
    const auto legs = Legs();
    TDateiWeb web;
    TIEOnlineform form(nullptr, &web);
    form.ViewModel()->AnmeldeJob = nullptr;
    form.show();
    TApiZugang zugang;
    for (auto _ : state) {
        state.PauseTiming();
        form.ViewModel()->ToDoListe().Clear();
        form.ReloadList();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (const auto& f : legs) {
            std::unique_ptr<TToDoItem> job = std::make_unique<TAPILLEG>(&zugang);
            job->SetFlug(f.get());
            form.ViewModel()->AddToDo(std::move(job));
        }
        QCoreApplication::processEvents();
        form.ToDoList()->repaint();
        benchmark::DoNotOptimize(form.ToDoList()->count());
    }
}
BENCHMARK(BM_FolgejobsImFenster)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets, .OpenGLTeilen = true});
}
