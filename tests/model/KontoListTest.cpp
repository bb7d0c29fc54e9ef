// The expense account: running balances and reconciled sums in date order,
// reconciled entries hidden from the grid while their amounts still count,
// entries stored and read back (rounded to cents, an empty reconciled amount,
// no second row on a second save), deleted, the text choices; and the
// allowances of the rotations entered, replacing only the automatic entries
// that are not reconciled, with the profile of each rotation's own start.
#include "UmlaufFixture.h"

#include "model/KontoList.h"

#include "core/CommonSchema.h"
#include "core/Einstellungen.h"
#include "core/QuarnException.h"
#include "core/SqlTransaction.h"

#include <QScopeGuard>

using namespace umlauftest;

namespace {

std::string Text(const QStringList& zeilen)
{
    return zeilen.join(QLatin1Char('\n')).toStdString();
}

// Lists of texts compared and shown line by line.
#define EXPECT_ZEILEN(a, b) EXPECT_EQ(Text(a), Text(b))

class Konto : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        gespeichert = Einstellungen().Spesen;
        Einstellungen().Spesen.Start = D(2024, 1, 1);
        Einstellungen().Spesen.AbgleichAusblenden = false;
    }
    void TearDown() override
    {
        Einstellungen().Spesen = gespeichert;
        UmlaufTest::TearDown();
    }

    // A row of kontoeuro as another program version may have left it: the
    // values are stored as given (Booleans also as "Y"/"N", NULL for none).
    void Zeile(const char* datum, QVariant betragEuro, QVariant autoWert = 0, QVariant abgleich = 0,
               QVariant abgleichEuro = QVariant(), const char* text = "", QVariant betrag = QVariant())
    {
        TSqlQuery q(Db(), QStringLiteral("insert into kontoeuro (Datum, BetragEuro, Auto, Abgleich, AbgleichEuro, "
                                         "Text, Betrag) values (:pD, :pE, :pA, :pG, :pGE, :pT, :pB)"));
        q.Bind("pD", QString::fromLatin1(datum)).Bind("pE", betragEuro).Bind("pA", autoWert).Bind("pG", abgleich);
        q.Bind("pGE", abgleichEuro).Bind("pT", QString::fromUtf8(text)).Bind("pB", betrag);
        q.Exec();
    }

    // Stores the legs in flugdat and the rotation made of them in flugbuch.
    template<class Legs>
    void SpeichereUmlauf(Legs legs)
    {
        for (TFlugbuchitem* f : legs())
            Speichere(f);
        TProfilStatusScope scope;
        TUmlObj uml;
        for (TFlugbuchitem* f : legs())
            ASSERT_TRUE(uml.AddFlug(f));
        SetProfilDatum(uml.FlugList()->FirstFlug()->Plan()->UTCStartdatum());
        Abschliessen(uml);
        ASSERT_TRUE(uml.Speichern());
    }

    QStringList Kontozeilen(const char* spalten = "Datum, Auto, Abgleich, BetragEuro, Text")
    {
        return Rows(QStringLiteral("select %1 from kontoeuro order by Datum, Lauf").arg(QLatin1String(spalten)));
    }

    decltype(TEinstellungen::Spesen) gespeichert;
};

struct Stand {
    double gesamt;
    double abgleich;
};

void ExpectStaende(const TKontoList& liste, const std::vector<Stand>& erwartet)
{
    ASSERT_EQ(liste.Count(), static_cast<int>(erwartet.size()));
    for (int i = 0; i < liste.Count(); ++i) {
        const TKontoItem* item = liste.Items()->Items(i);
        EXPECT_NEAR(item->GesamtEuro, erwartet[i].gesamt, 1e-9) << "entry " << i;
        EXPECT_NEAR(item->AbgleichGesamtEuro, erwartet[i].abgleich, 1e-9) << "entry " << i;
    }
}

// ---------------------------------------------------------------- the list

TEST_F(Konto, BalancesRunInDateOrderAndCountReconciledAmounts)
{
    // Stored out of date order; reconciled in both stored forms.
    Zeile("2024-03-03", -5.25, 0, "N", QVariant(), "Verpflegung");
    Zeile("2024-03-01", 50.0, 0, "Y", 50.0, "Reisevorschuss");
    Zeile("2024-03-02", -20.0, 0, 0, QVariant(), "Hotel");
    TKontoList liste;
    liste.LoadKontoList();
    ExpectStaende(liste, {{50.00, 50.00}, {30.00, 50.00}, {24.75, 50.00}});
    EXPECT_TRUE(liste.Items()->Items(0)->Abgleich);
    EXPECT_FALSE(liste.Items()->Items(2)->Abgleich);
    EXPECT_EQ(liste.Items()->Items(2)->AbgleichEuro, 0);   // stored empty
    EXPECT_EQ(liste.Items()->Items(1)->Soll, -20.0);
    EXPECT_EQ(liste.Items()->Items(1)->haben, 0);
    EXPECT_EQ(liste.Items()->Items(0)->haben, 50.0);

    // Loading again replaces the content; an entry added by hand comes last
    // whatever its date, and Calc takes it in.
    liste.LoadKontoList();
    TKontoItem* neu = liste.AddNewKontoItem();
    neu->Datum = D(2024, 1, 1);
    neu->BetragEuro = -4.75;
    neu->Abgleich = true;
    neu->AbgleichEuro = -4.75;
    liste.Calc();
    ExpectStaende(liste, {{50.00, 50.00}, {30.00, 50.00}, {24.75, 50.00}, {20.00, 45.25}});
}

TEST_F(Konto, AmountsAreRoundedToCentsWhenSummed)
{
    // Half a cent goes up, on the decimal value (not the binary one below it).
    Zeile("2024-03-01", 0.105);
    Zeile("2024-03-02", 2.345, 0, 1, 2.345);
    Zeile("2024-03-03", -1.005);
    TKontoList liste;
    liste.LoadKontoList();
    ExpectStaende(liste, {{0.11, 0.00}, {2.46, 2.35}, {1.46, 2.35}});
}

TEST_F(Konto, AnEntryInAForeignCurrency)
{
    TKontoList liste;
    TKontoItem* item = liste.AddNewKontoItem();
    item->Datum = D(2024, 4, 2);
    item->Text = QStringLiteral("Hotel");
    item->Betrag = 110.0;
    item->CoAlpha = QStringLiteral("USD");
    item->Waehrung = QStringLiteral("US-Dollar");
    item->BetragEuro = -120.0;
    liste.SpeicherKontoItem(item);
    Zeile("2024-04-01", 200.0, 1, 0, QVariant(), "Spesen FRA-JFK-FRA");

    liste.LoadKontoList();
    ASSERT_EQ(liste.Count(), 2);
    const TKontoItem* hotel = liste.Items()->Items(1);
    EXPECT_EQ(hotel->Soll, -120.0);
    EXPECT_EQ(hotel->haben, 0);
    EXPECT_NEAR(hotel->inEuro, 110.0 / 120.0, 1e-12);
    EXPECT_EQ(hotel->CoAlpha, QStringLiteral("USD"));
    ExpectStaende(liste, {{200.00, 0}, {80.00, 0}});
    // Without a euro amount there is no rate.
    EXPECT_EQ(liste.Items()->Items(0)->inEuro, 0);
}

TEST_F(Konto, ReconciledEntriesAreHiddenFromTheGridButStillCount)
{
    Zeile("2024-03-01", 50.0, 0, 1, 50.0, "Reisevorschuss");
    Zeile("2024-03-02", -20.0, 0, 0, QVariant(), "Hotel");
    Zeile("2024-03-03", 96.0, 1, "Y", 96.0, "Spesen FRA-JFK-FRA");
    Zeile("2024-03-04", -5.25, 0, 0, QVariant(), "Verpflegung");
    TKontoList liste;
    liste.LoadKontoList();
    auto zeilen = [&] {
        QStringList r;
        for (const TKontoItem* item : *liste.Items())
            r << QStringLiteral("%1:%2:%3").arg(item->Text).arg(item->Show).arg(item->row);
        return r;
    };

    EXPECT_EQ(liste.ZeilenVergeben(1), 4);
    EXPECT_ZEILEN(zeilen(), (QStringList{"Reisevorschuss:1:1", "Hotel:1:3", "Spesen FRA-JFK-FRA:1:5", "Verpflegung:1:7"}));

    Einstellungen().Spesen.AbgleichAusblenden = true;
    EXPECT_EQ(liste.ZeilenVergeben(1), 2);
    EXPECT_ZEILEN(zeilen(), (QStringList{"Reisevorschuss:0:-1", "Hotel:1:1", "Spesen FRA-JFK-FRA:0:-1", "Verpflegung:1:3"}));
    // The shown entries' balances still include the hidden ones.
    EXPECT_EQ(liste.GetKontoItemRow(3)->Text, QStringLiteral("Verpflegung"));
    EXPECT_NEAR(liste.GetKontoItemRow(3)->GesamtEuro, 120.75, 1e-9);
    EXPECT_NEAR(liste.GetKontoItemRow(3)->AbgleichGesamtEuro, 146.00, 1e-9);
    EXPECT_NEAR(liste.GetKontoItemRow(1)->GesamtEuro, 30.00, 1e-9);
    // The second line of an entry, a hidden row and rows past the end hold none.
    EXPECT_EQ(liste.GetKontoItemRow(2), nullptr);
    EXPECT_EQ(liste.GetKontoItemRow(5), nullptr);
    EXPECT_EQ(liste.GetKontoItemRow(-2), nullptr);
}

TEST_F(Konto, AnEntryIsStoredOnceAndReadBackAsSaved)
{
    TKontoList liste;
    TKontoItem* item = liste.AddNewKontoItem();
    item->Datum = D(2024, 5, 6) + 0.5;   // "today" of the dialog may carry a time
    item->Text = QString(120, QLatin1Char('x'));
    item->Detail = QStringLiteral("Vereinigte Staaten - US-Dollar");
    item->Land = QStringLiteral("Vereinigte Staaten");
    item->Numcode = 840;
    item->Betrag = 12.345;
    item->BetragEuro = -11.115;
    item->CoAlpha = QStringLiteral("USD");
    item->Waehrung = QStringLiteral("US-Dollar");
    liste.SpeicherKontoItem(item);

    EXPECT_GT(item->Lauf, 0);   // the entry knows its row now
    EXPECT_EQ(item->Betrag, 12.35);
    EXPECT_EQ(item->BetragEuro, -11.11);   // half a cent up, also below 0
    const QString x100(100, QLatin1Char('x'));
    EXPECT_ZEILEN(Kontozeilen("Datum, Auto, Abgleich, Betrag, BetragEuro, AbgleichEuro is null, Numcode is null, Text"),
              QStringList{"2024-05-06|0|0|12.35|-11.11|1|1|" + x100});

    // Ticked off and saved again: the same row changes.
    item->Abgleich = true;
    item->AbgleichEuro = item->BetragEuro;
    liste.SpeicherKontoItem(item);
    EXPECT_ZEILEN(Kontozeilen("Lauf, Abgleich, AbgleichEuro"),
              QStringList{QString::number(item->Lauf) + QStringLiteral("|1|-11.11")});

    // Un-ticked: the reconciled amount is stored empty, and read as 0.
    item->Abgleich = false;
    item->AbgleichEuro = 0;
    liste.SpeicherKontoItem(item);
    EXPECT_ZEILEN(Kontozeilen("Abgleich, AbgleichEuro is null"), QStringList{"0|1"});
    liste.LoadKontoList();
    ASSERT_EQ(liste.Count(), 1);
    const TKontoItem* gelesen = liste.Items()->Items(0);
    EXPECT_EQ(gelesen->AbgleichEuro, 0);
    EXPECT_EQ(gelesen->Datum, D(2024, 5, 6));
    EXPECT_EQ(gelesen->Detail, QStringLiteral("Vereinigte Staaten - US-Dollar"));
    EXPECT_EQ(gelesen->Land, QString());       // not stored
    EXPECT_EQ(gelesen->Numcode, 0);           // not read
    EXPECT_FALSE(gelesen->Auto);
}

TEST_F(Konto, AnEntryThatCannotBeStoredIsReported)
{
    Exec(QStringLiteral("create trigger kaputt before insert on kontoeuro "
                        "begin select raise(abort, 'Festplatte voll'); end"));
    TKontoList liste;
    TKontoItem* item = liste.AddNewKontoItem();
    item->Datum = D(2024, 5, 6);
    item->BetragEuro = -10;
    try {
        liste.SpeicherKontoItem(item);
        FAIL() << "no error";
    } catch (const ESpesenException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Eintrag konnte nicht gespeichert werden"));
    }
    EXPECT_EQ(item->Lauf, 0);
    EXPECT_TRUE(Kontozeilen().isEmpty());
    EXPECT_THROW(liste.SpeicherKontoItem(nullptr), ENilParamException);
}

TEST_F(Konto, DeletingRemovesTheRowAndTheEntry)
{
    Zeile("2024-03-01", 50.0, 0, 0, QVariant(), "Reisevorschuss");
    Zeile("2024-03-02", -20.0, 0, 0, QVariant(), "Hotel");
    TKontoList liste;
    liste.LoadKontoList();
    EXPECT_TRUE(liste.Delete(liste.Items()->Items(0)));
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.Items()->Items(0)->Text, QStringLiteral("Hotel"));
    EXPECT_ZEILEN(Kontozeilen("Text"), QStringList{"Hotel"});
    EXPECT_FALSE(liste.Delete(nullptr));
    // Through the interface the same happens.
    IKontoList& konto = liste;
    EXPECT_TRUE(konto.Delete(liste.Items()->Items(0)));
    EXPECT_EQ(konto.Count(), 0);
    EXPECT_TRUE(Kontozeilen().isEmpty());
}

TEST_F(Konto, AddingRefusesNoneAndTwice)
{
    TKontoList liste;
    try {
        liste.AddKontoItem(nullptr);
        FAIL() << "no error";
    } catch (const ENilParamException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Spesen nicht zugewiesen"));
    }
    auto* item = new TKontoItem;
    item->Betrag = 90;
    item->BetragEuro = -100;
    liste.AddKontoItem(item);
    EXPECT_NEAR(item->inEuro, 0.9, 1e-12);
    try {
        liste.AddKontoItem(item);
        FAIL() << "no error";
    } catch (const EDuplicateCrewException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Spesen in Liste schon vorhanden"));
    }
    EXPECT_EQ(liste.Count(), 1);
    IKontoList& konto = liste;
    TKontoItem* neu = konto.AddNewKontoItem();
    EXPECT_EQ(liste.Items()->Last(), neu);
    neu = konto.NewItem();
    EXPECT_EQ(liste.Items()->Last(), neu);
    EXPECT_EQ(liste.Count(), 3);
}

TEST_F(Konto, TextChoicesOfEarlierHandEntries)
{
    Zeile("2024-03-01", -80.0, 0, 0, QVariant(), "Hotel");
    Zeile("2024-03-02", -90.0, 0, 1, -90.0, "Taxi");
    Zeile("2024-03-03", -70.0, 0, 0, QVariant(), "hotel");
    Zeile("2024-03-04", -60.0, 0, 0, QVariant(), "Hotel");
    Zeile("2024-03-05", 500.0, 0, 0, QVariant(), "Reisevorschuss");
    Zeile("2024-03-06", 0.0, 0, 0, QVariant(), "Null");
    Zeile("2024-03-07", -10.0, 1, 0, QVariant(), "Spesen Korrektur");
    Zeile("2024-03-08", 48.0, 1, 0, QVariant(), "Spesen FRA-FRA");
    Zeile("2024-03-09", -15.0, 0, 0, QVariant(), "Übergepäck");
    TKontoList liste;
    liste.LoadKontoList();
    EXPECT_ZEILEN(liste.GetAuswahlListe(false), (QStringList{"Hotel", "Taxi", "Übergepäck"}));
    EXPECT_ZEILEN(liste.GetAuswahlListe(true), QStringList{"Reisevorschuss"});
}

TEST_F(Konto, AssignCopiesTheEntrysOwnValues)
{
    TKontoItem quelle;
    quelle.Datum = D(2024, 3, 1);
    quelle.Lauf = 7;
    quelle.Auto = true;
    quelle.Numcode = 840;
    quelle.Text = QStringLiteral("Hotel");
    quelle.Detail = QStringLiteral("USA - US-Dollar");
    quelle.CoAlpha = QStringLiteral("USD");
    quelle.Waehrung = QStringLiteral("US-Dollar");
    quelle.Land = QStringLiteral("USA");
    quelle.Betrag = 110;
    quelle.BetragEuro = -120;
    quelle.Abgleich = true;
    quelle.AbgleichEuro = -120;
    quelle.inEuro = 0.9;
    quelle.row = 5;
    quelle.GesamtEuro = 33;
    quelle.AbgleichGesamtEuro = 44;
    quelle.Soll = -120;
    quelle.Modified = quelle.Deleted = quelle.Show = true;

    TKontoItem kopie;
    kopie.Assign(&quelle);
    EXPECT_EQ(kopie.Datum, quelle.Datum);
    EXPECT_EQ(kopie.Lauf, 7);
    EXPECT_EQ(kopie.Numcode, 840);
    EXPECT_EQ(kopie.Text, quelle.Text);
    EXPECT_EQ(kopie.Detail, quelle.Detail);
    EXPECT_EQ(kopie.CoAlpha, quelle.CoAlpha);
    EXPECT_EQ(kopie.Waehrung, quelle.Waehrung);
    EXPECT_EQ(kopie.Land, quelle.Land);
    EXPECT_EQ(kopie.Betrag, 110);
    EXPECT_EQ(kopie.BetragEuro, -120);
    EXPECT_TRUE(kopie.Abgleich);
    EXPECT_EQ(kopie.AbgleichEuro, -120);
    EXPECT_EQ(kopie.inEuro, 0.9);
    EXPECT_EQ(kopie.row, 5);
    // Not copied: the mark of an allowance, the sums, the sides, the view state.
    EXPECT_FALSE(kopie.Auto);
    EXPECT_EQ(kopie.GesamtEuro, 0);
    EXPECT_EQ(kopie.AbgleichGesamtEuro, 0);
    EXPECT_EQ(kopie.Soll, 0);
    EXPECT_FALSE(kopie.Modified || kopie.Deleted || kopie.Show);

    QObject fremd;
    EXPECT_THROW(kopie.Assign(&fremd), EModelException);
    EXPECT_THROW(kopie.Assign(nullptr), EModelException);
}

// ---------------------------------------------------------------- the allowances

// FRA-JFK 10.01.2024 10:00 UTC, a day at JFK, back 13.01. 03:30 UTC.
auto NewYork = [] {
    return std::vector<TFlugbuchitem*>{Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520, "LH400"),
                                       LayoverTag("JFK", D(2024, 1, 11)),
                                       Flight("JFK", "FRA", DT(2024, 1, 12, 20, 0), 450, "LH401")};
};
// A day trip FRA-MUC-FRA.
auto Muenchen(TDateTime tag)
{
    return [tag] {
        return std::vector<TFlugbuchitem*>{Flight("FRA", "MUC", tag + EncodeTime(6, 0, 0, 0), 60, "LH100", 1),
                                           Flight("MUC", "FRA", tag + EncodeTime(9, 0, 0, 0), 60, "LH101", 2)};
    };
}

// 12.34 for every day of a flight rotation.
double ProTag(const TBaseUmlObj&, TDateTime)
{
    return 12.34;
}

TEST_F(Konto, AllowancesReplaceUnreconciledAutomaticEntriesOnly)
{
    Eintrag(D(2010, 1, 1), "LH");
    SpeichereUmlauf(NewYork);
    SpeichereUmlauf(Muenchen(D(2024, 1, 20)));
    SpeichereUmlauf(Muenchen(D(2024, 2, 5)));
    // A simulator duty is no flight rotation.
    SpeichereUmlauf([] {
        LegAngaben s;
        s.typ = etSimulator;
        s.start = DT(2024, 1, 25, 8, 0);
        s.von = s.nach = "FRA";
        s.flugnr = "SIM";
        return std::vector<TFlugbuchitem*>{Leg(s)};
    });

    Zeile("2023-12-15", 30.0, 1, 0, QVariant(), "Spesen Dezember");     // before the start: stays
    Zeile("2024-01-10", 1.0, "Y", "N", QVariant(), "Spesen alt");       // replaced
    Zeile("2024-01-11", -80.0, 0, 0, QVariant(), "Hotel");              // by hand: stays
    Zeile("2024-01-20", 33.33, "Y", "Y", 33.33, "Spesen abgeglichen");  // reconciled: stays
    Zeile("2024-02-05", 2.0, 1, QVariant(), QVariant(), "Spesen leer"); // not ticked (empty): replaced
    Zeile("2024-02-06", 3.0, "True", "False", QVariant(), "Spesen");    // no rotation any more: goes

    const QStringList erwartet{
        "2023-12-15|1|0|30|Spesen Dezember",
        "2024-01-10|1|0|49.36|Spesen FRA-JFK-JFK-FRA",   // 4 days
        "2024-01-11|0|0|-80|Hotel",
        "2024-01-20|Y|Y|33.33|Spesen abgeglichen",
        "2024-02-05|1|0|12.34|Spesen FRA-FRA",
    };
    SpesenEintragen(D(2024, 1, 15), ProTag);
    EXPECT_ZEILEN(Kontozeilen(), erwartet);
    EXPECT_ZEILEN(Rows(QStringLiteral("select Detail, Numcode, Waehrung, CoAlpha, Betrag is null, AbgleichEuro is null "
                                  "from kontoeuro where Text = 'Spesen FRA-JFK-JFK-FRA'")),
              QStringList{"10.01.2024 - 13.01.2024|978|EURO|€|1|1"});
    // Entering them again changes nothing.
    SpesenEintragen(D(2024, 1, 1), ProTag);
    EXPECT_ZEILEN(Kontozeilen(), erwartet);

    // The list reads them like any entry.
    TKontoList liste;
    liste.LoadKontoList();
    ASSERT_EQ(liste.Count(), 5);
    EXPECT_TRUE(liste.Items()->Items(1)->Auto);
    EXPECT_EQ(liste.Items()->Items(1)->CoAlpha, QStringLiteral("€"));
    ExpectStaende(liste, {{30.00, 0}, {79.36, 0}, {-0.64, 0}, {32.69, 33.33}, {45.03, 33.33}});
}

TEST_F(Konto, NothingBeforeTheAccountsStartAndNothingWhileItIsInactive)
{
    Eintrag(D(2010, 1, 1), "LH");
    SpeichereUmlauf(NewYork);                       // 10.01.
    SpeichereUmlauf(Muenchen(D(2024, 1, 20)));
    Zeile("2024-01-10", 1.0, 1, 0, QVariant(), "Spesen alt");

    Einstellungen().Spesen.Start = 0;
    SpesenEintragen(D(2024, 1, 1), ProTag);
    SpesenEintragenAlle();
    EXPECT_ZEILEN(Kontozeilen(), QStringList{"2024-01-10|1|0|1|Spesen alt"});

    // From the 15th on: the rotation of the 10th and its entry are left alone.
    Einstellungen().Spesen.Start = D(2024, 1, 15);
    SpesenEintragen(D(2024, 1, 20), ProTag);
    EXPECT_ZEILEN(Kontozeilen(), (QStringList{"2024-01-10|1|0|1|Spesen alt", "2024-01-20|1|0|12.34|Spesen FRA-FRA"}));

    // A later month leaves the earlier one alone.
    Exec(QStringLiteral("delete from kontoeuro"));
    SpesenEintragen(D(2024, 2, 1), ProTag);
    EXPECT_TRUE(Kontozeilen().isEmpty());
}

TEST_F(Konto, ARotationWhoseDaysGiveNothingGetsNoEntry)
{
    Eintrag(D(2010, 1, 1), "LH");
    SpeichereUmlauf(NewYork);
    SpeichereUmlauf(Muenchen(D(2024, 1, 20)));
    // Only the Munich trip's day is paid; JFK days give nothing at all.
    QList<TDateTime> tage;
    SpesenEintragen(D(2024, 1, 1), [&](const TBaseUmlObj& uml, TDateTime tag) {
        tage << tag;
        return uml.Beschreibung() == QStringLiteral("FRA-FRA") ? 10.0 : 0.0;
    });
    EXPECT_ZEILEN(Kontozeilen(), QStringList{"2024-01-20|1|0|10|Spesen FRA-FRA"});
    // Every local day of each rotation was asked, both ends included.
    EXPECT_EQ(tage, (QList<TDateTime>{D(2024, 1, 10), D(2024, 1, 11), D(2024, 1, 12), D(2024, 1, 13), D(2024, 1, 20)}));
}

// A rotation's type stored in another form counts as it reads: a number
// reading as 1 is a flight rotation, a text that is no number is none.
TEST_F(Konto, ARotationsTypeCountsAsItReads)
{
    Eintrag(D(2010, 1, 1), "LH");
    const TDateTime tage[] = {D(2024, 1, 5), D(2024, 1, 10), D(2024, 1, 15), D(2024, 1, 20), D(2024, 1, 25)};
    for (TDateTime tag : tage)
        SpeichereUmlauf(Muenchen(tag));
    Exec(QStringLiteral("update flugbuch set Typ = 1.25 where Startdatum = '2024-01-10'"));
    Exec(QStringLiteral("update flugbuch set Typ = 'eins' where Startdatum = '2024-01-15'"));
    Exec(QStringLiteral("update flugbuch set Typ = 2.0 where Startdatum = '2024-01-20'"));
    Exec(QStringLiteral("update flugbuch set Typ = '1' where Startdatum = '2024-01-25'"));
    SpesenEintragen(D(2024, 1, 1), ProTag);
    EXPECT_ZEILEN(Kontozeilen("Datum, BetragEuro, Detail"),
                  (QStringList{"2024-01-05|12.34|05.01.2024 - 05.01.2024", "2024-01-10|12.34|10.01.2024 - 10.01.2024",
                               "2024-01-25|12.34|25.01.2024 - 25.01.2024"}));
}

TEST_F(Konto, ARotationLeavingJustAfterLocalMidnightOfTheStartDay)
{
    Eintrag(D(2010, 1, 1), "LH");
    // 01.02.2024 00:30 local is 31.01. 23:30 UTC: the row is stored under the 31st.
    SpeichereUmlauf([] {
        return std::vector<TFlugbuchitem*>{Flight("FRA", "JFK", DT(2024, 1, 31, 23, 30), 520, "LH402"),
                                           Flight("JFK", "FRA", DT(2024, 2, 2, 20, 0), 450, "LH403")};
    });
    // A rotation of the 31st local time belongs to January.
    SpeichereUmlauf(Muenchen(D(2024, 1, 31)));
    SpesenEintragen(D(2024, 2, 10), ProTag);
    SpesenEintragen(D(2024, 2, 10), ProTag);
    EXPECT_ZEILEN(Kontozeilen("Datum, BetragEuro, Detail"), QStringList{"2024-02-01|37.02|01.02.2024 - 03.02.2024"});
}

TEST_F(Konto, EachRotationIsPaidWithTheProfileOfItsOwnStart)
{
    Eintrag(D(2010, 1, 1), "LH", "FRA", "FO");
    Eintrag(D(2024, 2, 1), "CFG", "MUC", "CPT");
    SpeichereUmlauf(Muenchen(D(2024, 1, 20)));
    SpeichereUmlauf(Muenchen(D(2024, 2, 5)));
    // The views show today (June): Condor, Munich.
    SetProfilDatum(D(2024, 6, 15));
    const TProfilStatus vorher = ProfilStatus();

    QStringList profile;
    SpesenEintragen(D(2024, 1, 1), [&](const TBaseUmlObj&, TDateTime tag) {
        profile << FormatDateTime(QStringLiteral("dd.mm."), tag) + QLatin1Char(' ') + AktFirma() + QLatin1Char(' ')
                + AktPosition();
        return 1.0;
    });
    EXPECT_EQ(profile, (QStringList{"20.01. LH FO", "05.02. CFG CPT"}));
    EXPECT_EQ(ProfilStatus().AktFirma, vorher.AktFirma);
    EXPECT_EQ(ProfilStatus().AktPosition, vorher.AktPosition);
    EXPECT_EQ(ProfilStatus().AktProfil, vorher.AktProfil);
}

TEST_F(Konto, AnEntryThatCannotBeWrittenIsLeftOutAndReported)
{
    Eintrag(D(2010, 1, 1), "LH");
    SpeichereUmlauf(NewYork);
    SpeichereUmlauf(Muenchen(D(2024, 1, 20)));
    Exec(QStringLiteral("create trigger kaputt before insert on kontoeuro when new.Text like '%JFK%' "
                        "begin select raise(abort, 'kaputt'); end"));
    folder.Dialogs().Clear();
    SpesenEintragen(D(2024, 1, 1), ProTag);
    EXPECT_ZEILEN(Kontozeilen(), QStringList{"2024-01-20|1|0|12.34|Spesen FRA-FRA"});
    EXPECT_ZEILEN(folder.Dialogs().Meldungen(),
              QStringList{"Diese Spesen konnten nicht eingetragen werden:\n"
                          "10.01.2024 - 13.01.2024  Spesen FRA-JFK-JFK-FRA"});
}

TEST_F(Konto, AnyOtherErrorUndoesEverything)
{
    Eintrag(D(2010, 1, 1), "LH");
    SpeichereUmlauf(NewYork);
    SpeichereUmlauf(Muenchen(D(2024, 1, 20)));
    Zeile("2024-01-20", 5.0, 1, 0, QVariant(), "Spesen alt");
    try {
        SpesenEintragen(D(2024, 1, 1), [](const TBaseUmlObj& uml, TDateTime) -> double {
            if (uml.Beschreibung() == QStringLiteral("FRA-FRA"))
                throw EQuarnException(QStringLiteral("Datenbank nicht gefunden"));
            return 10.0;
        });
        FAIL() << "no error";
    } catch (const ESpesenException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Spesen konnten nicht eingetragen werden"));
    }
    // Neither the deletion nor the entry of the New York rotation stays.
    EXPECT_ZEILEN(Kontozeilen(), QStringList{"2024-01-20|1|0|5|Spesen alt"});
}

// ---------------------------------------------------------------- with the company rates

TEST_F(Konto, TheCompanyAllowanceOfARotation)
{
    {
        QSqlDatabase db = datacom->Connection();
        // The module completes the rate tables; the rates come with the shipped database.
        ASSERT_TRUE(datacom->isTableVorhanden(QStringLiteral("spesen")));
        SqlExec(db, QStringLiteral("insert into spesen (iata, Land, Country, Landcode, Europa, SP814, SP1424, SP24) "
                                   "values ('FRA', 'Deutschland', 'Germany', 'DE', 1, 14, 14, 28), "
                                   "('LHR', 'Großbritannien', 'United Kingdom', 'GB', 1, 30, 31, 45)"));
    }
    // A first officer of Lufthansa until 2013, then of a company without allowances.
    Eintrag(D(2010, 1, 1), "LH", "FRA", "FO");
    Eintrag(D(2013, 1, 1), "XYZ", "FRA", "FO");
    Einstellungen().Spesen.Start = D(2012, 1, 1);
    // FRA-LHR 07:00 local, LHR-FRA back 15:00 local, all in Europe: 8 hours,
    // 42.00 x 8 / 12.
    SpeichereUmlauf([] {
        return std::vector<TFlugbuchitem*>{Flight("FRA", "LHR", DT(2012, 5, 1, 5, 0), 100, "LH900", 1),
                                           Flight("LHR", "FRA", DT(2012, 5, 1, 11, 20), 100, "LH901", 2)};
    });
    // The same trip under the new company pays nothing.
    SpeichereUmlauf([] {
        return std::vector<TFlugbuchitem*>{Flight("FRA", "LHR", DT(2013, 5, 1, 5, 0), 100, "XY900", 1),
                                           Flight("LHR", "FRA", DT(2013, 5, 1, 11, 20), 100, "XY901", 2)};
    });
    SetProfilDatum(D(2024, 6, 15));   // today's profile pays nothing
    SpesenEintragenAlle();
    EXPECT_ZEILEN(Kontozeilen("Datum, Auto, BetragEuro, Text, Detail"),
              QStringList{"2012-05-01|1|28|Spesen FRA-FRA|01.05.2012 - 01.05.2012"});
}


// A day trip FRA-LHR-FRA on the day, 8 hours away: the company pays it.
auto London(TDateTime tag)
{
    return [tag] {
        return std::vector<TFlugbuchitem*>{Flight("FRA", "LHR", tag + EncodeTime(5, 0, 0, 0), 100, "LH900", 1),
                                           Flight("LHR", "FRA", tag + EncodeTime(11, 20, 0, 0), 100, "LH901", 2)};
    };
}

TEST_F(Konto, TheRotationsWorkedOutSideBySideGiveTheEntriesOfOneAfterTheOther)
{
    {
        QSqlDatabase db = datacom->Connection();
        SqlExec(db, QStringLiteral("insert into spesen (iata, Land, Country, Landcode, Europa, SP814, SP1424, SP24) "
                                   "values ('FRA', 'Deutschland', 'Germany', 'DE', 1, 14, 14, 28), "
                                   "('LHR', 'Großbritannien', 'United Kingdom', 'GB', 1, 30, 31, 45), "
                                   "('JFK', 'USA', 'United States', 'US', 0, 40, 41, 62)"));
    }
    Eintrag(D(2010, 1, 1), "LH", "FRA", "FO");
    Einstellungen().Spesen.Start = D(2024, 1, 1);
    SpeichereUmlauf(NewYork);
    for (int i = 0; i < 9; ++i)
        SpeichereUmlauf(London(D(2024, 2, 1 + 3 * i)));
    SetProfilDatum(D(2024, 6, 15));

    // One after the other, every leg read from the file.
    SpesenEintragenAlle();
    const QStringList erwartet = Kontozeilen("Datum, Auto, BetragEuro, Text, Detail");
    ASSERT_EQ(erwartet.size(), 10);
    EXPECT_EQ(erwartet.first().toStdString(), "2024-01-10|1|" + erwartet.first().section(QLatin1Char('|'), 2, 2).toStdString()
                                                   + "|Spesen FRA-JFK-JFK-FRA|10.01.2024 - 13.01.2024");
    EXPECT_EQ(erwartet.last().toStdString(), "2024-02-25|1|28|Spesen FRA-FRA|25.02.2024 - 25.02.2024");

    // Side by side, a thread for every one rotation or so (as many as the machine has).
    const int vorher = SetSpesenAnteilMindestens(1);
    const auto zurueck = qScopeGuard([vorher] { SetSpesenAnteilMindestens(vorher); });
    const std::vector<TFlugdatZeile> zeilen = FlugdatZeilen();
    std::vector<const TFlugdatZeile*> zeiger;
    for (const TFlugdatZeile& z : zeilen)
        zeiger.push_back(&z);
    SpesenEintragenAlle(zeiger);
    EXPECT_ZEILEN(Kontozeilen("Datum, Auto, BetragEuro, Text, Detail"), erwartet);

    // A rotation stored in a transaction still open, whose legs the rows
    // given lack, is the last and falls to a helper thread: only a read of
    // the file through the open transaction finds its legs.
    TSqlTransaction offen(Db());
    SpeichereUmlauf(London(D(2024, 3, 10)));
    SpesenEintragenAlle(zeiger);
    const QStringList mit = Kontozeilen("Datum, Auto, BetragEuro, Text, Detail");
    EXPECT_ZEILEN(mit, erwartet + QStringList{"2024-03-10|1|28|Spesen FRA-FRA|10.03.2024 - 10.03.2024"});
    SetSpesenAnteilMindestens(1000000);
    SpesenEintragenAlle(zeiger);
    EXPECT_ZEILEN(Kontozeilen("Datum, Auto, BetragEuro, Text, Detail"), mit);
}

}   // namespace
