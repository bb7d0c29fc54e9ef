/*
 * Decides whether this process is the first to work on a program folder, using a lock file in that
 * folder, and lets later starts reach the first one over a local socket. The lock path and the
 * socket name both come from the canonical folder path, so every start on the same folder meets
 * the same lock and server. The first instance calls IsFirst, which takes the lock and starts
 * listening. A later start, whose IsFirst returns false, calls ActivateRunning; the listener turns
 * its message into ActivationRequested.
 */
#include "core/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kActivate = "ACTIVATE\n";

QString CanonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}
}

TSingleInstance::TSingleInstance(const QString& programmOrdner, QObject* parent)
    : QObject(parent)
{
    const QString folder = CanonicalFolder(programmOrdner);
    // Sixteen hex characters of the path's SHA-1 give a short socket name without path characters,
    // one per folder.
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_serverName = QStringLiteral("quarnlog-") + QString::fromLatin1(hash);
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("quarnlog.lock")));
    m_lock->setStaleLockTime(0);   // only a dead owner makes the lock stale
}

TSingleInstance::~TSingleInstance()
{
    if (m_server)
        m_server->close();
}

bool TSingleInstance::IsFirst()
{
    if (m_server)
        return true;
    // tryLock(0) gives up at once; only LockFailedError (another live holder) makes this start a
    // later one.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        // The lock cannot be written (a read-only folder): nothing to guard
        // against, the start goes on and reports the folder itself.
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_serverName);   // a socket left by a crashed run
    if (!m_server->listen(m_serverName))
        return true;   // still the first; later starts just cannot reach it
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only data beginning with the activation line counts; the socket is closed either
                // way, and its disconnected signal deletes it.
                if (socket->readAll().startsWith(kActivate))
                    Q_EMIT ActivationRequested();
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool TSingleInstance::ActivateRunning(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}
