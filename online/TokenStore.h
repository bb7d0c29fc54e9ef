#pragma once
// Where the OAuth2 tokens live between runs: the system's keyring, nowhere
// else. There is no file fallback: without a keyring the crew member simply
// signs in again. Tests use TSpeicherTokenStore, which keeps them in memory.

#include <QHash>
#include <QString>

#include <functional>

class ITokenStore {
public:
    virtual ~ITokenStore() = default;
    virtual void Schreibe(const QString& name, const QString& wert) = 0;
    virtual void Loesche(const QString& name) = 0;
    // Calls back with the stored value, or an empty text when there is none.
    virtual void Lies(const QString& name, std::function<void(const QString&)> fertig) = 0;
};

class TSpeicherTokenStore : public ITokenStore {
public:
    void Schreibe(const QString& name, const QString& wert) override { m_werte.insert(name, wert); }
    void Loesche(const QString& name) override { m_werte.remove(name); }
    void Lies(const QString& name, std::function<void(const QString&)> fertig) override { fertig(m_werte.value(name)); }

private:
    QHash<QString, QString> m_werte;
};

// The keyring through qtkeychain; the service name keeps our entries apart.
class TKeychainTokenStore : public ITokenStore {
public:
    explicit TKeychainTokenStore(QString service = QStringLiteral("Quarnlog Crew-API"));
    void Schreibe(const QString& name, const QString& wert) override;
    void Loesche(const QString& name) override;
    void Lies(const QString& name, std::function<void(const QString&)> fertig) override;

private:
    QString m_service;
};
