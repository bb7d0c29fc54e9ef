#pragma once
// A page parsed by gumbo, kept alive by the element records that point into
// it. Scripts never run; the parser only builds the tree. A plain page is
// built by THTMLSchnellbau instead (HtmlSchnellbau.h), into the same
// structures and with the same tree; gumbo gets the pages it declines.
//
// gumbo asks for memory hundreds of thousands of times for a large page
// (about 740,000 pieces, 19 MB, for a 1 MB leg table) and gives most of it
// back only when the tree goes. The document hands it out from a few large
// blocks instead and lets go of the blocks at once: what gumbo returns
// early (about a tenth) stays unused until then.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

struct GumboInternalOutput;
struct GumboInternalNode;

class THTMLDokument {
public:
    explicit THTMLDokument(const QString& html);
    ~THTMLDokument();
    THTMLDokument(const THTMLDokument&) = delete;
    THTMLDokument& operator=(const THTMLDokument&) = delete;

    const GumboInternalNode* Wurzel() const;

    // The texts of one element (HtmlDokument.cpp holds the browser's rules).
    static QString InnerText(const GumboInternalNode* node);
    static QString OuterHTML(const GumboInternalNode* node);
    static QString InnerHTML(const GumboInternalNode* node);
    static QString TagName(const GumboInternalNode* node);

private:
    // Memory for gumbo: pieces cut from blocks, all freed with the document.
    class TBloecke {
    public:
        TBloecke() = default;
        ~TBloecke();
        TBloecke(const TBloecke&) = delete;
        TBloecke& operator=(const TBloecke&) = delete;
        void* Stueck(std::size_t n);
        // Every block given back, as before the first piece.
        void Leere();

    private:
        std::vector<void*> FBloecke;
        char* FFrei = nullptr;
        std::size_t FRest = 0;
        std::size_t FNaechster = 64 * 1024;   // grows with the page
    };

    QByteArray FUtf8;   // gumbo's text pieces point into it
    TBloecke FSpeicher;
    GumboInternalOutput* FOutput = nullptr;
};
