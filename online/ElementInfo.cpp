/*
 * Wraps a gumbo node together with the document that owns it. The common attributes are copied
 * when the record is built. The inner text is computed on first use and cached in a shared string.
 */
#include "online/ElementInfo.h"

#include "online/HTMLDokument.h"

#include <gumbo.h>

namespace {

// Attribute names are looked up lower-cased, so Attribute("HREF") finds href; a node that is not
// an element or template has no attributes.
const GumboAttribute* Finde(const GumboNode* node, const QString& name)
{
    if (!node || (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE))
        return nullptr;
    const QByteArray n = name.toLower().toUtf8();
    return gumbo_get_attribute(&node->v.element.attributes, n.constData());
}

// Expects an element node and takes the name as given, with no lower-casing.
QString Wert(const GumboNode* node, const char* name)
{
    const GumboVector& a = node->v.element.attributes;
    const GumboAttribute* attr = gumbo_get_attribute(&a, name);
    return attr ? QString::fromUtf8(attr->value) : QString();
}

} // namespace

TElementInfo::TElementInfo(std::shared_ptr<const THTMLDokument> dok, const GumboInternalNode* node, int sourceIndex)
    : SourceIndex(sourceIndex)
    , FDok(std::move(dok))
    , FNode(node)
{
    TagName = THTMLDokument::TagName(node);
    ClassName = Wert(node, "class");
    Id = Wert(node, "id");
    Title = Wert(node, "title");
    Lang = Wert(node, "lang");
}

QString TElementInfo::InnerText() const
{
    if (!FNode)
        return QString();
    // Computed once; later calls, and copies of this record made after that, reuse the cached
    // text.
    if (!FInnerText)
        FInnerText = std::make_shared<QString>(THTMLDokument::InnerText(FNode));
    return *FInnerText;
}

QString TElementInfo::OuterHTML() const
{
    return FNode ? THTMLDokument::OuterHTML(FNode) : QString();
}

QString TElementInfo::InnerHTML() const
{
    return FNode ? THTMLDokument::InnerHTML(FNode) : QString();
}

QString TElementInfo::Attribute(const QString& name) const
{
    const GumboAttribute* a = Finde(FNode, name);
    return a ? QString::fromUtf8(a->value) : QString();
}

bool TElementInfo::HasAttribute(const QString& name) const
{
    return Finde(FNode, name) != nullptr;
}
