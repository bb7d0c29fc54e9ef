/*
 * Prepares the process as the program starts and then runs the benchmarks: SQLite is set up before
 * any database opens, the offscreen platform and UTC are put in the environment before the
 * application object is built, then the application of the chosen kind, the German formats if
 * asked for, the command line for Google Benchmark, the untimed Vorher and the chosen benchmarks.
 */
#include "bench/support/BenchMain.h"

#include "core/FormatSettings.h"
#include "core/SqliteEinrichtung.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>

int BenchMain(int argc, char** argv, const TBenchStart& start)
{
    // As the program starts: before anything opens a database.
    SqliteEinrichten();
    // These must be set before the application object below is constructed, since Qt reads the
    // platform plugin when a QGuiApplication or QApplication is built.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qputenv("TZ", QByteArrayLiteral("UTC"));
    if (start.OpenGLTeilen)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    std::unique_ptr<QCoreApplication> app;
    switch (start.Anwendung) {
    case TBenchAnwendung::Kern:
        app = std::make_unique<QCoreApplication>(argc, argv);
        break;
    case TBenchAnwendung::Gui:
        app = std::make_unique<QGuiApplication>(argc, argv);
        break;
    case TBenchAnwendung::Widgets:
        app = std::make_unique<QApplication>(argc, argv);
        break;
    }
    if (start.Formate)
        InitFormatSettings();
    // Runs after the application's constructor, which takes argc by reference, so the benchmark
    // flags are parsed from what is left.
    benchmark::Initialize(&argc, argv);
    if (start.Vorher)
        start.Vorher();
    // With Messen false only Vorher has run and nothing is measured.
    if (!start.Messen)
        return 0;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
