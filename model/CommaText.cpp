/*
 * Writes and reads the comma texts described in the header. Join and Split work on whole lists,
 * and Item checks the index for the typed readers Int, Float and Datum, so a missing entry and an
 * unreadable value both raise EQuarnConvertError. NullText and TextNull are a pair that store an
 * empty text as "0" and turn it back.
 */
#include "model/CommaText.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"

namespace {

bool BrauchtAnfuehrung(const QString& item)
{
    // Anything at or below a blank (the blank itself and control characters), a comma or a double
    // quote forces quoting; an empty item passes unquoted and is written as nothing between its
    // commas.
    for (QChar c : item) {
        if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

bool IstLeer(QChar c)
{
    return c.unicode() <= ' ';
}

}   // namespace

QString TCommaText::Join(const QStringList& items)
{
    QStringList teile;
    teile.reserve(items.size());
    for (const QString& item : items) {
        if (BrauchtAnfuehrung(item)) {
            QString q = item;
            // Inner quotes are doubled before the item is wrapped: x"y becomes "x""y".
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            teile << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            teile << item;
        }
    }
    return teile.join(QLatin1Char(','));
}

QStringList TCommaText::Split(const QString& text)
{
    QStringList items;
    const int n = int(text.size());
    int i = 0;
    // Blanks and control characters between items are skipped; outside quotes they also end an
    // item, so "a b" splits into "a" and "b".
    auto skipLeer = [&] {
        while (i < n && IstLeer(text.at(i)))
            ++i;
    };
    skipLeer();
    while (i < n) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            // A quoted item runs to its closing quote, a doubled quote inside standing for one;
            // without a closing quote it runs to the end of the text.
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            while (i < n && !IstLeer(text.at(i)) && text.at(i) != QLatin1Char(','))
                item += text.at(i++);
        }
        // An item is appended at every start position, even when nothing was read, so "A,,B" gives
        // "A", "", "B".
        items << item;
        skipLeer();
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma as the very last character leaves one empty item: "A," gives "A" and "".
            if (i == n)
                items << QString();
            skipLeer();
        }
    }
    return items;
}

QString TCommaText::Item(const QStringList& items, int index)
{
    if (index < 0 || index >= items.size())
        throw EQuarnConvertError(QStringLiteral("Der Text hat zu wenige Einträge (%1 erwartet).").arg(index + 1));
    return items.at(index);
}

int TCommaText::Int(const QStringList& items, int index)
{
    const QString t = Item(items, index);
    int value = 0;
    if (!TryStrToInt(t, value))
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein gültiger Integerwert.").arg(t));
    return value;
}

double TCommaText::Float(const QStringList& items, int index)
{
    const QString t = Item(items, index);
    double value = 0;
    if (!TryStrToFloat(t, value))
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein gültiger Gleitkommawert.").arg(t));
    return value;
}

TDateTime TCommaText::Datum(const QStringList& items, int index)
{
    return StrToDate(Item(items, index));
}

QString TCommaText::NullText(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString TCommaText::TextNull(const QString& text)
{
    return text == QLatin1String("0") ? QString() : text;
}
