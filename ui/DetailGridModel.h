#pragma once
// The rows of the rotation detail tab: one rotation or duty day by day. For
// each local calendar day of its span a day row (date; flight duty time,
// rest time and allowance of the day in column 10, separated by tabs),
// followed by the legs of the duty days that begin that day. Only displays.
//
//   LH400 FRA-JFK 05.03.2024 10:00-18:30 UTC, JFK-FRA 06.03. 20:00-03:30
//     row 0  "Di 05.Mrz"   ...  "10:25\t25:05\t12,00 €"
//     row 1  "" "LH400" "FRA" "10:00" "18:30" "JFK" ... "08:30" ... "JFK (-6 Std.)"
//     row 2  "Mi 06.Mrz"   ...
//     row 3  "" "LH401" "JFK" ...
//   Kopf: UmlNr, "05.Mrz.24 - 10:00" newline "07.Mrz.24 - 03:30", BZW68 total
//   "17,20 (5,73 std/tag)", allowance total "48,00 €", briefing "09:50 LT".
//
// A night stop whose place or home base has no known time zone shows the
// place alone: the marker offset of an unknown zone is no time difference.
// Credits and allowances read the profile of their day in a scope of their
// own; the program's profile stays as it was.

#include "core/DateTime.h"
#include "core/Farben.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

class TBaseUmlObj;
class TFlugbuchitem;

// The texts above the grid ("---" until a rotation is shown).
struct TDetailKopf {
    QString UmlNr = QStringLiteral("---");
    QString Kopf = QStringLiteral("---");
    QString BZW = QStringLiteral("---");
    QString Spesen = QStringLiteral("---");
    QString Briefing = QStringLiteral("---");
};

class TDetailGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kSpalten = 11;
    enum Spalte {
        cDatum = 0, cFlugNr, cVon, cAb, cAn, cNach, cIstAb, cIstAn, cFlugzeit, cBLZ68, cInfo
    };
    enum Rolle { SpanRole = Qt::UserRole + 1 };

    explicit TDetailGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The two skin colours the rows are tinted from ($00BBGGRR).
    void SetFarben(TColor global, TColor edit);
    // Fills rows and head from the rotation (not owned, read only here);
    // nullptr empties them.
    void SetUmlObj(const TBaseUmlObj* aUml);

    const TDetailKopf& Kopf() const { return FKopf; }
    // The actual-time columns are shown for a rotation read from the stored ones (art 2) only.
    bool MitIstZeiten() const { return FMitIstZeiten; }
    int RowCount() const { return static_cast<int>(FZeilen.size()); }
    QString Text(int col, int row) const;
    int Span(int col, int row) const;
    bool IstTagZeile(int row) const;

    static QString Titel(int col);
    // 0 for the actual times unless they are shown, -1 for the last column (the rest).
    static int Breite(int col, bool mitIstZeiten);
    // The number label: the duty word of a type, else the rotation number.
    static QString TypText(int typ, const QString& umlNr);
    // "JFK (-6 Std.)"; the place alone when the difference is 0 or unknown.
    static QString NightstopText(const QString& ort, TDateTime datum);

private:
    struct TZeile {
        std::array<QString, kSpalten> Text;
        TColor Brush = TColor(-1);
        int Span0 = 1;
        bool Rechts0 = false;
        bool Tag = false;
    };
    void TagZeile(const TBaseUmlObj& uml, TDateTime D, double spesen);
    void FlugZeile(const TFlugbuchitem& L, const QString& nightstop);

    std::vector<TZeile> FZeilen;
    TDetailKopf FKopf;
    bool FMitIstZeiten = false;
    TColor FGlobal = 0xF0F0F0;
    TColor FEdit = 0xFFFFFF;
};
