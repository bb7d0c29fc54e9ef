#pragma once
// A small client of the Google calendar REST interface (v3) on QtNetwork:
// the calendar list, the events of a period, adding and deleting events.
// It signs in through the OAuth2 code grant of TOAuth2AuthenticatorLH with
// its listener on 127.0.0.1 at [Google] CallbackPort (8888), in the system
// browser; the tokens live in the token store (the keyring), never in the
// settings file. Key, client id and secret are settings the user fills in.
//
//   GET    {ApiURL}/users/me/calendarList?pageToken=...
//   GET    {ApiURL}/calendars/{id}/events?timeMin=2021-07-01T00:00:00Z&timeMax=...&maxResults=250
//   POST   {ApiURL}/calendars/{id}/events            {"summary":...,"colorId":"9",...}
//   DELETE {ApiURL}/calendars/{id}/events/{eventId}   (an event gone already counts as deleted)
//
// Lists are read page by page to the end (nextPageToken). Every call waits
// for its answer while the window goes on processing events. A refused token
// (401) is refreshed once and the call repeated; what still fails throws
// EQuarnException with a German message that names the HTTP status.

#include "core/DateTime.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class ITokenStore;
class TOAuth2AuthenticatorLH;

struct TGoogleKalenderEintrag {
    QString id;
    QString summary;
};

struct TGoogleTermin {
    QString id;
    QString summary;
    QString colorId;
    QString start;   // "2021-07-01T09:05:00+02:00", or "2021-07-01" for a whole day
};

class TGoogleKalender : public QObject {
    Q_OBJECT
public:
    // The store is not owned; it must outlive the client.
    explicit TGoogleKalender(ITokenStore* store, QObject* parent = nullptr);
    ~TGoogleKalender() override;

    // Addresses, key, client and port from [Google].
    static std::unique_ptr<TGoogleKalender> AusEinstellungen(ITokenStore* store);

    static const QString Scope;

    QString ApiURL;
    QString ApiKey;
    // Opens the sign-in address in a browser; false when none could be opened.
    std::function<bool(const QUrl&)> BrowserOeffnen;
    // How long a sign-in is awaited.
    int AnmeldeWarteMs = 5 * 60 * 1000;

    TOAuth2AuthenticatorLH& Auth() { return *m_auth; }

    // Reads the refresh token kept in the store.
    void LadeTokens();
    // An access token that has not run out.
    bool TokenGueltig() const;
    // A new access token through the refresh token; false without one or
    // when the server refuses it.
    bool Auffrischen();
    // The sign-in in the browser; false when it was refused or not finished.
    bool Anmelden();
    // Valid tokens by the test, a refresh and, last, the sign-in (the order
    // of the calendar component); false when none of them gave a token.
    bool Verbinden();

    QList<TGoogleKalenderEintrag> Kalender();
    // The events that touch the UTC period.
    QList<TGoogleTermin> Termine(const QString& kalenderId, TDateTime vonUTC, TDateTime bisUTC);
    void Fuege(const QString& kalenderId, const QJsonObject& termin);
    void Loesche(const QString& kalenderId, const QString& terminId);

private:
    QJsonObject Anfrage(const QByteArray& methode, const QString& pfad, const QList<QPair<QString, QString>>& query,
                        const QByteArray& body = {});
    QUrl Adresse(const QString& pfad, const QList<QPair<QString, QString>>& query) const;

    std::unique_ptr<TOAuth2AuthenticatorLH> m_auth;
    ITokenStore* m_store;
};
