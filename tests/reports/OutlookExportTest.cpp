// The export into the mail program's calendar store, against an in-memory
// store: the target chosen by store and calendar name, the restriction text,
// deletion of this program's appointments only, and the appointments written.
#include "tests/model/UmlaufFixture.h"
#include "tests/reports/ExportTexte.h"

#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/QuarnException.h"
#include "reports/ExportViewModel.h"
#include "reports/OutlookExport.h"
#include "reports/OutlookStore.h"

#include <QRegularExpression>

using namespace umlauftest;

namespace {

// Implements the store interfaces in memory so the export can run without the mail program. A
// session owns a default calendar and a tree of stores and folders, each folder owns its
// appointments, and Restrict returns a result list that points back into its folder. Restrict
// reads the two dates out of the restriction text the export builds, so a wrong filter shows up as
// appointments found or missed. The fixture resets the export settings around each test and has
// helpers that add appointments and list the categories left in a folder.
class TMemItems : public IOutlookItems {
public:
    // The appointments matching the restriction; the folder's list owns them, not this one.
    std::vector<TOutlookTermin*> treffer;
    // Points to the owning folder's list so Delete can destroy the appointment there as well.
    std::vector<std::unique_ptr<TOutlookTermin>>* alle = nullptr;
    int Count() const override { return int(treffer.size()); }
    // Indexes are one-based, as in the mail program's item collections, and at() throws for index
    // 0 or one past Count.
    const TOutlookTermin* Item(int index) const override { return treffer.at(index - 1); }
    void Delete(int index) override
    {
        // The entry is taken out of the matches first and the appointment is then destroyed in the
        // folder, so every later index moves down by one.
        TOutlookTermin* t = treffer.at(index - 1);
        treffer.erase(treffer.begin() + index - 1);
        std::erase_if(*alle, [t](const auto& p) { return p.get() == t; });
    }
};

class TMemFolder : public IOutlookFolder {
public:
    // art is the folder's default item kind: 1 for the calendar folders of the test tree, 0 for
    // the store and its inbox.
    TMemFolder(QString name, QString id, int art = 1) : name(std::move(name)), id(std::move(id)), art(art) {}
    QString Name() const override { return name; }
    QString EntryID() const override { return id; }
    int DefaultItemType() const override { return art; }
    QList<IOutlookFolder*> Folders() const override
    {
        QList<IOutlookFolder*> r;
        for (const auto& f : unter)
            r << f.get();
        return r;
    }
    // Reads the two dates of the restriction text back.
    std::unique_ptr<IOutlookItems> Restrict(const QString& filter) override
    {
        // Kept so a test can read back the last filter it was given.
        letzterFilter = filter;
        // Matches quoted dates of the form day.month.two-digit-year hour:minute am or pm, such as
        // "01.04.21 12:00 am".
        static const QRegularExpression re(QStringLiteral("\"(\\d\\d)\\.(\\d\\d)\\.(\\d\\d) (\\d\\d):(\\d\\d) (am|pm)\""));
        QList<TDateTime> grenzen;
        for (auto it = re.globalMatch(filter); it.hasNext();) {
            const auto m = it.next();
            // Converts the twelve-hour clock to 24 hours: 12 am gives 0, 01 pm gives 13 and 12 pm
            // gives 12.
            int h = m.captured(4).toInt() % 12 + (m.captured(6) == QStringLiteral("pm") ? 12 : 0);
            // Two-digit years are read as 2000 plus the year, and the bound is the date plus the
            // time of day.
            grenzen << EncodeDate(2000 + m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                           + EncodeTime(h, m.captured(5).toInt(), 0, 0);
        }
        auto r = std::make_unique<TMemItems>();
        r->alle = &termine;
        // Nothing matches unless exactly two dates were found, and both bounds count as inside the
        // range.
        for (const auto& t : termine)
            if (grenzen.size() == 2 && t->Start >= grenzen[0] && t->Start <= grenzen[1])
                r->treffer.push_back(t.get());
        return r;
    }
    // Stores a copy, so later changes to the caller's appointment do not reach the folder.
    void Add(const TOutlookTermin& t) override { termine.push_back(std::make_unique<TOutlookTermin>(t)); }

    QString name, id;
    int art;
    std::vector<std::unique_ptr<TMemFolder>> unter;
    std::vector<std::unique_ptr<TOutlookTermin>> termine;
    QString letzterFilter;
};

class TMemSession : public IOutlookSession {
public:
    // Builds the tree the choice test walks. The default calendar stands apart from the stores,
    // and the only store, Persönlich, holds an inbox and the calendar Dienst with its sub-calendar
    // Flüge.
    TMemSession()
    {
        standard = std::make_unique<TMemFolder>(QStringLiteral("Kalender"), QStringLiteral("ID-STD"));
        auto persoenlich = std::make_unique<TMemFolder>(QStringLiteral("Persönlich"), QStringLiteral("ID-P"), 0);
        auto dienst = std::make_unique<TMemFolder>(QStringLiteral("Dienst"), QStringLiteral("ID-D"));
        dienst->unter.push_back(std::make_unique<TMemFolder>(QStringLiteral("Flüge"), QStringLiteral("ID-F")));
        persoenlich->unter.push_back(std::make_unique<TMemFolder>(QStringLiteral("Posteingang"), QStringLiteral("ID-I"), 0));
        persoenlich->unter.push_back(std::move(dienst));
        stores.push_back(std::move(persoenlich));
    }
    bool Connected() const override { return verbunden; }
    // Connecting always succeeds and marks the session as connected.
    bool Connect() override { return verbunden = true; }
    void Disconnect() override { verbunden = false; }
    QString Version() const override { return QStringLiteral("16.0"); }
    QString Machine() const override { return QStringLiteral("test"); }
    bool NewSession() const override { return true; }
    IOutlookFolder* DefaultCalendar() override { return standard.get(); }
    QList<IOutlookFolder*> Stores() override
    {
        QList<IOutlookFolder*> r;
        for (const auto& s : stores)
            r << s.get();
        return r;
    }
    bool verbunden = false;
    std::unique_ptr<TMemFolder> standard;
    std::vector<std::unique_ptr<TMemFolder>> stores;
};

class OutlookExportTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2010, 1, 1), "LH");
        // The export settings are global, so they are reset to their defaults before and after
        // each test and no option carries over.
        Einstellungen().Export = {};
    }
    void TearDown() override
    {
        Einstellungen().Export = {};
        UmlaufTest::TearDown();
    }
    // Adds an appointment with only its start and its category set, through the folder's Add.
    static void Termin(TMemFolder& f, TDateTime start, const char* kategorie)
    {
        TOutlookTermin t;
        t.Start = start;
        t.Categories = QString::fromUtf8(kategorie);
        f.Add(t);
    }
    static QStringList Kategorien(const TMemFolder& f)
    {
        QStringList r;
        for (const auto& t : f.termine)
            r << t->Categories;
        return r;
    }
    TMemSession session;
};

TEST_F(OutlookExportTest, FilterTextUsesTheTwelveHourClock)
{
    // Midnight is written as 12:00 am and 13:05 as 01:05 pm.
    EXPECT_EQ(TOutlookExport::OutlookDatum(D(2021, 4, 1)), QStringLiteral("01.04.21 12:00 am"));
    EXPECT_EQ(TOutlookExport::OutlookDatum(DT(2021, 4, 1, 13, 5)), QStringLiteral("01.04.21 01:05 pm"));
    // The end bound of 31 March 18:00 becomes midnight of 1 April, the start of the next day,
    // while the start bound keeps its time.
    EXPECT_EQ(TOutlookExport::FilterText(DT(2021, 3, 1, 7, 30), DT(2021, 3, 31, 18, 0)),
              QStringLiteral("([Start] >= \"01.03.21 07:30 am\") AND ([Start] <= \"01.04.21 12:00 am\")"));
}

TEST_F(OutlookExportTest, ChoiceFindsStoreCalendarAndSubCalendar)
{
    TOutlookExport exp(&session);
    const struct {
        const char* wahl;
        bool gefunden;
        const char* id;   // of the target; "" for the default calendar
    } faelle[] = {
        {"Persönlich\tDienst", true, "ID-D"},
        {"Persönlich\tFlüge", true, "ID-F"},
        {"Persönlich", true, "ID-D"},         // the first calendar of the store
        {"Persönlich\tKalender", true, ""},   // the first store's default calendar
        {"Archiv\tDienst", false, ""},
        {"", false, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wahl);
        // The choice is a store name and a calendar name joined by a tab. A null target means the
        // default calendar, and a choice that is not found also leaves the target null.
        EXPECT_EQ(exp.SetKalender(QString::fromUtf8(f.wahl)), f.gefunden);
        EXPECT_EQ(exp.Ziel() ? exp.Ziel()->EntryID() : QString(), QString::fromUtf8(f.id));
    }
    // The default calendar comes first, then each store followed by its calendar folders at any
    // depth; the inbox, of kind 0, is left out.
    const QStringList zeilen = exp.GetKalender();
    EXPECT_EQ(zeilen, (QStringList{"0\tDefault\tID-STD", QStringLiteral("Persönlich"), "Kalender: \tDienst\tID-D",
                                   QStringLiteral("Kalender: \tFlüge\tID-F")}));
}

TEST_F(OutlookExportTest, DeletionTakesOnlyWholeCategoriesOfSelectedKindsInTheRange)
{
    Einstellungen().Export.OutlKal = QStringLiteral("Persönlich\tDienst");
    Einstellungen().Export.UTK = false;
    // Dienst is the second subfolder of Persönlich, after the inbox.
    auto& dienst = *session.stores[0]->unter[1];
    Termin(dienst, DT(2021, 3, 5, 8, 0), "Einsatz");
    Termin(dienst, DT(2021, 3, 6, 8, 0), "Einsatzbesprechung");   // the user's own
    Termin(dienst, DT(2021, 3, 7, 0, 0), "Urlaub");               // UTK off: kept
    Termin(dienst, DT(2021, 3, 8, 0, 0), "???");                  // birthday: deleted
    Termin(dienst, DT(2021, 4, 2, 8, 0), "Einsatz");              // after the range
    TOutlookExport exp(&session);
    QStringList infos;
    exp.SetOnInfo([&](const QString& s) { infos << s; });
    TExportParam p;
    p.von = D(2021, 3, 1);
    p.bis = D(2021, 3, 31);
    exp.SetParameter(p);
    ASSERT_TRUE(exp.Connect());
    exp.Loeschen();
    // Deleted are the March Einsatz, whose category matches exactly, and the birthday. Kept are
    // the user's own longer category, Urlaub while UTK is off, and the April appointment outside
    // the range.
    EXPECT_EQ(Kategorien(dienst), (QStringList{"Einsatzbesprechung", "Urlaub", "Einsatz"}));
    EXPECT_TRUE(infos.contains(QStringLiteral("Gelöscht: 2")));
}

TEST_F(OutlookExportTest, HundredTwentyDeletionsReportProgressOnTheWayDown)
{
    auto& standard = *session.standard;
    for (int i = 0; i < 120; ++i)
        Termin(standard, DT(2021, 3, 10, 0, 0) + i / 1440.0, "Einsatz");
    TOutlookExport exp(&session);
    QList<int> positionen;
    TExportParam p;
    p.von = D(2021, 3, 1);
    p.bis = D(2021, 3, 31);
    p.Progress = [&](int pos, int max) {
        EXPECT_EQ(max, 120);
        positionen << pos;
    };
    exp.SetParameter(p);
    exp.Loeschen();
    // Progress is reported at 0 and then at the falling positions 100, 50 and 0 while the list is
    // deleted, always against the 120 found.
    EXPECT_EQ(positionen, (QList<int>{0, 100, 50, 0}));
    EXPECT_TRUE(standard.termine.empty());
}

TEST_F(OutlookExportTest, AppointmentsCarryKindBusyStateAndAllDay)
{
    TOutlookExport exp(&session);
    TExportItem urlaub;
    urlaub.typ = etUrlaub;
    urlaub.asubject = QStringLiteral("Urlaub");
    urlaub.SetLTStart(D(2021, 3, 7));
    // The vacation ends one minute before midnight of the same day.
    urlaub.SetLTEnde(D(2021, 3, 7) + 1439 / 1440.0);
    exp.SaveIt(urlaub);
    TExportItem dienst;
    dienst.typ = etDienstlich;
    dienst.asubject = QStringLiteral("Büro");
    dienst.SetLTStart(DT(2021, 3, 8, 9, 0));
    dienst.SetLTEnde(DT(2021, 3, 8, 12, 0));
    exp.SaveIt(dienst);
    ASSERT_EQ(session.standard->termine.size(), 2u);
    const TOutlookTermin& u = *session.standard->termine[0];
    EXPECT_TRUE(u.AllDayEvent);
    // The all-day vacation is written without an end time, with busy state 3 and without a
    // reminder.
    EXPECT_EQ(u.End, 0);
    EXPECT_EQ(u.BusyStatus, 3);
    EXPECT_FALSE(u.ReminderSet);
    EXPECT_EQ(u.Categories, QStringLiteral("Urlaub"));
    const TOutlookTermin& d = *session.standard->termine[1];
    EXPECT_FALSE(d.AllDayEvent);
    EXPECT_EQ(d.BusyStatus, 0);   // DPAnw on by default
    // The duty keeps its end time of 12:00.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), d.End), QStringLiteral("12:00"));
}

// The store gets the texts the calendar file gets, letters beyond
// Windows-1252 and line ends CR LF included.
TEST_F(OutlookExportTest, AppointmentsCarryTheTextsOfEveryCalendarTarget)
{
    const QString foName = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ");
    const QString bemerkung = QStringLiteral("Schulung in Łódź, Raum Żubr; Übernachtung im Hotel Fährhaus");
    auto flug = exporttexte::FlugMitCrew(foName);
    auto seminar = exporttexte::Seminar(bemerkung);
    // Booking and pickup texts are switched off so the bodies match the shared expectations.
    Einstellungen().Export.Buchung = false;
    Einstellungen().Export.Pickup = false;
    TOutlookExport exp(&session);
    exporttexte::Exportiere(exp, *flug);
    exporttexte::Exportiere(exp, *seminar);
    QStringList texte;
    // Subject and body of each appointment, in the order they were written.
    for (const auto& t : session.standard->termine)
        texte << t->Subject + QLatin1Char('|') + t->Body;
    EXPECT_EQ(texte, (QStringList{exporttexte::FlugBetreff() + QLatin1Char('|') + exporttexte::FlugText(foName),
                                  exporttexte::SeminarBetreff() + QLatin1Char('|') + exporttexte::SeminarText(bemerkung)}));
}

// "Nur Löschen": the run deletes this program's appointments of the range
// and writes none, though there are duties (birthdays) to write.
TEST_F(OutlookExportTest, NurLoeschenDeletesAndWritesNothing)
{
    // Two birthdays in March, on the 5th and on the 12th.
    Exec(QStringLiteral("insert into geburtstag values ('0305', 1980, 'Meier')"));
    Exec(QStringLiteral("insert into geburtstag values ('0312', 1975, 'Kurz')"));
    auto& standard = *session.standard;
    // An earlier birthday entry on 5 March goes in both runs, and the user's own appointment stays
    // in both.
    Termin(standard, DT(2021, 3, 5, 0, 0), "???");
    Termin(standard, DT(2021, 3, 9, 8, 0), "Einsatzbesprechung");
    Einstellungen().Export.Typ = TExportViewModel::ZielOutlook;
    Einstellungen().Export.OutlKal = QStringLiteral("Persönlich\tKalender");
    for (bool nurLoeschen : {true, false}) {
        SCOPED_TRACE(nurLoeschen);
        Einstellungen().Export.NurLoesch = nurLoeschen;
        TExportViewModel vm;
        // The view model is given an exporter on this session whatever target number it asks for.
        vm.SetExporterFactory([this](int) { return std::make_unique<TOutlookExport>(&session); });
        vm.SetexpVondate(D(2021, 3, 1));
        vm.SetexpBisdate(D(2021, 3, 31));
        TExportParam p;
        p.von = D(2021, 3, 1);
        p.bis = D(2021, 3, 31);
        // A failed export reports its error text in the failure message.
        ASSERT_TRUE(vm.ExportCal(p)) << qPrintable(vm.Fehler());
        // Without the option the same run writes both birthdays.
        EXPECT_EQ(Kategorien(standard), nurLoeschen ? QStringList{"Einsatzbesprechung"}
                                                    : (QStringList{"Einsatzbesprechung", "???", "???"}));
    }
}

}   // namespace
