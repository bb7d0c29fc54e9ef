#include "Framework/DeutscheAnzeige.h"

#include "core/FormatSettings.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>

void DeutschesDatumsfeld(QDateTimeEdit* aFeld)
{
    if (!aFeld)
        return;
    aFeld->setLocale(GermanLocale());
    aFeld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The drop-down calendar is a window of its own and keeps the locale it
    // was made with.
    if (aFeld->calendarPopup()) {
        if (QCalendarWidget* kalender = aFeld->calendarWidget())
            kalender->setLocale(GermanLocale());
    }
}

void DeutscheZahlen(QWidget* aWidget)
{
    if (aWidget)
        aWidget->setLocale(GermanLocale());
}
