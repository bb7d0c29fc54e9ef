/*
 * Parses and writes BEGIN/END blocks of vCalendar text as a tree of TVBaseObj. SetRaw clears the
 * object, reads each non-blank line through one TVProperty parser, and decodes quoted-printable
 * values. It takes the first BEGIN line as its own kind and cuts nested blocks out with
 * CollectBlock for CreateChild and ChildGelesen. Other lines go to ApplyProperty until the
 * matching END. GetRaw writes the tree back, nesting children's text, and the free helpers split,
 * trim and test lines for both directions.
 */
#include "import/VBaseObj.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"

namespace {

// Cuts every trailing character up to and including space, so control characters and line breaks
// go as well.
QString TrimRight(const QString& text)
{
    int n = text.size();
    while (n > 0 && text.at(n - 1).unicode() <= ' ')
        --n;
    return text.left(n);
}

}   // namespace

// "a\r\nb\n" gives "a" and "b"; "a\n\nb" keeps the empty middle line.
QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool IsBlankLine(const QString& line)
{
    for (QChar c : line)
        if (c.unicode() > ' ')
            return false;
    return true;
}

// Right-trimming first removes trailing line breaks, so the split never ends in an empty line.
void AppendTrimmedText(QStringList& lines, const QString& text)
{
    const QString trimmed = TrimRight(text);
    if (!trimmed.isEmpty())
        lines << SplitTextLines(trimmed);
}

TVBaseObj::TVBaseObj() : FVType(this) { }

TVBaseObj::~TVBaseObj() = default;

TVCalCharSet TVBaseObj::OutputCharSet() const
{
    // Walks up the owner chain, so every object of a tree writes with the root's character set.
    const TVBaseObj* top = this;
    while (top->FOwner)
        top = top->FOwner;
    return top->FCalCharSet;
}

TVBaseObj* TVBaseObj::Add(std::unique_ptr<TVBaseObj> child)
{
    // FChildren takes the released pointer. Numbers count up from 0 in the order of adding and are
    // not reused until Clear.
    TVBaseObj* item = child.release();
    item->FItemIndex = FItemCounter++;
    item->FOwner = this;
    FChildren.Add(item);
    return item;
}

TVBaseObj* TVBaseObj::GetByItemIndex(int n) const
{
    // Linear search over the children.
    for (TVBaseObj* child : FChildren)
        if (child->FItemIndex == n)
            return child;
    return nullptr;
}

void TVBaseObj::Clear()
{
    FChildren.Clear();
    FItemIndex = 0;
    FItemCounter = 0;
    FVType.Clear();
    VVersion.clear();
    VFmaState = 3;
    FLines.clear();
    FTruncated = false;
}

QStringList TVBaseObj::GetRaw()
{
    const QString kind = VTypeKeyword(FVType.EntityType());
    QStringList out;
    out << QStringLiteral("BEGIN:") + kind;
    if (!VVersion.isEmpty())
        out << QStringLiteral("VERSION:") + VVersion;
    // The buffer is joined and split again, which right-trims it and drops it entirely when blank.
    AppendTrimmedText(out, FLines.join(QLatin1String("\r\n")));
    if (VFmaState != 3)
        out << QStringLiteral("X-FMA-STATE:") + QString::number(VFmaState);
    for (TVBaseObj* child : FChildren)
        AppendTrimmedText(out, child->GetRaw().join(QLatin1String("\r\n")));
    out << QStringLiteral("END:") + kind;
    FLines = out;
    return FLines;
}

void TVBaseObj::SetRaw(const QStringList& lines)
{
    Clear();
    // A fresh parse of every line: a blank line carries nothing and must not
    // bring back the line before it.
    TVProperty parser(this);
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (IsBlankLine(line))
            continue;
        parser.SetText(line);
        // A quoted-printable value is joined across soft breaks, decoded, and the parameter
        // removed before the property is used.
        const int qp = parser.IndexOfParamContaining(QStringLiteral("QUOTED-PRINTABLE"));
        if (qp >= 0) {
            const QString joined = JoinSoftBreaks(parser.GetPropertyValue(), lines, i);
            parser.SetPropertyValue(DecodeQuotedPrintable(joined));
            parser.RemoveParam(parser.IndexOfParamContaining(QStringLiteral("QUOTED-PRINTABLE"), true));
        }
        const QString name = parser.GetPropertyName();
        if (name.startsWith(QLatin1String("BEGIN"))) {
            // The first BEGIN line sets this object's kind; every later BEGIN starts a nested
            // block.
            if (first) {
                FVType.SetText(line);
                first = false;
                continue;
            }
            const QString kind = parser.GetPropertyValue();
            bool closed = false;
            // CollectBlock leaves i on the block's last line, so the loop resumes after the nested
            // block.
            const QStringList block = CollectBlock(lines, i, kind, closed);
            if (!closed)
                FTruncated = true;
            // Without a child object the block's lines are consumed and skipped.
            if (std::unique_ptr<TVBaseObj> child = CreateChild(kind)) {
                child->SetRaw(block);
                if (!closed)
                    child->FTruncated = true;
                // A cut-off block anywhere below marks every object above it as truncated.
                if (child->IsTruncated())
                    FTruncated = true;
                ChildGelesen(std::move(child));
            }
            continue;
        }
        // Any other line also ends the search for the first BEGIN, so a later BEGIN is read as a
        // nested block.
        first = false;
        // Only the END of this object's own kind stops reading; later lines are ignored.
        if (name.startsWith(QLatin1String("END"))
            && parser.GetPropertyValue() == VTypeKeyword(FVType.EntityType()))
            break;
        parser.SetPropertyValue(parser.GetPropertyValue() + UnfoldLines(lines, i));
        parser.CheckUTFs();
        ApplyProperty(parser);
    }
}

void TVBaseObj::ApplyProperty(TVProperty& property)
{
    const QString name = property.GetPropertyName();
    const QStringList& keywords = VBasePropertyKeywords();
    switch (IndexOfKeyword(name, keywords, int(keywords.size()) - 1)) {
    case 0:
        VVersion = property.GetPropertyValue();
        break;
    case 1: {
        int state = 0;
        // On a bad number VFmaState keeps its value and the error propagates out of SetRaw.
        if (!TryStrToInt(property.GetPropertyValue(), state))
            throw EQuarnConvertError(
                QStringLiteral("'%1' ist keine gültige ganze Zahl").arg(property.GetPropertyValue()));
        VFmaState = state;
        break;
    }
    default:
        break;
    }
}

std::unique_ptr<TVBaseObj> TVBaseObj::CreateChild(const QString&)
{
    return nullptr;
}

QStringList CollectBlock(const QStringList& lines, int& i, const QString& kind, bool& closed)
{
    const QString endMark = QStringLiteral("END:") + kind;
    // The block starts with the BEGIN line, so the child's SetRaw sees its own kind first.
    QStringList block{lines.at(i)};
    closed = false;
    while (i + 1 < lines.size()) {
        ++i;
        block << lines.at(i);
        // The comparison is a prefix test on the raw line, case-sensitive.
        if (lines.at(i).startsWith(endMark)) {
            closed = true;
            break;
        }
    }
    return block;
}
