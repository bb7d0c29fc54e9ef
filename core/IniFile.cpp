/*
 * Holds an INI text as an ordered list of sections, each an ordered list of lines, so that order
 * and lines that are no key survive a round trip. The constructor parses the file through SetText.
 * Readers find a section and then a key with FindSection and FindLine, without regard to case.
 * Writers change lines in place or append them and set m_modified. UpdateFile serialises the text
 * with ToText and clears m_modified once the new file is committed.
 */
#include "core/IniFile.h"

#include "core/FormatSettings.h"
#include "core/TextCodec.h"

#include <QFile>
#include <QSaveFile>

TIniFile::TIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
    QFile f(m_fileName);
    // A missing file is no error: the object starts with no sections, stays readable and is not
    // modified.
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        m_readable = false;
        return;
    }
    SetText(TextCodec::Decode(f.readAll()));
    // SetText marks the object as modified, but what was just loaded matches the file.
    m_modified = false;
}

void TIniFile::SetText(const QString& text)
{
    m_sections.clear();
    // This nameless section always comes first and collects the lines before any header;
    // FindSection can never return it.
    m_sections.push_back(Section{});
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString raw : lines) {
        // The text is split on '\n' only, so a CRLF line keeps its '\r' until this point.
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString t = raw.trimmed();
        // Blank lines are dropped, so they do not come back from ToText.
        if (t.isEmpty())
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            const int close = t.indexOf(QLatin1Char(']'));
            // "[ Main ]x" gives "Main"; without a ']' the rest is taken, so "[Main" also gives
            // "Main". A repeated name gets a section of its own.
            const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            m_sections.push_back(Section{name, {}});
            continue;
        }
        const int eq = t.indexOf(QLatin1Char('='));
        // eq is -1 when there is no '=' and 0 for "=x". Such lines, and comments even if they
        // contain '=', are kept untrimmed with an empty key.
        if (eq <= 0 || t.startsWith(QLatin1Char(';'))) {
            m_sections.back().lines.push_back(Line{QString(), raw});
            continue;
        }
        // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c".
        m_sections.back().lines.push_back(Line{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()});
    }
    m_modified = true;
}

QString TIniFile::ToText() const
{
    QString out;
    bool first = true;
    for (const Section& s : m_sections) {
        // This skips the empty leading section that SetText always adds.
        if (s.name.isNull() && s.lines.empty())
            continue;
        if (!s.name.isNull()) {
            // Named sections are separated by one blank line. first turns false only after a named
            // section, so head lines never put a blank line before the first header.
            if (!first)
                out += QLatin1String("\r\n");
            out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        }
        for (const Line& l : s.lines) {
            if (l.key.isEmpty())
                out += l.value + QLatin1String("\r\n");
            else
                out += l.key + QLatin1Char('=') + l.value + QLatin1String("\r\n");
        }
        if (!s.name.isNull())
            first = false;
    }
    return out;
}

bool TIniFile::UpdateFile()
{
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = TextCodec::EncodeAnsiOrUtf8(ToText());
    // On a short write the temporary file is dropped and the old file stays as it was.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    // A failed commit also leaves m_modified set, so the caller can try again.
    if (!f.commit())
        return false;
    m_modified = false;
    return true;
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const
{
    // With duplicate section names, the first one wins for every lookup.
    for (const Section& s : m_sections)
        if (!s.name.isNull() && s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

TIniFile::Section* TIniFile::FindSection(const QString& name)
{
    // This delegates to the const lookup; the object is non-const here, so the result may be
    // changed.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const TIniFile::Line* TIniFile::FindLine(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Line* l = FindLine(section, key);
    return l ? l->value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const Line* l = FindLine(section, key);
    return l ? StrToIntDef(l->value, def) : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Any non-zero number reads as true: "2" gives true, and a missing key with def true gives 1,
    // so true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    const Line* l = FindLine(section, key);
    return l ? StrToFloatDef(l->value, def) : def;
}

TDateTime TIniFile::ReadDate(const QString& section, const QString& key, TDateTime def) const
{
    const Line* l = FindLine(section, key);
    if (!l)
        return def;
    TDateTime d = 0;
    // A value that TryStrToDate rejects yields def, not the partly filled d.
    return TryStrToDate(l->value, d) ? d : def;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A value is one line: line breaks would split it into keys of their own.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Trimming matches what SetText keeps, so a value such as " x " reads back as "x" after a
    // reload.
    v = v.trimmed();
    Section* s = FindSection(section);
    if (!s) {
        // A new section goes at the end of the file.
        m_sections.push_back(Section{section, {}});
        s = &m_sections.back();
    }
    for (Line& l : s->lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            // Writing the same value again leaves Modified false.
            if (l.value != v)
                m_modified = true;
            l.value = v;
            return;
        }
    // A new key goes at the end of its section.
    s->lines.push_back(Line{key, v});
    m_modified = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    // These are the values ReadBool reads back as false and true.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

void TIniFile::WriteDate(const QString& section, const QString& key, TDateTime value)
{
    WriteString(section, key, DateToStr(value));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindLine(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        if (!s.name.isNull())
            out << s.name;
    return out;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList out;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

void TIniFile::EraseSection(const QString& section)
{
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
        if (!it->name.isNull() && it->name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.erase(it);
            m_modified = true;
            return;
        }
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
        if (!it->key.isEmpty() && it->key.compare(key, Qt::CaseInsensitive) == 0) {
            s->lines.erase(it);
            m_modified = true;
            return;
        }
}
