#include "ui/Buchstabenleiste.h"

#include "model/AircraftTabelle.h"

#include <QAbstractItemView>
#include <QTabBar>

void FuelleBuchstabenleiste(QTabBar& leiste, TAircraftTabelle& tabelle, bool& laden)
{
    const QString gewaehlt = tabelle.Buchstabe();
    laden = true;
    while (leiste.count() > 0)
        leiste.removeTab(0);
    for (const QString& b : tabelle.Buchstaben())
        leiste.addTab(b);
    laden = false;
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
    if (tabelle->AktuelleZeile() >= 0)
        return tabelle->AktuelleZeile();
    return grid.currentIndex().isValid() ? grid.currentIndex().row() : -1;
}
