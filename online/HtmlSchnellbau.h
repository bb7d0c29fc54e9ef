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
//   <table><tr><td>FRA<td>JFK</table>       accepted: tbody implied, cells closed
//   <p>a &amp; b<br/>c</p>                  accepted: text "a & b", br, text "c"
//   <p>a<div>b</div>                        left to gumbo (div closes the open p)
//   <b>x<i>y</b>z</i>                       left to gumbo (misnested formatting)
//   <table>x<tr>                            left to gumbo (text moved before the table)
//
// The subset: html, head and body written or implied; in the head title
// (entities decoded), style and script (raw, a script without "<!--"),
// meta, link, base; in the body the common block, heading, list, phrase
// and formatting elements, the void elements br, img, hr, input, wbr, area,
// embed, param, source, track, and tables of tbody/thead/tfoot, tr, td, th
// with their end tags left out as the standard allows. End tags close the
// current element only; a start tag that would close an open p, an li or
// a dd/dt other than the current element, misnested formatting, text or
// other elements directly inside a table, unknown tags, forms, frames,
// foreign content, pre/textarea/listing, select, a DOCTYPE other than
// "<!DOCTYPE html>", entities other than a few named ones and plain
// numeric ones, control characters, invalid UTF-8, a lone '<' or '&':
// all these go to gumbo.
//
// Not reproduced: positions carry the byte offset only (line and column
// 0), original_text of text nodes and parse_flags are approximate, the
// errors vector stays empty (the walk keeps none). A page with carriage
// returns is read from a copy with them turned into line feeds, as the
// standard's input step does: original_tag then points into that copy.

#include <cstddef>

struct GumboInternalOutput;

class THtmlSchnellbau {
public:
    // gumbo's allocator signature: all of the tree is cut from it.
    using TSpeicher = void* (*)(void* userdata, std::size_t n);

    static GumboInternalOutput* Baue(const char* utf8, std::size_t n, TSpeicher speicher, void* userdata);
};
