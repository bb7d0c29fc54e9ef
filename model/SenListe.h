#pragma once
// The seniority lists of the crews (table crew of the personal database,
// filled by the seniority-list imports): cockpit members have a positive
// rank SenRang, cabin members a negative one. Filters by company, fleet and
// function, four orders, a search, and the look-up of one member by
// personnel number that the crew view and the profile use.
//
//   TSenFilter f;  f.Modus = TSenModus::Kabine;  f.Fkt = "PUR";
//   TSenListe::Abfrage(f)
//     SELECT SenRang, Kurs, PkNr, Name, Vorname, Firma, Fkt, Flotte, Geburtstag, SenDatum1, SenDatum2
//     FROM crew
//     WHERE (SenRang<0)
//     AND (Fkt LIKE :FktName)          FktName "P%": every function beginning with P
//     ORDER BY SenRang DESC            rank -1 first, as rank 1 is first for cockpit
//
//   A function beginning with "C" filters with "C%" (CPT lists every C...).
//
// Every value chosen by the user is a bound parameter. Reads use the
// connection of the personal database module (TDataPriv); ESqlError when it
// is not open.

#include "core/DateTime.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

enum class TSenModus { Cockpit = 0, Kabine = 1 };
enum class TSenSortierung { SenRang = 0, Name = 1, Geburtstag = 2, PkNr = 3 };

// The choices of the list; an empty text stands for "Alle".
struct TSenFilter {
    TSenModus Modus = TSenModus::Cockpit;
    QString Firma;
    QString Flotte;
    QString Fkt;
    TSenSortierung Sortierung = TSenSortierung::SenRang;
};

struct TSenAbfrage {
    QStringList Zeilen;
    QList<QPair<QString, QVariant>> Parameter;
};

// The rows of the list with their column names as the statement gives them.
struct TSenErgebnis {
    QStringList Spalten;
    QList<QVariantList> Zeilen;
};

// What the look-up of a personnel number gives.
struct TCrewDaten {
    QString Vorname;
    QString Name;
    QString Fkt;
    TDateTime Sendatum1 = 0;
    TDateTime Sendatum2 = 0;
    QString Kurs;
};

class TSenListe {
public:
    TSenListe() = delete;

    static TSenAbfrage Abfrage(const TSenFilter& aFilter);
    static TSenErgebnis Lade(const TSenFilter& aFilter);
    // The distinct values of a column ("Fkt", "Flotte" or "Firma") among the
    // members of the mode, led by "Alle".
    static QStringList Auswahl(TSenModus aModus, const QString& aSpalte);

    // The row the search reaches from the current row aAb: the next one
    // after it whose Name, Vorname or PkNr contains the text (letter case
    // counts); when none up to the end matches and aAb was not the first row,
    // the first match from the first row on; the last row when nothing
    // matches (-1 for an empty list).
    static int Suche(const TSenErgebnis& aListe, int aAb, const QString& aText);

    // The member with that personnel number (upper-cased). Names and function
    // are emptied first; course and dates only change when a row exists.
    // True when there is one.
    static bool GetCrewDatenByPkNr(const QString& aPkNr, TCrewDaten& aDaten);
    static void GetCrewByPkNr(const QString& aPkNr, QString& aVorname, QString& aName, QString& aFkt);
};
