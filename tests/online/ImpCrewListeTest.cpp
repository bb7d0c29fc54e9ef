// Crew-list files by kind to their readers, and the crew-API crew list:
// the key of a member without personnel number, only members on duty
// stored, nothing for a flight that is not in the logbook.
#include "online/ImpCrewListe.h"

#include "model/APICrewList.h"
#include "online/CrewlistenLeser.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"

#include <QDir>

using namespace umlauftest;

namespace {

// Without a personnel number, the key is two letters of the last name, two of the first name and
// the course number padded to four digits. A given personnel number is used as it stands. Traced:
// 12345.9 gives "12345", so the fraction is dropped. Single-letter names give one letter each.
TEST(CrewMemberKey, Cases)
{
    struct Fall {
        const char* pk;
        const char* name;
        const char* vorname;
        double kurs;
        const char* key;
    };
    const Fall faelle[] = {
        {"", "Meyer", "Anna", 7, "MeAn0007"},
        {"0470815", "Meyer", "Anna", 7, "0470815"},
        {"", "M", "A", 12345.9, "MA12345"},
    };
    for (const Fall& f : faelle) {
        APICrewList::TCrewMember m;
        m.pkNumber = QString::fromLatin1(f.pk);
        m.lastName = QString::fromLatin1(f.name);
        m.firstName = QString::fromLatin1(f.vorname);
        m.courseNumber = f.kurs;
        EXPECT_EQ(APICrewList::CrewMemberKey(m), QString::fromLatin1(f.key));
    }
}

TEST(APICrewList, JsonRoundTrip)
{
    const QString text = QStringLiteral(
        R"({"arrivalAirport":"JFK","crewMembers":[{"courseNumber":7,"crewPosition":"FO","dutyCode":"OD",)"
        R"("exFlight":{"dutyCode":"OD","flightDate":"2024-07-01","flightDesignator":"LH 399","legSequenceNo":1},)"
        R"("firstName":"Anna","lastName":"Meyer","pkNumber":"","posPrefix":"",)"
        R"("toFlight":{"dutyCode":"","flightDate":"","flightDesignator":"","legSequenceNo":0}}],)"
        R"("departureAirport":"FRA","flightDate":"2024-07-02","flightDesignator":"LH 400"})");
    // The text must come back byte for byte. That requires the keys in the shown alphabetical
    // order and the empty toFlight fields to be written.
    EXPECT_EQ(APICrewList::TAPICrewlist::FromJsonString(text)->ToJsonString(), text);
}

class ImpCrewListeTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Restores the standard readers. PagesGoToTheirParserBySimInTheName replaces them through
        // shared references.
        TCrewlistenLeser::Standard();
    }
    void TearDown() override
    {
        // Restoring again in TearDown keeps a replaced reader from reaching later tests.
        TCrewlistenLeser::Standard();
        UmlaufTest::TearDown();
    }
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        // Creates subfolders first, so names such as "Crew/x.json" can be written. The full path
        // is returned.
        QDir().mkpath(QFileInfo(folder.File(name)).absolutePath());
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
    QStringList Flugcrew()
    {
        // The left join keeps flight-crew rows whose personnel number has no crew row, and rows
        // come in position order.
        return Rows(QStringLiteral("select f.Position, f.FlugNr, f.Start, f.Datum, f.PkNr, f.Fkt, f.Von, f.Nach, c.Vorname, c.Name "
                                   "from flugcrew f left join crew c on c.PkNr = f.PkNr order by f.Position"));
    }
    // Three members: Meyer, without a personnel number, on duty with an exFlight; Gast,
    // deadheading; Bauer, on duty with a toFlight. The date decides whether the logbook flight
    // matches.
    static QByteArray Liste(const char* datum)
    {
        return QByteArray(R"({"flightDesignator":"LH 400","flightDate":")") + datum
               + R"(","departureAirport":"FRA","arrivalAirport":"JFK","crewMembers":[
            {"pkNumber":"","lastName":"Meyer","firstName":"Anna","courseNumber":7,"crewPosition":"FO",
             "dutyCode":"OD","exFlight":{"flightDesignator":"LH 399"}},
            {"pkNumber":"111","lastName":"Gast","firstName":"Max","courseNumber":1,"crewPosition":"CP","dutyCode":"DH"},
            {"pkNumber":"222","lastName":"Bauer","firstName":"Eva","courseNumber":2,"crewPosition":"CP",
             "dutyCode":"OD","toFlight":{"flightDesignator":"LH 401"}}]})";
    }
};

TEST_F(ImpCrewListeTest, OnlyMembersOnDutyAreStored)
{
    Speichere(Flight("FRA", "JFK", DT(2024, 7, 2, 10, 0), 480, "LH400"));
    EXPECT_EQ(ImportCrewListFile(Datei(QStringLiteral("Crew/crew240702_SIM.json"), Liste("2024-07-02"))).Texte(), QStringList());
    // Expected: a row at position 0 with no member, then Meyer under her derived key, upper-cased
    // as MEAN0007, and Bauer. Gast, coded DH, is missing. Names are stored in upper case.
    EXPECT_EQ(Flugcrew().join('\n').toStdString(),
              "0|LH400|FRA|2024-07-02||||||\n"
              "1|LH400|FRA|2024-07-02|MEAN0007|FO|LH 399||ANNA|MEYER\n"
              "2|LH400|FRA|2024-07-02|222|CP||LH 401|EVA|BAUER");
}

TEST_F(ImpCrewListeTest, AFlightNotInTheLogbookStoresNothing)
{
    Speichere(Flight("FRA", "JFK", DT(2024, 7, 2, 10, 0), 480, "LH400"));
    // The logbook flight is on 2024-07-02, so this list for 2024-07-09 matches nothing. Yet the
    // import reports no message.
    EXPECT_EQ(ImportCrewListFile(Datei(QStringLiteral("crew.json"), Liste("2024-07-09"))).Texte(), QStringList());
    EXPECT_TRUE(Flugcrew().isEmpty());
    // Cut-off JSON gives a message that names the file, and it stores nothing.
    EXPECT_TRUE(
        ImportCrewListFile(Datei(QStringLiteral("kaputt.json"), "{\"flightDate\":")).Texte().join('\n').contains("kaputt.json"));
    EXPECT_TRUE(Flugcrew().isEmpty());
}

// Chosen by hand as well, a list without anyone on duty is named and the
// crew stored before stays.
TEST_F(ImpCrewListeTest, AListWithoutCrewOnDutyKeepsTheStoredCrew)
{
    Speichere(Flight("FRA", "JFK", DT(2024, 7, 2, 10, 0), 480, "LH400"));
    EXPECT_EQ(ImportCrewListFile(Datei(QStringLiteral("crew.json"), Liste("2024-07-02"))).Texte(), QStringList());
    const QStringList vorher = Flugcrew();
    ASSERT_EQ(vorher.size(), 3);
    const QByteArray leer = R"({"flightDesignator":"LH 400","flightDate":"2024-07-02","departureAirport":"FRA",)"
                            R"("arrivalAirport":"JFK","crewMembers":[]})";
    const TImportErgebnis e = ImportCrewListFile(Datei(QStringLiteral("leer.json"), leer));
    EXPECT_EQ(e.Uebernommen, 0);
    // The message names the file, and the count of members taken is 0.
    EXPECT_TRUE(e.Texte().join('\n').startsWith(QStringLiteral("Keine Crew in der Liste leer.json"))) << qPrintable(e.Texte().join('\n'));
    EXPECT_EQ(Flugcrew().join('\n').toStdString(), vorher.join('\n').toStdString());
}

TEST_F(ImpCrewListeTest, PagesGoToTheirParserBySimInTheName)
{
    QStringList gelesen;
    TCrewlistenLeser::Crewliste() = [&](const QString& f, bool) {
        gelesen << QStringLiteral("Crew ") + QFileInfo(f).fileName();
        return true;
    };
    TCrewlistenLeser::SimCrewliste() = [&](const QString& f) {
        gelesen << QStringLiteral("Sim ") + QFileInfo(f).fileName();
        return true;
    };
    const QByteArray seite = LiesGolden(QStringLiteral("online/golden/seiten/Crew240702_LH400_FRA.htm"));
    const QByteArray sim = LiesGolden(QStringLiteral("online/golden/seiten/SimCrewSIM240703_FRA.htm"));
    // Routing goes by "Sim" in the file name, not by the folder: this page in folder SIM still
    // goes to the crew reader.
    EXPECT_EQ(ImportCrewListFile(Datei(QStringLiteral("SIM/Crew240702_LH400_FRA.htm"), seite)).Texte(), QStringList());
    EXPECT_EQ(ImportCrewListFile(Datei(QStringLiteral("Crew/SimCrewSIM240703_FRA.htm"), sim)).Texte(), QStringList());
    // Both readers receive a .txt name for an .htm page, as the expected entries show.
    EXPECT_EQ(gelesen, (QStringList{"Crew Crew240702_LH400_FRA.txt", "Sim SimCrewSIM240703_FRA.txt"}));
}

TEST_F(ImpCrewListeTest, FilesOfAnotherKindAreNamed)
{
    // A simulator list in a folder named SIM is read as a flight's list: no crew.
    const QByteArray simcr = "SIMCR\tSim180718_CHECK O_FRA.htm\r\n1\tCP\tL\tMEIER, HANS\t12345\r\n";
    for (const QString& name : {QStringLiteral("SIM/crew.txt"), QStringLiteral("leer.txt"), QStringLiteral("crew.pdf")}) {
        SCOPED_TRACE(qPrintable(name));
        // The two other names get empty content. Each of the three must produce a message naming
        // its file.
        const QString meldung = ImportCrewListFile(Datei(name, name.startsWith("SIM") ? simcr : QByteArray())).Texte().join('\n');
        EXPECT_TRUE(meldung.contains(QFileInfo(name).fileName())) << qPrintable(meldung);
    }
    // None of the three stored any crew.
    EXPECT_TRUE(Flugcrew().isEmpty());
}

}   // namespace
