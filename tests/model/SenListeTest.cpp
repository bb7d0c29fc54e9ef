// The seniority lists: the statement of every filter and order, cockpit and
// cabin rows read with them, the search with its second pass, and the
// look-up of a member by personnel number.
#include "model/SenListe.h"

#include "core/SqlQuery.h"
#include "model/DataPriv.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own program folder and data object. The folder is declared first, so it is
// constructed before priv and destroyed after it.
class SenListeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cockpit rows C1 to C3 have positive ranks 2, 1, 3 and no course. Cabin rows K1 to K3
        // have negative ranks -2, -1, -3 and a course. The functions CPT and CAP, and PU and PUR,
        // share a first letter.
        const char* zeilen[] = {
            "('C1', 'MEIER', 'HANS', 'CPT', 'A320', 'DLH', 2, '1970-01-05', '2000-01-01', '2001-01-01', '')",
            "('C2', 'ALT', 'EVA', 'FO', 'A320', 'DLH', 1, '1980-03-05', '2005-01-01', NULL, '')",
            "('C3', 'BAUER', 'JAN', 'CAP', 'B744', 'CFG', 3, '1975-07-01', '2003-01-01', NULL, '')",
            "('K1', 'ZANDER', 'UTE', 'PU', 'A340', 'FRA', -2, '1972-02-02', '1995-01-01', NULL, 'K12')",
            "('K2', 'KLEIN', 'ANNA', 'FB', 'A320', 'MUC', -1, '1985-02-02', '2008-01-01', NULL, 'K07')",
            "('K3', 'LANG', 'OLE', 'PUR', 'A340', 'FRA', -3, '1969-02-02', '1990-01-01', NULL, 'K01')",
        };
        for (const char* z : zeilen) {
            SqlExec(priv.Connection(),
                    QStringLiteral("insert into crew (PkNr, Name, Vorname, Fkt, Flotte, Firma, SenRang, Geburtstag, SenDatum1, "
                                   "SenDatum2, Kurs) values %1").arg(QString::fromLatin1(z)));
        }
    }

    // The personnel numbers of a list in its order.
    static QStringList PkNr(const TSenErgebnis& e)
    {
        QStringList r;
        // The column is found by name because the cabin list puts Kurs at column 1, which moves
        // every later column.
        const int s = int(e.Spalten.indexOf(QStringLiteral("PkNr")));
        for (const QVariantList& z : e.Zeilen)
            r << z.at(s).toString();
        return r;
    }

    TTempProgramFolder folder;
    TDataPriv priv;
};

TEST_F(SenListeTest, TheStatementOfTheCabinListWithEveryFilter)
{
    TSenFilter f;
    f.Modus = TSenModus::Kabine;
    f.Firma = QStringLiteral("FRA");
    f.Fkt = QStringLiteral("PUR");
    f.Flotte = QStringLiteral("A340");
    const TSenAbfrage a = TSenListe::Abfrage(f);
    // The cabin is chosen by a negative rank and sorted descending, so -1 comes first. Only Fkt is
    // matched with LIKE; company and fleet must be equal.
    EXPECT_EQ(a.Zeilen, (QStringList{
                            "SELECT SenRang, Kurs, PkNr, Name, Vorname, Firma, Fkt, Flotte, Geburtstag, SenDatum1, SenDatum2",
                            "FROM crew", "WHERE (SenRang<0)", "AND (Firma = :FirmaName)", "AND (Fkt LIKE :FktName)",
                            "AND (Flotte = :FlotteName)", "ORDER BY SenRang DESC"}));
    ASSERT_EQ(a.Parameter.size(), 3);
    // Parameters follow the WHERE order of company, function and fleet. The function PUR becomes
    // the pattern P%, which matches every function starting with P.
    EXPECT_EQ(a.Parameter.at(1).second.toString(), QStringLiteral("P%"));
}

TEST_F(SenListeTest, FiltersAndOrdersOfBothModes)
{
    struct Fall {
        const char* name;
        TSenModus modus;
        const char* firma;
        const char* flotte;
        const char* fkt;
        TSenSortierung sort;
        QStringList erwartet;
    };
    // Traces: cockpit rank ascending gives C2(1), C1(2), C3(3); cabin gives K2(-1), K1(-2),
    // K3(-3). CPT becomes C%, which matches CPT and CAP but not FO. Names give ALT, BAUER, MEIER;
    // birthdays give 1969, 1972, 1985. CFG flies only B744, so with A320 nothing matches.
    const Fall faelle[] = {
        {"cockpit by rank, rank 1 first", TSenModus::Cockpit, "", "", "", TSenSortierung::SenRang, {"C2", "C1", "C3"}},
        {"cabin by rank, -1 first", TSenModus::Kabine, "", "", "", TSenSortierung::SenRang, {"K2", "K1", "K3"}},
        {"CPT lists every function beginning with C", TSenModus::Cockpit, "", "", "CPT", TSenSortierung::SenRang, {"C1", "C3"}},
        {"PUR lists every function beginning with P", TSenModus::Kabine, "", "", "PUR", TSenSortierung::SenRang, {"K1", "K3"}},
        {"another function as it stands", TSenModus::Cockpit, "", "", "FO", TSenSortierung::SenRang, {"C2"}},
        {"company", TSenModus::Cockpit, "DLH", "", "", TSenSortierung::PkNr, {"C1", "C2"}},
        {"fleet of the cabin", TSenModus::Kabine, "", "A340", "", TSenSortierung::Name, {"K3", "K1"}},
        {"by name", TSenModus::Cockpit, "", "", "", TSenSortierung::Name, {"C2", "C3", "C1"}},
        {"by birthday", TSenModus::Kabine, "", "", "", TSenSortierung::Geburtstag, {"K3", "K1", "K2"}},
        {"nothing matches", TSenModus::Cockpit, "CFG", "A320", "", TSenSortierung::SenRang, {}},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        TSenFilter f;
        f.Modus = c.modus;
        f.Firma = QString::fromLatin1(c.firma);
        f.Flotte = QString::fromLatin1(c.flotte);
        f.Fkt = QString::fromLatin1(c.fkt);
        f.Sortierung = c.sort;
        EXPECT_EQ(PkNr(TSenListe::Lade(f)), c.erwartet);
    }
}

TEST_F(SenListeTest, TheCabinListHasTheCourseAndTheChoicesComeFromItsMembers)
{
    TSenFilter f;
    f.Modus = TSenModus::Kabine;
    const TSenErgebnis e = TSenListe::Lade(f);
    // The first cabin row is K2 with rank -1, whose course is K07.
    EXPECT_EQ(e.Spalten.at(1), QStringLiteral("Kurs"));
    EXPECT_EQ(e.Zeilen.at(0).at(1).toString(), QStringLiteral("K07"));
    // The order of the choices after "Alle" is not asserted, so the rest is sorted before
    // comparing.
    QStringList fkt = TSenListe::Auswahl(TSenModus::Kabine, QStringLiteral("Fkt"));
    ASSERT_EQ(fkt.value(0), QStringLiteral("Alle"));
    fkt.removeFirst();
    fkt.sort();
    EXPECT_EQ(fkt, (QStringList{"FB", "PU", "PUR"}));
    // Three entries: "Alle" plus the distinct companies DLH and CFG, because DLH appears twice.
    EXPECT_EQ(TSenListe::Auswahl(TSenModus::Cockpit, QStringLiteral("Firma")).size(), 3);
    // A column name outside the allowed ones raises ESqlError instead of being queried.
    EXPECT_THROW(TSenListe::Auswahl(TSenModus::Cockpit, QStringLiteral("Name; drop table crew")), ESqlError);
}

TEST_F(SenListeTest, TheSearchGoesOnAfterTheCurrentRowAndThenFromTheFirst)
{
    TSenFilter f;   // C2 ALT, C1 MEIER, C3 BAUER
    const TSenErgebnis e = TSenListe::Lade(f);
    struct Fall {
        int ab;
        const char* text;
        int erwartet;
    };
    // The list is ALT(0), MEIER(1), BAUER(2). C matches row 1 first because rows after ab are
    // searched before row 0. ALT from row 1 and EVA from row 2 wrap round to row 0. XYZ,
    // lower-case meier, and ALT searched from its own row all give 2.
    for (const Fall c : {Fall{0, "BAUER", 2}, Fall{0, "C", 1}, Fall{1, "ALT", 0}, Fall{2, "EVA", 0}, Fall{0, "ALT", 2},
                         Fall{1, "XYZ", 2}, Fall{0, "meier", 2}}) {
        SCOPED_TRACE(std::string(c.text) + " ab " + std::to_string(c.ab));
        EXPECT_EQ(TSenListe::Suche(e, c.ab, QString::fromLatin1(c.text)), c.erwartet);
    }
    // An empty result has no row to return, so the search gives -1.
    EXPECT_EQ(TSenListe::Suche(TSenErgebnis{}, 0, QStringLiteral("A")), -1);
}

TEST_F(SenListeTest, LookUpByPersonnelNumber)
{
    TCrewDaten d;
    // Kurs is preset to show that a successful look-up overwrites it.
    d.Kurs = QStringLiteral("alt");
    // The lower-case k1 still finds K1.
    ASSERT_TRUE(TSenListe::GetCrewDatenByPkNr(QStringLiteral("k1"), d));
    EXPECT_EQ(d.Name, QStringLiteral("ZANDER"));
    EXPECT_EQ(d.Vorname, QStringLiteral("UTE"));
    EXPECT_EQ(d.Fkt, QStringLiteral("PU"));
    EXPECT_EQ(d.Kurs, QStringLiteral("K12"));
    EXPECT_DOUBLE_EQ(d.Sendatum1, EncodeDate(1995, 1, 1));

    QString vorname = QStringLiteral("x"), name = QStringLiteral("y"), fkt = QStringLiteral("z");
    // An unknown number empties all three out-parameters.
    TSenListe::GetCrewByPkNr(QStringLiteral("NIEMAND"), vorname, name, fkt);
    EXPECT_TRUE(vorname.isEmpty() && name.isEmpty() && fkt.isEmpty());
    // A failed look-up returns false and clears Name, but Kurs keeps the K12 from the earlier
    // look-up.
    EXPECT_FALSE(TSenListe::GetCrewDatenByPkNr(QStringLiteral("NIEMAND"), d));
    EXPECT_TRUE(d.Name.isEmpty());
    EXPECT_EQ(d.Kurs, QStringLiteral("K12"));
}

}   // namespace
