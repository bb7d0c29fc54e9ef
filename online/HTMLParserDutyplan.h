#pragma once
// The crew portal's duty-plan page of one month, read into an imported
// roster and merged into the logbook (TImportEinsatzplan::Save: the logbook
// service's take-over, then the rebuild from its day).
//
//   <div class="dutyplan-header-title"><h4>01DEC20 - 31DEC20</h4></div>
//   <table><tr><td class="dutyplan-day-title">05DEC Sat</td></tr>
//     <tr><td class="dutyplan-event flight">
//       <span class="dutyplan-event-title">LH400</span>
//       <span class="location">FRA</span> <span class="time">08:00</span>
//       <span class="location">JFK</span> <span class="time">16:30</span>
//       <span class="location">A346</span></td></tr></table>
//   -> LH400 FRA-JFK 05.12.2020 08:00-16:30 UTC, aircraft text "A346"
//
// Each event takes its day from the first day title of its own table, read
// against the period of the header (a January day of a December-January
// page belongs to the next year). Hotel and briefing entries add no duty; a
// standby without end is continued by the next event.
//
// A page without the header's period stores nothing: its days could not be
// given their year. Nor does a page far beyond one month (a month is some
// 20 to 300 KB and 60 duties): one larger than
// Dienstplandatei::GrenzeDutyplanSeite is refused before it is read, one of
// more than Dienstplandatei::GrenzeEintraege duties before anything is
// stored (the duties beyond them are not kept).

#include "online/HTMLParser.h"

#include "import/ImpFlug.h"
#include "import/ImportEinsatzplan.h"

#include <memory>

class THTMLParserDutyplan : public THTMLTableParser {
public:
    using THTMLTableParser::THTMLTableParser;
    ~THTMLParserDutyplan() override;

    TImpFlug* ImpFlug() const { return FImpFlug.get(); }
    TImportEinsatzplan* ImpEinsatzplan() const { return FImpEinsatzplan.get(); }
    // The header's period (local days; 0 until read).
    TDateTime Von() const { return FVon; }
    TDateTime Bis() const { return FBis; }
    // Why the last SaveData stored nothing; empty when it stored.
    const QString& Fehler() const { return FFehler; }

    // THTMLParser::Parse, after a look at the size of the page file: one
    // beyond Dienstplandatei::GrenzeDutyplanSeite is not read (false, the
    // message in Fehler).
    bool Parse(const QString& aName);

    // Whether SaveData merges (false: the roster is only read, for tests
    // and for a look at a page before it is taken over).
    void SetSpeichern(bool value) { FSpeichern = value; }

protected:
    void ResetData() override;
    void ParseElement(const TElementInfo& Element) override;
    void NewRow() override {}
    bool SaveData() override;
    // The roster's merge; the seam where tests keep the database out.
    virtual bool Speichern();

private:
    void ParseHeader(TMyIEParser& aSender, const TElementInfo& aElement);
    void DienstSchliessen();
    void DienstBeginnen(const QString& aKlasse);
    TDateTime Tag(const QString& aText) const;

    std::unique_ptr<TImpFlug> FImpFlug;
    std::unique_ptr<TImportEinsatzplan> FImpEinsatzplan = std::make_unique<TImportEinsatzplan>();
    TDateTime FVon = 0;
    TDateTime FBis = 0;
    QString FFehler;
    bool FSpeichern = true;
};
