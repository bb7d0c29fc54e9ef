#pragma once
// The crew of one logbook leg as the crew view shows and edits it: one grid
// row per member with where he joins or leaves, his service years and age
// and the day the user last flew with him; the labels of the leg and of the
// next one; saving the grid as the flight's crew.
//
//   Leg LH400 FRA-JFK 10.05.2021, crew CP MEIER (joins, born 1970, hired
//   1995), FO BAUER (no birthday), the user:
//     row 1  "12.03.2021" "START" "C1" "MEIER" "HANS" "CP" "" "" "1" "26/51"
//     row 2  ""           ""      "C2" "BAUER" "JAN"  "FO" "" "" "2" "-/-"
//     row 3  ""           ""      "U1" "ICH"   ...          the user: no last-flown day
//   Speichern() stores flugcrew rows at positions 0 (the aircraft type),
//   1, 2, 3, in one transaction, then the rotations are rebuilt.
//
// The view model holds the grid's texts only while the window is open; the
// leg, the next leg and the crew list belong to the caller.

#include "core/DateTime.h"
#include "core/ViewModelBase.h"

#include <QString>
#include <QStringList>

#include <vector>

class TCrewList;
class TFlugbuchitem;

// The columns of the crew grid.
enum TCrewSpalte {
    csZuletzt = 0,   // the day the user last flew with the member
    csKommt = 1,     // where he joins ("START" when at the start)
    csPkNr = 2,
    csName = 3,
    csVorname = 4,
    csFkt = 5,
    csPlatz = 6,
    csGeht = 7,      // where he leaves ("ENDE" when at the end)
    csPos = 8,
    csDJAlter = 9,   // service years "/" age
    csAnzahl = 10
};

class TCrewViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString FlugNr READ FlugNr NOTIFY Changed)
    Q_PROPERTY(QString AC READ AC NOTIFY Changed)
    Q_PROPERTY(QString Strecke READ Strecke NOTIFY Changed)
    Q_PROPERTY(QString NextFlugNr READ NextFlugNr NOTIFY Changed)
    Q_PROPERTY(QString NextAC READ NextAC NOTIFY Changed)
    Q_PROPERTY(QString NextStrecke READ NextStrecke NOTIFY Changed)
public:
    TCrewViewModel(const TFlugbuchitem* aFlug, const TFlugbuchitem* aNachFlug, TCrewList* aCrewList,
                   QObject* parent = nullptr);

    const TFlugbuchitem* Flug() const { return FFlug; }
    const TFlugbuchitem* NachFlug() const { return FNachFlug; }
    TCrewList* CrewList() const { return FCrews; }

    QString FlugNr() const;
    QString AC() const;
    QString Strecke() const;
    QString NextFlugNr() const;
    QString NextAC() const;
    QString NextStrecke() const;
    // "dd.mmm.yy FRA hh:nn - hh:nn JFK" of the planned UTC period.
    static QString FormatStrecke(const TFlugbuchitem* aFlug);

    // The function codes the function column offers.
    static const QStringList& Funktionen();

    // ---- the grid (rows from 0; the window's fixed header row is not one)
    // One row per member of the crew list, or one empty row without any.
    void Fuellen();
    int Zeilen() const { return int(FZeilen.size()); }
    QString Zelle(int aZeile, int aSpalte) const;
    // Takes an edited text. A changed personnel number is looked up in the
    // seniority list, which fills first name, name and function when it
    // knows the member.
    void SetZelle(int aZeile, int aSpalte, const QString& aText);
    // An empty row below aZeile; its number.
    int Einfuegen(int aZeile);
    // Deletes the row, or empties it when it is the only one.
    void Loeschen(int aZeile);

    // Stores the grid as the flight's crew and rebuilds the rotations. False
    // when the database refused it; Fehler() says why and the grid stays.
    bool Speichern();
    QString Fehler() const { return FFehler; }

    // A row whose first column is a date makes that day the program's
    // current day; false for any other text.
    bool DatumGewaehlt(int aZeile);

private:
    const TFlugbuchitem* FFlug = nullptr;
    const TFlugbuchitem* FNachFlug = nullptr;
    TCrewList* FCrews = nullptr;
    std::vector<QStringList> FZeilen;
    QString FFehler;
};

// Whole years from aVon to aBis (a birthday not yet reached does not count).
int GanzeJahre(TDateTime aVon, TDateTime aBis);
