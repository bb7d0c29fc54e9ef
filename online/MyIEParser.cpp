#include "online/MyIEParser.h"

#include "online/HTMLDokument.h"

#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <gumbo.h>

bool TMyIEParser::IsTag(const TElementInfo& e, const char* tag)
{
    // Parsers ask many tests of every element; most fail on the length.
    const QLatin1String t(tag);
    return e.TagName.size() == t.size() && e.TagName.compare(t, Qt::CaseInsensitive) == 0;
}

QString TMyIEParser::LiesSeite(const QString& aFileName)
{
    QFile f(aFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EQuarnException(QStringLiteral("Die Seite %1 kann nicht gelesen werden: %2")
                                  .arg(QFileInfo(aFileName).fileName(), f.errorString()));
    return TextCodec::Decode(f.readAll());
}

void TMyIEParser::Parsefile(const QString& aUrl)
{
    Html = LiesSeite(aUrl);
    if (!Html.isEmpty())
        Parse();
    else
        FAll.clear();
}

void TMyIEParser::Parse(const QString& /*aAddress*/)
{
    FAll.clear();
    auto dok = std::make_shared<const THTMLDokument>(Html);
    const GumboNode* wurzel = dok->Wurzel();
    if (!wurzel)
        return;
    // Depth first, children in order: every element after its parent.
    std::vector<const GumboNode*> stapel;
    // Counted first, so that the list never moves its records while it grows.
    {
        std::size_t anzahl = 0;
        stapel.push_back(wurzel);
        while (!stapel.empty()) {
            const GumboNode* n = stapel.back();
            stapel.pop_back();
            const GumboVector* k = n->type == GUMBO_NODE_DOCUMENT ? &n->v.document.children
                                   : n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE ? &n->v.element.children
                                                                                                       : nullptr;
            if (!k)
                continue;
            if (n->type != GUMBO_NODE_DOCUMENT)
                ++anzahl;
            for (unsigned i = 0; i < k->length; ++i)
                stapel.push_back(static_cast<const GumboNode*>(k->data[i]));
        }
        FAll.reserve(anzahl);
    }
    for (unsigned i = wurzel->v.document.children.length; i > 0; --i)
        stapel.push_back(static_cast<const GumboNode*>(wurzel->v.document.children.data[i - 1]));
    while (!stapel.empty()) {
        const GumboNode* n = stapel.back();
        stapel.pop_back();
        if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE)
            continue;
        FAll.emplace_back(dok, n, int(FAll.size()));
        const GumboVector& k = n->v.element.children;
        for (unsigned i = k.length; i > 0; --i)
            stapel.push_back(static_cast<const GumboNode*>(k.data[i - 1]));
        // The record in the list itself: a text the handler asks for is then
        // made once for the handler and for All().
        if (FOnElement)
            FOnElement(*this, FAll.back());
    }
}
