// The generator of realistic personal databases (bench/support): the same
// seed gives the same database, and what it writes reads back through the
// logbook modules as a crew member's year: duty days of 2 to 6 legs, crews
// of 2 to 18 found for every flown leg of a month. Generating takes most of
// the time, so one year is made twice and the second one examined.
#include "bench/support/PersDbGenerator.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"

#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

QStringList Zeilen(TDataPriv& priv, const QString& sql)
{
    QStringList result;
    TSqlQuery q(priv.Connection(), sql);
    q.Exec();
    while (q.Next()) {
        QStringList f;
        for (int i = 0; i < q.Record().count(); ++i)
            f << q.Value(i).toString();
        result << f.join(QLatin1Char('|'));
    }
    return result;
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
TPersDbOptionen EinJahr(quint32 seed)
{
    TPersDbOptionen opt;
    opt.Seed = seed;
    opt.ErstesJahr = 2019;
    opt.Jahre = 1;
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

    // Half a year of short-haul and half a year of long-haul: 600 to 900
    // rows; every day a row except the arrival days of long-haul rotations.
    EXPECT_GE(e.Zeilen, 550);
    EXPECT_LE(e.Zeilen, 900);
    EXPECT_GE(e.Legs, 300);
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

}   // namespace
