/*
 * Wraps QSqlQuery so that a statement is checked before it runs. Prepare scans the text with
 * Placeholders and records every named placeholder as unbound. Bind looks each name up in that
 * list and marks it, and Exec refuses to run while any mark is missing. After each Exec, the first
 * lookup of a column by name reads the result's column names once for the rest of that result.
 * Every failure ends in ESqlError carrying the statement text.
 */
#include "core/SqlQuery.h"

#include <QSqlError>

namespace {

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}   // namespace

QStringList TSqlQuery::Placeholders(const QString& sql)
{
    // Every statement passes here before it is prepared, thousands of times
    // in a bulk import: the text is walked as plain UTF-16 code units.
    QStringList names;
    const char16_t* s = reinterpret_cast<const char16_t*>(sql.constData());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i];
        // Quoted text and bracketed names are skipped whole, so a ':' or '?' inside them is no
        // placeholder; an unclosed quote runs to the end.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const char16_t close = c == u'[' ? u']' : c;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled quote stands for the quote itself.
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        // In 'it''s' the doubled quote is passed as a pair, so the scan stays
                        // inside the text until the final quote.
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // A line comment ends at the line break, which is then read as an ordinary character.
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
            i = end < 0 ? n : end + 2;
        } else if (c == u'?') {
            throw ESqlError(QStringLiteral("Datenbankfehler: die Anweisung nimmt nur benannte Parameter\n") + sql);
        } else if (c == u':' && i + 1 < n && IsNameStart(QChar(s[i + 1]))) {
            // A ':' followed by a letter or '_' starts a name, so ':1' is left alone; the name
            // then runs over letters, digits and '_'.
            qsizetype e = i + 1;
            while (e < n && IsNameChar(QChar(s[e])))
                ++e;
            const QString name = sql.mid(i + 1, e - i - 1);
            // An exact repeat is kept once; a name equal to a known one only when letter case is
            // ignored, such as :pTag after :ptag, is rejected.
            if (!names.contains(name)) {
                for (const QString& known : std::as_const(names)) {
                    if (known.compare(name, Qt::CaseInsensitive) == 0)
                        throw ESqlError(QStringLiteral("Datenbankfehler: der Parameter :%1 ist als :%2 und :%1 geschrieben\n")
                                            .arg(name, known)
                                        + sql);
                }
                names << name;
            }
            i = e;
        } else {
            ++i;
        }
    }
    return names;
}

TSqlQuery::TSqlQuery(const QSqlDatabase& db) : m_db(db), m_query(db) { }

TSqlQuery::TSqlQuery(const QSqlDatabase& db, const QString& sql) : TSqlQuery(db)
{
    Prepare(sql);
}

TSqlQuery::TSqlQuery(const QSqlDatabase& db, std::initializer_list<QString> lines) : TSqlQuery(db)
{
    QStringList list;
    for (const QString& line : lines)
        list << line;
    // Joining with line breaks keeps a '--' comment in one line from swallowing the lines after
    // it.
    Prepare(list.join(QLatin1Char('\n')));
}

void TSqlQuery::Fail(const QString& what) const
{
    throw ESqlError(QStringLiteral("Datenbankfehler: ") + what + QLatin1Char('\n') + m_sql);
}

void TSqlQuery::Prepare(const QString& sql)
{
    m_sql = sql;
    m_prepared = false;
    m_spaltenBekannt = false;
    // Placeholders may throw before prepare is tried; m_prepared is already false then, so a later
    // Exec on this object fails.
    m_placeholders = Placeholders(sql);
    m_platzhalterNamen.clear();
    for (const QString& name : std::as_const(m_placeholders))
        m_platzhalterNamen << QLatin1Char(':') + name;
    m_bound = QList<bool>(m_placeholders.size(), false);
    m_naechster = 0;
    if (!m_db.isOpen())
        Fail(QStringLiteral("keine Verbindung zur Datenbank"));
    if (!m_query.prepare(sql))
        Fail(m_query.lastError().text());
    m_prepared = true;
}

namespace {

// A null text, which would be stored and compared as NULL.
bool IstNullText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull();
}

}   // namespace

TSqlQuery& TSqlQuery::Bind(const QString& name, const QVariant& value)
{
    // A statement run thousands of times (the rows of a rebuild) binds here
    // every time: the name is compared in place, without a copy, and first
    // with the placeholder after the one bound last (most callers bind in
    // the statement's order).
    const QStringView bare = name.startsWith(QLatin1Char(':')) ? QStringView(name).mid(1) : QStringView(name);
    // Tried first at m_naechster: binding a, b, c in statement order finds each on the first
    // comparison, while other orders fall back to a search.
    qsizetype i = m_naechster < m_placeholders.size() && m_placeholders.at(m_naechster) == bare ? m_naechster : -1;
    if (i < 0)
        i = m_placeholders.indexOf(bare);
    if (i < 0)
        Fail(QStringLiteral("die Anweisung hat keinen Parameter :%1").arg(bare));
    if (IstNullText(value))
        m_query.bindValue(m_platzhalterNamen.at(i), QString(QLatin1String("")));
    else
        m_query.bindValue(m_platzhalterNamen.at(i), value);
    m_bound[i] = true;
    // With no placeholders, Fail has already thrown above, so the modulo never divides by zero;
    // after the last one the next expected is index 0.
    m_naechster = (i + 1) % m_placeholders.size();
    return *this;
}

QVariant TSqlQuery::Gebunden(const QVariant& value)
{
    if (IstNullText(value))
        return QString(QLatin1String(""));
    return value;
}

void TSqlQuery::Exec()
{
    if (!m_prepared)
        Fail(QStringLiteral("die Anweisung ist nicht vorbereitet"));
    for (qsizetype i = 0; i < m_placeholders.size(); ++i) {
        if (!m_bound.at(i))
            Fail(QStringLiteral("der Parameter :%1 ist nicht gesetzt").arg(m_placeholders.at(i)));
    }
    // Reset so that the first Value after this run reads the new result's columns.
    m_spaltenBekannt = false;
    if (!m_query.exec())
        Fail(m_query.lastError().text());
}

void TSqlQuery::Exec(const QString& sql)
{
    Prepare(sql);
    Exec();
}

int TSqlQuery::Spalte(const QString& column) const
{
    // QSqlQuery::record() copies the row with all its values on every call;
    // the names stay the same for the whole result.
    if (!m_spaltenBekannt) {
        m_spalten = m_query.record();
        m_spaltenBekannt = true;
    }
    // QSqlRecord::indexOf ignores letter case and gives -1 for an unknown name.
    return m_spalten.indexOf(column);
}

QVariant TSqlQuery::Value(const QString& column) const
{
    const int index = Spalte(column);
    if (index < 0)
        Fail(QStringLiteral("die Abfrage hat keine Spalte %1").arg(column));
    return m_query.value(index);
}

bool TSqlQuery::HasColumn(const QString& column) const
{
    return Spalte(column) >= 0;
}

void SqlExec(const QSqlDatabase& db, const QString& sql)
{
    TSqlQuery q(db);
    q.Exec(sql);
}
