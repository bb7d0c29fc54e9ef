#pragma once
// The crew portal's personal data sheet: name, personnel number and the
// expiry dates of checks and licences go into the settings ([User],
// [Termine], in memory until the settings are next written); every row read
// is written to the protocol temp/dblatt.txt.
//
// Rows are read in titled tables (the first header cell of a table is its
// title). The type key is the profile's aircraft type, A330 read as A340:
//
//   "Crew Qual"  MED  ... cell 4 "01.02.2026"  -> Medical, when later than stored
//   "Crew Sim"   FCL_A340 ... cell 7 "15.03.2025" (last check) -> SIM 15.03.2026
//   "Personal Details" headers [Last name][First name], cells (MEIER)(HANS)
//                -> Name MEIER, Vorname HANS
//
// Later dates win except for ZUP, name and personnel number, which are taken
// as they are. The page's last row counts too.

#include "online/HTMLParser.h"

#include "core/DateTime.h"

class THTMLParserDatenblatt : public THTMLTableParser {
public:
    using THTMLTableParser::THTMLTableParser;

    // The profile's type as the sheet names it.
    static QString TypSchluessel();

protected:
    void ParseElement(const TElementInfo& Element) override;
    void NewRow() override;
    bool SaveData() override;

private:
    void PersoenlicheDaten();
    void Qualifikation();
    void Simulator();
    void Lizenz();
    QString Zelle(int i) const { return i < FData.size() ? FData.at(i) : QString(); }
};
