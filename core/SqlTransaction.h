#pragma once
// Writes that belong together: everything between the start and Commit
// reaches the database file as one, or not at all.
//
//   TSqlTransaction ta(db);
//   ... several statements ...
//   ta.Commit();          // without it (an exception, a return) all is undone
//
// A transaction may run inside another one on the same connection (a
// renumbering inside the logbook save): the inner one becomes a savepoint of
// the outer one, and only the outermost commit writes to the file. SQLite
// savepoints do both, so the statements are "SAVEPOINT", "RELEASE" and
// "ROLLBACK TO". Code that writes the personal or common database opens its
// transactions with this class, never with QSqlDatabase::transaction(), which
// cannot be nested.

#include <QSqlDatabase>
#include <QString>

class TSqlTransaction {
public:
    // Starts the transaction; ESqlError when the database refuses.
    explicit TSqlTransaction(const QSqlDatabase& db);
    // Undoes everything not committed. Never throws.
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;

    // ESqlError when the database cannot write; the transaction is undone then.
    void Commit();
    // Undoes it now.
    void Rollback();
    bool IsActive() const { return m_active; }

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_active = false;
};
