#pragma once
// The printed logbook of a date range: which rows go on paper, their sums,
// and how one page is laid out. Positions are hundredths of a millimetre
// (the print engine in centimetre mode). The window only collects the boxes
// and the range and hands this class to the print engine.
//
//   printable height 28700 -> 28700 div 500 - 7 = 50 rows per page
//   50 rows -> 2 pages (the second carries only the header and the sums)
//   49 rows -> 1 page
//
// "Plan An/Ab" off, "Ist An/Ab" on: Datum 1000, Flugnr 3200, Von 4700,
// A/C 5700, Ist 6700/7700, Nach 8700, Flugzeit 9700, BZW 11200,
// Landung 12700, PIC 14200.
//
// The positions above are where the columns start when their texts fit.
// Each column is as wide as there, or as its widest text of the printout
// (title, rows and sums) plus a gap where that is wider: long registrations
// or totals in the ten thousands of hours push the columns after them to the
// right. When the sheet is too narrow for that and for crew names and
// remarks, the columns give up what they do not need, down to their widest
// text, and crew and remark share the rest, each at least half of it unless
// the other needs less (the remark at least as wide as its title); what is
// still too long is cut with "…" at the end of
// its column; nothing runs past the right end of the rules. "Plan" and "Ist"
// stand above their "Ab" and "An". A remark's parts print joined by "; ",
// its line breaks as blanks; a crew member not on board leaves no empty
// place between the names, and two of one function stand "CC A; CP B".
//
// A whole day (day off, reserve, layover day) stands under its own local
// day and shows no clock times but a layover day's planned ones, as the
// logbook shows it; flights stand under the UTC day they start. The credit
// of a row is read with the profile of its day and cut to hundredths.
//
// Deadheads count in the page and range sums, never in the grand totals.
// The grand totals are the carried-over [Start] values plus the selected
// rows up to the end of the range: a printout of 2019 shows the same
// "Total" however much has been flown since.

#include "core/DateTime.h"
#include "model/FlugbuchService.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFlugbuchitem;
class TMyPreviewCanvas;

// The check boxes of the print window, in their initial state.
struct TFlugbuchDruckAuswahl {
    bool Flug = true, Sim = true, Rest = false, DH = true;
    bool Plan = false, Ist = true, BZW = true, Landung = true, PIC = true, Bemerk = false;
    bool CPT = false, SFO = false, FO = false, PU = false;
    bool CrewGewaehlt() const { return CPT || SFO || FO || PU; }
    bool operator==(const TFlugbuchDruckAuswahl&) const = default;
};

// Landings, LVO landings, BZW credit, block and PIC minutes.
struct TDruckSummen {
    int Landungen = 0;
    int LVO = 0;
    double BZW = 0;
    double Block = 0;
    double PIC = 0;
    // aBZW: the row's credit as summed (0 where it is not).
    void Add(const TFlugbuchitem& aFlug, double aBZW);
};

// The column positions that the boxes give; 0 for a column not shown.
// Bemerkung is where the labels of the sums stand; the remark itself starts
// at BemerkText.
struct TDruckSpalten {
    int Datum = 1000, FlugNr = 3200, Von = 4700;
    int PlanAb = 0, PlanAn = 0, PlanNach = 0;
    int AC = 0, IstAb = 0, IstAn = 0, Nach = 0;
    int Flugzeit = 0, BZW = 0, Landung = 0, PIC = 0, Crew = 0, Bemerkung = 0;
    int CrewEnde = 0, BemerkText = 0, BemerkEnde = 0;
    int LandungSumme = 500;   // the sum of the landings right of the LVO count
    int RegelEnde = 0;        // where the header rule ends
    // The room between the widest text of a column and the next column.
    static constexpr int Luecke = 150;
    // The positions as the boxes give them.
    static TDruckSpalten Aus(const TFlugbuchDruckAuswahl& aAuswahl);
};

// The room the texts of a printout need in each column: the widest text with
// the gap after it (crew and remark: the widest text alone). Fields as in
// TDruckSpalten; 0 for a column not shown.
struct TSpaltenBedarf {
    int Datum = 0, FlugNr = 0, Von = 0;
    int PlanAb = 0, PlanAn = 0, PlanNach = 0;
    int AC = 0, IstAb = 0, IstAn = 0, Nach = 0;
    int Flugzeit = 0, BZW = 0, Landung = 0, PIC = 0, Crew = 0, Bemerkung = 0;
    int LandungSumme = 500;
    int Etikett = 0;       // the widest label of the sums
    int BemerkTitel = 0;   // the title of the remarks
    // The columns of aAuswahl laid out from their positions, fitted between
    // the left of the sheet and aRechts.
    TDruckSpalten Einpassen(const TFlugbuchDruckAuswahl& aAuswahl, int aRechts) const;
};

class TFlugbuchDruck {
public:
    TFlugbuchDruckAuswahl Auswahl;
    TDateTime Von = 0;
    TDateTime Bis = 0;
    // Gives the crew texts (CPT, SFO, FO, PU order, only those checked) of a row;
    // unset: the month crew lists of the crew module.
    std::function<QStringList(const TFlugbuchitem&)> CrewTexte;

    static int ZeilenProSeite(int aPageHeight) { return aPageHeight / 500 - 7; }
    static int Seitenzahl(int aZeilen, int aProSeite) { return aProSeite > 0 ? aZeilen / aProSeite + 1 : 1; }

    bool Druckfilter(const TFlugbuchitem& aFlug) const;
    // Whether the boxes print rows of that duty type (flights, simulator, the rest).
    bool TypGewaehlt(int aTyp) const;
    // Fills the row list and the sums from every logbook row in day and leg
    // order. Von and Bis become the whole days of the range: from 00:00 of
    // the first day to 23:59 of the last, the range the crew lists are read for.
    void LadeFluege(std::vector<TFlugbuchZeile> aZeilen);
    // The same from the logbook through the service, reading only the rows
    // of the chosen types up to the end of the range.
    void Lade();

    // Draws page aPage (from 1) of aSeiten with the printable size given.
    void Seite(TMyPreviewCanvas& aCanvas, int aPage, int aSeiten, int aPageHeight, int aPageWidth) const;

    const std::vector<std::unique_ptr<TFlugbuchitem>>& FlugList() const { return m_fluege; }
    const TDruckSummen& Bereich() const { return m_bereich; }
    const TDruckSummen& Gesamt() const { return m_gesamt; }
    // The page sums of the page drawn last.
    const TDruckSummen& SeitenSumme() const { return m_seite; }

private:
    void DruckKopf(TMyPreviewCanvas& aCanvas, int aPage, int aSeiten, const TDruckSpalten& s) const;
    QStringList Crew(const TFlugbuchitem& aFlug) const;
    // The crew text of row i, read once per printout.
    const QString& CrewZeile(size_t i) const;
    // The columns of this printout on a sheet of that width, measured once.
    const TDruckSpalten& Spalten(TMyPreviewCanvas& aCanvas, int aPageWidth) const;
    TSpaltenBedarf Bedarf(TMyPreviewCanvas& aCanvas) const;

    std::vector<std::unique_ptr<TFlugbuchitem>> m_fluege;
    std::vector<double> m_bzw68;   // the credit of each row, read with its day's profile
    TDruckSummen m_bereich;
    TDruckSummen m_gesamt;
    mutable TDruckSummen m_seite;
    mutable std::vector<QString> m_crewZeilen;
    mutable bool m_crewGelesen = false;
    mutable TDruckSpalten m_spalten;
    mutable int m_spaltenBreite = -1;   // page width and density m_spalten were laid out for
    mutable int m_spaltenDichte = -1;
    mutable TFlugbuchDruckAuswahl m_spaltenAuswahl;
};
