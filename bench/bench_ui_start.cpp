// The program's start with a logbook of 30 years in its program folder, up to
// a main window on screen: the steps before the window (formats, folders,
// settings; the databases and other modules), the window's own creation steps
// (each reported as a counter in ms) and showing it. And a backup of that
// logbook ("Flugbuch sichern" without its question). Run the Release build
// with QT_QPA_PLATFORM=offscreen.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/DateTime.h"
#include "core/DialogScript.h"
#include "model/DataPriv.h"
#include "ui/MainViewModel.h"
#include "ui/Mainform.h"
#include "ui/Programmstart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// A program folder as the crew member has it after 30 years, closed again
// for the program to open: the rotations as the program keeps them (the
// roster chart shows them), the logbook checked before (no question at
// start) and the settings file of a user.
struct TProgrammordner : TBenchUmgebung {
    TProgrammordner()
        : TBenchUmgebung({.ErstesJahr = kErstesJahr, .Jahre = kJahre, .UhrAnhalten = false, .NeuaufbauAb = 0, .Melden = true})
    {
        Priv->SetVersion(1);
        Priv->Checkpoint();
        Schliesse();
        QFile ini(Datei(QStringLiteral("Zodavi.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[User]\r\nPKNr=0470815\r\nName=MUSTERMANN\r\n[TipOfTheDay]\r\nOnStart=0\r\n");
    }
};

TProgrammordner& Ordner()
{
    static TProgrammordner o;
    return o;
}

void BM_ProgrammstartBisHauptfenster(benchmark::State& state)
{
    Ordner();
    TDialogScript dialoge;
    Clock::SetFixed(EncodeDate(kErstesJahr + kJahre, 1, 15) + 0.5);
    std::map<QString, double> schritte;
    double vorbereiten = 0, module = 0, zeigen = 0;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        ProgrammVorbereiten(Ordner().Pfad());
        vorbereiten += uhr.nsecsElapsed() / 1e6;
        uhr.restart();
        auto m = std::make_unique<TProgrammModule>(ProgrammModuleErzeugen(*qApp));
        module += uhr.nsecsElapsed() / 1e6;
        auto form = std::make_unique<TMainform>();
        uhr.restart();
        form->show();
        while (!form->windowHandle() || !form->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        zeigen += uhr.nsecsElapsed() / 1e6;
        for (const TStartschritt& s : form->Startschritte())
            schritte[s.Name] += s.Mikrosekunden / 1000.0;
        state.PauseTiming();
        form.reset();
        m.reset();
        state.ResumeTiming();
    }
    auto ms = [](double summe) { return benchmark::Counter(summe, benchmark::Counter::kAvgIterations); };
    state.counters["0_vorbereiten_ms"] = ms(vorbereiten);
    state.counters["1_module_ms"] = ms(module);
    for (const auto& [name, summe] : schritte)
        state.counters["2_" + name.toStdString() + "_ms"] = ms(summe);
    state.counters["3_zeigen_ms"] = ms(zeigen);
    Clock::Reset();
}
BENCHMARK(BM_ProgrammstartBisHauptfenster)->Unit(benchmark::kMillisecond)->Iterations(5);

// The backup of the personal database and the settings into the day's archive.
void BM_FlugbuchSichern(benchmark::State& state)
{
    Ordner();
    TDialogScript dialoge;
    ProgrammVorbereiten(Ordner().Pfad());
    TProgrammModule module = ProgrammModuleErzeugen(*qApp);
    TMainViewModel vm;
    const QString ziel = QDir(Ordner().Pfad()).filePath(QStringLiteral("Backup"));
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!vm.FlugbuchSichern(ziel))
            state.SkipWithError("backup failed");
        bytes += QFileInfo(QDir(Ordner().Pfad()).filePath(QStringLiteral("Data/quarnpers.s3db"))).size();
    }
    state.SetBytesProcessed(bytes);
    const QFileInfoList archive = QDir(ziel).entryInfoList({QStringLiteral("*.qv")}, QDir::Files);
    if (!archive.isEmpty())
        state.counters["archive_kb"] = double(archive.first().size()) / 1024;
}
BENCHMARK(BM_FlugbuchSichern)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets});
}
