#pragma once
// A parameterised statement that cannot run with a placeholder left unbound.
//
// Qt binds named placeholders case-sensitively and quietly binds NULL for a
// name it does not find, so ":pTag" bound as ":ptag" would compare with NULL
// and match nothing (or store NULL). TSqlQuery refuses that:
//
//   TSqlQuery q(db, {"select * from flugdat",
//                    "where (Tag = :pTag) and (Leg = :pLeg)"});
//   q.Bind("pTag", SqlStorage::Datum(tag)).Bind(":pLeg", leg);
//   q.Exec();                 // ESqlError when a placeholder is not bound
//   while (q.Next()) ... q.Value("Flugnr") ...
//
//   q.Bind("ptag", ...)       ESqlError at once: the statement has no ":ptag"
//   "... :pTag ... :ptag"     ESqlError on Prepare: one name, two spellings
//   "... where Tag = ?"       ESqlError on Prepare: named placeholders only
//
// A null QString is bound as an empty text, never as NULL, so that text
// columns hold '' as the rest of the program expects. Every failure of
// preparing or running raises ESqlError with the driver's message.

#include "core/QuarnException.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

// A statement that could not be prepared or run, or a binding error.
class ESqlError : public EQuarnException {
public:
    explicit ESqlError(QString message) : EQuarnException(std::move(message)) { }
};

class TSqlQuery {
public:
    explicit TSqlQuery(const QSqlDatabase& db);
    // Prepares the statement at once.
    TSqlQuery(const QSqlDatabase& db, const QString& sql);
    // The lines joined by line breaks, then prepared.
    TSqlQuery(const QSqlDatabase& db, std::initializer_list<QString> lines);

    // Prepares a statement; its placeholders must then all be bound.
    void Prepare(const QString& sql);
    // name with or without the leading ":"; it must occur in the statement
    // exactly as spelled.
    TSqlQuery& Bind(const QString& name, const QVariant& value);
    // The value as Bind hands it to the database: a null text is bound as
    // an empty one (it would be stored and compared as NULL).
    static QVariant Gebunden(const QVariant& value);
    // Runs the prepared statement; ESqlError when a placeholder is unbound or
    // the statement fails.
    void Exec();
    // Prepares and runs a statement without placeholders.
    void Exec(const QString& sql);

    // A walk over many rows that only goes forward: the driver hands out
    // each row as it is stepped to instead of keeping the whole result.
    // Before Exec; Next() is all a forward-only result allows.
    TSqlQuery& ForwardOnly()
    {
        m_query.setForwardOnly(true);
        return *this;
    }

    bool Next() { return m_query.next(); }
    // The value of a column of the current row; names are found without
    // regard to letter case. An unknown column raises ESqlError.
    QVariant Value(const QString& column) const;
    QVariant Value(int index) const { return m_query.value(index); }
    bool HasColumn(const QString& column) const;
    QSqlRecord Record() const { return m_query.record(); }
    int NumRowsAffected() const { return m_query.numRowsAffected(); }
    QVariant LastInsertId() const { return m_query.lastInsertId(); }
    const QString& Sql() const { return m_sql; }
    // Releases the result set, so that the statement holds no read lock.
    void Finish() { m_query.finish(); }

    QSqlQuery& Query() { return m_query; }

    // The named placeholders of a statement in their first order, without
    // the ":"; text in quotes and comments is skipped. ESqlError for a
    // positional "?" or for one name spelled in two ways.
    static QStringList Placeholders(const QString& sql);

private:
    [[noreturn]] void Fail(const QString& what) const;
    // The index of a column of the result (any letter case); -1 when none.
    int Spalte(const QString& column) const;

    QSqlDatabase m_db;
    QSqlQuery m_query;
    QString m_sql;
    QStringList m_placeholders;
    QStringList m_platzhalterNamen;     // the same with the ":", as the driver takes them
    QList<bool> m_bound;                // per placeholder: bound since Prepare
    qsizetype m_naechster = 0;          // the place after the placeholder bound last (after the last: the first)
    bool m_prepared = false;
    mutable QSqlRecord m_spalten;       // the result's columns, read once per execution
    mutable bool m_spaltenBekannt = false;
};

// Runs the lines as one statement without placeholders.
void SqlExec(const QSqlDatabase& db, const QString& sql);
