// Text and variant forms of the planning engine: positions, orders, work
// places and work models written and read back, and the exchange of a data
// module (all work places, the orders of a day, the changes since a time).
#include "model/Planungsmodul.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/CommaText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A day number; the expected texts below show it written as 31.12.2023.
constexpr int d = 45291;

class FertAuftTest : public ::testing::Test {
protected:
    // Format settings come first so decimals are written with a comma, as in "1,5"; the clock is
    // fixed at noon of day d, so every stamp written during a test falls on d.
    void SetUp() override
    {
        InitFormatSettings();
        Clock::SetFixed(d + 0.5);
    }
    // Resetting the clock keeps the fixed time from leaking into other tests.
    void TearDown() override { Clock::Reset(); }
};

TEST_F(FertAuftTest, CommaTextsQuoteWhatWouldSplit)
{
    // Fields holding a comma, a space or a quote are quoted, with an inner quote doubled; an empty
    // last field leaves a trailing comma. Split trims the spaces outside quotes and keeps empty
    // fields, including the trailing one.
    EXPECT_EQ(TCommaText::Join({"A", "1,5", "a b", "x\"y", ""}), QStringLiteral("A,\"1,5\",\"a b\",\"x\"\"y\","));
    EXPECT_EQ(TCommaText::Split(QStringLiteral(" A , \"1,5\"  b,,\"x\"\"y\",")),
              (QStringList{"A", "1,5", "b", "", "x\"y", ""}));
}

TEST_F(FertAuftTest, APositionReadsBackWhatItWrote)
{
    // The flags zsBleibt | zsSpaet come out as 257 in the text, and 1.5 and 0.25 are quoted
    // because of their decimal comma.
    TFAPItem p(QStringLiteral("A 1"), 3, QStringLiteral("Flugbuch"), QStringLiteral("A"), 1, 2, 3, 'J', d, 21600,
               d + 1, 100, 39600, 1.5, d, 25200, 0, 0, 0.25, 0, zsBleibt | zsSpaet);
    const QString text = p.CommaText();
    EXPECT_EQ(text, QStringLiteral("\"A 1\",3,Flugbuch,A,1,2,3,J,45291,21600,45292,100,39600,\"1,5\",45291,25200,"
                                   "0,0,\"0,25\",0,257,31.12.2023"));
    // SetCommaText overwrites every field of the empty position, so writing it again gives the
    // identical text.
    TFAPItem q(QString(), 0);
    q.SetCommaText(text);
    EXPECT_EQ(q.CommaText(), text);
    EXPECT_EQ(q.SollMenge, 1.5);
    EXPECT_EQ(q.Fixierung, 'J');
    // The stamp is read back from its date field, so it is d, not the d + 0.5 of the clock.
    EXPECT_EQ(q.DTStamp, double(d));   // the date only

    // A lowercase j is not taken as 'J'; the fixing falls back to 'N'.
    q.SetCommaText(QString(text).replace(QStringLiteral(",J,"), QStringLiteral(",j,")));
    EXPECT_EQ(q.Fixierung, 'N');
    // Too few fields and a non-number in a numeric field both throw EQuarnConvertError.
    EXPECT_THROW(q.SetCommaText(QStringLiteral("A,1,Flugbuch")), EQuarnConvertError);
    EXPECT_THROW(q.SetCommaText(QString(text).replace(QStringLiteral(",39600,"), QStringLiteral(",x,"))),
                 EQuarnConvertError);
}

TEST_F(FertAuftTest, AWorkPlaceWritesEmptyNamesAsZero)
{
    TArbeitsplatz ap(QStringLiteral("AP"));
    ap.Benennung.clear();
    ap.SetAnzMitarbeiter(3);
    auto* k = new TKapazPos;
    k->Kapaz = 3600;
    k->von1 = 100;
    ap.AddKapaz(d, k);
    // The empty name is written as 0, so a name that really is "0" reads back as empty too, as the
    // last step shows.
    EXPECT_EQ(ap.CommaText(), QStringLiteral("AP,0,0,0,0,3,0,86400,31.12.2023,1,45291,3600,100,0,0,0,0,0"));
    TArbeitsplatz b;
    b.SetCommaText(ap.CommaText());
    EXPECT_TRUE(b.Benennung.isEmpty());
    EXPECT_EQ(b.AnzMitarbeiter(), 3);
    EXPECT_EQ(b.GetKapazitaet(d), 3600);
    ap.Benennung = QStringLiteral("0");
    b.SetCommaText(ap.CommaText());
    EXPECT_TRUE(b.Benennung.isEmpty());
}

TEST_F(FertAuftTest, AWorkModelWritesItsWeekdaysAsCodes)
{
    TArmoModell m(QStringLiteral("M"));
    // The weekdays are two-letter codes joined into one string; the check compares the decoded WT
    // field, not just the text.
    m.AddArmoPos(1, QStringLiteral("MODIMIDOFR"), 28800, 28800, 57600, 57600, 57600, 57600, 57600);
    EXPECT_EQ(m.CommaText(), QStringLiteral("M,31.12.2023,1,1,MODIMIDOFR,28800,28800,57600,57600,57600,57600,57600"));
    TArmoModell n;
    n.SetCommaText(m.CommaText());
    ASSERT_EQ(n.ArmoPosList.size(), 1);
    EXPECT_EQ(n.ArmoPosList.at(0)->WT, m.ArmoPosList.at(0)->WT);
    EXPECT_EQ(n.CommaText(), m.CommaText());
}

TEST_F(FertAuftTest, AnOrderTravelsWithItsPositions)
{
    TFertAuft fa(QStringLiteral("O"), QStringLiteral("AP"), QString(), 0, 0, 0, 'N', d, 0, d, 3600, 3600, 0, 0, 0,
                 0, 0, 0, 0, 0, d + 3, 2, QStringLiteral("Teil"));
    fa.AddFAP(new TFAPItem(QStringLiteral("O"), 1, QStringLiteral("AP"), QString(), 1, d, 0, d, 100, 100, 0));
    fa.AddFAP(new TFAPItem(QStringLiteral("O"), 2, QStringLiteral("AP"), QString(), 1, d, 100, d, 300, 200, 0));
    const QVariant v = fa.TransferField();
    // For this order with two positions the variant form is a list of eight entries, and reading
    // it back gives the same variant.
    ASSERT_EQ(v.toList().size(), 8);
    TFertAuft b{QString()};
    b.SetTransferField(v);
    EXPECT_EQ(b.idFert, QStringLiteral("O"));
    EXPECT_EQ(b.AblDatum, d + 3);
    EXPECT_EQ(b.Prioritaet, 2);
    EXPECT_EQ(b.IDTeil, QStringLiteral("Teil"));
    ASSERT_EQ(b.FapCount(), 2);
    EXPECT_EQ(b.FapItems(1)->PlEndZeit, 300);
    EXPECT_EQ(b.TransferField(), v);

    TFertAuft c{QStringLiteral("alt")};
    c.AddFAP(new TFAPItem(QStringLiteral("alt"), 9));
    // Assign drops c's own position 9 and takes copies of fa's positions: different objects with
    // the same text.
    c.Assign(fa);
    EXPECT_EQ(c.idFert, QStringLiteral("O"));
    ASSERT_EQ(c.FapCount(), 2);
    EXPECT_NE(c.FapItems(0), fa.FapItems(0));
    EXPECT_EQ(c.FapItems(0)->CommaText(), fa.FapItems(0)->CommaText());
}

class AustauschTest : public FertAuftTest {
protected:
    // Builds an order on day tag whose position i runs from i*100 to i*100+50, adds it to dm and
    // books it on work place AP.
    TFertAuft* Auftrag(const QString& id, int tag, int positionen)
    {
        auto* fa = new TFertAuft(id, QStringLiteral("AP"), QString(), 1, 0, 0, 'N', tag, 0, tag, 100, 100, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, QString());
        for (int i = 1; i <= positionen; ++i)
            fa->AddFAP(new TFAPItem(id, i, QStringLiteral("AP"), QString(), 1, tag, i * 100, tag, i * 100 + 50, 50,
                                    0));
        dm.AddFA(fa);
        dm.FABelegen(fa);
        return fa;
    }
    void SetUp() override
    {
        // The base set-up runs first so the format and clock are in place before the work place is
        // added.
        FertAuftTest::SetUp();
        dm.AddAP(new TArbeitsplatz(QStringLiteral("AP")));
    }
    TdmPlanen dm;
};

TEST_F(AustauschTest, TheOrdersOfADayEachOnce)
{
    Auftrag(QStringLiteral("B"), d, 2);
    Auftrag(QStringLiteral("A"), d, 1);
    Auftrag(QStringLiteral("C"), d - 1, 1);
    // Only day d's orders come out, and A is first although it was added after B. A second
    // argument of 1 adds C from the day before, and a day without orders gives an invalid variant
    // instead of an empty list.
    const QVariantList heute = dm.ExportFA(d, 0).toList();
    ASSERT_EQ(heute.size(), 2);
    EXPECT_EQ(heute.at(0).toList().at(0).toString().section(QLatin1Char(','), 0, 0), QStringLiteral("A"));
    EXPECT_EQ(dm.ExportFA(d, 1).toList().size(), 3);
    EXPECT_FALSE(dm.ExportFA(d - 2, 0).isValid());

    TdmPlanen ziel;
    ziel.AddAP(new TArbeitsplatz(QStringLiteral("AP")));
    ziel.ImportFA(dm.ExportFA(d, 0));
    EXPECT_EQ(ziel.FAList().Count(), 2);
    // The target must already have AP; importing books B's two positions and A's one, giving 3.
    EXPECT_EQ(ziel.GetAP(QStringLiteral("AP"))->Belegung.Count(1), 3);
}

TEST_F(AustauschTest, AnOrderThatCouldNotBePlannedIsNotBooked)
{
    TFertAuft* fa = Auftrag(QStringLiteral("N"), d, 1);
    fa->Zusatz = zsNichtGeplant;
    TdmPlanen ziel;
    ziel.AddAP(new TArbeitsplatz(QStringLiteral("AP")));
    ziel.ImportFA(QVariantList{fa->TransferField()});
    ASSERT_NE(ziel.GetFA(QStringLiteral("N")), nullptr);
    // An order marked as not planned is imported but books nothing; importing an invalid variant
    // then changes nothing.
    EXPECT_EQ(ziel.GetAP(QStringLiteral("AP"))->Belegung.Count(1), 0);
    ziel.ImportFA(QVariant());
    EXPECT_EQ(ziel.FAList().Count(), 1);
}

TEST_F(AustauschTest, WorkPlacesAndModelsAllAtOnce)
{
    dm.AddArmo(new TArmoModell(QStringLiteral("M")));
    TdmPlanen ziel;
    ziel.ImportAlleAP(dm.ExportAlleAP());
    ziel.importAlleArmo(dm.ExportAlleArmo());
    EXPECT_TRUE(ziel.Modified);
    ASSERT_NE(ziel.GetAP(QStringLiteral("AP")), nullptr);
    EXPECT_NE(ziel.GetArbeitsmodell(QStringLiteral("M")), nullptr);
    TdmPlanen leer;
    EXPECT_FALSE(leer.ExportAlleAP().isValid());
    // The empty entry is skipped, and importing AP again does not add a second work place.
    ziel.ImportAlleAP(QVariantList{QString(), dm.GetAP(QStringLiteral("AP"))->CommaText()});
    EXPECT_EQ(ziel.APList().Count(), 1);
}

TEST_F(AustauschTest, ChangesSinceATime)
{
    Auftrag(QStringLiteral("A"), d, 1);
    // Nothing changed after d + 1, so the export is invalid. Since d, there is one work place
    // group and then one order group.
    EXPECT_FALSE(dm.ExportUpdate(d + 1).isValid());
    const QVariantList alles = dm.ExportUpdate(d).toList();
    ASSERT_EQ(alles.size(), 2);
    EXPECT_EQ(alles.at(0).toList().at(0).toString(), QStringLiteral("AP"));
    EXPECT_EQ(alles.at(1).toList().at(0).toString(), QStringLiteral("FA"));

    // A later stamp moves the receiver's planning time; a known order is rebooked.
    Clock::SetFixed(d + 7.5);
    dm.GetFA(QStringLiteral("A"))->DTStamp = d + 7.5;
    TdmPlanen ziel;
    ziel.AddAP(new TArbeitsplatz(QStringLiteral("AP")));
    Clock::SetFixed(d + 0.5);
    ziel.Zeitpunkt = d + 0.5;
    ziel.ImportUpdate(dm.ExportUpdate(d));
    // The order's stamp of d + 7.5 moves the receiver's planning time to its date, d + 7.
    // Importing the same update again leaves one order with one booking.
    EXPECT_EQ(ziel.Zeitpunkt, double(d + 7));
    ziel.ImportUpdate(dm.ExportUpdate(d));
    EXPECT_EQ(ziel.FAList().Count(), 1);
    EXPECT_EQ(ziel.GetAP(QStringLiteral("AP"))->Belegung.Count(1), 1);
    // A variant that is not a list is accepted without throwing.
    ziel.ImportUpdate(QVariant(42));
}

}   // namespace
