/*
 * Runs a transaction as a named SQLite savepoint, so transactions opened inside one another on one
 * connection nest. The constructor opens it; Commit, Rollback or the destructor ends it once, as
 * m_active guards.
 */
#include "core/SqlTransaction.h"

#include "core/SqlQuery.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

Q_LOGGING_CATEGORY(lcSqlTransaction, "quarn.sql.transaction", QtWarningMsg)

namespace {
// A process-wide atomic counter gives each transaction its own savepoint name.
std::atomic<quint64> gSerial{0};
}

TSqlTransaction::TSqlTransaction(const QSqlDatabase& db)
    : m_db(db), m_name(QStringLiteral("quarn_ta_%1").arg(gSerial.fetch_add(1) + 1))
{
    SqlExec(m_db, QStringLiteral("SAVEPOINT ") + m_name);
    m_active = true;
}

TSqlTransaction::~TSqlTransaction()
{
    if (!m_active)
        return;
    try {
        Rollback();
    } catch (const ESqlError& e) {
        qCWarning(lcSqlTransaction) << e.Message();
    }
}

void TSqlTransaction::Commit()
{
    if (!m_active)
        throw ESqlError(QStringLiteral("Datenbankfehler: die Transaktion ist schon beendet"));
    try {
        SqlExec(m_db, QStringLiteral("RELEASE ") + m_name);
    } catch (const ESqlError&) {
        // A failed RELEASE undoes the savepoint before the error travels on.
        Rollback();
        throw;
    }
    m_active = false;
}

void TSqlTransaction::Rollback()
{
    if (!m_active)
        return;
    // Cleared first, so a failing ROLLBACK TO does not make the destructor try again.
    m_active = false;
    // ROLLBACK TO keeps the savepoint open; RELEASE then ends it.
    SqlExec(m_db, QStringLiteral("ROLLBACK TO ") + m_name);
    SqlExec(m_db, QStringLiteral("RELEASE ") + m_name);
}
