/*
 * Holds the CREATE statements of the personal tables and brings a database file up to them.
 * CheckBuildDB reads the table names from sqlite_master once, inside one transaction, and creates
 * each missing table through its CreateTbl function, which runs the matching Tbl statement list.
 * An existing flugcrew goes to MigrateTblFlugcrew instead. That function renames the old table,
 * creates the new one with its indexes, copies the old rows joined with flugdat to fill the new
 * Start column, and reports progress through TMigrationProgress. The anonymous helpers only read
 * schema names; all writes go through SqlExec or TSqlQuery on the connection the caller passes in.
 */
#include "core/PrivSchema.h"

#include "core/ProgressViewModel.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "core/ViewFactory.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace PrivSchema {

// Tests the name case-insensitively against the eight table names the Tbl functions below create;
// the list is built once, on the first call.
bool IstEigeneTabelle(const QString& name)
{
    static const QStringList namen{QStringLiteral("crew"),     QStringLiteral("flugbuch"),
                                   QStringLiteral("flugcrew"), QStringLiteral("flugdat"),
                                   QStringLiteral("geburtstag"), QStringLiteral("kontoeuro"),
                                   QStringLiteral("user"),     QStringLiteral("uparam")};
    return namen.contains(name, Qt::CaseInsensitive);
}

QStringList TblCrew()
{
    return {QStringLiteral("CREATE TABLE crew (\n"
                           "'PkNr' VARCHAR(8)\n"
                           ",'Name' VARCHAR(30)\n"
                           ",'Vorname' VARCHAR(30)\n"
                           ",'Fkt' VARCHAR(6)\n"
                           ",'Flotte' VARCHAR(20)\n"
                           ",'Geburtstag' DATE\n"
                           ",'SenDatum1' DATE\n"
                           ",'SenDatum2' DATE\n"
                           ",'SenRang' INTEGER\n"
                           ",'Firma' VARCHAR(7)\n"
                           ",'Kurs' VARCHAR(6)\n"
                           ", PRIMARY KEY ('PkNr')\n"
                           ");")};
}

QStringList TblFlugbuch()
{
    // Keyed by start date plus start time, so a day may hold several entries but never two with
    // the same start time.
    return {QStringLiteral("CREATE TABLE flugbuch (\n"
                           "'Startdatum' DATE\n"
                           ",'Startzeit' TIME\n"
                           ",'UmlNr' VARCHAR(10)\n"
                           ",'Bez' VARCHAR(4)\n"
                           ",'EndDatum' DATE\n"
                           ",'EndZeit' TIME\n"
                           ",'Tage' FLOAT\n"
                           ",'Legs' FLOAT\n"
                           ",'BZWCOC' FLOAT\n"
                           ",'BZWCOC2' FLOAT\n"
                           ",'RZ' FLOAT\n"
                           ",'Typ' SMALLINT\n"
                           ", PRIMARY KEY ('Startdatum','Startzeit')\n"
                           ");")};
}

QStringList TblFlugcrew()
{
    // One row per crew position on a flight. The key combines flight number, departure Start, date
    // and Position, so the same flight number on one day is told apart by where it departs.
    // MigrateTblFlugcrew looks for the Start column to tell whether a file still has the older
    // layout.
    return {QStringLiteral("CREATE TABLE flugcrew (\n"
                           "'FlugNr' VARCHAR(7)\n"
                           ",'Start' VARCHAR(4)\n"
                           ",'Datum' DATE\n"
                           ",'Position' INTEGER\n"
                           ",'Fkt' VARCHAR(6)\n"
                           ",'PkNr' VARCHAR(8)\n"
                           ",'Von' VARCHAR(8)\n"
                           ",'Nach' VARCHAR(8)\n"
                           ",'Platz' VARCHAR(5)\n"
                           ", PRIMARY KEY ('FlugNr','Start','Datum','Position')\n"
                           ");"),
            QStringLiteral("CREATE INDEX idxpknr ON flugcrew ('PkNr');"),
            // The month views preload the crews of a date range; without it
            // every preload reads the whole table (a career holds 150,000 rows).
            QStringLiteral("CREATE INDEX IdxFlugcrewDatum ON flugcrew ('Datum');")};
}

QStringList TblFlugdat()
{
    // Keyed by day and leg number, with Leg stored as FLOAT; the three indexes cover lookups by
    // departure, arrival and flight number.
    return {QStringLiteral("CREATE TABLE flugdat (\n"
                           "'Tag' DATE\n"
                           ",'Leg' FLOAT\n"
                           ",'UmlNr' VARCHAR(10)\n"
                           ",'Bez' VARCHAR(5)\n"
                           ",'Flugnr' VARCHAR(7)\n"
                           ",'Von' VARCHAR(4)\n"
                           ",'Nach' VARCHAR(4)\n"
                           ",'Ab' TIME\n"
                           ",'An' TIME\n"
                           ",'IstAb' TIME\n"
                           ",'IstAn' TIME\n"
                           ",'DH' BOOLEAN\n"
                           ",'Muster' VARCHAR(4)\n"
                           ",'KZ' VARCHAR(6)\n"
                           ",'Gelandet' SMALLINT\n"
                           ",'LVO' BOOLEAN\n"
                           ",'Spesen' VARCHAR(1)\n"
                           ",'Typ' SMALLINT\n"
                           ",'Bemerkung' BLOB\n"
                           ",'PIC' SMALLINT\n"
                           ", PRIMARY KEY ('Tag','Leg')\n"
                           ");"),
            QStringLiteral("CREATE INDEX IdxVon ON flugdat ('Von');"),
            QStringLiteral("CREATE INDEX IdxNach ON flugdat ('Nach');"),
            QStringLiteral("CREATE INDEX Idxflugnr ON flugdat ('Flugnr');")};
}

QStringList TblGeburtstag()
{
    // Tag holds four characters and, together with Jahr and Name, forms the key, so one name may
    // appear once per day and year.
    return {QStringLiteral("CREATE TABLE geburtstag (\n"
                           "'Tag' VARCHAR(4)\n"
                           ",'Jahr' INTEGER\n"
                           ",'Name' VARCHAR(40)\n"
                           ", PRIMARY KEY ('Tag','Jahr','Name')\n"
                           ");")};
}

QStringList TblKontoeuro()
{
    // Lauf is an AUTOINCREMENT key, so SQLite gives new rows rising numbers that are not reused
    // after deletes; this is the only table without a key taken from its data.
    return {QStringLiteral("CREATE TABLE kontoeuro (\n"
                           "'Lauf' INTEGER PRIMARY KEY AUTOINCREMENT\n"
                           ",'Datum' DATE\n"
                           ",'Auto' BOOLEAN\n"
                           ",'Text' VARCHAR(100)\n"
                           ",'Detail' VARCHAR (100)\n"
                           ",'Waehrung' VARCHAR(20)\n"
                           ",'CoAlpha' VARCHAR(4)\n"
                           ",'Numcode' INTEGER\n"
                           ",'Betrag' FLOAT\n"
                           ",'BetragEuro' FLOAT\n"
                           ",'BetragDM' FLOAT\n"
                           ",'Abgleich' BOOLEAN\n"
                           ",'AbgleichEuro' FLOAT\n"
                           ",'AbgleichDM' FLOAT\n"
                           ");"),
            QStringLiteral("CREATE INDEX IdxSpesenDatum ON kontoeuro ('Datum');")};
}

QStringList TblUser()
{
    // A name/value store keyed by Name, with Info as a BLOB for larger data.
    return {QStringLiteral("CREATE TABLE user (\n"
                           "'Name' VARCHAR(50)\n"
                           ",'Value' VARCHAR(50)\n"
                           ",'Info' BLOB\n"
                           ", PRIMARY KEY ('Name')\n"
                           ");")};
}

QStringList TblUparam()
{
    // Unlike the other tables, its column names are neither quoted nor capitalised; the key is the
    // pair cat, subcat.
    return {QStringLiteral("CREATE TABLE uparam (\n"
                           "cat VARCHAR(50)\n"
                           ",subcat VARCHAR(50)\n"
                           ",value BLOB\n"
                           ", PRIMARY KEY (cat, subcat)\n"
                           ");")};
}

}   // namespace PrivSchema

namespace {

// Executes the statements in list order, so each index statement finds its table already created.
void Run(const QSqlDatabase& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        SqlExec(db, sql);
}

// SQLite matches table and column names regardless of letter case, so lookups here ignore case
// too.
bool ContainsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

QStringList TableNames(const QSqlDatabase& db)
{
    QStringList names;
    // Reads only entries of type 'table', so indexes and views never count as present tables.
    TSqlQuery q(db, QStringLiteral("select name from sqlite_master where type = 'table'"));
    q.Exec();
    while (q.Next())
        names << q.Value(0).toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList ColumnNames(const QSqlDatabase& db, const QString& table)
{
    // pragma_table_info takes the table as a bound value; the name comes
    // from sqlite_master all the same.
    QStringList names;
    // A table that does not exist gives no rows, so the result is then an empty list.
    TSqlQuery q(db, QStringLiteral("select name from pragma_table_info(:pTabelle)"));
    q.Bind(QStringLiteral("pTabelle"), table);
    q.Exec();
    while (q.Next())
        names << q.Value(0).toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Returns the name as sqlite_master spells it. For example, tables {"FlugCrew"} and the name
// "flugcrew" give "FlugCrew". With no match, the requested name comes back unchanged.
QString StoredTableName(const QStringList& tables, const QString& name)
{
    for (const QString& t : tables) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return name;
}

// The progress window of the migration, when the program has one and this
// thread may show it; otherwise only its view model, which nobody sees.
class TMigrationProgress {
public:
    // A view is created only when a QCoreApplication exists, the current thread is its thread, and
    // a view class named ProgressView is registered.
    TMigrationProgress()
    {
        const bool guiThread = QCoreApplication::instance()
                               && QThread::currentThread() == QCoreApplication::instance()->thread();
        auto* vm = new TProgressViewModel;
        if (guiThread && FindViewClass(QStringLiteral("ProgressView"))) {
            // m_view keeps the view alive at least as long as this object; m_vm is a plain pointer
            // to the same model.
            m_view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
            m_vm = vm;
        } else {
            // Without a view, the model is owned through m_own and is deleted with this object.
            m_own.reset(vm);
            m_vm = vm;
        }
    }
    // Lets the migration call the view-model setters the same way whether or not a window exists.
    TProgressViewModel* operator->() const { return m_vm; }

private:
    std::shared_ptr<IMyViewOf<TProgressViewModel>> m_view;
    std::unique_ptr<TProgressViewModel> m_own;
    // Set in both constructor branches, so it is never null after construction.
    TProgressViewModel* m_vm = nullptr;
};

}   // namespace

// None of the CreateTbl functions checks whether its table already exists; CheckBuildDB tests the
// name before calling them.
void CreateTblCrew(const QSqlDatabase& db) { Run(db, PrivSchema::TblCrew()); }
void CreateTblFlugbuch(const QSqlDatabase& db) { Run(db, PrivSchema::TblFlugbuch()); }
void CreateTblFlugcrew(const QSqlDatabase& db) { Run(db, PrivSchema::TblFlugcrew()); }
void CreateTblFlugdat(const QSqlDatabase& db) { Run(db, PrivSchema::TblFlugdat()); }
void CreateTblGeburtstag(const QSqlDatabase& db) { Run(db, PrivSchema::TblGeburtstag()); }
void CreateTblKontoeuro(const QSqlDatabase& db) { Run(db, PrivSchema::TblKontoeuro()); }
void CreateTblUser(const QSqlDatabase& db) { Run(db, PrivSchema::TblUser()); }
void CreateTblUparam(const QSqlDatabase& db) { Run(db, PrivSchema::TblUparam()); }

void MigrateTblFlugcrew(const QSqlDatabase& db)
{
    const QStringList tables = TableNames(db);
    // The old table under its stored spelling, so the rename below addresses it exactly.
    const QString alt = StoredTableName(tables, QStringLiteral("flugcrew"));
    // Without legs no old row finds its departure.
    const bool mitFlugdat = ContainsName(tables, QStringLiteral("flugdat"));
    // The old column set decides both whether to migrate at all and which columns are carried
    // over.
    const QStringList oldColumns = ColumnNames(db, alt);
    // A table that already has Start is left alone, so running this again on a migrated file
    // changes nothing.
    if (ContainsName(oldColumns, QStringLiteral("Start")))
        return;

    // Commit comes only after fctmp is dropped, so the rename, rebuild, copy and drop take effect
    // together.
    TSqlTransaction ta(db);
    // The rename frees the name flugcrew for the new table; the old rows stay readable as fctmp
    // until the end.
    SqlExec(db, QStringLiteral("alter table \"%1\" rename to fctmp").arg(alt));
    // In SQLite, index names are global and stay with the renamed table. They are dropped here so
    // that CreateTblFlugcrew can create them again under the same names.
    SqlExec(db, QStringLiteral("drop index if exists idxpknr"));
    SqlExec(db, QStringLiteral("drop index if exists IdxFlugcrewDatum"));
    CreateTblFlugcrew(db);

    // The old rows with the departure of the leg flown under that number that day.
    static const QString source = QStringLiteral("FROM\n"
                                                 "      fctmp\n"
                                                 "      INNER JOIN flugdat ON ((fctmp.FlugNr = flugdat.Flugnr) and "
                                                 "(fctmp.Datum = flugdat.Tag))");
    // count stays 0 when flugdat is missing, so the progress maximum is zero and no row is copied.
    int count = 0;
    if (mitFlugdat) {
        // Counts the joined rows rather than the fctmp rows, because only rows with a matching leg
        // are copied.
        TSqlQuery c(db, QStringLiteral("SELECT count(*)\n") + source);
        c.Exec();
        if (c.Next())
            count = c.Value(0).toInt();
    }

    // The columns both tables have, under the new table's names.
    const QStringList target = ColumnNames(db, QStringLiteral("flugcrew"));
    QStringList columns;
    for (const QString& column : target) {
        // Start is taken even though the old table lacks it, since the select below supplies it
        // from flugdat.Von. For example, old columns FlugNr, Datum, Position and PkNr give the
        // sorted list Datum, FlugNr, PkNr, Position, Start. New columns other than Start that the
        // old table lacks keep their defaults.
        if (column.compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0 || ContainsName(oldColumns, column))
            columns << column;
    }
    QStringList quoted, placeholders;
    // Placeholders are numbered by position, :p0, :p1 and so on, so a column name never has to
    // serve as a placeholder name.
    for (int i = 0; i < columns.size(); ++i) {
        quoted << QLatin1Char('"') + columns.at(i) + QLatin1Char('"');
        placeholders << QStringLiteral(":p%1").arg(i);
    }
    // A row that would repeat a key (one flight number twice a day from one
    // place) is not carried over; any other error undoes the whole rebuild.
    TSqlQuery insert(db, QStringLiteral("insert or ignore into flugcrew (%1) values (%2)")
                             .arg(quoted.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))));

    // The progress display covers only the copy; it is hidden again before the old table is
    // dropped.
    TMigrationProgress progress;
    progress->SetTitel(QStringLiteral("Update Datenbank"));
    progress->SetDetail(QStringLiteral("flugcrew"));
    progress->SetMax(count);
    progress->SetVisible(true);

    // Without flugdat, rows is never executed; the loop tests mitFlugdat first, so Next is never
    // called on it.
    TSqlQuery rows(db);
    if (mitFlugdat)
        rows.Exec(QStringLiteral("SELECT\n      fctmp.*,\n      flugdat.Von as Start\n") + source);
    int counter = 0;
    while (mitFlugdat && rows.Next()) {
        // Updating only on every 50th row (0, 50, 100, …) keeps progress calls few across a large
        // table.
        if (counter % 50 == 0)
            progress->SetPposition(counter);
        for (int i = 0; i < columns.size(); ++i) {
            QVariant value = rows.Value(columns.at(i));
            // Dates into the one stored form, whatever form the old file used.
            if (columns.at(i).compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0)
                value = SqlStorage::Datum(SqlStorage::ToDateTime(value));
            insert.Bind(placeholders.at(i), value);
        }
        // The same prepared insert is executed again with the new bindings for each row.
        insert.Exec();
        ++counter;
    }
    // The reading query is finished first, so no active statement still reads fctmp when the table
    // is dropped.
    rows.Finish();
    progress->SetVisible(false);
    SqlExec(db, QStringLiteral("drop table fctmp"));
    ta.Commit();
}

void CheckBuildDB(const QSqlDatabase& db)
{
    // One transaction covers every check and creation, so a file is never left half built.
    TSqlTransaction ta(db);
    // The names are read once, before any change. Each check below tests a different name, so
    // tables created further down never need a fresh list.
    const QStringList tables = TableNames(db);
    if (!ContainsName(tables, QStringLiteral("user")))
        CreateTblUser(db);
    if (!ContainsName(tables, QStringLiteral("uparam")))
        CreateTblUparam(db);
    if (!ContainsName(tables, QStringLiteral("crew")))
        CreateTblCrew(db);
    if (!ContainsName(tables, QStringLiteral("flugbuch")))
        CreateTblFlugbuch(db);
    // flugdat is created only after this point when it is missing. On a file that has flugcrew but
    // no flugdat, the migration therefore finds no legs and copies no rows.
    if (ContainsName(tables, QStringLiteral("flugcrew"))) {
        MigrateTblFlugcrew(db);
        // Files written before the date index came get it now.
        SqlExec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS IdxFlugcrewDatum ON flugcrew ('Datum');"));
    } else
        CreateTblFlugcrew(db);
    if (!ContainsName(tables, QStringLiteral("flugdat")))
        CreateTblFlugdat(db);
    if (!ContainsName(tables, QStringLiteral("geburtstag")))
        CreateTblGeburtstag(db);
    if (!ContainsName(tables, QStringLiteral("kontoeuro")))
        CreateTblKontoeuro(db);
    ta.Commit();
}
