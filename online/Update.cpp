/*
 * Fetches the update server's version file, parses it into m_info, and on request downloads the
 * program file it names. CheckUpdateAvail resets m_info and fills it only from a reply without
 * error. LadeHerunter reads name, size and SHA-256 from m_info, so it needs a successful check
 * first; with the default info it stops at the missing file name. Callbacks run from the network
 * replies' finished signals, except when a precondition fails, where they run before the call
 * returns.
 */
#include "online/Update.h"

#include "core/DateinameVonAussen.h"
#include "core/IniFile.h"
#include "online/OnlineWeb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>

const QString TUpdate::cProgrammVersion = QStringLiteral("2.4.8");

TUpdate::TUpdate(QString updateBase, QObject* parent)
    : QObject(parent)
    , m_base(updateBase.isEmpty() ? OnlineWeb::UpdateURL(QString()) : std::move(updateBase))
{
}

int TUpdate::CompareVersionPart(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const qulonglong na = a.toULongLong(&okA), nb = b.toULongLong(&okB);
    // Both parts must parse and neither may start with "+". So "10" against "8" compares as
    // numbers and gives 1, while "8b" against "8" falls through to text and also gives 1.
    if (okA && okB && !a.startsWith(QLatin1Char('+')) && !b.startsWith(QLatin1Char('+')))
        return na > nb ? 1 : (na < nb ? -1 : 0);
    // The text comparison is case-sensitive by UTF-16 code units. An empty part is smaller than
    // any other, so "2.4" is not newer than "2.4.8".
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

bool TUpdate::IsNewerVersion(const QString& newest, const QString& running)
{
    const QStringList n = newest.split(QLatin1Char('.')), r = running.split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i) {
        const int c = CompareVersionPart(n.value(i), r.value(i));
        if (c != 0)
            return c > 0;
    }
    return false;
}

// Outside quotes, each comma or whitespace ends an entry, and a run of them yields no empty
// entries. Inside quotes everything is kept, and a doubled quote gives one quote character. An
// empty quoted pair still yields an entry through `had`: `a, "b c",""` gives "a", "b c" and "".
QStringList TUpdate::KommaListe(const QString& text)
{
    QStringList out;
    QString cur;
    bool quoted = false, had = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            had = true;
        } else if (c == QLatin1Char(',') || c.isSpace()) {
            if (had || !cur.isEmpty())
                out << cur;
            cur.clear();
            had = false;
        } else {
            cur += c;
            had = true;
        }
    }
    if (had || !cur.isEmpty())
        out << cur;
    return out;
}

TVersionInfo TUpdate::LiesVersionsdatei(const QByteArray& bytes)
{
    TIniFile ini{QString()};
    // Each entry becomes its own ini line, so "[files] Progfile=x" turns into a section header and
    // a key line.
    ini.SetText(KommaListe(QString::fromUtf8(bytes)).join(QLatin1Char('\n')));
    TVersionInfo v;
    // A missing version stays "---", which sorts as text below any digit and so never counts as
    // newer.
    v.Programm = ini.ReadString(QStringLiteral("version"), QStringLiteral("Programm"), QStringLiteral("---"));
    v.Progfile = ini.ReadString(QStringLiteral("files"), QStringLiteral("Progfile"), QString());
    v.datafile = ini.ReadString(QStringLiteral("files"), QStringLiteral("datafile"), QString());
    bool ok = false;
    const qint64 size = ini.ReadString(QStringLiteral("files"), QStringLiteral("Progsize"), QString()).toLongLong(&ok);
    // A missing, unparsable or negative size becomes -1, which makes LadeHerunter refuse the
    // download.
    v.Progsize = ok && size >= 0 ? size : -1;
    const QString sha = ini.ReadString(QStringLiteral("files"), QStringLiteral("Progsha256"), QString()).trimmed().toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // After trimming and lowering, only exactly 64 hex digits are kept; anything else leaves the
    // hash empty, which also blocks the download.
    v.Progsha256 = hex.match(sha).hasMatch() ? sha : QString();
    QStringList zeilen;
    for (const QString& key : ini.ReadSection(QStringLiteral("info")))
        zeilen << key + QLatin1Char('=') + ini.ReadString(QStringLiteral("info"), key, QString());
    v.Info = zeilen.join(QLatin1Char('\n'));
    return v;
}

void TUpdate::CheckUpdateAvail(std::function<void(int)> fertig)
{
    // Cleared first, so a failed check never leaves an older name, size or hash for LadeHerunter.
    m_info = TVersionInfo();
    if (m_base.isEmpty()) {
        fertig(-1);
        return;
    }
    QNetworkRequest request{QUrl(m_base + QStringLiteral("version2.cfg"))};
    // m_timeout is 15000 ms unless SetTimeoutMs changed it. Qt aborts the transfer when no data
    // moves for that long, which ends in the error branch.
    request.setTransferTimeout(m_timeout);
    QNetworkReply* reply = m_netz.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, fertig = std::move(fertig)] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            fertig(-1);
            return;
        }
        m_info = LiesVersionsdatei(reply->readAll());
        fertig(IsNewerVersion(m_info.Programm, cProgrammVersion) ? 1 : 0);
    });
}

QString TUpdate::Geschwindigkeit(qint64 bytes, qint64 ms)
{
    // Bytes per millisecond equal kilobytes per second: 5000 bytes in 2000 ms give "2,5 kB/s". A
    // time of zero or less gives "0,0 kB/s".
    const double kbs = ms > 0 ? static_cast<double>(bytes) / static_cast<double>(ms) : 0.0;
    return QLocale(QLocale::German).toString(kbs, 'f', 1) + QStringLiteral(" kB/s");
}

void TUpdate::LadeHerunter(const QString& ordner, std::function<void(const QString&, const QString&)> fertig,
                           TFortschritt fortschritt)
{
    // A name from the server is only a name: no folder of it reaches ours.
    const QString name = DateinameVonAussen(m_info.Progfile);
    if (name.isEmpty()) {
        fertig(QString(), QStringLiteral("Die Versionsdatei nennt keine Programmdatei."));
        return;
    }
    if (m_info.Progsize < 0 || m_info.Progsha256.isEmpty()) {
        fertig(QString(), QStringLiteral("Die Versionsdatei nennt keine Größe und Prüfsumme; die Programmdatei wird nicht geladen."));
        return;
    }
    // Percent-encoding the whole name, slashes included, keeps it a single path segment after the
    // base.
    QNetworkRequest request{QUrl(m_base + QString::fromLatin1(QUrl::toPercentEncoding(name)))};
    request.setTransferTimeout(m_timeout);
    QNetworkReply* reply = m_netz.get(request);
    const qint64 groesse = m_info.Progsize;
    QElapsedTimer uhr;
    uhr.start();
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, groesse, uhr, fortschritt = std::move(fortschritt)](qint64 empfangen, qint64 gesamt) {
                // More bytes than announced aborts the reply; the finished handler then sees an
                // error and reports it.
                if (empfangen > groesse) {
                    reply->abort();
                    return;
                }
                if (fortschritt)
                    fortschritt(empfangen, gesamt > 0 ? gesamt : groesse, Geschwindigkeit(empfangen, uhr.elapsed()));
            });
    connect(reply, &QNetworkReply::finished, this, [this, reply, ordner, name, fertig = std::move(fertig)] {
        reply->deleteLater();
        const QByteArray daten = reply->readAll();
        if (reply->error() != QNetworkReply::NoError) {
            fertig(QString(), QStringLiteral("Ein Fehler ist aufgetreten\r>>%1<<").arg(reply->errorString()));
            return;
        }
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex());
        // Both the exact size and the lower-case hex SHA-256 must match what LiesVersionsdatei
        // stored.
        if (daten.size() != m_info.Progsize || sha != m_info.Progsha256) {
            fertig(QString(), QStringLiteral("Die geladene Programmdatei hat nicht die angegebene Größe oder Prüfsumme und wurde verworfen."));
            return;
        }
        const QString pfad = QDir(ordner).filePath(name);
        QSaveFile f(pfad);
        // QSaveFile replaces the target only on commit, so a failed open, short write or failed
        // commit leaves an existing file of that name unchanged.
        if (!f.open(QIODevice::WriteOnly) || f.write(daten) != daten.size() || !f.commit()) {
            fertig(QString(), QStringLiteral("Die Programmdatei kann nicht gespeichert werden: %1").arg(pfad));
            return;
        }
        fertig(pfad, QString());
    });
}
