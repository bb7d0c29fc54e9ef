#include "online/MyIEParser.h"

#include "online/HtmlDokument.h"

#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <gumbo.h>

bool TMyIEParser::IsTag(const TElementInfo& e, const char* tag)
{
    return e.TagName.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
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
    auto dok = std::make_shared<const THtmlDokument>(Html);
    const GumboNode* wurzel = dok->Wurzel();
    if (!wurzel)
        return;
    // Depth first, children in order: every element after its parent.
    std::vector<const GumboNode*> stapel;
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
        if (FOnElement) {
            // A copy: the handler may keep it while the list grows.
            const TElementInfo e = FAll.back();
            FOnElement(*this, e);
        }
    }
}
