// Rotations in table flugbuch: stored and read back (a whole free day under
// its local date), the legs loaded on first use within the period and by
// type, the rest worked out again once the legs are there, the caller's
// profile left as it was, deleting, and writes that stand or fall together.
#include "UmlaufFixture.h"

#include "core/EinsatzTyp.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "model/BaseFDZRZ.h"
#include "model/UmlDecorator.h"

#include <optional>
#include <utility>

using namespace umlauftest;

namespace {

using UmlObj = UmlaufTest;

QStringList FlugNummern(const TBaseUmlObj& uml)
{
    QStringList r;
    for (const TFlugbuchitem* f : *uml.FlugList()->Items())
        r << f->FlugNr();
    return r;
}

// FRA-JFK on 10.01.2024, a day at JFK, JFK-FRA on 12.01. back on 13.01. UTC.
struct NewYork {
    static TFlugbuchitem* Hin() { return Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520, "LH400"); }
    static TFlugbuchitem* Lay() { return LayoverTag("JFK", D(2024, 1, 11)); }
    static TFlugbuchitem* Rueck() { return Flight("JFK", "FRA", DT(2024, 1, 12, 20, 0), 450, "LH401"); }
};

TEST_F(UmlObj, StoredAndReadBack)
{
    Eintrag(D(2010, 1, 1), "LH", "FRA", "FO", "B744");
    Eintrag(D(2024, 6, 1), "CFG", "MUC", "FO", "A320");
    for (TFlugbuchitem* f : {NewYork::Hin(), NewYork::Lay(), NewYork::Rueck()})
        Speichere(f);

    // Built as the rebuild does it.
    {
        SetProfilDatum(D(2024, 1, 10));
        TUmlObj uml;
        for (TFlugbuchitem* f : {NewYork::Hin(), NewYork::Lay(), NewYork::Rueck()})
            ASSERT_TRUE(uml.AddFlug(f));
        Abschliessen(uml);
        uml.UmlNr = QStringLiteral("4711");
        uml.CalcBZW();
        uml.CalcUmlRZ();
        EXPECT_EQ(uml.UmlRZ, 172800);   // 4 days, New York 6 hours away
        ASSERT_TRUE(uml.Speichern());
        EXPECT_FALSE(uml.Speichern());   // the key is taken: nothing written twice
    }
    EXPECT_EQ(Rows(QStringLiteral("select Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ, Legs, Tage, BZWCOC, "
                                  "BZWCOC2, RZ, Bez from flugbuch")),
              QStringList{"2024-01-10|10:00:00|4711|2024-01-13|03:30:00|1|2|4|16.17|0||"});
    // The legs carry the number.
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Flugnr, UmlNr from flugdat order by Tag, Leg")),
              (QStringList{"2024-01-10|LH400|4711", "2024-01-11|LAY|4711", "2024-01-12|LH401|4711"}));

    // The GUI shows June (Condor, Munich) while the January rotation is read.
    SetProfilDatum(D(2024, 6, 15));
    const TProfilStatus gui = ProfilStatus();

    TUmlObj uml(D(2024, 1, 10), EncodeTime(10, 0, 0, 0), 2);
    EXPECT_EQ(uml.art, 2);
    EXPECT_EQ(uml.UmlNr, QStringLiteral("4711"));
    EXPECT_EQ(uml.Typ, etEinsatz);
    EXPECT_ZEIT(uml.Datum()->UTCStart(), DT(2024, 1, 10, 10, 0));
    EXPECT_ZEIT(uml.Datum()->UTCEnde(), DT(2024, 1, 13, 3, 30));
    EXPECT_EQ(uml.Key(), QStringLiteral("240110-1100"));
    EXPECT_NEAR(uml.UmlBZW, 16.17, 1e-9);
    EXPECT_EQ(uml.UmlBZW2, 0);
    EXPECT_EQ(uml.Einsatztage(), 4);
    // Without its legs the rule only knows the days ...
    EXPECT_EQ(uml.UmlRZ, 43200);
    // ... loading brings the destinations, and the rest is worked out again.
    EXPECT_EQ(FlugNummern(uml), (QStringList{"LH400", "LAY", "LH401"}));
    EXPECT_EQ(uml.UmlRZ, 172800);
    EXPECT_EQ(uml.SchichtList()->Count(), 3);
    EXPECT_TRUE(uml.GetSchicht(1)->Layover());
    EXPECT_EQ(uml.Legs(), 2);
    EXPECT_EQ(uml.Beschreibung(), QStringLiteral("FRA-JFK-JFK-FRA"));
    EXPECT_EQ(uml.FlugList()->FirstFlug()->umlnr, QStringLiteral("4711"));
    EXPECT_ZEIT(uml.FlugList()->LastFlug()->Plan()->UTCEnde(), DT(2024, 1, 13, 3, 30));
    EXPECT_EQ(TUmlDecorator::TextLang(&uml), QStringLiteral("Einsatz"));

    // Reading neither used nor changed the GUI's profile.
    EXPECT_EQ(ProfilStatus().AktFirma, gui.AktFirma);
    EXPECT_EQ(ProfilStatus().AktHomebase, gui.AktHomebase);
    EXPECT_EQ(ProfilStatus().AktProfil, gui.AktProfil);

    // Stored rest values are read as days below 10, else seconds.
    Exec(QStringLiteral("update flugbuch set RZ = 3"));
    EXPECT_EQ(TUmlObj(D(2024, 1, 10), EncodeTime(10, 0, 0, 0), 2).UmlRZ, 259200);
    Exec(QStringLiteral("update flugbuch set RZ = 40000"));
    TUmlObj sekunden(D(2024, 1, 10), EncodeTime(10, 0, 0, 0), 2);
    sekunden.FlugList();
    EXPECT_EQ(sekunden.UmlRZ, 40000);
}

TEST_F(UmlObj, AWholeFreeDayIsStoredUnderItsLocalDate)
{
    Eintrag(D(2010, 1, 1), "LH");
    struct Fall {
        TDateTime tag;
        const char* startzeit;   // UTC time of local midnight
        int typ;
        const char* code;
        const char* kurz;
    } faelle[] = {
        {D(2024, 3, 15), "23:00:00", etUrlaub, "U", "U"},
        {D(2024, 7, 15), "22:00:00", etTeilzeit, "TZ123", "TZ12"},
    };
    for (const Fall& f : faelle) {
        Speichere(GanzerTag(f.typ, f.tag, f.code));
        {
            TUmlObj uml;
            ASSERT_TRUE(uml.AddFlug(GanzerTag(f.typ, f.tag, f.code)));
            Abschliessen(uml);
            EXPECT_EQ(uml.SchluesselDatum(), f.tag);
            EXPECT_EQ(uml.Datum()->UTCStartdatum(), f.tag - 1);
            ASSERT_TRUE(uml.Speichern());
        }
        const QString tag = FormatDateTime(QStringLiteral("yyyy-mm-dd"), f.tag);
        EXPECT_EQ(Rows(QStringLiteral("select Startdatum, Startzeit, Tage, Legs from flugbuch")),
                  QStringList{tag + QLatin1Char('|') + QLatin1String(f.startzeit) + QStringLiteral("|1|1")});

        TUmlObj uml(f.tag, SqlStorage::ToDateTime(QString::fromLatin1(f.startzeit)), 2);
        EXPECT_EQ(uml.Typ, f.typ);
        EXPECT_ZEIT(uml.Datum()->LTStart(), f.tag);
        EXPECT_ZEIT(uml.Datum()->LTEnde(), f.tag + EncodeTime(23, 59, 0, 0));
        EXPECT_EQ(uml.UmlRZ, 0);
        EXPECT_EQ(uml.GetEinsatztageMonat(f.tag), 1);
        EXPECT_EQ(TUmlDecorator::TextKurz(&uml), QString::fromLatin1(f.kurz));   // loads the entry
        EXPECT_EQ(uml.FlugList()->Count(), 1);

        ASSERT_TRUE(uml.Loeschen());
        EXPECT_TRUE(Rows(QStringLiteral("select * from flugbuch")).isEmpty());
        EXPECT_TRUE(Rows(QStringLiteral("select * from flugdat")).isEmpty());
    }
}

TEST_F(UmlObj, LoadingTakesTheLegsOfThePeriodAndTheRotationsTypes)
{
    Eintrag(D(2010, 1, 1), "LH");
    Eintrag(D(2024, 6, 1), "CFG", "MUC");
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ, RZ, BZWCOC, BZWCOC2) "
                        "values ('2024-01-10', '05:59:00', '17', '2024-01-10', '14:00:00', 1, 2, 3.5, 0.25)"));
    struct Zeile {
        int typ;
        const char* flugnr;
        TDateTime start;
        int minuten;
    } zeilen[] = {
        {etEinsatz, "LH0", DT(2024, 1, 10, 3, 0), 60},       // before the period
        {etEinsatz, "LH1", DT(2024, 1, 10, 5, 59), 60},
        {etEinsatz, "SBY1", DT(2024, 1, 10, 7, 0), 30},      // standby at the airport (Lufthansa)
        {etSimulator, "SIM1", DT(2024, 1, 10, 8, 0), 240},   // shares a flight duty day
        {etReserve, "RES", DT(2024, 1, 10, 9, 0), 60},       // reserve: another type
        {etEinsatz, "LH3", DT(2024, 1, 10, 13, 0), 60},
        {etEinsatz, "LH3X", DT(2024, 1, 10, 13, 1), 60},     // ends 61 s after the period: still in
        {etEinsatz, "LH5", DT(2024, 1, 10, 20, 0), 60},      // ends after the period
        {etEinsatz, "LH7", DT(2024, 1, 11, 6, 0), 60},       // the next day
        {etEinsatz, "LH9", DT(2024, 1, 9, 6, 0), 60},        // the day before
    };
    int leg = 0;
    for (const Zeile& z : zeilen) {
        LegAngaben s;
        s.typ = z.typ;
        s.flugnr = z.flugnr;
        s.start = z.start;
        s.minuten = z.minuten;
        s.leg = ++leg;
        s.von = "MUC";
        s.nach = "MUC";
        Speichere(Leg(s));
    }
    Exec(QStringLiteral("update flugdat set An = '14:01:01' where Flugnr = 'LH3X'"));

    SetProfilDatum(D(2024, 6, 15));   // the GUI: Condor
    TUmlObj uml(D(2024, 1, 10), EncodeTime(5, 59, 0, 0), 2);
    EXPECT_EQ(uml.UmlRZ, 172800);   // stored: 2 days
    EXPECT_EQ(uml.UmlBZW, 3.5);
    EXPECT_EQ(uml.UmlBZW2, 0.25);
    EXPECT_EQ(FlugNummern(uml), (QStringList{"LH1", "SBY1", "SIM1", "LH3", "LH3X"}));
    // Read with the rotation's Lufthansa profile, not the GUI's Condor one.
    EXPECT_TRUE(uml.FlugList()->GetFlug(1)->StandbyAirport);
    EXPECT_EQ(uml.Legs(), 4);
    EXPECT_EQ(uml.SchichtList()->Count(), 1);
    EXPECT_EQ(uml.UmlRZ, 172800);   // a stored value stays
    EXPECT_EQ(ProfilStatus().AktFirma, QStringLiteral("CFG"));

    // A reserve rotation takes only reserve rows.
    Exec(QStringLiteral("update flugbuch set Typ = 13"));
    TUmlObj reserve(D(2024, 1, 10), EncodeTime(5, 59, 0, 0), 2);
    EXPECT_EQ(FlugNummern(reserve), QStringList{"RES"});
    EXPECT_EQ(TUmlDecorator::TextKurz(&reserve), QStringLiteral("RE"));
}

// Legs taken from rows read beforehand are those LoadFlugList reads: with
// all rows or only those of the flight rotations' types, for rotations in
// order and for one asked for after its days were let go.
TEST_F(UmlObj, LegsFromRowsReadBeforehandAreThoseReadFromTheDatabase)
{
    Eintrag(D(2010, 1, 1), "LH");
    struct Zeile {
        int typ;
        const char* flugnr;
        TDateTime start;
    } zeilen[] = {
        {etEinsatz, "LH1", DT(2024, 1, 10, 6, 0)},  {etSimulator, "SIM1", DT(2024, 1, 10, 8, 0)},
        {etReserve, "RES", DT(2024, 1, 10, 9, 0)},  {etOff, "OFF", DT(2024, 1, 11, 0, 0)},
        {etEinsatz, "LH2", DT(2024, 1, 12, 6, 0)},  {etEinsatz, "LH3", DT(2024, 1, 12, 9, 0)},
        {etReserve, "RES2", DT(2024, 1, 14, 7, 0)}, {etEinsatz, "LH4", DT(2024, 1, 15, 6, 0)},
    };
    int leg = 0;
    for (const Zeile& z : zeilen) {
        LegAngaben s;
        s.typ = z.typ;
        s.flugnr = z.flugnr;
        s.start = z.start;
        s.minuten = 60;
        s.leg = ++leg;
        s.von = "MUC";
        s.nach = "MUC";
        Speichere(Leg(s));
    }
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ) values "
                        "('2024-01-10', '05:00:00', '1', '2024-01-10', '10:00:00', 1), "
                        "('2024-01-10', '09:00:00', '2', '2024-01-10', '10:00:00', 13), "
                        "('2024-01-12', '06:00:00', '3', '2024-01-12', '10:00:00', 1), "
                        "('2024-01-14', '07:00:00', '4', '2024-01-14', '08:00:00', 13), "
                        "('2024-01-15', '06:00:00', '5', '2024-01-15', '07:00:00', 1), "
                        "('2024-01-16', '06:00:00', '6', '2024-01-16', '12:00:00', 1)"));
    struct Rotation {
        TDateTime tag;
        int stunde;
    };
    const Rotation folge[] = {{D(2024, 1, 10), 5}, {D(2024, 1, 10), 9}, {D(2024, 1, 12), 6},
                              {D(2024, 1, 14), 7}, {D(2024, 1, 10), 5}, {D(2024, 1, 15), 6},
                              {D(2024, 1, 16), 6}};
    // Rows stored in other forms than the program writes: no type, a type
    // as text, a day as a number, types that are no whole number (1.2 is
    // read as a flight) or lie beyond the known ones, known types as real
    // numbers.
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An) values "
                        "('2024-01-12', 7, null, 'NUL', 'MUC', 'MUC', '10:00:00', '11:00:00'), "
                        "('2024-01-12', 8, 'x', 'TXT', 'MUC', 'MUC', '10:30:00', '11:00:00'), "
                        "('2024-01-16', 1, 1.2, 'HLB', 'MUC', 'MUC', '06:00:00', '07:00:00'), "
                        "('2024-01-16', 2, 99, 'NEU', 'MUC', 'MUC', '07:30:00', '08:00:00'), "
                        "('2024-01-16', 3, 13.0, 'RLR', 'MUC', 'MUC', '08:30:00', '09:00:00'), "
                        "('2024-01-16', 4, -2, 'NEG', 'MUC', 'MUC', '09:30:00', '10:00:00'), "
                        "('2024-01-16', 5, 1.0, 'LH5', 'MUC', 'MUC', '10:30:00', '11:30:00'), "
                        "(45303, 1, 1, 'NUM', 'MUC', 'MUC', '07:00:00', '08:00:00')"));
    // Every row as stored, in order of day and leg, for the rows kept in memory.
    const std::vector<TFlugdatZeile> alle = FlugdatZeilen();
    std::vector<const TFlugdatZeile*> adressen;
    for (const TFlugdatZeile& z : alle)
        adressen.push_back(&z);
    enum Quelle { Abfrage, Adressen };
    for (const int typ : {int(etKeiner), int(etEinsatz), int(etReserve)}) {
        for (const Quelle woher : {Abfrage, Adressen}) {
            SCOPED_TRACE(typ);
            SCOPED_TRACE(woher == Abfrage ? "query" : "rows kept by address");
            std::optional<TFlugdatVorrat> quelle;
            if (woher == Adressen)
                quelle.emplace(std::span<const TFlugdatZeile* const>(adressen), D(2024, 1, 1), typ);
            else
                quelle.emplace(Db(), D(2024, 1, 1), typ);
            TFlugdatVorrat& vorrat = *quelle;
            for (const Rotation& r : folge) {
                SCOPED_TRACE(DateToStr(r.tag).toStdString());
                TUmlObj direkt(r.tag, EncodeTime(r.stunde, 0, 0, 0), 2);
                TUmlObj aus(r.tag, EncodeTime(r.stunde, 0, 0, 0), 2);
                aus.LoadFlugListAus(vorrat);
                EXPECT_EQ(FlugNummern(aus), FlugNummern(direkt));
                // Without working out the rest again: the same legs, the rest as read.
                TUmlObj ohneRuhe(r.tag, EncodeTime(r.stunde, 0, 0, 0), 2);
                const int gelesen = ohneRuhe.UmlRZ;
                ohneRuhe.LoadFlugListAus(vorrat, false);
                EXPECT_EQ(FlugNummern(ohneRuhe), FlugNummern(direkt));
                EXPECT_EQ(ohneRuhe.UmlRZ, gelesen);
                EXPECT_FALSE(FlugNummern(direkt).isEmpty());
            }
        }
    }
}

// A row kept reads its day and times as they are stored, in every stored
// form, and a row read again into the same place reads those of the new row.
TEST_F(UmlObj, ARowKeptReadsItsDayAndTimesAsStored)
{
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr, Ab, An, IstAb, IstAn) values "
                        "('2024-01-12', 1, 1, 'A', '07:15:00', '2024-01-12 09:30:00', null, ''), "
                        "(45303.0, 2, 1, 'B', 0.25, '23:59:30', '07:20:00', '09:35:00')"));
    TSqlQuery q(Db(), QStringLiteral("select * from flugdat order by Leg"));
    q.Exec();
    const std::vector<int> plaetze = TFlugdatZeile::Plaetze(q.Record());
    const int tag = TFlugdatZeile::Platz(QLatin1String("Tag"));
    const int ab = TFlugdatZeile::Platz(QLatin1String("Ab"));
    const int an = TFlugdatZeile::Platz(QLatin1String("An"));
    const int istAb = TFlugdatZeile::Platz(QLatin1String("IstAb"));
    const int istAn = TFlugdatZeile::Platz(QLatin1String("IstAn"));
    const int leg = TFlugdatZeile::Platz(QLatin1String("Leg"));
    TFlugdatZeile z;
    for (int runde = 0; runde < 2; ++runde) {
        ASSERT_TRUE(q.Next());
        TFlugdatZeile::Aus(q, plaetze, z);
        for (const int platz : {tag, ab, an, istAb, istAn, leg}) {
            SCOPED_TRACE(runde * 100 + platz);
            const TDateTime erwartet = SqlStorage::ToDateTime(z.Werte[static_cast<size_t>(platz)]);
            EXPECT_EQ(z.Zeitwert(platz), erwartet);
            EXPECT_EQ(z.Zeitwert(platz), erwartet);   // the second time from what was kept
        }
    }
    EXPECT_EQ(z.Zeitwert(tag), 45303.0);
    EXPECT_EQ(z.Zeitwert(ab), 0.25);
    EXPECT_EQ(z.Zeitwert(istAb), EncodeTime(7, 20, 0, 0));
}

TEST_F(UmlObj, ARotationWithoutLegsAsksAgainOnEveryRead)
{
    Eintrag(D(2010, 1, 1), "LH");
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ) "
                        "values ('2024-01-10', '06:00:00', '1', '2024-01-10', '08:00:00', 1)"));
    TUmlObj uml(D(2024, 1, 10), EncodeTime(6, 0, 0, 0), 2);
    EXPECT_EQ(uml.FlugList()->Count(), 0);
    EXPECT_EQ(uml.Beschreibung(), QString());
    EXPECT_EQ(uml.StartBase(), QString());
    EXPECT_EQ(uml.FirstSchicht(), nullptr);
    Speichere(Flight("FRA", "MUC", DT(2024, 1, 10, 6, 0), 60, "LH1"));
    Speichere(Flight("MUC", "FRA", DT(2024, 1, 10, 7, 0), 60, "LH2", 2));
    EXPECT_EQ(FlugNummern(uml), (QStringList{"LH1", "LH2"}));
    EXPECT_EQ(uml.Beschreibung(), QStringLiteral("FRA-FRA"));
}

TEST_F(UmlObj, ReadingConstructors)
{
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ, RZ) "
                        "values ('2024-01-10', '06:00:00', '1', '2024-01-10', '08:00:00', 3, 50000)"));
    for (int falsch : {-3, -5}) {
        try {
            TUmlObj uml(D(2024, 1, 10), EncodeTime(6, 0, 0, 0), falsch);
            FAIL() << falsch;
        } catch (const EQuarnException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Falscher Konstructor"));
        }
        TSqlQuery q(Db(), QStringLiteral("select * from flugbuch"));
        q.Exec();
        ASSERT_TRUE(q.Next());
        EXPECT_THROW(TUmlObj(q, falsch), EQuarnException);
    }

    // No row: an empty rotation.
    TUmlObj keine(D(2024, 1, 11), EncodeTime(6, 0, 0, 0), 2);
    EXPECT_EQ(keine.Typ, etKeiner);
    EXPECT_EQ(keine.UmlNr, QString());
    EXPECT_EQ(keine.art, 2);

    // From a query's row; without a column Typ the rotation is a flight rotation.
    TSqlQuery q(Db(), QStringLiteral("select Startdatum, Startzeit, EndDatum, EndZeit, UmlNr, RZ, BZWCOC, BZWCOC2 from flugbuch"));
    q.Exec();
    ASSERT_TRUE(q.Next());
    TUmlObj ohneTyp(q, 4);
    EXPECT_EQ(ohneTyp.Typ, etEinsatz);
    EXPECT_EQ(ohneTyp.art, 4);
    EXPECT_EQ(ohneTyp.UmlRZ, 50000);
    EXPECT_ZEIT(ohneTyp.Datum()->UTCEnde(), DT(2024, 1, 10, 8, 0));
}

TEST_F(UmlObj, WritesThatBelongTogetherStandOrFallTogether)
{
    Eintrag(D(2010, 1, 1), "LH");
    Speichere(Flight("FRA", "MUC", DT(2024, 1, 10, 6, 0), 60, "LH1"));

    // The number cannot reach the legs: the row is not stored either.
    {
        TUmlObj uml;
        uml.AddFlug(Flight("FRA", "MUC", DT(2024, 1, 10, 6, 0), 60, "LH1"));
        Abschliessen(uml);
        uml.UmlNr = QStringLiteral("99");
        Exec(QStringLiteral("alter table flugdat rename to flugdat_weg"));
        EXPECT_THROW(uml.Speichern(), ESqlError);
        EXPECT_TRUE(Rows(QStringLiteral("select * from flugbuch")).isEmpty());
        Exec(QStringLiteral("alter table flugdat_weg rename to flugdat"));
        ASSERT_TRUE(uml.Speichern());
    }

    // The legs cannot be deleted: the rotation's row stays.
    TUmlObj uml(D(2024, 1, 10), EncodeTime(6, 0, 0, 0), 2);
    ASSERT_EQ(uml.FlugList()->Count(), 1);
    Exec(QStringLiteral("alter table flugdat rename to flugdat_weg"));
    EXPECT_THROW(uml.Loeschen(), ESqlError);
    EXPECT_EQ(Rows(QStringLiteral("select UmlNr from flugbuch")), QStringList{"99"});
    Exec(QStringLiteral("alter table flugdat_weg rename to flugdat"));
    EXPECT_TRUE(uml.Loeschen());
    EXPECT_TRUE(Rows(QStringLiteral("select * from flugbuch")).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("select * from flugdat")).isEmpty());
}

// The duty and rest periods of a stored rotation's day: the rest after the
// way out runs to the report of the way back, over the layover day.
static_assert(FDZRZUmlauf<TUmlObj>);
static_assert(FDZRZUmlauf<TBaseUmlObj>);

TEST_F(UmlObj, RestBetweenDutyDaysSkipsTheLayoverDay)
{
    Eintrag(D(2010, 1, 1), "LH", "FRA", "FO", "B744");
    for (TFlugbuchitem* f : {NewYork::Hin(), NewYork::Lay(), NewYork::Rueck()})
        Speichere(f);
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ) "
                        "values ('2024-01-10', '10:00:00', '1', '2024-01-13', '03:30:00', 1)"));
    TUmlObj uml(D(2024, 1, 10), EncodeTime(10, 0, 0, 0), 2);
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;
    CalcFDZRZAmTag(&uml, &mtv, &lba, D(2024, 1, 10));
    ASSERT_EQ(lba.Schicht(), uml.GetSchicht(0));
    EXPECT_EQ(lba.NextSchicht(), uml.GetSchicht(2));
    EXPECT_ZEIT(lba.RZ().UTCStart(), DT(2024, 1, 10, 18, 40));   // the on-block of the way out
    EXPECT_GT(Ms(lba.RZ().UTCEnde()), Ms(DT(2024, 1, 12, 18, 0)));
    EXPECT_LT(Ms(lba.RZ().UTCEnde()), Ms(DT(2024, 1, 12, 20, 0)));   // the report before the way back
    EXPECT_EQ(mtv.NextSchicht(), uml.GetSchicht(2));
}

}   // namespace
