#include "online/HTMLDokument.h"

#include "online/HTMLSchnellbau.h"

#include <gumbo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

QString Stueck(const GumboStringPiece& s)
{
    return QString::fromUtf8(s.data, qsizetype(s.length));
}

bool IstLeerzeichen(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Elements that stand on lines of their own in a browser's text.
bool IstBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE: case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY: case GUMBO_TAG_CAPTION: case GUMBO_TAG_CENTER: case GUMBO_TAG_DD: case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_FIELDSET: case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER: case GUMBO_TAG_FORM: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3:
    case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_HEADER: case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML: case GUMBO_TAG_LI: case GUMBO_TAG_LISTING: case GUMBO_TAG_MAIN: case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV: case GUMBO_TAG_OL: case GUMBO_TAG_P: case GUMBO_TAG_PLAINTEXT: case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION: case GUMBO_TAG_TABLE: case GUMBO_TAG_TBODY: case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_THEAD: case GUMBO_TAG_TR: case GUMBO_TAG_UL: case GUMBO_TAG_XMP:
        return true;
    default:
        return false;
    }
}

bool OhneText(GumboTag tag)
{
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE
           || tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_NOSCRIPT;
}

bool IstLeeresElement(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL: case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK: case GUMBO_TAG_WBR:
    case GUMBO_TAG_BASEFONT: case GUMBO_TAG_BGSOUND: case GUMBO_TAG_KEYGEN:
        return true;
    default:
        return false;
    }
}

const GumboVector* Kinder(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

// Collects text the way a browser's innerText does: blanks collapse, block
// elements and rows end lines, cells of a row are parted by tabs, BR is a
// line break and PRE stays as it stands. Breaks and blanks wait until real
// text follows, so none lead or trail.
//
// It works on gumbo's UTF-8 text as it stands and decodes once at the end:
// every character it looks at (blanks, tab, line end) is ASCII, and a
// no-break space (C2 A0) shows as a blank.
class TTextSammler {
public:
    std::string out;

    void Text(const char* s)
    {
        while (*s) {
            if (IstLeerzeichen(*s)) {
                m_blank = true;
                ++s;
                continue;
            }
            Offenes();
            const char* e = s;
            while (*e && !IstLeerzeichen(*e))
                ++e;
            for (const char* p = s; p < e; ++p) {
                if (static_cast<unsigned char>(*p) == 0xC2 && p + 1 < e && static_cast<unsigned char>(p[1]) == 0xA0) {
                    out += ' ';
                    ++p;
                } else {
                    out += *p;
                }
            }
            s = e;
        }
    }
    void Roh(const char* s)
    {
        if (!*s)
            return;
        Offenes();
        m_blank = false;
        out += s;
    }
    void Umbruch()
    {
        if (!out.empty() && out.back() != '\t')
            m_umbruch = true;
        m_blank = false;
    }
    void Zeilenende()
    {
        m_umbruch = false;
        m_blank = false;
        out += '\n';
    }
    void Tab()
    {
        // A block at a cell's end ends no line: the row goes on.
        m_umbruch = false;
        m_blank = false;
        out += '\t';
    }

private:
    void Offenes()
    {
        if (m_umbruch && !out.empty() && out.back() != '\n')
            out += '\n';
        else if (m_blank && !out.empty() && out.back() != '\n' && out.back() != '\t' && !m_umbruch)
            out += ' ';
        m_umbruch = false;
        m_blank = false;
    }
    bool m_blank = false;
    bool m_umbruch = false;
};

void SammleText(const GumboNode* node, TTextSammler& t, bool pre)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE:
        if (pre)
            t.Roh(node->v.text.text);
        else
            t.Text(node->v.text.text);
        return;
    case GUMBO_NODE_COMMENT:
    case GUMBO_NODE_DOCUMENT:
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboTag tag = node->v.element.tag;
        if (OhneText(tag))
            return;
        if (tag == GUMBO_TAG_BR) {
            t.Zeilenende();
            return;
        }
        const bool zelle = tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH;
        if (zelle && node->index_within_parent > 0) {
            // A cell after another cell of its row starts with a tab.
            const GumboVector& geschwister = node->parent->v.element.children;
            for (unsigned i = 0; i < node->index_within_parent; ++i) {
                const auto* g = static_cast<const GumboNode*>(geschwister.data[i]);
                if (g->type == GUMBO_NODE_ELEMENT && (g->v.element.tag == GUMBO_TAG_TD || g->v.element.tag == GUMBO_TAG_TH)) {
                    t.Tab();
                    break;
                }
            }
        }
        const bool block = IstBlock(tag);
        if (block)
            t.Umbruch();
        const bool innenPre = pre || tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_XMP
                              || tag == GUMBO_TAG_PLAINTEXT || tag == GUMBO_TAG_TEXTAREA;
        const GumboVector* k = Kinder(node);
        for (unsigned i = 0; i < k->length; ++i)
            SammleText(static_cast<const GumboNode*>(k->data[i]), t, innenPre);
        if (block)
            t.Umbruch();
        return;
    }
    }
    if (const GumboVector* k = Kinder(node))
        for (unsigned i = 0; i < k->length; ++i)
            SammleText(static_cast<const GumboNode*>(k->data[i]), t, pre);
}

void Escape(QString& out, const char* text, bool attribut)
{
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += attribut ? QLatin1String("<") : QLatin1String("&lt;"); break;
        case '>': out += attribut ? QLatin1String(">") : QLatin1String("&gt;"); break;
        case '"': out += attribut ? QLatin1String("&quot;") : QLatin1String("\""); break;
        default: {
            // Whole UTF-8 runs at once.
            const char* e = p;
            while (*e && *e != '&' && *e != '<' && *e != '>' && *e != '"')
                ++e;
            out += QString::fromUtf8(p, e - p);
            p = e - 1;
        }
        }
    }
}

QString Tagname(const GumboNode* node)
{
    const GumboElement& e = node->v.element;
    if (e.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(e.tag));
    GumboStringPiece s = e.original_tag;
    gumbo_tag_from_original_text(&s);
    return Stueck(s).toLower();
}

void Schreibe(const GumboNode* node, QString& out, bool roh);

void SchreibeKinder(const GumboNode* node, QString& out, bool roh)
{
    if (const GumboVector* k = Kinder(node))
        for (unsigned i = 0; i < k->length; ++i)
            Schreibe(static_cast<const GumboNode*>(k->data[i]), out, roh);
}

void Schreibe(const GumboNode* node, QString& out, bool roh)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
        if (roh)
            out += QString::fromUtf8(node->v.text.text);
        else
            Escape(out, node->v.text.text, false);
        return;
    case GUMBO_NODE_CDATA:
        out += QLatin1String("<![CDATA[") + QString::fromUtf8(node->v.text.text) + QLatin1String("]]>");
        return;
    case GUMBO_NODE_COMMENT:
        out += QLatin1String("<!--") + QString::fromUtf8(node->v.text.text) + QLatin1String("-->");
        return;
    case GUMBO_NODE_DOCUMENT:
        SchreibeKinder(node, out, false);
        return;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        break;
    }
    const GumboElement& e = node->v.element;
    const QString name = Tagname(node);
    out += QLatin1Char('<') + name;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        out += QLatin1Char(' ') + QString::fromUtf8(a->name) + QLatin1String("=\"");
        Escape(out, a->value, true);
        out += QLatin1Char('"');
    }
    out += QLatin1Char('>');
    if (IstLeeresElement(e.tag))
        return;
    const bool rohText = e.tag == GUMBO_TAG_SCRIPT || e.tag == GUMBO_TAG_STYLE || e.tag == GUMBO_TAG_XMP
                         || e.tag == GUMBO_TAG_PLAINTEXT || e.tag == GUMBO_TAG_NOSCRIPT;
    SchreibeKinder(node, out, rohText);
    out += QLatin1String("</") + name + QLatin1Char('>');
}

} // namespace

THTMLDokument::TBloecke::~TBloecke()
{
    Leere();
}

void THTMLDokument::TBloecke::Leere()
{
    for (void* b : FBloecke)
        std::free(b);
    FBloecke.clear();
    FFrei = nullptr;
    FRest = 0;
    FNaechster = 64 * 1024;
}

void* THTMLDokument::TBloecke::Stueck(std::size_t n)
{
    // Every piece on a 16-byte boundary, as malloc gives it.
    n = (n + 15) & ~std::size_t(15);
    if (n == 0)
        n = 16;
    if (n > FRest) {
        // A piece larger than a quarter block gets a block of its own, so that
        // the rest of the current block stays in use.
        const bool eigener = n > FNaechster / 4;
        const std::size_t groesse = eigener ? n : FNaechster;
        void* b = std::malloc(groesse);
        if (!b)
            return nullptr;   // as malloc itself would answer gumbo
        FBloecke.push_back(b);
        if (eigener)
            return b;
        FFrei = static_cast<char*>(b);
        FRest = groesse;
        if (FNaechster < 4 * 1024 * 1024)
            FNaechster *= 2;
    }
    void* p = FFrei;
    FFrei += n;
    FRest -= n;
    return p;
}

THTMLDokument::THTMLDokument(const QString& html)
    : FUtf8(html.toUtf8())
{
    const auto stueck = [](void* speicher, size_t n) { return static_cast<TBloecke*>(speicher)->Stueck(n); };
    FOutput = THTMLSchnellbau::Baue(FUtf8.constData(), size_t(FUtf8.size()), stueck, &FSpeicher);
    if (FOutput)
        return;
    // Declined: what the builder cut so far is of no use to gumbo.
    FSpeicher.Leere();
    // The parse errors of a page are never looked at: none are recorded.
    GumboOptions optionen = kGumboDefaultOptions;
    optionen.max_errors = 0;
    optionen.userdata = &FSpeicher;
    optionen.allocator = stueck;
    // What gumbo gives back stays in its block until the document goes.
    optionen.deallocator = [](void*, void*) {};
    FOutput = gumbo_parse_with_options(&optionen, FUtf8.constData(), size_t(FUtf8.size()));
}

// The tree lives in FSpeicher's blocks: they go with the document, so
// gumbo_destroy_output, which would only hand each piece back, is not called.
THTMLDokument::~THTMLDokument() = default;

const GumboInternalNode* THTMLDokument::Wurzel() const
{
    return FOutput ? FOutput->document : nullptr;
}

QString THTMLDokument::InnerText(const GumboInternalNode* node)
{
    if (node->type == GUMBO_NODE_ELEMENT && (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE)) {
        QString out;
        SchreibeKinder(node, out, true);
        return out;
    }
    TTextSammler t;
    const GumboTag tag = node->type == GUMBO_NODE_ELEMENT ? node->v.element.tag : GUMBO_TAG_UNKNOWN;
    const bool pre = tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_XMP
                     || tag == GUMBO_TAG_PLAINTEXT || tag == GUMBO_TAG_TEXTAREA;
    // The element's own text also when it is one a browser would not show
    // inside a larger text (the TITLE of a HEAD).
    if (const GumboVector* k = Kinder(node))
        for (unsigned i = 0; i < k->length; ++i)
            SammleText(static_cast<const GumboNode*>(k->data[i]), t, pre);
    return QString::fromUtf8(t.out.data(), qsizetype(t.out.size()));
}

QString THTMLDokument::OuterHTML(const GumboInternalNode* node)
{
    QString out;
    Schreibe(node, out, false);
    return out;
}

QString THTMLDokument::InnerHTML(const GumboInternalNode* node)
{
    QString out;
    const bool roh = node->type == GUMBO_NODE_ELEMENT
                     && (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE);
    SchreibeKinder(node, out, roh);
    return out;
}

QString THTMLDokument::TagName(const GumboInternalNode* node)
{
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_UNKNOWN || tag >= GUMBO_TAG_LAST)
        return Tagname(node).toUpper();
    // Made once per tag: a page has many elements of few tags.
    static const std::vector<QString> gross = [] {
        std::vector<QString> v;
        for (int t = 0; t < GUMBO_TAG_LAST; ++t)
            v.push_back(QString::fromLatin1(gumbo_normalized_tagname(GumboTag(t))).toUpper());
        return v;
    }();
    return gross[size_t(tag)];
}
