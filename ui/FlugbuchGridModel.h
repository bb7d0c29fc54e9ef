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
// A row keeps only its layout (spans, alignment, colours and tints); the text
// of a cell is made from the row's leg or day whenever it is asked for
// (Text, data), so a leg changed elsewhere shows at once. Credits and the
// crew text are read with the profile of the leg's day.
//
// An edit (setData) reads the typed text once and writes the value into the
// leg; the row's tints, the captain's PIC, the night stop and the totals
// follow, and Geaendert tells that the month has unsaved changes:
//
//   planned departure 06:00, typed into column 8:   "0612" -> 06:12,
//                                                   "12"   -> 06:12 (hour of the plan)
//   typed into column 3 without reference:          "830" -> 08:30, "5" -> 00:05
//   planned 14:55, "05" into column 8               15:05 (the hour that lies nearer)
//   "25:99" into a time, "abc" into the landings    refused: the leg stays as it was
//   "123" into the flight number (profile LH)       LH123;  "12" -> LH012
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
#include <QSet>
#include <QString>

#include <array>
#include <functional>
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

// The layout of one cell; its text comes from the row (TFlugbuchGridModel::Text).
// Column 0 of a row that holds a leg refers to it (not owned).
struct TFlugCell {
    static constexpr TColor kKeine = -1;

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
    // Editable: the cells of a leg row that IstEditierbar names.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Qt::EditRole only: the typed text of an editable cell, or the remark
    // (column 19, which the remark dialog writes). False, with the leg as it
    // was, when the text cannot be read.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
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
    // After the leg of a leg row changed: a captain's PIC is the block time
    // unless a PIC time was typed for the leg (none for a deadhead leg),
    // credit and delay tints. Rows without a leg of their own (day rows,
    // whole-day entries) are left alone.
    void CalcRow(int ARow);
    void calcNightstop(int ARow);
    void CalcGesamt();
    // Tints the larger of the leg's BZW and BZW68 as the cells show them.
    void BZWColor(int ARow);
    // The same with the two figures given; two decimals decide, so that two
    // equal-looking cells tie (and the tie goes to BZW68).
    void BZWColor(int ARow, double bzw, double bzw68);

    // ---- editing
    // Columns 2 to 5, 8 and 9 of every leg row; 1, 6, 7, 10 and 16 of legs
    // of types 1, 3, 5, 9, 13 and 14 (a simulator or training session keeps
    // the number typed for it); 0 (DH, LVO) of a flight. Day rows and
    // whole-day entries take no edits. A landings text that is no number is
    // refused with "Falsche eingabe"; an aircraft type missing from the
    // common database is asked for ("Flugzeugmuster") and stays empty unless
    // it is created then (SetMusterAnlegen).
    bool IstEditierbar(int ARow, int ACol) const;
    // A leg row's worked-out cells (block time, credits, the hidden column 17)
    // are not chosen by a click; every other cell is.
    bool IstWaehlbar(int ARow, int ACol) const;
    // A typed time made "hh:nn": "830" -> "08:30". With a reference time the
    // missing leading digits are the reference's ("42" at "14:35" -> "14:42"),
    // and a time of fewer than three digits moves by an hour toward the
    // reference when it lies 30 to 60 minutes from it ("05" at "14:55" -> "15:05").
    static QString NormalizeTime(QString T, QString R);
    // Departure, arrival and planned UTC times of the latest flight stored
    // under a flight number (see TFlugbuchViewModel::CompleteFlug); a typed
    // flight number fills the row from it.
    using TFlugErgaenzen = std::function<bool(const QString& FlugNr, QString& Von, QString& Nach, TDateTime& Ab,
                                              TDateTime& An)>;
    void SetFlugErgaenzen(TFlugErgaenzen value) { m_ergaenzen = std::move(value); }
    // Opens the aircraft-type dialog preset with a type the user wants created.
    using TMusterAnlegen = std::function<void(const QString& aMuster)>;
    void SetMusterAnlegen(TMusterAnlegen value) { m_musterAnlegen = std::move(value); }

    // A new leg of type 1 without number (Leg -1) on the duty day of ARow,
    // made in aList and shown after the last leg of that day; nullptr on
    // the title row.
    TFlugbuchitem* Einfuegen(int ARow, TFlugList& aList);
    // Takes the leg of ARow out of the grid; the caller frees it. A flight's
    // row goes, and the legs below it move up a number, down to the first
    // that becomes leg 1:  legs 1, 2, 3 without 2 -> 1, 2;  without 1 -> 1, 3.
    // A whole-day entry leaves its day row empty.
    void DeleteFlug(TFlugbuchitem* aFlug, int ARow);
    // The whole remarks text of a leg row (the remark dialog's result); false
    // when the row holds no leg or the text is the same.
    bool SetzeBemerkung(int ARow, const QString& aBemerkung);
    // Every row, night stop and total worked out again (after a display option changed).
    void Neuberechnen();

    // ---- rows and navigation
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const TFlugCell& Cell(int col, int row) const;
    TFlugCell& Cell(int col, int row);
    // What the cell shows, made from its row's leg or day.
    QString Text(int col, int row) const;
    // The leg of the row; nullptr for row 0 and past the end.
    TFlugbuchitem* GetFlugRow(int ARow) const;
    // The leg of a row that shows it as a leg (not a whole-day entry).
    TFlugbuchitem* FlugDerZeile(int ARow) const;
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
    // An edit changed a leg: the month has unsaved changes.
    void Geaendert();

private:
    struct TZeile {
        std::array<TFlugCell, kSpalten> Cells;
        TDateTime Tag = 0;      // the date of a day row; 0 for a leg row
        bool Eintrag = false;   // shows a whole-day entry, not a leg of its own
    };

    void BesetzeTitle();
    void InsertRow(int ARow);
    QString FlugText(const TFlugbuchitem* f, int col, int row) const;
    QString EintragText(const TFlugbuchitem* f, int col) const;
    QString Marke0(const TFlugbuchitem* f, int row) const;
    // Asks to create a type missing from the common database; true when it exists.
    bool MusterVorhanden(const QString& aMuster) const;
    // The typed text as the cell will show it; false when it cannot be read.
    bool Lies(int ARow, int ACol, QString& T) const;
    // ergaenzen: a typed flight number fills the route and planned times.
    void Schreibe(TFlugbuchitem& f, int ARow, int ACol, const QString& T, bool ergaenzen);
    // The night stop of an edited row and of the row before it, afresh.
    void NightstopNeu(int ARow);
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
    // Legs whose PIC time was typed (or brought as such from the database:
    // above 0 and not the block time); a captain's block time does not
    // overwrite it.
    QSet<const TFlugbuchitem*> m_picVonHand;
    TFlugErgaenzen m_ergaenzen;
    TMusterAnlegen m_musterAnlegen;
    bool m_baut = false;
};
