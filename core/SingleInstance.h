#pragma once
// Only one instance of the program works on a program folder's data. The
// first instance holds a lock file in the program folder and listens on a
// local socket; a later start finds the lock, asks the running instance to
// come forward and ends without touching any file.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // programmOrdner: the folder whose data the instance guards.
    explicit TSingleInstance(const QString& programmOrdner, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is the first instance; it then listens for later starts.
    bool IsFirst();
    // Asks the running instance to come forward; false when it could not be reached.
    bool ActivateRunning(int timeoutMs = 3000);

    QString ServerName() const { return m_serverName; }

Q_SIGNALS:
    // A later start asked this instance to come forward.
    void ActivationRequested();

private:
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
