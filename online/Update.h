#pragma once
// The program's update check: the version file "version2.cfg" of the update
// server, read as ini text after splitting it like a comma list:
//
//   [version] Programm=2.4.10
//   [files]   Progfile=quarnlog-2.4.10.deb  Progsize=1234  Progsha256=9f86d0...
//   [info]    "1=Neue Auswertung, schneller Import"
//
// Versions compare by their first three dot parts, numbers as numbers and
// anything else as text: against 2.4.8, "2.4.10" and "2.4.8b" are newer,
// "2.4.8.1" is not.
//
// Nothing downloaded is ever started. The file is fetched only when the
// version file names its size and SHA-256, and kept (in the given folder,
// under its bare name) only when both match; the crew member installs it with
// the package manager.

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <functional>

struct TVersionInfo {
    QString Programm = QStringLiteral("---");
    QString Progfile, datafile;
    qint64 Progsize = -1;
    QString Progsha256;   // lower case hex
    QString Info;         // "key=value" lines, plain text
};

class TUpdate : public QObject {
public:
    static const QString cProgrammVersion;

    // The base of the update folder, ending in "/"; from the settings by default.
    explicit TUpdate(QString updateBase = QString(), QObject* parent = nullptr);

    static int CompareVersionPart(const QString& a, const QString& b);
    static bool IsNewerVersion(const QString& newest, const QString& running);
    // Entries separated by commas, blanks and line breaks; quotes keep them together.
    static QStringList KommaListe(const QString& text);
    static TVersionInfo LiesVersionsdatei(const QByteArray& bytes);

    // Calls back with 1 (newer), 0 (not newer) or -1 (no answer within 15 s,
    // or unreadable); never blocks.
    void CheckUpdateAvail(std::function<void(int)> fertig);
    const TVersionInfo& Version() const { return m_info; }

    // While the file comes: bytes received, bytes in all (the announced
    // size when the server names none) and the speed text ("12,5 kB/s").
    using TFortschritt = std::function<void(qint64 empfangen, qint64 gesamt, const QString& geschwindigkeit)>;

    // Fetches Version().Progfile into `ordner`; calls back with the stored
    // file's path, or an empty path and a German reason.
    void LadeHerunter(const QString& ordner, std::function<void(const QString& datei, const QString& fehler)> fertig,
                      TFortschritt fortschritt = {});

    // The speed of `bytes` in `ms` milliseconds in kilobytes (1000 bytes) per
    // second with one decimal, German: 12800 bytes in 1000 ms give "12,8 kB/s".
    static QString Geschwindigkeit(qint64 bytes, qint64 ms);

    void SetTimeoutMs(int ms) { m_timeout = ms; }

private:
    QString m_base;
    QNetworkAccessManager m_netz;
    TVersionInfo m_info;
    int m_timeout = 15000;
};
