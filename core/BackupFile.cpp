/*
 * Writes a list of files into a chunked zlib archive, either on a caller's stream or as numbered
 * volume files, and restores files from such archives. An archive starts with the length-prefixed
 * title, the total size and the file count. Each file follows as its name, its DOS time and data
 * parts. Each part starts with the 4-byte mark, holds chunks with a signed length (positive for
 * deflated data, negative for data stored as is) and ends with 0. A "NEXT:DISK" name switches to
 * the next volume, and a name length of 0 ends the archive. The m_continue flag stops every loop;
 * Fehler clears it and keeps the error code, which Melden reports once at the end.
 */
#include "core/BackupFile.h"

#include "core/DialogService.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QtEndian>

#include <zlib.h>

#include <cmath>

Q_LOGGING_CATEGORY(lcBackup, "quarn.backup")

namespace {

constexpr int kReserve = 16484;           // one more chunk and 100 bytes of records
// A new volume begins with a 4-byte mark and must still have room for one
// chunk before the reserve is reached.
static_assert(TBackupFile::kKleinsterTeil - kReserve > 4);
constexpr qint32 kMaxNameLength = 32768;  // no path comes near this
constexpr qint32 kMaxTitleLength = 65536;
const QByteArray kMarke("EC2\0", 4);
const QString kFileList = QStringLiteral("FILE:LIST");
const QString kNextDisk = QStringLiteral("NEXT:DISK");
const QString kStream = QStringLiteral(":STREAM");

// Uses Windows-1252 when ToWindows1252 succeeds and UTF-8 otherwise; readers decode names and
// titles with TextCodec::Decode.
QByteArray TextBytes(const QString& text)
{
    QByteArray out;
    if (TextCodec::ToWindows1252(text, out))
        return out;
    return text.toUtf8();
}

// Always little-endian, whatever the host's byte order, so archives move between systems.
bool SchreibeInt(QIODevice& d, qint32 wert)
{
    char buf[4];
    qToLittleEndian<qint32>(wert, buf);
    return d.write(buf, 4) == 4;
}

bool SchreibeText(QIODevice& d, const QByteArray& bytes)
{
    return SchreibeInt(d, qint32(bytes.size())) && d.write(bytes) == bytes.size();
}

bool LiesInt(QIODevice& d, qint32& wert)
{
    char buf[4];
    if (d.read(buf, 4) != 4)
        return false;
    wert = qFromLittleEndian<qint32>(buf);
    return true;
}

// A short read, such as at the end of the device, gives false.
bool LiesBytes(QIODevice& d, qint64 n, QByteArray& out)
{
    out = d.read(n);
    return out.size() == n;
}

int ZlibLevel(TCompressionLevel level)
{
    switch (level) {
    case TCompressionLevel::clFastest: return 1;
    // Level 0 still produces a deflate stream, made of stored blocks, so such chunks are written
    // with a positive length and inflated on restore.
    case TCompressionLevel::clNone: return 0;
    case TCompressionLevel::clDefault: return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax: return 9;
    }
    return Z_DEFAULT_COMPRESSION;
}

int Prozent(qint64 teil, qint64 ganz)
{
    if (ganz <= 0)
        return 0;
    // Rounded, not cut off: 1 of 3 gives 33 and 2 of 3 gives 67. A total of 0 or less gives 0, so
    // nothing is divided by zero.
    return int(std::lround(100.0 * double(teil) / double(ganz)));
}

// Windows masks: "*.*" takes every file, also one without a point.
QStringList NameFilter(const QString& maske)
{
    // Example: "*.*" gives the filters "*.*" and "*", and "*.txt" stays a single filter.
    QStringList filter{maske};
    if (maske.endsWith(QLatin1String(".*")))
        filter << maske.left(maske.size() - 2);
    return filter;
}

// The last part of a stored name, whichever separator it was written with.
QString DateiTeil(const QString& name)
{
    // Example: "C:\data\a.txt" gives "a.txt". With no separator both searches give -1 and the
    // whole name is kept.
    const qsizetype pos = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(pos + 1);
}

bool IstGueltigerTeil(const QString& teil)
{
    // Rejects parts that would name the target folder itself or its parent.
    return !teil.isEmpty() && teil != QLatin1String(".") && teil != QLatin1String("..");
}

}   // namespace

// The codes are those that Fehler records. Code 0 and unknown codes give an empty text.
QString BackupFehlerText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Die Datei kann nicht gelesen werden.");
    case 2: return QStringLiteral("Die Datei kann nicht überschrieben werden.");
    case 3: return QStringLiteral("Das Archiv kann nicht gelesen werden.");
    case 4: return QStringLiteral("Das Archiv kann nicht geschrieben werden.");
    case 5: return QStringLiteral("Die Datei ist kein gültiges Sicherungsarchiv.");
    case 6: return QStringLiteral("Fehler beim Komprimieren.");
    case 7: return QStringLiteral("Die temporäre Datei für die Datei-Kennungen kann nicht angelegt werden.");
    case 8:
        return QStringLiteral("Die Teilgröße der Sicherung ist zu klein: ein Teil muss mindestens %1 Bytes fassen. "
                              "Es wurde nichts gesichert.")
            .arg(TBackupFile::kKleinsterTeil);
    default: return {};
    }
}

// The archive being written: the caller's stream, or volume files of our own.
// A volume is written beside its name and takes the name only when it is
// complete and on the disk: a backup that is killed or fails leaves an
// earlier archive of the same name as it was.
struct TBackupFile::TSchreiber {
    // Points either at the caller's stream or at datei. It is nullptr from the commit of a full
    // volume until the next volume is open.
    QIODevice* d = nullptr;
    std::unique_ptr<QSaveFile> datei;
    QString name;   // the first volume's file name
    // Volume 1 carries the target's own name; later volumes are named by VolumeName from name and
    // nummer.
    int nummer = 1;
};

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

void TBackupFile::SetBackupMode(TBackupMode mode)
{
    // Incremental mode switches SetArchiveFlag on, but leaving that mode does not switch it off.
    m_backupMode = mode;
    if (mode == TBackupMode::bmIncremental)
        SetArchiveFlag = true;
}

int TBackupFile::CompressionRate() const
{
    if (m_sizeTotal <= 0)
        return 0;
    // The compressed total also counts the marks and length fields. Example: 1000 bytes stored in
    // 400 gives Prozent 40, so the rate is 60.
    return 100 - Prozent(m_compressedTotal, m_sizeTotal);
}

qint32 TBackupFile::DosDateTime(const QDateTime& lokal)
{
    if (!lokal.isValid())
        return -1;
    const QDate d = lokal.date();
    const QTime t = lokal.time();
    if (d.year() < 1980 || d.year() > 2107)
        return -1;
    // Year since 1980 in 7 bits, month in 4 and day in 5. Example: 15.01.2024 gives (44 << 9) | (1
    // << 5) | 15 = 22575.
    const quint32 datum = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    // Seconds are kept in two-second steps, so an odd second is lost. Example: 12:34:56 gives (12
    // << 11) | (34 << 5) | 28 = 25692.
    const quint32 zeit = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return qint32(datum << 16 | zeit);
}

QDateTime TBackupFile::FromDosDateTime(qint32 wert)
{
    if (wert == -1)
        return {};
    const quint32 w = quint32(wert);
    const quint32 datum = w >> 16;
    const quint32 zeit = w & 0xFFFF;
    const QDate d(int(datum >> 9) + 1980, int(datum >> 5 & 0x0F), int(datum & 0x1F));
    const QTime t(int(zeit >> 11), int(zeit >> 5 & 0x3F), int(zeit & 0x1F) * 2);
    // Fields out of range, such as month 0, give an empty QDateTime, and ZielAbschliessen then
    // leaves the file's time as it is.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QString TBackupFile::VolumeName(const QString& archive, int nummer)
{
    // Example: "D:/bak/daten.qbk" with 2 gives "D:/bak/daten.002". A name without a suffix gets
    // ".002" appended.
    const QString ziffern = QString(QStringLiteral("00") + QString::number(nummer)).right(3);
    const QFileInfo fi(archive);
    const QString basis = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString ohne = fi.suffix().isEmpty() ? archive : fi.path() + QLatin1Char('/') + basis;
    return ohne + QLatin1Char('.') + ziffern;
}

void TBackupFile::Fehler(int code)
{
    // A later error overwrites an earlier one, so Melden reports the last code.
    m_lastErr = code;
    m_continue = false;
}

void TBackupFile::Melden()
{
    if (m_lastErr == 0)
        return;
    // Reports nothing when no error was recorded, so every end of a run may call it.
    if (OnError)
        OnError(m_lastErr, BackupFehlerText(m_lastErr));
    else
        TDialogService::Meldung(BackupFehlerText(m_lastErr), QStringLiteral("Backup"));
}

void TBackupFile::Fortschritt(const QString& name, int prozent)
{
    if (OnProgress) {
        // The callback can only stop the run: it gets the current flag, and a true it returns does
        // not restart a stopped run.
        bool weiter = m_continue;
        OnProgress(name, prozent, weiter);
        if (!weiter)
            m_continue = false;
    }
}

bool TBackupFile::FrageNachDisk(quint16 nummer)
{
    // The default dialog's answer decides, and a "no" stops the whole run.
    bool weiter = true;
    if (OnNeedDisk)
        OnNeedDisk(nummer, weiter);
    else
        weiter = TDialogService::JaNein(
            QStringLiteral("Please insert disk %1 and click OK to continue.").arg(nummer), QString());
    if (!weiter)
        m_continue = false;
    return weiter;
}

// ---------------------------------------------------------------- collecting

void TBackupFile::SammleEintrag(const QString& eintrag, const QString& archive, QStringList& liste) const
{
    // " /s" at the end takes the subfolders too; a "/s" inside a path is a
    // folder's name on this system.
    QString text = eintrag.trimmed();
    // Backslashes become slashes so Windows-style entries work with QDir.
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool unterordner = false;
    if (text.endsWith(QLatin1String(" /s"), Qt::CaseInsensitive)) {
        unterordner = true;
        text = text.left(text.size() - 3).trimmed();
    }
    const QFileInfo fi(text);
    const QDir ordner(fi.absolutePath());
    const QString maske = fi.fileName();
    // Subfolders are searched first, each as an entry of its own with the same mask and " /s", so
    // files of deeper folders come before the folder's own files in the list.
    if (unterordner) {
        const QStringList unter = ordner.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QString& u : unter)
            SammleEintrag(ordner.absoluteFilePath(u) + QLatin1Char('/') + maske + QStringLiteral(" /s"), archive, liste);
    }
    const QFileInfoList dateien = ordner.entryInfoList(NameFilter(maske), QDir::Files | QDir::Hidden, QDir::Name);
    const QString ziel = archive.isEmpty() ? QString() : QFileInfo(archive).absoluteFilePath();
    for (const QFileInfo& d : dateien) {
        const QString name = d.absoluteFilePath();
        // A file named by several entries is stored once, and the archive being written is never
        // stored into itself.
        if (liste.contains(name) || name == ziel)
            continue;
        // Without an archive attribute every file counts as changed.
        liste << name;
    }
}

QStringList TBackupFile::CollectFiles(const QStringList& filelist, const QString& archive) const
{
    QStringList liste;
    for (const QString& e : filelist)
        SammleEintrag(e, archive, liste);
    return liste;
}

// ---------------------------------------------------------------- backup

bool TBackupFile::BackupToStream(const QStringList& filelist, QIODevice* target)
{
    if (!target)
        return false;
    m_outputStream = target;
    // A stream is never split into volumes; MaxSize stays 0 after the call.
    MaxSize = 0;
    try {
        // Errors thrown while writing become false, and m_busy is cleared here because Backup does
        // not reach its own reset then.
        return Backup(filelist, kStream);
    } catch (const std::exception& e) {
        qCWarning(lcBackup) << e.what();
        m_busy = false;
        return false;
    }
}

bool TBackupFile::Backup(const QStringList& filelist, const QString& target)
{
    m_lastErr = 0;
    // A volume that cannot take one chunk would be full before its first
    // one: the next volume would be asked for again and again.
    if (MaxSize != 0 && MaxSize < kKleinsterTeil) {
        Fehler(8);
        Melden();
        return false;
    }
    m_busy = true;
    const bool ok = BackupIntern(filelist, target);
    m_busy = false;
    Melden();
    return ok;
}

bool TBackupFile::BackupIntern(const QStringList& filelist, const QString& target)
{
    const bool strom = target == kStream;
    // A stream has no file of its own to leave out.
    QStringList dateien = CollectFiles(filelist, strom ? QString() : target);
    m_continue = true;
    // A cancel from this first progress call stops the file loop; only the header is then written,
    // and a volume file is discarded.
    Fortschritt(QString(), 0);
    qint64 summe = 0;
    m_filesProcessed = 0;

    QString fileIds;
    QStringList vorhanden;
    // Files that vanished since they were collected are dropped here. Each remaining file adds a
    // line "path TAB DOS time = size CRLF" to the ID list.
    for (const QString& d : std::as_const(dateien)) {
        const QFileInfo fi(d);
        if (!fi.exists())
            continue;
        vorhanden << d;
        summe += fi.size();
        if (SaveFileID)
            fileIds += d + QLatin1Char('\t') + QString::number(DosDateTime(fi.lastModified()))
                + QLatin1Char('=') + QString::number(fi.size()) + QStringLiteral("\r\n");
    }
    dateien = vorhanden;

    std::unique_ptr<QTemporaryFile> idDatei;
    if (SaveFileID) {
        idDatei = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/FIDXXXXXX"));
        const QByteArray liste = TextBytes(fileIds);
        if (!idDatei->open() || idDatei->write(liste) != liste.size() || !idDatei->flush()) {
            Fehler(7);
            Fortschritt(QString(), 100);
            return false;
        }
        idDatei->close();
        dateien.prepend(idDatei->fileName());
        summe += fileIds.size();
    }
    // The header holds 32 bits, so larger totals are capped and the percentages reach 100 before
    // the end.
    m_sizeTotal = qint32(std::min<qint64>(summe, std::numeric_limits<qint32>::max()));

    TSchreiber w;
    if (strom) {
        w.d = m_outputStream;
    } else {
        w.name = target;
        // QSaveFile writes beside the target, so the target keeps its old content until commit.
        w.datei = std::make_unique<QSaveFile>(target);
        if (w.datei->open(QIODevice::WriteOnly))
            w.d = w.datei.get();
    }
    // The ID list is stored as a file but is not counted as one.
    m_filesTotal = qint32(dateien.size() - (SaveFileID ? 1 : 0));
    if (!w.d || !SchreibeText(*w.d, TextBytes(BackupTitle)) || !SchreibeInt(*w.d, m_sizeTotal)
        || !SchreibeInt(*w.d, m_filesTotal)) {
        Fehler(4);
        Fortschritt(QString(), 100);
        return false;
    }
    m_progressSize = 0;
    m_compressedTotal = 0;

    for (int i = 0; i < dateien.size() && m_continue; ++i) {
        const QString& pfad = dateien.at(i);
        const bool istListe = SaveFileID && i == 0;
        // A file removed since the size pass is skipped, although the header still counts it.
        if (!QFileInfo::exists(pfad))
            continue;
        // The list is stored under FILE:LIST, not under its temporary name, so restore and
        // GetArchiveTitle can recognise it.
        m_currentFile = istListe ? kFileList : pfad.trimmed();
        if (!SchreibeText(*w.d, TextBytes(m_currentFile))) {
            Fehler(4);
            break;
        }
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly)) {
            Fehler(1);
            break;
        }
        const qint64 groesse = datei.size();
        if (!SchreibeInt(*w.d, DosDateTime(QFileInfo(pfad).lastModified()))) {
            Fehler(4);
            break;
        }
        qint64 geschrieben = 0;
        if (!SchreibeDatenteil(w, datei, groesse, geschrieben))
            break;
        if (!istListe)
            ++m_filesProcessed;
    }
    bool ok = false;
    if (m_continue) {
        // A 0 where the next name length would stand ends the archive for the reader.
        if (SchreibeInt(*w.d, 0))
            ok = true;
        else
            Fehler(4);
    }
    // Only a run without errors commits. Otherwise cancelWriting makes the commit discard the new
    // file and keep any earlier archive.
    if (w.datei && w.d) {
        if (ok && m_lastErr == 0) {
            if (!w.datei->commit()) {
                Fehler(4);
                ok = false;
            }
        } else {
            w.datei->cancelWriting();
            w.datei->commit();
        }
    }
    Fortschritt(QString(), 100);
    return ok && m_lastErr == 0;
}

// Writes data parts of one file until it is stored whole, continuing in the
// next volume when one is full. False when the run stopped or failed.
bool TBackupFile::SchreibeDatenteil(TSchreiber& w, QFile& datei, qint64 groesse, qint64& geschrieben)
{
    // The output buffer is no larger than the input. Data that does not shrink enough does not
    // fit, and the code below then stores it as is.
    QByteArray ein(kChunk, Qt::Uninitialized);
    QByteArray aus(kChunk, Qt::Uninitialized);
    // One stream for the whole file, reset for every chunk: each chunk is still
    // a deflate stream of its own, but the stream's 270 KB of state are
    // allocated once instead of once per chunk.
    struct TDeflater {
        z_stream z{};
        bool bereit = false;
        ~TDeflater()
        {
            if (bereit)
                deflateEnd(&z);
        }
    } deflater;
    if (deflateInit(&deflater.z, ZlibLevel(CompressionLevel)) != Z_OK) {
        Fehler(6);
        return false;
    }
    deflater.bereit = true;
    z_stream& z = deflater.z;
    for (;;) {
        // Each volume's part of a file starts with the mark, which ReadFileChunks checks first.
        if (w.d->write(kMarke) != 4) {
            Fehler(4);
            return false;
        }
        m_compressedTotal += 4;
        bool kurz = false;
        while (geschrieben < groesse && m_continue) {
            // The check comes before a chunk is read, and the reserve leaves room for one more
            // chunk, the closing 0 and the switch record.
            if (MaxSize != 0 && w.d->pos() >= qint64(MaxSize) - kReserve)
                break;
            const qint64 n = datei.read(ein.data(), std::min<qint64>(kChunk, groesse - geschrieben));
            if (n < 0) {
                Fehler(4);
                return false;
            }
            if (n == 0) {
                // The file became shorter while it was stored: its part ends here.
                qCWarning(lcBackup) << datei.fileName() << "shorter than" << groesse << "bytes";
                kurz = true;
                break;
            }
            geschrieben += n;
            m_progressSize += n;

            if (deflateReset(&z) != Z_OK) {
                Fehler(6);
                return false;
            }
            z.next_in = reinterpret_cast<Bytef*>(ein.data());
            z.avail_in = uInt(n);
            z.next_out = reinterpret_cast<Bytef*>(aus.data());
            z.avail_out = uInt(kChunk);
            // Z_FINISH with the bounded output: only Z_STREAM_END means the whole chunk fitted.
            const int rc = deflate(&z, Z_FINISH);
            const qint64 laenge = qint64(kChunk) - z.avail_out;
            bool schreibOk;
            qint64 betrag;
            if (rc == Z_STREAM_END) {
                schreibOk = SchreibeInt(*w.d, qint32(laenge)) && w.d->write(aus.constData(), laenge) == laenge;
                betrag = laenge;
            } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
                // Stored raw with a negative length. Example: 100 bytes that would not shrink are
                // written as -100 followed by the 100 bytes.
                schreibOk = SchreibeInt(*w.d, -qint32(n)) && w.d->write(ein.constData(), n) == n;
                betrag = n;
            } else {
                Fehler(6);
                return false;
            }
            if (!schreibOk) {
                Fehler(4);
                return false;
            }
            m_compressedTotal += betrag + 4;
            // Keeps the user interface responsive during long runs, so a cancel can reach
            // OnProgress.
            QCoreApplication::processEvents();
            Fortschritt(m_currentFile, Prozent(m_progressSize, m_sizeTotal));
        }
        // The 0 closes this volume's part of the file.
        if (!SchreibeInt(*w.d, 0)) {
            Fehler(4);
            return false;
        }
        // A file cut short counts as done. A cancel returns false even after its last chunk.
        if (kurz || geschrieben >= groesse || !m_continue)
            return m_continue;

        // The volume is full in the middle of the file.
        ++w.nummer;
        // Example: volume 2 gives "NEXT:DISK002", and the reader takes the three digits after the
        // nine-character prefix.
        const QByteArray wechsel = TextBytes(kNextDisk + QString(QStringLiteral("00") + QString::number(w.nummer)).right(3));
        if (!SchreibeText(*w.d, wechsel) || w.d->write(wechsel) != wechsel.size()) {
            Fehler(4);
            return false;
        }
        // A stream target has no volume file to close and reopen.
        if (!w.datei) {
            Fehler(4);
            return false;
        }
        // The full volume is committed before the next disk is asked for, so it is whole on its
        // medium.
        if (!w.datei->commit()) {
            w.d = nullptr;
            Fehler(4);
            return false;
        }
        w.d = nullptr;
        if (!FrageNachDisk(quint16(w.nummer)))
            return false;
        w.datei = std::make_unique<QSaveFile>(VolumeName(w.name, w.nummer));
        if (!w.datei->open(QIODevice::WriteOnly)) {
            w.d = nullptr;
            Fehler(4);
            return false;
        }
        w.d = w.datei.get();
    }
}

// ---------------------------------------------------------------- restore

void TBackupFile::ReadFileChunks(QIODevice& source, QIODevice* dest, bool doWrite)
{
    QByteArray marke;
    // The comparison stops at the mark's NUL byte, so only "EC2" is compared.
    if (!LiesBytes(source, 4, marke) || QByteArray(marke.constData()) != "EC2")
        throw EQuarnException(QStringLiteral("Die Datei ist kein gültiges Sicherungsarchiv."));
    QByteArray aus(kChunk, Qt::Uninitialized);
    const bool istDatei = qobject_cast<QFile*>(dest) != nullptr;
    while (m_continue) {
        qint32 l = 0;
        if (!LiesInt(source, l))
            throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
        // 0 ends this volume's part; the caller reads the next name or switch record.
        if (l == 0)
            break;
        const qint64 betrag = std::abs(qint64(l));
        // A damaged archive must not make the reader overrun its buffers.
        if (betrag > kChunk)
            throw EQuarnException(QStringLiteral("Die Datei ist kein gültiges Sicherungsarchiv."));
        if (doWrite && dest) {
            QByteArray daten;
            if (!LiesBytes(source, betrag, daten))
                throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
            qint64 n = betrag;
            const char* von = daten.constData();
            // Every deflated chunk is a complete stream of its own, so a fresh inflate per chunk
            // suffices, and its output fits in kChunk because the source chunk did.
            if (l > 0) {
                z_stream z{};
                if (inflateInit(&z) != Z_OK) {
                    Fehler(6);
                    break;
                }
                z.next_in = reinterpret_cast<Bytef*>(daten.data());
                z.avail_in = uInt(betrag);
                z.next_out = reinterpret_cast<Bytef*>(aus.data());
                z.avail_out = uInt(kChunk);
                const int rc = inflate(&z, Z_FINISH);
                n = qint64(kChunk) - z.avail_out;
                inflateEnd(&z);
                if (rc != Z_STREAM_END) {
                    Fehler(6);
                    break;
                }
                von = aus.constData();
            }
            if (dest->write(von, n) != n) {
                Fehler(1);
                break;
            }
            // Only a restore into a file advances the progress; the ID list read into a buffer
            // does not.
            if (istDatei) {
                m_progressSize += n;
                Fortschritt(m_currentFile, Prozent(m_progressSize, m_sizeTotal));
            }
        } else {
            // Skipped data is still read, so the position stays right even on a stream that cannot
            // seek.
            QByteArray weg;
            if (!LiesBytes(source, betrag, weg))
                throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
        }
        QCoreApplication::processEvents();
    }
}

QString TBackupFile::ZielName(const QString& gespeichert, const QString& targetPath) const
{
    if (targetPath.isEmpty()) {
        // Back where it came from: only a name that cannot climb out of its folder.
        QString n = gespeichert;
        n.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Example: "C:\data\a.txt" goes back to "C:/data/a.txt", while any ".." part gives an
        // empty name, which means the file is not restored.
        if (n.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return {};
        return n;
    }
    QString ordner = targetPath;
    if (!ordner.endsWith(QLatin1Char('/')) && !ordner.endsWith(QLatin1Char('\\')))
        ordner += QLatin1Char('/');
    if (!RestoreFullPath) {
        const QString teil = DateiTeil(gespeichert);
        // Example: "C:\data\a.txt" with target "D:/ziel" gives "D:/ziel/a.txt".
        return IstGueltigerTeil(teil) ? ordner + teil : QString();
    }
    // The stored path below the target folder, its drive or root left out.
    QString n = gespeichert;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive such as "C:" is dropped; a leading slash disappears through SkipEmptyParts below.
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':'))
        n = n.mid(2);
    QStringList teile;
    // Example: "C:\data\sub\a.txt" with target "D:/ziel" gives "D:/ziel/data/sub/a.txt".
    for (const QString& t : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (t == QLatin1String("."))
            continue;
        if (t == QLatin1String(".."))
            return {};
        teile << t;
    }
    return teile.isEmpty() ? QString() : ordner + teile.join(QLatin1Char('/'));
}

bool TBackupFile::RestoreFromStream(QIODevice* source, const QString& targetPath)
{
    if (!source)
        return false;
    m_inputStream = source;
    try {
        return Restore(kStream, targetPath);
    } catch (const std::exception& e) {
        qCWarning(lcBackup) << e.what();
        m_busy = false;
        return false;
    }
}

bool TBackupFile::Restore(const QString& source, const QString& targetPath)
{
    // A missing archive file gives false without an error report.
    if (source != kStream && !QFileInfo::exists(source))
        return false;
    m_lastErr = 0;
    m_filesProcessed = 0;
    m_continue = true;
    // An exception is passed on after m_busy is cleared, without the final progress call and
    // report; only the stream variant turns it into false.
    try {
        const bool ok = RestoreIntern(source, targetPath);
        m_busy = false;
        Fortschritt(QString(), 100);
        Melden();
        return ok;
    } catch (...) {
        m_busy = false;
        throw;
    }
}

// The archive being read: the stream given, or the volume file open now.
struct TBackupFile::TQuelle {
    bool strom = false;
    // Owns the open volume file; ein points at it or at the given stream.
    std::unique_ptr<QFile> eigene;
    QIODevice* ein = nullptr;
};

// The file being restored, kept open across a volume switch.
struct TBackupFile::TZiel {
    std::unique_ptr<QFile> datei;
    QString name;
    // -1 means no time is known, and the restored file then keeps the time of its writing.
    qint32 datum = -1;
};

void TBackupFile::OeffneArchiv(const QString& source, TQuelle& q)
{
    q.strom = source == kStream;
    if (q.strom) {
        q.ein = m_inputStream;
    } else {
        q.eigene = std::make_unique<QFile>(source);
        if (q.eigene->open(QIODevice::ReadOnly))
            q.ein = q.eigene.get();
    }
    // Cleared again by Restore, also when an exception ends the run.
    m_busy = true;
    qint32 titelLaenge = 0;
    QByteArray titel;
    qint32 summe = 0;
    qint32 anzahl = 0;
    // The title is read and dropped. Its length is bounded so a damaged header cannot ask for a
    // huge buffer.
    if (!q.ein || !LiesInt(*q.ein, titelLaenge) || titelLaenge < 0 || titelLaenge > kMaxTitleLength
        || !LiesBytes(*q.ein, titelLaenge, titel) || !LiesInt(*q.ein, summe) || !LiesInt(*q.ein, anzahl))
        throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
    m_sizeTotal = summe;
    m_filesTotal = anzahl;
    m_progressSize = 0;
}

void TBackupFile::ZielAbschliessen(TZiel& z)
{
    if (!z.datei)
        return;
    // The callback sees the file while it is still open.
    if (OnFileRestored)
        OnFileRestored(z.name, *z.datei);
    // Written out first: the closing write would set the time anew.
    z.datei->flush();
    const QDateTime zeit = FromDosDateTime(z.datum);
    if (zeit.isValid())
        z.datei->setFileTime(zeit, QFileDevice::FileModificationTime);
    z.datei->close();
    // The reset makes a second call do nothing, so RestoreIntern can call this before every name
    // and once more at the end.
    z.datei.reset();
}

bool TBackupFile::NaechsterDatentraeger(const QString& source, const QString& name, TQuelle& q, TZiel& ziel)
{
    if (q.strom) {
        // A stream has no next volume.
        Fehler(3);
        return false;
    }
    q.eigene->close();
    // Example: "NEXT:DISK002" gives 2.
    const int nummer = name.mid(9, 3).toInt();
    const QString volume = VolumeName(source, nummer);
    bool weiter = true;
    // The disk is asked for at least once, even when the volume exists, and again while it is
    // missing.
    do {
        weiter = FrageNachDisk(quint16(nummer));
    } while (weiter && m_continue && !QFileInfo::exists(volume));
    if (!weiter || !m_continue)
        return false;
    q.eigene = std::make_unique<QFile>(volume);
    if (!q.eigene->open(QIODevice::ReadOnly)) {
        Fehler(3);
        return false;
    }
    q.ein = q.eigene.get();
    // The file goes on being written until its last part is read, which may
    // be several volumes on.
    if (ziel.datei) {
        ReadFileChunks(*q.ein, ziel.datei.get(), true);
    } else {
        // With no file being restored, the rest of a skipped file's chunks in the new volume is
        // read and dropped.
        ReadFileChunks(*q.ein, nullptr, false);
    }
    return true;
}

bool TBackupFile::SollWiederherstellen(const QString& name, QString& zielName, qint32 datum)
{
    bool restore = false;
    if (name != kFileList && !zielName.isEmpty()) {
        const QFileInfo fi(zielName);
        const bool da = fi.exists();
        const bool aelter = da && DosDateTime(fi.lastModified()) < datum;
        // The times are compared as packed DOS values; a file without a valid time has -1.
        switch (RestoreMode) {
        case TRestoreMode::rmAll: restore = true; break;
        case TRestoreMode::rmNoOverwrite: restore = !da; break;
        case TRestoreMode::rmNewer: restore = !da || aelter; break;
        case TRestoreMode::rmExisting: restore = da; break;
        case TRestoreMode::rmExistingNewer: restore = aelter; break;
        }
        if (OnRestoreFile) {
            OnRestoreFile(zielName, datum, restore);
            // The callback may change zielName, so a changed name is checked again and one with a
            // ".." part is not restored.
            if (restore && ZielName(zielName, QString()).isEmpty())
                restore = false;
        }
    } else if (name != kFileList) {
        // FILE:LIST is never restored; other names without a place under the target are skipped
        // and logged.
        qCWarning(lcBackup) << "not restored, no place inside the target:" << name;
    }
    return restore;
}

bool TBackupFile::DateiWiederherstellen(QIODevice& ein, const QString& zielName, qint32 datum, TZiel& ziel)
{
    const QFileInfo fi(zielName);
    // Missing folders are created. When the place still is no folder, the file's data is skipped
    // and the run goes on.
    QDir().mkpath(fi.absolutePath());
    if (!QFileInfo(fi.absolutePath()).isDir()) {
        ReadFileChunks(ein, nullptr, false);
        return true;
    }
    ziel.datei = std::make_unique<QFile>(zielName);
    ziel.name = zielName;
    ziel.datum = datum;
    // An existing file is emptied before its data is written.
    if (!ziel.datei->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ziel.datei.reset();
        Fehler(1);
        return false;
    }
    ReadFileChunks(ein, ziel.datei.get(), true);
    ++m_filesProcessed;
    // A file continued in the next volume stays open for it.
    if (!m_continue)
        ZielAbschliessen(ziel);
    return true;
}

bool TBackupFile::RestoreIntern(const QString& source, const QString& targetPath)
{
    TQuelle quelle;
    OeffneArchiv(source, quelle);
    TZiel ziel;
    while (m_continue) {
        QIODevice& ein = *quelle.ein;
        qint32 laenge = 0;
        if (!LiesInt(ein, laenge))
            throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
        // A name length of 0 marks the end of the archive.
        if (laenge == 0)
            break;
        if (laenge < 0)
            continue;
        if (laenge > kMaxNameLength)
            throw EQuarnException(QStringLiteral("Die Datei ist kein gültiges Sicherungsarchiv."));
        QByteArray nameBytes;
        if (!LiesBytes(ein, laenge, nameBytes))
            throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
        const QString name = TextCodec::Decode(nameBytes);

        // The switch comes before ZielAbschliessen, so a file continued in the next volume stays
        // open.
        if (name.startsWith(kNextDisk)) {
            if (!NaechsterDatentraeger(source, name, quelle, ziel))
                break;
            continue;
        }
        // A new name means the previous file is complete.
        ZielAbschliessen(ziel);

        qint32 datum = -1;
        if (!LiesInt(ein, datum))
            throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
        m_currentFile = name;
        QString zielName = ZielName(name, targetPath);
        // The data of a file that is not restored is read past to reach the next record.
        if (!SollWiederherstellen(name, zielName, datum)) {
            ReadFileChunks(ein, nullptr, false);
            continue;
        }
        if (!DateiWiederherstellen(ein, zielName, datum, ziel))
            break;
    }
    ZielAbschliessen(ziel);
    if (quelle.eigene)
        quelle.eigene->close();
    return m_lastErr == 0 && m_continue;
}

// ---------------------------------------------------------------- title

QString TBackupFile::GetArchiveTitleFromStream(QIODevice* source, QStringList* filelist)
{
    if (!source)
        return {};
    m_inputStream = source;
    try {
        return GetArchiveTitle(kStream, filelist);
    } catch (const std::exception& e) {
        qCWarning(lcBackup) << e.what();
        return {};
    }
}

QString TBackupFile::GetArchiveTitle(const QString& source, QStringList* filelist)
{
    // The counters are cleared first, so a failed read leaves no values of an earlier archive.
    m_sizeTotal = m_filesTotal = m_filesProcessed = 0;
    m_lastErr = 0;
    std::unique_ptr<QFile> eigene;
    QIODevice* ein = nullptr;
    if (source == kStream) {
        ein = m_inputStream;
    } else {
        if (!QFileInfo::exists(source))
            return {};
        eigene = std::make_unique<QFile>(source);
        if (!eigene->open(QIODevice::ReadOnly)) {
            Fehler(3);
            Melden();
            return {};
        }
        ein = eigene.get();
    }
    QString titel;
    qint32 titelLaenge = 0, summe = 0, anzahl = 0, laenge = 0;
    QByteArray bytes;
    // Also reads the first name length, to see whether the ID list comes first.
    if (!ein || !LiesInt(*ein, titelLaenge) || titelLaenge < 0 || titelLaenge > kMaxTitleLength
        || !LiesBytes(*ein, titelLaenge, bytes) || !LiesInt(*ein, summe) || !LiesInt(*ein, anzahl)
        || !LiesInt(*ein, laenge)) {
        Fehler(5);
        Melden();
        return {};
    }
    titel = TextCodec::Decode(bytes);
    m_sizeTotal = summe;
    m_filesTotal = anzahl;
    // Only archives written with SaveFileID start with FILE:LIST; otherwise filelist is left as it
    // was.
    if (filelist && laenge > 0 && laenge <= kMaxNameLength) {
        QByteArray name;
        qint32 datum = 0;
        if (LiesBytes(*ein, laenge, name) && TextCodec::Decode(name) == kFileList) {
            try {
                if (!LiesInt(*ein, datum))
                    throw EQuarnException(QStringLiteral("Das Archiv kann nicht gelesen werden."));
                m_continue = true;
                QBuffer puffer;
                puffer.open(QIODevice::WriteOnly);
                ReadFileChunks(*ein, &puffer, true);
                filelist->clear();
                const QString text = TextCodec::Decode(puffer.data());
                // Each line has the form "path TAB DOS time = size", as written by BackupIntern.
                for (const QString& zeile : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                    *filelist << zeile;
            } catch (const EQuarnException&) {
                // A damaged list is reported, but the title read before is still returned.
                Fehler(5);
                Melden();
            }
        }
    }
    return titel;
}
