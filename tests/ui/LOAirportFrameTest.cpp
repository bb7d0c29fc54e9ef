// The airport operating information page: groups and letters of the list,
// focusing an airport by its ICAO or IATA code, the type filter, runways
// with their lengths, the remark tabs shown only with lines, sorting that
// changes nothing, the small airport panel and the map address.
#include "ui/LOAirportFrame.h"

#include "Framework/RadioGroup.h"
#include "core/Airport.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "model/LOA.h"
#include "model/LOAList.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"
#include "ui/AirportKurzFrame.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes a fresh common database file. It creates the airports, currency and country-code tables
// from the common schema, then adds three airports, the country code of the United States and one
// month's euro rate.
void MakeCommonDatabase(const QString& file)
{
    const QString name = QStringLiteral("loaframe-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // A fatal ASSERT in this void helper returns only from the helper, not from the test that
        // called it.
        ASSERT_TRUE(db.open());
        for (const char* t : {"airports", "wuk", "countrywukcode"}) {
            QString error;
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), &error));
        }
        QSqlQuery q(db);
        Insert(q,
               QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, Stadt, Land, country, lat, lon, Timezone) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {{"FRA", "EDDF", "Frankfurt/Main", "Frankfurt am Main", "Deutschland", "Germany", 50.0333, 8.5706, "Europe/Berlin"},
                {"DUS", "EDDL", "Duesseldorf", "Duesseldorf", "Deutschland", "Germany", 51.2895, 6.7668, "Europe/Berlin"},
                {"JFK", "KJFK", "John F. Kennedy Intl", "New York", "USA", "United States", 40.6398, -73.7789, "America/New_York"}});
        Insert(q, QStringLiteral("insert into countrywukcode (country, Numcode, landwuk) values (?, ?, ?)"),
               {{"United States", 840, "USA"}});
        Insert(q,
               QStringLiteral("insert into wuk (NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, InEuro) values (?, ?, ?, ?, ?, ?, ?)"),
               {{840, 2024, 5, "USA", "US-Dollar", "USD", 1.0812}});
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Saves one LOA for the airport. quali holds one character per type of "737;A320;A380", stored as
// qualification i + 1 with a leading space. So "X X" marks 737 and A380, "XX " marks 737 and A320,
// and " X " marks A320 alone. ATC lines are written only when mitATC is set.
void Speichere(const char* icao, const char* iata, const char* quali, bool mitATC)
{
    TLOA loa;
    loa.Lang = QString::fromLatin1(icao);
    loa.Kurz = QString::fromLatin1(iata);
    loa.SetAirTypes(QStringLiteral("737;A320;A380"));
    for (int i = 0; quali[i]; ++i)
        loa.Setqualification(i + 1, QStringLiteral(" ") + QLatin1Char(quali[i]));
    loa.OPS = QStringList{QStringLiteral("OPS Curfew 23-05 LT")};
    if (mitATC)
        loa.ATC = QStringList{QStringLiteral("Expect long taxi")};
    // Each approach follows its runway. The runway grid test expects three rows from these two
    // runways and three approaches.
    loa.AddRWY(QStringLiteral("07L Length 0"));
    loa.addApproach(QStringLiteral("ILS"));
    loa.AddRWY(QStringLiteral("18 Length 2200"));
    loa.addApproach(QStringLiteral("RNAV"));
    loa.addApproach(QStringLiteral("VOR"));
    // These show later as one alternate row: DUS, with 120 in its fourth column.
    loa.AddAlternate(QStringLiteral("EDDL"), 1);
    loa.AddAlternate(QStringLiteral("120"), 4);
    loa.Speichern();
}

class LOAirportFrame : public ::testing::Test {
protected:
    // Each test starts with freed LOA and airport caches, a new database in a temporary program
    // folder and three saved LOAs. The frame is made last, once the data exists, and FrameEnter
    // fills it.
    void SetUp() override
    {
        FreeLOAList();
        TAirport::FreeAirportCache();
        MakeCommonDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
        Speichere("EDDF", "FRA", "X X", false);
        Speichere("KJFK", "JFK", "XX ", true);
        Speichere("EDDL", "DUS", " X ", false);
        frame = std::make_unique<TLOAirportFrame>();
        frame->resize(1200, 700);
        frame->FrameEnter();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp's order, with the connection last.
        frame.reset();
        FreeLOAList();
        TAirport::FreeAirportCache();
        datacom.reset();
    }

    // Renders the tree as "group: codes | ...", using each child's first column, e.g. "D: DUS | F:
    // FRA | J: JFK".
    std::string Liste() const
    {
        QStringList s;
        QTreeWidget* v = frame->LoaView();
        for (int g = 0; g < v->topLevelItemCount(); ++g) {
            QStringList e;
            for (int i = 0; i < v->topLevelItem(g)->childCount(); ++i)
                e << v->topLevelItem(g)->child(i)->text(0);
            s << v->topLevelItem(g)->text(0) + QStringLiteral(": ") + e.join(QLatin1Char(' '));
        }
        return s.join(QStringLiteral(" | ")).toStdString();
    }

    // The texts of the letter tabs joined by spaces, e.g. "Alle D F J".
    std::string Tabs() const
    {
        QStringList s;
        for (int i = 0; i < frame->Tabshortcut()->count(); ++i)
            s << frame->Tabshortcut()->tabText(i);
        return s.join(QLatin1Char(' ')).toStdString();
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
    std::unique_ptr<TLOAirportFrame> frame;
};

TEST_F(LOAirportFrame, FirstEntryListsTheAirportsInGroups)
{
    // The airports are grouped by the first letter of their IATA code, with one tab per group
    // after "Alle".
    EXPECT_EQ(Liste(), "D: DUS | F: FRA | J: JFK");
    EXPECT_EQ(Tabs(), "Alle D F J");
    ASSERT_NE(frame->AktLOA, nullptr);   // chosen, shown once selected
    EXPECT_NE(frame->AirpFrame, nullptr);
    // An LOA is chosen, but no tree item is selected yet.
    EXPECT_EQ(frame->AktItem(), nullptr);

    frame->Tabshortcut()->setCurrentIndex(2);   // "F"
    ASSERT_NE(frame->AktItem(), nullptr);
    EXPECT_EQ(frame->AktItem()->text(0), QStringLiteral("FRA"));
    EXPECT_EQ(frame->AktLOA->Kurz, QStringLiteral("FRA"));
    frame->Tabshortcut()->setCurrentIndex(0);   // "Alle" matches no airport: nothing stays selected
    EXPECT_EQ(frame->AktItem(), nullptr);
}

// Each letter tab selects the first airport of its letter; "Alle" is no
// letter of any airport and leaves none selected, also after a letter.
TEST_F(LOAirportFrame, TheLetterTabAlleLeavesNoAirportSelected)
{
    struct Fall {
        const char* tab;
        const char* gewaehlt;   // "": none
    };
    // "Alle" also follows letter tabs, to show that it clears a selection made by a letter, and
    // "J" comes back after it.
    const Fall faelle[] = {{"J", "JFK"}, {"Alle", ""}, {"D", "DUS"}, {"F", "FRA"}, {"Alle", ""}, {"J", "JFK"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tab);
        int index = -1;
        // The tab is found by its text, since tab indexes follow the groups.
        for (int i = 0; i < frame->Tabshortcut()->count(); ++i)
            if (frame->Tabshortcut()->tabText(i) == QLatin1String(f.tab))
                index = i;
        ASSERT_GE(index, 0);
        frame->Tabshortcut()->setCurrentIndex(index);
        QTreeWidgetItem* item = frame->AktItem();
        EXPECT_EQ((item ? item->text(0) : QString()).toStdString(), f.gewaehlt);
        // The tree's selection agrees with AktItem: one item or none.
        EXPECT_EQ(frame->LoaView()->selectedItems().size(), item ? 1 : 0);
    }
}

TEST_F(LOAirportFrame, FocusByICAOSortsByICAOAndByIATAByIATA)
{
    // A four-letter code switches to the ICAO sort (radio item 1, sort key AIRPLang), which groups
    // by the first ICAO letter.
    frame->FocusIATAAirport(QStringLiteral("KJFK"));
    EXPECT_EQ(frame->RadioGroup1()->ItemIndex(), 1);
    EXPECT_EQ(frame->SortKey, QStringLiteral("AIRPLang"));
    EXPECT_EQ(Liste(), "E: FRA DUS | K: JFK");   // EDDF, EDDL, grouped by the ICAO letter
    ASSERT_NE(frame->AktItem(), nullptr);
    // Column 1 holds the ICAO code.
    EXPECT_EQ(frame->AktItem()->text(1), QStringLiteral("KJFK"));
    EXPECT_EQ(Tabs(), "Alle E K");

    // A three-letter code switches back to radio item 0, the IATA sort.
    frame->FocusIATAAirport(QStringLiteral("DUS"));
    EXPECT_EQ(frame->RadioGroup1()->ItemIndex(), 0);
    EXPECT_EQ(frame->AktItem()->text(0), QStringLiteral("DUS"));
    EXPECT_EQ(frame->AktLOA->Lang, QStringLiteral("EDDL"));

    frame->FocusIATAAirport(QStringLiteral("XYZ"));   // no such airport: the selection stays
    EXPECT_EQ(frame->AktItem()->text(0), QStringLiteral("DUS"));
}

TEST_F(LOAirportFrame, TheSortInUseChangesNothing)
{
    // Choosing the sort already in use leaves the very same item objects in the tree, so nothing
    // was rebuilt.
    QTreeWidgetItem* erstes = frame->LoaView()->topLevelItem(0);
    frame->RadioGroup1()->SetItemIndex(0);
    frame->RadioGroup1Click();
    EXPECT_EQ(frame->LoaView()->topLevelItem(0), erstes);
    frame->RadioGroup1()->SetItemIndex(2);
    // Sort 2 builds new items. Its groups still match the IATA sort, because the airport names
    // begin with the same letters in the same order.
    frame->RadioGroup1Click();
    EXPECT_EQ(Liste(), "D: DUS | F: FRA | J: JFK");   // Duesseldorf, Frankfurt, John F. Kennedy
    EXPECT_NE(frame->LoaView()->topLevelItem(0), erstes);
}

TEST_F(LOAirportFrame, TheTypeFilterKeepsTheAirportsWithTheMark)
{
    // Only FRA carries the mark under A380, the third character of "X X".
    frame->Filtercombo()->setCurrentText(QStringLiteral("A380"));
    EXPECT_EQ(Liste(), "F: FRA");
    frame->Filtercombo()->setCurrentText(QStringLiteral("A320"));
    // DUS and JFK both carry the second character, A320.
    EXPECT_EQ(Liste(), "D: DUS | J: JFK");
    frame->RadioGroup1()->SetItemIndex(3);   // by mark
    frame->RadioGroup1Click();
    // Under the mark sort, both share group X.
    EXPECT_EQ(Liste(), "X: DUS JFK");
    frame->Tabshortcut()->setCurrentIndex(0);
    // Selecting the second child of group X must still find the matching LOA.
    frame->LoaView()->setCurrentItem(frame->LoaView()->topLevelItem(0)->child(1));
    EXPECT_EQ(frame->AktLOA->Kurz, QStringLiteral("JFK"));   // found under this sort too
    // Clearing the filter and going back to sort 0 restores the full list.
    frame->Filtercombo()->setCurrentText(QString());
    frame->RadioGroup1()->SetItemIndex(0);
    frame->RadioGroup1Click();
    EXPECT_EQ(Liste(), "D: DUS | F: FRA | J: JFK");
}

TEST_F(LOAirportFrame, TheChosenAirportFillsItsTabs)
{
    frame->FocusIATAAirport(QStringLiteral("JFK"));
    QTableWidget* rwy = frame->RWYGrid();
    // Two runways with three approaches give three rows. The third row holds only the second
    // approach of runway 18.
    ASSERT_EQ(rwy->rowCount(), 3);
    EXPECT_EQ(rwy->horizontalHeaderItem(1)->text(), QStringLiteral("Länge"));
    EXPECT_EQ(rwy->item(0, 0)->text(), QStringLiteral("07L "));
    // A stored length of 0 is shown as ">2500" in the normal colour, while 2200 is shown in red.
    EXPECT_EQ(rwy->item(0, 1)->text(), QStringLiteral(">2500"));
    EXPECT_NE(rwy->item(0, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(rwy->item(1, 1)->text(), QStringLiteral("2200"));
    EXPECT_EQ(rwy->item(1, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(rwy->item(2, 2)->text(), QStringLiteral("VOR"));
    EXPECT_EQ(rwy->columnWidth(2), 200);

    // Row 0 lists the types and row 1 the marks. "XX " puts an X under 737 and under A320, the
    // latter in column 2.
    EXPECT_EQ(frame->Qualgrid()->item(0, 2)->text(), QStringLiteral("A320"));
    EXPECT_EQ(frame->Qualgrid()->item(1, 0)->text(), QStringLiteral("Qualification"));
    EXPECT_EQ(frame->Qualgrid()->item(1, 2)->text(), QStringLiteral("X"));
    EXPECT_EQ(frame->Qualgrid()->columnWidth(0), 75);

    ASSERT_EQ(frame->Altergrid()->rowCount(), 1);
    // The alternate EDDL appears with its IATA code and the name from the airports table.
    EXPECT_EQ(frame->Altergrid()->item(0, 0)->text(), QStringLiteral("DUS"));
    EXPECT_EQ(frame->Altergrid()->item(0, 2)->text(), QStringLiteral("Duesseldorf"));
    EXPECT_EQ(frame->Altergrid()->item(0, 3)->text(), QStringLiteral("120"));

    EXPECT_TRUE(frame->TabSichtbar(QStringLiteral("ATC")));
    EXPECT_EQ(frame->Memo(QStringLiteral("ATC"))->toPlainText(), QStringLiteral("Expect long taxi"));
    // The OPS memo drops the leading "OPS " of the stored line.
    EXPECT_EQ(frame->Memo(QStringLiteral("OPS"))->toPlainText(), QStringLiteral("Curfew 23-05 LT"));
    // Tabs without lines, such as RST here, stay hidden.
    EXPECT_FALSE(frame->TabSichtbar(QStringLiteral("RST")));
    EXPECT_FALSE(frame->Layoverbutton()->isVisibleTo(frame.get()));

    EXPECT_EQ(frame->AirpFrame->Feld(QStringLiteral("Code")), QStringLiteral("JFK / KJFK"));
    EXPECT_EQ(frame->AirpFrame->Feld(QStringLiteral("Stadt")), QStringLiteral("New York"));
    // America/New_York gives -5 as the standard offset and -4 with daylight saving.
    EXPECT_EQ(frame->AirpFrame->Feld(QStringLiteral("UTC")), QStringLiteral("-5 / -4"));
    // Built from InEuro 1.0812, shown with two decimals and a decimal comma.
    EXPECT_TRUE(frame->AirpFrame->Feld(QStringLiteral("Waehrung")).startsWith(QStringLiteral("1 EUR = 1,08 US-Dollar (USD)")));
    EXPECT_FALSE(frame->AirpFrame->Feld(QStringLiteral("Sonne")).isEmpty());

    // A click on the alternate goes there; Frankfurt has no ATC lines.
    frame->FocusIATAAirport(QStringLiteral("FRA"));
    EXPECT_FALSE(frame->TabSichtbar(QStringLiteral("ATC")));
    // Row 0 of Frankfurt's alternates is DUS, so the click moves there.
    frame->AlterGridClick(0);
    EXPECT_EQ(frame->AktLOA->Kurz, QStringLiteral("DUS"));
}

TEST_F(LOAirportFrame, MapAddressAndUnknownAirport)
{
    // Coordinates are rounded to two decimals for both the query and the centre: 50.0333 gives
    // 50.03 and -73.7789 gives -73.78.
    EXPECT_EQ(TLOAirportFrame::KartenAdresse(50.0333, 8.5706),
              QStringLiteral("https://maps.google.com/maps?q=50.03,8.57&ll=50.03,8.57&t=h&z=13"));
    EXPECT_EQ(TLOAirportFrame::KartenAdresse(40.6398, -73.7789),
              QStringLiteral("https://maps.google.com/maps?q=40.64,-73.78&ll=40.64,-73.78&t=h&z=13"));
    frame->FocusIATAAirport(QStringLiteral("FRA"));
    // The frame's map address uses the chosen airport's coordinates from the airports table.
    EXPECT_EQ(frame->KartenUrl(), TLOAirportFrame::KartenAdresse(50.0333, 8.5706));

    TAirportKurzFrame panel;
    // A code missing from the airports table leaves these fields empty.
    panel.SetAirport(QStringLiteral("XXX"));
    EXPECT_TRUE(panel.Feld(QStringLiteral("Code")).isEmpty());
    EXPECT_TRUE(panel.Feld(QStringLiteral("Name")).isEmpty());
    EXPECT_TRUE(panel.Feld(QStringLiteral("Waehrung")).isEmpty());
}

}   // namespace
