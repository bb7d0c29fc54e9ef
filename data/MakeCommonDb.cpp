// Makes the shipped common database from the CSV files of this folder:
//
//   quarn_makecomm <folder with the CSV files> <database to write>
//
// Every table of the common database is created (core/CommonSchema.h); the
// shipped tables are filled from <table>.csv, whose header names the columns.
// An empty field is stored as NULL. The allowance rates fill spesen and those
// yearly tables for which a spesenYYYY.csv exists; the other yearly tables
// stay empty, so that their years fall back to the rates of spesen. The file is written beside the target and
// renamed over it only when complete. Exit code 0 on success.

#include "core/CommonSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>

namespace {

// Carries a German message from any step of the build up to main, which prints it, deletes the
// unfinished .part file and exits with 1.
class TFehler {
public:
    explicit TFehler(QString text) : Text(std::move(text)) { }
    QString Text;
};

// RFC 4180: fields separated by commas, quoted fields may hold commas,
// doubled quotes and line breaks.
QList<QStringList> ReadCsv(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TFehler(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // A quote opens a quoted field only as the field's first character; later quotes are kept as
    // text, so ab"c gives ab"c, while "ab"c gives abc because text after the closing quote is
    // appended as usual.
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one quote and the second is skipped,
                // so "say ""hi""" gives say "hi".
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
            fieldStarted = false;
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            // A blank line becomes a row holding one empty field.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += ch;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw TFehler(QStringLiteral("%1: Anführungszeichen nicht geschlossen").arg(fileName));
    // Adds a last line that has no line break; a file ending in a line break adds no empty row
    // here.
    if (fieldStarted || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

void Exec(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw TFehler(sql + QStringLiteral(": ") + q.lastError().text());
}

// Loads one table; extra gives columns filled from another column of the row.
int LoadTable(QSqlDatabase& db, const QString& folder, const QString& table,
              const QList<QPair<QString, QString>>& extra = {})
{
    // The CSV is named after the table, airports.csv for airports; an empty file fails, and its
    // first row gives the column names verbatim.
    const QString fileName = QDir(folder).filePath(table + QStringLiteral(".csv"));
    const QList<QStringList> rows = ReadCsv(fileName);
    if (rows.isEmpty())
        throw TFehler(fileName + QStringLiteral(": leer"));
    const QStringList header = rows.first();
    QStringList columns = header;
    QList<int> sources;
    for (int i = 0; i < header.size(); ++i)
        sources << i;
    // Each extra column goes after the header's columns and reads the row's field at the named
    // header column; for airports, tz is filled from Timezone, so both hold the same text.
    for (const auto& [column, from] : extra) {
        columns << column;
        sources << header.indexOf(from);
    }
    QStringList quotedColumns;
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i) {
        // Column names are double-quoted as SQL identifiers; the placeholders are named :c0, :c1
        // and so on, but values are bound by position below.
        quotedColumns << QLatin1Char('"') + columns.at(i) + QLatin1Char('"');
        placeholders << QStringLiteral(":c%1").arg(i);
    }
    QSqlQuery q(db);
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(table, quotedColumns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    if (!q.prepare(sql))
        throw TFehler(sql + QStringLiteral(": ") + q.lastError().text());
    // Row 0 is the header; the reported line r + 1 matches the file's line only while no quoted
    // field spans lines.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        // Every data row needs exactly as many fields as the header, so a blank line fails here
        // unless the header has one column.
        if (row.size() != header.size())
            throw TFehler(QStringLiteral("%1, Zeile %2: %3 statt %4 Felder")
                              .arg(fileName).arg(r + 1).arg(row.size()).arg(header.size()));
        for (int i = 0; i < columns.size(); ++i) {
            const QString& value = row.at(sources.at(i));
            // An empty field is bound as a null QVariant and stored as NULL.
            q.bindValue(i, value.isEmpty() ? QVariant() : QVariant(value));
        }
        if (!q.exec())
            throw TFehler(QStringLiteral("%1, Zeile %2: %3").arg(fileName).arg(r + 1).arg(q.lastError().text()));
    }
    return static_cast<int>(rows.size() - 1);
}

// Every airport's zone must be known to the program's time-zone library and
// have its periods in table tz.
void CheckZones(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Each distinct zone name must be one that QTimeZone accepts as an IANA id; all unknown names
    // are gathered so that one error lists them.
    Exec(q, QStringLiteral("select distinct Timezone from airports where Timezone is not null"));
    QStringList unknown;
    while (q.next()) {
        const QString zone = q.value(0).toString();
        if (!QTimeZone(zone.toUtf8()).isValid())
            unknown << zone;
    }
    if (!unknown.isEmpty())
        throw TFehler(QStringLiteral("Zeitzonen unbekannt: ") + unknown.join(QStringLiteral(", ")));
    // Counts airports whose tz, the copy of Timezone made while loading, has no period in table
    // tz.
    Exec(q, QStringLiteral("select count(*) from airports a where a.tz is not null and not exists "
                           "(select 1 from tz t where t.tz = a.tz)"));
    if (q.next() && q.value(0).toInt() > 0)
        throw TFehler(QStringLiteral("%1 Flughäfen ohne Zeitzonen-Perioden").arg(q.value(0).toInt()));
}

// Every airport has its country in spesen, and the program's fallback for an
// airport without rates, Luxembourg, has them.
void CheckSpesen(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // An airport is matched to spesen by its IATA code AIRPKurz, and the match needs a non-null
    // Landcode.
    Exec(q, QStringLiteral("select count(*) from airports a where not exists "
                           "(select 1 from spesen s where s.iata = a.AIRPKurz and s.Landcode is not null)"));
    if (q.next() && q.value(0).toInt() > 0)
        throw TFehler(QStringLiteral("%1 Flughäfen ohne Land in spesen").arg(q.value(0).toInt()));
    Exec(q, QStringLiteral("select SP814 from spesen where iata = 'LUX'"));
    if (!q.next() || q.value(0).toDouble() <= 0)
        throw TFehler(QStringLiteral("spesen: keine Sätze für LUX"));
}

void Make(const QString& folder, const QString& target)
{
    // Builds into <target>.part and removes any leftover one first, so a failed run never touches
    // the existing target.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    const QString connection = QStringLiteral("makecomm");
    {
        // The named connection lets removeDatabase drop it once db and q have gone out of scope at
        // the block's end; Qt expects no database handle or query to be alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(part);
        if (!db.open())
            throw TFehler(part + QStringLiteral(": ") + db.lastError().text());
        QSqlQuery q(db);
        // DELETE journal mode leaves no journal or WAL file beside the .part after the commit, so
        // a single file is renamed.
        Exec(q, QStringLiteral("PRAGMA journal_mode = DELETE"));
        q.finish();
        // One transaction covers creating, loading and both checks; any throw before the commit
        // leaves the .part for main to delete.
        if (!db.transaction())
            throw TFehler(db.lastError().text());
        for (const CommonSchema::TTabelle& tabelle : CommonSchema::Tabellen()) {
            QString error;
            if (!CommonSchema::CreateTable(db, tabelle, &error))
                throw TFehler(tabelle.Name + QStringLiteral(": ") + error);
        }
        const int airports = LoadTable(db, folder, QStringLiteral("airports"), {{QStringLiteral("tz"), QStringLiteral("Timezone")}});
        const int periods = LoadTable(db, folder, QStringLiteral("tz"));
        const int delays = LoadTable(db, folder, QStringLiteral("delaycodes"));
        const int types = LoadTable(db, folder, QStringLiteral("aircrafttypes"));
        const int spesen = LoadTable(db, folder, QStringLiteral("spesen"));
        QStringList jahre;
        for (const QString& tabelle : CommonSchema::SpesenJahresTabellen()) {
            if (QFile::exists(QDir(folder).filePath(tabelle + QStringLiteral(".csv"))))
                jahre << QStringLiteral("%1 (%2)").arg(tabelle.mid(6)).arg(LoadTable(db, folder, tabelle));
        }
        CheckZones(db);
        CheckSpesen(db);
        if (!db.commit())
            throw TFehler(db.lastError().text());
        // VACUUM cannot run inside a transaction, so it follows the commit; it rewrites the file
        // compactly.
        Exec(q, QStringLiteral("VACUUM"));
        q.finish();
        db.close();
        std::fprintf(stderr, "quarncomm.s3db: %d airports, %d time-zone periods, %d delay codes, %d aircraft types, "
                             "%d airports with allowance countries, rates of %s\n",
                     airports, periods, delays, types, spesen, qPrintable(jahre.join(QStringLiteral(", "))));
    }
    QSqlDatabase::removeDatabase(connection);
    // QFile::rename does not overwrite an existing file, so the old target is removed first.
    QFile::remove(target);
    if (!QFile::rename(part, target))
        throw TFehler(QStringLiteral("%1 nicht nach %2 umbenannt").arg(part, target));
}

}   // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name plus exactly two arguments; a wrong count exits with 2, a failed build with
    // 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quarn_makecomm <csv folder> <database>\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        Make(args.at(1), args.at(2));
    } catch (const TFehler& e) {
        std::fprintf(stderr, "quarn_makecomm: %s\n", qPrintable(e.Text));
        QFile::remove(args.at(2) + QStringLiteral(".part"));
        return 1;
    }
    std::fprintf(stderr, "quarn_makecomm: %lld ms\n", static_cast<long long>(timer.elapsed()));
    return 0;
}
