// The own tree builder against gumbo: wherever it takes a page, the tree
// must be gumbo's own, field for field as the element walk reads it. Pages
// from three sources: every saved page below tests/, a table of small
// cases at the edges of its rules, and thousands of generated pages, plain
// and mangled. The builder must also take the pages it is there for.
#include "online/HTMLSchnellbau.h"

#include "core/TextCodec.h"
#include "tests/online/GumboBaum.h"
#include "tests/support/Golden.h"

#include <QDirIterator>
#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using GumboBaum::GumboDump;
using GumboBaum::SchnellDump;

// Pages compared: how many were taken, and every difference.
struct TBilanz {
    // Every page offered to Vergleiche.
    int seiten = 0;
    // Pages the builder took, so that SchnellDump returned a value. This never exceeds seiten.
    int genommen = 0;
    // Taken pages whose dump matched gumbo's. This never exceeds genommen, and the tests require
    // it to equal genommen.
    int gleich = 0;

    // True when the builder took the page.
    bool Vergleiche(const std::string& utf8, const std::string& name)
    {
        ++seiten;
        // An empty optional means the builder declined the page. Such a page is neither compared
        // nor counted as a failure.
        const std::optional<std::string> schnell = SchnellDump(utf8);
        if (!schnell)
            return false;
        ++genommen;
        // Gumbo runs only for taken pages, since a declined page has nothing to be compared with.
        const std::string gumbo = GumboDump(utf8);
        if (*schnell == gumbo)
            ++gleich;
        else
            ADD_FAILURE() << "tree differs from gumbo's: " << name << "\n--- page\n" << utf8 << "\n--- gumbo\n" << gumbo
                          << "--- own\n" << *schnell;
        return true;
    }
};

// Reads a saved page as raw bytes, decodes it through TextCodec and returns UTF-8. A file that
// cannot be opened gives an empty string, which is still compared as an empty page.
std::string Seite(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return TextCodec::Decode(f.readAll()).toUtf8().toStdString();
}

TEST(HtmlSchnellbau, SavedPagesAreBuiltAsGumboBuildsThem)
{
    TBilanz b;
    std::vector<std::string> genommen;
    // Walks QUARN_TESTS_DIR and all its subfolders for files ending in .html or .htm.
    QDirIterator it(QStringLiteral(QUARN_TESTS_DIR), {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        // The name relative to the tests folder is used in messages and in the required list
        // below.
        const QString name = QDir(QStringLiteral(QUARN_TESTS_DIR)).relativeFilePath(datei);
        if (b.Vergleiche(Seite(datei), name.toStdString()))
            genommen.push_back(name.toStdString());
        else
            std::cout << "left to gumbo: " << name.toStdString() << "\n";
    }
    std::cout << "saved pages: " << b.seiten << " tried, " << b.genommen << " taken, " << b.gleich << " equal\n";
    // Any taken page that differs has already added a failure. This line checks the counts once
    // more.
    EXPECT_EQ(b.gleich, b.genommen);
    // The portal's pages, as the parsers get them, are the builder's work.
    for (const char* soll : {"online/golden/seiten/dutyplan_2020_12.html", "online/golden/seiten/dutyplan_jahreswechsel.html",
                             "online/golden/seiten/Crew240702_LH400_FRA.htm", "online/golden/seiten/Delay240702_LH400_FRA.htm",
                             "online/golden/seiten/BCDM_2025_03.html", "online/golden/seiten/MPG202011.htm",
                             "online/golden/seiten/MyDocs_2020_12.html", "online/golden/layover/archiv.html",
                             "online/golden/walk/tabelle.html", "online/golden/walk/nested.html"})
        EXPECT_NE(std::find(genommen.begin(), genommen.end(), soll), genommen.end()) << soll << " was left to gumbo";
}

TEST(HtmlSchnellbau, CasesAtTheEdgesOfItsRules)
{
    // One edge case: the page text and whether taking it is required.
    struct Fall {
        const char* html;
        bool genommen;   // must be taken (else either way, but equal when taken)
    };
    // A case marked false may be taken or declined, but it is compared all the same whenever it is
    // taken.
    const Fall faelle[] = {
        // html, head, body written or implied; blanks where each mode puts them
        {"", true},
        {"x", true},
        {"  \n x", true},
        {"<html>", true},
        {"<html><head></head></html>", true},
        {"<head>", true},
        {"<body>", true},
        {"</body>", true},
        {"</html>x", false},
        {"<!DOCTYPE html>", true},
        {"<!doctype HTML >\n<p>a", true},
        {"<!DOCTYPE html SYSTEM \"about:legacy-compat\"><p>", false},
        {" <!DOCTYPE html> <html> <head> <title>t</title> </head> <body> x </body> </html> ", true},
        {"<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n<p>a</p>\n</body>\n</html>\n", true},
        {"<html> <body> a </body> \n <!-- c --> \n </html> \n <!-- d --> \n", true},
        {"<html><head> x</head><body>", false},
        {"<html><head><title>a</title> \n y", true},
        {"<html></head> <body>", true},
        {"<html><head></head> x", true},
        {"<html><head></head> <p>", true},
        {"<!-- a --><html><!-- b --><head><!-- c --></head><!-- d --><body><!-- e --></body><!-- f --></html><!-- g -->", true},
        {"<html><body></body></html>   ", true},
        {"<html><body>a</body>b", false},
        {"<body>a</body></html></body>", false},
        {"<body><div>a</body>", false},
        {"<p>a</p>\n\n", true},
        {"</p>", false},
        {"<br/><br /><img src=a.png/><hr>", true},
        {"<div/>", false},
        {"<span>a</span></span>b", true},
        {"<div>a</div></div>b", true},
        {"<div><span>a</div>", true},
        {"<div><b>a</div>", false},
        {"<span><i>a</span>", false},
        {"<b><span>a</b>", true},
        {"<b><span><i>a</b>", false},
        {"<p>a<span>b</p>c", true},
        {"<div><p>a</div>", true},
        {"<h2><span>a</h2>", true},
        {"<ul><li>a<p>b<li>c</ul>", true},
        {"<ul><li><mark><main>x</mark></main></ul>", false},
        {"<pre>\na\n</pre><pre>\n\nb</pre><pre>c</pre><pre><!--x-->\nd</pre>", true},
        {"<pre>&#10;a</pre>", false},
        {"<p>a<pre>b</pre>", true},
        {"<PRE>\r\na</PRE>", true},
        // text, entities, comments
        {"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; &nbsp;f", true},
        {"&auml;&ouml;&uuml;&Auml;&Ouml;&Uuml;&szlig;&euro;&copy;&deg;", true},
        {"&#65;&#x42;&#X43;&#8364;&#x1F600;&#32;&#9;&#10;", true},
        {"&#0;", false},
        {"&#x80;", false},
        {"&#xD800;", false},
        {"&#x110000;", false},
        {"&#xFFFE;", false},
        {"&amp", false},
        {"a & b", false},
        {"&notin;", false},
        {"a < b", false},
        {"<p>&#32;</p><p>&nbsp;</p>", true},
        {"<head>&#32;&#10;<title> </title>&#9;x", true},
        {"<html>&#32;<head></head>&#32;<body>", true},
        {"<table>&#32;<tr>&#10;<td>a</td>&#9;</tr></table>", true},
        {"<body>a</body>&#10;</html>&#32;", true},
        {"<table>&#65;<tr>", false},
        {"<!---->", true},
        {"<!---x-->", true},
        {"<!-->", false},
        {"<!--->", false},
        {"<!-- a -- b -->", false},
        {"<!-- a --!>", false},
        {"<!-- a <!-- b -->", false},
        {"<!-- a - b ->c-->", true},
        {"<p>a<!--c-->b</p>", true},
        {"<?xml version=\"1.0\"?>", false},
        {"<![CDATA[x]]>", false},
        // tags and attributes
        {"<DIV CLASS=\"A\" Id=b title='c d' lang=de data-x>X</DIV>", true},
        {"<p class = \"a\"  id= b >x</p>", true},
        {"<p class=\"a\"id=\"b\">x</p>", false},
        {"<p class=a class=b>", false},
        {"<p title=\"a&amp;b &#65; &quot;\">", true},
        {"<p title=\"a<b>c\">x</p>", true},
        {"<a href=/x/y/>z</a>", true},
        {"<p a=\"\" b='' c>", true},
        {"<p a=>", false},
        {"<p a=b\"c>", false},
        {"<foo-bar>x</foo-bar>", false},
        {"<custom>x</custom>", false},
        {"</ p>", false},
        {"</>", false},
        {"<p>a</p >", true},
        {"<p>a</p class=x>", false},
        {"<p>\r\na\rb\r\n</p>\r", true},
        {"<p title=\"a\r\nb\">x</p>", true},
        {"a\x01" "b", false},
        {"\xEF\xBB\xBF<p>a", false},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xC2\x85", false},
        // head elements, raw text
        {"<title>a &amp; b <c></title>", true},
        {"<title>a</title >", true},
        {"<title>a</titlex></title>", true},
        {"<style>p > a { x: \"</style\" }</style>", true},
        {"<style><!-- a --></style>", true},
        {"<script>if (a < b && c) x = '</scr' + 'ipt>';</script>", true},
        {"<script>a</script\n>", true},
        {"<script><!-- a --></script>", false},
        {"<script>a</script/>", false},
        {"<script>a", false},
        {"<script> \n </script>", true},
        {"<body><script>x</script><style>y</style><title>z</title><meta name=a><link rel=b>", true},
        {"<html><head></head><script>x</script>", false},
        {"<html><head></head><meta name=a>", false},
        // p, lists, headings, formatting
        {"<p>a<p>b", true},
        {"<p>a<div>b</div>", true},
        {"<p>a<span>b<h1>c</h1>", true},
        {"<p>a &amp; b<br/>c<p>d", true},
        {"<td>x</td>", true},
        {"<p><b>a<div>b", false},
        {"<p>a<b>b<ul><li>c</ul>", false},
        {"<p>a<hr>b<p><dl><dd>x", true},
        {"<p><li>a", true},
        {"<div><p>a<li>b</div>", true},
        {"<p>a<span>b</span><b>c</b></p><div>d</div>", true},
        {"<ul><li>a<li>b</ul>", true},
        {"<ul><li>a<ul><li>b</ul><li>c</ul>", true},
        {"<ul><li><div><li>x</div></ul>", false},
        {"<ul><li><span>a<li>b</ul>", false},
        {"<dl><dt>a<dd>b<dt>c</dl>", true},
        {"<li>a</li></li>", true},
        {"<h1>a</h1><h2>b</h2>", true},
        {"<h1>a<h2>b</h2>", true},
        {"<h1><span>a<h2>b</h2>", true},
        {"<h1>a</h2>", false},
        {"</h3>x", true},
        {"<b>a<i>b</i>c</b>", true},
        {"<b>a<i>b</b>c</i>", false},
        {"<b><div>a</b></div>", false},
        {"</b>x", true},
        {"<a href=x>a</a><a href=y>b</a>", true},
        {"<a href=x>a<a href=y>b</a>", false},
        {"<b><b><b><b>x</b></b></b></b>y", true},
        {"<nobr>x</nobr>", false},
        {"<p>a</p></br>", false},
        {"<img src=a></img>x", true},
        // tables
        {"<table><tr><td>a</td></tr></table>", true},
        {"<table><tbody><tr><td>a</td></tr></tbody></table>", true},
        {"<table>\n <tr>\n  <td>a</td>\n </tr>\n</table>", true},
        {"<table><tr><td>a<td>b<tr><td>c</table>x", true},
        {"<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>a</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot></table>", true},
        {"<table><thead><tr><th>h<tbody><tr><td>a</table>", true},
        {"<table><td>a</table>", true},
        {"<table><tbody><td>a</table>", true},
        {"<table><tr><td>a</tr></table>", true},
        {"<table><tr><td>a</tbody></table>", true},
        {"<table><tr><td>a</thead></table>", false},
        {"<table><tr><td><b>a</td><td>b</table>", true},
        {"<table><tr><td><b>a<td>b</b></table>", true},
        {"<table><tr><td><p>a<td>b</table>", true},
        {"<table><tr><td><table><tr><td>i</table>o</td></tr></table>", true},
        {"<table><tr><td><table><tr><td>i</td></tr></table></table>", true},
        {"<table>x<tr><td>a</table>", false},
        {"<table><div>a</div></table>", false},
        {"<table><tr>x<td>a</table>", false},
        {"<table><!-- a --> <tr> <!-- b --> <td>a</td> <!-- c --> </tr> </table>", true},
        {"<table><caption>c</caption></table>", false},
        {"<table><col></table>", false},
        {"<table><tr><td>a</th></table>", false},
        {"<td>a</td><tr><tbody><th>", true},
        {"</td></tr></table></tbody>x", true},
        {"<p><table>", false},
        {"<!DOCTYPE html><p><table>", false},
        {"<table><tr><td>a</td></tr></table></body>\n</html>\n", true},
        {"<a><table><tr><td><a>x</a></td></tr></table></a>", true},
        {"<table><script>x</script></table>", false},
    };
    TBilanz b;
    for (const Fall& f : faelle) {
        // Every failure inside the loop carries the page text that caused it.
        SCOPED_TRACE(f.html);
        const bool genommen = b.Vergleiche(f.html, f.html);
        if (f.genommen) {
            // Only cases marked true fail when declined. A false case is checked through b's
            // counts alone.
            EXPECT_TRUE(genommen) << "left to gumbo: " << f.html;
        }
    }
    // NUL characters, which a C string cannot show above.
    EXPECT_FALSE(b.Vergleiche(std::string("a\0b", 3), "NUL in text"));
    // Counted: <, p, the blank, "title", =, the two quotes, NUL and > make 13 bytes.
    EXPECT_FALSE(b.Vergleiche(std::string("<p title=\"\0\">", 13), "NUL in a value"));
    std::cout << "edge cases: " << b.seiten << " tried, " << b.genommen << " taken, " << b.gleich << " equal\n";
    // Edge cases, like saved pages, must be equal whenever they are taken.
    EXPECT_EQ(b.gleich, b.genommen);
}

// Whole pages of the subset and a little beyond, with random choices of
// everything the builder decides: implied and written tags, end tags left
// out, blanks and comments anywhere, quoting, case, entities, line ends.
class TGenerator {
public:
    // A fixed seed makes every run produce the same sequence of pages.
    explicit TGenerator(unsigned saat) : m_rng(saat) {}

    // Builds the parts in document order: an optional doctype (40%), an html start tag (70%), a
    // head start tag (60%) with head elements, and a body start tag (70%) around nested content.
    // Each written start tag gets its end tag 70% of the time, and blanks or comments go between
    // the parts.
    std::string Seite()
    {
        std::string s;
        if (Chance(40))
            s += Eines({"<!DOCTYPE html>", "<!doctype html>", "<!DOCTYPE HTML >", "<!DOCTYPE\nhtml>", "<!DOCTYPE html>",
                        "<!DOCTYPE html>", "<!DOCTYPE html>", "<!DOCTYPE html PUBLIC \"x\">"});
        s += Leeres();
        const bool html = Chance(70);
        if (html)
            s += "<" + Fall("html") + Attribute() + ">";
        s += Leeres();
        const bool head = Chance(60);
        if (head)
            s += "<" + Fall("head") + ">";
        // Head elements also appear without a head tag 30% of the time, so the builder must imply
        // head. Chance(30) is drawn only when head is false, which shifts the random sequence.
        if (head || Chance(30)) {
            for (int i = Zahl(4); i > 0; --i) {
                s += Leeres();
                s += Eines({"<title>T &amp; t</title>", "<meta charset=\"utf-8\">", "<meta name=a content='b c'/>",
                            "<link rel=stylesheet href=a.css>", "<style>td { color: red }</style>",
                            "<script>var a = 1 < 2;</script>", "<base href=\"/\">", "<title></title>",
                            "<meta name=a>", Chance(20) ? "<noscript>x</noscript>" : "<link rel=x>"});
            }
            s += Leeres();
            if (head && Chance(70))
                s += "</" + Fall("head") + ">";
        }
        s += Leeres();
        const bool body = Chance(70);
        if (body)
            s += "<" + Fall("body") + Attribute() + ">";
        s += Inhalt(0);
        if (body && Chance(70))
            s += "</" + Fall("body") + ">";
        s += Leeres();
        if (html && Chance(70))
            s += "</" + Fall("html") + ">";
        s += Leeres();
        return s;
    }

    // A few random edits: what the builder must decline or still get right.
    void Verderbe(std::string& s)
    {
        // Between one and three edits, each at a fresh random position.
        for (int i = 1 + Zahl(3); i > 0; --i) {
            // A position in [0, size). For an empty string it is 0, because Zahl(0) would divide
            // by zero.
            const std::size_t pos = s.empty() ? 0 : std::size_t(Zahl(int(s.size())));
            switch (Zahl(6)) {
            case 0:
                // Removes 1 to 8 bytes. std::string::erase stops at the end of the string, so a
                // count reaching past it is harmless.
                s.erase(pos, std::size_t(1 + Zahl(8)));
                break;
            case 1:
                s.insert(pos, Eines({"<", "&", "</b>", "<p>", "</p>", "<td>", "</td>", "<tr>", "</tr>", "</table>",
                                     "<table>", "<div>", "</div>", "x", " ", "\r", "\r\n", "<!--", "-->", "&amp",
                                     "&#0;", "&#x80;", "<li>", "</li>", "<b>", "<i>", "</i>", "<h1>", "</h2>", "<a>",
                                     "</a>", "</body>", "<body>", "</html>", "<html>", "<head>", "</head>", "<br/>",
                                     "<span/>", "\"", "'", "=", ">", "/", "\xC3", "\xA4", "<title>", "</tbody>"}));
                break;
            case 2: {
                // a tag dropped
                const std::size_t a = s.find('<', pos);
                // If there is no '<' after pos, e becomes npos too and the case does nothing.
                const std::size_t e = a == std::string::npos ? a : s.find('>', a);
                if (e != std::string::npos)
                    s.erase(a, e - a + 1);
                break;
            }
            case 3: {
                // a tag moved elsewhere
                const std::size_t a = s.find('<', pos);
                const std::size_t e = a == std::string::npos ? a : s.find('>', a);
                if (e != std::string::npos) {
                    const std::string tag = s.substr(a, e - a + 1);
                    s.erase(a, e - a + 1);
                    // The cut-out tag goes to a random position in the already shortened string.
                    s.insert(s.empty() ? 0 : std::size_t(Zahl(int(s.size()))), tag);
                }
                break;
            }
            case 4:
                if (pos < s.size())
                    s[pos] = char(s[pos] >= 'a' && s[pos] <= 'z' ? s[pos] - 32 : s[pos] == '-' ? '!' : s[pos]);
                break;
            default:
                // Case 5 falls here and inserts a whole element at depth 2.
                s.insert(pos, Element(2));
                break;
            }
        }
    }

private:
    // Returns a value in [0, n) by modulo. n must be positive, which is why callers guard against
    // empty strings.
    int Zahl(int n) { return int(m_rng() % unsigned(n)); }
    // True for roughly prozent out of 100 draws: Chance(40) is true when Zahl(100) gives 0 to 39.
    bool Chance(int prozent) { return Zahl(100) < prozent; }
    // Picks one entry of the list by index and returns it as a std::string.
    std::string Eines(std::initializer_list<const char*> l) { return *(l.begin() + Zahl(int(l.size()))); }

    // Upper-cases the whole name 10% of the time. Otherwise, 5% of the time, only its first
    // letter. That is about 4.5% of all calls (0.9 × 0.05).
    std::string Fall(const std::string& name)
    {
        std::string s = name;
        if (Chance(10))
            for (char& c : s)
                c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        else if (Chance(5))
            s[0] = char(s[0] >= 'a' && s[0] <= 'z' ? s[0] - 32 : s[0]);
        return s;
    }

    // Zero to two pieces of blank or comment, including form feeds and CR LF, for the builder to
    // place as each mode places them.
    std::string Leeres()
    {
        std::string s;
        for (int i = Zahl(3); i > 0; --i)
            s += Eines({" ", "\n", "\t", "  ", "\r\n", "<!-- k -->", "<!---->", "\n  ", "\f"});
        return s;
    }

    // Half the time this writes zero to three attributes, otherwise none.
    std::string Attribute()
    {
        std::string s;
        std::vector<std::string> namen;
        for (int i = Chance(50) ? Zahl(4) : 0; i > 0; --i) {
            std::string name = Eines({"class", "id", "title", "href", "lang", "data-x", "colspan", "style"});
            // The check runs on the lower-case name before Fall changes its case, so "class" and
            // "CLASS" count as the same name.
            if (std::find(namen.begin(), namen.end(), name) != namen.end() && Chance(95))
                continue;   // a name twice only now and then
            namen.push_back(name);
            name = Fall(name);
            const std::string wert = Eines({"a", "x y", "a&amp;b", "&quot;q&quot;", "", "\xC3\xBC", "&#65;", "&#x41;",
                                            "1", "&nbsp;", "a/b", "a>b", "&auml;"});
            s += Eines({" ", "  ", "\n"}) + name;
            const int art = Zahl(5);
            // A value can go unquoted only if it is non-empty and holds no blank, quote, '<', '>',
            // '=' or backtick.
            const bool ohneQuote = !wert.empty() && wert.find_first_of(" \"'<>=`") == std::string::npos;
            if (art == 0)
                continue;   // without a value
            // From here on the attribute has a value: the equals sign, with or without blanks
            // around it.
            s += Eines({"=", "=", " = "});
            // art 1 writes the value bare only when that is possible, and otherwise falls to
            // double quotes. art 3 and 4 always use double quotes, so double quotes are the most
            // frequent.
            if (art == 1 && ohneQuote)
                s += wert;
            else if (art == 2)
                s += "'" + wert + "'";
            else
                s += "\"" + wert + "\"";
        }
        return s;
    }

    // One to three pieces of text with entities, UTF-8 letters, tabs and all three kinds of line
    // end.
    std::string Text()
    {
        std::string s;
        for (int i = 1 + Zahl(3); i > 0; --i)
            s += Eines({"FRA", " ", "\n", "  ", "a&amp;b", "&lt;", "&gt;", "&nbsp;", "&#8364;", "\xC3\xA4",
                        "\xE2\x82\xAC", "x", "\t", "&#32;", "&apos;", "&euro;", "08:00", "\r\n", "\r", "&quot;"});
        return s;
    }

    // Writes 0 to 5 items above depth 4 and 0 to 1 below it, which keeps the nesting finite. About
    // 30% of items are text, 10% comments and 60% elements.
    std::string Inhalt(int tiefe)
    {
        std::string s;
        for (int i = Zahl(tiefe < 4 ? 6 : 2); i > 0; --i) {
            const int w = Zahl(10);
            if (w < 3)
                s += Text();
            else if (w == 3)
                s += Eines({"<!-- c -->", "<!---->", " <!--x--> "});
            else
                s += Element(tiefe + 1);
        }
        return s;
    }

    std::string Offen(const std::string& name) { return "<" + Fall(name) + Attribute() + ">"; }
    std::string Zu(const std::string& name) { return "</" + Fall(name) + ">"; }

    // Shares of w: 0–29 inline, 30–44 block, 45–51 lists, 52–61 void, 62–81 tables and 82–85 raw
    // text. Of 86–99, 80% is raw text too, leaving about 2.8% for tags beyond the subset.
    std::string Element(int tiefe)
    {
        const int w = Zahl(100);
        if (w < 30) {
            const std::string n = Eines({"span", "b", "i", "em", "strong", "a", "code", "small", "u", "font", "abbr",
                                         "sub", "sup", "label", "s", "tt", "big", "strike", "q", "time", "mark",
                                         "acronym", "bdi", "bdo", "cite", "data", "dfn", "del", "ins", "kbd",
                                         "samp", "var"});
            // An inline end tag is left out 10% of the time.
            return Offen(n) + Inhalt(tiefe) + (Chance(90) ? Zu(n) : "");
        }
        if (w < 45) {
            const std::string n = Eines({"div", "p", "section", "blockquote", "center", "nav", "header", "footer",
                                         "h1", "h2", "h3", "h4", "h5", "h6", "article", "aside", "address", "main",
                                         "figure", "figcaption", "fieldset",
                                         "pre"});
            // A p loses its end tag 40% of the time, any other block 10%, to exercise implied
            // closing.
            return Offen(n) + Inhalt(tiefe) + (Chance(n == "p" ? 60 : 90) ? Zu(n) : "");
        }
        if (w < 52) {
            const bool dl = Chance(30);
            std::string s = Offen(dl ? "dl" : Eines({"ul", "ol"}));
            for (int i = Zahl(4); i > 0; --i) {
                const std::string n = dl ? Eines({"dt", "dd"}) : "li";
                // In a dl, dt and dd are chosen at random per item, and each item's end tag is
                // left out 40% of the time.
                s += Leeres() + Offen(n) + Inhalt(tiefe) + (Chance(60) ? Zu(n) : "");
            }
            return s + Leeres() + (Chance(90) ? Zu(dl ? "dl" : "ul") : "");
        }
        if (w < 62) {
            std::string s = "<" + Fall(Eines({"br", "img", "hr", "input", "wbr", "area", "embed", "param", "source",
                                                  "track", "meta", "link"}))
                            + Attribute();
            // Void elements get the self-closing "/>" 30% of the time.
            return s + (Chance(30) ? "/>" : ">");
        }
        if (w < 82)
            return Tabelle(tiefe);
        if (w < 86 || Chance(80))
            return Eines({"<script>a = b < c;</script>", "<style>p{}</style>", "<title>t&amp;</title>",
                          "<script> </script>", "<SCRIPT>x</SCRIPT >"});
        // a little beyond the subset
        const std::string n = Eines({"pre", "form", "button", "select", "svg", "textarea", "iframe", "nobr",
                                     "object", "noscript", "dir", "menu", "details", "summary", "ruby", "rt",
                                     "listing", "xmp", "plaintext", "template", "frameset", "math", "caption",
                                     "col", "colgroup", "option", "image", "isindex", "applet", "marquee", "body",
                                     "html", "head", "foo"});
        return Offen(n) + Inhalt(tiefe) + (Chance(70) ? Zu(n) : "");
    }

    // One or two row groups, half of them with a written section tag, tbody weighted two out of
    // four. Each group has 0 to 3 rows, and the tr start tag is left out 5% of the time. Each row
    // has 0 to 3 cells, 80% td.
    std::string Tabelle(int tiefe)
    {
        std::string s = Offen("table") + Leeres();
        for (int g = 1 + Zahl(2); g > 0; --g) {
            const std::string gruppe = Chance(50) ? Eines({"tbody", "tbody", "thead", "tfoot"}) : "";
            if (!gruppe.empty())
                s += Offen(gruppe) + Leeres();
            for (int r = Zahl(4); r > 0; --r) {
                if (Chance(95))
                    s += Offen("tr");
                s += Leeres();
                for (int c = Zahl(4); c > 0; --c) {
                    const std::string zelle = Chance(80) ? "td" : "th";
                    // Cells below depth 3 hold nested content, and deeper cells only text, which
                    // bounds tables within tables.
                    s += Offen(zelle) + (tiefe < 3 ? Inhalt(tiefe + 1) : Text()) + (Chance(70) ? Zu(zelle) : "");
                    s += Leeres();
                }
                if (Chance(70))
                    s += Zu("tr");
                s += Leeres();
            }
            if (!gruppe.empty() && Chance(70))
                s += Zu(gruppe) + Leeres();
        }
        // The table end tag is left out 5% of the time.
        return s + (Chance(95) ? Zu("table") : "");
    }

    // The only source of randomness, seeded in the constructor.
    std::mt19937 m_rng;
};

TEST(HtmlSchnellbau, GeneratedPagesAreBuiltAsGumboBuildsThem)
{
    TGenerator g(20261214);
    TBilanz rein;
    TBilanz verdorben;
    // Each page is first compared as generated, then mangled in place and compared again.
    for (int i = 0; i < 10000; ++i) {
        std::string s = g.Seite();
        rein.Vergleiche(s, "generated page " + std::to_string(i));
        g.Verderbe(s);
        verdorben.Vergleiche(s, "mangled page " + std::to_string(i));
        // HasFailure covers any earlier failure in this test, so the loop stops at the first
        // difference.
        if (HasFailure())
            break;   // the first difference tells enough
    }
    std::cout << "generated pages: " << rein.seiten << " tried, " << rein.genommen << " taken, " << rein.gleich
              << " equal; mangled: " << verdorben.seiten << " tried, " << verdorben.genommen << " taken, "
              << verdorben.gleich << " equal\n";
    EXPECT_EQ(rein.gleich, rein.genommen);
    EXPECT_EQ(verdorben.gleich, verdorben.genommen);
    // Not a builder that declines everything.
    EXPECT_GT(rein.genommen, rein.seiten / 5);
    // More than 500 mangled pages must be taken, which bounds how much the builder may decline
    // after edits.
    EXPECT_GT(verdorben.genommen, verdorben.seiten / 20);
}

// The leg table of the walk's benchmark, smaller: taken, and gumbo's tree.
TEST(HtmlSchnellbau, TheLegTableOfTheBenchmarkIsTaken)
{
    std::string s = "<html><head><title>gross</title></head><body>\n";
    // n counts rows across all 5 tables, from 0 to 99. The minute is 10 + n % 50, so it stays in
    // 10–59: n = 57 gives "08:17".
    for (int t = 0, n = 0; t < 5; ++t) {
        s += "<table class=\"leg\"><tr><th>DEPT</th><th>ARR</th><th>STD</th><th>ATD</th></tr>\n";
        for (int r = 0; r < 20; ++r, ++n)
            s += "<tr><td class=\"c\">FRA</td><td>JFK</td><td><span>08:" + std::to_string(10 + n % 50) + "</span></td><td>"
                 + std::to_string(n) + " &amp; mehr</td></tr>\n";
        s += "</table><p>Bemerkung <b>fett</b><br>weiter</p>\n";
    }
    s += "</body></html>\n";
    TBilanz b;
    EXPECT_TRUE(b.Vergleiche(s, "leg table"));
    // The page was taken and its tree matched gumbo's.
    EXPECT_EQ(b.gleich, 1);
}

}   // namespace
