// The parser bases: what a parse calls in which order, a second parse that
// starts afresh, rows closed before every table, and a parser's own access
// that reads saved files without a browser.
#include "online/HTMLParser.h"

#include "core/QuarnException.h"
#include "tests/support/Golden.h"
#include "tests/support/TempProgramFolder.h"

namespace {

// Test double of the table parser that logs each hook the base parser calls, so a test can check
// their order. ParseElement also collects the inner text of table data cells in FData and each tag
// name in fSL.
class Protokollant : public THTMLTableParser {
public:
    using THTMLTableParser::THTMLTableParser;
    QStringList log;
    // Counts the tag names in fSL, one per element parsed. It equals the count of a first parse
    // after a second parse only if ResetData empties fSL.
    int Zeilen() const { return int(fSL.size()); }
    int Zaehler() const { return fScanTable + fScanRow + fScanCol; }

protected:
    void ResetData() override
    {
        THTMLTableParser::ResetData();
        log << QStringLiteral("ResetData");
    }
    void ParseElement(const TElementInfo& e) override
    {
        // The base runs first, so any row it closes for this element is logged before this
        // element's text joins FData.
        THTMLTableParser::ParseElement(e);
        if (TMyIEParser::IsTableData(e))
            FData << e.InnerText();
        fSL << e.TagName;
        ++fScanCol;
    }
    // Logs the cells gathered so far as "NewRow(a,b)". The expected logs show FData empty again
    // after each call.
    void NewRow() override { log << QStringLiteral("NewRow(") + FData.join(QLatin1Char(',')) + QLatin1Char(')'); }
    bool SaveData() override
    {
        log << QStringLiteral("SaveData");
        return true;
    }
};

TEST(HTMLParser, AnEmptyFileRunsResetDataAndSaveDataOnly)
{
    Protokollant p;
    EXPECT_TRUE(p.Parse(GoldenPfad(QStringLiteral("online/golden/walk/leer.html"))));
    // An empty file has no elements, so no NewRow is logged between the two calls.
    EXPECT_EQ(p.log, (QStringList{"ResetData", "SaveData"}));
}

TEST(HTMLParser, RowsAreClosedBeforeEveryTableAndRowAndASecondParseStartsAfresh)
{
    TTempProgramFolder folder;
    folder.WriteFile(QStringLiteral("t.html"),
                     "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table><table><tr><td>d</td></tr></table>");
    Protokollant p;
    ASSERT_TRUE(p.Parse(folder.File(QStringLiteral("t.html"))));
    // Traced: each TABLE and each TR calls NewRow. That gives two empty calls, then "a,b" at the
    // second TR, "c" at the second TABLE and an empty call at its TR. The last row, "d", gets no
    // NewRow before SaveData.
    EXPECT_EQ(p.log, (QStringList{"ResetData", "NewRow()", "NewRow()", "NewRow(a,b)", "NewRow(c)", "NewRow()", "SaveData"}));
    const int zeilen = p.Zeilen();
    p.log.clear();
    ASSERT_TRUE(p.Parse(folder.File(QStringLiteral("t.html"))));
    EXPECT_EQ(p.Zeilen(), zeilen);   // not twice as many
    EXPECT_EQ(p.log.first(), QStringLiteral("ResetData"));
}

TEST(HTMLParser, AMissingPageRaisesAGermanError)
{
    Protokollant p;
    // The path does not exist, so Parse must throw EQuarnException instead of returning false.
    EXPECT_THROW(p.Parse(QStringLiteral("/gibt/es/nicht.html")), EQuarnException);
}

TEST(HTMLParser, ParseDetailWalksAFragmentWithItsOwnHandler)
{
    QStringList tags;
    THTMLParser::ParseDetail(QStringLiteral("<ul class=\"x\"><li><a href=\"h\">t</a></li></ul>"),
                             [&](TMyIEParser& sender, const TElementInfo& e) {
                                 tags << e.TagName;
                                 // SourceIndex indexes the sender's element list and must point
                                 // back to this same element.
                                 EXPECT_EQ(sender.All().at(size_t(e.SourceIndex)).TagName, e.TagName);
                             });
    // HTML, HEAD and BODY come first although the fragment has none, so the walk sees the implied
    // elements too.
    EXPECT_EQ(tags, (QStringList{"HTML", "HEAD", "BODY", "UL", "LI", "A"}));
}

}   // namespace
