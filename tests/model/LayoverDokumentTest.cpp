/*
 * Tests the layover model with gtest. TLayobj reads a station code, a file kind and a date from a
 * file name. IstLayoverCode checks station codes, and TLayCategorieList tests categories by
 * prefix. TAPILayover reads, writes and rejects documents, TJSonLayoverList builds the
 * destinations index, and TAnalyseAPILayover writes layinfo rows. Tests that touch files or tables
 * first create a TLayoverUmgebung. Its Datei, Sql and Zeilen calls place files in the layover
 * folder, seed tables and read them back. Documents are built inline with Dok or loaded from
 * golden files.
 */
#include "core/Datacom.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "core/RepositoryLayover.h"
#include "model/APILayover.h"
#include "model/AnalyseAPILayover.h"
#include "model/JSonLayoverList.h"
#include "model/LayCategorieList.h"
#include "model/Layobj.h"
#include "tests/support/Golden.h"
#include "tests/support/LayoverUmgebung.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Wraps comma-separated entry objects in a complete document with a servertime member. For
// example, Dok("{}") gives {"response":[{}],"servertime":"x"}.
QByteArray Dok(const QByteArray& eintraege)
{
    return "{\"response\":[" + eintraege + "],\"servertime\":\"x\"}";
}

TEST(Layobj, NameGivesCodeKindAndDate)
{
    TLayoverUmgebung u;
    // Each file gets a fixed modification time. The json row expects this file's day, while the
    // html rows below expect the day written in the name, even when the file's own time differs.
    u.Datei(QStringLiteral("jfk.json"), "{}", QDateTime(QDate(2024, 3, 5), QTime(17, 30), Qt::UTC));
    u.Datei(QStringLiteral("FRA200304.html"), "x", QDateTime(QDate(2023, 1, 2), QTime(8, 0), Qt::UTC));
    u.Datei(QStringLiteral("DUS200315.html"), "x", QDateTime(QDate(2020, 3, 20), QTime(8, 0), Qt::UTC));
    const struct {
        const char* name;
        const char* iata;
        bool html, json;
        // A negative value skips the date check for that row. Zero is what Datum is expected to
        // give for an impossible calendar date.
        TDateTime datum;
    } rows[] = {
        {"DUS170127.html", "DUS", true, false, EncodeDate(2017, 1, 27)},
        {"jfk.json", "JFK", false, true, EncodeDate(2024, 3, 5)},          // the file's day
        {"LayAll.json", "LAY", false, true, -1},                            // (not dated here)
        {"FRA200304.html", "FRA", true, false, EncodeDate(2020, 3, 4)},     // the name's day, not the file's
        {"DUS200315.html", "DUS", true, false, EncodeDate(2020, 3, 15)},
        {"MUC091231.html", "MUC", true, false, EncodeDate(2009, 12, 31)},
        {"JFK250229.html", "JFK", true, false, 0},                          // no 29 February in 2025
        {"DUS171399.html", "DUS", true, false, 0},                          // no valid date
        {"notes.txt", "", false, false, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TLayobj o(QString::fromLatin1(r.name));
        EXPECT_EQ(o.IATA(), QString::fromLatin1(r.iata));
        EXPECT_EQ(o.isHTML(), r.html);
        EXPECT_EQ(o.isJson(), r.json);
        if (r.datum >= 0) {
            EXPECT_EQ(o.Datum(), r.datum);
        }
    }
    // A json name with no file behind it has no modification time to read, so Datum throws instead
    // of returning a value.
    EXPECT_THROW(TLayobj(QStringLiteral("fehlt.json")).Datum(), EQuarnException);
}

TEST(Layobj, OnlyThreeCapitalsNameAFile)
{
    for (const char* ok : {"DUS", "JFK", "LAY"})
        EXPECT_TRUE(IstLayoverCode(QString::fromLatin1(ok))) << ok;
    // Rejects lowercase, wrong lengths, path characters, the empty string and a non-ASCII capital,
    // so only three letters A to Z pass.
    for (const char* nein : {"../x", "dus", "DU", "DUSX", "D/S", "", "DÜS", "D.S"})
        EXPECT_FALSE(IstLayoverCode(QString::fromUtf8(nein))) << nein;
}

TEST(LayCategorieList, PrefixTests)
{
    const struct {
        QStringList kat;
        // One expected result per predicate, in the order they are checked below. The Arrival_LH
        // row shows that prefixes are case-sensitive, since a capital A gives no arrival.
        bool kontakt, ankunft, abflug, hotel, essen, info;
    } rows[] = {
        {{QStringLiteral("relatives_LH")}, false, false, false, true, false, false},
        {{QStringLiteral("health_LH")}, true, false, false, false, false, false},
        {{QStringLiteral("arrival_LH"), QStringLiteral("departure_LH")}, false, true, true, false, false, false},
        {{QStringLiteral("Arrival_LH"), QStringLiteral("food_drink")}, false, false, false, false, true, false},
        {{QStringLiteral("aid_organisation"), QStringLiteral("security_LH")}, false, false, false, false, false, true},
        {{}, false, false, false, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kat.join(QLatin1Char(',')).toStdString());
        TLayCategorieList l;
        l.append(r.kat);
        EXPECT_EQ(l.HasKontakt(), r.kontakt);
        EXPECT_EQ(l.HasAnkunft(), r.ankunft);
        EXPECT_EQ(l.HasAbflug(), r.abflug);
        EXPECT_EQ(l.HasHotel(), r.hotel);
        EXPECT_EQ(l.HasEssen(), r.essen);
        EXPECT_EQ(l.HasInfo(), r.info);
        // None of the sample categories sets any of these four predicates, in every row.
        EXPECT_FALSE(l.HasShopping() || l.HasWellness() || l.HasAusfluege() || l.HasSightseeing());
    }
}

// The whole reading of a document: categories, entries and their texts.
TEST(APILayover, DocumentReadWhole)
{
    TLayoverUmgebung u;
    const auto doc = TAPILayover::LoadFromFile(GoldenPfad(QStringLiteral("model/golden/layover/DUS.json")));
    QString aus = QStringLiteral("servertime ") + doc->servertime + QLatin1Char('\n');
    aus += QStringLiteral("categories ") + doc->Categories().join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const auto& e : doc->response) {
        aus += QStringLiteral("== %1 id=%2 v=%3 rating=%4 count=%5\n")
                   .arg(e->category, e->id)
                   .arg(e->v)
                   .arg(e->rating)
                   .arg(e->ratingCount);
        // CRLF line ends inside entry texts become a literal \r\n followed by a real newline, so
        // the golden text can be compared and read line by line.
        aus += e->ToString().replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n\n"));
    }
    ExpectGolden(QStringLiteral("model/golden/layover/DUS.txt"), aus.toUtf8());
}

TEST(APILayover, EntriesByExactCategory)
{
    const auto doc = TAPILayover::FromJsonString(QString::fromUtf8(
        Dok(R"({"category":"arrival_LH","_id":"a"},{"category":"health_LH"},{"category":"arrival_LH","_id":"b"})")));
    // GetEntry matches the category exactly and keeps document order. Both arrival_LH entries come
    // back as a then b, while the shorter "arrival" finds nothing.
    const auto arr = doc->GetEntry(QStringLiteral("arrival_LH"));
    ASSERT_EQ(arr.size(), 2u);
    EXPECT_EQ(arr[0]->id, QStringLiteral("a"));
    EXPECT_EQ(arr[1]->id, QStringLiteral("b"));
    EXPECT_TRUE(doc->GetEntry(QStringLiteral("arrival")).empty());
    EXPECT_TRUE(doc->Categories().HasAnkunft());
    EXPECT_TRUE(doc->Categories().HasKontakt());
    // A document without a response array still loads, and its category list is empty.
    EXPECT_TRUE(TAPILayover::FromJsonString(QStringLiteral("{}"))->Categories().isEmpty());
}

TEST(APILayover, FlagsReadAsTextWithOrWithoutBlank)
{
    // A bare Boolean with or without a blank after the colon, and the quoted string, must all read
    // as the value text true.
    for (const char* text : {R"({"key":"x","value":true})", R"({"key":"x","value": true})",
                             R"({"key":"x","value":"true"})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TTagsClass::FromJsonString(QString::fromLatin1(text))->ToString(), QStringLiteral("x: true"));
    }
    EXPECT_EQ(TTagsClass::FromJsonString(QStringLiteral(R"({"key":"phone","value":"+1 555"})"))->ToString(),
              QStringLiteral("phone: +1 555"));
    // Without a key, a bare false is still stored as the text false.
    EXPECT_EQ(TTagsClass::FromJsonString(QStringLiteral(R"({"value": false})"))->value, QStringLiteral("false"));
}

TEST(APILayover, WrittenAndReadBackTheSame)
{
    const auto doc = TAPILayover::LoadFromFile(GoldenPfad(QStringLiteral("model/golden/layover/DUS.json")));
    const QString einmal = doc->ToJsonString();
    // Writing, reading back and writing again must give the identical string. This checks the
    // writer against the reader, not against the source file.
    EXPECT_EQ(TAPILayover::FromJsonString(einmal)->ToJsonString(), einmal);
}

TEST(APILayover, BrokenDocumentsRaiseAGermanMessage)
{
    TLayoverUmgebung u;
    const QByteArray ganz = Dok(R"({"category":"arrival_LH","sections":[{"title":"A"}]})");
    // Three broken inputs: the first half of a valid document, a top-level array and HTML. Each
    // must throw EQuarnException with a message naming the Layover-Dokument.
    for (const QByteArray& kaputt : {ganz.left(ganz.size() / 2), QByteArray("[1,2]"), QByteArray("<html>")}) {
        SCOPED_TRACE(kaputt.toStdString());
        u.Datei(QStringLiteral("DUS.json"), kaputt);
        try {
            TAPILayover::LoadFromFile(Pfade().Layover + QStringLiteral("DUS.json"));
            ADD_FAILURE() << "no exception";
        } catch (const EQuarnException& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Layover-Dokument"))) << qPrintable(e.Message());
        }
    }
    // A missing file throws as well, whatever its message.
    EXPECT_THROW(TAPILayover::LoadFromFile(Pfade().Layover + QStringLiteral("fehlt.json")), EQuarnException);
}

TEST(APILayover, CopyOfTheTextGoesToTheTemporaryFolder)
{
    TLayoverUmgebung u;
    const QString vorher = QDir::currentPath();
    // Deleting any leftover copy in the working folder first lets the last check prove that
    // loading wrote nothing there.
    QFile::remove(QDir(vorher).filePath(QStringLiteral("testlis.json")));
    u.Datei(QStringLiteral("DUS.json"), Dok(R"({"category":"x","flag":true})"));
    TAPILayover::LoadFromFile(Pfade().Layover + QStringLiteral("DUS.json"));
    // Loading leaves a copy of the text as testlis.json in the temporary folder.
    EXPECT_TRUE(QFile::exists(Pfade().Temp + QStringLiteral("testlis.json")));
    EXPECT_FALSE(QFile::exists(QDir(vorher).filePath(QStringLiteral("testlis.json"))));
}

TEST(APILayover, Utf8WithoutMarkIsRealText)
{
    TLayoverUmgebung u;
    // The same document is loaded once without and once with a UTF-8 byte order mark, and the
    // umlaut must decode the same both times.
    for (const QByteArray& bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        u.Datei(QStringLiteral("DUS.json"), bom + Dok(R"({"category":"food_drink","sections":[{"title":"Brühe"}]})"));
        const auto doc = TAPILayover::LoadFromFile(Pfade().Layover + QStringLiteral("DUS.json"));
        EXPECT_EQ(doc->response.at(0)->sections.at(0)->title, QStringLiteral("Brühe"));
    }
}

TEST(JSonLayoverList, DestinationsIndex)
{
    TLayoverUmgebung u;
    TJSonLayoverList l;
    // LoadJson keeps every response entry, including one whose code holds path characters; the
    // index itself does not filter by IstLayoverCode.
    EXPECT_TRUE(l.LoadJson(QStringLiteral(
        R"({"response":[{"code":"DUS","_id":"5a1b","updateDate":"2024-06-01T08:00:00.000Z","x":1},)"
        R"({"code":"JFK","_id":"id 2"},{"code":"../x","_id":"3"}]})")));
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Item(0)->IATA, QStringLiteral("DUS"));
    EXPECT_EQ(l.Item(0)->ID, QStringLiteral("5a1b"));
    // The ISO updateDate becomes a day-plus-fraction value. For example, 1 June 2024 at 08:00 is
    // the date serial plus 8/24.
    EXPECT_EQ(l.Item(0)->UDate, EncodeDate(2024, 6, 1) + EncodeTime(8, 0, 0, 0));
    // An entry without updateDate gets zero.
    EXPECT_EQ(l.Item(1)->UDate, 0.0);
    EXPECT_EQ(l.Item(2)->IATA, QStringLiteral("../x"));

    TJSonLayoverList leer;
    // An empty file loads as success with no entries. Text that is no JSON makes LoadJson return
    // false, while an object without a response array returns true and stays empty.
    EXPECT_TRUE(leer.LoadFromFile(u.Datei(QStringLiteral("LayAll.json"), "")));
    EXPECT_EQ(leer.Count(), 0);
    EXPECT_FALSE(leer.LoadJson(QStringLiteral("<html>")));
    EXPECT_TRUE(leer.LoadJson(QStringLiteral(R"({"fehler":"x"})")));
    EXPECT_EQ(leer.Count(), 0);
}

// Layinfo returns layinfo rows as pipe-joined text sorted by station and position, so a test can
// compare them with a literal list.
class AnalyseAPILayoverTest : public ::testing::Test {
protected:
    QStringList Layinfo()
    {
        return u.Zeilen(QStringLiteral("select IATA, Section, SubSection, pos, info from layinfo order by IATA, pos"));
    }
    TLayoverUmgebung u;
};

TEST_F(AnalyseAPILayoverTest, LastEntryOfACategoryStaysWithItsPosition)
{
    u.Datei(QStringLiteral("DUS.json"),
            Dok(R"({"category":"arrival_LH","sections":[{"title":"A1","description":"d"}]},)"
                R"({"category":"departure_LH","sections":[{"title":"D"}]},)"
                R"({"category":"arrival_LH","sections":[{"title":"A2"}]})"));
    // arrival_LH maps to section Ankunft and departure_LH to Abflug. The two arrival entries give
    // a single Ankunft row holding the later title A2. Each info text is the title followed by
    // three CRLF pairs.
    EXPECT_TRUE(TAnalyseAPILayover().Analyse(TLayobj(QStringLiteral("DUS.json"))));
    EXPECT_EQ(Layinfo(), QStringList({QStringLiteral("DUS|Ankunft||1|A2\r\n\r\n\r\n"),
                                      QStringLiteral("DUS|Abflug||2|D\r\n\r\n\r\n")}));
}

TEST_F(AnalyseAPILayoverTest, ANewDocumentReplacesTheStationsRows)
{
    // Seeds an old DUS row at position 7 and a JFK row. Analysing DUS must remove every DUS row
    // and leave the other station's row untouched.
    u.Sql(QStringLiteral("insert into layinfo (IATA, Section, SubSection, pos, info) values "
                         "('DUS', 'Übernachtung', '', 7, 'alt'), ('JFK', 'Abflug', '', 0, 'bleibt')"));
    u.Datei(QStringLiteral("DUS.json"), Dok(R"({"category":"arrival_LH","sections":[{"title":"Neu"}]})"));
    TAnalyseAPILayover().Analyse(TLayobj(QStringLiteral("DUS.json")));
    EXPECT_EQ(Layinfo(), QStringList({QStringLiteral("DUS|Ankunft||0|Neu\r\n\r\n\r\n"),
                                      QStringLiteral("JFK|Abflug||0|bleibt")}));
}

TEST_F(AnalyseAPILayoverTest, ATruncatedDocumentLeavesTheRows)
{
    u.Sql(QStringLiteral("insert into layinfo (IATA, Section, SubSection, pos, info) values ('DUS', 'Ankunft', '', 0, 'alt')"));
    const QByteArray ganz = Dok(R"({"category":"arrival_LH","sections":[{"title":"Neu"}]})");
    // Cutting five bytes off the end leaves invalid JSON. Analyse throws before the station's rows
    // are replaced, so the old row survives.
    u.Datei(QStringLiteral("DUS.json"), ganz.left(ganz.size() - 5));
    EXPECT_THROW(TAnalyseAPILayover().Analyse(TLayobj(QStringLiteral("DUS.json"))), EQuarnException);
    EXPECT_EQ(Layinfo(), QStringList({QStringLiteral("DUS|Ankunft||0|alt")}));
}

}   // namespace
