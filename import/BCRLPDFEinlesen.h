#pragma once
// The crew list of one flight as the crew portal prints it, in two layouts:
// "BCRL" (one list, the cockpit above the line holding "KG", the cabin
// below) and "BCIL" (one list per "BCIL" heading, several in one file).
//
// The header gives flight, date, departure with time, arrival with time and
// aircraft; each crew row function, name, personnel number and the stations
// where the member joins and leaves:
//
//   BCRL  LH400 DH  MO/15JUL24  FRA 0630  MUC 0800  A/C:A320N
//         CP  MEIER, HANS  12345
//         P1  KLEIN, ANNA  34567  FRA  MUC      -> cabin "P1" kept
//         PU  ROT, UTE     45678                 -> cabin function "FB"
//   -> flight LH400 FRA-MUC on 15.07.2024 (or 16.07. when the stored leg
//      lies there), aircraft "A320", crew 1 MEIER, 2 KLEIN, 3 ROT
//
// A printed row is told apart by its top: an item at least its own height
// below the row read so far begins the next one.
//
// Reading touches neither the database nor the user: each finished list is
// kept in Listen (with why it cannot be stored, when it cannot). Storing
// and the messages are ImportBCRLPDF's.

#include "import/BasePDFEinlesen.h"
#include "import/ImpFlug.h"
#include "import/Importergebnis.h"
#include "model/FlugbuchService.h"

#include <QString>

#include <memory>
#include <vector>

class TBCRLPDFEinlesen : public TBasePDFEinlesen {
public:
    enum class TDocument { unknown, BCRL, BCIL };

    struct TListe {
        TCrewlisteEintrag Eintrag;
        QString Fehler;   // not empty: the list cannot be stored
    };

    TBCRLPDFEinlesen();
    ~TBCRLPDFEinlesen() override;

    void InitAnalyse() override;
    void ResetPage() override;
    void AnalyseText(const TPdfText& aText) override;
    // Finishes the list read so far into Listen (nothing without flight or crew).
    void SaveImports() override;

    TDocument DocumentIs = TDocument::unknown;
    std::vector<TListe> Listen;

private:
    void Zeilenwechsel(const TPdfText& aText);
    void AnalyseBCRL(const TPdfText& aText);
    void AnalyseBCIL(const TPdfText& aText);
    void AnalyseKopf(int aLeft, const QString& aText);
    void AnalyseCrewCOC(int aLeft, const QString& aText);
    void AnalyseCrewCAB(int aLeft, const QString& aText);
    void Sammle(int aFeld, const QString& aText, bool aZuweisen = false);
    void MitgliedAbschliessen();
    void Verwerfen();

    std::unique_ptr<TImpFlug> impFlug;
    std::unique_ptr<TImpCrew> impcrew;
    std::unique_ptr<TImpCrewName> ImpCrewName;
    QString FKopfFlugNr;   // the flight number column as printed
    int GRow = 0;
    int BaseKopf = 80;
    int baseleft = 63;
    int CocCabLine = 191;
};

// Reads one crew-list PDF and stores its crews. With aCheck the result says
// whether the user's own personnel number is among the crew stored; without
// it, whether the file was read and stored. A file that cannot be read, or
// is no crew list, changes nothing and says why; a list whose date cannot be
// read is left out with a message.
bool ImportBCRLPDF(const QString& fileName, bool aCheck);
// The same with its messages added to aErgebnis instead of shown.
bool LiesBCRLPDF(const QString& fileName, bool aCheck, TImportErgebnis& aErgebnis);
