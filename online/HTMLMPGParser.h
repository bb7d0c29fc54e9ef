#pragma once
// The crew request page: the request deadlines of the request month, kept
// as a user parameter of the personal database (what TMPG reads back).
//
//   key cell "Streichschluss:"          content "15.11.2020"
//   key cell "Aktueller Request-Monat"  content "12/2020"
//   -> parameter "Requesttermine" / "44166" (01.12.2020) = "STREICHSCHLUSS\t15.11.2020\t"
//
// Cells of class "crewKey" and "crewContent" are collected as lines
// ("row\tKey: \ttext"); keys STREICHSCHLUSS, FIXPUNKT and REQUESTSCHLUSS
// add key and content to the value, the request month names the parameter.
// Without the request month nothing is stored.

#include "online/HTMLParser.h"

#include "core/DateTime.h"

class THTMLMPGParser : public THTMLStatusParser {
public:
    using THTMLStatusParser::THTMLStatusParser;

    // Request month and value of the collected lines (month 0 when none).
    static void Auswerten(const QStringList& aZeilen, TDateTime& aMonat, QString& aWert);

protected:
    void ParseElement(const TElementInfo& Element) override;
    bool SaveData() override;
};
