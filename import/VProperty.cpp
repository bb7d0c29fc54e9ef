/*
 * Reads and writes single vCalendar property lines and holds the text helpers they need. SetText
 * splits a line into name, parameter items (through ReadParams) and value, and SetEncodedText then
 * lets CheckUTFs read a value marked UTF-7 or UTF-8 again from the bytes it stands for
 * (DecodeUtf8Marked and the Windows-1252 table). On the way out, GetText and GetEncodedText build
 * the line through LineOf, which quotes parameter items with WriteParam; GetEncodedText also turns
 * line breaks into quoted-printable pairs. Name and value always pass through the virtual
 * accessors, so TVEntityType can store the value as a TVType and give back its keyword.
 */
#include "import/VProperty.h"

#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QHash>

#include <array>

namespace {

// Windows-1252 gives every byte a character (the five unassigned ones keep
// their C1 code), so bytes and characters map both ways without loss.
struct TAnsiTable {
    // The character each byte decodes to, indexed by the byte.
    std::array<QChar, 256> toChar;
    // The reverse map, from character code to byte, which DecodeUtf8Marked uses to turn characters
    // back into the bytes they came from.
    QHash<char16_t, uchar> toByte;

    TAnsiTable()
    {
        for (int b = 0; b < 256; ++b) {
            const QString ch = TextCodec::FromWindows1252(QByteArray(1, char(b)));
            // When the codec does not give exactly one character, the byte keeps its own code
            // point.
            toChar[b] = ch.size() == 1 ? ch.at(0) : QChar(b);
            toByte.insert(toChar[b].unicode(), uchar(b));
        }
    }
};

const TAnsiTable& AnsiTable()
{
    // A function-local static, so the table is built once, on the first call.
    static const TAnsiTable table;
    return table;
}

// Gives 0 to 15 for a digit of either case, for example 'c' gives 12, and -1 for anything else.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence at pos, 0 when there is none.
int Utf8SequenceAt(const QByteArray& bytes, int pos)
{
    const uchar lead = uchar(bytes.at(pos));
    int len = 0;
    // A lead octet from 0xC2 to 0xDF opens two octets, 0xE0 to 0xEF three, and 0xF0 to 0xF4 four.
    // Every other octet, including 0x80 to 0xC1, gives 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        len = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        len = 4;
    if (len == 0 || pos + len > bytes.size())
        return 0;
    // The octets after the lead are left to TextCodec::IsValidUtf8, and a sequence counts only if
    // it accepts them.
    return TextCodec::IsValidUtf8(bytes.mid(pos, len)) ? len : 0;
}

bool IsBlank(QChar c)
{
    // Every code up to U+0020 counts as a blank, so tab, CR, LF and the other control characters
    // do too.
    return c.unicode() <= ' ';
}

// Items that are no "NAME=value" pair (or whose name is odd) keep the form
// earlier versions wrote: the whole item in double quotes, '"' doubled.
bool NeedsItemQuotes(const QString& item)
{
    for (QChar c : item)
        if (IsBlank(c) || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char('"'))
            return true;
    return false;
}

bool IsParamName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (IsBlank(c) || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char('"')
            || c == QLatin1Char(','))
            return false;
    return true;
}

// A value as it may stand in a line: values separated by ",", each either
// in double quotes (no '"' inside) or free of blanks, ";", ":" and '"'.
bool IsWrittenValue(QStringView value)
{
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n) {
        if (value.at(i) == QLatin1Char('"')) {
            const qsizetype close = value.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return false;
            i = close + 1;
            if (i < n && value.at(i) != QLatin1Char(','))
                return false;
        } else {
            for (; i < n && value.at(i) != QLatin1Char(','); ++i) {
                const QChar c = value.at(i);
                if (IsBlank(c) || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char('"'))
                    return false;
            }
        }
        // Steps over the ",". After the last value i ends past n, so a trailing "," as in "a," is
        // still accepted, and an empty value is too.
        ++i;   // past the ","
    }
    return true;
}

QString WriteParam(const QString& item)
{
    // Without a "=" that follows a proper name, the item is written whole: bare if nothing in it
    // needs quoting, otherwise quoted with its '"' doubled, so that a"b c becomes "a""b c".
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (eq < 0 || !IsParamName(QStringView(item).left(eq))) {
        if (!NeedsItemQuotes(item))
            return item;
        return QLatin1Char('"') + QString(item).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    }
    const QStringView value = QStringView(item).mid(eq + 1);
    if (IsWrittenValue(value))
        return item;
    // One value that cannot stand bare. A '"' cannot be written inside a
    // quoted value at all; it is dropped rather than let it end the value
    // early for the next reader.
    QString plain = value.toString();
    // For example X-Q=a"b fails IsWrittenValue because of its bare '"'; with that removed it
    // becomes X-Q=ab, which needs no quotes.
    plain.remove(QLatin1Char('"'));
    bool quote = false;
    for (QChar c : plain)
        quote = quote || IsBlank(c) || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char(',');
    if (quote)
        plain = QLatin1Char('"') + plain + QLatin1Char('"');
    return item.left(eq + 1) + plain;
}

// Reads parameter items from text up to the first ":" outside quotes and
// returns that colon's index, -1 when the text ends first (or, with
// toColon false, reads all of it, colons included in the items). Two kinds of
// quotes open: a '"' that begins an item (the whole item quoted, '""' for one
// '"', as earlier versions wrote) and a '"' that begins a value, after "="
// or "," (RFC 5545). Either opens only when its closing '"' follows in the
// text; any other '"' is an ordinary character. Names and bare values are
// case-insensitive and kept in upper case, and so are whole quoted items, as
// they always were; a quoted value stays as it stands.
int ReadParams(QStringView text, QStringList& items, bool toColon = true)
{
    const int n = int(text.size());
    int i = 0;
    while (true) {
        // Blanks and ";" between items separate them and are never part of an item.
        while (i < n && (IsBlank(text.at(i)) || text.at(i) == QLatin1Char(';')))
            ++i;
        if (i >= n)
            return -1;
        // The index is relative to the text passed in, so SetText adds the offset of the ";" back.
        if (toColon && text.at(i) == QLatin1Char(':'))
            return i;
        QString item;
        // A leading '"' first tries the form that quotes the whole item. If no closing '"' comes,
        // the loop below reads the '"' as an ordinary character.
        if (text.at(i) == QLatin1Char('"')) {
            int j = i + 1;
            QString inner;
            bool closed = false;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    // A doubled '"' inside the quoted item stands for one '"' and does not end it.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        inner += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                inner += text.at(j++);
            }
            if (closed) {
                // An empty quoted item "" adds nothing. The closing '"' is skipped either way.
                if (!inner.isEmpty())
                    items << inner.toUpper();
                i = j + 1;
                continue;
            }
        }
        while (i < n) {
            const QChar c = text.at(i);
            if (IsBlank(c) || c == QLatin1Char(';') || (toColon && c == QLatin1Char(':')))
                break;
            // A quoted value opens only right after "=" or ",". For CN="x;y":v the item becomes
            // CN="x;y" with its quotes and case kept, and ReadParams returns 8, the index of the
            // ":".
            if (c == QLatin1Char('"') && (item.endsWith(QLatin1Char('=')) || item.endsWith(QLatin1Char(',')))) {
                const int close = int(text.indexOf(QLatin1Char('"'), i + 1));
                if (close > i) {
                    item += text.mid(i, close - i + 1);
                    i = close + 1;
                    continue;
                }
            }
            // Bare text is upper-cased a character at a time, so only the quoted parts keep their
            // case.
            item += c.toUpper();
            ++i;
        }
        if (!item.isEmpty())
            items << item;
    }
}

// "=" must become =3D as well, or DecodeQuotedPrintable would read it as the start of a pair. For
// example "a=b\nc" becomes "a=3Db=0Ac". Other characters are not encoded.
QString EncodeLineBreaks(const QString& value)
{
    QString out;
    out.reserve(value.size() + 16);
    for (QChar c : value) {
        if (c == QLatin1Char('='))
            out += QLatin1String("=3D");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("=0D");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("=0A");
        else
            out += c;
    }
    return out;
}

}   // namespace

const QStringList& VTypeKeywords()
{
    // The order must follow TVType, because VTypeKeyword indexes by int(type) and TVEntityType
    // turns the found index back into a TVType.
    static const QStringList keywords{QStringLiteral("VUNKNOWN"), QStringLiteral("VCARD"),
        QStringLiteral("VCALENDAR"), QStringLiteral("VTODO"), QStringLiteral("VEVENT")};
    return keywords;
}

QString VTypeKeyword(TVType type)
{
    return VTypeKeywords().at(int(type));
}

const QStringList& VBasePropertyKeywords()
{
    static const QStringList keywords{QStringLiteral("VERSION"), QStringLiteral("X-FMA-STATE")};
    return keywords;
}

int IndexOfKeyword(const QString& text, const QStringList& table, int lastIndex, bool caseSensitive)
{
    // lastIndex is clipped to the table's end. A negative value leaves the loop empty, so the
    // result is -1.
    const int last = std::min(lastIndex, int(table.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (text.compare(table.at(i), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString UnfoldLines(const QStringList& lines, int& index)
{
    QString result;
    // The line at index itself is not part of the result; only the continuation parts after it are
    // joined, each without its first character.
    while (index + 1 < lines.size() && lines.at(index + 1).startsWith(QLatin1Char(' '))) {
        ++index;
        result += QStringView(lines.at(index)).mid(1);
    }
    return result;
}

QString JoinSoftBreaks(QString value, const QStringList& lines, int& index)
{
    // The check runs again after each append, so a chain continues. For example "ab=", "cd=", "ef"
    // gives "abcdef", with index moved forward by 2.
    while (value.endsWith(QLatin1Char('=')) && index + 1 < lines.size()) {
        value.chop(1);
        ++index;
        value += lines.at(index);
    }
    return value;
}

QString DecodeQuotedPrintable(const QString& text)
{
    const QString t = TrimBlanks(text);
    const TAnsiTable& ansi = AnsiTable();
    QString result;
    result.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c != QLatin1Char('=')) {
            result += c;
            continue;
        }
        // Only the "=" is skipped; what follows it is still copied. For example "ab=C" gives
        // "abC".
        if (t.size() - i - 1 < 2)
            continue;   // a lone "=" at the end carries nothing
        const int hi = HexDigit(t.at(i + 1));
        const int lo = HexDigit(t.at(i + 2));
        if (hi < 0 || lo < 0)
            throw EQuarnConvertError(
                QStringLiteral("'=%1' ist keine gültige Quoted-Printable-Folge").arg(t.mid(i + 1, 2)));
        // The two digits give the byte: "=FC" gives 15*16+12 = 252, and toChar[252] is the
        // character added.
        result += ansi.toChar[hi * 16 + lo];
        i += 2;
    }
    return result;
}

QString DecodeUtf8Marked(const QString& value)
{
    const TAnsiTable& ansi = AnsiTable();
    QByteArray bytes;
    bytes.reserve(value.size() * 2);
    // First pass: each character goes back to its Windows-1252 byte when the table has one. A
    // surrogate pair, or any other character, adds its own UTF-8 octets instead.
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const auto it = ansi.toByte.constFind(c.unicode());
        if (it != ansi.toByte.cend()) {
            bytes += char(it.value());
        } else if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            bytes += value.mid(i, 2).toUtf8();
            ++i;
        } else {
            bytes += QString(c).toUtf8();
        }
    }
    QString result;
    result.reserve(bytes.size());
    // Second pass: ASCII octets are copied, a well-formed UTF-8 sequence is decoded, and any other
    // octet gets its Windows-1252 character back. "Ã¼" gives octets C3 BC and so "ü", while a lone
    // "ü" gives octet FC, which no sequence starts with, so it stays "ü".
    for (int pos = 0; pos < bytes.size();) {
        const uchar b = uchar(bytes.at(pos));
        if (b < 0x80) {
            result += QChar(b);
            ++pos;
            continue;
        }
        const int len = Utf8SequenceAt(bytes, pos);
        if (len > 0) {
            result += QString::fromUtf8(bytes.constData() + pos, len);
            pos += len;
        } else {
            result += ansi.toChar[b];
            ++pos;
        }
    }
    return result;
}

// ---- TVProperty ---------------------------------------------------------------

TVProperty::TVProperty(TVBaseObj* owner) : FOwner(owner) { }

TVProperty::~TVProperty() = default;

QStringList TVProperty::SplitParams(const QString& text)
{
    QStringList items;
    // With toColon false, colons stay inside the items and the -1 result is not needed.
    ReadParams(text, items, false);
    return items;
}

QString TVProperty::JoinParams(const QStringList& params)
{
    QStringList parts;
    for (const QString& item : params)
        parts << WriteParam(item);
    return parts.join(QLatin1Char(';'));
}

QString TVProperty::LineOf(const QStringList& params, const QString& value) const
{
    QString line = GetPropertyName();
    // The ";" is written only when there are items, so a line without parameters is just
    // NAME:value.
    if (!params.isEmpty())
        line += QLatin1Char(';') + JoinParams(params);
    return line + QLatin1Char(':') + value;
}

QString TVProperty::GetText() const
{
    if (!IsSet())
        return QString();
    // GetPropertyValue is virtual, so TVEntityType writes its keyword here.
    return LineOf(FParams, GetPropertyValue());
}

void TVProperty::SetText(const QString& line)
{
    const QString t = TrimBlanks(line);
    if (t.isEmpty()) {
        FIsSet = false;
        return;
    }
    // Set for now; SetPropertyValue below clears it again when the value is empty, so "NAME:" ends
    // up not set.
    FIsSet = true;
    const int semi = int(t.indexOf(QLatin1Char(';')));
    int colon = int(t.indexOf(QLatin1Char(':')));
    int nameEnd = colon;
    FParams.clear();
    // There are parameters only when a ";" comes before the first ":" or there is no ":" at all. A
    // ";" after the first ":" belongs to the value, as in DESCRIPTION:a;b.
    if (semi >= 0 && (colon < 0 || colon > semi)) {
        QStringList params;
        const int end = ReadParams(QStringView(t).mid(semi + 1), params);
        if (end >= 0) {
            // For DTSTART;TZID="a:b":2024, ReadParams returns 10 within the text after the ";", so
            // colon becomes 8 + 10 = 18, the ":" after the closing quote.
            colon = semi + 1 + end;
            FParams = params;
        } else if (colon > semi) {
            // Every ":" lies inside quotes: the quotes were never meant as
            // such, and the first ":" ends the parameters after all.
            ReadParams(QStringView(t).mid(semi + 1, colon - semi - 1), FParams);
        }
        nameEnd = semi;
    }
    // With no ":" at all, any parameters read are dropped and the whole trimmed line becomes the
    // value, under an empty name.
    if (colon < 0) {
        FParams.clear();
        SetPropertyName(QString());
        SetPropertyValue(t);
        return;
    }
    SetPropertyName(TrimBlanks(t.left(nameEnd).toUpper()));
    SetPropertyValue(t.mid(colon + 1));
}

QString TVProperty::GetEncodedText() const
{
    if (!IsSet())
        return QString();
    const QString value = GetPropertyValue();
    // A value without CR or LF is written exactly as GetText gives it.
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return GetText();
    // The items are copied, so the ENCODING item is added only to the written line and never to
    // FParams. It is added only when no item already contains QUOTED-PRINTABLE.
    QStringList params = FParams;
    if (IndexOfParamContaining(QStringLiteral("QUOTED-PRINTABLE")) < 0)
        params << QStringLiteral("ENCODING=QUOTED-PRINTABLE");
    return LineOf(params, EncodeLineBreaks(value));
}

void TVProperty::SetEncodedText(const QString& line)
{
    SetText(line);
    // Must follow SetText, because the UTF mark is found among the parameters that SetText has
    // just read.
    CheckUTFs();
}

QString TVProperty::GetPropertyName() const
{
    return FName;
}

void TVProperty::SetPropertyName(const QString& name)
{
    FName = name.toUpper();
}

QString TVProperty::GetPropertyValue() const
{
    return FValue;
}

void TVProperty::SetPropertyValue(const QString& value)
{
    FValue = value;
    // Here the set state follows the value alone: empty means not set.
    FIsSet = !value.isEmpty();
}

void TVProperty::SetPropertyParams(const QStringList& params)
{
    FParams = params;
}

void TVProperty::Clear()
{
    FIsSet = false;
    FName.clear();
    FValue.clear();
    FParams.clear();
}

void TVProperty::CheckUTFs()
{
    // UTF-7 is looked for first, and only the one item found is removed. The index stays valid
    // because SetPropertyValue leaves the parameters alone.
    int index = IndexOfParamContaining(QStringLiteral("UTF-7"));
    if (index < 0)
        index = IndexOfParamContaining(QStringLiteral("UTF-8"));
    if (index < 0)
        return;
    SetPropertyValue(DecodeUtf8Marked(GetPropertyValue()));
    RemoveParam(index);
}

void TVProperty::AssignLine(const TVProperty& source)
{
    if (!source.IsSet()) {
        FIsSet = false;
        return;
    }
    // The setters run afterwards, and SetPropertyValue settles the set state again from the value,
    // or from the kind in TVEntityType.
    FIsSet = true;
    SetPropertyParams(source.PropertyParams());
    SetPropertyName(source.GetPropertyName());
    SetPropertyValue(source.GetPropertyValue());
}

bool TVProperty::HasParam(const QString& item) const
{
    // Compares whole items, unlike IndexOfParamContaining, which looks for a part of one.
    return FParams.contains(item, Qt::CaseInsensitive);
}

QString TVProperty::ParamValue(const QString& name) const
{
    for (const QString& item : FParams) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(item).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return item.mid(eq + 1).remove(QLatin1Char('"'));
    }
    return QString();
}

int TVProperty::IndexOfParamContaining(const QString& part, bool last) const
{
    int found = -1;
    for (int i = 0; i < FParams.size(); ++i) {
        // With last, the scan goes on and keeps the latest match.
        if (FParams.at(i).contains(part, Qt::CaseInsensitive)) {
            found = i;
            if (!last)
                break;
        }
    }
    return found;
}

void TVProperty::RemoveParam(int index)
{
    // An index of -1, or one past the end, does nothing, so the result of IndexOfParamContaining
    // can be passed in directly.
    if (index >= 0 && index < FParams.size())
        FParams.removeAt(index);
}

// ---- TVEntityType -------------------------------------------------------------

TVEntityType::TVEntityType(TVBaseObj* owner) : TVProperty(owner) { }

void TVEntityType::SetEntityType(TVType type)
{
    FEntityType = type;
    SetIsSet(type != TVType::tenVUnknown);
}

QString TVEntityType::GetPropertyValue() const
{
    // The value is rebuilt from the kind each time; the base class's stored value is not used.
    return VTypeKeyword(FEntityType);
}

void TVEntityType::SetPropertyValue(const QString& value)
{
    // The whole table is searched without regard to case. "VUNKNOWN" gives index 0, which means
    // tenVUnknown and so not set.
    const int index = IndexOfKeyword(value, VTypeKeywords(), int(VTypeKeywords().size()) - 1);
    SetEntityType(index < 0 ? TVType::tenVUnknown : TVType(index));
}

void TVEntityType::Clear()
{
    TVProperty::Clear();
    // The base is cleared first, then the kind goes back to unknown.
    FEntityType = TVType::tenVUnknown;
}
