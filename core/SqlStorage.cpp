#include "core/SqlStorage.h"

#include <QRegularExpression>

namespace SqlStorage {

namespace {

// Whole seconds: a stored time must not show 17:59:59 for 18:00.
qint64 RoundedSeconds(TDateTime dt)
{
    const qint64 ms = DateTimeToMSecs(dt);
    return (ms >= 0 ? ms + 500 : ms - 500) / 1000;
}

TDateTime FromSeconds(qint64 secs)
{
    return MSecsToDateTime(secs * 1000);
}

}   // namespace

QVariant Datum(TDateTime d)
{
    return ToQDate(DateOf(d)).toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant Zeit(TDateTime t)
{
    const qint64 secs = RoundedSeconds(TimeOf(t)) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QVariant DatumZeit(TDateTime dt)
{
    const TDateTime rounded = FromSeconds(RoundedSeconds(dt));
    return QString(Datum(rounded).toString() + QLatin1Char(' ') + Zeit(rounded).toString());
}

QVariant Bool(bool b)
{
    return b ? 1 : 0;
}

TDateTime ToDateTime(const QVariant& value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::QDate:
        return FromQDate(value.toDate());
    case QMetaType::QDateTime:
        return FromQDateTime(value.toDateTime());
    case QMetaType::QTime:
        return FromQTime(value.toTime());
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0;
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:(\d{4})-(\d{1,2})-(\d{1,2}))?(?:^|[ T])?(?:(\d{1,2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (m.hasMatch() && (m.capturedLength(1) > 0 || m.capturedLength(4) > 0)) {
        TDateTime result = 0;
        if (m.capturedLength(1) > 0
            && !TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), result))
            return 0;
        if (m.capturedLength(4) > 0) {
            const int msec = m.capturedLength(7) > 0 ? qRound(QStringLiteral("0.%1").arg(m.captured(7)).toDouble() * 1000) : 0;
            TDateTime time = 0;
            if (!TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), std::min(msec, 999), time))
                return 0;
            result += time;
        }
        return result;
    }
    bool ok = false;
    const double days = text.toDouble(&ok);
    return ok ? days : 0;
}

bool ToBool(const QVariant& value)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble() != 0;
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

}   // namespace SqlStorage
