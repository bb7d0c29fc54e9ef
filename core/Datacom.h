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

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>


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

    // Opens this thread's connection; shows "Datenbank nicht gefunden" and
    // gives false when the file is missing or no SQLite database.
    bool ConnectDatabase();
    bool IsConnected() const;
    // This thread's connection, connecting first when it is closed.
    QSqlDatabase Connection();
    // A new query on this thread's connection.
    QSqlQuery GetNewQry();

private:
    QString ConnectionName() const;
    bool Open(QSqlDatabase& db, QString& error) const;

    QString m_fileName;
    QString m_namePrefix;
};
