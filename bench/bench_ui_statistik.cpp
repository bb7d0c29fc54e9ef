// The window "Flugbuch Gesamtauswertung" on a generated 30-year career
// (about 20,000 rows of flugdat, bench/support/PersDbGenerator.h) with the
// shipped common database: one start over the whole career (range
// statistics, month table, month chart of 360 months, the three charts) and
// the worker's totals without night time until they are shown.
//
// Goal (Release build): under 1 s together.

#include "bench/support/PersDbGenerator.h"

#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/GesamtStatistikViewModel.h"
#include "ui/MonatsGantt.h"

#include <QApplication>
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
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
    return u;
}

void BM_GesamtauswertungStart(benchmark::State& state)
{
    Umgebung();
    int monate = 0;
    for (auto _ : state) {
        TFlugGesamtForm form;
        form.Zeitraum()->SetZeitraum(EncodeDate(kErstesJahr, 1, 1), Clock::Date());
        form.StartButtonClick();
        if (form.Worker())
            form.Worker()->wait();
        QCoreApplication::processEvents();
        if (auto* chart = dynamic_cast<TMonatsGantt*>(form.EGantt()))
            monate = int(chart->Belegung().size());
    }
    state.counters["Monate"] = monate;
}
BENCHMARK(BM_GesamtauswertungStart)->Unit(benchmark::kMillisecond)->Iterations(3);

// The month chart alone: 361 month rows and the rotations of 30 years.
void BM_MonatsChart(benchmark::State& state)
{
    Umgebung();
    TMonatsGantt chart;
    chart.resize(1200, 600);
    for (auto _ : state) {
        TGesamtStatistikViewModel vm;
        vm.SetVon(EncodeDate(kErstesJahr, 1, 1));
        vm.SetBis(Clock::Date());
        vm.InitWerte();
        chart.Zeige(vm);
        benchmark::DoNotOptimize(chart.Belegung().size());
    }
}
BENCHMARK(BM_MonatsChart)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Umgebung();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
