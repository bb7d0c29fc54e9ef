#pragma once
// An airport operating-information document of the crew portal: the
// airport's identity from its H2, the aircraft types with their marks
// (table 1), runways with approaches and minima (table 2), alternates
// (table 3), fuel and the remark sections. The page becomes a TLOASeite
// (identity, remarks and the record's filling steps in page order); SaveData
// replays the steps onto the airport record of the model and stores it.
//
//   <h2>Frankfurt&nbsp;&nbsp;&nbsp;Main EDDF/FRA Elev: 364 ft Var: 3E</h2>
//     -> name "Frankfurt Main", ICAO "EDDF", IATA "FRA", elevation 364, variation "3E"
//   table 2: <th>RWY</th> restarts the runway block, the next row's first
//     header cell names the runway ("07L Length 4000 m"), data cells 2-4 of
//     the rows after it are approach, C and D minimum
//   <pre>OPS ...\nATC ...</pre> -> the sections OPS and ATC, each with its
//     heading line
//
// Marks are handed over as the cell's trimmed text behind one blank (the
// record takes the second character). A page without its H2 names no
// airport: nothing is stored and SaveData says so.

#include "online/HTMLParser.h"

#include <vector>

struct TLOASchritt {
    enum TArt { AirType, Qualification, Performance, Handling, RWY, Approach, CMin, DMin, Alternate };
    TArt Art;
    int Index = 0;   // type position or alternate column
    QString Text;
};

struct TLOASeite {
    QString fName, Lang, Kurz, Variation, Fuel;
    int EmField = 0;
    int Status = 0;
    QStringList OPS, ATC, RST, cfr, RMK;
    std::vector<TLOASchritt> Schritte;
};

class THTMLLOAParser : public THTMLStatusParser {
public:
    using THTMLStatusParser::THTMLStatusParser;

    const TLOASeite& Seite() const { return FLOA; }
    // Why the last SaveData stored nothing; empty when it stored.
    const QString& Fehler() const { return FFehler; }

    // The identity of an H2 text.
    static void Kopf(const QString& aText, TLOASeite& aLOA);
    // The remark sections of a text starting with "OPS".
    static void Abschnitte(const QString& aText, TLOASeite& aLOA);

protected:
    void ResetData() override;
    void ParseElement(const TElementInfo& Element) override;
    bool SaveData() override;

private:
    void Schritt(TLOASchritt::TArt art, int index, const QString& text);
    void Runway(const TElementInfo& Element);
    TLOASeite FLOA;
    QString FFehler;
};
