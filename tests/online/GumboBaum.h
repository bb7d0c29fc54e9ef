/*
 * Renders a parsed HTML tree as indented text, so that trees from gumbo and from THTMLSchnellbau
 * can be compared as plain strings. GumboDump parses with gumbo itself. SchnellDump builds the
 * tree with THTMLSchnellbau, taking its memory from a TSpeicher. Both hand the result to Dump,
 * which writes the document's doctype fields and then walks every child through Knoten, depth
 * first, while Sichtbar quotes every string. Knoten is given the parent and index each node should
 * have, so a wrong back link shows up as a mark in the text. A failed fast build yields no value
 * instead of a dump.
 */
#pragma once
// A page's tree as text, for comparing the own tree builder with gumbo:
// every field the element walk reads, node by node, with a mark where a
// node's parent or index_within_parent is not where it stands.
//
//   document doctype=0 name="" public="" system="" quirks=1 type=0
//     element 0:html ns=0
//       element 1:head ns=0
//       element 10:body ns=0
//         element 25:p ns=0 0:class="a"
//           text "x"
//   root=0
//
// Used by the differential test and by the fuzz target.

#include "online/HTMLSchnellbau.h"

#include <gumbo.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace GumboBaum {

// Quotes a C string. A backslash or quote gets a leading backslash, a newline becomes \n, and
// other control bytes and DEL become uppercase \xNN, so a tab prints as \x09. Bytes from 0x80 up
// pass through unchanged, so UTF-8 stays readable and the output stays on one line per node.
inline void Sichtbar(std::string& out, const char* s)
{
    out += '"';
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

// Indents two spaces per depth. Elements and templates print their tag number, normalized name,
// namespace and attributes, then recurse into their children with depth plus one. Every other kind
// prints its text.
inline void Knoten(std::string& out, const GumboNode* n, const GumboNode* eltern, std::size_t index, int tiefe)
{
    out.append(std::size_t(tiefe) * 2, ' ');
    if (n->parent != eltern)
        out += "!parent ";
    if (n->index_within_parent != index)
        out += "!index ";
    switch (n->type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement& e = n->v.element;
        out += n->type == GUMBO_NODE_TEMPLATE ? "template " : "element ";
        out += std::to_string(int(e.tag)) + ":" + gumbo_normalized_tagname(e.tag);
        out += " ns=" + std::to_string(int(e.tag_namespace));
        // gumbo_tag_from_original_text trims the copy s down to the bare tag name, without angle
        // brackets or attributes, so an unknown tag still shows what was written while the node is
        // left untouched.
        if (e.tag == GUMBO_TAG_UNKNOWN) {
            GumboStringPiece s = e.original_tag;
            gumbo_tag_from_original_text(&s);
            out += " original=" + std::string(s.data ? s.data : "", s.length);
        }
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
            out += " " + std::to_string(int(a->attr_namespace)) + ":" + a->name + "=";
            Sichtbar(out, a->value);
        }
        out += '\n';
        for (unsigned i = 0; i < e.children.length; ++i)
            Knoten(out, static_cast<const GumboNode*>(e.children.data[i]), n, i, tiefe + 1);
        return;
    }
    case GUMBO_NODE_TEXT: out += "text "; break;
    case GUMBO_NODE_WHITESPACE: out += "whitespace "; break;
    case GUMBO_NODE_COMMENT: out += "comment "; break;
    case GUMBO_NODE_CDATA: out += "cdata "; break;
    case GUMBO_NODE_DOCUMENT: out += "document?"; break;
    }
    Sichtbar(out, n->v.text.text);
    out += '\n';
}

inline std::string Dump(const GumboOutput* o)
{
    const GumboNode* dok = o->document;
    const GumboDocument& d = dok->v.document;
    std::string out = "document doctype=" + std::to_string(int(d.has_doctype)) + " name=";
    Sichtbar(out, d.name ? d.name : "(null)");
    out += " public=";
    Sichtbar(out, d.public_identifier ? d.public_identifier : "(null)");
    out += " system=";
    Sichtbar(out, d.system_identifier ? d.system_identifier : "(null)");
    out += " quirks=" + std::to_string(int(d.doc_type_quirks_mode)) + " type=" + std::to_string(int(dok->type)) + '\n';
    for (unsigned i = 0; i < d.children.length; ++i)
        Knoten(out, static_cast<const GumboNode*>(d.children.data[i]), dok, i, 1);
    out += "root=";
    // The root's index is printed only when the root hangs directly under the document. Otherwise
    // the line reads "?", so a misplaced root still yields a comparable line.
    if (o->root && o->root->parent == dok)
        out += std::to_string(o->root->index_within_parent);
    else
        out += "?";
    out += '\n';
    return out;
}

inline std::string GumboDump(const std::string& utf8)
{
    GumboOptions optionen = kGumboDefaultOptions;
    // With max_errors at 0 gumbo records no parse errors, and the dump shows only the tree.
    optionen.max_errors = 0;
    GumboOutput* o = gumbo_parse_with_options(&optionen, utf8.data(), utf8.size());
    std::string d = Dump(o);
    // Dump has already copied everything into the string, so the output can be destroyed before
    // the return.
    gumbo_destroy_output(&optionen, o);
    return d;
}

// Memory for the builder, all freed with the test's page.
class TSpeicher {
public:
    // All blocks are freed together when the object goes out of scope; nothing is freed one by one
    // while the tree is in use.
    ~TSpeicher()
    {
        for (void* b : m_bloecke)
            std::free(b);
    }
    // The static signature lets the builder call this as a plain allocation callback, with selbst
    // as its context pointer. Every block is recorded so the destructor can free it.
    static void* Stueck(void* selbst, std::size_t n)
    {
        void* b = std::malloc(n);
        static_cast<TSpeicher*>(selbst)->m_bloecke.push_back(b);
        return b;
    }

private:
    std::vector<void*> m_bloecke;
};

inline std::optional<std::string> SchnellDump(const std::string& utf8)
{
    TSpeicher speicher;
    // o points into memory owned by speicher, so Dump must run before speicher is destroyed at the
    // return; the returned string no longer depends on it.
    const GumboOutput* o = THTMLSchnellbau::Baue(utf8.data(), utf8.size(), &TSpeicher::Stueck, &speicher);
    if (!o)
        return std::nullopt;
    return Dump(o);
}

}   // namespace GumboBaum
