#pragma once
// The personal database "quarnpers.s3db" in the data folder: the connection,
// the tables (PrivSchema.h, completed on every connect), user parameters, the
// database version, birthdays and the row operations of the logbook table
// that need no logbook leg. The logbook legs themselves are read and written
// by TDataPriv (model/DataPriv.h), which derives from this class; the program
// creates that one at start-up, before every other module.
//
//   TDataPriv dataPriv;                              // connects, completes the tables
//   QString v;
//   TPrivDatabase::Instance()->GetParamValue("Requesttermine", "2403", v);
//   TSqlQuery q(TPrivDatabase::Instance()->Connection(), {...});
//
// Threads: every thread gets its own connection to the file (made on its first
// use, closed when the thread ends); a query belongs to the thread that made
// it. The file runs in WAL mode with synchronous NORMAL: a crash or a power
// loss may lose the last commits, never the consistency of the file.
//
// Dates in the tables are texts "YYYY-MM-DD", times "HH:MM:SS", Booleans 0/1
// (SqlStorage.h).

#include "core/DateTime.h"
#include "core/QuarnException.h"

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>

// A helper thread that works on rows of the logbook another thread holds,
// within that thread's open transaction, must not read the file: a connection
// of its own would not see what the transaction wrote. While one of these
// lives on a thread, TPrivDatabase::Connection refuses there.
class TOhneLogbuchDatei {
public:
    TOhneLogbuchDatei();
    ~TOhneLogbuchDatei();
    TOhneLogbuchDatei(const TOhneLogbuchDatei&) = delete;
    TOhneLogbuchDatei& operator=(const TOhneLogbuchDatei&) = delete;
    // Whether one lives on the calling thread.
    static bool Aktiv();
};

// What Connection throws on such a thread: the caller leaves the work to the
// thread that holds the transaction.
class ELogbuchDateiGesperrt : public EQuarnException {
public:
    ELogbuchDateiGesperrt();
};

class TPrivDatabase : public QObject {
    Q_OBJECT
public:
    static QString DefaultDatabasename();   // "quarnpers.s3db"

    // fileName: the whole path of the file; empty: the data folder's
    // Databasename. Connects at once (a failure has been shown then).
    explicit TPrivDatabase(const QString& fileName = QString(), QObject* parent = nullptr);
    ~TPrivDatabase() override;
    TPrivDatabase(const TPrivDatabase&) = delete;
    TPrivDatabase& operator=(const TPrivDatabase&) = delete;

    // The module of the run; nullptr while there is none.
    static TPrivDatabase* Instance();

    // The file name in the data folder; "quarnpers.s3db" when none is set.
    QString Databasename() const;
    void SetDatabasename(const QString& value);
    // The file this thread connects to.
    QString FileName() const;

    // (Re)connects this thread's connection: an open one is closed first and
    // the file name set with SetDatabasename is forgotten. On the module's own
    // thread the tables are completed (CheckBuildDB). A failure gives false
    // and, on the module's thread, shows (caption "Privat") what is wrong,
    // each followed by a line with the data folder and the database name:
    //   "Datenbank beschädigt"        the file is empty (0 bytes), no SQLite
    //                                 database, cut off, or holds none of the
    //                                 program's tables; it is not touched,
    //                                 SQLite never writes into it
    //   "Datenbank schreibgeschützt"  the file or the data folder refuses writing
    //   "Datenbank nicht verfügbar"   the file is missing while a restore is
    //                                 unfinished (ErsetzungOffen, Pfade.h)
    //   "Datenbank nicht gefunden"    anything else (no data folder, say)
    // Only a missing file becomes a new logbook, and only on the module's
    // thread: it is made complete beside its name and then renamed to it.
    // Other threads show nothing.
    bool connectdatabase();
    bool IsConnected() const;
    // This thread's connection, connecting first when it is closed. On a
    // thread within a TOhneLogbuchDatei it throws ELogbuchDateiGesperrt.
    QSqlDatabase Connection();
    // A new query on this thread's connection.
    QSqlQuery GetNewQry();

    // Closes this thread's connection, connects again and compacts the file.
    void Shrink();
    // "PRAGMA cache_size = " aCacheSize (pages) on this thread's connection.
    void SetCache(int aCacheSize);
    // The cache_size of this thread's connection, as SetCache takes it.
    int Cache();
    // Writes the write-ahead log into the file, so that the file alone holds
    // everything (before the file is copied into a backup).
    void Checkpoint();
    // Checkpoint, then closes this thread's connection (before the file is
    // replaced by a restore); the next use connects again.
    void Disconnect();
    // Disconnect, and the connection of every other thread to the file closed
    // too (each thread is asked to close its own, ThreadConnection.h), so that
    // the file can be copied or replaced whole. False when a thread still
    // holds one after waitMs; the file must be left alone then.
    bool DisconnectEverywhere(int waitMs = 5000);

    // A value that changes whenever the database changed, through any
    // connection: caches compare it to know when to read again.
    struct TStand {
        QString Verbindung;
        qint64 Aenderungen = -1;
        qint64 Datenversion = -1;
        bool operator==(const TStand&) const = default;
    };
    TStand Stand();

    // --- user parameters (table uparam) ---
    // True and the value when the row (acat, asubcat) exists. A failing read
    // shows "Die Datenbank ist beschädigt!" and gives false.
    bool GetParamValue(const QString& acat, const QString& asubcat, QString& avalue);
    // Inserts the row or updates its value; a failure is shown (caption "Datenbank").
    void SetParamValue(const QString& acat, const QString& asubcat, const QString& avalue);

    // --- table user ---
    // Value as a number and Info; 0 and empty without a row.
    void ReadUserValue(const QString& aName, int& aValue, QString& aInfo);
    // Inserts or updates the row; a failure is shown (caption "Datenbank").
    void WriteUserValue(const QString& aName, int aValue, const QString& aInfo);
    // The stamp of the logbook check: 0 or less until it ran once.
    int Version();
    void SetVersion(int value);

    // --- birthdays (table geburtstag) ---
    // "Name (age)" per birthday on the day of DT, lines joined by a carriage
    // return; "Name (--)" for an unknown year (stored as 1000). Empty when
    // not connected.
    QString GetGeburtstag(TDateTime DT);
    // The same as HTML: "<b>Name</b> (age)" joined by "<br>".
    QString GetHtmlGeburtstag(TDateTime DT);
    bool IsGeburtstag(TDateTime DT);

    // --- rows of flugdat and flugbuch that need no logbook leg ---
    // Deletes the row (aDatum, aLeg); true when the statement ran. ESqlError
    // when the database refuses.
    bool DeleteFlug(TDateTime aDatum, int aLeg);
    // Deletes the rotations (except those of type -1) from the first day of
    // the month before aDate on, and the layover rows ("LAY") of flugdat from
    // that day on, in one transaction. aDate of 0 or less is used as it is.
    // Gives that first day (1 for 0).
    TDateTime DeleteAlleUmlAndLayover(TDateTime aDate);
    // The two deletes of DeleteAlleUmlAndLayover from the day aStart on,
    // inside the caller's transaction (a rebuild that writes the rotations
    // again): the rotations (flugbuch), and the layover rows (flugdat, Bez
    // "LAY").
    void DeleteUmlAb(TDateTime aStart);
    void DeleteLayoverAb(TDateTime aStart);
    // The departure of the first leg with that flight number on that day;
    // the current home base when there is none.
    QString GetSimOrt(const QString& aFlugnr, TDateTime aDatum);

protected:
    // The thread the module was made on: it completes the tables and may show boxes.
    bool IsModulThread() const;

private:
    struct TGeburtstagZeile {
        QString Tag;
        int Jahr = 0;
        QString Name;
    };
    enum class TFehler { NichtGefunden, Beschaedigt, Schreibgeschuetzt, WiederherstellungOffen };
    QString ConnectionName() const;
    void CloseConnection();
    bool Open(QSqlDatabase& db, QString& error, TFehler& fehler);
    // Makes a complete new logbook beside the missing file and renames it
    // into place; true when the file is there afterwards.
    bool NeueDatei(const QString& file, QString& error);
    void MeldeFehler(TFehler fehler) const;
    QVector<TGeburtstagZeile> GeburtstageAm(TDateTime DT);
    void LoadGebMonth(TDateTime DT);

    QString m_fileName;          // given to the constructor; empty: data folder
    QString fdatabasename;
    QString m_namePrefix;

    QMutex m_gebMutex;
    TDateTime m_gebMonth = 0;
    TStand m_gebStand;
    QVector<TGeburtstagZeile> m_gebZeilen;
};
