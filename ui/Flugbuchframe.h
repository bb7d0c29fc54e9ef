#pragma once
// The logbook tab of the main window: one calendar month of the logbook in a
// grid of 20 columns (TFlugbuchGridModel holds the rows), the buttons above
// it and the month totals below it, each under its column.
//
// The frame shows the legs of its view model (TFlugbuchViewModel, made on
// first use and owned) and follows it: the view model follows the program's
// current day; a day in the same month only selects that day's row, a day
// in another month reads the grid again; so does every reload message of the
// bus (the view model's OnRebuild, at the end of a rotation rebuild).
// Without a personal database the grid shows the empty month.
//
// An edit of a cell goes into its leg through the grid model (setData) and
// marks the view model modified, which enables "Speichern"; a typed flight
// number fills the row from the latest flight of that number. The cell
// editors, the buttons' commands, the popup menu and the option boxes are
// not part of this frame yet: the view opens no editor.

#include "core/DateTime.h"
#include "ui/FlugbuchGridModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TFlugList;
class TFlugbuchViewModel;

class TFlugbuchframe : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double AktDay READ AktDay WRITE SetAktDay)
public:
    explicit TFlugbuchframe(QWidget* parent = nullptr);
    ~TFlugbuchframe() override;

    // Reads the displayed month again and rebuilds every row.
    void Flugbucheinlesen();
    // Empties the grid down to the titles and the day rows.
    void ResetFlugbuch();

    TDateTime AktDay() const { return FAktday; }
    // A day of the same month selects its row; another month is read anew.
    void SetAktDay(TDateTime D);
    // The first row from D on becomes the top row and the current row.
    void FocusDate(TDateTime D);

    // Made on first use and bound to the frame.
    TFlugbuchViewModel* ViewModel();

    QTableView* Grid() const { return m_grid; }
    TFlugbuchGridModel* Model() const { return m_model; }
    // The totals label under a column (10, 11, 13, 14, 15, 16); nullptr otherwise.
    QLabel* GesamtLabel(int col) const;
    // How often the month was read (first display, month changes, reloads).
    int Einlesungen() const { return m_einlesungen; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BesetzeCols();
    void ApplySpans();
    void PlaceLabels();
    void FitBemerkungCol();
    void ZeigeGesamt();
    TFlugbuchFarben SkinFarben() const;

    TDateTime FAktday = 0;
    std::unique_ptr<TFlugbuchViewModel> FViewModel;
    TFlugbuchGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_top = nullptr;
    QWidget* m_bottom = nullptr;
    QPushButton* m_speichern = nullptr;
    QLabel* m_lblLSW = nullptr;
    QLabel* m_lblBlock = nullptr;
    QLabel* m_lblBZW = nullptr;
    QLabel* m_lblBZW68 = nullptr;
    QLabel* m_lblLDG = nullptr;
    QLabel* m_lblPIC = nullptr;
    int m_einlesungen = 0;
    bool m_fitting = false;
};
