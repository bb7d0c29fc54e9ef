// The backup of a generated 30-year logbook (about 20,000 rows of flugdat)
// and the settings file, as the menu's backup writes it (fastest
// compression), beside `zip -1` of the same files in the same run.
//
// Goal (Release build): the backup at most 2 times `zip -1`.

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include "core/BackupFile.h"
#include "model/DataPriv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

TBenchUmgebung& Umgebung()
{
    static TBenchUmgebung u;
    return u;
}

// The files of the menu's backup: the personal database and the settings file.
QStringList Dateien()
{
    TBenchUmgebung& u = Umgebung();
    return {u.Datei(QStringLiteral("Data/quarnpers.s3db")), u.Datei(QStringLiteral("Zodavi.ini"))};
}

QString Ziel(const char* name)
{
    return Umgebung().Datei(QStringLiteral("Backup/") + QLatin1String(name));
}

double Sichern()
{
    const QString ziel = Ziel("backupquarn240115.qv");
    QFile::remove(ziel);
    QElapsedTimer t;
    t.start();
    TBackupFile backup;
    backup.BackupTitle = QStringLiteral("Quarnlog");
    backup.CompressionLevel = TCompressionLevel::clFastest;
    if (!backup.Backup(Dateien(), ziel))
        std::fprintf(stderr, "backup failed: %d\n", backup.LastError());
    return t.nsecsElapsed() / 1e6;
}

double Zip()
{
    const QString ziel = Ziel("vergleich.zip");
    QFile::remove(ziel);
    QElapsedTimer t;
    t.start();
    QStringList args{QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-j"), ziel};
    args << Dateien();
    const int rc = QProcess::execute(QStringLiteral("zip"), args);
    if (rc != 0)
        std::fprintf(stderr, "zip failed: %d\n", rc);
    return t.nsecsElapsed() / 1e6;
}

void Vorbereiten()
{
    TBenchUmgebung& u = Umgebung();
    // The archive reads the database file itself, as the menu's backup does
    // after closing every connection: everything must be in the file.
    u.Priv->Checkpoint();
    QDir().mkpath(u.Datei(QStringLiteral("Backup")));
    qint64 bytes = 0;
    for (const QString& f : Dateien())
        bytes += QFileInfo(f).size();
    std::fprintf(stderr, "files to back up: %.1f MB\n", double(bytes) / 1e6);
}

void BM_BackupDreissigJahre(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Sichern());
    state.counters["MB"] = double(QFileInfo(Dateien().first()).size()) / 1e6;
}
BENCHMARK(BM_BackupDreissigJahre)->Unit(benchmark::kMillisecond)->Iterations(5);

// The two take turns, five rounds, and the best time of each counts: a busy
// moment of the machine then falls on both alike.
void BM_BackupGegenZip(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()) {
        state.SkipWithError("zip is not installed");
        return;
    }
    double backup = 1e300, zip = 1e300;
    for (auto _ : state) {
        for (int runde = 0; runde < 5; ++runde) {
            backup = std::min(backup, Sichern());
            zip = std::min(zip, Zip());
        }
    }
    state.counters["backup_ms"] = backup;
    state.counters["zip1_ms"] = zip;
    state.counters["ratio"] = backup / zip;
    std::printf("backup of a 30-year logbook %.1f ms, zip -1 of the same files %.1f ms, ratio %.2f (goal: at most 2)\n",
                backup, zip, backup / zip);
    std::fflush(stdout);
}
BENCHMARK(BM_BackupGegenZip)->Unit(benchmark::kMillisecond)->Iterations(1);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Kern, .Vorher = Vorbereiten});
}
