// Booking the rotations of a roster chart into its planning data module, as
// every reload of the chart does: the 25 months the chart shows, and a whole
// 30-year logbook on one row. A rotation every second day, two in five
// followed by a standby inside their rest (a conflict) and a day of leave.
#include "core/EinsatzTyp.h"
#include "model/Planungsmodul.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

void Fuelle(TdmPlanen& dm, int tage)
{
    dm.ClearAlleFertAuftAdditional();
    dm.ClearAlleFertAuft();
    dm.ClearAlleAP();
    dm.AddAP(new TArbeitsplatz(QStringLiteral("Flugbuch")));
    const TDateTime erster = EncodeDate(2000, 1, 1);
    for (int t = 0; t < tage; t += 2) {
        const TDateTime tag = erster + t;
        TRotationsBuchung r;
        r.Key = QStringLiteral("U%1").arg(t);
        r.Start = tag + 0.25;
        r.Ende = tag + 0.7;
        r.RuhezeitSek = 11 * 3600;
        r.Typ = etEinsatz;
        dm.AddRotation(r, nullptr);
        if (t % 5 < 2) {
            r.Key = QStringLiteral("R%1").arg(t);
            r.Start = tag + 0.8;
            r.Ende = tag + 0.9;
            r.RuhezeitSek = 0;
            r.Typ = etEinsatz;
            dm.AddRotation(r, nullptr);
        } else if (t % 5 == 3) {
            r.Key = QStringLiteral("L%1").arg(t);
            r.Start = tag + 1;
            r.Ende = tag + 1 + 1439.0 / 1440;
            r.RuhezeitSek = 0;
            r.Typ = etUrlaub;
            dm.AddRotation(r, nullptr);
        }
    }
}

void BM_AddRotation(benchmark::State& state)
{
    TdmPlanen dm;
    const int tage = int(state.range(0));
    for (auto _ : state)
        Fuelle(dm, tage);
    state.counters["Auftraege"] = dm.FAList().Count();
}
BENCHMARK(BM_AddRotation)->Arg(25 * 31)->Arg(30 * 366)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv);
}
