#pragma once
// One element of a page as the element walk reports it, with the texts a
// browser would give for it. The texts that cost a walk of the element's
// subtree (InnerText, OuterHTML, InnerHTML) are made on first use; a record
// keeps its document alive, so it may outlive the walk that made it.
//
//   <tr><td>12</td><td> 93 </td><td></td></tr>   InnerText "12\t93\t"
//   <p>a  <b>b</b><br>c</p>                      InnerText "a b\nc"
//   <div><p>x</p><p>y</p></div>                  InnerText "x\ny"
//   <pre>  a\n  b</pre>                          InnerText "  a\n  b" (as it stands)
//   <td>&nbsp;</td>                              InnerText " " (trimmed: empty)
//
// TagName is the upper-case tag ("TD"; an unknown tag keeps its letters,
// upper-cased); SourceIndex counts the document's elements from 0 in
// document order, parent before child.

#include <QString>

#include <memory>

struct GumboInternalNode;
class THTMLDokument;

class TElementInfo {
public:
    TElementInfo() = default;
    TElementInfo(std::shared_ptr<const THTMLDokument> dok, const GumboInternalNode* node, int sourceIndex);

    QString TagName;
    QString ClassName;   // the class attribute as written
    QString Id;
    QString Title;
    QString Lang;
    int SourceIndex = -1;

    QString InnerText() const;
    QString OuterText() const { return InnerText(); }
    QString OuterHTML() const;
    QString InnerHTML() const;
    // An attribute's value ("href" of an anchor); empty when missing.
    QString Attribute(const QString& name) const;
    bool HasAttribute(const QString& name) const;

private:
    std::shared_ptr<const THTMLDokument> FDok;
    const GumboInternalNode* FNode = nullptr;
    mutable std::shared_ptr<QString> FInnerText;
};
