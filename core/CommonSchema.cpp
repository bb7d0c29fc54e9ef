/*
 * Builds the list of common-database tables once and creates any one of them with its indexes.
 * Tabellen fills a static list on first use from MakeTabellen, shipped tables first, then the
 * completed ones with the yearly allowance tables inserted after spesen. Tabelle looks names up in
 * that list, and CreateTable runs the stored statements against a given connection. Every call
 * sees the same list and the same pointers.
 */
#include "core/CommonSchema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace CommonSchema {

namespace {

// Joins the pieces with line breaks, so each column stays on its own line in the stored statement;
// an empty list gives an empty text.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines)
        out << QString::fromUtf8(line);
    return out.join(QLatin1Char('\n'));
}

// Each yearly table has the same rate columns, keyed by LandCode rather than by iata as spesen is;
// "spesen2024" gives "CREATE TABLE spesen2024 (" followed by those columns, and no indexes.
TTabelle SpesenJahr(const QString& name)
{
    return {name, TArt::Ergaenzt,
            QStringLiteral("CREATE TABLE %1 (\n"
                           "LandCode VARCHAR(3) NOT NULL,\n"
                           "SP814 DOUBLE, SP1424 DOUBLE, SP24 DOUBLE, SPNacht DOUBLE,\n"
                           "PRIMARY KEY (LandCode))")
                .arg(name),
            {}};
}

// Called only once, through the static in Tabellen. Order counts: shipped tables come first, and
// Tabelle returns the first name that matches.
QList<TTabelle> MakeTabellen()
{
    QList<TTabelle> t;
    // ---- shipped ----
    t.append({QStringLiteral("airports"), TArt::Geliefert,
              Lines({"CREATE TABLE airports (",
                     "AIRPKurz VARCHAR(3),",
                     "AIRPLang VARCHAR(4),",
                     "Name VARCHAR(100),",
                     "Stadt VARCHAR(100),",
                     "Land VARCHAR(60),",
                     "country VARCHAR(60),",
                     "ISO VARCHAR(2),",
                     "lat DOUBLE,",
                     "lon DOUBLE,",
                     "Europa BOOLEAN DEFAULT 0,",
                     "Timezone VARCHAR(40),",
                     "tz VARCHAR(40),",
                     "status INTEGER DEFAULT 0)"}),
              {QStringLiteral("CREATE INDEX airports_kurz ON airports (AIRPKurz)"),
               QStringLiteral("CREATE INDEX airports_lang ON airports (AIRPLang)"),
               QStringLiteral("CREATE INDEX airports_latlon ON airports (lat, lon)")}});
    // The key (tz, start) allows one row per zone and period start, so a second period starting at
    // the same moment is rejected.
    t.append({QStringLiteral("tz"), TArt::Geliefert,
              Lines({"CREATE TABLE tz (",
                     "tz VARCHAR(40) NOT NULL,",
                     "start DATETIME NOT NULL,",
                     "ende DATETIME NOT NULL,",
                     "diff DOUBLE NOT NULL,",
                     "dst BOOLEAN DEFAULT 0,",
                     "PRIMARY KEY (tz, start))"}),
              {}});
    t.append({QStringLiteral("aircraft"), TArt::Geliefert,
              Lines({"CREATE TABLE aircraft (",
                     "Tailsign VARCHAR(10) NOT NULL,",
                     "Type VARCHAR(10),",
                     "Owner VARCHAR(80),",
                     "Status INTEGER DEFAULT 0,",
                     "Erstflug DATE,",
                     "Von DATE,",
                     "Bis DATE)"}),
              {QStringLiteral("CREATE INDEX aircraft_tail ON aircraft (Tailsign, Von)")}});
    t.append({QStringLiteral("aircrafttypes"), TArt::Geliefert,
              Lines({"CREATE TABLE aircrafttypes (",
                     "Type VARCHAR(10) NOT NULL,",
                     "Hersteller VARCHAR(60),",
                     "Modell VARCHAR(60),",
                     "Engines INTEGER,",
                     "Enginetyp CHAR(1),",
                     "Aircrafttype CHAR(1),",
                     "Weightclass CHAR(1))"}),
              {QStringLiteral("CREATE INDEX aircrafttypes_type ON aircrafttypes (Type)")}});
    t.append({QStringLiteral("delaycodes"), TArt::Geliefert,
              Lines({"CREATE TABLE delaycodes (",
                     "code INTEGER NOT NULL,",
                     "Alpha VARCHAR(2),",
                     "Bezeichnung VARCHAR(200),",
                     "Cat VARCHAR(80),",
                     "PRIMARY KEY (code))"}),
              {}});
    // The column Pending is part of the statement here; an older layover table that lacks it gets
    // it from AddPendingColumnSql instead.
    t.append({QStringLiteral("layover"), TArt::Geliefert,
              Lines({"CREATE TABLE layover (",
                     "IATA VARCHAR(3),",
                     "Datname VARCHAR(255),",
                     "Datum DATE,",
                     "Groesse INTEGER,",
                     "Laden BOOLEAN DEFAULT 0,",
                     "Vorhanden BOOLEAN DEFAULT 0,",
                     "Pending BOOLEAN DEFAULT 0)"}),
              {QStringLiteral("CREATE INDEX layover_iata ON layover (IATA)")}});

    // ---- completed by the program ----
    t.append({QStringLiteral("layinfo"), TArt::Ergaenzt,
              Lines({"CREATE TABLE layinfo (",
                     "IATA VARCHAR(3) NULL,",
                     "Section VARCHAR(80) NULL,",
                     "SubSection VARCHAR(80) NULL,",
                     "info TEXT NULL,",
                     "pos INTEGER,",
                     "PRIMARY KEY (IATA, Section, SubSection))"}),
              {}});
    // ISO is the key, so a second flag for the same code is rejected; the picture itself is kept
    // as a blob.
    t.append({QStringLiteral("flags"), TArt::Ergaenzt,
              Lines({"CREATE TABLE flags (",
                     "ISO CHAR(5) NOT NULL, Flag BLOB,",
                     "PRIMARY KEY (ISO))"}),
              {}});
    // The credit table may hold a route twice: importing one table twice stores its rows twice.
    t.append({QStringLiteral("blz68"), TArt::Ergaenzt,
              Lines({"CREATE TABLE blz68 (",
                     "Von VARCHAR(3),",
                     "Nach VARCHAR(3),",
                     "Typ INTEGER,",
                     "BLZ68 TIME,",
                     "Datum DATE,",
                     "DatumBis DATE)"}),
              {QStringLiteral("CREATE INDEX blz68_route ON blz68 (Von, Nach, Typ)")}});
    // iata is the primary key, so each airport has at most one row of rates here.
    t.append({QStringLiteral("spesen"), TArt::Ergaenzt,
              Lines({"CREATE TABLE spesen (",
                     "iata VARCHAR(3) NOT NULL,",
                     "Land VARCHAR(60),",
                     "Country VARCHAR(60),",
                     "Landcode VARCHAR(3),",
                     "Europa BOOLEAN DEFAULT 0,",
                     "SP814 DOUBLE, SP1424 DOUBLE, SP24 DOUBLE, SPNacht DOUBLE,",
                     "PRIMARY KEY (iata))"}),
              {}});
    // The yearly tables follow spesen in the order of their years.
    for (const QString& name : SpesenJahresTabellen())
        t.append(SpesenJahr(name));
    // Two indexes serve two ways in: by currency, year, month and country together, and by numeric
    // code alone.
    t.append({QStringLiteral("wuk"), TArt::Ergaenzt,
              Lines({"CREATE TABLE wuk (",
                     "NumCode INTEGER,",
                     "Jahr INTEGER,",
                     "Monat INTEGER,",
                     "Land VARCHAR(40),",
                     "Waehrung VARCHAR(60),",
                     "CoAlpha VARCHAR(3),",
                     "DEZ INTEGER DEFAULT 0,",
                     "InEuro DOUBLE,",
                     "InDM DOUBLE)"}),
              {QStringLiteral("CREATE INDEX wuk_key ON wuk (CoAlpha, Jahr, Monat, Land)"),
               QStringLiteral("CREATE INDEX wuk_numcode ON wuk (NumCode)")}});
    t.append({QStringLiteral("countrywukcode"), TArt::Ergaenzt,
              Lines({"CREATE TABLE countrywukcode (",
                     "country VARCHAR(60) NOT NULL,",
                     "Numcode INTEGER,",
                     "landwuk VARCHAR(40),",
                     "PRIMARY KEY (country))"}),
              {}});
    t.append({QStringLiteral("loalh"), TArt::Ergaenzt,
              Lines({"CREATE TABLE loalh (",
                     "AIRPLang VARCHAR(4) NOT NULL,",
                     "AIRPKurz VARCHAR(3),",
                     "EMFieldNo DOUBLE,",
                     "Variation VARCHAR(20),",
                     "Airtype VARCHAR(255),",
                     "Qualifikation VARCHAR(40),",
                     "Performance VARCHAR(40),",
                     "Handling VARCHAR(40),",
                     "OPS TEXT, ATC TEXT, RST TEXT, CFR TEXT, RMK TEXT,",
                     "PRIMARY KEY (AIRPLang))"}),
              {}});
    // The two minimum columns contain hyphens and are quoted with double quotes; unquoted, SQL
    // would read each name as a subtraction.
    t.append({QStringLiteral("airprwy"), TArt::Ergaenzt,
              Lines({"CREATE TABLE airprwy (",
                     "AIRPLang VARCHAR(4) NOT NULL,",
                     "RWY VARCHAR(20) NOT NULL,",
                     "Apch VARCHAR(40) NOT NULL,",
                     "Length INTEGER,",
                     "\"C-IAL-Min\" VARCHAR(40),",
                     "\"D-IAL-Min\" VARCHAR(40),",
                     "PRIMARY KEY (AIRPLang, RWY, Apch))"}),
              {}});
    t.append({QStringLiteral("airpalter"), TArt::Ergaenzt,
              Lines({"CREATE TABLE airpalter (",
                     "Dest VARCHAR(4) NOT NULL,",
                     "Alternate VARCHAR(4) NOT NULL,",
                     "Dist INTEGER,",
                     "TT INTEGER,",
                     "PRIMARY KEY (Dest, Alternate))"}),
              {}});
    return t;
}

}   // namespace

QStringList SpesenJahresTabellen()
{
    QStringList names;
    // Only the years listed have a table; 2003, 2004, 2006 to 2008, 2011 and 2020 to 2022 have
    // none. The list gives 18 names, in rising order.
    for (int jahr : {2000, 2001, 2002, 2005, 2009, 2010, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 2019,
                     2023, 2024, 2025, 2026})
        names << QStringLiteral("spesen%1").arg(jahr);
    return names;
}

const QList<TTabelle>& Tabellen()
{
    // A function-local static is built once, even when several threads ask first, and lives until
    // the program ends, so references from here and pointers from Tabelle stay valid.
    static const QList<TTabelle> tabellen = MakeTabellen();
    return tabellen;
}

const TTabelle* Tabelle(const QString& name)
{
    // A linear search that ignores letter case: "AIRPORTS" finds airports. An unknown name gives
    // nullptr.
    for (const TTabelle& t : Tabellen())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString AddPendingColumnSql()
{
    // The statement has no "if not exists" clause; run against a layover table that already has
    // Pending, SQLite reports a duplicate column, so the column list must be checked first.
    return QStringLiteral("alter table layover add column Pending boolean");
}

bool CreateTable(QSqlDatabase& db, const TTabelle& tabelle, QString* error)
{
    QSqlQuery q(db);
    // The CREATE TABLE statement goes first, so that its indexes find their table; one query
    // object runs them all in turn.
    QStringList statements{tabelle.Create};
    statements << tabelle.Indexe;
    for (const QString& sql : std::as_const(statements)) {
        // The first failing statement ends the run, but earlier ones stay done here; a caller who
        // wants the table and its indexes all or nothing wraps this call in a transaction.
        if (!q.exec(sql)) {
            // The error text is optional; with a null pointer the failure shows only in the
            // result.
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

}   // namespace CommonSchema
