// A duty-plan job announcing a month's rotations: 120 follow-up leg jobs
// (crew-API leg logs) made from their legs and added to a run's list, which
// keeps itself sorted and free of duplicates. Goal: under 100 ms in a
// Release build (the job list's redraw is the window's and not measured here).
#include "online/OpenAPIToDo.h"
#include "online/ToDoItem.h"

#include "core/FormatSettings.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_FolgejobsHinzufuegen(benchmark::State& state)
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InitFormatSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
