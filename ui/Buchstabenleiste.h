#pragma once
// The letter bar above the aircraft and aircraft-type grids: one tab per
// first letter of the table's rows, and which row of the grid counts; with
// it the parts both windows build alike (the grid, the captioned fields, the
// row of buttons), so that the two windows stay alike.

#include <functional>

class QAbstractItemView;
class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QString;
class QTabBar;
class QTableView;
class QWidget;
class TAircraftTabelle;

// Fills the bar with the table's letters and selects the one the table had
// chosen (the first tab when that letter has gone); the table then shows the
// selected letter. laden is true while the tabs are replaced, so that the
// form's tab handler can pass over the changes the filling makes.
void FuelleBuchstabenleiste(QTabBar& leiste, TAircraftTabelle& tabelle, bool& laden);

// The row the table holds as current (a new or edited row), else the grid's
// current row; -1 without table or row.
int AktuelleTabellenZeile(const TAircraftTabelle* tabelle, const QAbstractItemView& grid);

// A tab the user chooses (not one the filling chooses, while laden is true)
// makes the table show that letter's rows; zeige then shows the row. The
// table may be gone (the window is closed): the tab is then passed over.
void FolgeBuchstabenleiste(QTabBar& leiste, QObject* kontext, const bool& laden,
                           std::function<TAircraftTabelle*()> tabelle, std::function<void()> zeige);

// The grid "Grid": whole rows, one at a time, never edited in place.
QTableView* NeuesTabellenGrid(QWidget* eltern);
// A line edit named name, with its caption left of it in row zeile.
QLineEdit* NeuesFeld(QWidget* eltern, QGridLayout& felder, const QString& caption, int zeile, const QString& name);
// A button at the end of the row; Enter in a field does not press it.
QPushButton* NeuerKnopf(QWidget* eltern, QBoxLayout& reihe, const QString& text);
