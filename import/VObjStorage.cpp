#include "import/VObjStorage.h"

#include "core/QuarnException.h"
#include "core/TextCodec.h"
#include "import/VCalendar.h"

#include <QFile>
#include <QSaveFile>

namespace {

// A calendar line holds at most 75 octets without its line end (RFC 5545
// 3.1); a continuation line counts its leading blank.
constexpr int FoldOctets = 75;

// The UTF-8 length of the character at i; a pair of surrogates is one
// character of four octets.
int Utf8Octets(const QString& text, qsizetype i, qsizetype& units)
{
    const char16_t u = text.at(i).unicode();
    units = 1;
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return 4;
    }
    return 3;
}

// A writer that folds by octets alone may put a line break inside the octets
// of a character (RFC 5545 3.1 asks readers to mend it). When the UTF-8 of a
// file is whole only with its continuation lines joined, they are joined
// before decoding; the lines are then the logical lines the unfolding would
// give. Any other file is returned as it is.
QByteArray JoinSplitUtf8(const QByteArray& bytes)
{
    static const QByteArray mark("\xEF\xBB\xBF");
    const bool mitMark = bytes.startsWith(mark);
    const QByteArray text = mitMark ? bytes.mid(mark.size()) : bytes;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || TextCodec::IsValidUtf8(text))
        return bytes;
    QByteArray joined = text;
    joined.replace("\r\n ", "").replace("\n ", "");
    if (!TextCodec::IsValidUtf8(joined))
        return bytes;
    return mitMark ? mark + joined : joined;
}

}   // namespace

TVObjStorage::TVObjStorage() = default;

TVObjStorage::~TVObjStorage() = default;

TVBaseObj* TVObjStorage::Add(std::unique_ptr<TVBaseObj> object)
{
    TVBaseObj* item = object.release();
    item->FItemIndex = FItemCounter++;
    FObjects.Add(item);
    return item;
}

void TVObjStorage::Clear()
{
    FObjects.Clear();
    FItemCounter = 0;
    FLines.clear();
}

QStringList TVObjStorage::GetRaw()
{
    QStringList out;
    for (TVBaseObj* object : FObjects)
        AppendTrimmedText(out, object->GetRaw().join(QLatin1String("\r\n")));
    FLines = out;
    return FLines;
}

void TVObjStorage::SetRaw(const QStringList& lines)
{
    Clear();
    bool anyText = false;
    bool truncated = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (IsBlankLine(line))
            continue;
        anyText = true;
        // A fresh parser per line: a blank or odd line must not reopen the
        // block before it.
        TVProperty parser;
        parser.SetText(line);
        if (!parser.GetPropertyName().startsWith(QLatin1String("BEGIN")))
            continue;
        const QString kind = parser.GetPropertyValue();
        bool closed = false;
        const QStringList block = CollectBlock(lines, i, kind, closed);
        if (!closed)
            truncated = true;
        if (std::unique_ptr<TVBaseObj> object = CreateChild(kind)) {
            object->SetRaw(block);
            if (!closed)
                object->FTruncated = true;
            if (object->IsTruncated())
                truncated = true;
            Add(std::move(object));
        }
    }
    if (!anyText)
        FLoadResult = TVLoadResult::Empty;
    else if (truncated)
        FLoadResult = TVLoadResult::Truncated;
    else if (Count() == 0)
        FLoadResult = TVLoadResult::NoCalendar;
    else
        FLoadResult = TVLoadResult::Ok;
}

std::unique_ptr<TVBaseObj> TVObjStorage::CreateChild(const QString& kind)
{
    if (kind.compare(VTypeKeyword(TVType::tenVCalendar), Qt::CaseInsensitive) == 0)
        return std::make_unique<TVCalendar>();
    return nullptr;
}

QStringList TVObjStorage::FoldLines(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        QString physical;
        int octets = 0;
        for (qsizetype i = 0; i < line.size();) {
            qsizetype units = 1;
            const int n = Utf8Octets(line, i, units);
            // A character that does not fit whole opens the next line: a
            // reader must never see half of its octets.
            if (octets + n > FoldOctets) {
                out << physical;
                physical = QStringLiteral(" ");
                octets = 1;
            }
            physical += QStringView(line).mid(i, units);
            octets += n;
            i += units;
        }
        out << physical;
    }
    out.removeIf([](const QString& l) { return l.isEmpty() || l == QLatin1String(" "); });
    return out;
}

QStringList TVObjStorage::UnfoldTextLines(const QStringList& lines)
{
    QStringList logical;
    logical.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        line += UnfoldLines(lines, i);
        logical << line;
    }
    return logical;
}

bool TVObjStorage::IsBinaryText(const QString& text)
{
    qsizetype controls = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return true;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\v' && u != '\f' && u != '\r' && u != 0x1A) || u == 0x7F)
            ++controls;
    }
    return controls * 20 > text.size();
}

void TVObjStorage::SaveToFile(const QString& fileName)
{
    const QStringList folded = FoldLines(GetRaw());
    QString text;
    for (const QString& line : folded)
        text += line + QLatin1String("\r\n");
    // UTF-8 without a mark, as every calendar program expects (RFC 5545 3.1.4);
    // a mark or Windows-1252 bytes make them read nothing or the wrong letters.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw EQuarnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(fileName));
}

TVLoadResult TVObjStorage::LoadFromFile(const QString& fileName)
{
    Clear();
    FLoadResult = TVLoadResult::Empty;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EQuarnException(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(fileName));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EQuarnException(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    const QString text = TextCodec::Decode(JoinSplitUtf8(bytes));
    if (IsBinaryText(text)) {
        FLoadResult = TVLoadResult::Binary;
        return FLoadResult;
    }
    SetRaw(UnfoldTextLines(SplitTextLines(text)));
    return FLoadResult;
}
