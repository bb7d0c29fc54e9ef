// The program's start with a logbook of 30 years in its program folder, up to
// a main window on screen: the steps before the window (formats, folders,
// settings; the databases and other modules), the window's own creation steps
// (each reported as a counter in ms) and showing it. And a backup of that
// logbook ("Flugbuch sichern" without its question). Run the Release build
// with QT_QPA_PLATFORM=offscreen.
#include "bench/support/PersDbGenerator.h"

#include "core/DateTime.h"
#include "core/Datacom.h"
#include "core/DialogScript.h"
#include "core/FormatSettings.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Rebuild.h"
#include "ui/MainViewModel.h"
#include "ui/Mainform.h"
#include "ui/Programmstart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

// A program folder as the crew member has it after 30 years.
struct TProgrammordner {
    QTemporaryDir Ordner;
    QString Pfad() const { return Ordner.path(); }

    TProgrammordner()
    {
        QDir(Pfad()).mkpath(QStringLiteral("Data"));
        const QString comm = QDir(Pfad()).filePath(QStringLiteral("Data/quarncomm.s3db"));
        if (!QFile::copy(QStringLiteral(QUARN_BENCH_COMMDB), comm))
            std::fprintf(stderr, "no shipped common database at %s\n", QUARN_BENCH_COMMDB);
        InitPaths(Pfad());
        {
            TDatacom datacom(comm);
            TDataPriv priv(QDir(Pfad()).filePath(QStringLiteral("Data/quarnpers.s3db")));
            TDataCrew crew(&priv);
            TPersDbOptionen opt;
            opt.ErstesJahr = kErstesJahr;
            opt.Jahre = kJahre;
            const TPersDbErgebnis e = TPersDbGenerator(priv, crew, opt).Erzeuge();
            // The rotations as the program keeps them: the roster chart shows them.
            SetProfilDatum(EncodeDate(kErstesJahr + kJahre, 1, 15));
            RebuildEinsaetze(true, 0);
            priv.SetVersion(1);   // checked before: no question at start
            priv.Checkpoint();
            std::fprintf(stderr, "Logbook of %d years: %d rows of flugdat, %d flown legs\n", kJahre, e.Zeilen, e.Legs);
        }
        QFile ini(QDir(Pfad()).filePath(QStringLiteral("Zodavi.ini")));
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
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    InitFormatSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
