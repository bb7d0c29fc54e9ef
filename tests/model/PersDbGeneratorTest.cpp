// The generator of realistic personal databases (bench/support): the same
// seed gives the same database, and what it writes reads back through the
// logbook modules as a crew member's year: duty days of 2 to 6 legs, crews
// of 2 to 18 found for every flown leg of a month. Generating takes most of
// the time, so one year is made twice and the second one examined.
#include "bench/support/PersDbGenerator.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "model/BaseFDZRZ.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Rebuild.h"
#include "model/UmlObj.h"

#include "tests/support/SqlZeilen.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

QStringList Zeilen(TDataPriv& priv, const QString& sql)
{
    return SqlZeilen(priv.Connection(), sql);
}

int Zahl(TDataPriv& priv, const QString& sql)
{
    return Zeilen(priv, sql).value(0).toInt();
}

// Every row of the tables the generator writes, in a fixed order.
QStringList Inhalt(TDataPriv& priv)
{
    QStringList alles;
    for (const char* sql : {"select * from flugdat order by Tag, Leg", "select * from flugcrew order by FlugNr, Start, Datum, Position",
                            "select * from crew order by PkNr"})
        alles << Zeilen(priv, QLatin1String(sql));
    return alles;
}

// Half a year of short-haul as first officer, then long-haul as captain.
TPersDbOptionen EinJahr(quint32 seed, int jahre = 1)
{
    TPersDbOptionen opt;
    opt.Seed = seed;
    opt.ErstesJahr = 2019;
    opt.Jahre = jahre;
    TProfil kurz;
    kurz.Datum = EncodeDate(2019, 1, 1);
    kurz.Firma = QStringLiteral("LH");
    kurz.Position = QStringLiteral("FO");
    kurz.Muster = QStringLiteral("A320");
    kurz.Homebase = QStringLiteral("FRA");
    TProfil lang = kurz;
    lang.Datum = EncodeDate(2019, 7, 1);
    lang.Position = QStringLiteral("CPT");
    lang.Muster = QStringLiteral("B748");
    opt.Karriere = {kurz, lang};
    return opt;
}

// The flown legs (type 1, deadhead included, no layover rows) in the order
// of the logbook, read and dated as the logbook reads them.
std::vector<std::unique_ptr<TFlugbuchitem>> Legs(TDataPriv& priv)
{
    std::vector<std::unique_ptr<TFlugbuchitem>> legs;
    TSqlQuery q(priv.Connection(), QStringLiteral("select * from flugdat order by Tag, Leg"));
    q.Exec();
    QList<QSqlRecord> zeilen;
    while (q.Next())
        zeilen << q.Record();
    q.Finish();
    const TFlugbuchitem* vorher = nullptr;
    std::vector<std::unique_ptr<TFlugbuchitem>> alle;
    for (const QSqlRecord& z : std::as_const(zeilen)) {
        std::unique_ptr<TFlugbuchitem> f = priv.ReadFlug(z);
        f->KorrigiereDatum(vorher);
        vorher = f.get();
        alle.push_back(std::move(f));
    }
    for (auto& f : alle)
        if (f->Typ == 1 && !f->Layover && !f->isGanzerTag())
            legs.push_back(std::move(f));
    return legs;
}

int Nummer(const TFlugbuchitem& f)
{
    return f.FlugNr().mid(2).toInt();
}

class PersDbGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { Aktuell().SetLastModified(0); }
    void TearDown() override
    {
        Aktuell().SetLastModified(0);
        ProfilHistorie().Clear();
    }

    TTempProgramFolder folder;
};

TEST_F(PersDbGeneratorTest, TheSameSeedGivesTheSameYearThatReadsBackAsACrewMembersYear)
{
    QStringList zweite;
    {
        TDataPriv priv(folder.File(QStringLiteral("zweite.s3db")));
        TDataCrew crew(&priv);
        TPersDbGenerator(priv, crew, EinJahr(4711)).Erzeuge();
        zweite = Inhalt(priv);
    }
    TDataPriv priv(folder.File(QStringLiteral("jahr.s3db")));
    TDataCrew crew(&priv);
    const TPersDbErgebnis e = TPersDbGenerator(priv, crew, EinJahr(4711)).Erzeuge();
    const QStringList inhalt = Inhalt(priv);
    ASSERT_EQ(inhalt.size(), e.Zeilen + e.CrewZeilen + e.CrewMitglieder);
    EXPECT_TRUE(inhalt == zweite) << "two databases of seed 4711 differ";
    EXPECT_EQ(ProfilHistorie().Count(), 2);

    // What was counted is what is stored.
    EXPECT_EQ(Zahl(priv, QStringLiteral("select count(*) from flugdat")), e.Zeilen);
    EXPECT_EQ(Zahl(priv, QStringLiteral("select count(*) from flugcrew")), e.CrewZeilen);
    EXPECT_EQ(Zahl(priv, QStringLiteral("select count(*) from crew")), e.CrewMitglieder);
    EXPECT_EQ(Zahl(priv, QStringLiteral("select count(*) from flugdat where Tag < '2019-01-01' or Tag > '2019-12-31'")), 0);

    // Half a year of short-haul and half a year of long-haul within the
    // flight time limits: 480 to 900 rows; every day a row except the
    // arrival days of long-haul rotations.
    EXPECT_GE(e.Zeilen, 480);
    EXPECT_LE(e.Zeilen, 900);
    EXPECT_GE(e.Legs, 250);
    EXPECT_LE(e.Legs, 600);
    EXPECT_GE(e.Layover, 10);
    EXPECT_GE(Zahl(priv, QStringLiteral("select count(distinct Tag) from flugdat")), 330);

    // Short-haul duty days of 2 to 6 legs; long-haul days of one leg.
    const QStringList tage = Zeilen(priv, QStringLiteral("select Tag, count(*) from flugdat where Typ = 1 and Bez <> 'LAY' "
                                                          "group by Tag order by Tag"));
    for (const QString& t : tage) {
        const int legs = t.section(QLatin1Char('|'), 1).toInt();
        if (t < QLatin1String("2019-06-25")) {
            EXPECT_TRUE(legs >= 2 && legs <= 6) << t.toStdString();
        } else if (t >= QLatin1String("2019-07-01")) {
            EXPECT_EQ(legs, 1) << t.toStdString();
        }
    }
    // Every kind of day of a roster.
    for (const int typ : {1, 2, 3, 4, 5, 6, 8, 13, 14})
        EXPECT_GT(Zahl(priv, QStringLiteral("select count(*) from flugdat where Typ = %1").arg(typ)), 0) << typ;

    // Crews of 2 to 18, each flight with its flight row.
    const QStringList crews = Zeilen(priv, QStringLiteral("select count(*) from flugcrew where Position > 0 "
                                                           "group by FlugNr, Start, Datum"));
    ASSERT_EQ(crews.size(), e.FluegeMitCrew);
    int kleinste = 99, groesste = 0;
    for (const QString& c : crews) {
        kleinste = std::min(kleinste, c.toInt());
        groesste = std::max(groesste, c.toInt());
    }
    EXPECT_GE(kleinste, 2);
    EXPECT_LE(kleinste, 7);
    EXPECT_GE(groesste, 16);
    EXPECT_LE(groesste, 18);
    EXPECT_EQ(Zahl(priv, QStringLiteral("select count(*) from flugcrew where Position = 0")), e.FluegeMitCrew);

    // Month by month as the logbook reads it: every flown leg that is no
    // deadhead finds its crew in the month's preload, with the user in it.
    int legs = 0, mitCrew = 0;
    for (int monat = 1; monat <= 12; ++monat) {
        const TPersDbMonat m = LeseMonat(priv, crew, 2019, monat);
        for (const auto& leg : m.Legs) {
            if (leg->Typ != etEinsatz || leg->Layover)
                continue;
            ++legs;
            const TCrewList* liste = leg->CrewListe();
            if (leg->DH) {
                EXPECT_EQ(liste->Count(), 0) << leg->ID().toStdString();
                continue;
            }
            ++mitCrew;
            EXPECT_TRUE(liste->Count() >= 2 && liste->Count() <= 18) << leg->ID().toStdString();
            EXPECT_NE(liste->GetCrewPkNr(QStringLiteral("0470815")), nullptr) << leg->ID().toStdString();
            EXPECT_FALSE(leg->Muster.isEmpty());
            EXPECT_GT(leg->Flugzeit(), 0) << leg->ID().toStdString();
        }
    }
    EXPECT_EQ(legs, e.Legs);
    EXPECT_EQ(mitCrew, e.FluegeMitCrew);
}

// What a crew member may fly: at most 900 block hours a calendar year and
// 100 in any 28 consecutive days (deadhead counted too), every duty day of a
// flight rotation within the longest flight duty period and with the rest
// the program's own rules give, flights out and back numbered in pairs, and
// the pandemic of 2020 plain to see.
TEST_F(PersDbGeneratorTest, TheLogbookKeepsTheFlightTimeLimitsAndTheDutyAndRestRules)
{
    TDataPriv priv(folder.File(QStringLiteral("Data/quarnpers.s3db")));
    TDataCrew crew(&priv);
    TPersDbGenerator(priv, crew, EinJahr(4711, 2)).Erzeuge();
    const auto legs = Legs(priv);
    ASSERT_GT(legs.size(), 300u);

    // Block minutes by UTC day of the off-block.
    std::map<int, int> proTag;
    std::map<int, int> proJahr;
    for (const auto& f : legs) {
        const int minuten = static_cast<int>(std::lround(f->Flugzeit() * 1440));
        proTag[static_cast<int>(DateOf(f->Ist()->UTCStart()))] += minuten;
        proJahr[YearOf(f->Ist()->UTCStart())] += minuten;
    }
    for (const auto& [jahr, minuten] : proJahr)
        EXPECT_LE(minuten, 900 * 60) << jahr;
    int hoechstens = 0;
    for (const auto& [tag, minuten] : proTag) {
        int summe = 0;
        for (auto it = proTag.lower_bound(tag - 27); it != proTag.end() && it->first <= tag; ++it)
            summe += it->second;
        EXPECT_LE(summe, 100 * 60) << DateToStr(tag).toStdString();
        hoechstens = std::max(hoechstens, summe);
    }
    EXPECT_GT(hoechstens, 70 * 60);   // a busy month is still a busy month
    EXPECT_GT(proJahr[2019], 600 * 60);
    EXPECT_LT(proJahr[2020], proJahr[2019] * 3 / 4);

    // Out and back: LH400 FRA-JFK, LH401 JFK-FRA; ferry flights (LH9100 and
    // up) carry numbers of their own.
    int paare = 0;
    for (size_t i = 0; i + 1 < legs.size(); ++i) {
        const TFlugbuchitem& hin = *legs[i];
        const TFlugbuchitem& zurueck = *legs[i + 1];
        if (hin.Von != QLatin1String("FRA") || zurueck.Von != hin.Nach || zurueck.Nach != hin.Von)
            continue;
        if (Nummer(hin) >= 9100 || Nummer(zurueck) >= 9100)
            continue;
        ++paare;
        EXPECT_EQ(Nummer(hin) % 2, 0) << hin.ID().toStdString();
        EXPECT_EQ(Nummer(zurueck), Nummer(hin) + 1) << hin.ID().toStdString() << " " << zurueck.ID().toStdString();
    }
    EXPECT_GT(paare, 100);

    // Every duty day of every flight rotation as the program works them out;
    // the profile the rebuild selects stays with this test.
    TProfilStatusScope profil;
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    QList<QSqlRecord> umlaeufe;
    {
        TSqlQuery q(priv.Connection(), QStringLiteral("select * from flugbuch where Typ = 1 order by Startdatum, Startzeit"));
        q.Exec();
        while (q.Next())
            umlaeufe << q.Record();
    }
    ASSERT_GT(umlaeufe.size(), 60);
    int tage = 0;
    TDateTime letztesEnde = 0;
    int ruheDanach = 0;
    for (const QSqlRecord& r : std::as_const(umlaeufe)) {
        TUmlObj uml(r, 2);
        const std::string name = DateToStr(uml.Datum()->UTCStartdatum()).toStdString();
        for (int i = 0; i < uml.SchichtList()->Count(); ++i) {
            TBaseSchicht* schicht = uml.GetSchicht(i);
            if (schicht->Layover())
                continue;
            TMTVFDZRZ mtv;
            CalcFDZRZSchicht(&uml, schicht, &mtv, nullptr);
            ++tage;
            EXPECT_LE(DurationToMSecs(mtv.FDZ().Diff()), DurationToMSecs(mtv.MaxFDZ().Diff()))
                << name << " day " << i << ": " << DateTimeToStr(mtv.FDZ().UTCStart()).toStdString();
            if (mtv.NextSchicht()) {
                EXPECT_GE(DurationToMSecs(mtv.RZ().Diff()), 12 * 3600000LL) << name << " day " << i;
            }
            if (i == 0 && letztesEnde > 0) {
                EXPECT_GE(DurationToMSecs(mtv.FDZ().UTCStart() - letztesEnde), std::max(12 * 3600, ruheDanach) * 1000LL)
                    << name;
            }
            letztesEnde = mtv.Nacharbeitung().UTCEnde();
        }
        ruheDanach = uml.UmlRZ;
    }
    EXPECT_GT(tage, 150);
}

}   // namespace
