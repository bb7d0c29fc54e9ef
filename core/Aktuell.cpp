/*
 * Keeps the current day in an atomic so any thread can read it, and derives the month's first and
 * last day, length, heading and data-file names from it. Each setter stores its value, emits its
 * own signal and then calls Refresh, whose effect depends on TModelBase. The earliest changed
 * logbook day is kept beside the current day.
 */
#include "core/Aktuell.h"

#include "core/FormatSettings.h"

#include <QCoreApplication>
#include <QThread>

TAktuell::TAktuell(QObject* parent) : TModelBase(parent), FAktday(Clock::Date()) { }

void TAktuell::SetAktDay(TDateTime value)
{
    FAktday = value;
    Q_EMIT AktDayChanged();
    Refresh();
}

QString TAktuell::AktDayS() const
{
    return FormatDateTime(QStringLiteral("mmmm yyyy"), AktDay());
}

TDateTime TAktuell::firstday() const
{
    const TDateTime tag = AktDay();
    return EncodeDate(YearOf(tag), MonthOf(tag), 1);
}

TDateTime TAktuell::lastday() const
{
    // Example: for 15.03.2021, firstday is 01.03.2021 and 31 days are added less one, giving
    // 31.03.2021.
    return firstday() + daysinmonth() - 1;
}

int TAktuell::daysinmonth() const
{
    return ToQDate(AktDay()).daysInMonth();
}

void TAktuell::SetLastModified(TDateTime value)
{
    // An earlier date replaces the kept one and a later or equal one is dropped. Writing 0 over a
    // kept day always passes, because 0 is earlier than any kept date, and that is how the rebuild
    // clears it.
    if (FLastModified != 0 && value >= FLastModified)
        return;
    FLastModified = value;
    Q_EMIT LastModifiedChanged();
    Refresh();
}

QString TAktuell::UmlName() const
{
    const TDateTime tag = AktDay();
    // Padding to four digits keeps mid(2, 2) at two digits even for years below 1000. Example:
    // March 2021 gives "2021" and then "21", and the month 3 becomes "03", so the name is
    // "uml2103".
    return QStringLiteral("uml") + QString::number(YearOf(tag)).rightJustified(4, QLatin1Char('0')).mid(2, 2)
        + QString::number(MonthOf(tag)).rightJustified(2, QLatin1Char('0'));
}

QString TAktuell::UmlDatName() const
{
    return UmlName() + QStringLiteral("dat");
}

void TAktuell::SetMonth(int aYear, int aMonth, int aday)
{
    TDateTime tag = 0;
    if (TryEncodeDate(aYear, aMonth, aday, tag))
        SetAktDay(tag);
}

bool TAktuell::IsSameMonth(TDateTime aDate, TDateTime bDate)
{
    return MonthOf(aDate) == MonthOf(bDate) && YearOf(aDate) == YearOf(bDate);
}

TAktuell& Aktuell()
{
    // The local static is built once, even when several threads call first, so the move to the
    // user-interface thread also happens only once.
    static TAktuell& aktuell = []() -> TAktuell& {
        static TAktuell a;
        // Views bind to it on the user-interface thread, whoever asked first.
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
            a.moveToThread(QCoreApplication::instance()->thread());
        return a;
    }();
    return aktuell;
}
