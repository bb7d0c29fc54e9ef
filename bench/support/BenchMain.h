#pragma once
// What every benchmark program's main does: the application object its code
// needs, windows offscreen and the time zone UTC, then the benchmarks chosen
// on the command line (--benchmark_filter, --benchmark_min_time, ...).
//
//   int main(int argc, char** argv)
//   {
//       return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets, .Vorher = [] { Umgebung(); }});
//   }

#include <functional>

enum class TBenchAnwendung {
    Kern,      // QCoreApplication
    Gui,       // QGuiApplication: painting without widgets
    Widgets,   // QApplication: windows and frames
};

struct TBenchStart {
    TBenchAnwendung Anwendung = TBenchAnwendung::Kern;
    bool Formate = true;         // the program's German formats (InitFormatSettings)
    bool OpenGLTeilen = false;   // for windows with the embedded browser
    bool Messen = true;          // false: Vorher alone runs (a check that prints what it finds)
    // Runs once the command line is read, before the first benchmark: the
    // environment made there is not timed.
    std::function<void()> Vorher = {};
};

int BenchMain(int argc, char** argv, const TBenchStart& start = {});
