/*
 * Builds the world a benchmark runs in: the constructor picks the program folder and today's date,
 * optionally installs a dialog script, then Aufbauen points the paths and the clock at them, opens
 * or makes the common database, and opens a personal database that is either taken from a stock
 * kept between runs or generated, its rotations then rebuilt and the result copied back to the
 * stock. Schliesse closes the databases in the reverse of the order they were opened.
 */
#include "bench/support/BenchUmgebung.h"

#include "core/Aktuell.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/DialogScript.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Rebuild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>

#include <cstdio>

TBenchUmgebung::TBenchUmgebung(TBenchOptionen optionen) : Optionen(optionen)
{
    QElapsedTimer uhr;
    uhr.start();
    // OrdnerVorrat names an environment variable; when it is unset or empty the temporary folder
    // is used.
    const QByteArray ordner = Optionen.OrdnerVorrat ? qgetenv(Optionen.OrdnerVorrat) : QByteArray();
    m_pfad = ordner.isEmpty() ? m_temp.path() : QString::fromLocal8Bit(ordner);
    // With the defaults, 1994 and 30 years, this is 15 January 2024.
    m_heute = Optionen.Heute > 0 ? Optionen.Heute : EncodeDate(Optionen.ErstesJahr + Optionen.Jahre, 1, 15);
    if (Optionen.Dialoge)
        Dialoge = std::make_unique<TDialogScript>();
    QDir(m_pfad).mkpath(QStringLiteral("Data"));
    Aufbauen();
    AufbauSekunden = uhr.nsecsElapsed() / 1e9;
    if (Optionen.Melden)
        std::fprintf(stderr, "Logbook of %d years: %d rows of flugdat, %d flown legs\n", Optionen.Jahre, Ergebnis.Zeilen,
                     Ergebnis.Legs);
}

TBenchUmgebung::~TBenchUmgebung() = default;

QString TBenchUmgebung::Datei(const QString& name) const
{
    return QDir(m_pfad).filePath(name);
}

void TBenchUmgebung::Aufbauen()
{
    const QString pers = Datei(QStringLiteral("Data/quarnpers.s3db"));
    // With Keine the paths, the clock, the current day and the common database are all skipped.
    if (Optionen.Komm != TBenchKomm::Keine) {
        InitPaths(m_pfad);
        if (Optionen.UhrAnhalten) {
            // Adding 0.5 day sets the clock to noon of m_heute.
            Clock::SetFixed(m_heute + 0.5);
            Aktuell().SetAktDay(m_heute);
        }
        const QString comm = Datei(QStringLiteral("Data/quarncomm.s3db"));
        if (Optionen.Komm == TBenchKomm::Leer)
            LeereKomm(comm);
        else if (!QFile::exists(comm) && !QFile::copy(QStringLiteral(QUARN_BENCH_COMMDB), comm))
            std::fprintf(stderr, "no shipped common database at %s\n", QUARN_BENCH_COMMDB);
        Datacom = std::make_unique<TDatacom>(comm);
    }
    // A personal database already in the folder counts as stock; otherwise it is copied from the
    // DateiVorrat file, if there is one.
    AusVorrat = QFile::exists(pers);
    const QString vorrat = Optionen.DateiVorrat ? qEnvironmentVariable(Optionen.DateiVorrat) : QString();
    if (!AusVorrat && !vorrat.isEmpty() && QFile::exists(vorrat))
        AusVorrat = QFile::copy(vorrat, pers);
    Priv = std::make_unique<TDataPriv>(pers);
    // Crew holds Priv's pointer, so it is created after Priv and released before it in Schliesse.
    Crew = std::make_unique<TDataCrew>(Priv.get());
    if (AusVorrat)
        NimmVorrat();
    else
        Erzeuge();
    if (Optionen.Komm == TBenchKomm::Keine)
        return;
    SetProfilDatum(m_heute);
    // Only a generated logbook is rebuilt; a stocked one already holds its rotations.
    if (!AusVorrat && Optionen.NeuaufbauAb >= 0) {
        RebuildEinsaetze(true, Optionen.NeuaufbauAb);
        Priv->Checkpoint();
    }
    // Stores the generated and rebuilt logbook so that the next run takes it from the stock.
    if (!AusVorrat && !vorrat.isEmpty())
        QFile::copy(pers, vorrat);
}

void TBenchUmgebung::LeereKomm(const QString& datei)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
        db.setDatabaseName(datei);
        db.open();
        for (const char* t : {"airports", "aircraft", "blz68"})
            CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), nullptr);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
}

void TBenchUmgebung::Erzeuge()
{
    // With zero or fewer years the database stays empty and Ergebnis keeps its defaults.
    if (Optionen.Jahre <= 0)
        return;
    TPersDbOptionen opt;
    opt.ErstesJahr = Optionen.ErstesJahr;
    opt.Jahre = Optionen.Jahre;
    QElapsedTimer uhr;
    uhr.start();
    Ergebnis = TPersDbGenerator(*Priv, *Crew, opt).Erzeuge();
    Sekunden = uhr.nsecsElapsed() / 1e9;
    Priv->Checkpoint();
}

// The career is kept in the settings file, which a benchmark does not read:
// it is the generator's, as when the logbook was made.
void TBenchUmgebung::NimmVorrat()
{
    ProfilHistorie().Clear();
    for (const TProfil& p : PersDbKarriere(Optionen.ErstesJahr))
        TProfil::Add(std::make_unique<TProfil>(p));
    // Counts every row, and as legs only the rows with Typ 1 whose Bez is not 'LAY'.
    TSqlQuery q(Priv->Connection(), QStringLiteral("select count(*), sum(Typ = 1 and coalesce(Bez, '') <> 'LAY') from flugdat"));
    q.Exec();
    q.Next();
    Ergebnis.Zeilen = q.Value(0).toInt();
    Ergebnis.Legs = q.Value(1).toInt();
}

void TBenchUmgebung::Schliesse()
{
    Crew.reset();
    Priv.reset();
    Datacom.reset();
}
