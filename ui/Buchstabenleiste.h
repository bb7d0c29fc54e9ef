#pragma once
// The letter bar above the aircraft and aircraft-type grids: one tab per
// first letter of the table's rows, and which row of the grid counts.

class QAbstractItemView;
class QTabBar;
class TAircraftTabelle;

// Fills the bar with the table's letters and selects the one the table had
// chosen (the first tab when that letter has gone); the table then shows the
// selected letter. laden is true while the tabs are replaced, so that the
// form's tab handler can pass over the changes the filling makes.
void FuelleBuchstabenleiste(QTabBar& leiste, TAircraftTabelle& tabelle, bool& laden);

// The row the table holds as current (a new or edited row), else the grid's
// current row; -1 without table or row.
int AktuelleTabellenZeile(const TAircraftTabelle* tabelle, const QAbstractItemView& grid);
