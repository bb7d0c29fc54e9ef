#pragma once
// The totals grid of the "Gesamtauswertung" page: logbook totals by row,
// column 1 the start values carried over from earlier logbooks (editable in
// rows 1-4 and 6-8), the further columns "Gesamt" and one per type family as
// the statistics worker hands them over; below it the hours of the current
// year against 900.
//
//   typing "1234:30" in row 1 ("Flugstunden") stores 1234.5 hours in
//   [Start] Flugstd and shows "1234:30"; "abc" in row 6 ("Landungen") stores 0.

#include <QFrame>

#include <vector>

class QProgressBar;
class QTableWidget;
class QTableWidgetItem;
class TFlugGes;

class TStatframe : public QFrame {
    Q_OBJECT
public:
    static constexpr int Zeilen = 13;
    static constexpr int Kapazitaet = 900;

    explicit TStatframe(QWidget* parent = nullptr);

    // Builds the grid: row texts, start values, 4 columns.
    void reset();
    void SetCols(int aCols);
    // Fills the columns from 2 on with the worker's totals that have flight
    // time, and the year's hours into the bar; the grid ends after the last.
    void ShowTotals(const std::vector<TFlugGes>& aFlugSt, double aJahrFlugMinuten);

    QTableWidget* Statgrid() const { return m_grid; }
    QProgressBar* FlugstdKapa() const { return m_kapa; }
    QString Text(int aCol, int aRow) const;
    // Reads the text as the start value of the row and shows it in its form.
    void SetStartwert(int aRow, const QString& aText);
    static bool IstEditierbar(int aCol, int aRow);

private:
    void Zelle(int aCol, int aRow, const QString& aText, bool aFett = false, bool aMitte = false);
    void ZelleGeaendert(QTableWidgetItem* aItem);

    QTableWidget* m_grid = nullptr;
    QProgressBar* m_kapa = nullptr;
    bool m_fuellt = false;
};
