/*
 * A frame for choosing a date range. It has two read-only date fields set through calendar
 * buttons, and three toggle buttons that turn the range into the month, quarter or year around the
 * to-date. SetVondate and SetBisdate keep the from-date no later than the to-date by moving the
 * other date. RangeButton and MenuItemGewaehlt both end in DateChange, which re-derives both dates
 * from the to-date while a range button is down. m_format, set by the range buttons, decides how
 * Anzeigen shows the dates, and CreateFilename names the range.
 */
#include "reports/Fenster/Zeitraumframe.h"

#include "Framework/LesbarerKalender.h"

#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QDateEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString FormatFrei = QStringLiteral("DD.MM.YYYY");
const QString FormatMonat = QStringLiteral("MMMM YYYY");
const QString FormatJahr = QStringLiteral("YYYY");

// Maps the frame's format names to Qt display patterns; any other value shows full day dates.
QString QtFormat(const QString& format)
{
    if (format == FormatMonat)
        return QStringLiteral("MMMM yyyy");
    if (format == FormatJahr)
        return QStringLiteral("yyyy");
    return QStringLiteral("dd.MM.yyyy");
}

QToolButton* RangeKnopf(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    return b;
}

QDateEdit* DatumFeld(QWidget* parent)
{
    // The fields are read-only and have no arrows, so dates change only through the calendar
    // buttons, the range buttons and the setters.
    auto* e = new QDateEdit(QDate(2010, 1, 1), parent);
    e->setReadOnly(true);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setLocale(GermanLocale());
    e->setDisplayFormat(QtFormat(FormatFrei));
    return e;
}

}   // namespace

TZeitraumframe::TZeitraumframe(QWidget* parent) : QFrame(parent)
{
    m_vdate = DatumFeld(this);
    m_vdate->setObjectName(QStringLiteral("Vdate"));
    m_bdate = DatumFeld(this);
    m_bdate->setObjectName(QStringLiteral("bdate"));
    m_vcal = new QToolButton(this);
    m_vcal->setObjectName(QStringLiteral("VKalender"));
    m_vcal->setText(QStringLiteral("..."));
    m_bcal = new QToolButton(this);
    m_bcal->setObjectName(QStringLiteral("BKalender"));
    m_bcal->setText(QStringLiteral("..."));
    m_monat = RangeKnopf(QStringLiteral("Monat"), this);
    m_monat->setObjectName(QStringLiteral("Monatbutton"));
    m_quartal = RangeKnopf(QStringLiteral("Quartal"), this);
    m_quartal->setObjectName(QStringLiteral("QuartalButton"));
    m_jahr = RangeKnopf(QStringLiteral("Jahr"), this);
    m_jahr->setObjectName(QStringLiteral("Jahrbutton"));
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QStringLiteral("Startbutton"));
    m_schliess = new QPushButton(QStringLiteral("&Schliessen"), this);
    m_schliess->setObjectName(QStringLiteral("SchliessButton"));

    auto* daten = new QHBoxLayout;
    daten->addWidget(m_vdate);
    daten->addWidget(m_vcal);
    daten->addWidget(m_bdate);
    daten->addWidget(m_bcal);
    auto* knoepfe = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_monat), static_cast<QWidget*>(m_quartal), static_cast<QWidget*>(m_jahr)})
        knoepfe->addWidget(w);
    knoepfe->addStretch();
    knoepfe->addWidget(m_start);
    knoepfe->addWidget(m_schliess);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(daten);
    lay->addLayout(knoepfe);

    // Each range button passes its own pointer and its checked state, so one handler serves all
    // three.
    for (QToolButton* b : {m_monat, m_quartal, m_jahr})
        connect(b, &QToolButton::clicked, this, [this, b](bool down) { RangeButton(b, down); });
    connect(m_vcal, &QToolButton::clicked, this, [this] { CalendarButton(true); });
    connect(m_bcal, &QToolButton::clicked, this, [this] { CalendarButton(false); });
    connect(m_start, &QPushButton::clicked, this, &TZeitraumframe::StartClicked);
    connect(m_schliess, &QPushButton::clicked, this, &TZeitraumframe::SchliessenClicked);
}

TZeitraumframe* TZeitraumframe::CreateZeitraumframe(QWidget* parent)
{
    auto* f = new TZeitraumframe(parent);
    // The frame is appended to the parent's layout; a parent without a layout gets a vertical one
    // that holds only this frame.
    if (parent) {
        auto* lay = parent->layout() ? parent->layout() : new QVBoxLayout(parent);
        lay->addWidget(f);
    }
    f->m_start->hide();
    f->show();
    return f;
}

void TZeitraumframe::Anzeigen()
{
    // The format is set before the dates, so the new dates are shown in the new pattern.
    const QString qf = QtFormat(m_format);
    m_vdate->setDisplayFormat(qf);
    m_bdate->setDisplayFormat(qf);
    m_vdate->setDate(ToQDate(m_vondate));
    m_bdate->setDate(ToQDate(m_bisdate));
}

void TZeitraumframe::SetVondate(TDateTime value)
{
    // Only a real change redraws and notifies. The order check still runs: a to-date earlier than
    // the from-date is raised to it, which also emits BisdateChanged.
    if (value != m_vondate) {
        m_vondate = value;
        Anzeigen();
        Q_EMIT VondateChanged();
    }
    if (m_vondate > m_bisdate)
        SetBisdate(m_vondate);
}

void TZeitraumframe::SetBisdate(TDateTime value)
{
    if (value != m_bisdate) {
        m_bisdate = value;
        Anzeigen();
        Q_EMIT BisdateChanged();
    }
    // This mirrors SetVondate: a from-date later than the new to-date is pulled back to it, and
    // the recursive call stops because the order then holds.
    if (m_vondate > m_bisdate)
        SetVondate(m_bisdate);
}

void TZeitraumframe::SetZeitraum(TDateTime aVon, TDateTime aBis)
{
    // The from-date is set first. If aBis lies before aVon, SetBisdate pulls the from-date back,
    // so both end on aBis.
    SetVondate(aVon);
    SetBisdate(aBis);
}

void TZeitraumframe::DateChange()
{
    const QDate bis = ToQDate(m_bisdate);
    // While the to-date does not convert to a valid date, nothing is derived.
    if (!bis.isValid())
        return;
    QDate von;
    int monate = 0;
    if (m_monat->isChecked()) {
        von = QDate(bis.year(), bis.month(), 1);
        monate = 1;
    } else if (m_quartal->isChecked()) {
        // Quarter start example: a to-date in November gives (11 - 1) / 3 * 3 + 1 = 10, so 1
        // October; the end is 1 October plus 3 months minus 1 day, so 31 December.
        von = QDate(bis.year(), (bis.month() - 1) / 3 * 3 + 1, 1);
        monate = 3;
    } else if (m_jahr->isChecked()) {
        von = QDate(bis.year(), 1, 1);
        monate = 12;
    } else {
        // With no range button down, only the order of the two dates is enforced.
        if (m_vondate > m_bisdate)
            SetVondate(m_bisdate);
        return;
    }
    // The start never lies after the to-date it is derived from, so neither
    // setter moves the other date on the way.
    SetVondate(FromQDate(von));
    // The end is the start plus monate minus one day, so a February range ends on the 28th or 29th
    // as the year requires.
    SetBisdate(FromQDate(von.addMonths(monate).addDays(-1)));
}

QString TZeitraumframe::CreateFilename(const QString& ext) const
{
    // Names with their years and without blanks: they sort by date in a
    // folder and need no quoting elsewhere.
    const QString name = QStringLiteral("quarn-");
    // The year name uses the from-date's year and the quarter name uses the to-date. After
    // DateChange both dates lie in the same year, so either gives the same result.
    if (m_jahr->isChecked())
        return name + QString::number(YearOf(m_vondate)) + ext;
    if (m_quartal->isChecked())
        return name + QStringLiteral("%1-Q%2").arg(YearOf(m_bisdate)).arg((MonthOf(m_bisdate) - 1) / 3 + 1) + ext;
    if (m_monat->isChecked())
        return name + FormatDateTime(QStringLiteral("yyyy-mm"), m_vondate) + ext;
    // For a free range both full dates go into the name.
    return name + FormatDateTime(QStringLiteral("yyyy-mm-dd"), m_vondate) + QLatin1Char('-')
           + FormatDateTime(QStringLiteral("yyyy-mm-dd"), m_bisdate) + ext;
}

// Hides every date control, leaving only the Start and Schliessen buttons visible.
void TZeitraumframe::hideDateSelection()
{
    for (QWidget* w : {static_cast<QWidget*>(m_vdate), static_cast<QWidget*>(m_vcal), static_cast<QWidget*>(m_bdate),
                       static_cast<QWidget*>(m_bcal), static_cast<QWidget*>(m_monat),
                       static_cast<QWidget*>(m_quartal), static_cast<QWidget*>(m_jahr)})
        w->hide();
}

void TZeitraumframe::ShowDateselection()
{
    for (QWidget* w : {static_cast<QWidget*>(m_bdate), static_cast<QWidget*>(m_bcal), static_cast<QWidget*>(m_monat),
                       static_cast<QWidget*>(m_quartal), static_cast<QWidget*>(m_jahr)})
        w->show();
    // The from-date is shown unless Jahr or Monat is down, the same rule RangeButton applies.
    const bool von = !(m_jahr->isChecked() || m_monat->isChecked());
    m_vdate->setVisible(von);
    m_vcal->setVisible(von);
}

// Pressing a button releases the other two. Releasing the one that is down leaves all three up and
// returns to free day dates.
void TZeitraumframe::RangeButton(QToolButton* button, bool down)
{
    // One group in which all may be up.
    for (QToolButton* b : {m_monat, m_quartal, m_jahr})
        if (b != button && down)
            b->setChecked(false);
    if (!down)
        m_format = FormatFrei;
    else if (button == m_jahr)
        m_format = FormatJahr;
    else
        m_format = FormatMonat;
    // The from-date stays visible for free dates and for a quarter; a month or a year is shown by
    // the to-date alone.
    const bool vonSichtbar = !down || button == m_quartal;
    m_vdate->setVisible(vonSichtbar);
    m_vcal->setVisible(vonSichtbar);
    Anzeigen();
    // Called after Anzeigen, so the derived range is redrawn and announced through the setters.
    DateChange();
}

QMenu* TZeitraumframe::BuildPopCalMenu(bool vonAktiv)
{
    vdateaktiv = vonAktiv;
    // Any earlier menu is deleted first, together with its connection, so only one menu exists at
    // a time.
    delete m_menu;
    m_menu = new QMenu(this);
    const QDate heute = ToQDate(Clock::Date());
    const int y = heute.year();
    const bool nurJahre = m_jahr->isChecked();
    // With Jahr down, each year is a plain action carrying the year. Otherwise each year is a
    // submenu of twelve month actions, each carrying the year as data and the month in the "monat"
    // property. The current year and month are checked and set as default.
    auto jahrEintrag = [&](QMenu* in, int jahr, const QString& caption) {
        if (nurJahre) {
            QAction* a = in->addAction(caption);
            a->setData(jahr);
            if (jahr == y) {
                a->setCheckable(true);
                a->setChecked(true);
                in->setDefaultAction(a);
            }
            return;
        }
        QMenu* sub = in->addMenu(caption);
        sub->menuAction()->setData(jahr);
        if (jahr == y) {
            sub->menuAction()->setCheckable(true);
            sub->menuAction()->setChecked(true);
        }
        for (int m = 1; m <= 12; ++m) {
            QAction* a = sub->addAction(GermanLocale().standaloneMonthName(m, QLocale::LongFormat));
            a->setData(jahr);
            a->setProperty("monat", m);
            if (jahr == y && m == heute.month()) {
                a->setCheckable(true);
                a->setChecked(true);
                sub->setDefaultAction(a);
            }
        }
    };
    auto dekade = [&](int erster) {
        // Each decade submenu is captioned with its first and last year and holds its ten years.
        QMenu* d = m_menu->addMenu(QStringLiteral("%1..%2").arg(erster).arg(erster + 9));
        for (int j = erster; j < erster + 10; ++j)
            jahrEintrag(d, j, QString::number(j));
    };
    // Five decades before, ten single years, then four decades after cover y - 54 to y + 45
    // without a gap: the decades end at y - 5 and start again at y + 6.
    for (int off : {-54, -44, -34, -24, -14})
        dekade(y + off);
    for (int j = y - 4; j <= y + 5; ++j)
        jahrEintrag(m_menu, j, QStringLiteral("  ") + QString::number(j));
    for (int off : {6, 16, 26, 36})
        dekade(y + off);
    connect(m_menu, &QMenu::triggered, this, &TZeitraumframe::MenuItemGewaehlt);
    return m_menu;
}

void TZeitraumframe::MenuItemGewaehlt(QAction* action)
{
    if (!action || !action->data().isValid())
        return;
    // The month is 1 when Jahr is down. Otherwise it is read from the action's property, and an
    // action without one, such as a year submenu's own action, gives 0 and is ignored.
    const int jahr = action->data().toInt();
    const int monat = m_jahr->isChecked() ? 1 : action->property("monat").toInt();
    if (monat < 1)
        return;
    const TDateTime erster = EncodeDate(jahr, monat, 1);
    // The date whose calendar button opened the menu is set to the first of the chosen month.
    if (vdateaktiv)
        SetVondate(erster);
    else
        SetBisdate(erster);
    // DateChange then re-derives the range from the to-date. With Quartal down, a from-date chosen
    // before the to-date changes nothing in the end. One chosen after it first raises the to-date,
    // so the quarter moves: from-date May, to-date earlier, gives April to June.
    DateChange();
}

void TZeitraumframe::CalendarButton(bool von)
{
    vdateaktiv = von;
    // While a range button is down, the year and month menu replaces the day calendar.
    if (m_monat->isChecked() || m_quartal->isChecked() || m_jahr->isChecked()) {
        QMenu* menu = BuildPopCalMenu(von);
        // The menu pops up 120 pixels above the cursor, but never above the top of the screen
        // under the cursor.
        QPoint pos = QCursor::pos() - QPoint(0, 120);
        if (QScreen* s = QGuiApplication::screenAt(QCursor::pos()))
            pos.setY(std::max(pos.y(), s->geometry().top()));
        menu->popup(pos);
        return;
    }
    // Without a range, a popup calendar opens below the date field, preselected to that date.
    // Clicking a day accepts it; closing the popup any other way leaves the date unchanged.
    QDialog dlg(this, Qt::Popup);
    auto* cal = new QCalendarWidget(&dlg);
    cal->setLocale(GermanLocale());
    LesbarerKalender(cal);
    cal->setSelectedDate(ToQDate(von ? m_vondate : m_bisdate));
    auto* lay = new QVBoxLayout(&dlg);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cal);
    connect(cal, &QCalendarWidget::clicked, &dlg, &QDialog::accept);
    dlg.move((von ? m_vdate : m_bdate)->mapToGlobal(QPoint(0, (von ? m_vdate : m_bdate)->height())));
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (von)
        SetVondate(FromQDate(cal->selectedDate()));
    else
        SetBisdate(FromQDate(cal->selectedDate()));
}
