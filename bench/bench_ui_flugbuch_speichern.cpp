// Saving an edited logbook month of a 30-year career, as the "Speichern"
// button does it: the month's rows replaced in one transaction, the
// rotations rebuilt from the month's first day with the shipped common
// database, and the month read and laid out again. One registration is
// typed into a leg before every save, so that there is something to store.
//
// Goal: under 150 ms a save, for a month of the last year and for one ten
// years back (the rebuild then runs through the ten years after it). The
// first save of the run, which fills the caches, is not measured. Run a
// Release build with QT_QPA_PLATFORM=offscreen.
#include "bench/support/PersDbGenerator.h"

#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Flugbuchitem.h"
#include "ui/Flugbuchframe.h"
#include "ui/FlugbuchViewModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kErstesJahr = 1994;
constexpr int kJahre = 30;

struct TKarriere {
    QTemporaryDir Ordner;
    std::unique_ptr<TDatacom> Datacom;
    std::unique_ptr<TDataPriv> Priv;
    std::unique_ptr<TDataCrew> Crew;

    TKarriere()
    {
        QDir(Ordner.path()).mkpath(QStringLiteral("Data"));
        InitPaths(Ordner.path());
        Clock::SetFixed(EncodeDate(kErstesJahr + kJahre, 1, 15) + 0.5);
        const QString comm = QDir(Ordner.path()).filePath(QStringLiteral("Data/quarncomm.s3db"));
        if (!QFile::copy(QStringLiteral(QUARN_BENCH_COMMDB), comm))
            std::fprintf(stderr, "no shipped common database at %s\n", QUARN_BENCH_COMMDB);
        Datacom = std::make_unique<TDatacom>(comm);
        Priv = std::make_unique<TDataPriv>(QDir(Ordner.path()).filePath(QStringLiteral("Data/quarnpers.s3db")));
        Crew = std::make_unique<TDataCrew>(Priv.get());
        TPersDbOptionen opt;
        opt.ErstesJahr = kErstesJahr;
        opt.Jahre = kJahre;
        const TPersDbErgebnis e = TPersDbGenerator(*Priv, *Crew, opt).Erzeuge();
        Priv->Checkpoint();
        std::fprintf(stderr, "Logbook of %d years: %d rows of flugdat, %d flown legs\n", kJahre, e.Zeilen, e.Legs);
        SetProfilDatum(Clock::Date());
    }
};

TKarriere& Karriere()
{
    static TKarriere k;
    return k;
}

// The first leg row of the month shown.
int ErsteLegZeile(const TFlugbuchGridModel& model)
{
    for (int r = 1; r < model.RowCount(); ++r)
        if (model.IstEditierbar(r, TFlugbuchGridModel::cKZ))
            return r;
    return -1;
}

// range(0): how many years before the last year of the career.
void BM_FlugbuchMonatSpeichern(benchmark::State& state)
{
    Karriere();
    const int jahr = kErstesJahr + kJahre - 1 - static_cast<int>(state.range(0));
    Aktuell().SetAktDay(EncodeDate(jahr, 5, 15));
    TFlugbuchframe frame;
    frame.resize(1600, 1000);
    frame.show();
    frame.Flugbucheinlesen();
    TFlugbuchGridModel* model = frame.Model();
    const auto speichern = [&frame, model] {
        const int r = ErsteLegZeile(*model);
        if (r < 0)
            return false;
        const bool bc = model->Text(TFlugbuchGridModel::cKZ, r) == QLatin1String("D-AIBC");
        model->setData(model->index(r, TFlugbuchGridModel::cKZ), bc ? QStringLiteral("D-AIBD") : QStringLiteral("D-AIBC"));
        if (!frame.SpeicherButtonClick())
            return false;
        frame.Grid()->doItemsLayout();
        return true;
    };
    // The first save of a run fills the airport, time-zone and credit caches.
    speichern();
    for (auto _ : state) {
        if (!speichern()) {
            state.SkipWithError("not saved");
            break;
        }
    }
}
BENCHMARK(BM_FlugbuchMonatSpeichern)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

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
