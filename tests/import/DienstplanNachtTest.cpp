// The night-return roster (NachtRueckkehrBeispiel.h) through the roster
// importers of files (crew-API duty plan, BDFL text, iCal), each as the user
// runs it: file, import, merge and save. What counts is what the logbook
// holds afterwards: every leg in a row of its own, every whole day from
// local 00:00 on, also on the days of the clock change. Besides: two items
// on one row are refused, and a timed event without details is no entry.

#include "import/BDFL.h"
#include "import/IcalImport.h"
#include "import/ImpAPIDutyplan.h"
#include "import/ImportEinsatzplan.h"

#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "model/FlugbuchService.h"
#include "model/UmlaufList.h"

#include "tests/import/NachtRueckkehrBeispiel.h"
#include "tests/model/UmlaufFixture.h"

#include <map>

using namespace umlauftest;
using namespace nachtrueckkehr;

namespace {

QString Iso(TDateTime t)
{
    return FormatDateTime(QStringLiteral("yyyy-mm-dd"), t) + QLatin1Char('T') + FormatDateTime(QStringLiteral("hh:nn:ss"), t)
           + QLatin1Char('Z');
}

// ---- the roster in each importer's form

QByteArray AlsDutyplan(const TRoster& r)
{
    std::map<qint64, QStringList> tage;
    for (const TUmlauf& u : r.umlaeufe)
        for (const TLeg& l : u.legs)
            tage[Ms(u.tag)] << QStringLiteral("{\"eventCategory\":\"flight\",\"eventDetails\":\"%1\",\"startLocation\":"
                                              "\"%2\",\"endLocation\":\"%3\",\"startTime\":\"%4\",\"endTime\":\"%5\","
                                              "\"wholeDay\":false}")
                                   .arg(QLatin1String(l.nr), QLatin1String(l.von), QLatin1String(l.nach), Iso(l.ab),
                                        Iso(l.an));
    for (const TGanzerTag& g : r.tage) {
        const char* kategorie = g.art == TArt::Off ? "off" : g.art == TArt::Urlaub ? "vac" : "abs";
        const char* details = g.art == TArt::Krank ? "SICK" : "";
        tage[Ms(g.tag)] << QStringLiteral("{\"eventCategory\":\"%1\",\"eventDetails\":\"%2\",\"startLocation\":\"FRA\","
                                          "\"endLocation\":\"FRA\",\"startTime\":\"\",\"endTime\":\"\",\"wholeDay\":true}")
                               .arg(QLatin1String(kategorie), QLatin1String(details));
    }
    QStringList days;
    for (const auto& [ms, events] : tage)
        days << QStringLiteral("{\"day\":\"%1\",\"events\":[%2]}")
                    .arg(FormatDateTime(QStringLiteral("yyyy-mm-dd"), ms / DateTimeConst::MSecsPerDay),
                         events.join(QLatin1Char(',')));
    return QStringLiteral("{\"pkNumber\":\"123456\",\"rosterDays\":[%1]}").arg(days.join(QLatin1Char(','))).toUtf8();
}

QString BdflDatum(TDateTime tag)
{
    static const char* const monate[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int j = 0, m = 0, t = 0;
    DecodeDate(tag, j, m, t);
    return QStringLiteral("%1%2").arg(t, 2, 10, QLatin1Char('0')).arg(QLatin1String(monate[m - 1]));
}

QString Hhmm(TDateTime t)
{
    return FormatDateTime(QStringLiteral("hhnn"), t);
}

// One file per year: the dates of the BDFL roster carry none.
std::map<int, QByteArray> AlsBdfl(const TRoster& r)
{
    std::map<int, QStringList> jahre;
    auto jahr = [&](TDateTime tag) -> QStringList& {
        QStringList& z = jahre[YearOf(tag)];
        if (z.isEmpty())
            z << QStringLiteral("BDFL: 01.01.%1 - 31.12.%1").arg(YearOf(tag)) << QStringLiteral("PK-NR 0 123456");
        return z;
    };
    int uml = 0;
    for (const TUmlauf& u : r.umlaeufe) {
        QString info, strecke;
        for (const TLeg& l : u.legs) {
            info += QStringLiteral("  %1").arg(QLatin1String(l.nr)).leftJustified(12);
            strecke += QLatin1String(l.von) + Hhmm(l.ab) + QLatin1Char(' ') + Hhmm(l.an);
        }
        strecke += QLatin1String(u.legs.back().nach);
        QStringList& z = jahr(u.tag);
        z << QStringLiteral("UMLNR: %1").arg(++uml) << QStringLiteral("   :  :") + info
          << BdflDatum(u.tag) + QStringLiteral(":  :") + strecke;
    }
    for (const TGanzerTag& g : r.tage) {
        const char* code = g.art == TArt::Off ? "OFF" : g.art == TArt::Urlaub ? "U" : "K";
        jahr(g.tag) << BdflDatum(g.tag) + QStringLiteral(":x:%1:x:   :x:FRA:          :x:          :").arg(QLatin1String(code));
    }
    std::map<int, QByteArray> dateien;
    for (const auto& [j, zeilen] : jahre)
        dateien[j] = (zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    return dateien;
}

QString IcalZeit(TDateTime t)
{
    return FormatDateTime(QStringLiteral("yyyymmdd"), t) + QLatin1Char('T') + FormatDateTime(QStringLiteral("hhnnss"), t)
           + QLatin1Char('Z');
}

QByteArray AlsIcal(const TRoster& r)
{
    QString s = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Crew Portal//DE\r\n");
    for (const TUmlauf& u : r.umlaeufe)
        for (const TLeg& l : u.legs)
            s += QStringLiteral("BEGIN:VEVENT\r\nDTSTART:%1\r\nDTEND:%2\r\nSUMMARY:%3: %4-%5\r\nCATEGORIES:DP-FLT\r\n"
                                "END:VEVENT\r\n")
                     .arg(IcalZeit(l.ab), IcalZeit(l.an), QLatin1String(l.nr), QLatin1String(l.von),
                          QLatin1String(l.nach));
    for (const TGanzerTag& g : r.tage) {
        const char* code = g.art == TArt::Off ? "OFF" : g.art == TArt::Urlaub ? "U" : "K";
        s += QStringLiteral("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\nSUMMARY:%3\r\n"
                            "END:VEVENT\r\n")
                 .arg(FormatDateTime(QStringLiteral("yyyymmdd"), g.tag),
                      FormatDateTime(QStringLiteral("yyyymmdd"), g.tag + 1), QLatin1String(code));
    }
    s += QStringLiteral("END:VCALENDAR\r\n");
    return s.toUtf8();
}

enum class TImporter { Dutyplan, Bdfl, Ical };

const char* Name(TImporter i)
{
    switch (i) {
    case TImporter::Dutyplan: return "crew-API duty plan";
    case TImporter::Bdfl: return "BDFL roster";
    case TImporter::Ical: return "iCal";
    }
    return "";
}

constexpr TImporter AlleImporter[] = {TImporter::Dutyplan, TImporter::Bdfl, TImporter::Ical};

class DienstplanNachtTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    }
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
    // The roster as the user imports it: the file, the import command's
    // function, the merge and save.
    void Importiere(TImporter art, const TRoster& r)
    {
        switch (art) {
        case TImporter::Dutyplan:
            EXPECT_TRUE(ImportAPIDutyplanFile(Datei(QStringLiteral("nacht/dienstplan.json"), AlsDutyplan(r))));
            break;
        case TImporter::Bdfl:
            for (const auto& [jahr, inhalt] : AlsBdfl(r))
                EXPECT_EQ(ImportBDFLFile(Datei(QStringLiteral("nacht/roster%1.txt").arg(jahr), inhalt)), 1);
            break;
        case TImporter::Ical:
            EXPECT_EQ(ImportIcalFile(Datei(QStringLiteral("nacht/roster.ics"), AlsIcal(r))), 1);
            break;
        }
    }
    QStringList Flugdat()
    {
        return Rows(FlugdatAbfrage);
    }
    QStringList Meldungen()
    {
        QStringList m = folder.Dialogs().Meldungen();
        m.removeAll(QStringLiteral("Import beendet"));
        return m;
    }
};

TEST_F(DienstplanNachtTest, EveryReturnLegBeforeAWholeDayKeepsItsRow)
{
    for (const TImporter art : AlleImporter) {
        SCOPED_TRACE(Name(art));
        Exec(QStringLiteral("delete from flugdat"));
        folder.Dialogs().Clear();
        Importiere(art, NachtRueckkehr());
        EXPECT_EQ(Zeilen(Flugdat()), Zeilen(NachtRueckkehrZeilen));
        EXPECT_EQ(Zeilen(Meldungen()), "");
        // A second import of the same roster changes nothing.
        Importiere(art, NachtRueckkehr());
        EXPECT_EQ(Zeilen(Flugdat()), Zeilen(NachtRueckkehrZeilen));
    }
}

// The leg of the month read whose duty day is tag, or none.
const TFlugbuchitem* GelesenAm(const TFlugbuchMonat& monat, TDateTime tag)
{
    const TFlugbuchitem* gelesen = nullptr;
    for (int i = 0; i < monat.Fluege->Count(); ++i)
        if (Ms(monat.Fluege->GetFlug(i)->SchichtDatum) == Ms(tag))
            gelesen = monat.Fluege->GetFlug(i);
    return gelesen;
}

// The rotation or duty of the chart that starts on the local day tag, or none.
const TUmlObj* EinsatzAm(const TUmlaufList& liste, TDateTime tag)
{
    for (int i = 0; i < liste.Count(); ++i)
        if (Ms(DateOf(liste.GetUml(i)->Datum()->LTStart())) == Ms(tag))
            return liste.GetUml(i);
    return nullptr;
}

// Stored and read back on the clock-change days and an ordinary day: the
// whole local day from 00:00 to 23:59, as the leg and as the duty the
// rebuild makes of it, however long the day is.
TEST_F(DienstplanNachtTest, WholeDaysOnTheClockChangeDaysAreStoredAndReadAsWholeDays)
{
    // Today such that the rebuild, which reads a year ahead, reaches them all.
    Clock::SetFixed(DT(2025, 6, 1, 12, 0));
    for (const TImporter art : AlleImporter) {
        SCOPED_TRACE(Name(art));
        Exec(QStringLiteral("delete from flugdat"));
        Importiere(art, Umstelltage());
        EXPECT_EQ(Zeilen(Flugdat()), Zeilen(UmstelltageZeilen));
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2023, 10, 1)));
        for (const TGanzerTag& g : Umstelltage().tage) {
            SCOPED_TRACE(FormatDateTime(QStringLiteral("dd.mm.yyyy"), g.tag).toStdString());
            const TFlugbuchMonat monat = TFlugbuchService::LadeMonat(g.tag);
            const TFlugbuchitem* gelesen = GelesenAm(monat, g.tag);
            ASSERT_NE(gelesen, nullptr);
            EXPECT_TRUE(gelesen->isGanzerTag());
            EXPECT_ZEIT(gelesen->Plan()->LTStart(), g.tag);
            EXPECT_ZEIT(gelesen->Plan()->LTEnde(), g.tag + 1439 / DateTimeConst::MinsPerDay);

            const auto einsaetze = TFlugbuchService::LadeEinsaetze(g.tag - 1, g.tag + 2);
            const TUmlObj* einsatz = EinsatzAm(*einsaetze, g.tag);
            ASSERT_NE(einsatz, nullptr);
            EXPECT_ZEIT(einsatz->Datum()->LTStart(), g.tag);
            EXPECT_ZEIT(einsatz->Datum()->LTEnde(), g.tag + 1439 / DateTimeConst::MinsPerDay);
        }
    }
}

// A whole-day reserve of the crew API runs from local 00:00 of its day to
// local 00:00 of the next, as the event gives a type that is no absence: on
// an ordinary day, the spring switch day (23 hours) and the autumn one (25
// hours). Stored as row 0 of its day, it is read back and rebuilt the same.
TEST_F(DienstplanNachtTest, AWholeDayReserveOfTheCrewApiEndsAtTheNextLocalMidnight)
{
    Clock::SetFixed(DT(2025, 6, 1, 12, 0));
    struct Fall {
        TDateTime tag;
        const char* zeile;
    };
    const Fall faelle[] = {
        {D(2025, 10, 26), "2025-10-26|0|13||22:00:00|23:00:00"},
        {D(2026, 3, 14), "2026-03-14|0|13||23:00:00|23:00:00"},
        {D(2026, 3, 29), "2026-03-29|0|13||23:00:00|22:00:00"},
    };
    QStringList tage, zeilen;
    for (const Fall& f : faelle) {
        tage << QStringLiteral("{\"day\":\"%1\",\"events\":[{\"eventCategory\":\"res\",\"eventDetails\":\"RES\","
                               "\"startLocation\":\"FRA\",\"endLocation\":\"FRA\",\"startTime\":\"\",\"endTime\":\"\","
                               "\"wholeDay\":true}]}")
                    .arg(FormatDateTime(QStringLiteral("yyyy-mm-dd"), f.tag));
        zeilen << QString::fromLatin1(f.zeile);
    }
    const QByteArray json = QStringLiteral("{\"rosterDays\":[%1]}").arg(tage.join(QLatin1Char(','))).toUtf8();
    ASSERT_TRUE(ImportAPIDutyplanFile(Datei(QStringLiteral("nacht/reserve.json"), json)));
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(zeilen));
    ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2025, 10, 1)));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(FormatDateTime(QStringLiteral("dd.mm.yyyy"), f.tag).toStdString());
        const TFlugbuchMonat monat = TFlugbuchService::LadeMonat(f.tag);
        const TFlugbuchitem* gelesen = GelesenAm(monat, f.tag);
        ASSERT_NE(gelesen, nullptr);
        EXPECT_EQ(gelesen->Typ, etReserve);
        EXPECT_ZEIT(gelesen->Plan()->LTStart(), f.tag);
        EXPECT_ZEIT(gelesen->Plan()->LTEnde(), f.tag + 1);

        const auto einsaetze = TFlugbuchService::LadeEinsaetze(f.tag - 1, f.tag + 2);
        const TUmlObj* einsatz = EinsatzAm(*einsaetze, f.tag);
        ASSERT_NE(einsatz, nullptr);
        EXPECT_ZEIT(einsatz->Datum()->LTStart(), f.tag);
        EXPECT_ZEIT(einsatz->Datum()->LTEnde(), f.tag + 1);
    }
}

// Two items of one import on one day and leg: the import is refused and
// names the day; what was stored stays.
TEST_F(DienstplanNachtTest, TwoItemsOnOneDayAndLegAreRefusedNamingTheDay)
{
    Speichere(Flight("FRA", "MUC", DT(2026, 3, 17, 6, 0), 60, "LH100", 1));
    const QStringList vorher = Flugdat();

    TImportEinsatzplan plan;
    for (const char* nr : {"OFF", "U"}) {
        auto i = std::make_unique<TImpFlug>();
        i->Typ = QByteArray(nr) == "OFF" ? etOff : etUrlaub;
        i->SetFlugNr(QString::fromLatin1(nr));
        i->SchichtDatum = D(2026, 3, 18);
        i->Plan()->SetLTStart(D(2026, 3, 18));
        i->Plan()->SetLTEnde(D(2026, 3, 18) + 1439 / DateTimeConst::MinsPerDay);
        i->Leg = 0;
        plan.Add(std::move(i));
    }
    EXPECT_FALSE(plan.Save());
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(vorher));
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("18.03.2026")))
        << qPrintable(folder.Dialogs().Meldungen().at(0));
}

// A timed event of a category without a code of its own and without
// details is no entry; a whole day without details keeps its category.
TEST_F(DienstplanNachtTest, ABlankTrainingEventIsDroppedAWholeDayWithoutDetailsKept)
{
    const QByteArray json =
        "{\"rosterDays\":["
        "{\"day\":\"2026-03-16\",\"events\":[{\"eventCategory\":\"training\",\"eventDetails\":\"\","
        "\"startLocation\":\"FRA\",\"endLocation\":\"FRA\",\"startTime\":\"2026-03-16T08:00:00Z\","
        "\"endTime\":\"2026-03-16T12:00:00Z\",\"wholeDay\":false}]},"
        "{\"day\":\"2026-03-17\",\"events\":[{\"eventCategory\":\"flight\",\"eventDetails\":\"LH1172\","
        "\"startLocation\":\"FRA\",\"endLocation\":\"LIS\",\"startTime\":\"2026-03-17T19:40:00Z\","
        "\"endTime\":\"2026-03-17T22:35:00Z\",\"wholeDay\":false}]},"
        "{\"day\":\"2026-03-18\",\"events\":[{\"eventCategory\":\"off\",\"eventDetails\":\"\","
        "\"startLocation\":\"FRA\",\"endLocation\":\"FRA\",\"startTime\":\"\",\"endTime\":\"\",\"wholeDay\":true}]}"
        "]}";
    ASSERT_TRUE(ImportAPIDutyplanFile(Datei(QStringLiteral("nacht/training.json"), json)));
    EXPECT_EQ(Zeilen(Flugdat()),
              Zeilen({"2026-03-17|1|1|LH1172|19:40:00|22:35:00", "2026-03-18|0|6||23:00:00|22:59:00"}));
}

}   // namespace
