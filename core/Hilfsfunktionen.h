#pragma once
// Small stateless helpers for the texts, numbers and dates found in rosters,
// logbook remarks and reports. Dates are date-time values (days from
// 30.12.1899), times of day are fractions of a day; formatting goes through
// the process formats (core/FormatSettings.h).
//
//   SplitToken("A;B;C", ';')        -> "A", the variable keeps "B;C"
//   RoundKaufm(2.345)               -> 2.35   (the decimal 2.345, not the binary 2.34499...)
//   StrToDatumRef("05MAR", ref)     -> 05.03. of the reference year
//   ZeitToStr(1.5)                  -> "36:00"
//   CutTag(bem = "X(1)HT(FRA)", "HT(") -> "FRA", bem becomes "X(1)"

#include "core/DateTime.h"

#include <QString>
#include <QStringList>

// ---- text -----------------------------------------------------------------

// Seconds since midnight of the time of day (milliseconds dropped after
// rounding to the whole millisecond). Midnight gives 1, never 0, so that a
// stored 0 keeps meaning "no time".
int TimeToSec(TDateTime dt);

// Characters up to the blank (control characters and blanks) removed at both ends.
QString TrimBlanks(const QString& text);
// Only the letters a to z become capitals; "ä" and the other letters stay.
QString UpperCaseAscii(const QString& text);

// Trimmed, then every remaining blank removed.
QString RemoveSpaces(const QString& text);
// The text after the first occurrence of part; empty when part does not occur.
QString StrAfter(const QString& part, const QString& text);
// The text up to the first delimiter; the variable loses it and the delimiter.
// Without a delimiter the whole text is returned and the variable is emptied.
QString SplitToken(QString& text, QChar delimiter);
QString SplitTokenStr(QString& text, const QString& delimiter);
// The first pos characters, the insertion, then the rest.
QString InsertStr(const QString& text, int pos, const QString& insertion);
// The number padded with "0" to width digits (after a minus sign); never shortened.
QString IntToStrNull(int value, int width);
// Padded on the right with blanks; never shortened.
QString PadRight(const QString& text, int width);
// Deletes target when it exists, then renames source to target when source
// exists. Always true; a delete or rename that fails throws EQuarnException.
bool ReplaceFile(const QString& source, const QString& target);
// Replaces the first line that begins with prefix; false when there is none.
bool ReplaceLineStartingWith(QStringList& lines, const QString& prefix, const QString& newLine);
// True when the upper-cased name contains ".PDF" anywhere (PLAN.PDF.bak too).
bool IsPDF(const QString& fileName);

// ---- numbers --------------------------------------------------------------

// The integer nearest to x, halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// as the program's plain rounding has always done.
qint64 RoundHalfEven(double x);
// x rounded to the given decimals, halves upwards, judged on the decimal
// value x shows with 15 significant digits: 2.345 gives 2.35 although the
// binary value is 2.34499..., -2.345 gives -2.34.
double RoundHalfUp(double x, int decimals);
// x cut to the given decimals (toward zero); a tiny allowance absorbs binary
// noise so that 2 x 1.15 cut to one decimal is 2.3, not 2.2.
double TruncDecimals(double x, int decimals);
// Commercial rounding of money to two decimals: RoundHalfUp(x, 2).
double RoundKaufm(double x);

// Hours as "+H:M Std.": whole hours, then ":" and the minutes unpadded when
// there are any ("+1:3 Std." for 1.05); "+" for positive values; negative
// values show whole hours only ("-1 Std." for -1.5). noUnit drops " Std.".
QString StdToStr(double hours, bool noUnit = false);
// Degrees, minutes, seconds of |x| as "D M S"; 59.99 seconds round to a full
// minute and carry.
QString GradToDMS(double x);
QString LatToStr(double x);   // "N ..." for x >= 0, "S ..." below
QString LonToStr(double x);   // "E ..." for x >= 0 (east-positive), "W ..." below

// ---- dates ----------------------------------------------------------------

// Switches of EU summer time as this program counts them, in local time:
// last Sunday of March 02:00, last Sunday of October 03:00.
TDateTime SommerzeitBeginn(int year);
TDateTime SommerzeitEnde(int year);
// SommerzeitBeginn and SommerzeitEnde of the year YearOf(dt) gives, without
// working them out again for the years logbooks hold (a rebuild asks for
// them with every span it reads).
void SommerzeitDesJahres(TDateTime dt, TDateTime& beginn, TDateTime& ende);
// Begin < dt + 2h < Ende, both strict, with the switches of dt's year.
// Whole milliseconds are compared, so binary noise decides nothing.
bool IsSommerzeit(TDateTime dt);

// A time of day from "09:30", "0930" or "930"; 0 when the text is no time.
TDateTime StrToZeit(const QString& text);
// Month number from "3", "03", "MAR", "Mär", "MRZ", "OKT", ...; 0 when unknown.
int MonatToInt(const QString& text);
// A date from the notations of airline files: 05.03.2020, 5/3/20, 05 MAR 2020,
// 5MÄR20, 050320; without a year (05MAR, 0503) the reference date's year.
// Empty or unmatched text gives 0; a matched text that is no valid date
// (31.02.) throws EQuarnConvertError. Two-digit years below 40 are 20xx.
TDateTime StrToDatumRef(const QString& text, TDateTime referenz);
TDateTime StrToDatum(const QString& text);   // reference date: today (Clock)

// Minutes as "HH:MM" (hours may exceed 99: "100:00"); empty for 0.
QString MinToStr(int minutes);
// A day fraction as "HH:MM", hours beyond 23 allowed ("36:00" for 1.5 days);
// the minutes are rounded half to even after rounding to the millisecond.
QString ZeitToStr(TDateTime dayFraction);
// FormatDateTime with the process formats; empty for 0 unless forced.
QString DatumToStrLeer(const QString& format, bool forced, TDateTime dt);
QString DateTimeToStrLeer(const QString& format, bool forced, TDateTime dt);

// ---- tagged remark segments ("TAG(" value ")") -----------------------------

// Cuts the first segment of tag out of the remark and returns its value;
// without the tag the remark stays and the value is empty.
QString CutTag(QString& remark, const QString& tag);
// The remark with the tag's segment replaced by tag + value + ")" in front;
// an empty value removes the segment. Separator characters (control
// character 6) left dangling at the ends are dropped.
QString ReplaceTag(const QString& remark, const QString& tag, const QString& value);
