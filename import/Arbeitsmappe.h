#pragma once
// One sheet of a workbook as cell texts, numbers and dates: ".xls" through
// freexl, ".xlsx" through TZipArchiv (zlib) and the sheet's XML. The sheet is the one
// active when the workbook opens (for ".xls" the first).
//
// Rows and columns count from 1. A number's text is written the German way
// without grouping (2,5), a date's as "dd.mm.yyyy"; a date is a day count
// of the program's origin, which Excel's day serials share from 01.03.1900:
//
//   A3 = date 01.03.2005 (serial 38412) -> Text "01.03.2005", Datum 38412
//   B5 = 1234.56                        -> Text "1234,56",    Zahl 1234.56
//   C5 = "GHS"                          -> Text "GHS",        no number
//
// Nothing is written; a file that cannot be read (missing, damaged,
// password-protected, no workbook) gives Ok false and a German message
// naming it.

#include "core/DateTime.h"

#include <QHash>
#include <QString>

class TArbeitsmappe {
public:
    struct TZelle {
        QString Text;
        double Zahl = 0;
        bool IstZahl = false;
        bool IstDatum = false;
    };

    // Reads the sheet of the file whole.
    bool Oeffne(const QString& fileName);
    bool Ok() const { return FOk; }
    const QString& Fehler() const { return FFehler; }

    // The last row and column holding a value; 0 for an empty sheet.
    int Zeilen() const { return FZeilen; }
    int Spalten() const { return FSpalten; }

    TZelle Zelle(int aZeile, int aSpalte) const { return FZellen.value(Schluessel(aZeile, aSpalte)); }
    QString Text(int aZeile, int aSpalte) const { return Zelle(aZeile, aSpalte).Text; }
    // A date cell, a number taken as a day serial, or a text "dd.mm.yyyy".
    bool Datum(int aZeile, int aSpalte, TDateTime& aDatum) const;

    // Sets a cell (the readers, and tests building a sheet by hand).
    void Setze(int aZeile, int aSpalte, const TZelle& aZelle);
    // Text for a number as the cells give it.
    static QString ZahlText(double aZahl);

private:
    static qint64 Schluessel(int aZeile, int aSpalte) { return (qint64(aZeile) << 16) | aSpalte; }
    bool LiesXls(const QString& fileName);
    bool LiesXlsx(const QString& fileName);

    QHash<qint64, TZelle> FZellen;
    int FZeilen = 0;
    int FSpalten = 0;
    bool FOk = false;
    QString FFehler;
};
