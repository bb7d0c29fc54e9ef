#pragma once
// One table of the aircraft register in the common database ("aircraft" or
// "aircrafttypes") for the two editing windows: its rows for a grid, cut
// down to one first letter and sorted by a column, and editing one row at a
// time (new, edit, save, cancel, delete). The windows show it and never see
// a statement.
//
//   TAircraftTabelle t(QStringLiteral("aircrafttypes"));
//   t.Buchstaben()            -> "Alle", "A", "B"      (types A320, A321, B737)
//   t.SetBuchstabe("A")       -> the grid shows A320 and A321
//   t.Neu(); t.SetWert("Type", "A350");
//   t.Speichern()             -> true, stored; Zustand() Blaettern again
//
// A save the database refuses returns false and keeps the row being edited
// with everything typed into it; Fehler() says why. Rows read from the table
// are compared whole when they are written back (the tables have no key).
//
// Lives on the GUI thread and holds that thread's connection of the common
// database while it exists: make one when a window opens, drop it when the
// window closes.

#include "core/DateTime.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QAbstractItemModel;
class QSqlTableModel;
class TAircraftFilter;

class TAircraftTabelle : public QObject {
    Q_OBJECT
public:
    enum class TZustand { Blaettern, Bearbeiten, Einfuegen };

    // aTabelle: "aircraft" or "aircrafttypes". ESqlError without the common
    // database; the rows are read at once.
    explicit TAircraftTabelle(const QString& aTabelle, QObject* parent = nullptr);
    ~TAircraftTabelle() override;

    // The rows as the grid shows them (letter and order applied); a row
    // number below is always one of this model.
    QAbstractItemModel* Modell() const;
    int Zeilen() const;
    // The column of a field (any letter case); -1 when the table has none.
    int Spalte(const QString& aFeld) const;
    QVariant Wert(int aZeile, const QString& aFeld) const;
    // A date column as a date-time value (0 when empty).
    TDateTime Datum(int aZeile, const QString& aFeld) const;
    // The first row whose field holds the text exactly; -1 when none.
    int ZeileVon(const QString& aFeld, const QString& aText) const;

    // "Alle", then the first character of every stored type in order, each
    // once (letter case counts). Rows without a type give no letter.
    QStringList Buchstaben() const;
    // Only the rows whose type begins with the letter (either case), or all
    // for "Alle" and an empty text. The row being edited always stays.
    void SetBuchstabe(const QString& aBuchstabe);
    QString Buchstabe() const;
    void SortiereNach(int aSpalte);

    // ---- editing one row
    TZustand Zustand() const { return m_zustand; }
    // The row being edited or inserted; -1 while browsing.
    int AktuelleZeile() const;
    // A new empty row at the end, to be edited.
    void Neu();
    // Starts editing a row; false when there is none or another is edited.
    bool Bearbeiten(int aZeile);
    // Writes a field of the row being edited.
    void SetWert(const QString& aFeld, const QVariant& aWert);
    void SetDatum(const QString& aFeld, TDateTime aDatum);
    // Writes the row into the table. False when the database refuses it:
    // the row stays in editing with its values, Fehler() says why.
    bool Speichern();
    // Drops what was typed; the rows are as stored.
    void Abbruch();
    // Deletes the row from the table at once; false with Fehler() when the
    // database refuses, the rows then stay as stored.
    bool Loeschen(int aZeile);
    QString Fehler() const { return m_fehler; }

    // Reads the rows again; an edit in progress is dropped.
    void NeuLesen();

    // Inserts and stores a type (upper case) as a new row, dropping an edit
    // in progress; false with Fehler() when the database refuses.
    bool NeuMuster(const QString& aMuster);

    // The registrations whose type is an empty text (NULL is not), in the
    // order of the table.
    static QStringList TailsignsOhneTyp();

Q_SIGNALS:
    void ZustandGeaendert();

private:
    void SetZustand(TZustand z);
    int Quelle(int aZeile) const;

    QString m_tabelle;
    std::unique_ptr<QSqlTableModel> m_tabellenModell;
    std::unique_ptr<TAircraftFilter> m_filter;
    TZustand m_zustand = TZustand::Blaettern;
    int m_quellZeile = -1;   // row of the table model being edited
    QString m_fehler;
};
