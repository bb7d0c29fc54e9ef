/*
 * Builds gumbo's node tree for a page straight from its UTF-8 bytes, for a narrow subset of HTML,
 * in one pass. The tokenizer methods read tags, text, comments and references and hand each token
 * to the tree methods, which follow the standard's insertion modes for the taken tags. Text waits
 * in m_puffer until Flush makes it a node before the next element, comment or close. Each open
 * element's children gather in m_kinder at its depth until Pop writes them into the node. Every
 * node, string and vector comes from the caller's allocator callback in large blocks, and anything
 * outside the subset calls Aus, so Baue returns nullptr.
 */
#include "online/HTMLSchnellbau.h"

#include <gumbo.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Leaving the subset: the caller hands the page to gumbo.
struct TAbbruch {};
// Marked noreturn, so a branch ending in Aus needs no value or break after it.
[[noreturn]] void Aus()
{
    throw TAbbruch{};
}

// What a tag is to the tree builder; A_NEIN leaves the page to gumbo.
enum EArt : std::uint8_t {
    A_NEIN = 0,
    A_HTML,
    A_HEAD,
    A_BODY,
    A_KOPFLEER,   // meta, link, base
    A_ROH,        // style, script
    A_TITEL,
    A_BLOCK,      // closes an open p
    A_PRE,        // a block whose first line end is dropped
    A_UEBER,      // h1 to h6
    A_LI,
    A_DDDT,
    A_FORMAT,
    A_ANKER,
    A_PHRASE,
    A_LEER,       // void elements that leave an open p alone
    A_HR,
    A_TABLE,
    A_TBODY,      // tbody, thead, tfoot
    A_TR,
    A_ZELLE,      // td, th
};

// Built once through Arten and shared by every TBau. Indexed by GumboTag, so a kind or special
// check is one array access.
struct TArten {
    std::array<EArt, GUMBO_TAG_LAST + 1> art{};
    // The standard's "special" elements among ours: they end the search
    // for an open element of an end tag or a list item.
    std::array<bool, GUMBO_TAG_LAST + 1> speziell{};

    TArten()
    {
        const auto setze = [&](EArt a, std::initializer_list<GumboTag> tags) {
            for (GumboTag t : tags)
                art[t] = a;
        };
        setze(A_HTML, {GUMBO_TAG_HTML});
        setze(A_HEAD, {GUMBO_TAG_HEAD});
        setze(A_BODY, {GUMBO_TAG_BODY});
        setze(A_KOPFLEER, {GUMBO_TAG_META, GUMBO_TAG_LINK, GUMBO_TAG_BASE});
        setze(A_ROH, {GUMBO_TAG_STYLE, GUMBO_TAG_SCRIPT});
        setze(A_TITEL, {GUMBO_TAG_TITLE});
        setze(A_BLOCK, {GUMBO_TAG_ADDRESS, GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE, GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CENTER,
                        GUMBO_TAG_DIV, GUMBO_TAG_DL, GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,
                        GUMBO_TAG_FOOTER, GUMBO_TAG_HEADER, GUMBO_TAG_NAV, GUMBO_TAG_OL, GUMBO_TAG_P,
                        GUMBO_TAG_SECTION, GUMBO_TAG_UL});
        // Not main: gumbo does not count it among the special elements, as
        // the standard now does; its end tags would be told apart.

        setze(A_PRE, {GUMBO_TAG_PRE});
        setze(A_UEBER, {GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6});
        setze(A_LI, {GUMBO_TAG_LI});
        setze(A_DDDT, {GUMBO_TAG_DD, GUMBO_TAG_DT});
        setze(A_FORMAT, {GUMBO_TAG_B, GUMBO_TAG_BIG, GUMBO_TAG_CODE, GUMBO_TAG_EM, GUMBO_TAG_FONT, GUMBO_TAG_I,
                         GUMBO_TAG_S, GUMBO_TAG_SMALL, GUMBO_TAG_STRIKE, GUMBO_TAG_STRONG, GUMBO_TAG_TT, GUMBO_TAG_U});
        setze(A_ANKER, {GUMBO_TAG_A});
        setze(A_PHRASE, {GUMBO_TAG_SPAN, GUMBO_TAG_ABBR, GUMBO_TAG_ACRONYM, GUMBO_TAG_BDI, GUMBO_TAG_BDO,
                         GUMBO_TAG_CITE, GUMBO_TAG_DATA, GUMBO_TAG_DFN, GUMBO_TAG_DEL, GUMBO_TAG_INS, GUMBO_TAG_KBD,
                         GUMBO_TAG_LABEL, GUMBO_TAG_MARK, GUMBO_TAG_Q, GUMBO_TAG_SAMP, GUMBO_TAG_SUB, GUMBO_TAG_SUP,
                         GUMBO_TAG_TIME, GUMBO_TAG_VAR});
        setze(A_LEER, {GUMBO_TAG_BR, GUMBO_TAG_IMG, GUMBO_TAG_WBR, GUMBO_TAG_INPUT, GUMBO_TAG_AREA, GUMBO_TAG_EMBED,
                       GUMBO_TAG_PARAM, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK});
        setze(A_HR, {GUMBO_TAG_HR});
        setze(A_TABLE, {GUMBO_TAG_TABLE});
        setze(A_TBODY, {GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT});
        setze(A_TR, {GUMBO_TAG_TR});
        setze(A_ZELLE, {GUMBO_TAG_TD, GUMBO_TAG_TH});
        // Every taken kind but formatting, anchor and phrase counts as special. Each taken name
        // goes into the table by linear probing from Platz; 85 names in 256 slots leave empty
        // slots, so Finde's probe always stops.
        for (int t = 0; t <= GUMBO_TAG_LAST; ++t) {
            speziell[t] = art[t] != A_NEIN && art[t] != A_FORMAT && art[t] != A_ANKER && art[t] != A_PHRASE;
            if (art[t] != A_NEIN) {
                std::uint64_t s = 0;
                // gumbo_normalized_tagname gives the lower-case name, the same key LiesName builds
                // from the page in any case.
                for (const char* c = gumbo_normalized_tagname(GumboTag(t)); *c; ++c)
                    s = s << 6 | Zeichencode(*c);
                std::size_t i = Platz(s);
                while (schluessel[i] != 0)
                    i = (i + 1) % schluessel.size();
                schluessel[i] = s;
                tag[i] = GumboTag(t);
            }
        }
    }

    // Our tags by name, the name packed into 6 bits a letter (at most ten
    // letters and digits, case folded): gumbo's own lookup costs more than
    // the rest of a tag.
    static std::uint64_t Zeichencode(char c)
    {
        // Codes run from 1 to 36, never 0 and always below 64, so names of up to ten characters
        // get distinct nonzero keys and 0 can mark an empty slot. Example: "td" packs to 30 << 6 |
        // 14 = 1934.
        if (c >= '0' && c <= '9')
            return std::uint64_t(c - '0' + 1);
        if (c >= 'a' && c <= 'z')
            return std::uint64_t(c - 'a' + 11);
        if (c >= 'A' && c <= 'Z')
            return std::uint64_t(c - 'A' + 11);
        return 0;
    }
    // Multiplies and keeps the top 8 bits, an index from 0 to 255 that fits both arrays.
    static std::size_t Platz(std::uint64_t s) { return std::size_t((s * 0x9E3779B97F4A7C15ull) >> 56); }
    GumboTag Finde(std::uint64_t s) const
    {
        // A miss ends at the first empty slot with GUMBO_TAG_UNKNOWN, which LiesName sends to
        // gumbo.
        for (std::size_t i = Platz(s);; i = (i + 1) % schluessel.size()) {
            if (schluessel[i] == s)
                return tag[i];
            if (schluessel[i] == 0)
                return GUMBO_TAG_UNKNOWN;
        }
    }
    std::array<std::uint64_t, 256> schluessel{};
    std::array<GumboTag, 256> tag{};
};

const TArten& Arten()
{
    // Function-local static: built on first use, then shared by every later page.
    static const TArten a;
    return a;
}

// Byte classes of text: 0 a character, 1 a blank, 2 needs a look
// ('<', '&', non-ASCII, controls, carriage return).
struct TKlassen {
    std::array<std::uint8_t, 256> k{};
    TKlassen()
    {
        // DEL and every byte from 0x80 up are class 2, so the fast loops stop at each UTF-8
        // sequence. CR is class 2 too, but Lauf has removed it before any of them runs.
        for (int c = 0; c < 256; ++c)
            k[c] = c < 0x20 || c >= 0x7F || c == '<' || c == '&' ? 2 : 0;
        for (int c : {' ', '\t', '\n', '\f'})
            k[c] = 1;
    }
};

const std::array<std::uint8_t, 256>& Klassen()
{
    static const TKlassen k;
    return k.k;
}

bool IstLeer(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f';
}

bool IstBuchstabe(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IstZiffer(char c)
{
    return c >= '0' && c <= '9';
}

char Klein(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool GleichOhneFall(const char* s, const char* klein, std::size_t n)
{
    // s is folded to lower case and compared with a pattern that must already be lower case. The
    // caller makes sure n bytes are there.
    for (std::size_t i = 0; i < n; ++i)
        if (Klein(s[i]) != klein[i])
            return false;
    return true;
}

void Utf8Anhaengen(std::string& out, std::uint32_t cp)
{
    // Example: U+00E4 takes the two-byte branch, 0xC0 | 3 and 0x80 | 0x24, that is C3 A4.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Code points gumbo would report or replace: controls, C1 controls,
// noncharacters, and the byte order mark (left to gumbo wherever it is).
bool IstUnerwuenscht(std::uint32_t cp)
{
    // The mask test catches the last two code points of every plane, e.g. U+FFFE, U+FFFF and
    // U+1FFFE.
    return (cp >= 0x7F && cp <= 0x9F) || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE || cp == 0xFEFF;
}

struct TBenannt {
    const char* name;
    std::uint32_t cp;
};

// The named references taken here; each is unambiguous with its ';'.
constexpr TBenannt kBenannt[] = {
    {"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},    {"apos", '\''},   {"nbsp", 0xA0},
    {"auml", 0xE4},   {"ouml", 0xF6},   {"uuml", 0xFC},   {"Auml", 0xC4},   {"Ouml", 0xD6},   {"Uuml", 0xDC},
    {"szlig", 0xDF},  {"euro", 0x20AC}, {"copy", 0xA9},   {"deg", 0xB0},
};

// Only the insertion modes the subset can reach. A token that needs any other mode leads to Aus.
enum class EModus { Initial, VorHtml, VorHead, InHead, NachHead, InBody, InTable, InTableBody, InRow, InCell, NachBody, NachNachBody };

// anfang and laenge cover the raw start tag from '<' to just past '>'; Element keeps them as
// original_tag and end_pos.
struct TTag {
    GumboTag tag;
    EArt art;
    const char* anfang;
    std::size_t laenge;
};

// One entry of the stack of open elements. The tag is kept beside the node so the scope searches
// need not read the node.
struct TOffen {
    GumboNode* knoten;
    GumboTag tag;
};

class TBau {
public:
    // The shared tables are only referenced, so each TBau costs no table building.
    TBau(const char* s, std::size_t n, THTMLSchnellbau::TSpeicher speicher, void* userdata)
        : m_text(s)
        , m_p(s)
        , m_ende(s + n)
        , m_speicher(speicher)
        , m_userdata(userdata)
        , m_art(Arten())
        , m_klasse(Klassen())
    {
    }

    GumboOutput* Lauf();

private:
    // ---- memory, all of it from the caller's callback
    void* Neu(std::size_t n)
    {
        // Rounds up to a multiple of 8 so every piece stays aligned: a 13-byte request takes 16.
        n = (n + 7) & ~std::size_t(7);
        if (n > m_rest) {
            // A request over 128 KiB gets a block of its own size, any other a 512 KiB block. The
            // rest of the old block stays unused, and no block is released here.
            const std::size_t block = n > 128 * 1024 ? n : 512 * 1024;
            m_frei = static_cast<char*>(m_speicher(m_userdata, block));
            if (!m_frei)
                Aus();
            m_rest = block;
        }
        void* p = m_frei;
        m_frei += n;
        m_rest -= n;
        return p;
    }
    GumboNode* Knoten(GumboNodeType typ, std::size_t pos)
    {
        auto* k = static_cast<GumboNode*>(Neu(sizeof(GumboNode)));
        // Zeroing leaves null parents, empty vectors and null strings in every field not set
        // below.
        std::memset(k, 0, sizeof(GumboNode));
        k->type = typ;
        if (typ == GUMBO_NODE_ELEMENT) {
            // Both positions start at the token's start; Element moves end_pos past the tag's '>'.
            k->v.element.start_pos = Pos(pos);
            k->v.element.end_pos = Pos(pos);
        } else if (typ != GUMBO_NODE_DOCUMENT) {
            k->v.text.start_pos = Pos(pos);
        }
        return k;
    }
    char* Kopie(const char* s, std::size_t n)
    {
        // Every copy ends in a NUL, as gumbo's strings are C strings.
        char* t = static_cast<char*>(Neu(n + 1));
        std::memcpy(t, s, n);
        t[n] = 0;
        return t;
    }
    // Line and column stay 0; only the byte offset into m_text is kept.
    static GumboSourcePosition Pos(std::size_t pos) { return GumboSourcePosition{0, 0, unsigned(pos)}; }
    std::size_t Stelle(const char* p) const { return std::size_t(p - m_text); }
    void Fertig(GumboVector& v, std::vector<GumboNode*>& liste)
    {
        // Copies the pointers into the arena and empties liste, so the same depth slot serves the
        // next element at that depth.
        v.length = v.capacity = unsigned(liste.size());
        v.data = nullptr;
        if (!liste.empty()) {
            v.data = static_cast<void**>(Neu(liste.size() * sizeof(void*)));
            std::memcpy(v.data, liste.data(), liste.size() * sizeof(void*));
        }
        liste.clear();
    }

    // ---- tokenizer
    void Text();
    bool LiesText();
    bool Referenz(std::string& out);
    void Utf8(std::string& out);
    void Markup();
    GumboTag LiesName();
    void StartTag();
    void Attribut();
    void EndTag();
    void Kommentar();
    void Doctype();
    void RohText(bool rcdata, bool skript, GumboTag tag);
    void UeberLeer()
    {
        while (m_p < m_ende && IstLeer(*m_p))
            ++m_p;
    }

    // ---- tree
    void Zeichen(const char* s, std::size_t n, bool leer, std::size_t pos);
    void Start(const TTag& t);
    void InBodyStart(const TTag& t);
    void Ende(GumboTag tag);
    void InBodyEnde(GumboTag tag);
    void Kommentarknoten(const char* text, std::size_t n, std::size_t pos);
    void Eof();

    GumboTag Aktuell() const { return m_offen.back().tag; }
    EArt Art(GumboTag t) const { return m_art.art[t]; }
    bool Speziell(GumboTag t) const { return m_art.speziell[t]; }
    GumboNode* Element(GumboTag tag, const TTag* t);
    void Anhaengen(std::size_t tiefe, GumboNode* k)
    {
        std::vector<GumboNode*>& liste = m_kinder[tiefe];
        // The parent is the open element at depth tiefe; the index is the child's place among that
        // parent's children gathered so far.
        k->parent = m_offen[tiefe].knoten;
        k->index_within_parent = liste.size();
        liste.push_back(k);
    }
    void Push(GumboNode* k, GumboTag tag)
    {
        m_offen.push_back({k, tag});
        // m_kinder only grows. A slot left by a popped element was emptied by Fertig and is
        // reused.
        if (m_kinder.size() < m_offen.size())
            m_kinder.emplace_back();
    }
    // An element of the token (or an implied one) at the current node.
    GumboNode* Einfuegen(GumboTag tag, const TTag* t, bool offen)
    {
        // Pending text becomes a node first, so it stands before the new element among the
        // siblings.
        Flush();
        GumboNode* k = Element(tag, t);
        Anhaengen(m_offen.size() - 1, k);
        if (offen)
            Push(k, tag);
        return k;
    }
    void Html(const TTag* t)
    {
        // The html element hangs from the document node, which has no entry in m_offen, so it is
        // attached by hand and becomes depth 0.
        GumboNode* k = Element(GUMBO_TAG_HTML, t);
        k->parent = m_dok;
        k->index_within_parent = m_dokKinder.size();
        m_dokKinder.push_back(k);
        Push(k, GUMBO_TAG_HTML);
        m_root = k;
    }
    void Pop()
    {
        // Flushing first puts text still pending into the element being closed before its children
        // are fixed.
        Flush();
        Fertig(m_offen.back().knoten->v.element.children, m_kinder[m_offen.size() - 1]);
        m_offen.pop_back();
    }
    // One step of the modes before the body where the page leaves out what
    // comes next: the html, the head, the head's end, the body, each as
    // gumbo implies it. Every kind of token takes this step alike.
    void Ausgelassen()
    {
        // Callers loop and give the same token again after each step. Text before any tag passes
        // Initial, then gets an implied html, head, head end and body, and lands in the body.
        switch (m_modus) {
        case EModus::Initial:
            m_modus = EModus::VorHtml;
            return;
        case EModus::VorHtml:
            Html(nullptr);
            m_modus = EModus::VorHead;
            return;
        case EModus::VorHead:
            Einfuegen(GUMBO_TAG_HEAD, nullptr, true);
            m_modus = EModus::InHead;
            return;
        case EModus::InHead:
            Pop();
            m_modus = EModus::NachHead;
            return;
        case EModus::NachHead:
            Einfuegen(GUMBO_TAG_BODY, nullptr, true);
            m_modus = EModus::InBody;
            return;
        default:
            return;
        }
    }
    void PopBis(GumboTag a, GumboTag b)
    {
        // Pops up to and including the innermost td or th. ZelleSchliessen calls it only in the
        // cell mode, where one is open.
        while (true) {
            const GumboTag t = Aktuell();
            Pop();
            if (t == a || t == b)
                return;
        }
    }
    void Puffer(const char* s, std::size_t n, bool leer, std::size_t pos)
    {
        // An empty piece changes nothing, so it cannot fix the position of a later one.
        if (n == 0)
            return;
        if (m_puffer.empty()) {
            // The first piece fixes the node's position. One non-blank piece makes the whole node
            // text: "  " then "x" gives one TEXT node.
            m_pufferPos = pos;
            m_pufferText = false;
        }
        m_puffer.append(s, n);
        m_pufferText |= !leer;
    }
    void Flush();

    static constexpr std::size_t kKeins = std::size_t(-1);
    // Finde's boundaries stand in for button scope here, since button is not among the taken tags.
    bool PInButtonScope() const { return Finde(GUMBO_TAG_P, false) != kKeins; }
    void SchliesseP()
    {
        const std::size_t i = Finde(GUMBO_TAG_P, false);
        if (i != kKeins)
            SchliesseBis(i);
    }
    std::size_t Finde(GumboTag tag, bool listenScope) const;
    bool InTableScope(GumboTag tag) const;
    std::size_t UeberschriftInScope() const;
    void SchliesseBis(std::size_t i);
    bool AnkerOffen() const;
    void Listenpunkt(GumboTag a, GumboTag b);
    void AndereEnde(GumboTag tag);
    void FormatEnde(GumboTag tag);
    void ZelleSchliessen() { PopBis(GUMBO_TAG_TD, GUMBO_TAG_TH); }
    void ModusNachTabelle();

    // Lauf points m_text at a CR-free copy when the page holds a CR; every offset counts from it.
    const char* m_text;
    const char* m_p;
    const char* m_ende;
    THTMLSchnellbau::TSpeicher m_speicher;
    void* m_userdata;
    // The unused rest of the current arena block.
    char* m_frei = nullptr;
    std::size_t m_rest = 0;
    const TArten& m_art;
    const std::array<std::uint8_t, 256>& m_klasse;

    EModus m_modus = EModus::Initial;
    GumboNode* m_dok = nullptr;
    GumboNode* m_root = nullptr;
    // Set only by "<!doctype html>" as the first token; it decides the quirks mode written at the
    // end.
    bool m_doctype = false;
    std::vector<TOffen> m_offen;
    std::vector<std::vector<GumboNode*>> m_kinder;   // children so far, per depth of the open elements
    std::vector<GumboNode*> m_dokKinder;
    std::vector<GumboAttribute*> m_attr;             // of the start tag being read

    std::string m_lauf;      // the characters of one run between tags, decoded
    // The decoded value of the attribute being read.
    std::string m_wert;
    std::string m_puffer;    // characters for the next text node
    std::size_t m_pufferPos = 0;
    bool m_pufferText = false;
};

// ---------------------------------------------------------------- tokenizer

// The characters up to the next '<' into m_lauf; true when all are blanks.
bool TBau::LiesText()
{
    m_lauf.clear();
    bool zeichen = false;
    while (m_p < m_ende) {
        const char* q = m_p;
        unsigned k = 0;
        // The inner loop takes plain characters and blanks in one go; zeichen notes any non-blank
        // among them.
        while (q < m_ende && (k = m_klasse[std::uint8_t(*q)]) < 2) {
            zeichen |= k == 0;
            ++q;
        }
        m_lauf.append(m_p, std::size_t(q - m_p));
        m_p = q;
        if (q == m_ende || *q == '<')
            break;
        if (*q == '&')
            zeichen |= !Referenz(m_lauf);
        else if (std::uint8_t(*q) >= 0x80) {
            Utf8(m_lauf);
            zeichen = true;
        } else
            Aus();
    }
    return !zeichen;
}

// A character reference at m_p, decoded into out; true when it is a blank.
bool TBau::Referenz(std::string& out)
{
    const char* q = m_p + 1;
    if (q < m_ende && *q == '#') {
        ++q;
        const bool hex = q < m_ende && (*q == 'x' || *q == 'X');
        if (hex)
            ++q;
        std::uint32_t cp = 0;
        const char* ziffern = q;
        while (q < m_ende) {
            const char c = *q;
            int z;
            if (IstZiffer(c))
                z = c - '0';
            else if (hex && Klein(c) >= 'a' && Klein(c) <= 'f')
                z = Klein(c) - 'a' + 10;
            else
                break;
            cp = cp * (hex ? 16 : 10) + std::uint32_t(z);
            // Checked after each digit, so a long run of digits cannot overflow cp.
            if (cp > 0x10FFFF)
                Aus();
            ++q;
        }
        // The ';' is required; "&#228" without it goes to gumbo.
        if (q == ziffern || q >= m_ende || *q != ';')
            Aus();
        // Example: "&#xE4;" gives 0xE4, appended as C3 A4. "&#13;" is a control and goes to gumbo.
        if ((cp < 0x20 && cp != '\t' && cp != '\n') || (cp >= 0xD800 && cp <= 0xDFFF) || IstUnerwuenscht(cp))
            Aus();
        Utf8Anhaengen(out, cp);
        m_p = q + 1;
        return cp == ' ' || cp == '\t' || cp == '\n';
    }
    const char* name = q;
    while (q < m_ende && (IstBuchstabe(*q) || IstZiffer(*q)))
        ++q;
    if (q >= m_ende || *q != ';')
        Aus();
    const std::size_t n = std::size_t(q - name);
    for (const TBenannt& b : kBenannt) {
        // Names match in full and by case, so "&Amp;" or "&ampx;" finds no entry and reaches the
        // Aus below.
        if (std::strlen(b.name) == n && std::memcmp(b.name, name, n) == 0) {
            Utf8Anhaengen(out, b.cp);
            m_p = q + 1;
            // A named reference never counts as a blank, not even &nbsp;.
            return false;
        }
    }
    Aus();
}

// One UTF-8 sequence at m_p, checked, into out.
void TBau::Utf8(std::string& out)
{
    const auto b = [&](std::ptrdiff_t i) { return std::uint8_t(m_p[i]); };
    const std::uint8_t c = b(0);
    int n;
    std::uint32_t cp;
    std::uint8_t min = 0x80;
    std::uint8_t max = 0xBF;
    // Lead bytes C0, C1 and F5 up, and bare continuation bytes, reach the else branch and go to
    // gumbo.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
        // The narrowed ranges for the second byte rule out overlong forms after E0 and F0,
        // surrogates after ED and code points above U+10FFFF after F4.
        if (c == 0xE0)
            min = 0xA0;
        if (c == 0xED)
            max = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
        if (c == 0xF0)
            min = 0x90;
        if (c == 0xF4)
            max = 0x8F;
    } else {
        Aus();
    }
    // The whole sequence must lie inside the page before any byte after the lead is read.
    if (m_ende - m_p < n)
        Aus();
    for (int i = 1; i < n; ++i) {
        const std::uint8_t f = b(i);
        if (f < (i == 1 ? min : 0x80) || f > (i == 1 ? max : 0xBF))
            Aus();
        cp = (cp << 6) | (f & 0x3F);
    }
    if (IstUnerwuenscht(cp))
        Aus();
    // The bytes are copied as they stand, not encoded anew.
    out.append(m_p, std::size_t(n));
    m_p += n;
}

void TBau::Text()
{
    // The run's offset is taken before LiesText moves m_p.
    const std::size_t pos = Stelle(m_p);
    const bool leer = LiesText();
    Zeichen(m_lauf.data(), m_lauf.size(), leer, pos);
}

void TBau::Markup()
{
    if (m_ende - m_p < 2)
        Aus();
    const char c = m_p[1];
    if (c == '!') {
        // "<!doctype" is nine bytes, compared without case. "<!" before anything else, a '<' at
        // the page's end, or '<' before a non-letter goes to gumbo.
        if (m_ende - m_p >= 4 && m_p[2] == '-' && m_p[3] == '-')
            Kommentar();
        else if (m_ende - m_p >= 9 && GleichOhneFall(m_p + 2, "doctype", 7))
            Doctype();
        else
            Aus();
    } else if (c == '/') {
        EndTag();
    } else if (IstBuchstabe(c)) {
        StartTag();
    } else {
        Aus();
    }
}

// A tag's name at m_p: letters and digits, one of the tags taken here.
GumboTag TBau::LiesName()
{
    std::uint64_t s = 0;
    std::size_t n = 0;
    while (m_p < m_ende) {
        const std::uint64_t c = TArten::Zeichencode(*m_p);
        if (c == 0)
            break;
        // Ten 6-bit codes fill 60 of the key's 64 bits; a longer name is none of the taken tags.
        if (++n > 10)
            Aus();
        s = s << 6 | c;
        ++m_p;
    }
    // The name must end at a blank, '/' or '>'; "<div-x>" or a name at the page's end goes to
    // gumbo.
    if (m_p >= m_ende || !(IstLeer(*m_p) || *m_p == '/' || *m_p == '>'))
        Aus();
    const GumboTag tag = m_art.Finde(s);
    if (tag >= GUMBO_TAG_UNKNOWN || Art(tag) == A_NEIN)
        Aus();
    return tag;
}

void TBau::StartTag()
{
    // anfang stays at '<' for the element's position and original_tag while m_p moves past it.
    const char* anfang = m_p++;
    const GumboTag tag = LiesName();
    // m_attr collects this tag's attributes; Element copies them when the node is made.
    m_attr.clear();
    bool selbst = false;
    while (true) {
        UeberLeer();
        if (m_p >= m_ende)
            Aus();
        if (*m_p == '>') {
            ++m_p;
            break;
        }
        if (*m_p == '/') {
            if (m_ende - m_p < 2 || m_p[1] != '>')
                Aus();
            selbst = true;
            m_p += 2;
            break;
        }
        Attribut();
    }
    const EArt art = Art(tag);
    // A slash on any other element is a mistake gumbo reports.
    if (selbst && art != A_LEER && art != A_HR && art != A_KOPFLEER)
        Aus();
    const TTag t{tag, art, anfang, std::size_t(m_p - anfang)};
    Start(t);
}

void TBau::Attribut()
{
    const char* name = m_p;
    while (m_p < m_ende) {
        const char c = *m_p;
        // Only letters, digits and "-_:." may form a name; any other character goes to gumbo.
        if (IstBuchstabe(c) || IstZiffer(c) || c == '-' || c == '_' || c == ':' || c == '.')
            ++m_p;
        else if (IstLeer(c) || c == '/' || c == '>' || c == '=')
            break;
        else
            Aus();
    }
    const std::size_t nameLaenge = std::size_t(m_p - name);
    if (nameLaenge == 0 || m_p >= m_ende)
        Aus();
    auto* a = static_cast<GumboAttribute*>(Neu(sizeof(GumboAttribute)));
    std::memset(a, 0, sizeof(GumboAttribute));
    a->attr_namespace = GUMBO_ATTR_NAMESPACE_NONE;
    char* klein = Kopie(name, nameLaenge);
    // The name is stored folded to lower case, the raw spelling in original_name.
    for (std::size_t i = 0; i < nameLaenge; ++i)
        klein[i] = Klein(klein[i]);
    a->name = klein;
    a->original_name = {name, nameLaenge};
    a->name_start = Pos(Stelle(name));
    a->name_end = Pos(Stelle(m_p));
    for (const GumboAttribute* b : m_attr)
        if (std::strcmp(b->name, klein) == 0)
            Aus();
    const char* nachName = m_p;
    UeberLeer();
    if (m_p >= m_ende || *m_p != '=') {
        // Without a value; what follows is read as the next attribute.
        m_p = nachName;
        a->value = Kopie("", 0);
        a->original_value = {nachName, 0};
        a->value_start = a->value_end = Pos(Stelle(nachName));
        m_attr.push_back(a);
        return;
    }
    ++m_p;
    UeberLeer();
    // A missing value after '=', as in "a= >" or "a=" at the page's end, goes to gumbo.
    if (m_p >= m_ende || *m_p == '>')
        Aus();
    const char* wert = m_p;
    m_wert.clear();
    const char quote = *m_p;
    if (quote == '"' || quote == '\'') {
        ++m_p;
        while (true) {
            if (m_p >= m_ende)
                Aus();
            const char c = *m_p;
            if (c == quote) {
                ++m_p;
                break;
            }
            // Inside quotes '<' is plain text, while references and UTF-8 are decoded and controls
            // go to gumbo. Referenz's blank flag is not needed here.
            if (c == '&')
                Referenz(m_wert);
            else if (std::uint8_t(c) >= 0x80)
                Utf8(m_wert);
            else if (m_klasse[std::uint8_t(c)] < 2 || c == '<')
                m_wert += *m_p++;
            else
                Aus();
        }
        // A blank, '/' or '>' must follow the closing quote; 'a="x"b' goes to gumbo.
        if (m_p >= m_ende || !(IstLeer(*m_p) || *m_p == '/' || *m_p == '>'))
            Aus();
    } else {
        while (true) {
            if (m_p >= m_ende)
                Aus();
            const char c = *m_p;
            if (IstLeer(c) || c == '>')
                break;
            // Quotes, '<', '=' and '`' in an unquoted value go to gumbo. '/' is kept, so href=/a/b
            // reads "/a/b".
            if (c == '"' || c == '\'' || c == '<' || c == '=' || c == '`')
                Aus();
            if (c == '&')
                Referenz(m_wert);
            else if (std::uint8_t(c) >= 0x80)
                Utf8(m_wert);
            else if (m_klasse[std::uint8_t(c)] == 0)
                m_wert += *m_p++;
            else
                Aus();
        }
    }
    a->value = Kopie(m_wert.data(), m_wert.size());
    // original_value spans the raw value with its quotes; value holds the decoded text.
    a->original_value = {wert, std::size_t(m_p - wert)};
    a->value_start = Pos(Stelle(wert));
    a->value_end = Pos(Stelle(m_p));
    m_attr.push_back(a);
}

void TBau::EndTag()
{
    m_p += 2;
    // "</" must be followed by a letter; "</>" and "</ div>" go to gumbo.
    if (m_p >= m_ende || !IstBuchstabe(*m_p))
        Aus();
    const GumboTag tag = LiesName();
    // Blanks may stand before '>', attributes may not.
    UeberLeer();
    if (m_p >= m_ende || *m_p != '>')
        Aus();
    ++m_p;
    Ende(tag);
}

void TBau::Kommentar()
{
    // pos is at '<', so original_text can cover the whole comment.
    const std::size_t pos = Stelle(m_p);
    m_p += 4;
    const char* inhalt = m_p;
    // "<!-->" and "<!--->" end at once, with an error.
    if (m_p < m_ende && *m_p == '>')
        Aus();
    if (m_ende - m_p >= 2 && m_p[0] == '-' && m_p[1] == '>')
        Aus();
    const char* e = inhalt;
    // Finds the first "--" after the opening; none before the page's end goes to gumbo.
    while (true) {
        e = static_cast<const char*>(std::memchr(e, '-', std::size_t(m_ende - e)));
        if (!e || m_ende - e < 2)
            Aus();
        if (e[1] == '-')
            break;
        ++e;
    }
    // "--" inside a comment, "--!>" and the like: gumbo's business.
    if (m_ende - e < 3 || e[2] != '>')
        Aus();
    m_lauf.clear();
    while (m_p < e) {
        const char c = *m_p;
        if (std::uint8_t(c) >= 0x80) {
            Utf8(m_lauf);
            continue;
        }
        // "<!" inside a comment: the nested-comment states are gumbo's.
        if (c == '<' && m_p + 1 < e && m_p[1] == '!')
            Aus();
        // Controls and DEL go to gumbo; '<' and '&' are class 2 but plain text in a comment.
        if (m_klasse[std::uint8_t(c)] == 2 && c != '<' && c != '&')
            Aus();
        m_lauf += c;
        ++m_p;
    }
    if (m_p != e)
        Aus();
    m_p = e + 3;
    Kommentarknoten(m_lauf.data(), m_lauf.size(), pos);
}

void TBau::Doctype()
{
    // A doctype after any other token goes to gumbo.
    if (m_modus != EModus::Initial)
        Aus();
    m_p += 9;
    if (m_p >= m_ende || !IstLeer(*m_p))
        Aus();
    UeberLeer();
    // Only the bare form is taken, in any case and with blanks before '>'. A public or system
    // identifier goes to gumbo.
    if (m_ende - m_p < 4 || !GleichOhneFall(m_p, "html", 4))
        Aus();
    m_p += 4;
    UeberLeer();
    if (m_p >= m_ende || *m_p != '>')
        Aus();
    ++m_p;
    m_doctype = true;
    // Sets the mode Initial's implied step would give.
    m_modus = EModus::VorHtml;
}

// The text of a title, style or script up to its end tag, into the element
// just opened, which it closes.
void TBau::RohText(bool rcdata, bool skript, GumboTag tag)
{
    // The normalized name is lower case, as GleichOhneFall needs for the end-tag match.
    const char* name = gumbo_normalized_tagname(tag);
    const std::size_t nl = std::strlen(name);
    const std::size_t pos = Stelle(m_p);
    m_lauf.clear();
    bool zeichen = false;
    while (true) {
        const char* q = m_p;
        unsigned k = 0;
        // In style and script '&' is plain text and counts as a character, since its class is 2.
        // In a title it ends the run and starts a reference.
        while (q < m_ende && ((k = m_klasse[std::uint8_t(*q)]) < 2 || (*q == '&' && !rcdata))) {
            zeichen |= k != 1;
            ++q;
        }
        m_lauf.append(m_p, std::size_t(q - m_p));
        m_p = q;
        if (m_p >= m_ende)
            Aus();
        const char c = *m_p;
        if (c == '<') {
            // "<!--" in a script leads into the script-data escape states, which are gumbo's.
            if (skript && m_ende - m_p >= 4 && std::memcmp(m_p, "<!--", 4) == 0)
                Aus();
            // The size check keeps the byte after the name inside the page. "</style >" ends the
            // element; in "</styles>" the '<' stays text.
            if (std::size_t(m_ende - m_p) > nl + 2 && m_p[1] == '/' && GleichOhneFall(m_p + 2, name, nl)) {
                const char* e = m_p + 2 + nl;
                if (IstLeer(*e) || *e == '/' || *e == '>') {
                    while (e < m_ende && IstLeer(*e))
                        ++e;
                    if (e >= m_ende || *e != '>')
                        Aus();
                    m_p = e + 1;
                    break;
                }
            }
            m_lauf += '<';
            zeichen = true;
            ++m_p;
        } else if (c == '&') {
            zeichen |= !Referenz(m_lauf);
        } else if (std::uint8_t(c) >= 0x80) {
            Utf8(m_lauf);
            zeichen = true;
        } else {
            Aus();
        }
    }
    // The text goes into the buffer while the element is still open, so Pop's Flush makes it the
    // element's child.
    Puffer(m_lauf.data(), m_lauf.size(), !zeichen, pos);
    Pop();
}

// ---------------------------------------------------------------- tree

GumboNode* TBau::Element(GumboTag tag, const TTag* t)
{
    // An implied element sits at the current reading position and keeps an empty original_tag and
    // no attributes.
    GumboNode* k = Knoten(GUMBO_NODE_ELEMENT, t ? Stelle(t->anfang) : Stelle(m_p));
    k->parse_flags = t ? GUMBO_INSERTION_NORMAL : GumboParseFlags(GUMBO_INSERTION_BY_PARSER | GUMBO_INSERTION_IMPLIED);
    GumboElement& e = k->v.element;
    e.tag = tag;
    e.tag_namespace = GUMBO_NAMESPACE_HTML;
    if (t) {
        e.original_tag = {t->anfang, t->laenge};
        e.end_pos = Pos(Stelle(t->anfang + t->laenge));
        // An element without attributes keeps the zeroed vector.
        e.attributes.length = e.attributes.capacity = unsigned(m_attr.size());
        if (!m_attr.empty()) {
            e.attributes.data = static_cast<void**>(Neu(m_attr.size() * sizeof(void*)));
            std::memcpy(e.attributes.data, m_attr.data(), m_attr.size() * sizeof(void*));
        }
    }
    return k;
}

void TBau::Flush()
{
    if (m_puffer.empty())
        return;
    // Text with no open element to hold it goes to gumbo.
    if (m_offen.empty())
        Aus();
    GumboNode* k = Knoten(m_pufferText ? GUMBO_NODE_TEXT : GUMBO_NODE_WHITESPACE, m_pufferPos);
    k->v.text.text = Kopie(m_puffer.data(), m_puffer.size());
    // original_text points at the run's start with length 0.
    k->v.text.original_text = {m_text + m_pufferPos, 0};
    Anhaengen(m_offen.size() - 1, k);
    m_puffer.clear();
}

void TBau::Kommentarknoten(const char* text, std::size_t n, std::size_t pos)
{
    GumboNode* k = Knoten(GUMBO_NODE_COMMENT, pos);
    k->v.text.text = Kopie(text, n);
    // n is the raw length too, since a comment's bytes are copied unchanged; adding "<!--" and
    // "-->" gives n + 7, e.g. "<!-- x -->" with n = 3 is 10 bytes.
    k->v.text.original_text = {m_text + pos, n + 7};
    // Before html and after "</html>" a comment becomes a child of the document, after "</body>" a
    // child of html at depth 0, elsewhere of the current node. Each branch flushes first, so
    // pending text stays before the comment.
    switch (m_modus) {
    case EModus::Initial:
    case EModus::VorHtml:
    case EModus::NachNachBody:
        Flush();
        k->parent = m_dok;
        k->index_within_parent = m_dokKinder.size();
        m_dokKinder.push_back(k);
        return;
    case EModus::NachBody:
        Flush();
        Anhaengen(0, k);
        return;
    default:
        Flush();
        Anhaengen(m_offen.size() - 1, k);
        return;
    }
}

// The characters of one run, as the insertion modes take them.
void TBau::Zeichen(const char* s, std::size_t n, bool leer, std::size_t pos)
{
    const auto fuehrendeLeere = [&] {
        std::size_t i = 0;
        while (i < n && IstLeer(s[i]))
            ++i;
        return i;
    };
    // The loop runs again after each Ausgelassen step with the leading blanks already removed.
    while (n > 0) {
        switch (m_modus) {
        case EModus::Initial:
        case EModus::VorHtml:
        case EModus::VorHead: {
            const std::size_t i = fuehrendeLeere();   // ignored
            s += i;
            n -= i;
            pos += i;
            if (n == 0)
                return;
            Ausgelassen();
            break;
        }
        case EModus::InHead:
        case EModus::NachHead: {
            const std::size_t i = fuehrendeLeere();
            // Leading blanks stay in the head, or after it in html. The first non-blank then
            // closes the head and opens the body.
            Puffer(s, i, true, pos);
            s += i;
            n -= i;
            pos += i;
            if (n == 0)
                return;
            // The rest now starts with a non-blank, so it is no longer a blank run.
            leer = false;
            Ausgelassen();
            break;
        }
        case EModus::InBody:
        case EModus::InCell:
            if (m_puffer.empty() && s == m_lauf.data() && n == m_lauf.size()) {
                // The whole run: taken over without a copy.
                m_puffer.swap(m_lauf);
                m_pufferPos = pos;
                m_pufferText = !leer;
                return;
            }
            Puffer(s, n, leer, pos);
            return;
        case EModus::InTable:
        case EModus::InTableBody:
        case EModus::InRow:
        case EModus::NachBody:
        case EModus::NachNachBody:
            // Text in a table goes before it; after the body it reopens it.
            if (!leer)
                Aus();
            Puffer(s, n, true, pos);
            return;
        }
    }
}

void TBau::Start(const TTag& t)
{
    const GumboTag tag = t.tag;
    // Each break runs the switch again for the same token in the mode just set; each return means
    // the token is placed.
    while (true) {
        switch (m_modus) {
        case EModus::Initial:
            Ausgelassen();
            break;
        case EModus::VorHtml:
            if (tag == GUMBO_TAG_HTML) {
                Html(&t);
                m_modus = EModus::VorHead;
                return;
            }
            Ausgelassen();
            break;
        case EModus::VorHead:
            if (tag == GUMBO_TAG_HTML)
                Aus();
            if (tag == GUMBO_TAG_HEAD) {
                Einfuegen(tag, &t, true);
                m_modus = EModus::InHead;
                return;
            }
            Ausgelassen();
            break;
        case EModus::InHead:
            if (tag == GUMBO_TAG_HTML || tag == GUMBO_TAG_HEAD)
                Aus();
            // meta, link and base are void: inserted but not pushed.
            if (t.art == A_KOPFLEER) {
                Einfuegen(tag, &t, false);
                return;
            }
            if (t.art == A_ROH || t.art == A_TITEL) {
                Einfuegen(tag, &t, true);
                RohText(t.art == A_TITEL, tag == GUMBO_TAG_SCRIPT, tag);
                return;
            }
            Ausgelassen();
            break;
        case EModus::NachHead:
            if (tag == GUMBO_TAG_BODY) {
                Einfuegen(tag, &t, true);
                m_modus = EModus::InBody;
                return;
            }
            // Head elements after the head go back into it.
            if (t.art == A_HTML || t.art == A_HEAD || t.art == A_KOPFLEER || t.art == A_ROH || t.art == A_TITEL)
                Aus();
            Ausgelassen();
            break;
        case EModus::InBody:
            InBodyStart(t);
            return;
        case EModus::InCell:
            // A new cell, row or section start closes the open cell and is taken again in the row
            // mode: "<td>a<td>b" gives two sibling cells.
            if (t.art == A_ZELLE || t.art == A_TR || t.art == A_TBODY) {
                ZelleSchliessen();
                m_modus = EModus::InRow;
                break;
            }
            InBodyStart(t);
            return;
        case EModus::InTable:
            if (Aktuell() != GUMBO_TAG_TABLE)
                Aus();
            if (t.art == A_TBODY) {
                Einfuegen(tag, &t, true);
                m_modus = EModus::InTableBody;
                return;
            }
            // A row or cell straight in a table implies a tbody and is taken again: "<table><tr>"
            // gives table, tbody, tr.
            if (t.art == A_TR || t.art == A_ZELLE) {
                Einfuegen(GUMBO_TAG_TBODY, nullptr, true);
                m_modus = EModus::InTableBody;
                break;
            }
            Aus();
        case EModus::InTableBody:
            if (Art(Aktuell()) != A_TBODY)
                Aus();
            if (t.art == A_TR) {
                Einfuegen(tag, &t, true);
                m_modus = EModus::InRow;
                return;
            }
            if (t.art == A_ZELLE) {
                // A cell straight in a section implies a tr the same way.
                Einfuegen(GUMBO_TAG_TR, nullptr, true);
                m_modus = EModus::InRow;
                break;
            }
            // A second section start closes the open one first, so "<thead><tbody>" gives sibling
            // sections.
            if (t.art == A_TBODY) {
                Pop();
                m_modus = EModus::InTable;
                break;
            }
            Aus();
        case EModus::InRow:
            if (Aktuell() != GUMBO_TAG_TR)
                Aus();
            if (t.art == A_ZELLE) {
                Einfuegen(tag, &t, true);
                m_modus = EModus::InCell;
                return;
            }
            // A tr or section start in a row closes the row and is taken again in the section
            // mode.
            if (t.art == A_TR || t.art == A_TBODY) {
                Pop();
                m_modus = EModus::InTableBody;
                break;
            }
            Aus();
        case EModus::NachBody:
        case EModus::NachNachBody:
            Aus();
        }
    }
}

void TBau::InBodyStart(const TTag& t)
{
    const GumboTag tag = t.tag;
    switch (t.art) {
    case A_NEIN:
    case A_HTML:
    case A_HEAD:
    case A_BODY:
        Aus();
    // Head elements met in the body are inserted where they stand.
    case A_KOPFLEER:
    case A_LEER:
        Einfuegen(tag, &t, false);
        return;
    case A_ROH:
    case A_TITEL:
        Einfuegen(tag, &t, true);
        RohText(t.art == A_TITEL, tag == GUMBO_TAG_SCRIPT, tag);
        return;
    case A_BLOCK:
        SchliesseP();
        Einfuegen(tag, &t, true);
        return;
    case A_UEBER:
        SchliesseP();
        if (Art(Aktuell()) == A_UEBER)
            Pop();   // headings do not nest
        Einfuegen(tag, &t, true);
        return;
    case A_PRE:
        SchliesseP();
        Einfuegen(tag, &t, true);
        // A line end right after the tag is no part of the text; one written
        // as a reference would be neither.
        if (m_p < m_ende && *m_p == '\n')
            ++m_p;
        else if (m_p < m_ende && *m_p == '&')
            Aus();
        return;
    case A_LI:
        Listenpunkt(GUMBO_TAG_LI, GUMBO_TAG_LI);
        SchliesseP();
        Einfuegen(tag, &t, true);
        return;
    case A_DDDT:
        Listenpunkt(GUMBO_TAG_DD, GUMBO_TAG_DT);
        SchliesseP();
        Einfuegen(tag, &t, true);
        return;
    case A_ANKER:
        // An a inside an open a calls for the adoption agency, which is gumbo's.
        if (AnkerOffen())
            Aus();
        Einfuegen(tag, &t, true);
        return;
    case A_FORMAT:
    case A_PHRASE:
        Einfuegen(tag, &t, true);
        return;
    case A_HR:
        SchliesseP();
        Einfuegen(tag, &t, false);
        return;
    case A_TABLE:
        // A table closes an open p only outside quirks mode.
        if (PInButtonScope())
            Aus();
        Einfuegen(tag, &t, true);
        m_modus = EModus::InTable;
        return;
    case A_TBODY:
    case A_TR:
    case A_ZELLE:
        return;   // outside a table: ignored
    }
}

void TBau::Ende(GumboTag tag)
{
    const EArt art = Art(tag);
    // These four end tags are the only ones the modes before the body act on; any other is ignored
    // there or goes to gumbo.
    const bool kopfEnde = tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_BODY || tag == GUMBO_TAG_HTML || tag == GUMBO_TAG_BR;
    while (true) {
        switch (m_modus) {
        case EModus::Initial:
            Ausgelassen();
            break;
        case EModus::VorHtml:
        case EModus::VorHead:
            if (!kopfEnde)
                return;   // ignored
            Ausgelassen();
            break;
        case EModus::InHead:
            if (!kopfEnde)
                Aus();
            Ausgelassen();
            // "</head>" only ends the head. "</body>", "</html>" or "</br>" in the head close it
            // and are taken again.
            if (tag == GUMBO_TAG_HEAD)
                return;
            break;
        case EModus::NachHead:
            if (!kopfEnde || tag == GUMBO_TAG_HEAD)
                Aus();
            Ausgelassen();
            break;
        case EModus::InBody:
            InBodyEnde(tag);
            return;
        case EModus::InCell:
            // A cell end outside table scope goes to gumbo; in scope it closes the cell, leaving
            // the row mode.
            if (art == A_ZELLE) {
                if (!InTableScope(tag))
                    Aus();
                ZelleSchliessen();
                m_modus = EModus::InRow;
                return;
            }
            // A table, section or row end in a cell closes the cell and is taken again. "</table>"
            // then closes the row, the section and the table in turn.
            if (art == A_TABLE || art == A_TBODY || art == A_TR) {
                if (!InTableScope(tag))
                    Aus();
                ZelleSchliessen();
                m_modus = EModus::InRow;
                break;
            }
            if (tag == GUMBO_TAG_BODY || tag == GUMBO_TAG_HTML)
                Aus();
            InBodyEnde(tag);
            return;
        case EModus::InRow:
            if (Aktuell() != GUMBO_TAG_TR)
                Aus();
            if (tag == GUMBO_TAG_TR) {
                Pop();
                m_modus = EModus::InTableBody;
                return;
            }
            // Closing the row lets the section mode take the same end tag.
            if (art == A_TABLE || (art == A_TBODY && InTableScope(tag))) {
                Pop();
                m_modus = EModus::InTableBody;
                break;
            }
            Aus();
        case EModus::InTableBody:
            if (Art(Aktuell()) != A_TBODY)
                Aus();
            // Only the end tag of the open section's own name closes it.
            if (tag == Aktuell()) {
                Pop();
                m_modus = EModus::InTable;
                return;
            }
            if (art == A_TABLE) {
                Pop();
                m_modus = EModus::InTable;
                break;
            }
            Aus();
        case EModus::InTable:
            if (tag != GUMBO_TAG_TABLE || Aktuell() != GUMBO_TAG_TABLE)
                Aus();
            // The new mode fits what encloses the table, e.g. InCell for a table nested in a cell.
            Pop();
            ModusNachTabelle();
            return;
        case EModus::NachBody:
            if (tag != GUMBO_TAG_HTML)
                Aus();
            m_modus = EModus::NachNachBody;
            return;
        case EModus::NachNachBody:
            Aus();
        }
    }
}

void TBau::InBodyEnde(GumboTag tag)
{
    switch (Art(tag)) {
    case A_BODY:
    case A_HTML:
        // The body stays open: what follows, blanks and comments, is placed
        // as gumbo places it.
        if (Aktuell() != GUMBO_TAG_BODY)
            Aus();
        // "</html>" in the body goes straight to the after-after-body mode.
        m_modus = tag == GUMBO_TAG_BODY ? EModus::NachBody : EModus::NachNachBody;
        return;
    case A_LEER:
        if (tag == GUMBO_TAG_BR)
            Aus();   // </br> is a <br>
        AndereEnde(tag);
        return;
    case A_BLOCK:
    case A_PRE:
    case A_DDDT:
    case A_LI: {
        // li searches list-item scope, which also stops at ol and ul; the other tags search the
        // default scope.
        const std::size_t i = Finde(tag, tag == GUMBO_TAG_LI);
        if (i == kKeins) {
            if (tag == GUMBO_TAG_P)
                Aus();   // </p> alone makes an empty p
            return;      // ignored
        }
        SchliesseBis(i);
        return;
    }
    case A_UEBER: {
        // Any heading end closes the innermost open heading of any level; a different level, as in
        // "<h2>x</h3>", goes to gumbo.
        const std::size_t i = UeberschriftInScope();
        if (i == kKeins)
            return;
        if (m_offen[i].tag != tag)
            Aus();
        SchliesseBis(i);
        return;
    }
    case A_FORMAT:
    case A_ANKER:
        FormatEnde(tag);
        return;
    default:
        AndereEnde(tag);
        return;
    }
}

void TBau::Eof()
{
    while (true) {
        switch (m_modus) {
        case EModus::Initial:
        case EModus::VorHtml:
        case EModus::VorHead:
        case EModus::InHead:
        case EModus::NachHead:
            Ausgelassen();
            break;
        // In the body or a table mode every open element is popped, innermost first, which fixes
        // each node's children; html is popped last.
        default:
            while (!m_offen.empty())
                Pop();
            return;
        }
    }
}

// Scopes end at html, table, td and th among the elements taken here (the
// others that end them, button, caption, applet..., are left to gumbo).
std::size_t TBau::Finde(GumboTag tag, bool listenScope) const
{
    // Searches from the innermost open element outwards and returns its index in m_offen, or
    // kKeins.
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        const GumboTag t = m_offen[i].tag;
        if (t == tag)
            return i;
        if (t == GUMBO_TAG_HTML || t == GUMBO_TAG_TABLE || t == GUMBO_TAG_TD || t == GUMBO_TAG_TH)
            return kKeins;
        if (listenScope && (t == GUMBO_TAG_OL || t == GUMBO_TAG_UL))
            return kKeins;
    }
    return kKeins;
}

// Closes the open elements down to the one at i, as the standard's implied
// end tags and "pop until" do. A formatting element among them would stay
// in the list of active formatting elements and come back later: gumbo's.
void TBau::SchliesseBis(std::size_t i)
{
    for (std::size_t j = i + 1; j < m_offen.size(); ++j) {
        const EArt a = Art(m_offen[j].tag);
        if (a == A_FORMAT || a == A_ANKER)
            Aus();
    }
    // The element at i is popped too: with html, body, div, p open and i = 2, both p and div
    // close.
    while (m_offen.size() > i)
        Pop();
}

bool TBau::InTableScope(GumboTag tag) const
{
    // Cells do not bound this scope, so a cell's end tag finds its own cell from any element
    // inside it.
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        const GumboTag t = m_offen[i].tag;
        if (t == tag)
            return true;
        if (t == GUMBO_TAG_HTML || t == GUMBO_TAG_TABLE)
            return false;
    }
    return false;
}

std::size_t TBau::UeberschriftInScope() const
{
    // Returns the innermost heading of any level, h1 to h6.
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        const GumboTag t = m_offen[i].tag;
        if (Art(t) == A_UEBER)
            return i;
        if (t == GUMBO_TAG_HTML || t == GUMBO_TAG_TABLE || t == GUMBO_TAG_TD || t == GUMBO_TAG_TH)
            return kKeins;
    }
    return kKeins;
}

// The list of active formatting elements is never kept: every entry of it
// is an open element here (anything that would close one otherwise goes to
// gumbo), so the entries after the last marker are the formatting elements
// open above the innermost cell.
bool TBau::AnkerOffen() const
{
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        const GumboTag t = m_offen[i].tag;
        if (t == GUMBO_TAG_A)
            return true;
        if (t == GUMBO_TAG_TD || t == GUMBO_TAG_TH)
            return false;
    }
    return false;
}

// A new li (or dd/dt) closes the open one of its kind with what is open
// inside it, unless a special element other than address, div, p lies
// between.
void TBau::Listenpunkt(GumboTag a, GumboTag b)
{
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        const GumboTag t = m_offen[i].tag;
        if (t == a || t == b) {
            SchliesseBis(i);
            return;
        }
        // In "<li>a<div>b<li>" the div lets the search reach the li, and both div and li close. In
        // "<li><ul><li>" the ul stops it and the new li nests.
        if (Speziell(t) && t != GUMBO_TAG_ADDRESS && t != GUMBO_TAG_DIV && t != GUMBO_TAG_P)
            return;
    }
}

// "Any other end tag": closes the open element of its name with what is
// open inside it, is ignored below a special element.
void TBau::AndereEnde(GumboTag tag)
{
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        const GumboTag t = m_offen[i].tag;
        if (t == tag) {
            SchliesseBis(i);
            return;
        }
        // In "<span>a<div>b</span>" the div is special, so "</span>" is ignored.
        if (Speziell(t))
            return;
    }
}

// The adoption agency only for its plain cases: no special element above
// the formatting element (else elements are moved about), no other
// formatting element either.
void TBau::FormatEnde(GumboTag tag)
{
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        const GumboTag t = m_offen[i].tag;
        // The search stops at a cell; a formatting element open outside it is left alone and
        // AndereEnde decides.
        if (t == GUMBO_TAG_TD || t == GUMBO_TAG_TH)
            break;
        if (t == tag) {
            // A special element above the found one would need the adoption agency's moves, so it
            // goes to gumbo. SchliesseBis then rejects other formatting elements above.
            for (std::size_t j = i + 1; j < m_offen.size(); ++j)
                if (Speziell(m_offen[j].tag))
                    Aus();
            SchliesseBis(i);
            return;
        }
    }
    // Not open inside the current cell: handled like any other end tag.
    AndereEnde(tag);
}

void TBau::ModusNachTabelle()
{
    // Walks from the innermost open element outwards and takes the mode of the first cell, row,
    // section, table or body found.
    for (std::size_t i = m_offen.size(); i-- > 0;) {
        switch (Art(m_offen[i].tag)) {
        case A_ZELLE: m_modus = EModus::InCell; return;
        case A_TR: m_modus = EModus::InRow; return;
        case A_TBODY: m_modus = EModus::InTableBody; return;
        case A_TABLE: m_modus = EModus::InTable; return;
        case A_BODY: m_modus = EModus::InBody; return;
        case A_HTML:
        // Reaching head or html before a body leaves no fitting mode; the page goes to gumbo.
        case A_HEAD: Aus();
        default: break;
        }
    }
    Aus();
}

GumboOutput* TBau::Lauf()
{
    const std::size_t n = std::size_t(m_ende - m_text);
    if (std::memchr(m_text, '\r', n)) {
        // CR LF and a lone CR become LF before anything reads the page.
        char* kopie = static_cast<char*>(Neu(n + 1));
        std::size_t j = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (m_text[i] == '\r') {
                kopie[j++] = '\n';
                // "\r\n" counts as one line end: "a\r\nb\rc" becomes "a\nb\nc", and j ends below
                // n.
                if (i + 1 < n && m_text[i + 1] == '\n')
                    ++i;
            } else {
                kopie[j++] = m_text[i];
            }
        }
        // m_p still stood at the page's start, so it moves to the copy's start too.
        m_text = m_p = kopie;
        m_ende = kopie + j;
    }
    auto* output = static_cast<GumboOutput*>(Neu(sizeof(GumboOutput)));
    std::memset(output, 0, sizeof(GumboOutput));
    m_dok = Knoten(GUMBO_NODE_DOCUMENT, 0);
    // The document node has no parent; its index is the largest size_t.
    m_dok->index_within_parent = std::size_t(-1);
    m_lauf.reserve(256);
    m_puffer.reserve(256);

    while (m_p < m_ende) {
        if (*m_p == '<')
            Markup();
        else
            Text();
    }
    // Eof supplies the implied elements of an empty or head-only page and closes everything still
    // open.
    Eof();

    GumboDocument& d = m_dok->v.document;
    Fertig(d.children, m_dokKinder);
    d.has_doctype = m_doctype;
    // Without a doctype the document gets an empty name and quirks mode; with "<!doctype html>" it
    // gets the name "html" and no quirks. The public and system identifiers are always empty.
    d.name = Kopie(m_doctype ? "html" : "", m_doctype ? 4 : 0);
    d.public_identifier = Kopie("", 0);
    d.system_identifier = Kopie("", 0);
    d.doc_type_quirks_mode = m_doctype ? GUMBO_DOCTYPE_NO_QUIRKS : GUMBO_DOCTYPE_QUIRKS;
    output->document = m_dok;
    output->root = m_root;
    return output;
}

}   // namespace

GumboOutput* THTMLSchnellbau::Baue(const char* utf8, std::size_t n, TSpeicher speicher, void* userdata)
{
    // Any Aus on the way throws TAbbruch, caught here to return nullptr. Memory already taken from
    // the callback is not given back by this code.
    try {
        TBau bau(utf8, n, speicher, userdata);
        return bau.Lauf();
    } catch (const TAbbruch&) {
        return nullptr;
    }
}
