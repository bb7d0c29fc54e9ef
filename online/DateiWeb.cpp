/*
 * Passes each element the parser reports on to the callback set by SetOnParseElement, when one is
 * set.
 */
#include "online/DateiWeb.h"

TDateiWeb::TDateiWeb()
{
    FParser.SetOnElement([this](TMyIEParser&, const TElementInfo& e) {
        if (FOnParseElement)
            FOnParseElement(e);
    });
}

void TDateiWeb::Parse(const QString& aFileName)
{
    if (aFileName.isEmpty())
        return;
    FParser.Parsefile(aFileName);
}
