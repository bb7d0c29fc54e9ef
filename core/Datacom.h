#pragma once
// The common database "quarncomm.s3db" in the data folder: the reference data
// that comes with the program (airports, time zones, aircraft and types,
// delay codes, layover information, allowance and exchange rates, airport
// operating information).
//
// One module for the whole run, created at start-up after the settings:
//
//   TDatacom datacom;                       // connects, completes the tables
//   QSqlQuery q = TDatacom::Instance()->GetNewQry();
//   q.prepare(QStringLiteral("select * from airports where AIRPKurz = :pAir"));
//   q.bindValue(QStringLiteral(":pAir"), code);
//
// Every thread gets its own connection to the file; a query belongs to the
// thread that asked for it. Statements take outside text only as bound values.
//
// Creating the module sends its status texts as TInfoMessage on the bus
// ("Connect CommonDB...", "Connect CommonDB...Speedup", "Check Tables...",
// "Check Tables..Done."), completes the tables the program fills itself
// (CommonSchema.h) and creates the layover repository, which lives as long as
// the module (RepositoryLayover()).
//
// The build ships a filled database (ShippedFileName()); the start copies it
// into the data folder when there is none there yet (InstallShippedDatabase)
// and in place of a damaged one (ReplaceDamagedDatabase):
//
//   Data/quarncomm.s3db of 0 bytes, or without any table of the program, or
//   cut in the middle (Zustand: Leer, OhneTabellen, Beschaedigt)
//     -> Data/quarncomm.s3db.beschaedigt-20240615-120005   the damaged file, unchanged
//        Data/quarncomm.s3db                               a copy of Vorlagen/quarncomm.s3db
//
// The module never connects to a damaged file: SQLite would make an empty
// one into a database of empty tables, which then passes for good.

#include "core/DateTime.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class TRepositoryLayover;


class TDatacom : public QObject {
    Q_OBJECT
public:
    static QString DatabaseFileName();   // "quarncomm.s3db"

    // Connects to the file of the data folder (or the file given).
    explicit TDatacom(const QString& fileName = QString(), QObject* parent = nullptr);
    ~TDatacom() override;
    TDatacom(const TDatacom&) = delete;
    TDatacom& operator=(const TDatacom&) = delete;

    // The module of the run; nullptr while there is none.
    static TDatacom* Instance();

    const QString& FileName() const { return m_fileName; }

    // Opens this thread's connection. When it cannot, it gives false and
    // shows (once, on the module's thread) "Datenbank beschädigt" with the
    // reason when the file is empty, holds none of the program's tables or
    // is no whole SQLite file (Zustand; the file is left as it is),
    // "Datenbank schreibgeschützt" when the file or the data folder refuses
    // writing, else "Datenbank nicht gefunden".
    bool ConnectDatabase();
    bool IsConnected() const;
    // This thread's connection, connecting first when it is closed.
    QSqlDatabase Connection();
    // A new query on this thread's connection.
    QSqlQuery GetNewQry();
    // The module's shared query, for the GUI thread only: callers give it
    // their own statement each time.
    QSqlQuery& FDCommQry();

    // Creates the tables the program completes when they are missing
    // (layinfo, flags and the tables that imports fill) and adds the column
    // Pending to an existing layover table. Nothing without a connection.
    void CheckCreateTables();
    // Whether the database holds a table of that name; letter case is ignored.
    bool isTableVorhanden(const QString& TblName);

    // The text of a delay code; empty when unknown.
    QString Finddelay(const QString& scode);
    // Every delay code in code order: code, text, category. Empty when the
    // table cannot be read.
    struct TDelayCode {
        int Code = 0;
        QString Bezeichnung;
        QString Cat;
    };
    QList<TDelayCode> DelayCodes();
    // The aircraft type of a registration on a date (the last matching
    // register row); empty when none.
    QString FindMuster(const QString& KZ, TDateTime D);

    // While one lives, FindMuster on the module's thread reads the register
    // rows of a registration once and answers from them: a walk over every
    // leg of a logbook asks thousands of times, for a few hundred
    // registrations. The register must not change meanwhile. Nests; on
    // another thread, or without a module, it does nothing.
    //
    //   { TDatacom::TMusterVorrat vorrat(TDatacom::Instance()); ... FindMuster ... }
    class TMusterVorrat {
    public:
        explicit TMusterVorrat(TDatacom* datacom);
        ~TMusterVorrat();
        TMusterVorrat(const TMusterVorrat&) = delete;
        TMusterVorrat& operator=(const TMusterVorrat&) = delete;

    private:
        TDatacom* m_datacom = nullptr;
    };
    // Whether the aircraft type (upper-cased) is listed.
    bool IsMusterVorhanden(const QString& aMuster);
    // The IATA codes of the airports with operating information, in order.
    QStringList GetLOAIATAList();

    TRepositoryLayover* Repository() const { return m_repository.get(); }

    // The database the build ships: "Vorlagen/quarncomm.s3db" in the program
    // folder, else beside the executable; empty when there is none.
    static QString ShippedFileName();
    // Copies the shipped database to target when target does not exist yet;
    // never replaces a file. True when target exists afterwards.
    static bool InstallShippedDatabase(const QString& shipped, const QString& target);

    enum class TZustand {
        Fehlt,
        Gut,            // nothing wrong found (SQLite may still refuse it, e.g. for rights)
        Leer,           // 0 bytes
        OhneTabellen,   // a database without any table of CommonSchema.h
        Beschaedigt,    // no database, cut off or malformed
    };
    // Judges the file without changing it or making files beside it. A file
    // with some of the program's tables is good: the module completes it.
    static TZustand Zustand(const QString& file);

    struct TErsatz {
        TZustand Zustand = TZustand::Gut;   // what was found at the target
        QString Beiseite;                   // where the damaged file was kept; empty: nothing replaced
        bool Ersetzt() const { return !Beiseite.isEmpty(); }
    };
    // Puts a damaged target aside (DatenbankDatei::Beiseitelegen, at the
    // clock's now) and copies the shipped database in its place. A good or
    // missing target is left alone; when the shipped database is missing or
    // damaged itself, or a step fails, the target stays as it was.
    static TErsatz ReplaceDamagedDatabase(const QString& shipped, const QString& target);
    // The text telling the user what was wrong, that the shipped database
    // took its place and where the damaged file was kept.
    static QString ErsatzMeldung(const TErsatz& ersatz, const QString& target);

private:
    QString ConnectionName() const;
    bool Open(QSqlDatabase& db, QString& error, TZustand& zustand) const;
    void StartStatus(const QString& text);
    bool CreateTable(const QString& name);
    void AddPendingColumn();

    QString m_fileName;
    QString m_namePrefix;
    std::atomic<bool> m_gemeldet = false;   // the missing file was reported (any thread may connect)
    std::optional<QSqlQuery> m_commQry;
    std::optional<QSqlQuery> m_musterQry;   // FindMuster's statement on the module's thread
    // The register rows of each registration asked for while a TMusterVorrat lives.
    struct TRegisterZeile {
        QString Type;
        QVariant Von, Bis;
    };
    int m_musterVorratTiefe = 0;
    QHash<QString, std::vector<TRegisterZeile>> m_musterVorrat;
    std::optional<QSqlQuery> m_musterVorratQry;   // its statement, prepared once while it lives
    // The last answer found there: the legs of one day on one aircraft ask in a row.
    struct TLetzteAntwort {
        QString KZ;
        TDateTime D = 0;
        QString Type;
        bool Gueltig = false;
    } m_musterLetzte;
    bool MusterAusVorrat(const QString& KZ, TDateTime D, QString& type);
    std::unique_ptr<TRepositoryLayover> m_repository;
};

// The layover repository of the running module; nullptr while there is none.
TRepositoryLayover* RepositoryLayover();
