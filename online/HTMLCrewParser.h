#pragma once
// A flight's crew-list page, turned into the crew-list text file beside it
// ("Crew240702_LH400_FRA.htm" -> "Crew240702_LH400_FRA.txt") and read by the
// crew-list text reader; Parse gives the reader's result.
//
// Cells are collected from the first row on as "position\ttext"; an empty
// first cell of a row adds no line. Each line of position 0 starts one crew
// member, the next lines of its row give the further fields:
//
//   <tr><td>CP</td><td>12345</td><td>MEIER</td><td>HANS</td><td>FRA</td></tr>
//       -> "CP\t12345\tMEIER\tHANS\tFRA"
//   a row of three cells -> "CP\t12345\tMEIER\t\t" (the next member's cells
//       are not taken)

#include "online/HTMLParser.h"

class THTMLCrewParser : public THTMLStatusParser {
public:
    using THTMLStatusParser::THTMLStatusParser;

    // The base name of the flight's files; when unset, the page file's name
    // without folder and without a leading "Crew".
    QString info();
    void SetInfo(const QString& value) { FInfo = value; }

    // The text file's lines for collected cell lines.
    static QStringList Ausgabe(const QStringList& aZellen);
    // The text file beside a page file.
    static QString TextDatei(const QString& aSeite);

protected:
    void ParseElement(const TElementInfo& Element) override;
    bool SaveData() override;

private:
    QString FInfo;
};

// Writes crew-list lines as a text file (CR LF, Windows-1252 where it
// fits); EQuarnException when it cannot be written.
void SchreibeCrewText(const QString& aFileName, const QStringList& aLines);
