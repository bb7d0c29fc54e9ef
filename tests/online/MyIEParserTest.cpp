// The element walk: small pages walked whole against golden element streams
// (tables, unclosed tags, entities, nested tables, the encodings), the tag
// tests, an empty file, and pages mangled at random that must not crash it.
#include "online/MyIEParser.h"

#include "core/QuarnException.h"
#include "tests/support/Golden.h"
#include "tests/support/TempProgramFolder.h"

#include <QRandomGenerator>

namespace {

QString Sichtbar(QString s)
{
    // The backslash is escaped first so the escapes added next are not doubled, and each element's
    // text stays on one line of the stream.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return s;
}

// One line per element: index, tag, class, id, title, inner text, and the
// outer HTML for elements that are no containers of the whole page.
QString Strom(const QString& datei)
{
    TMyIEParser p;
    QString out;
    int folge = 0;
    p.SetOnElement([&](TMyIEParser& sender, const TElementInfo& e) {
        // Elements must arrive numbered from 0 in source order, and each must already be the last
        // entry of All() when it is reported.
        EXPECT_EQ(e.SourceIndex, folge++);
        EXPECT_EQ(sender.All().back().SourceIndex, e.SourceIndex);
        out += QStringLiteral("%1 %2 class=[%3] id=[%4] title=[%5] text=[%6]\n")
                   .arg(e.SourceIndex)
                   .arg(e.TagName, e.ClassName, e.Id, e.Title, Sichtbar(e.InnerText()));
        // The outer HTML of the page-wide containers is left out; their text still appears in the
        // stream.
        if (e.TagName != QLatin1String("HTML") && e.TagName != QLatin1String("BODY") && e.TagName != QLatin1String("HEAD"))
            out += QStringLiteral("    html=[%1]\n").arg(Sichtbar(e.OuterHTML()));
    });
    p.Parsefile(GoldenPfad(QStringLiteral("online/golden/walk/") + datei));
    return out;
}

TEST(MyIEParser, PagesWalkedWholeAgainstTheirElementStreams)
{
    for (const char* name : {"tabelle", "unclosed", "entities", "nested", "utf8-ohne-bom", "cp1252", "utf8-mit-bom"}) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        // Each name maps to its .html fixture and its .txt element stream.
        ExpectGolden(QStringLiteral("online/golden/walk/") + n + QStringLiteral(".txt"), Strom(n + QStringLiteral(".html")));
    }
}

TEST(MyIEParser, TheBrowsersTextRules)
{
    struct Fall {
        const char* html;
        const char* tag;
        const char* text;
    };
    // The cases give the text rules. Cells are joined by tabs and rows by newlines. Runs of spaces
    // are collapsed and trimmed outside pre, and br and block ends become newlines. &nbsp; becomes
    // a plain space that survives trimming, except inside pre, where it stays U+00A0.
    const Fall faelle[] = {
        {"<table><tr><td>12</td><td> 93 </td><td></td></tr></table>", "TR", "12\t93\t"},
        {"<table><tr><td>12</td><td> 93 </td><td></td></tr></table>", "TABLE", "12\t93\t"},
        {"<table><tr><td>a</td></tr><tr><td>b</td><td>c</td></tr></table>", "TBODY", "a\nb\tc"},
        {"<p>a  <b>b</b><br>c</p>", "P", "a b\nc"},
        {"<div><p>x</p><p>y</p></div>", "DIV", "x\ny"},
        {"<pre>  a\n  b</pre>", "PRE", "  a\n  b"},
        {"<table><tr><td>&nbsp;</td></tr></table>", "TD", " "},
        {"<h4>01DEC20 -\n 31DEC20</h4>", "H4", "01DEC20 - 31DEC20"},
        {"<span> x </span>", "SPAN", "x"},
        {"<ul><li>a</li><li>b</li></ul>", "UL", "a\nb"},
        {"<p>a&nbsp;b  \xC3\xBC\xF0\x9F\x98\x80\n c</p>", "P", "a b \xC3\xBC\xF0\x9F\x98\x80 c"},
        {"<pre>a&nbsp;b</pre>", "PRE", "a\xC2\xA0" "b"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.html);
        TMyIEParser p;
        QString text = QStringLiteral("(none)");
        p.SetOnElement([&](TMyIEParser&, const TElementInfo& e) {
            // Only the first element with the tag counts; the "(none)" marker shows that no such
            // element was reported.
            if (e.TagName == QLatin1String(f.tag) && text == QLatin1String("(none)"))
                text = e.InnerText();
        });
        p.Html = QString::fromUtf8(f.html);
        p.Parse();
        // Both sides go through Sichtbar, so a mismatch shows tabs and newlines readably.
        EXPECT_EQ(Sichtbar(text).toStdString(), Sichtbar(QString::fromUtf8(f.text)).toStdString());
    }
}

TEST(MyIEParser, TagTests)
{
    TElementInfo e;
    struct Fall {
        const char* tag;
        bool (*test)(const TElementInfo&);
        bool soll;
    };
    // Tag tests ignore case (td and TD both match), and each test accepts only its own tag: TBODY
    // is no table, and an INPUT is no input button. A non-ASCII tag matches nothing.
    const Fall faelle[] = {
        {"td", &TMyIEParser::IsTableData, true},       {"TD", &TMyIEParser::IsTableData, true},
        {"TBODY", &TMyIEParser::IsTable, false},       {"TABLE", &TMyIEParser::IsTable, true},
        {"INPUT", &TMyIEParser::IsInputButton, false}, {"INPUT", &TMyIEParser::IsInput, true},
        {"h4", &TMyIEParser::IsHeaderLevel4, true},    {"H2", &TMyIEParser::IsHeaderLevel4, false},
        {"STYLE", &TMyIEParser::IsCurrentStyleB, true}, {"TextNode", &TMyIEParser::IsTextNode, true},
        {"Ä", &TMyIEParser::IsTable, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tag);
        e.TagName = QString::fromUtf8(f.tag);
        EXPECT_EQ(f.test(e), f.soll);
    }
}

TEST(MyIEParser, AnEmptyFileReportsNothingAndAMissingOneSaysSo)
{
    TMyIEParser p;
    int n = 0;
    p.SetOnElement([&](TMyIEParser&, const TElementInfo&) { ++n; });
    p.Parsefile(GoldenPfad(QStringLiteral("online/golden/walk/leer.html")));
    EXPECT_EQ(n, 0);
    // An empty file leaves both Html and the element list empty. A missing file throws
    // EQuarnException with the file's name in its message.
    EXPECT_TRUE(p.Html.isEmpty());
    EXPECT_TRUE(p.All().empty());
    try {
        p.Parsefile(GoldenPfad(QStringLiteral("online/golden/walk/fehlt.html")));
        ADD_FAILURE() << "no error";
    } catch (const EQuarnException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("fehlt.html"))) << qPrintable(e.Message());
    }
}

TEST(MyIEParser, RecordsOutliveTheirWalk)
{
    std::vector<TElementInfo> behalten;
    {
        TMyIEParser p;
        // Records are copied out of the callback and read after the parser is destroyed, so
        // InnerText and OuterHTML must work without the parser.
        p.SetOnElement([&](TMyIEParser&, const TElementInfo& e) { behalten.push_back(e); });
        p.Html = QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>");
        p.Parse();
    }
    ASSERT_FALSE(behalten.empty());
    EXPECT_EQ(behalten.back().InnerText(), QStringLiteral("b"));
    EXPECT_EQ(behalten.back().OuterHTML(), QStringLiteral("<td>b</td>"));
}

// Pages cut, doubled and sprinkled with markup at random (seeded): the walk
// neither crashes nor reports an element out of order.
TEST(MyIEParser, MangledPagesDoNotUpsetTheWalk)
{
    // Two fixtures joined, so the mangling works on tables as well as unclosed tags.
    const QByteArray vorlage = LiesGolden(QStringLiteral("online/golden/walk/tabelle.html"))
                               + LiesGolden(QStringLiteral("online/golden/walk/unclosed.html"));
    const char* splitter[] = {"<", ">", "</td>", "<table>", "<tr", "&", "&#", "\"", "<!--", "<pre>", "\xc3", "\0"};
    // A fixed seed makes every run mangle the same 300 pages, so a failure can be reproduced.
    QRandomGenerator zufall(4711);
    for (int runde = 0; runde < 300; ++runde) {
        QByteArray s = vorlage;
        // Each page gets 1 to 8 edits at random positions: a cut, an inserted fragment, or up to
        // 40 bytes copied from half the position, which doubles content.
        const int schritte = 1 + int(zufall.bounded(8));
        for (int k = 0; k < schritte; ++k) {
            const int pos = int(zufall.bounded(s.size() + 1));
            switch (zufall.bounded(3)) {
            case 0: s.truncate(pos); break;
            case 1: s.insert(pos, splitter[zufall.bounded(int(std::size(splitter)))]); break;
            default: s.insert(pos, s.mid(pos / 2, 40)); break;
            }
        }
        TMyIEParser p;
        int folge = 0;
        p.SetOnElement([&](TMyIEParser&, const TElementInfo& e) {
            // Order is still checked on broken input, and text and outer HTML are computed for
            // every element so they are exercised too.
            ASSERT_EQ(e.SourceIndex, folge++);
            (void)e.InnerText();
            (void)e.OuterHTML();
        });
        p.Html = QString::fromUtf8(s);
        p.Parse();
    }
}

}   // namespace
