/*
 * Keeps named values in the system keychain under one service name through QtKeychain jobs. Each
 * call starts an asynchronous job that deletes itself when finished, with the insecure fallback
 * switched off.
 */
#include "online/TokenStore.h"

#include <qt6keychain/keychain.h>

TKeychainTokenStore::TKeychainTokenStore(QString service)
    : m_service(std::move(service))
{
}

void TKeychainTokenStore::Schreibe(const QString& name, const QString& wert)
{
    // Writing and deleting do not wait and do not report the outcome to the caller.
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    job->setTextData(wert);
    job->start();
}

void TKeychainTokenStore::Loesche(const QString& name)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    job->start();
}

void TKeychainTokenStore::Lies(const QString& name, std::function<void(const QString&)> fertig)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    // fertig runs when the job finishes, through the event loop. Any error passes an empty string.
    QObject::connect(job, &QKeychain::Job::finished, job, [fertig = std::move(fertig)](QKeychain::Job* j) {
        // The cast holds because the slot is connected only to this ReadPasswordJob.
        auto* lesen = static_cast<QKeychain::ReadPasswordJob*>(j);
        fertig(lesen->error() == QKeychain::NoError ? lesen->textData() : QString());
    });
    job->start();
}
