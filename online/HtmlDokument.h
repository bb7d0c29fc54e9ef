#pragma once
// A page parsed by gumbo, kept alive by the element records that point into
// it. Scripts never run; the parser only builds the tree.

#include <QByteArray>
#include <QString>

#include <memory>

struct GumboInternalOutput;
struct GumboInternalNode;

class THtmlDokument {
public:
    explicit THtmlDokument(const QString& html);
    ~THtmlDokument();
    THtmlDokument(const THtmlDokument&) = delete;
    THtmlDokument& operator=(const THtmlDokument&) = delete;

    const GumboInternalNode* Wurzel() const;

    // The texts of one element (HtmlDokument.cpp holds the browser's rules).
    static QString InnerText(const GumboInternalNode* node);
    static QString OuterHTML(const GumboInternalNode* node);
    static QString InnerHTML(const GumboInternalNode* node);
    static QString TagName(const GumboInternalNode* node);

private:
    QByteArray FUtf8;   // gumbo's text pieces point into it
    GumboInternalOutput* FOutput = nullptr;
};
