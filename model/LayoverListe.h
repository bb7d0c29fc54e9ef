#pragma once
// The present layover documents with their airport's name and city, for the
// layover window's table: columns IATA, Datname, Datum, Groesse, Laden,
// Name, Stadt; only rows with Vorhanden and a station code.
//
//   Sort(1) orders by airport name, Sort(2) by city, any other index by code.

#include <QSqlQueryModel>
#include <QString>

class TLayoverListe : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit TLayoverListe(QObject* parent = nullptr);

    enum { colIATA = 0, colDatname, colDatum, colGroesse, colLaden, colName, colStadt };

    // Reads the rows again in the order of the last Sort.
    void Oeffnen();
    void Sort(int idx);
    int SortIndex() const { return FSortIndex; }

    // The row of the code (compared upper-cased), else 0; -1 without rows.
    int ZeileVon(const QString& aIATA) const;
    QString Text(int row, int col) const;
    int Zeilen() const { return rowCount(); }

    static QString SqlText(int idx);

private:
    int FSortIndex = 0;
};
