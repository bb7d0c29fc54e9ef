/*
 * Reads and writes the typed values of calendar properties: each class turns the text after a
 * property's colon into a typed field and back, and marks the property set only when the text gave
 * a usable value. TVCalProperty ties a property to its keyword through the value of
 * VCalEntPropertyType, so the keyword tables must keep enum order. TVCalDateTime keeps the time as
 * written plus a UTC flag and converts with a bias in minutes; TVCalReccurence owns a
 * TVCalDateTime for its end. Each SetPropertyValue clears the set flag first or through its
 * setter, so a failed parse never leaves an old value marked set.
 */
#include "import/VCalProperty.h"

#include "core/Basetime.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"

#include <cmath>

namespace {

int LastIndex(const QStringList& table)
{
    // Largest valid index of a table, the upper bound IndexOfKeyword takes; an empty table gives
    // -1.
    return int(table.size()) - 1;
}

// Minutes from the program's local time to UTC now (Windows' sign: UTC = local + bias).
int CurrentBias()
{
    const TDateTime utc = Clock::NowUTC();
    // The offset UTCToLT adds is in days; it is scaled to minutes, rounded to whole minutes and
    // negated, so a local time one hour ahead of UTC gives -60.
    return -int(std::lround((UTCToLT(utc) - utc) * DateTimeConst::MinsPerDay));
}

}   // namespace

const QStringList& VCalEntPropertyKeywords()
{
    // The order must match VCalEntPropertyType one to one: VCalEntPropertyKeyword indexes this
    // list with the enum's value, and SetPropertyName turns a found index back into the enum.
    static const QStringList keywords{
        QStringLiteral("ATTACH"), QStringLiteral("ATTENDEE"), QStringLiteral("DCREATED"),
        QStringLiteral("COMPLETED"), QStringLiteral("DESCRIPTION"), QStringLiteral("DUE"),
        QStringLiteral("DTEND"), QStringLiteral("EXRULE"), QStringLiteral("LAST-MODIFIED"),
        QStringLiteral("LOCATION"), QStringLiteral("RNUM"), QStringLiteral("PRIORITY"),
        QStringLiteral("RELATED-TO"), QStringLiteral("RRULE"), QStringLiteral("SEQUENCE"),
        QStringLiteral("DTSTART"), QStringLiteral("SUMMARY"), QStringLiteral("TRANSP"),
        QStringLiteral("URL"), QStringLiteral("UID"), QStringLiteral("AALARM"),
        QStringLiteral("CATEGORIES"), QStringLiteral("CLASS"), QStringLiteral("DALARM"),
        QStringLiteral("EXDATE"), QStringLiteral("MALARM"), QStringLiteral("PALARM"),
        QStringLiteral("RDATE"), QStringLiteral("RESOURCES"), QStringLiteral("STATUS"),
        QStringLiteral("X-IRMC-LUID"), QStringLiteral("X-ALERTED"), QStringLiteral("DTSTAMP")};
    return keywords;
}

QString VCalEntPropertyKeyword(VCalEntPropertyType type)
{
    // An enum entry with no keyword in the table would be out of range for at().
    return VCalEntPropertyKeywords().at(int(type));
}

// ---- TVCalProperty ------------------------------------------------------------

TVCalProperty::TVCalProperty(TVBaseObj* owner, VCalEntPropertyType type)
    : TVProperty(owner), FPropType(type) { }

QString TVCalProperty::GetPropertyName() const
{
    return VCalEntPropertyKeyword(FPropType);
}

void TVCalProperty::SetPropertyName(const QString& name)
{
    TVProperty::SetPropertyName(name);
    // The name is stored in any case; an unknown name keeps the old PropType, so GetPropertyName
    // still returns the previous keyword, not the stored name.
    const int index = IndexOfKeyword(name, VCalEntPropertyKeywords(), LastIndex(VCalEntPropertyKeywords()));
    if (index >= 0)
        FPropType = VCalEntPropertyType(index);
}

// ---- TVCalDateTime ------------------------------------------------------------

TVCalDateTime::TVCalDateTime(TVBaseObj* owner, VCalEntPropertyType type)
    : TVCalProperty(owner, type), FBias(CurrentBias()) { }

void TVCalDateTime::SetDateTime(TDateTime value)
{
    // Only the value and the set flag change; IsUtc stays as it was, so a caller that means UTC
    // sets it too, as SetEndDate does.
    FDateTime = value;
    SetIsSet(true);
}

QString TVCalDateTime::GetPropertyValue() const
{
    if (!IsSet())
        return QString();
    int year = 0, month = 0, day = 0;
    DecodeDate(FDateTime, year, month, day);
    // The date always comes first: 15.03.2024 08:30 gives 20240315.
    QString text = QString::asprintf("%04d%02d%02d", year, month, day);
    // With VALUE=DATE among the parameters, the time and the Z are dropped even when the stored
    // value has a time of day.
    if (HasParam(QStringLiteral("VALUE=DATE")))
        return text;
    int hour = 0, min = 0, sec = 0, msec = 0;
    DecodeTime(FDateTime, hour, min, sec, msec);
    // Milliseconds are not written: 08:30:15.500 gives T083015.
    text += QString::asprintf("T%02d%02d%02d", hour, min, sec);
    // A date alone carries no zone; only a time gets the UTC mark.
    if (FIsUtc)
        text += QLatin1Char('Z');
    return text;
}

void TVCalDateTime::SetPropertyValue(const QString& value)
{
    // Not set first, so every early return below leaves the property unset; FDateTime keeps its
    // old number.
    SetIsSet(false);
    if (value.isEmpty())
        return;
    const int t = value.indexOf(QLatin1Char('T'));
    const QString datePart = t < 0 ? value : value.left(t);
    QString timePart = t < 0 ? QString() : value.mid(t + 1);
    // The Z is looked for only after the T, so a date alone is never UTC.
    FIsUtc = timePart.toUpper().contains(QLatin1Char('Z'));
    if (FIsUtc)
        timePart.chop(1);
    int date = 0;
    // An empty or non-numeric date part stops here and leaves the property unset.
    if (!TryStrToInt(datePart, date))
        return;
    int time = 0;
    // No T, or a time that is no number, counts as midnight.
    if (!TryStrToInt(timePart, time))
        time = 0;
    TDateTime d = 0, tm = 0;
    // Digits are split by division: 20240315 gives 2024, 3, 15, and 083000 gives 8, 30, 0. An
    // impossible date such as month 13 fails here and leaves the property unset.
    if (!TryEncodeDate(date / 10000, date / 100 % 100, date % 100, d))
        return;
    if (!TryEncodeTime(time / 10000, time / 100 % 100, time % 100, 0, tm))
        return;
    // The day number plus the fraction of the day.
    FDateTime = d + tm;
    SetIsSet(true);
}

void TVCalDateTime::Clear()
{
    TVCalProperty::Clear();
    // The bias is not reset; it belongs to the property, not to a value.
    FDateTime = 0;
    FIsUtc = false;
}

TDateTime TVCalDateTime::GetUtc() const
{
    // Example with bias -60: local 10:00 gives 09:00 UTC. The bias is the one from construction or
    // SetBias, not one for the season of the stored date.
    return FIsUtc ? FDateTime : FDateTime + FBias * DateTimeConst::OneMinute;
}

TDateTime TVCalDateTime::GetLocal() const
{
    // The inverse of GetUtc: 09:00 UTC with bias -60 gives 10:00 local.
    return FIsUtc ? FDateTime - FBias * DateTimeConst::OneMinute : FDateTime;
}

void TVCalDateTime::UtcToLocal()
{
    // Already local: nothing to do, so a second call does not shift the time again; LocalToUtc
    // below works the same way.
    if (!FIsUtc)
        return;
    FDateTime = GetLocal();
    FIsUtc = false;
}

void TVCalDateTime::LocalToUtc()
{
    if (FIsUtc)
        return;
    FDateTime = GetUtc();
    FIsUtc = true;
}

QString TVCalDateTime::AsString() const
{
    // The local time as a day number with fraction, whatever zone is stored.
    return FloatToStr(GetLocal());
}

void TVCalDateTime::SetAsString(const QString& text)
{
    double local = 0;
    // A text that is no number throws EQuarnConvertError and leaves the property unchanged.
    if (!TryStrToFloat(text, local))
        throw EQuarnConvertError(QStringLiteral("'%1' ist keine gültige Gleitkommazahl").arg(text));
    // The number is taken as local time and moved to UTC with the bias, so after this call the
    // stored value is always UTC.
    FIsUtc = false;
    FDateTime = local;
    LocalToUtc();
    SetIsSet(true);
}

// ---- TVCalStatus --------------------------------------------------------------

const QStringList& VCalStatusKeywords()
{
    static const QStringList keywords{QStringLiteral("UNKNOWN"), QStringLiteral("ACCEPTED"),
        QStringLiteral("NEEDS ACTION"), QStringLiteral("SENT"), QStringLiteral("TENTATIVE"),
        QStringLiteral("CONFIRMED"), QStringLiteral("DECLINED"), QStringLiteral("COMPLETED"),
        QStringLiteral("DELEGATED")};
    return keywords;
}

TVCalStatus::TVCalStatus(TVBaseObj* owner) : TVCalProperty(owner, VCalEntPropertyType::tprStatus) { }

void TVCalStatus::SetStatus(TVCalStatusType value)
{
    FStatus = value;
    // tstUnknown means not set, so GetPropertyValue then returns an empty text.
    SetIsSet(value != TVCalStatusType::tstUnknown);
}

QString TVCalStatus::GetPropertyValue() const
{
    // Indexed by the enum value, so the keyword table must keep the enum's order.
    return IsSet() ? VCalStatusKeywords().at(int(FStatus)) : QString();
}

void TVCalStatus::SetPropertyValue(const QString& value)
{
    const int index = IndexOfKeyword(value, VCalStatusKeywords(), LastIndex(VCalStatusKeywords()));
    // The whole value is looked up: NEEDS ACTION gives index 2, tstNeedsAction. UNKNOWN gives
    // index 0 and leaves the property unset, like a text not in the table.
    SetStatus(index < 0 ? TVCalStatusType::tstUnknown : TVCalStatusType(index));
}

void TVCalStatus::Clear()
{
    TVCalProperty::Clear();
    FStatus = TVCalStatusType::tstUnknown;
}

// ---- TVCalClass ---------------------------------------------------------------

const QStringList& VCalClassKeywords()
{
    static const QStringList keywords{QStringLiteral("UNKNOWN"), QStringLiteral("PUBLIC"),
        QStringLiteral("PRIVATE"), QStringLiteral("CONFIDENTIAL")};
    return keywords;
}

TVCalClass::TVCalClass(TVBaseObj* owner) : TVCalProperty(owner, VCalEntPropertyType::tprClass) { }

void TVCalClass::SetClassification(TVCalClassType value)
{
    FClassification = value;
    SetIsSet(value != TVCalClassType::tclUnknown);
}

QString TVCalClass::GetPropertyValue() const
{
    return IsSet() ? VCalClassKeywords().at(int(FClassification)) : QString();
}

void TVCalClass::SetPropertyValue(const QString& value)
{
    const int index = IndexOfKeyword(value, VCalClassKeywords(), LastIndex(VCalClassKeywords()));
    // PRIVATE in any case gives tclPrivate; UNKNOWN or any text not in the table leaves the class
    // unset.
    SetClassification(index < 0 ? TVCalClassType::tclUnknown : TVCalClassType(index));
}

void TVCalClass::Clear()
{
    TVCalProperty::Clear();
    FClassification = TVCalClassType::tclUnknown;
}

// ---- TVCalBoolean -------------------------------------------------------------

TVCalBoolean::TVCalBoolean(TVBaseObj* owner, VCalEntPropertyType type) : TVCalProperty(owner, type) { }

void TVCalBoolean::SetValue(bool value)
{
    FValue = value;
    SetIsSet(true);
}

QString TVCalBoolean::GetPropertyValue() const
{
    if (!IsSet())
        return QString();
    return FValue ? QStringLiteral("1") : QStringLiteral("0");
}

void TVCalBoolean::SetPropertyValue(const QString& value)
{
    // Not set first: only a recognised word or an integer sets a value again.
    SetIsSet(false);
    static const QStringList yes{QStringLiteral("true"), QStringLiteral("on"), QStringLiteral("yes")};
    static const QStringList no{QStringLiteral("false"), QStringLiteral("off"), QStringLiteral("no")};
    if (yes.contains(value, Qt::CaseInsensitive)) {
        SetValue(true);
        return;
    }
    if (no.contains(value, Qt::CaseInsensitive)) {
        SetValue(false);
        return;
    }
    int number = 0;
    // Any integer counts: 2 or -1 give true and 0 gives false; a text that is not an integer
    // leaves the property unset.
    if (TryStrToInt(value, number))
        SetValue(number != 0);
}

void TVCalBoolean::Clear()
{
    TVCalProperty::Clear();
    FValue = false;
}

// ---- TVCalReccurence ----------------------------------------------------------

const QStringList& VCalWeekdayCodes()
{
    // FDays uses the same order, so FDays[0] is SA, FDays[1] is MO and FDays[6] is SU.
    static const QStringList codes{QStringLiteral("SA"), QStringLiteral("MO"), QStringLiteral("TU"),
        QStringLiteral("WE"), QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SU")};
    return codes;
}

TVCalReccurence::TVCalReccurence(TVBaseObj* owner)
    : TVCalProperty(owner, VCalEntPropertyType::tprRRule),
      FEndDate(std::make_unique<TVCalDateTime>(owner, VCalEntPropertyType::tprRRule)) { }

void TVCalReccurence::SetReccurence(TVCalReccurenceType value)
{
    FReccurence = value;
    SetIsSet(value != TVCalReccurenceType::rrNone);
}

void TVCalReccurence::SetEndDate(TDateTime value, bool isUtc)
{
    // 0, or any time on the no-end day, clears the end, so GetPropertyValue writes #0 instead of a
    // date.
    if (value == 0 || DateOf(value) == NoEndDate) {
        FEndDate->Clear();
        return;
    }
    FEndDate->SetDateTime(value);
    // IsUtc is set after SetDateTime, because SetDateTime leaves IsUtc as it was.
    FEndDate->SetIsUtc(isUtc);
}

void TVCalReccurence::Reset()
{
    // The set flag is left alone; callers clear it or set it themselves.
    FReccurence = TVCalReccurenceType::rrNone;
    FReccurenceOn = 0;
    FDays.fill(false);
    FEndDate->Clear();
}

QString TVCalReccurence::GetPropertyValue() const
{
    if (!IsSet())
        return QString();
    QStringList parts;
    switch (FReccurence) {
    case TVCalReccurenceType::rrNone:
        return QString();
    case TVCalReccurenceType::rrDaily:
        parts << QStringLiteral("D1");
        break;
    case TVCalReccurenceType::rrWeekly:
        parts << QStringLiteral("W1");
        // Days are written in table order: FDays[1] and FDays[5] give W1 MO FR.
        for (int i = 0; i < 7; ++i)
            if (FDays[i])
                parts << VCalWeekdayCodes().at(i);
        break;
    case TVCalReccurenceType::rrMonthly:
        // Day 15 gives MD1 15; YM1 uses FReccurenceOn as the month in the same way.
        parts << QStringLiteral("MD1") << QString::number(FReccurenceOn);
        break;
    case TVCalReccurenceType::rrYearly:
        parts << QStringLiteral("YM1") << QString::number(FReccurenceOn);
        break;
    }
    // With no end the rule closes with #0, as in W1 MO FR #0; with an end, it closes with the
    // end's own value text.
    parts << (FEndDate->IsSet() ? FEndDate->GetPropertyValue() : QStringLiteral("#0"));
    return parts.join(QLatin1Char(' '));
}

void TVCalReccurence::SetPropertyValue(const QString& value)
{
    SetIsSet(false);
    // Not set and reset first, so text without a known head leaves an empty, unset rule.
    Reset();
    // Upper-cased once, so md1 and MD1 read alike; runs of blanks give no empty tokens.
    QStringList tokens = value.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return;
    const QString head = tokens.takeFirst();
    TVCalReccurenceType kind = TVCalReccurenceType::rrNone;
    // Only the prefix of the head counts: W2 reads as weekly and the interval 2 is dropped, while
    // MP, YD and FREQ=... match nothing and return unset.
    if (head.startsWith(QLatin1String("MD")))
        kind = TVCalReccurenceType::rrMonthly;
    else if (head.startsWith(QLatin1String("YM")))
        kind = TVCalReccurenceType::rrYearly;
    else if (head.startsWith(QLatin1Char('D')))
        kind = TVCalReccurenceType::rrDaily;
    else if (head.startsWith(QLatin1Char('W')))
        kind = TVCalReccurenceType::rrWeekly;
    if (kind == TVCalReccurenceType::rrNone)
        return;
    for (const QString& token : tokens) {
        // 6 is the last index of the weekday codes.
        const int day = IndexOfKeyword(token, VCalWeekdayCodes(), 6);
        int number = 0;
        // A count #n is skipped, so the rule is left without an end.
        if (token.startsWith(QLatin1Char('#'))) {
            // a count of repetitions: no end date
        } else if (day >= 0) {
            // Weekday codes in a rule that is not weekly are ignored.
            if (kind == TVCalReccurenceType::rrWeekly)
                FDays[day] = true;
        } else if (token.size() < 8 && TryStrToInt(token, number)) {
            FReccurenceOn = number;
        } else {
            // Any other token is tried as the end date; text that is no date leaves the end unset,
            // and the no-end day is cleared too.
            FEndDate->SetPropertyValue(token);
            if (FEndDate->IsSet() && DateOf(FEndDate->DateTime()) == NoEndDate)
                FEndDate->Clear();
        }
    }
    // kind is never rrNone here, so the rule ends up set, even without any day or number.
    SetReccurence(kind);
}

void TVCalReccurence::Clear()
{
    TVCalProperty::Clear();
    Reset();
}

QString TVCalReccurence::Description() const
{
    if (!IsSet())
        return QString();
    QString text;
    switch (FReccurence) {
    case TVCalReccurenceType::rrNone:
        return QString();
    case TVCalReccurenceType::rrDaily:
        text = QStringLiteral("Daily");
        break;
    case TVCalReccurenceType::rrWeekly: {
        QStringList codes;
        for (int i = 0; i < 7; ++i)
            if (FDays[i])
                codes << VCalWeekdayCodes().at(i);
        text = QStringLiteral("Weekly on ") + codes.join(QLatin1Char(' '));
        break;
    }
    case TVCalReccurenceType::rrMonthly:
        text = QStringLiteral("Monthly on day ") + QString::number(FReccurenceOn);
        break;
    case TVCalReccurenceType::rrYearly:
        text = QStringLiteral("Yearly on month ") + QString::number(FReccurenceOn);
        break;
    }
    // The stored end value goes to DateToStr as it is, with no zone conversion.
    if (FEndDate->IsSet())
        text += QStringLiteral(", ends on ") + DateToStr(FEndDate->DateTime());
    return text;
}
