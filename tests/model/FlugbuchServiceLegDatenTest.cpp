// The logbook service's writes of one flown leg's figures: a leg log and
// booking figures, each with its rebuild day in the same transaction, and
// nothing at all when the database refuses.
#include "model/FlugbuchService.h"

#include "model/LLEG.h"

#include "tests/model/UmlaufFixture.h"

using namespace umlauftest;

namespace {

// Each test starts from one profile and a stored leg LH400, FRA to MUC, on 2 July 2024 at 06:30
// UTC, 90 minutes, leg 1. In this fixture D takes year, month, day.
class FlugbuchServiceLegDatenTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2020, 1, 1), "LH", "FRA", "CPT", "A320");
        Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 30), 90, "LH400", 1));
        // LastModified is zeroed, so the tests can show that the writes note their rebuild day in
        // the database and not here.
        Aktuell().SetLastModified(0);
    }
    QStringList Flugdat()
    {
        // These are the columns the leg writes touch. Ordering by day and leg keeps the list
        // comparisons stable.
        return Rows(QStringLiteral("select Tag, Leg, Flugnr, IstAb, IstAn, KZ, Gelandet, PIC, Bemerkung from flugdat "
                                   "order by Tag, Leg"));
    }
    // The log is dated 1 July with Tag 2, and it is matched to the leg stored on 2 July. KZ "IPA"
    // is stored as "PA", and PIC is filled with the block minutes when the landing was by PIC.
    static void Fuelle(TLLEG& r, TDateTime out)
    {
        r.FlugNr = QStringLiteral("LH400");
        r.Datum = D(2024, 7, 1);
        r.Tag = 2;
        r.FlOUT = out;
        r.FlIN = EncodeTime(8, 5, 0, 0);
        r.KZ = QStringLiteral("IPA");
        r.Landby = TLandby::PIC;
    }
    // The trigger aborts every update on flugdat with the message 'nein', so each write under test
    // fails inside the database.
    void Verweigern() { Exec(QStringLiteral("create trigger nein before update on flugdat begin select raise(abort, 'nein'); end")); }
};

TEST_F(FlugbuchServiceLegDatenTest, ALegLogGoesIntoItsLegWithTheRebuildDay)
{
    TLLEG r;
    // Off-block 0 counts as midnight, not as missing; -1 below is the missing value. 485 is 00:00
    // to 08:05 in minutes.
    Fuelle(r, 0);   // off-block 00:00 UTC is a time
    const TLegDatenErgebnis e = TFlugbuchService::UebernimmLLEG(r);
    EXPECT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    EXPECT_TRUE(e.Gefunden);
    EXPECT_ZEIT(e.ErsterTag, D(2024, 7, 2));
    EXPECT_EQ(Flugdat(), QStringList{"2024-07-02|1|LH400|00:00:00|08:05:00|PA|1|485|"});
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 7, 2));
    // The rebuild day is kept in the database only; LastModified stays 0.
    EXPECT_EQ(Aktuell().LastModified(), 0);
}

TEST_F(FlugbuchServiceLegDatenTest, ALegLogWithoutOffBlockOrLegChangesNothing)
{
    Exec(QStringLiteral("update flugdat set KZ = 'XY', Gelandet = 1"));
    const QStringList vorher = Flugdat();
    TLLEG ohneZeit;
    Fuelle(ohneZeit, -1);
    TLLEG fremd;
    // The off-block time is plausible, but the flight number matches no stored leg.
    Fuelle(fremd, EncodeTime(6, 31, 0, 0));
    fremd.FlugNr = QStringLiteral("LH999");
    for (TLLEG* r : {&ohneZeit, &fremd}) {
        const TLegDatenErgebnis e = TFlugbuchService::UebernimmLLEG(*r);
        EXPECT_FALSE(e.Gespeichert);
        EXPECT_FALSE(e.Gefunden);
        // A leg that isn't found is not an error, so Fehler stays empty.
        EXPECT_TRUE(e.Fehler.isEmpty());
    }
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

TEST_F(FlugbuchServiceLegDatenTest, BookingFiguresGoIntoTheRemark)
{
    const TLegDatenErgebnis e =
        TFlugbuchService::SpeichereBuchung(QStringLiteral("LH400"), QStringLiteral("FRA"), D(2024, 7, 2),
                                           QStringLiteral("NeuF/0/0//C/2/4//E/0/0//M/100/150//"));
    EXPECT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    EXPECT_EQ(Flugdat(), QStringList{"2024-07-02|1|LH400|00:00:00|00:00:00||0|0|BS(NeuF/0/0//C/2/4//E/0/0//M/100/150//)"});
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 7, 2));
    // MUC is the arrival, not the departure, so no leg matches.
    EXPECT_FALSE(TFlugbuchService::SpeichereBuchung(QStringLiteral("LH400"), QStringLiteral("MUC"), D(2024, 7, 2),
                                                    QStringLiteral("NeuF/1/1//"))
                     .Gefunden);
}

TEST_F(FlugbuchServiceLegDatenTest, DelayEntriesGoIntoTheRemarkOfTheDutyDaysLeg)
{
    // QChar(6) inside the entry is kept verbatim in the remark.
    const QString delay = QStringLiteral("12") + QChar(6) + QStringLiteral("93");
    const TLegDatenErgebnis e = TFlugbuchService::SpeichereDelay(QStringLiteral("LH400"), D(2024, 7, 2), delay);
    EXPECT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    EXPECT_EQ(Flugdat(), QStringList{"2024-07-02|1|LH400|00:00:00|00:00:00||0|0|Delay(" + delay + ")"});
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 7, 2));
    const QStringList nachher = Flugdat();
    // A wrong flight number on the right day, or the right flight on a day with no leg, finds
    // nothing and changes nothing.
    for (const auto& [flug, tag] : {std::pair{"LH401", D(2024, 7, 2)}, std::pair{"LH400", D(2024, 7, 4)}}) {
        const TLegDatenErgebnis n = TFlugbuchService::SpeichereDelay(QString::fromLatin1(flug), tag, delay);
        EXPECT_FALSE(n.Gefunden);
        EXPECT_FALSE(n.Gespeichert);
    }
    EXPECT_EQ(Flugdat(), nachher);
}

TEST_F(FlugbuchServiceLegDatenTest, ARefusedWriteStoresNothing)
{
    const QStringList vorher = Flugdat();
    Verweigern();
    TLLEG r;
    Fuelle(r, EncodeTime(6, 31, 0, 0));
    const TLegDatenErgebnis l = TFlugbuchService::UebernimmLLEG(r);
    const TLegDatenErgebnis b = TFlugbuchService::SpeichereBuchung(QStringLiteral("LH400"), QStringLiteral("FRA"),
                                                                   D(2024, 7, 2), QStringLiteral("NeuF/1/1//"));
    const TLegDatenErgebnis d = TFlugbuchService::SpeichereDelay(QStringLiteral("LH400"), D(2024, 7, 2), QStringLiteral("12"));
    // All three writes report the trigger's message. The rows and the waiting rebuild day are
    // untouched.
    for (const TLegDatenErgebnis& e : {l, b, d}) {
        EXPECT_FALSE(e.Gespeichert);
        EXPECT_TRUE(e.Fehler.contains(QStringLiteral("nein"))) << qPrintable(e.Fehler);
    }
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

}   // namespace
