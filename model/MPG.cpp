/*
 * Reads one month's request deadlines from a personal-database parameter and splits its
 * tab-separated text into three dates, plus the cancellation deadline's raw text. The values are
 * kept in the program's single TMPG instance, where later readers find them.
 */
#include "model/MPG.h"

#include "core/FormatSettings.h"
#include "core/PrivDatabase.h"

#include <QStringList>

#include <cmath>

namespace {

// Trimmed and cut at the first blank: "20.02.2024 12:00" reads as its date.
TDateTime TerminAusText(const QString& value)
{
    // Only the part before the first blank is parsed, so a trailing time is dropped; a text that
    // is no date, such as "kein", gives 0.
    const QString text = value.trimmed().section(QLatin1Char(' '), 0, 0);
    TDateTime d = 0;
    return TryStrToDate(text, d) ? d : 0;
}

}   // namespace

bool TMPG::GetRequesttermine(TDateTime D)
{
    // Cleared before any lookup, so a failed call leaves no dates from an earlier month behind.
    FStreichschluss = 0;
    FFixpunkt = 0;
    FRequestschluss = 0;
    FStreichschlussText.clear();

    TPrivDatabase* db = TPrivDatabase::Instance();
    if (!db)
        return false;
    const TDateTime monat = StartOfTheMonth(D);
    QString value;
    // The sub-key is the whole day number of the month's first day, the integer part of its
    // TDateTime.
    if (!db->GetParamValue(QStringLiteral("Requesttermine"), QString::number(qint64(std::floor(monat))), value))
        return false;
    FReqMonth = monat;
    const QStringList teile = value.split(QLatin1Char('\t'));
    // The text holds name and value pairs; a trailing name without a value is ignored and unknown
    // names are skipped.
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        const QString name = teile.at(i);
        const QString wert = teile.at(i + 1);
        if (name == QLatin1String("REQUESTSCHLUSS")) {
            FRequestschluss = TerminAusText(wert);
        } else if (name == QLatin1String("STREICHSCHLUSS")) {
            FStreichschlussText = wert;
            FStreichschluss = TerminAusText(wert);
        } else if (name == QLatin1String("FIXPUNKT")) {
            FFixpunkt = TerminAusText(wert);
        }
    }
    return true;
}

TMPG& MPG()
{
    static TMPG instance;
    return instance;
}
