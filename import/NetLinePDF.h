#pragma once
// The "Individual duty plan" PDF of the Netline planning system, read into
// logbook legs and duties with the crew of each leg and the hotels.
//
// The reader follows the text items in document order and knows where it
// stands by keywords: the header ("Individual duty plan for ...", the line
// "FRA/GWI /12345/ - FO" at the top left, "Period:"), the duty table
// (headed by "date"), the crew tables ("Crew Information on Leg", ...), the
// hotels ("Hotels"), and the ends ("Flight time", "Checks"). An item of a
// table belongs to the field its left edge falls into, measured from the
// "date" heading of its page column (for company CIB: from the page edge).
//
//   Period: 28.06.2024 - 31.07.2024
//   date  hotel c/i  duty     dep  off    on     arr  a/c
//   30                LH400   FRA  06:30  08:00  MUC  320   -> 30.06. LH400 FRA-MUC 06:30-08:00 UTC
//                     LH401   MUC  09:00  10:00  FRA        -> 30.06. (date of the row above)
//   02          DH/   LH402   FRA  10:00  11:00  MUC        -> 02.07. (a smaller day: next month), deadhead
//   03          C/I                05:30                    -> check-in 05:30 of the next row
//   04                OFF                                   -> a day off (leg 0, local day)
//   05                TAXI    MUC  08:00  09:00  NUE        -> deadhead
//
// Rows of a table are told apart by their top (3 points and more); an item
// 95 points and more below the row being read ends the table.
//
// The crew tables repeat the legs with their crew:
//
//   30  LH400  FRA 06:30 08:00 MUC
//       cockpit: MEIER, HANS BAUER, EVA     -> MEIER/HANS (key MEIERHA), BAUER/EVA (BAUEREV)
//
// The key of a crew member stands in for a personnel number: the first six
// letters of the surname and the first two of the first name, upper case.
// For company CLH each comma-separated entry is one name, keyed by its first
// six characters. A second block of the same UTC start is not kept.
//
// Reading (Analysiere, Einlesen) touches neither the database nor the user;
// Uebernahme gives the legs as the logbook service takes them over, and
// ImportNetLinePDF puts reading, storing and the messages together.

#include "import/BasePDFEinlesen.h"
#include "import/ImpFlug.h"
#include "import/Importergebnis.h"
#include "model/FlugbuchService.h"

#include "core/EinsatzTyp.h"

#include <QString>

#include <memory>
#include <vector>

class TNetLinePDF : public TBasePDFEinlesen {
public:
    enum TPhase { ph_nix, ph_Kopf, ph_Name, ph_SpaltenKopf, ph_Flug, ph_Crew, ph_Hotel, ph_Checks, ph_undefined };

    TNetLinePDF();
    ~TNetLinePDF() override;

    void InitAnalyse() override;
    void ResetPage() override;
    void AnalyseText(const TPdfText& aText) override;
    // Upper-cases the crew names; the storing itself is Uebernahme's.
    void SaveImports() override;

    // The legs as the logbook takes them over, in reading order, each with
    // its remark (info, check-in, check-out, hotel) and corrected against
    // the one before; the automatic rows of the period are replaced.
    TDienstplanUebernahme Uebernahme();

    // "Dienstplan von ... eingelesen!" with name, number, base, company and period.
    QString Zusammenfassung() const;
    // Whether the header gave a period: without it the file is no duty plan.
    bool HatPeriode() const { return Start > 0 && Ende > 0; }

    // ---- what was read
    QString PkNr, Homebase, company, Fkt;
    QString iName, iVorname;
    TDateTime Start = 0;
    TDateTime Ende = 0;
    TInputSource InputSource = TInputSource::DEPDF;
    std::vector<std::unique_ptr<TImpFlug>> Fluglist;
    TImpCrewList Crewlist;
    TImpHotelList HotelList;

    // ---- the steps, open for the tests
    TDateTime IntWandeldatum(const QString& aText);
    int FlugOK(const TImpFlug& aFlug) const;
    void AnalyseAndAddflug(TImpFlug& aFlug);
    bool AnalyseAndAddCrew(std::unique_ptr<TImpCrew> aCrew);
    void AnalyseCrewNamen(TImpCrew& aCrew) const;
    void AnalyseCrewNamenCLH(TImpCrew& aCrew) const;
    static bool NameVornameFormat(const QString& aText);
    TDateTime Akt = 0;

private:
    TPhase AnalyseName(QString aText, TPhase aPhase);
    void AnalysePkNr(QString aText);
    void AnalysePeriode(const QString& aText);
    void AnalyseCIBName(QString aText);
    TPhase AnalyseSpalte(int aLeft, int aTop, TPhase aPhase, const QString& aText);
    TSpalte* GetSpalte(int aLeft);
    void KopfSchliessen(int aLeft);
    void AnalyseFlug(int aLeft, int aTop, const QString& aText);
    void AnalyseCrew(int aLeft, int aTop, const QString& aText);
    void AnalyseHotel(int aLeft, int aTop, const QString& aText);
    bool AnalyseAndAddhotel(std::unique_ptr<TImpHotel> aHotel);
    void FlugAbschliessen();
    void CrewAbschliessen();
    void HotelAbschliessen();
    void CrewGross();
    int Relativ(int aLeft) const;

    int PeriodeY = 0;
    TPhase Phase = ph_nix;
    std::unique_ptr<TImpFlug> impFlug;
    std::unique_ptr<TImpCrew> impcrew;
    std::unique_ptr<TImpHotel> impHotel;
    TSpalte* Spalte = nullptr;
    std::vector<std::unique_ptr<TSpalte>> SpaltenList;
};

// Reads one duty-plan PDF into the logbook (crew and hotels included) and
// tells the user what it read. A file that cannot be converted, or that
// holds no duty plan, changes nothing and says why. The rotations are not
// rebuilt here: the calling command does (TFlugbuchService::Neuaufbau).
// Always 1, as the callers of every importer expect.
int ImportNetLinePDF(const QString& fileName);
// The same with its messages in the result, not shown.
TImportErgebnis LiesNetLinePDF(const QString& fileName);
