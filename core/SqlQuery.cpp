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

QString Bare(const QString& name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

}   // namespace

QStringList TSqlQuery::Placeholders(const QString& sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sql.at(i) == close) {
                    // A doubled quote stands for the quote itself.
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('?')) {
            throw ESqlError(QStringLiteral("Datenbankfehler: die Anweisung nimmt nur benannte Parameter\n") + sql);
        } else if (c == QLatin1Char(':') && i + 1 < n && IsNameStart(sql.at(i + 1))) {
            qsizetype e = i + 1;
            while (e < n && IsNameChar(sql.at(e)))
                ++e;
            const QString name = sql.mid(i + 1, e - i - 1);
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
    m_bound.clear();
    m_placeholders = Placeholders(sql);
    if (!m_db.isOpen())
        Fail(QStringLiteral("keine Verbindung zur Datenbank"));
    if (!m_query.prepare(sql))
        Fail(m_query.lastError().text());
    m_prepared = true;
}

TSqlQuery& TSqlQuery::Bind(const QString& name, const QVariant& value)
{
    const QString bare = Bare(name);
    if (!m_placeholders.contains(bare))
        Fail(QStringLiteral("die Anweisung hat keinen Parameter :%1").arg(bare));
    QVariant v = value;
    // A null text would be stored and compared as NULL.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        v = QString(QLatin1String(""));
    m_query.bindValue(QLatin1Char(':') + bare, v);
    if (!m_bound.contains(bare))
        m_bound << bare;
    return *this;
}

void TSqlQuery::Exec()
{
    if (!m_prepared)
        Fail(QStringLiteral("die Anweisung ist nicht vorbereitet"));
    for (const QString& name : std::as_const(m_placeholders)) {
        if (!m_bound.contains(name))
            Fail(QStringLiteral("der Parameter :%1 ist nicht gesetzt").arg(name));
    }
    if (!m_query.exec())
        Fail(m_query.lastError().text());
}

void TSqlQuery::Exec(const QString& sql)
{
    Prepare(sql);
    Exec();
}

QVariant TSqlQuery::Value(const QString& column) const
{
    const int index = m_query.record().indexOf(column);
    if (index < 0)
        Fail(QStringLiteral("die Abfrage hat keine Spalte %1").arg(column));
    return m_query.value(index);
}

bool TSqlQuery::HasColumn(const QString& column) const
{
    return m_query.record().indexOf(column) >= 0;
}

void SqlExec(const QSqlDatabase& db, const QString& sql)
{
    TSqlQuery q(db);
    q.Exec(sql);
}
