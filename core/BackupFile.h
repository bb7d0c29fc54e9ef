#pragma once
// The backup archive: a set of files packed into one ".qv" file, optionally
// spread over several volume files, and unpacked again.
//
// Format (every integer 32-bit signed little-endian, texts without a
// terminator, Windows-1252 where every character has a place there, else
// UTF-8):
//
//   header (first volume only)   title length, title, total size, file count
//   file entry                   name length (> 0), name, MS-DOS date (-1: none),
//                                data part
//   data part                    "EC2\0", chunks, 0
//   chunk                        L, then |L| bytes: L > 0 one whole zlib stream
//                                of the next run of at most 16384 bytes, L < 0
//                                the run as it stands (its zlib form did not fit)
//   volume switch                12, "NEXT:DISK002", the same 12 bytes again
//   end                          a name length of 0
//
// An empty file is its entry with a data part "EC2\0" 0. The second volume of
// backupquarn201231.qv is backupquarn201231.002; it begins with the data part
// that continues the interrupted file.
//
// Names are stored as they were found (a path on this system is case
// sensitive, so it is never lower-cased); a restore into a folder takes the
// name's file part, split on "\" and "/", so that a stored "../x" or "C:\x"
// lands inside the target folder. Lengths read from an archive are checked
// before anything is allocated: a damaged file cannot ask for gigabytes.
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QFile;

enum class TBackupMode { bmAll, bmIncremental };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };

class TBackupFile {
public:
    // Sender left out: a handler captures what it needs.
    using TProgressEvent = std::function<void(const QString& filename, int percent, bool& weiter)>;
    using TNeedDiskEvent = std::function<void(quint16 diskId, bool& weiter)>;
    using TRestoreFileEvent = std::function<void(QString& filename, qint32 fa, bool& doRestore)>;
    using TFileRestoredEvent = std::function<void(QString& filename, QFile& stream)>;
    using TBackupErrorEvent = std::function<void(int error, const QString& errString)>;

    static constexpr int kChunk = 16384;
    // The smallest MaxSize taken: a volume holds at least one whole chunk
    // with its length, the marks and the switch to the next volume. A
    // smaller size is refused, it would ask for volumes without end.
    static constexpr qint32 kKleinsterTeil = kChunk + 1024;

    TBackupFile();
    ~TBackupFile();
    TBackupFile(const TBackupFile&) = delete;
    TBackupFile& operator=(const TBackupFile&) = delete;

    QString BackupTitle;
    qint32 MaxSize = 0;   // largest volume in bytes, 0: one volume
    TRestoreMode RestoreMode = TRestoreMode::rmAll;
    TCompressionLevel CompressionLevel = TCompressionLevel::clDefault;
    bool SetArchiveFlag = false;   // this system keeps no archive attribute: stored only
    bool RestoreFullPath = false;
    bool SaveFileID = false;
    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TFileRestoredEvent OnFileRestored;
    TBackupErrorEvent OnError;

    TBackupMode BackupMode() const { return m_backupMode; }
    // Incremental backups clear the archive flag of what they stored.
    void SetBackupMode(TBackupMode mode);
    static QString Version() { return QStringLiteral("5.10"); }

    qint32 FilesTotal() const { return m_filesTotal; }
    qint32 FilesProcessed() const { return m_filesProcessed; }
    qint32 SizeTotal() const { return m_sizeTotal; }
    int LastError() const { return m_lastErr; }
    bool Busy() const { return m_busy; }
    void Stop() { m_continue = false; }
    // 100 minus the rounded percentage of chunk bytes written to SizeTotal;
    // 0 without data.
    int CompressionRate() const;

    // Entries are file masks ("…/quarnpers*.*"); " /s" takes subfolders too.
    // Target ":STREAM" writes to the stream of BackupToStream.
    bool Backup(const QStringList& filelist, const QString& target);
    bool BackupToStream(const QStringList& filelist, QIODevice* target);
    // False at once, without a message, when the source does not exist.
    // EQuarnException "Das Archiv kann nicht gelesen werden." when its header
    // cannot be read, "Die Datei ist kein gültiges Sicherungsarchiv." when a
    // data part lacks its mark.
    bool Restore(const QString& source, const QString& targetPath);
    bool RestoreFromStream(QIODevice* source, const QString& targetPath);
    // The title; fills SizeTotal and FilesTotal from the header. With a list,
    // the stored file-ID list when there is one.
    QString GetArchiveTitle(const QString& source, QStringList* filelist);
    QString GetArchiveTitleFromStream(QIODevice* source, QStringList* filelist);

    // One data part: written to dest with doWrite, else skipped.
    void ReadFileChunks(QIODevice& source, QIODevice* dest, bool doWrite);

    // The file list a backup would store, in order, without duplicates.
    QStringList CollectFiles(const QStringList& filelist, const QString& archive) const;
    // The name of volume `nummer` (2, 3, …) of an archive.
    static QString VolumeName(const QString& archive, int nummer);
    // Where a stored name is restored to; empty when it cannot be placed
    // inside the target folder.
    QString ZielName(const QString& gespeichert, const QString& targetPath) const;
    // MS-DOS date and time of a local date-time; -1 for an invalid one.
    static qint32 DosDateTime(const QDateTime& lokal);
    static QDateTime FromDosDateTime(qint32 wert);

private:
    struct TSchreiber;
    struct TQuelle;
    struct TZiel;
    bool BackupIntern(const QStringList& filelist, const QString& target);
    // The steps of a restore: the archive opened and its header read
    // (EQuarnException when it cannot be), then for each stored file whether
    // it is restored and where; a volume mark switches to the next volume,
    // where the file being written goes on. False from a step: stop.
    bool RestoreIntern(const QString& source, const QString& targetPath);
    void OeffneArchiv(const QString& source, TQuelle& q);
    bool NaechsterDatentraeger(const QString& source, const QString& name, TQuelle& q, TZiel& ziel);
    bool SollWiederherstellen(const QString& name, QString& zielName, qint32 datum);   // OnRestoreFile may rename
    bool DateiWiederherstellen(QIODevice& ein, const QString& zielName, qint32 datum, TZiel& ziel);
    void ZielAbschliessen(TZiel& z);
    bool SchreibeDatenteil(TSchreiber& w, QFile& datei, qint64 groesse, qint64& geschrieben);
    bool FrageNachDisk(quint16 nummer);
    void Fehler(int code);
    void Melden();
    void Fortschritt(const QString& name, int prozent);
    void SammleEintrag(const QString& eintrag, const QString& archive, QStringList& liste) const;

    TBackupMode m_backupMode = TBackupMode::bmAll;
    qint32 m_filesTotal = 0;
    qint32 m_filesProcessed = 0;
    qint32 m_sizeTotal = 0;
    qint64 m_progressSize = 0;
    qint64 m_compressedTotal = 0;
    QString m_currentFile;
    bool m_busy = false;
    bool m_continue = true;
    int m_lastErr = 0;
    QIODevice* m_inputStream = nullptr;
    QIODevice* m_outputStream = nullptr;
};

// The message of an error code of the archive.
QString BackupFehlerText(int code);
