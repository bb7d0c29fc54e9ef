// Start-up and hot-path costs of the settings file and the profile selection.
#include "core/Einstellungen.h"
#include "core/IniFile.h"
#include "core/Pfade.h"
#include "core/Einstellungsdatei.h"
#include "core/Profil.h"

#include "bench/support/BenchMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void FillHistory(int count)
{
    ProfilHistorie().Clear();
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<TProfil>();
        p->Datum = EncodeDate(1990 + i, 1 + i % 12, 1);
        p->Muster = i % 2 ? QStringLiteral("A320") : QStringLiteral("B744");
        p->Position = QStringLiteral("FO");
        p->Homebase = QStringLiteral("FRA");
        p->Firma = QStringLiteral("LH");
        ProfilHistorie().Add(std::move(p));
    }
}

// Every rule of the model selects the profile valid at its date first.
void BM_SetProfilDatum(benchmark::State& state)
{
    FillHistory(static_cast<int>(state.range(0)));
    TDateTime d = EncodeDate(1995, 1, 1);
    for (auto _ : state) {
        SetProfilDatum(d);
        d += 1.37;
        if (d > EncodeDate(2030, 1, 1))
            d = EncodeDate(1995, 1, 1);
        benchmark::DoNotOptimize(AktBZWFaktor());
    }
}
BENCHMARK(BM_SetProfilDatum)->Arg(10)->Arg(40);

// Reading and writing the whole settings file, as at start-up and close.
void BM_SettingsRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    InitPaths(dir.path());
    FillHistory(11);
    SpeicherEinstellungen();
    for (auto _ : state) {
        LadeEinstellungen();
        SpeicherEinstellungen();
    }
}
BENCHMARK(BM_SettingsRoundTrip);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv);
}
