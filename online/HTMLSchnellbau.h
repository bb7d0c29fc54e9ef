#pragma once
// The tree of a plain page built by ourselves, in gumbo's own structures,
// so that gumbo is asked only for the pages that need its repair work.
// gumbo's parse is most of the cost of walking a large page; a leg table
// of 1 MB is built here in a fraction of that time.
//
// Baue() either gives the very tree gumbo would give for the page or
// nothing at all: at the first thing outside the plain subset below it
// stops, and the caller lets gumbo parse the whole page. What it cut from
// the memory callback until then is of no further use (the caller throws
// it away). Same means everything the element walk reads: node types,
// tags and namespace, children in order, parent and index_within_parent,
// attribute names (lower case) and decoded values in order, the decoded
// texts of text and comment nodes, the document's children and doctype
// fields, output->root. Text nodes follow gumbo's rule: the characters
// between two tree changes (an element or comment inserted, an element
// closed) make one node, WHITESPACE when all are blanks, else TEXT.
//
//   <table><tr><td>FRA<td>JFK</table>       taken: tbody implied, cells closed
//   <p>a &amp; b<br/>c<p>d                  taken: text "a & b", br, text "c"; the
//                                           second p closes the first
//   <td>x</td> outside a table              taken: both tags ignored, as gumbo does
//   <b>x<i>y</b>z</i>                       left to gumbo (misnested formatting)
//   <p><b>a<div>b                           left to gumbo (the b would come back)
//   <table>x<tr>                            left to gumbo (text moved before the table)
//
// The subset: html, head and body written or implied; in the head title
// (entities decoded), style and script (raw, a script without "<!--"),
// meta, link, base; in the body the common block, heading, list, pre,
// phrase and formatting elements, the void elements br, img, hr, input,
// wbr, area, embed, param, source, track, and tables of tbody/thead/tfoot,
// tr, td, th with their end tags left out as the standard allows. End
// tags and implied end tags close elements as the standard says as long
// as no formatting element is closed by another's tag (the list of active
// formatting elements then never has to rebuild one). Left to gumbo: any
// other tag (unknown ones, main, forms, buttons, select, frames, foreign
// content, textarea, listing, caption, colgroup, noscript...), a table
// where a p is open, text or other elements directly inside a table,
// tags that would reopen head or body, content after </html>, a DOCTYPE
// other than "<!DOCTYPE html>", references other than a few named ones
// (amp lt gt quot apos nbsp, the umlauts, szlig, euro, copy, deg) and
// plain numeric ones, bogus and odd comments, a slash on a non-void tag,
// a repeated attribute, controls, noncharacters, invalid UTF-8, a byte
// order mark, a lone '<' or '&'.
//
// Not reproduced: positions carry the byte offset only (line and column
// 0), original_text of text nodes and parse_flags are approximate, the
// errors vector stays empty (the walk keeps none). A page with carriage
// returns is read from a copy with them turned into line feeds, as the
// standard's input step does: original_tag then points into that copy.

#include <cstddef>

struct GumboInternalOutput;

class THTMLSchnellbau {
public:
    // gumbo's allocator signature: all of the tree is cut from it.
    using TSpeicher = void* (*)(void* userdata, std::size_t n);

    static GumboInternalOutput* Baue(const char* utf8, std::size_t n, TSpeicher speicher, void* userdata);
};
