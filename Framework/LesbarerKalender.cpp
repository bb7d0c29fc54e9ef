#include "Framework/LesbarerKalender.h"

#include "Framework/SkinFarben.h"
#include "core/Farben.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTextCharFormat>

namespace {

constexpr double kLesbar = 4.5;

// The colour moved until it reads on both grounds, which in a skin are both
// light or both dark; the text colour itself where no shade of it does.
QColor AufBeiden(const QColor& farbe, const QColor& a, const QColor& b, const QColor& ersatz)
{
    QColor c = farbe;
    for (int i = 0; i < 4; ++i)
        c = LesbareFarbe(LesbareFarbe(c, a, kLesbar), b, kLesbar);
    if (Kontrastverhaeltnis(c, a) >= kLesbar && Kontrastverhaeltnis(c, b) >= kLesbar)
        return c;
    return ersatz;
}

}   // namespace

void LesbarerKalender(QCalendarWidget* aKalender)
{
    // The skin's style sheet sets the palettes while the widgets are polished.
    aKalender->ensurePolished();
    QTableView* ansicht = aKalender->findChild<QTableView*>();
    const TSkinFarben f = TSkinFarben::Von(ansicht ? static_cast<QWidget*>(ansicht) : aKalender);

    QTextCharFormat kopf = aKalender->headerTextFormat();
    kopf.setBackground(f.Global);
    kopf.setForeground(LesbareFarbe(f.GlobalFont, f.Global, kLesbar));
    aKalender->setHeaderTextFormat(kopf);

    for (const Qt::DayOfWeek tag : {Qt::Saturday, Qt::Sunday}) {
        QTextCharFormat wochenende = aKalender->weekdayTextFormat(tag);
        const QColor farbe = wochenende.foreground().style() != Qt::NoBrush ? wochenende.foreground().color()
                                                                            : QColor(Qt::red);
        wochenende.setForeground(AufBeiden(farbe, f.Edit, f.Global, f.EditFont));
        aKalender->setWeekdayTextFormat(tag, wochenende);
    }

    if (ansicht) {
        QPalette p = ansicht->palette();
        p.setColor(QPalette::Disabled, QPalette::Text,
                   LesbareFarbe(MixColors(f.EditFont, f.Edit, 128), f.Edit, kLesbar));
        ansicht->setPalette(p);
    }
}
