#include "Framework/DeutscheAnzeige.h"

#include "Framework/LesbarerKalender.h"

#include "core/FormatSettings.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>

namespace {

// Gives the calendar the current skin's readable colours each time it
// opens: the field lives on while the skin may change under it.
class TLesbarBeimZeigen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            LesbarerKalender(static_cast<QCalendarWidget*>(o));
        return false;
    }
};

}   // namespace

void DeutschesDatumsfeld(QDateTimeEdit* aFeld)
{
    if (!aFeld)
        return;
    aFeld->setLocale(GermanLocale());
    aFeld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The drop-down calendar is a window of its own and keeps the locale it
    // was made with.
    if (aFeld->calendarPopup()) {
        if (QCalendarWidget* kalender = aFeld->calendarWidget()) {
            kalender->setLocale(GermanLocale());
            if (!kalender->property("quarnLesbar").toBool()) {
                kalender->setProperty("quarnLesbar", true);
                kalender->installEventFilter(new TLesbarBeimZeigen(kalender));
            }
        }
    }
}

void DeutscheZahlen(QWidget* aWidget)
{
    if (aWidget)
        aWidget->setLocale(GermanLocale());
}
