#pragma once
// Holds THTMLSimCrewParser_New.
//
// A simulator duty's crew-list page: one table per crew member, its first
// header cell the member's name. The text file beside the page starts with
// "SIMCR\t" + info and has one line per member, read by the simulator
// crew-list reader; Parse gives the reader's result.
//
//   <table><tr><th>MEIER HANS</th><th>CP</th></tr>
//          <tr><td>a</td><td>b</td><td>c</td><td>d</td></tr></table>
//       -> "a\tb\tc\tMEIER HANS\td"
//   a table with one header cell gives no line; one with fewer than four
//   data cells leaves the missing fields empty.

#include "online/HTMLParser.h"

class THTMLSimCrewParser_New : public THTMLTableParser {
public:
    using THTMLTableParser::THTMLTableParser;

    // The base name of the duty's files; when unset, the page file's name
    // without folder and without a leading "SimCrew".
    QString info();
    void SetInfo(const QString& value) { FInfo = value; }

protected:
    void ParseElement(const TElementInfo& Element) override;
    void NewRow() override;
    bool SaveData() override;

private:
    QString FInfo;
};
