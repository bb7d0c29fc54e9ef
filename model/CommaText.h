#pragma once
// The comma texts of the planning engine's exchange forms: items joined by
// commas, an item with a blank, a control character, a comma or a double
// quote written between double quotes with inner quotes doubled. Reading
// also splits at unquoted blanks.
//
//   Join({"A", "1,5", "a b", "x\"y"})  ->  A,"1,5","a b","x""y"
//   Split(" A , \"1,5\"  b")           ->  "A", "1,5", "b"
//
// The readers of single items throw EQuarnConvertError (German message) for
// a missing item, a number or a date that does not read.

#include "core/DateTime.h"

#include <QString>
#include <QStringList>

class TCommaText {
public:
    TCommaText() = delete;
    static QString Join(const QStringList& items);
    static QStringList Split(const QString& text);

    static QString Item(const QStringList& items, int index);
    static int Int(const QStringList& items, int index);
    static double Float(const QStringList& items, int index);
    static TDateTime Datum(const QStringList& items, int index);
    // "0" for an empty text, and back.
    static QString NullText(const QString& text);
    static QString TextNull(const QString& text);
};
