// A roster imported again, as a crew member does it: roster A read through
// its import command, a remark and booked seats typed into two of its legs
// through the remark dialog of the logbook and saved, then roster B of the
// same days read through the same command. A leg that B still holds keeps
// what was typed into it; its times, route, check-in, check-out, hotel and
// crew link are B's. A leg B no longer holds is gone, and so is a leg made
// by hand with planned times only.

#include "ui/MainViewModel.h"

#include "model/FlugbuchService.h"
#include "ui/BemerkForm.h"
#include "ui/Flugbuchframe.h"
#include "ui/FlugbuchOeffner.h"

#include "tests/ui/MainformFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest/QTest>

#include <functional>

using namespace umlauftest;

namespace {

// LH400 FRA-JFK on 10.06.2024, the hotel in New York, LH401 back on the
// evening of the 11th, LH100 on the 14th. Roster B moves the flights by half
// an hour, sends LH401 to Munich, names another hotel and replaces LH100 by
// LH102.
QByteArray Ical(bool b)
{
    auto event = [](const char* summary, const char* kategorie, const char* ab, const char* an,
                    const char* beschreibung = "") {
        return QStringLiteral("BEGIN:VEVENT\r\nDTSTART:%3\r\nDTEND:%4\r\nSUMMARY:%1\r\nCATEGORIES:%2\r\n"
                              "DESCRIPTION:%5\r\nEND:VEVENT\r\n")
            .arg(QLatin1String(summary), QLatin1String(kategorie), QLatin1String(ab), QLatin1String(an),
                 QLatin1String(beschreibung));
    };
    const char* crew = "Cockpit:\\nCP: MEIER\\, HANS (12345)";
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    if (!b) {
        text += event("C/I", "DP-C/I", "20240610T063000Z", "20240610T063000Z")
                + event("LH400: FRA-JFK", "DP-FLT", "20240610T080000Z", "20240610T163000Z", crew)
                + event("Hotel", "DP-HTL", "20240610T170000Z", "20240611T190000Z", "Hotel:Inn JFK")
                + event("C/I", "DP-C/I", "20240611T190000Z", "20240611T190000Z")
                + event("LH401: JFK-FRA", "DP-FLT", "20240611T200000Z", "20240612T043000Z", crew)
                + event("C/O", "DP-C/O", "20240612T050000Z", "20240612T050000Z")
                + event("LH100: FRA-MUC", "DP-FLT", "20240614T060000Z", "20240614T070000Z", crew);
    } else {
        text += event("C/I", "DP-C/I", "20240610T070000Z", "20240610T070000Z")
                + event("LH400: FRA-JFK", "DP-FLT", "20240610T083000Z", "20240610T170000Z", crew)
                + event("Hotel", "DP-HTL", "20240610T173000Z", "20240611T193000Z", "Hotel:Lodge JFK")
                + event("C/I", "DP-C/I", "20240611T193000Z", "20240611T193000Z")
                + event("LH401: JFK-MUC", "DP-FLT", "20240611T203000Z", "20240612T050000Z", crew)
                + event("C/O", "DP-C/O", "20240612T053000Z", "20240612T053000Z")
                + event("LH102: FRA-MUC", "DP-FLT", "20240614T090000Z", "20240614T100000Z", crew);
    }
    return (text + QStringLiteral("END:VCALENDAR\r\n")).toUtf8();
}

// The same two rosters as the crew API's duty plan, which has no check-in,
// check-out or hotel but a crew link per flight.
QByteArray Json(bool b)
{
    auto flug = [](const char* nr, const char* von, const char* ab, const char* nach, const char* an,
                   const char* link) {
        return QStringLiteral("{\"eventCategory\":\"flight\",\"eventDetails\":\"%1\",\"startLocation\":\"%2\","
                              "\"endLocation\":\"%4\",\"startTime\":\"%3\",\"endTime\":\"%5\",\"wholeDay\":false,"
                              "\"_links\":{\"crewList\":{\"href\":\"%6\"}}}")
            .arg(QLatin1String(nr), QLatin1String(von), QLatin1String(ab), QLatin1String(nach), QLatin1String(an),
                 QLatin1String(link));
    };
    auto tag = [](const char* datum, const QString& event) {
        return QStringLiteral("{\"day\":\"%1\",\"events\":[%2]}").arg(QLatin1String(datum), event);
    };
    QStringList tage;
    if (!b) {
        tage << tag("2024-06-10", flug("LH400", "FRA", "2024-06-10T08:00:00Z", "JFK", "2024-06-10T16:30:00Z", "crew/a/400"))
             << tag("2024-06-11", flug("LH401", "JFK", "2024-06-11T20:00:00Z", "FRA", "2024-06-12T04:30:00Z", "crew/a/401"))
             << tag("2024-06-14", flug("LH100", "FRA", "2024-06-14T06:00:00Z", "MUC", "2024-06-14T07:00:00Z", "crew/a/100"));
    } else {
        tage << tag("2024-06-10", flug("LH400", "FRA", "2024-06-10T08:30:00Z", "JFK", "2024-06-10T17:00:00Z", "crew/b/400"))
             << tag("2024-06-11", flug("LH401", "JFK", "2024-06-11T20:30:00Z", "MUC", "2024-06-12T05:00:00Z", "crew/b/401"))
             << tag("2024-06-14", flug("LH102", "FRA", "2024-06-14T09:00:00Z", "MUC", "2024-06-14T10:00:00Z", "crew/b/102"));
    }
    return (QStringLiteral("{\"pkNumber\":\"0815\",\"fromDate\":\"2024-06-01\",\"toDate\":\"2024-06-30\",\"rosterDays\":[")
            + tage.join(QLatin1Char(',')) + QStringLiteral("]}"))
        .toUtf8();
}

class ZweiterDienstplanTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Eintrag(D(2000, 1, 1), "LH", "FRA", "FO", "A320");
        // The rosters lie ahead: no leg counts as flown.
        Clock::SetFixed(DT(2024, 6, 1, 9, 0));
        Aktuell().SetAktDay(D(2024, 6, 15));
        vm = std::make_unique<TMainViewModel>();
        frame = std::make_unique<TFlugbuchframe>();
        frame->resize(1500, 900);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override
    {
        frame.reset();
        vm.reset();
        FlugbuchOeffner() = TFlugbuchOeffner{};
        Clock::Reset();
        MainformFixture::TearDown();
    }

    void Einlesen(const char* befehl, const QString& datei, const QByteArray& inhalt)
    {
        folder.WriteFile(datei, inhalt);
        folder.Dialogs().PushOpenDialog({folder.File(datei)});
        ASSERT_TRUE(vm->Einlesen(QString::fromLatin1(befehl)));
    }
    // Opens the remark dialog of the leg, fills its fields, presses OK.
    void Bemerkung(const char* flugnr, const std::function<void(TBemerkForm&)>& tippen)
    {
        TFlugbuchGridModel* model = frame->Model();
        int zeile = -1;
        for (int r = 1; r < model->RowCount() && zeile < 0; ++r)
            if (const TFlugbuchitem* f = model->FlugDerZeile(r); f && f->FlugNr() == QLatin1String(flugnr))
                zeile = r;
        ASSERT_GE(zeile, 0) << flugnr;
        frame->Grid()->setCurrentIndex(model->index(zeile, TFlugbuchGridModel::cBemerkung));
        frame->SetDialogAusfuehren([&tippen](QDialog& d) {
            if (auto* b = qobject_cast<TBemerkForm*>(&d))
                tippen(*b);
            return int(QDialog::Accepted);
        });
        frame->BemerkButtonClick();
    }
    // The legs as stored (without the rebuild's layover rows), a line each;
    // a remark's separator shows as "<6>".
    std::string Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Flugnr, Von, Nach, Ab, An, Bemerkung from flugdat "
                                   "where Bez <> 'LAY' order by Tag, Leg"))
            .join(QLatin1Char('\n'))
            .replace(QChar(6), QStringLiteral("<6>"))
            .toStdString();
    }

    std::unique_ptr<TMainViewModel> vm;
    std::unique_ptr<TFlugbuchframe> frame;
};

TEST_F(ZweiterDienstplanTest, ALegTheNewRosterStillHoldsKeepsWhatWasTypedIntoIt)
{
    const QString buchung = QStringLiteral("BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)<6>");
    struct Fall {
        const char* befehl;
        const char* datei;
        QByteArray a;
        QByteArray b;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {"EinlesenICAL", "juni.ics", Ical(false), Ical(true),
         {"2024-06-10|1|LH400|FRA|JFK|08:30:00|17:00:00|Hotel(Lodge JFK)<6>CheckIn(07:00)<6>Zimmer 12",
          "2024-06-11|1|LH401|JFK|MUC|20:30:00|05:00:00|" + buchung + "CheckIn(19:30)<6>CheckOut(05:30)<6>",
          "2024-06-14|1|LH102|FRA|MUC|09:00:00|10:00:00|"}},
        {"EinlesenDutyplaene", "dutyplan_2024_06.json", Json(false), Json(true),
         {"2024-06-10|1|LH400|FRA|JFK|08:30:00|17:00:00|Crewlink(crew/b/400)<6>Zimmer 12",
          "2024-06-11|1|LH401|JFK|MUC|20:30:00|05:00:00|" + buchung + "Crewlink(crew/b/401)<6>",
          "2024-06-14|1|LH102|FRA|MUC|09:00:00|10:00:00|Crewlink(crew/b/102)"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        for (const char* t : {"flugdat", "flugbuch", "flugcrew"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        folder.Dialogs().Clear();
        const QString datei = QString::fromLatin1(f.datei);

        ASSERT_NO_FATAL_FAILURE(Einlesen(f.befehl, datei, f.a));
        frame->Flugbucheinlesen();
        ASSERT_NO_FATAL_FAILURE(
            Bemerkung("LH400", [](TBemerkForm& b) { b.Memo()->setPlainText(QStringLiteral("Zimmer 12")); }));
        ASSERT_NO_FATAL_FAILURE(Bemerkung("LH401", [](TBemerkForm& b) {
            b.Klasse(1)->setText(QStringLiteral("25"));   // C
            b.Klasse(3)->setText(QStringLiteral("150"));  // M
        }));
        ASSERT_TRUE(frame->SpeicherButtonClick());
        // A leg made by hand with planned times only.
        Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von, Nach, Ab, An, Typ, Bemerkung) "
                            "values ('2024-06-13', 1, 'LH999', 'FRA', 'MUC', '06:00:00', '07:00:00', 1, 'von Hand')"));
        const QStringList getippt = Rows(QStringLiteral("select Bemerkung from flugdat where Flugnr in ('LH400', 'LH401') "
                                                        "order by Tag"));
        ASSERT_EQ(getippt.size(), 2);
        ASSERT_TRUE(getippt[0].endsWith(QStringLiteral("Zimmer 12"))) << getippt[0].toStdString();
        ASSERT_TRUE(getippt[1].contains(QStringLiteral("BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)")))
            << getippt[1].toStdString();

        ASSERT_NO_FATAL_FAILURE(Einlesen(f.befehl, datei, f.b));

        EXPECT_EQ(Flugdat(), f.erwartet.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    }
}

}   // namespace
