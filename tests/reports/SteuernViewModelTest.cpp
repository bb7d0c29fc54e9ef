// The yearly tax evaluation: trips table, allowance tables, the two
// workbooks read back from their sheet XML, and the messages.
#include "reports/SteuernViewModel.h"

#include "import/ZipArchiv.h"
#include "model/UmlaufList.h"
#include "tests/reports/UmlaufDruckFixture.h"
#include "tests/support/XlsxBlatt.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using namespace druckumlauftest;

// The cells of the first sheet as "A1=text" lines in sheet order.
QStringList Zellen(const QString& datei)
{
    // Reads one entry of the workbook archive as UTF-8 text. If the archive cannot be opened, the
    // result is an empty string, and Zellen then gives an empty list.
    auto lies = [&](const QString& name) {
        TZipArchiv zip;
        QByteArray daten;
        if (zip.Oeffne(datei))
            zip.Lies(name, daten);
        return QString::fromUtf8(daten);
    };
    QStringList strings;
    // Collects the shared strings in order, so that the position in the list is the index a string
    // cell refers to.
    const QRegularExpression si(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"));
    for (auto it = si.globalMatch(lies(QStringLiteral("xl/sharedStrings.xml"))); it.hasNext();)
        strings << it.next().captured(1);
    QStringList r;
    // Captures the reference (for example "B2"), the remaining attributes, and the value if there
    // is one. A cell without a value gives "B2=".
    const QRegularExpression c(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"));
    for (auto it = c.globalMatch(lies(QStringLiteral("xl/worksheets/sheet1.xml"))); it.hasNext();) {
        const auto m = it.next();
        // A cell marked t="s" holds an index into the shared strings. An index outside the list
        // gives an empty text. Any other cell gives its raw value, such as a date number.
        const QString wert = m.captured(2).contains(QStringLiteral("t=\"s\"")) ? strings.value(m.captured(3).toInt())
                                                                               : m.captured(3);
        r << m.captured(1) + QLatin1Char('=') + wert;
    }
    return r;
}

// Builds rotations in memory in liste and evaluates them with vm. Tests that need stored data go
// through SpeichereUmlauf and Auswerten instead.
class Steuern : public UmlaufDruckTest {
protected:
    // A rotation of the legs (owned by the list then) of the type given.
    TUmlObj* Uml(int typ, std::initializer_list<TFlugbuchitem*> legs)
    {
        TUmlObj* u = liste.NewItem();
        for (TFlugbuchitem* f : legs)
            EXPECT_TRUE(u->AddFlug(f));
        // The legs are added first, then the type is set, and only then is the rotation closed
        // with Abschliessen.
        u->Typ = typ;
        Abschliessen(*u);
        return u;
    }
    // A four-day rotation FRA-JFK, JFK-MUC, MUC-CDG-MUC, MUC-FRA from aTag (UTC).
    void VierTage(TDateTime aTag)
    {
        // The rotation spans four days, from aTag to aTag + 3, and it begins and ends at FRA.
        Uml(etEinsatz, {Flight("FRA", "JFK", aTag + T(10, 0), 500, "LH400"),
                        Flight("JFK", "MUC", aTag + 1 + T(20, 0), 480, "LH410"),
                        Flight("MUC", "CDG", aTag + 2 + T(14, 0), 90, "LH2230"),
                        Flight("CDG", "MUC", aTag + 2 + T(16, 30), 90, "LH2231", 2),
                        Flight("MUC", "FRA", aTag + 3 + T(9, 0), 60, "LH100")});
    }
    // A time of day as a fraction of a day, so that it can be added to a date value.
    static TDateTime T(int h, int n) { return EncodeTime(h, n, 0, 0); }

    TUmlaufList liste;
    TSteuernViewModel vm;
};

TEST_F(Steuern, ResetGivesTheStartValues)
{
    EXPECT_EQ(vm.Jahr(), 2024);
    EXPECT_TRUE(vm.Ort.isEmpty());
    EXPECT_TRUE(vm.DienstInPauschale);
    EXPECT_FALSE(vm.SimIsWeiterbildung);
    EXPECT_EQ(vm.KMHome, 0);
}

TEST_F(Steuern, ZielZweiCountsTheDaysEndingAtTheTrimmedPlace)
{
    VierTage(D(2024, 3, 4));
    // The place " MUC " counts after trimming and gives 2 days. An empty place gives 0, and JFK
    // gives 1. The trip itself stays one row of 4 days with Ziel1 = 1.
    const struct { const char* Ort; int Ziel2; } faelle[] = {{" MUC ", 2}, {"", 0}, {"JFK", 1}};
    for (const auto& f : faelle) {
        vm.Ort = QString::fromLatin1(f.Ort);
        vm.Berechne(liste);
        ASSERT_EQ(vm.Report().Fahrten.size(), 1u);
        const TSteuerFahrt& z = vm.Report().Fahrten.front();
        EXPECT_EQ(z.Ziel2, f.Ziel2) << f.Ort;
        EXPECT_EQ(z.Tage, 4);
        EXPECT_EQ(z.Typ, QStringLiteral("Einsatz"));
        EXPECT_EQ(z.Ziel1, 1);
    }
    EXPECT_TRUE(vm.Report().Fehler.isEmpty());
}

TEST_F(Steuern, FurtherTrainingBySimulatorEmergencyAndDutyCodes)
{
    // Each case: rotation type, duty code, the two training flags, the list of training symbols,
    // and the expected Bildung. A simulator or emergency day counts only when its flag is set. The
    // code DP counts as training only with type 5, not with type 4, and BUE does not count at all.
    const struct { int Typ; const char* Code; bool Sim, EM; const char* WB; int Bildung; } faelle[] = {
        {3, "SIM1", false, false, "", 0}, {3, "SIM1", true, false, "", 1},   {4, "EM", false, true, "", 1},
        {5, "DP", false, false, "XDPX;SEM", 1}, {4, "DP", false, false, "XDPX;SEM", 0},
        {5, "BUE", false, false, "XDPX;SEM", 0},
    };
    for (const auto& f : faelle) {
        liste.Clear();
        Uml(f.Typ, {GanzerTag(f.Typ, D(2024, 3, 4), f.Code)});
        vm.SimIsWeiterbildung = f.Sim;
        vm.EMIsWeiterbildung = f.EM;
        vm.WBSymbols = QString::fromLatin1(f.WB);
        vm.Berechne(liste);
        ASSERT_EQ(vm.Report().Fahrten.size(), 1u);
        EXPECT_EQ(vm.Report().Fahrten.front().Bildung, f.Bildung) << f.Typ << f.Code;
        // Each day counts either as training or as travel to work, never as both, so Ziel1 is
        // always 1 − Bildung.
        EXPECT_EQ(vm.Report().Fahrten.front().Ziel1, 1 - f.Bildung) << f.Typ << f.Code;
    }
}

TEST_F(Steuern, GroundDutyAndStandbyInTheAllowanceOnlyAsTheBoxSays)
{
    Uml(5, {GanzerTag(5, D(2024, 3, 4), "DP")});
    Uml(13, {GanzerTag(13, D(2024, 3, 5), "SBY")});
    Uml(2, {GanzerTag(2, D(2024, 3, 6), "U")});
    vm.Berechne(liste);
    // The duty and standby days appear in the trips table, but the type 2 day does not.
    EXPECT_EQ(vm.Report().Fahrten.size(), 2u);
    EXPECT_TRUE(vm.Report().Einsatz.empty());
    vm.DienstInPauschale = false;
    vm.Berechne(liste);
    ASSERT_EQ(vm.Report().Einsatz.size(), 1u);
    EXPECT_EQ(vm.Report().Einsatz.front().Art, QStringLiteral("???"));
}

TEST_F(Steuern, TravelTimeBeforeTheStartMayReachTheDayBefore)
{
    // Summer time: local is UTC + 2.
    Uml(etEinsatz, {Flight("FRA", "MUC", DT(2024, 6, 3, 4, 0), 60)});
    // 23:00 UTC on 4 June is 01:00 local on 5 June. Taking away the 1:30 travel time gives 23:30
    // on 4 June, so the start moves to the day before.
    Uml(etEinsatz, {Flight("FRA", "MUC", DT(2024, 6, 4, 23, 0), 60)});
    vm.TimeHomeHin = EncodeTime(1, 30, 0, 0);
    vm.Berechne(liste);
    ASSERT_EQ(vm.Report().Einsatz.size(), 2u);
    const TSteuerEinsatz& a = vm.Report().Einsatz[0];
    // 04:00 UTC is 06:00 local, and 1:30 earlier is 04:30 on the same day.
    EXPECT_EQ(a.Startdatum, D(2024, 6, 3));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), a.Startzeit), QStringLiteral("04:30"));
    EXPECT_EQ(a.UmlNr, QStringLiteral("2024060304"));
    const TSteuerEinsatz& b = vm.Report().Einsatz[1];
    EXPECT_EQ(b.Startdatum, D(2024, 6, 4));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), b.Startzeit), QStringLiteral("23:30"));
}

TEST_F(Steuern, HoursOfAbsenceAreCutToWholeHours)
{
    // 08:00 to 21:59 local: 13 h 59 min.
    Uml(etEinsatz, {Flight("FRA", "MUC", DT(2024, 6, 3, 6, 0), 60, "LH100"),
                    Flight("MUC", "FRA", DT(2024, 6, 3, 18, 59), 60, "LH101", 2)});
    vm.Berechne(liste);
    ASSERT_EQ(vm.Report().Detail.size(), 1u);
    // 06:00 to 19:59 UTC is 08:00 to 21:59 local, that is 13 h 59 min, which is cut to 13.
    EXPECT_EQ(vm.Report().Detail.front().Stunden, 13);
    EXPECT_EQ(vm.Report().Detail.front().Datum, D(2024, 6, 3));
}

TEST_F(Steuern, ARotationOverNewYearIsListedInBothYearsWithAllItsDays)
{
    // The return leg leaves at 22:00 UTC on 1 January and lands at 06:00 UTC on 2 January, so the
    // rotation covers 30, 31, 1 and 2: four days.
    SpeichereUmlauf({[] { return Flight("FRA", "JFK", DT(2019, 12, 30, 10, 0), 500, "LH400"); },
                     [] { return Flight("JFK", "FRA", DT(2020, 1, 1, 22, 0), 480, "LH401"); }});
    for (int jahr : {2019, 2020}) {
        vm.SetJahr(jahr);
        vm.Auswerten();
        ASSERT_EQ(vm.Report().Fahrten.size(), 1u) << jahr;
        EXPECT_EQ(vm.Report().Fahrten.front().Von, D(2019, 12, 30));
        // In either year the whole rotation is listed, with its start in 2019, all four days and
        // one allowance row with four detail rows.
        EXPECT_EQ(vm.Report().Fahrten.front().Tage, 4);
        ASSERT_EQ(vm.Report().Einsatz.size(), 1u);
        EXPECT_EQ(vm.Report().Detail.size(), 4u);
    }
}

TEST_F(Steuern, BothWorkbooksHoldTheHeaderBlockAndTheRows)
{
    SpeichereUmlauf({[] { return Flight("FRA", "MUC", DT(2020, 3, 2, 6, 0), 60, "LH100"); },
                     [] { return Flight("MUC", "FRA", DT(2020, 3, 2, 9, 0), 60, "LH101", 2); }});
    vm.SetJahr(2020);
    vm.KMHome = 42;
    vm.Ort = QStringLiteral("MUC");
    vm.Auswerten();
    EXPECT_TRUE(vm.Report().FahrtenFile.endsWith(QStringLiteral("/fahrten2020.xlsx")));
    const QStringList fahrten = Zellen(vm.Report().FahrtenFile);
    // Rows 1 to 7 hold the header block with the distances, places and remarks. Row 8 stays empty,
    // row 9 holds the column heads and row 10 the trip. A10 and B10 are the date numbers that the
    // next test shows as 02.03.2020.
    const QStringList erwartet{
        "A1=Jahr 2020", "A2=KM1", "B2=42", "A3=KM2", "B3=0", "A4=Ziel1", "B4=FRA", "A5=Ziel2", "B5=MUC",
        "A6=Bem1", "B6=FRA = Fahrten zwischen Wohnung und Arbeitsstätte oft auch mehrtägiger Einsatz.",
        "A7=Bem2",
        "B7=MUC = Während eines mehrtägigen Einsatzes Übernachtung in Wohnnähe. Daraus folgt Heimfahrt und erneute Anfahrt.",
        "A9=Von", "B9=Bis", "C9=Typ", "D9=Tage", "E9=Ziel1", "F9=Ziel2", "G9=Bildung",
        "A10=43892", "B10=43892", "C10=Einsatz", "D10=1", "E10=1", "F10=0", "G10=0"};
    EXPECT_EQ(fahrten, erwartet) << fahrten.join(QLatin1Char('\n')).toStdString();
    const QStringList pauschale = Zellen(vm.Report().PauschaleFile);
    // A short day trip: under eight hours no lump sum and no hours counted.
    const QStringList erwartetPauschale{
        "A1=Jahr 2020", "A3=UmlNr", "B3=Startdatum", "C3=Startzeit", "D3=Enddatum", "E3=Endzeit", "F3=Art",
        "G3=Erhalten", "H3=Tage", "I3=Datum", "J3=Land", "K3=Ort", "L3=Stunden", "M3=Pauschale", "N3=Erhalten",
        "A4=2020030206", "B4=43892", "C4=0.2916666666666667", "D4=43892", "E4=0.4583333333333333", "F4=Einsatz",
        "G4=16", "H4=1", "A5=2020030206", "I5=43892", "L5=0", "M5=0", "N5=16"};
    // The start 0.2916… is 07:00 local, that is 06:00 UTC in winter time. The end 0.4583… is 11:00
    // local, the 09:00 UTC leg plus its 60 minutes.
    EXPECT_EQ(pauschale, erwartetPauschale) << pauschale.join(QLatin1Char('\n')).toStdString();
    const QStringList meldungen = folder.Dialogs().Meldungen();
    ASSERT_EQ(meldungen.size(), 1);
    // The single message names the trips workbook, framed by arrows.
    EXPECT_TRUE(meldungen.front().contains(QStringLiteral("---> ") + vm.Report().FahrtenFile + QStringLiteral(" <---")));
}

// A sheet says what it holds, and the dates and times are cells of their kind.
TEST_F(Steuern, WorkbooksNameTheirSheetAndHoldDateAndTimeCells)
{
    SpeichereUmlauf({[] { return Flight("FRA", "MUC", DT(2020, 3, 2, 6, 0), 60, "LH100"); },
                     [] { return Flight("MUC", "FRA", DT(2020, 3, 2, 9, 0), 60, "LH101", 2); }});
    vm.SetJahr(2020);
    vm.Auswerten();
    const TXlsxBlatt fahrten = LiesXlsxBlatt(vm.Report().FahrtenFile);
    EXPECT_EQ(fahrten.name, QStringLiteral("Fahrten 2020"));
    // Zelle takes the row as counted in the sheet and the column from 0, so (10, 0) is A10.
    EXPECT_EQ(fahrten.Zelle(10, 0).Anzeige() + QLatin1Char('{') + fahrten.Zelle(10, 0).format + QLatin1Char('}'),
              QStringLiteral("02.03.2020{dd.mm.yyyy}"));
    const TXlsxBlatt pauschale = LiesXlsxBlatt(vm.Report().PauschaleFile);
    EXPECT_EQ(pauschale.name, QStringLiteral("Verpflegungspauschale 2020"));
    EXPECT_TRUE(pauschale.Zelle(4, 1).IstDatum());
    EXPECT_TRUE(pauschale.Zelle(4, 2).IstZeit());
    // The start time cell is a time cell and shows 07:00, the same value as C4 above.
    EXPECT_EQ(pauschale.Zelle(4, 2).Anzeige(), QStringLiteral("07:00"));
}

// The distances are kept in single precision: 12.3 typed in is written as
// 12.3, not as 12.300000190734863, so that the cell shows and sums what was typed.
TEST_F(Steuern, DistancesAreWrittenAsTyped)
{
    vm.SetJahr(2021);
    // KMHome goes to B2 (KM1) and KMOrt to B3 (KM2).
    vm.KMHome = 12.3f;
    vm.KMOrt = 48.7f;
    vm.Auswerten();
    const TXlsxBlatt fahrten = LiesXlsxBlatt(vm.Report().FahrtenFile);
    EXPECT_EQ(fahrten.Zelle(2, 1).text, QStringLiteral("12.3"));
    EXPECT_EQ(fahrten.Zelle(3, 1).text, QStringLiteral("48.7"));
}

TEST_F(Steuern, AnEmptyYearGivesHeadersOnlyAndSaysSo)
{
    vm.SetJahr(2021);
    vm.Auswerten();
    EXPECT_TRUE(QFile::exists(vm.Report().FahrtenFile));
    EXPECT_TRUE(QFile::exists(vm.Report().PauschaleFile));
    // A year without rotations still writes both workbooks, and it gives exactly one message
    // saying that they hold only the headers.
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().front().contains(QStringLiteral("nur die Kopfzeilen")));
}

TEST_F(Steuern, ALockedWorkbookIsNamedAndTheOtherIsStillWritten)
{
    vm.SetJahr(2021);
    folder.WriteFile(QStringLiteral("fahrten2021.xlsx"), "alt");
    // When making the file read-only does not actually stop writes here, the test cannot provoke
    // the failure and is skipped.
    if (!folder.Schreibschutz(QStringLiteral("fahrten2021.xlsx")))
        GTEST_SKIP() << "no write can be refused here";
    vm.Auswerten();
    // The failure with the trips workbook does not stop the allowance workbook, and one message
    // names the problem.
    EXPECT_TRUE(QFile::exists(vm.Report().PauschaleFile));
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().front().contains(QStringLiteral("lässt sich nicht schreiben")));
}

} // namespace
