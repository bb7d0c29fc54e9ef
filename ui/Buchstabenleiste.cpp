/*
 * Helpers shared by the aircraft windows. FuelleBuchstabenleiste refills the letter tabs from the
 * table and selects a letter. FolgeBuchstabenleiste connects the user's tab changes to the table
 * and uses the laden flag to ignore the changes the refill causes. The remaining functions build
 * the grid, captioned fields and buttons the same way in each window.
 */
#include "ui/Buchstabenleiste.h"

#include "model/AircraftTabelle.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

void FuelleBuchstabenleiste(QTabBar& leiste, TAircraftTabelle& tabelle, bool& laden)
{
    // The table's letter is read before the tabs are removed, since the refill itself changes the
    // current tab.
    const QString gewaehlt = tabelle.Buchstabe();
    laden = true;
    while (leiste.count() > 0)
        leiste.removeTab(0);
    for (const QString& b : tabelle.Buchstaben())
        leiste.addTab(b);
    laden = false;
    // Index 0 is the fallback when the letter is no longer present, so the search starts at tab 1.
    int index = 0;
    for (int i = 1; i < leiste.count(); ++i) {
        if (leiste.tabText(i) == gewaehlt)
            index = i;
    }
    leiste.setCurrentIndex(index);
    tabelle.SetBuchstabe(leiste.tabText(index));
}

int AktuelleTabellenZeile(const TAircraftTabelle* tabelle, const QAbstractItemView& grid)
{
    if (!tabelle)
        return -1;
    // A row the table holds as current, for example a new or edited one, takes precedence over the
    // grid's selection.
    if (tabelle->AktuelleZeile() >= 0)
        return tabelle->AktuelleZeile();
    return grid.currentIndex().isValid() ? grid.currentIndex().row() : -1;
}

void FolgeBuchstabenleiste(QTabBar& leiste, QObject* kontext, const bool& laden,
                           std::function<TAircraftTabelle*()> tabelle, std::function<void()> zeige)
{
    QObject::connect(&leiste, &QTabBar::currentChanged, kontext,
                     [&leiste, &laden, tabelle = std::move(tabelle), zeige = std::move(zeige)](int i) {
                         TAircraftTabelle* t = tabelle();
                         if (laden || !t)
                             return;
                         t->SetBuchstabe(leiste.tabText(i));
                         zeige();
                     });
}

QTableView* NeuesTabellenGrid(QWidget* eltern)
{
    auto* grid = new QTableView(eltern);
    grid->setObjectName(QStringLiteral("Grid"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

QLineEdit* NeuesFeld(QWidget* eltern, QGridLayout& felder, const QString& caption, int zeile, const QString& name)
{
    felder.addWidget(new QLabel(caption, eltern), zeile, 0);
    auto* e = new QLineEdit(eltern);
    e->setObjectName(name);
    felder.addWidget(e, zeile, 1);
    return e;
}

QPushButton* NeuerKnopf(QWidget* eltern, QBoxLayout& reihe, const QString& text)
{
    auto* b = new QPushButton(text, eltern);
    // With autoDefault off, pressing Enter in a field does not press this button.
    b->setAutoDefault(false);
    reihe.addWidget(b);
    return b;
}
