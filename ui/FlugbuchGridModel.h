#pragma once
// The rows of the logbook month grid: one calendar month of legs laid out as
// the grid shows it, with no widget involved, so that every row, colour, mark
// and total can be checked without painting.
//
//   row 0            the column titles (the view shows them in its header)
//   row 1 .. days    one day row per day: "01.03.24 Fr" in column 0, column 1
//                    spanning the rest; a whole-day entry (leave, day off,
//                    layover) is written into its day row
//   below a day row  the flight-type legs of that duty day (types 1, 3, 4, 5,
//                    8, 9, 13, 14 that are no layover entries), one row each
//
//   March 2024, no legs                 32 rows
//   LH400 FRA-JFK on 05.03., 10:00-18:30 UTC, BZW 8,93, BZW68 8,93
//                                       row 6 is the day row of 05.03.,
//                                       row 7 "LH400", block "08:30", only
//                                       the BZW68 cell tinted (the tie goes
//                                       to BZW68)
//   actual start 30 minutes late        column 8 mix(edit colour, (255,102,77), 50)
//   50 minutes late and more            column 8 mix(edit colour, (255,25,0), 50)
//
// Totals start from the legs that began in the month before and end in this
// one (their share of this month), then add the share of this month of
// every leg row. Credits read the current profile of the leg's day; reading
// a month selects the profile of each leg in a copy of its own, so that the
// profile of the program is the same before and after (TProfilStatusScope).
//
// The model refers to the legs of the list it was given; the list must live
// as long as the rows (the grid re-reads the month after every reload).

#include "core/DateTime.h"
#include "core/Farben.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

class TFlugbuchitem;
class TFlugList;

// The corner marks of a cell.
enum class TFlugMarke { Keine, CheckIn, Buchung, Hotel };

// The four skin colours of the grid ($00BBGGRR).
struct TFlugbuchFarben {
    TColor fontnormcolor = clBlack;   // global font colour: day rows and titles
    TColor daycolor = 0xF0F0F0;       // global colour: day rows and titles
    TColor fontflugcolor = clBlack;   // active edit font colour: leg rows
    TColor flugcolor = clWhite;       // active edit colour: leg rows
};

// One cell. Column 0 of a row that holds a leg refers to it (not owned).
struct TFlugCell {
    static constexpr TColor kKeine = -1;

    QString Text;
    TColor Brush = kKeine;       // background; kKeine: the grid's cell colour
    TColor BackColor = kKeine;   // background over the brush
    TColor FontColor = kKeine;   // kKeine: the grid's text colour
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int Span = 1;                // columns this cell covers, itself included
    int FontDelta = 0;           // points from the grid's font size
    int Typ = 0;

    TFlugbuchitem* Flug() const { return fFlug; }
    const QString& FlugID() const { return fFlugID; }
    // Also takes the leg's ID (duty day, flight number, departure).
    void SetFlug(TFlugbuchitem* value);

    TColor Hintergrund() const { return BackColor != kKeine ? BackColor : Brush; }

private:
    TFlugbuchitem* fFlug = nullptr;
    QString fFlugID;
};

// The month totals shown under the grid.
struct TFlugbuchSummen {
    double FlugMin = 0;   // block minutes
    double LSW = 0;       // credits in hours
    double BZW = 0;
    double BZW68 = 0;
    double PICMin = 0;
    int Landungen = 0;
};

class TFlugbuchGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kSpalten = 20;
    enum Spalte {
        cDatum = 0, cFlugNr = 1, cVon = 2, cPlanAb = 3, cPlanAn = 4, cNach = 5, cTyp = 6, cKZ = 7, cAb = 8,
        cAn = 9, cLDG = 10, cBlock = 11, cBlz68 = 12, cLSW = 13, cBZW = 14, cBZW68 = 15, cPIC = 16,
        cArt = 17, cCrew = 18, cBemerkung = 19
    };
    enum Rolle { MarkeRole = Qt::UserRole + 1, SpanRole, FontDeltaRole };

    explicit TFlugbuchGridModel(QObject* parent = nullptr);
    ~TFlugbuchGridModel() override;

    // ---- Qt model: every row of the grid, row 0 included
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString Titel(int col);
    static int Standardbreite(int col);
    // The widths by [Flubu] and [Anzeige] (before any screen scaling); column
    // 19 gets 100 here, the view fits it to its width.
    static std::array<int, kSpalten> Spaltenbreiten();

    // ---- reading the month
    // Rebuilds every row from the legs of the list (the month of aktDay and
    // the day before it, in day and leg order). heute: today's date, whose
    // row is selected and whose date turns red when it lies in the month.
    void Flugbucheinlesen(const TFlugList* list, TDateTime aktDay, const TFlugbuchFarben& farben, TDateTime heute);
    // Empties the grid down to the titles and the day rows of aktDay's month.
    void ResetFlugbuch(TDateTime aktDay, const TFlugbuchFarben& farben);

    void AddFlug(TFlugbuchitem* aFlug);
    void AddTagEintrag(TFlugbuchitem* aFlug);
    void CalcRow(int ARow);
    void calcNightstop(int ARow);
    void CalcGesamt();
    // Tints the larger of the BZW and BZW68 cells as they stand.
    void BZWColor(int ARow);

    // ---- rows and navigation
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const TFlugCell& Cell(int col, int row) const;
    TFlugCell& Cell(int col, int row);
    // The leg of the row; nullptr for row 0 and past the end.
    TFlugbuchitem* GetFlugRow(int ARow) const;
    int GetRefDatumRow(int ARow) const;
    TDateTime GetRefDatum(int ARow) const;
    TFlugbuchitem* GetNextFlug(int& ARow) const;
    // The first row from 1 on whose date is not earlier than D; -1 for none.
    int FindDateRow(TDateTime D) const;
    bool FindRow(const TFlugbuchitem* Flug, int& ARow) const;
    bool IsFlugTyp(const TFlugbuchitem* aFlug) const;

    // The text of a cell's hint; empty for none. The hotel hint of a leg
    // without hotel text takes the stored one of its night stop into the leg.
    QString Hint(int ARow, int ACol);
    TFlugMarke Marke(int ARow, int ACol) const;

    TDateTime AktDay() const { return m_aktDay; }
    TDateTime LastDay() const { return m_lastDay; }
    const TFlugbuchFarben& Farben() const { return m_farben; }
    const TFlugbuchSummen& Uebertrag() const { return m_uebertrag; }
    const TFlugbuchSummen& Gesamt() const { return m_gesamt; }
    // The totals as the labels show them.
    QString GesamtText(int col) const;

    // "%f": two decimals, decimal comma, no thousands separator.
    static QString FormatF(double value);
    static QString FormatHHNN(TDateTime t);

Q_SIGNALS:
    // The rows were rebuilt: spans and widths must be applied again.
    void Neuaufbau();
    void GesamtChanged();

private:
    struct TZeile {
        std::array<TFlugCell, kSpalten> Cells;
        TDateTime Tag = 0;   // the date of a day row; 0 for a leg row
    };

    void BesetzeTitle();
    void InsertRow(int ARow);
    void RowToFlug(int ARow);
    void DelayColor(bool option, int ACol, int ARow, TDateTime plan, TDateTime ist);
    void MarkNightstop(int ARow);
    QString CrewText(const TFlugbuchitem* aFlug) const;
    void TagEintragFelder(int ARow, TFlugbuchitem* aFlug);
    TColor Gelb() const;

    std::vector<TZeile> m_rows;
    TFlugbuchFarben m_farben;
    TDateTime m_aktDay = 0;
    TDateTime m_lastDay = 0;
    TFlugbuchSummen m_uebertrag;
    TFlugbuchSummen m_gesamt;
    bool m_baut = false;
};
