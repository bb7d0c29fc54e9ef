#pragma once
// A flight's leg page: its delay codes go into the leg's remark.
//
// While elements pass, every row adds "Row\t" + its text and every cell
// "n\t" + its text (n counting the row's cells from 0). Analyse looks for
// the codes in that list:
//
//   "0\tDEPT" ... 5 lines on "4\tDEL", then "0\t12", "1\t93", "2\t"
//       -> entries "12", "93", ""         delay text "12" chr(6) "93"
//   a cell containing "Delay 1" (any case): the line 4 below is entry 1
//   a cell containing "DELAY 2": the line 3 below is entry 2, or the line
//       2 below when the one 3 below is a row line
//
// The page file names the leg: "Delay" + yymmdd + "_" + flight number + "_"
// + departure + ".htm"; the leg of that flight number on that duty day is
// stored through the logbook service (SpeichereDelay) with its rebuild day.

#include "online/HTMLParser.h"

#include "core/DateTime.h"

class THTMLDelayParser : public THTMLStatusParser {
public:
    using THTMLStatusParser::THTMLStatusParser;

    // The collected lines' delay entries; false when a rule reads past the
    // end of the list.
    bool Analyse();
    const QString& Del1() const { return fDel1; }
    const QString& Del2() const { return fDel2; }
    const QString& Del3() const { return fDel3; }
    // The three entries joined by character 6, trailing separators dropped.
    QString DelayText() const;
    // Duty day and flight number of a page file's name; false when the name
    // does not start with "Delay" or holds no valid date.
    static bool LegAusName(const QString& aFileName, TDateTime& aTag, QString& aFlugNr);
    // Why the last SaveData stored nothing (empty when it stored or when
    // there was simply nothing to store).
    const QString& Fehler() const { return FFehler; }

protected:
    void ResetData() override;
    void ParseElement(const TElementInfo& Element) override;
    bool SaveData() override;

private:
    QString fDel1, fDel2, fDel3;
    QString FFehler;
};
