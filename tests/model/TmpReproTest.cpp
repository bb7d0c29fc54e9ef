/*
 * Two diagnostic tests that mostly print results instead of asserting them. Dst prints local and
 * UTC conversions and the three-leg MaxFDZLegs limit from two ways of reaching local time. Res
 * generates a database and rebuilds its rotations. It then prints: leg-0 rows without exactly one
 * matching rotation row, block hours per year with the busiest 28 days, and duty days over their
 * limit or with short rest.
 */
#include "bench/support/PersDbGenerator.h"
#include "model/Rebuild.h"
#include "model/Hinweis.h"
#include "model/BaseFDZRZ.h"
#include "tests/model/UmlaufFixture.h"
#include <map>
#include <QElapsedTimer>
using namespace umlauftest;
namespace {
class TmpRepro : public UmlaufTest {};
TEST_F(TmpRepro, Dst)
{
    const TDateTime t = EncodeDate(2010, 3, 27) + EncodeTime(12, 10, 0, 0);
    std::printf("LTToUTC(28.03.2010 01:10) = %s, LTToUTC(27.03.2010 23:10) = %s\n", qPrintable(DateTimeToStr(LTToUTC(EncodeDate(2010,3,28)+EncodeTime(1,10,0,0)))), qPrintable(DateTimeToStr(LTToUTC(EncodeDate(2010,3,27)+EncodeTime(23,10,0,0)))));
    // The end is t plus 0.4 days, i.e. 9 h 36 min later (21:46 UTC).
    TBasetime b; b.SetUTCStart(t); b.SetUTCEnde(t + 0.4);
    // Feeding MaxFDZLegs once from UTCToLT(t) and once from the basetime's LTStart shows whether
    // the two conversions disagree.
    std::printf("UTCToLT %s LTStart %s max(utc2lt) %s max(ltstart) %s\n", qPrintable(DateTimeToStr(UTCToLT(t))), qPrintable(DateTimeToStr(b.LTStart())),
        qPrintable(DateTimeToStr(MaxFDZLegs(3, UTCToLT(t)))), qPrintable(DateTimeToStr(MaxFDZLegs(3, b.LTStart()))));
}
TEST_F(TmpRepro, Res)
{
    // qEnvironmentVariableIntValue yields 0 when the variable is unset or not a number, so 0 falls
    // back to 1994 and 30 years.
    const int jahr = qEnvironmentVariableIntValue("REPRO_JAHR");
    TPersDbOptionen opt;
    opt.ErstesJahr = jahr ? jahr : 1994;
    opt.Jahre = qEnvironmentVariableIntValue("REPRO_JAHRE") ? qEnvironmentVariableIntValue("REPRO_JAHRE") : 30;
    QElapsedTimer uhr; uhr.start();
    const TPersDbErgebnis e = TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    std::printf("generated in %lld ms: rows %d legs %d dh %d lay %d ganze %d dienste %d crewzeilen %d\n", uhr.elapsed(), e.Zeilen, e.Legs, e.Deadhead, e.Layover, e.GanzeTage, e.Dienste, e.CrewZeilen);
    // With the defaults this is 15.01.2024, the year right after the generated span.
    Aktuell().SetAktDay(D(opt.ErstesJahr + 30, 1, 15));
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    std::printf("doppelt %d\n", int(HinweisListe().Count()));

    for (int i = 0; i < HinweisListe().Count(); ++i) std::printf("H %s\n", qPrintable(HinweisListe().Items(i)->Detail()));
    for (const char* typ : {"13", "6", "2"}) {
        const QStringList alle = Rows(QStringLiteral("select Tag, Ab, An from flugdat where Typ = %1 and Leg = 0").arg(typ));
        int falsch = 0;
        for (const QString& r : alle) {
            const QString tag = r.section('|', 0, 0);
            // A leg-0 row counts as wrong when zero or several rotations of its type start at its
            // Tag and Ab; the bool adds 1.
            const QStringList f = Rows(QStringLiteral("select 1 from flugbuch where Typ = %1 and Startdatum = '%2' and Startzeit = '%3'").arg(typ, tag, r.section('|', 1, 1)));
            falsch += f.size() != 1;
        }
        std::printf("Typ %s: %d of %d wrong\n", typ, falsch, int(alle.size()));
    }
    // block per year, max 28
    std::map<int, int> proTag, proJahr, max28;
    {
        TSqlQuery q(Db(), QStringLiteral("select * from flugdat order by Tag, Leg"));
        q.Exec();
        QList<QSqlRecord> zeilen; while (q.Next()) zeilen << q.Record(); q.Finish();
        std::vector<std::unique_ptr<TFlugbuchitem>> alle;
        const TFlugbuchitem* vorher = nullptr;
        // KorrigiereDatum needs the previous item, so rows must come in Tag, Leg order. vorher
        // stays valid because moving the unique_ptr leaves the object in place.
        for (auto& z : zeilen) { auto f = priv->ReadFlug(z); f->KorrigiereDatum(vorher); vorher = f.get(); alle.push_back(std::move(f)); }
        for (auto& f : alle) if (f->Typ == 1 && !f->Layover && !f->isGanzerTag()) {
            // Flugzeit is in days, so 0.5 becomes 720 minutes.
            const int m = std::lround(f->Flugzeit() * 1440);
            proTag[int(DateOf(f->Ist()->UTCStart()))] += m; proJahr[YearOf(f->Ist()->UTCStart())] += m; }
    }
    // Sums days t-27 through t, a 28-day window, and keeps the largest per year of the window's
    // last day.
    for (auto& [t, m] : proTag) { int s = 0; for (auto it = proTag.lower_bound(t - 27); it != proTag.end() && it->first <= t; ++it) s += it->second; max28[YearOf(t)] = std::max(max28[YearOf(t)], s); }
    for (auto& [j, m] : proJahr) std::printf("%d: %5.0f h, max 28 days %5.1f h\n", j, m / 60.0, max28[j] / 60.0);
    // fdp
    QList<QSqlRecord> umlaeufe;
    { TSqlQuery q(Db(), QStringLiteral("select * from flugbuch where Typ = 1 order by Startdatum, Startzeit")); q.Exec(); while (q.Next()) umlaeufe << q.Record(); }
    // letztesEnde and ruheDanach carry across rotations: the last post-duty end and the previous
    // rotation's UmlRZ in seconds.
    int tage = 0, fdp = 0, rz = 0, rest = 0; double maxAnteil = 0; TDateTime letztesEnde = 0; int ruheDanach = 0;
    for (auto& r : umlaeufe) {
        TUmlObj uml(r, 2);
        for (int i = 0; i < uml.SchichtList()->Count(); ++i) {
            TBaseSchicht* s = uml.GetSchicht(i);
            if (s->Layover()) continue;
            TMTVFDZRZ mtv; CalcFDZRZSchicht(&uml, s, &mtv, nullptr); ++tage;
            // The first four overruns also print the flugdat rows from the day before to the day
            // after.
            if (DurationToMSecs(mtv.FDZ().Diff()) > DurationToMSecs(mtv.MaxFDZ().Diff())) { ++fdp; if (fdp < 5) std::printf("FDP %s %s fdz %s max %s legs %d\n%s\n", qPrintable(DateTimeToStr(mtv.FDZ().UTCStart())), qPrintable(DateTimeToStr(mtv.FDZ().UTCEnde())), qPrintable(DateTimeToStr(mtv.FDZ().Diff())), qPrintable(DateTimeToStr(mtv.MaxFDZ().Diff())), s->Legs(), qPrintable(Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, IstAb, IstAn, DH, Muster from flugdat where Tag between date('%1', '-1 day') and date('%1', '+1 day') order by Tag, Leg").arg(SqlStorage::Datum(s->Datum()->UTCStartdatum()).toString())).join("\n"))); }
            maxAnteil = std::max(maxAnteil, mtv.FDZ().Diff() / mtv.MaxFDZ().Diff());
            if (mtv.NextSchicht() && DurationToMSecs(mtv.RZ().Diff()) < 12 * 3600000LL) ++rz;
            // Only a rotation's first duty is checked. Its report must follow the previous end by
            // at least max(12 h, previous UmlRZ), e.g. 48 h after an UmlRZ of 172800.
            if (i == 0 && letztesEnde > 0 && DurationToMSecs(mtv.FDZ().UTCStart() - letztesEnde) < std::max(12 * 3600, ruheDanach) * 1000LL) { ++rest; if (rest < 5) std::printf("REST %s\n", qPrintable(DateTimeToStr(mtv.FDZ().UTCStart()))); }
            letztesEnde = mtv.Nacharbeitung().UTCEnde();
        }
        // Set after the inner loop, so it applies to the next rotation's first duty.
        ruheDanach = uml.UmlRZ;
    }
    std::printf("duty days %d, fdp over %d (max share %.3f), rz short %d, rest after rotation short %d\n", tage, fdp, maxAnteil, rz, rest);
}
}
