#pragma once
// Number and date formats of the whole program. They are fixed at start-up to
// the German forms, whatever the machine's locale:
//
//   1.234,5      thousands ".", decimals ","
//   05.03.2020   short date "dd.mm.yyyy"
//   05 Mär 2020  long date "dd mmm yyyy"
//   08:05:00     long time "hh:nn:ss"
//
// Format strings follow the Delphi notation the program has always used:
// "mm" is the month, "nn" the minutes (and "mm" right after an hour too).

#include "core/DateTime.h"

#include <QLocale>
#include <QString>
#include <QStringList>

struct TFormatSettings {
    QChar ThousandSeparator = QLatin1Char('.');
    QChar DecimalSeparator = QLatin1Char(',');
    QChar DateSeparator = QLatin1Char('.');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    QString LongDateFormat = QStringLiteral("dd mmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QStringList ShortMonthNames;   // 12 entries, January first
    QStringList LongMonthNames;
    QStringList ShortDayNames;     // 7 entries, Sunday first
    QStringList LongDayNames;
    int TwoDigitYearCenturyWindow = 50;
};

// The process-wide formats.
TFormatSettings& FormatSettings();

// Sets the program's number and date formats; called first at start-up and
// again by importers that changed them.
void InitFormatSettings();

// The one German locale of the program (never the machine's locale).
const QLocale& GermanLocale();

// Delphi-style date and time formatting with the process formats.
QString FormatDateTime(const QString& format, TDateTime dt);
QString DateToStr(TDateTime dt);       // short date
QString TimeToStr(TDateTime dt);       // long time
QString DateTimeToStr(TDateTime dt);   // short date, and the long time when there is one

// Conversions as the platform does them, with the process formats.
bool TryStrToDate(const QString& text, TDateTime& result);
TDateTime StrToDate(const QString& text);   // throws EQuarnConvertError
bool TryStrToTime(const QString& text, TDateTime& result);
TDateTime StrToTime(const QString& text);   // throws EQuarnConvertError
bool TryStrToDateTime(const QString& text, TDateTime& result);

// Shortest text with up to 15 significant digits and the decimal comma: 1.1 gives "1,1".
QString FloatToStr(double value);
bool TryStrToFloat(const QString& text, double& result);
// "%f": two decimals with the decimal comma, rounded half up on the value
// shown, no thousands separator: -35.5 gives "-35,50", 1234.567 "1234,57".
QString FloatF(double value);
double StrToFloatDef(const QString& text, double def);

// Decimal, or hexadecimal with "$" or "0x" in front, as the platform reads integers.
bool TryStrToInt(const QString& text, int& result);
int StrToIntDef(const QString& text, int def);
