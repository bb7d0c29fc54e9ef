/*
 * Runs one page through a parser. Parse resets the parser, points the web access's element
 * callback at ParseElement, lets the access walk the page and returns SaveData's result.
 * THTMLTableParser reacts to TABLE and TR by calling NewRow before clearing its buffers, so the
 * closed row is still intact when NewRow sees it.
 */
#include "online/HTMLParser.h"

#include "online/DateiWeb.h"

// With no access given, the parser reads saved files through TDateiWeb.
THTMLParser::THTMLParser(std::shared_ptr<IWebInterface> aWeb)
    : fWeb(aWeb ? std::move(aWeb) : std::make_shared<TDateiWeb>())
{
}

THTMLParser::~THTMLParser() = default;

TNotifyParseElement THTMLParser::OnParseElement()
{
    return [this](const TElementInfo& e) { ParseElement(e); };
}

void THTMLParser::ResetData()
{
    fName.clear();
}

bool THTMLParser::Parse(const QString& aName)
{
    // The reset comes before fName is set, so fName holds the new page during SaveData.
    ResetData();
    fName = aName;
    if (!fWeb)
        return false;
    fWeb->SetOnParseElement(OnParseElement());
    // The access may outlive this parser (the online window's): it must not
    // keep calling into a parser that is gone.
    try {
        fWeb->Parse(fName);
    } catch (...) {
        fWeb->SetOnParseElement(nullptr);
        throw;
    }
    // The callback is removed on both paths, normal return and exception.
    fWeb->SetOnParseElement(nullptr);
    return SaveData();
}

void THTMLParser::ParseDetail(const QString& aHTML, const TMyIEParser::TOnElement& aOnParseElement)
{
    TMyIEParser p;
    p.SetOnElement(aOnParseElement);
    p.Html = aHTML;
    p.Parse();
}

void THTMLStatusParser::ResetData()
{
    THTMLParser::ResetData();
    fSL.clear();
    fScanTable = 0;
    fScanRow = 0;
    fScanCol = 0;
}

void THTMLTableParser::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsTable(Element)) {
        // A new table clears the title and headers as well as the cells; a new row clears only the
        // cells.
        NewRow();
        fTable.clear();
        FData.clear();
        FColHeader.clear();
    } else if (TMyIEParser::IsTableRow(Element)) {
        NewRow();
        FData.clear();
    }
}
