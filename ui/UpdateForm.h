#pragma once
// The window "Update quarnlog": the running and the offered version, what is
// new (plain text), and, once fetched, the installer file with its size and
// SHA-256 for the package manager. Nothing is ever started from here: the
// crew member installs the file.
//
//   ShowUpdateView(mainWindow)   opens it modally and checks at once
//
// A version file without size and checksum, or a file that does not match
// them, leaves nothing behind and says so under the versions. While the file
// comes, the bar under the versions shows the bytes received of all
// ("1.024 von 4.096 Bytes") and "Installieren" the speed ("12,8 kB/s").

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TUpdate;

class TUpdateForm : public QDialog {
    Q_OBJECT
public:
    // updateBase: the update folder's address ending in "/"; empty: the settings'.
    explicit TUpdateForm(QWidget* parent = nullptr, const QString& updateBase = QString());
    ~TUpdateForm() override;

    // Asks the server; calls back with 1 (newer), 0 or -1. Never blocks.
    void CheckUpdateAvail(std::function<void(int)> fertig = {});
    // Checks and, with a newer version, fetches the installer into the temp
    // folder; `fertig` gets the stored file's path (empty when none).
    void UpdateQuarn(std::function<void(const QString&)> fertig = {});

    // Controls, for tests.
    QLabel* Label(const QString& name) const;
    QPlainTextEdit* InfoPanel() const { return m_info; }
    QProgressBar* GlobalProgress() const { return m_global; }
    // While the installer comes: bytes received of all, and the speed
    // gauge (kB/s divided by 100, so 10 MB/s fill it).
    QProgressBar* Downloadprogress() const { return m_downloadBalken; }
    QProgressBar* Gauge() const { return m_gauge; }
    // The gauge's value for a speed text: the number before its first "k",
    // German or with a point, divided by 100; 0 when there is none.
    static double GaugeWert(const QString& geschwindigkeit);
    const QString& Downloadfile() const { return m_datei; }

private:
    void ZeigeVersion();

    std::unique_ptr<TUpdate> m_update;
    QLabel* m_version = nullptr;
    QLabel* m_neu = nullptr;
    QLabel* m_groesse = nullptr;
    QLabel* m_sha = nullptr;
    QLabel* m_download = nullptr;
    QLabel* m_fehler = nullptr;
    QPlainTextEdit* m_info = nullptr;
    QProgressBar* m_global = nullptr;
    QProgressBar* m_downloadBalken = nullptr;
    QProgressBar* m_gauge = nullptr;
    QPushButton* m_start = nullptr;
    QString m_datei;
    bool m_laeuft = false;
};

// Opens the update window modally; it checks at once and fetches a newer
// version. updateBase as for the window; empty: the settings'.
void ShowUpdateView(QWidget* parent, const QString& updateBase = QString());

// The check a second after start-up: before [Start] NextCheckUpdate it does
// not ask the server and counts -1. With a newer version it asks
// "Update <version>"; yes shows the window, which fetches the file (next
// check in 5 days), no waits 20 days; no newer version: 20 days; no answer:
// tomorrow. `fertig` gets 1, 0 or -1 (the main window asks for the layover
// check unless 1). Never blocks.
void PruefeUpdateBeimStart(QWidget* parent, std::function<void(int)> fertig = {}, const QString& updateBase = QString());
