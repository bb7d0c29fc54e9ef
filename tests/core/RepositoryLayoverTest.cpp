/*
 * Tests the layover repository's text handling and its reads and writes against SQLite.
 * FormatLayInfo turns stored info into plain paragraphs or HTML paragraphs, DecodeInfo repairs
 * UTF-8 that was read as Windows-1252, and CRToCRLF normalises line ends. The fixture creates the
 * layover table in the temporary program folder's database, then opens TDatacom, takes the
 * repository and subscribes to TLayoverMessage. Each station announcement that a read sends is
 * recorded, and it can trigger a callback that runs while the read waits. Tests write sections
 * with AddLaySection, then check the Get methods, the raw layinfo rows and the results for quoted,
 * condition-like codes.
 */
#include "core/RepositoryLayover.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Character code 6 separates a number field from the text after it. In the rows below, a zero
// before "newline" starts a paragraph, while a non-zero number keeps "newline" as an ordinary
// word.
const QChar kFeld(6);

TEST(FormatLayInfo, ParagraphsFromTheStoredText)
{
    // Each row holds the stored text, whether HTML is wanted, and the result. Plain output joins
    // paragraphs with CR LF and a leading blank, and HTML wraps each paragraph as "<p> ...</p>".
    // An empty text gives an empty plain result but "<p></p>" as HTML.
    const struct {
        QString text;
        bool html;
        QString expected;
    } rows[] = {
        // the three quoted words A, newline, B
        {QStringLiteral("\"A\",\"newline\",\"B\""), false, QStringLiteral("A\r\n B")},
        {QStringLiteral("\"A\",\"newline\",\"B\""), true, QStringLiteral("<p> A</p><p> B</p>")},
        // a bare newline between quoted parts
        {QStringLiteral("\"A\",newline,\"B\""), true, QStringLiteral("<p> A</p><p> B</p>")},
        // a number field before a word: blank and the word
        {QStringLiteral("12") + kFeld + QStringLiteral("Wort"), true, QStringLiteral("<p> Wort</p>")},
        // a non-zero number keeps "newline" as a word; zero starts a paragraph
        {QStringLiteral("A\r12") + kFeld + QStringLiteral("newline\rB"), true, QStringLiteral("<p> A newline B</p>")},
        {QStringLiteral("A\r0") + kFeld + QStringLiteral("newline\rB"), true, QStringLiteral("<p> A</p><p> B</p>")},
        // nothing after the field: the field is the line
        {QStringLiteral("7") + kFeld, true, QStringLiteral("<p> 7</p>")},
        // a quote left only at the end goes, one inside stays
        {QStringLiteral("\"Hotel \"Adlon\""), false, QStringLiteral("Hotel \"Adlon\"")},
        {QStringLiteral("\"Nur vorne"), false, QStringLiteral("Nur vorne")},
        // CR LF breaks one line, not two
        {QStringLiteral("Zeile 1\r\nZeile 2"), true, QStringLiteral("<p> Zeile 1 Zeile 2</p>")},
        {QString(), false, QString()},
        {QString(), true, QStringLiteral("<p></p>")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TRepositoryLayover::FormatLayInfo(row.text, row.html), row.expected)
            << qPrintable(row.text) << " html=" << row.html;
}

TEST(FormatLayInfo, StoredTextsAreReadAsTheyWereMeant)
{
    // correct text stays correct, also with characters beyond Latin-1
    for (const QString& text : {QStringLiteral("Übernachtung"), QStringLiteral("Zimmer für 2 €"),
                                QStringLiteral("Łódź, 東京"), QStringLiteral("plain")})
        EXPECT_EQ(TRepositoryLayover::DecodeInfo(text), text);
    // UTF-8 bytes once taken for Windows-1252 characters are repaired
    EXPECT_EQ(TRepositoryLayover::DecodeInfo(QString::fromUtf8("Ãœbernachtung fÃ¼r Crew")),
              QStringLiteral("Übernachtung für Crew"));
    // Only a lone CR gains an LF, and an existing CR LF is left as it is. So "a\rb\r\nc\r" gets
    // two LFs added, not three.
    EXPECT_EQ(TRepositoryLayover::CRToCRLF(QStringLiteral("a\rb\r\nc\r")), QStringLiteral("a\r\nb\r\nc\r\n"));
}

class RepositoryLayoverTest : public ::testing::Test {
protected:
    // The setup connection is closed and every handle to it goes out of scope before
    // removeDatabase, which Qt expects of a connection it removes. The table exists before
    // TDatacom connects.
    void SetUp() override
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(folder.File(QStringLiteral("Data/quarncomm.s3db")));
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QStringLiteral("layover"))));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
        repo = RepositoryLayover();
        ASSERT_NE(repo, nullptr);
        // Every announcement must come with a null sender and state ly_update. Its name is
        // appended to announced before onAnnounce runs, so a callback that writes still leaves the
        // announcement counted.
        subscription = TMyMessageManager::Instance().SubscribeToMessage<TLayoverMessage>(
            [this](const QObject* sender, TLayoverMessage& m) {
                EXPECT_EQ(sender, nullptr);
                EXPECT_EQ(m.State(), TLayoverState::ly_update);
                announced << m.Name();
                if (onAnnounce)
                    onAnnounce(m.Name());
            });
    }
    // The lambda captures this, so it must be unsubscribed before the fixture is destroyed, or the
    // singleton would call into a dead object.
    void TearDown() override { TMyMessageManager::Instance().Unsubscribe<TLayoverMessage>(subscription); }

    void Exec(const QString& sql)
    {
        QSqlQuery q = datacom->GetNewQry();
        ASSERT_TRUE(q.exec(sql)) << qPrintable(q.lastError().text());
    }
    // Reads every layinfo row as five strings ordered by station, section and subsection, so
    // comparisons do not depend on insert order. pos comes back as text, for example "4".
    QList<QStringList> LayinfoRows()
    {
        QList<QStringList> rows;
        QSqlQuery q = datacom->GetNewQry();
        q.exec(QStringLiteral("select IATA, Section, SubSection, pos, info from layinfo order by IATA, Section, SubSection"));
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString()};
        return rows;
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
    TRepositoryLayover* repo = nullptr;
    int subscription = 0;
    QStringList announced;
    std::function<void(const QString&)> onAnnounce;
};

TEST_F(RepositoryLayoverTest, AddLaySectionInsertsThenUpdates)
{
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Ankunft"), QStringLiteral("Zoll"), QStringLiteral("erst"), 1);
    // The same station, section and subsection as the line above gives an update, not a second
    // row: pos 1 becomes 4 and the info is replaced. The stored info is changed on the way in, not
    // kept verbatim, as the expected row shows.
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Ankunft"), QStringLiteral("Zoll"),
                        QStringLiteral("Hotel 261\r] 555 (Rezeption) +1 212"), 4);
    // Quotes and SQL-looking text in all three key values are stored literally as one row.
    repo->AddLaySection(QStringLiteral("J'K"), QStringLiteral("x') or ('1'='1"), QStringLiteral("--"), QStringLiteral("a"), 2);
    const QList<QStringList> expected{
        {QStringLiteral("J'K"), QStringLiteral("x') or ('1'='1"), QStringLiteral("--"), QStringLiteral("2"), QStringLiteral("a")},
        {QStringLiteral("JFK"), QStringLiteral("Ankunft"), QStringLiteral("Zoll"), QStringLiteral("4"),
         QStringLiteral("Hotel Tel. 555 (RezeptionTel. +1 212")},
    };
    EXPECT_EQ(LayinfoRows(), expected);
    // Only reads announce a station, so AddLaySection leaves announced empty.
    EXPECT_TRUE(announced.isEmpty());   // writing announces nothing
}

// A section without a subsection is one row too, however often it is written.
TEST_F(RepositoryLayoverTest, ASectionWithoutSubsectionIsUpdatedNotAddedAgain)
{
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Allgemein"), QString(), QStringLiteral("erst"), 1);
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Allgemein"), QString(), QStringLiteral("dann"), 2);
    // With an empty subsection the second write replaces "erst" by "dann" at pos 2. A named
    // subsection "Zoll" adds a second row, which sorts after the empty one.
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Allgemein"), QStringLiteral("Zoll"), QStringLiteral("z"), 3);
    const QList<QStringList> rows = LayinfoRows();
    ASSERT_EQ(rows.size(), 2);
    // mid(3) compares only pos and info, and mid(2) compares subsection, pos and info.
    EXPECT_EQ(rows.at(0).mid(3), (QStringList{QStringLiteral("2"), QStringLiteral("dann")}));
    EXPECT_EQ(rows.at(1).mid(2), (QStringList{QStringLiteral("Zoll"), QStringLiteral("3"), QStringLiteral("z")}));
}

TEST_F(RepositoryLayoverTest, ReadsAnnounceTheStationFirst)
{
    // The listener analyses the waiting file while the read waits for it.
    onAnnounce = [this](const QString& name) {
        if (name == QLatin1String("JFK"))
            repo->AddLaySection(name, QStringLiteral("Abflug"), QStringLiteral("Check-in"), QStringLiteral("Terminal 1"), 1);
    };
    // The departure text is the subsection, CR LF, the formatted info, CR LF, and a blank line.
    EXPECT_EQ(repo->GetAusreise(QStringLiteral("JFK")), QStringLiteral("Check-in\r\nTerminal 1\r\n\r\n"));
    EXPECT_EQ(repo->GetEinreise(QStringLiteral("JFK")), QString());
    EXPECT_EQ(repo->GetHotel(QStringLiteral("JFK")), QString());   // no hotel section
    EXPECT_FALSE(repo->ExistsLayover(QStringLiteral("JFK")));
    EXPECT_FALSE(repo->ExistsNewerLayover(QStringLiteral("JFK.json"), EncodeDate(2024, 3, 1)));
    // Five reads give five announcements. The four station reads each announce "JFK", and
    // ExistsNewerLayover announces the name exactly as passed, "JFK.json".
    EXPECT_EQ(announced, (QStringList{QStringLiteral("JFK"), QStringLiteral("JFK"), QStringLiteral("JFK"),
                                      QStringLiteral("JFK"), QStringLiteral("JFK.json")}));
}

TEST_F(RepositoryLayoverTest, DepartureArrivalAndHotelTexts)
{
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Abflug"), QStringLiteral("Check-in"),
                        QStringLiteral("\"Terminal 1\",\"newline\",\"3 h vorher\""), 1);
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Ankunft"), QStringLiteral("Zoll"), QStringLiteral("\"ESTA\""), 2);
    repo->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Übernachtung"), QStringLiteral("Hotel"),
                        QStringLiteral("Hôtel Österreich\rZimmer für Crew"), 3);
    repo->AddLaySection(QStringLiteral("MUC"), QStringLiteral("Abflug"), QStringLiteral("Gate"), QStringLiteral("G"), 1);

    // The quoted parts become two paragraphs, as in FormatLayInfo. With html set, only the info
    // turns into <p> elements, and the subsection line and the trailing CR LFs stay plain.
    EXPECT_EQ(repo->GetAusreise(QStringLiteral("JFK")), QStringLiteral("Check-in\r\nTerminal 1\r\n 3 h vorher\r\n\r\n"));
    EXPECT_EQ(repo->GetAusreise(QStringLiteral("JFK"), true),
              QStringLiteral("Check-in\r\n<p> Terminal 1</p><p> 3 h vorher</p>\r\n\r\n"));
    EXPECT_EQ(repo->GetEinreise(QStringLiteral("JFK")), QStringLiteral("Zoll\r\nESTA\r\n\r\n"));
    // stored and read in one encoding: umlauts and accents arrive whole
    EXPECT_EQ(repo->GetHotel(QStringLiteral("JFK")), QStringLiteral("Hôtel Österreich Zimmer für Crew"));
    EXPECT_EQ(repo->GetHotel(QStringLiteral("MUC")), QString());
    // A station without a hotel section gives what FormatLayInfo gives for empty text: nothing in
    // plain form, "<p></p>" in HTML.
    EXPECT_EQ(repo->GetHotel(QStringLiteral("MUC"), true), QStringLiteral("<p></p>"));

    // A reference to a query over JFK's arrival sections, of which there is exactly one, the
    // "Zoll" row.
    QSqlQuery& ds = repo->GetDSEinreise(QStringLiteral("JFK"));
    ASSERT_TRUE(ds.next());
    EXPECT_EQ(ds.value(QStringLiteral("SubSection")).toString(), QStringLiteral("Zoll"));
    EXPECT_FALSE(ds.next());

    // codes that try to widen the condition find nothing
    EXPECT_EQ(repo->GetAusreise(QStringLiteral("x' or '1'='1")), QString());
    EXPECT_EQ(repo->GetHotel(QStringLiteral("' or IATA like '%")), QString());
}

TEST_F(RepositoryLayoverTest, LegacyGarbledTextIsRepairedOnRead)
{
    // Written with raw SQL, past AddLaySection, so the garbled bytes reach the table unchanged and
    // only the read can repair them.
    Exec(QStringLiteral("insert into layinfo (IATA, Section, SubSection, info, pos) values "
                        "('NRT', 'Übernachtung', 'Hotel', '") + QString::fromUtf8("FrÃ¼hstÃ¼ck ab 6 Uhr") + QStringLiteral("', 1)"));
    EXPECT_EQ(repo->GetHotel(QStringLiteral("NRT")), QStringLiteral("Frühstück ab 6 Uhr"));
}

TEST_F(RepositoryLayoverTest, KnownAndNewerLayoverDocuments)
{
    // Vorhanden is stored in four forms: 1 and 'Y' count as present, and 'N' and 0 do not.
    Exec(QStringLiteral("insert into layover (IATA, Datname, Datum, Vorhanden) values "
                        "('JFK', 'JFK.json', '2024-03-01', 1),"
                        "('NRT', 'NRT.json', '2024-03-01', 'N'),"
                        "('GRU', 'GRU240301.html', '2024-03-01', 'Y'),"
                        "('WDH', 'WDH.json', '2024-03-01', 0)"));
    EXPECT_TRUE(repo->ExistsLayover(QStringLiteral("JFK")));
    EXPECT_TRUE(repo->ExistsLayover(QStringLiteral("GRU")));
    EXPECT_FALSE(repo->ExistsLayover(QStringLiteral("NRT")));
    EXPECT_FALSE(repo->ExistsLayover(QStringLiteral("WDH")));
    EXPECT_FALSE(repo->ExistsLayover(QStringLiteral("FRA")));
    EXPECT_FALSE(repo->ExistsLayover(QStringLiteral("x' or '1'='1")));

    // True only when the document is present and its date is on or after the given one. JFK.json
    // of 2024-03-01 passes for 03-01 and for 02-29 but fails for 03-02. NRT fails even with an
    // earlier date because it is not present.
    const struct {
        const char* file;
        TDateTime datum;
        bool expected;
    } rows[] = {
        {"JFK.json", EncodeDate(2024, 3, 1), true},
        {"JFK.json", EncodeDate(2024, 3, 2), false},
        {"JFK", EncodeDate(2024, 2, 29), true},   // by station code too
        {"GRU240301.html", EncodeDate(2024, 3, 1), true},
        {"NRT.json", EncodeDate(2024, 1, 1), false},   // not present
        {"FRA.json", EncodeDate(2024, 1, 1), false},
        {"x' or '1'='1", EncodeDate(2000, 1, 1), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(repo->ExistsNewerLayover(QString::fromUtf8(row.file), row.datum), row.expected) << row.file;
}

}   // namespace
