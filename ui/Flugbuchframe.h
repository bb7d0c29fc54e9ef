#pragma once
// The logbook tab of the main window: one calendar month of the logbook in a
// grid of 20 columns (TFlugbuchGridModel holds the rows), the buttons above
// it and the month totals below it, each under its column.
// (The same month as a touch list is TFrameFlugbuch in ui/FlugbuchTouchFrame.h.)
//
// The frame shows the legs of its view model (TFlugbuchViewModel, made on
// first use and owned) and follows it: the view model follows the program's
// current day; a day in the same month only selects that day's row, a day
// in another month reads the grid again; so does every reload message of the
// bus (the view model's OnRebuild, at the end of a rotation rebuild).
// Without a personal database the grid shows the empty month.
//
// Editing: the current cell of a leg row always has its editor open (a text
// field, in column 0 the list " ", "DH", "LVO"); Tab steps on, Enter in the
// registration and block times steps right and in the landings down to the
// next flight's registration, Ctrl+Insert inserts a leg (Insert alone does
// nothing). Every edit goes into its leg through the grid model (setData)
// and marks the view model modified, which enables "Speichern"; nothing is
// stored before the user saves, and the view model asks before unsaved
// edits could be lost. A column the user widens is kept in [Flubu].
//
// Buttons: "Einfügen", "Löschen" (asks "Flug LH100 wirklich löschen ?"),
// "Speichern", "Bemerkung" (also a click into the remark column), "Crew"
// (also a click into the crew column; steps through the flights while the
// crew window answers "next" or "previous"), "PIC", "Suchen" and
// "Einstellung" (the colour and display options). A skin applied while the
// month is shown recolours its rows at once. A right click on a
// departure or arrival offers "Airportinfo", "Layoverinfo", "Crewliste" and
// "Flug Analyse". Crew window, flight analysis and aircraft-type dialog are
// reached through FlugbuchOeffner().

#include "core/DateTime.h"
#include "ui/FlugbuchGridModel.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QKeyEvent;
class QMenu;
class QLabel;
class TBemerkForm;
class TPICform;
class TFlugbuchitem;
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

    TDateTime AktDay() const { return m_aktday; }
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

    // ---- commands of the buttons, keys and menus
    void EinfuegenButtonClick();
    void LoeschenButtonClick();
    bool SpeicherButtonClick();
    void BemerkButtonClick();
    void CrewButtonClick();
    void PICButtonClick();
    // Writes the open editor's text into its cell and closes it.
    void EditorBeenden();

    // The dialogs are run through this (exec by default); a test answers them.
    using TDialogAusfuehren = std::function<int(QDialog&)>;
    void SetDialogAusfuehren(TDialogAusfuehren value) { m_ausfuehren = std::move(value); }
    TBemerkForm* BemerkForm();
    TPICform* PICForm();

    QMenu* Popup() const { return m_popup; }
    QMenu* Optionen() const { return m_optionen; }
    QString AirportKurz() const { return m_airportKurz; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of the window, made in this order by the constructor.
    QWidget* BaueKnopfleiste();
    void BaueOptionen();
    QTableView* BaueGitter();
    QWidget* BaueSummenzeile();
    void VerbindeModell();
    void BaueKontextmenue();
    // A key in a cell editor; true when it was handled here.
    bool EditorTaste(QWidget* editor, QKeyEvent* key);
    void AktuelleZelleGeaendert(const QModelIndex& current);
    void RechtsKlick(const QModelIndex& idx, const QPoint& globalPos);
    void LinksKlick(const QModelIndex& idx);
    void OptionGeaendert();
    void SpaltenbreitenMerken();
    int Ausfuehren(QDialog& dialog);
    // Makes idx the current cell without opening its editor; without
    // rollen the grid does not scroll to it either (not even when shown).
    void OhneEditor(const QModelIndex& idx, bool rollen = true);
    // Puts the wished top row (m_obenZeile) at the top of the grid.
    void ObenZeigen();
    // The widths of the columns of the legs and days fitted to their texts.
    void SpaltenAnTexte();
    void BesetzeCols();
    void ApplySpans();
    void PlaceLabels();
    void FitBemerkungCol();
    void ZeigeGesamt();
    TFlugbuchFarben SkinFarben() const;
    // A skin was applied: the rows of the month take its colours, the
    // current cell and the rows in sight stay.
    void Umfaerben();

    TDateTime m_aktday = 0;
    std::unique_ptr<TFlugbuchViewModel> m_viewModel;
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
    QPushButton* m_crew = nullptr;
    QPushButton* m_bemerk = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_actAirport = nullptr;
    QAction* m_actLayover = nullptr;
    QAction* m_actCrewliste = nullptr;
    QAction* m_actAnalyse = nullptr;
    QMenu* m_optionen = nullptr;
    QString m_airportKurz;
    TBemerkForm* m_bemerkForm = nullptr;
    TPICform* m_picForm = nullptr;
    TDialogAusfuehren m_ausfuehren;
    int m_einlesungen = 0;
    // The row a month read or a day chosen puts at the top, until the grid
    // is shown at its size; -1 once it is there.
    int m_obenZeile = -1;
    bool m_fitting = false;
};
