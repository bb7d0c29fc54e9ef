/*
 * Talks to the Google calendar REST interface. Each request goes through Anfrage, which adds the
 * key, attaches the access token, waits on a nested event loop and turns failures into
 * EQuarnException. Verbinden tries the current access token, then a refresh token loaded from the
 * store, then a browser sign-in. Kalender and Termine follow nextPageToken page by page, bounded
 * by cMaxSeiten.
 */
#include "online/GoogleKalender.h"

#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "online/TokenStore.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

const QString TGoogleKalender::Scope = QStringLiteral("https://www.googleapis.com/auth/calendar");

namespace {

// The same name serves as the store's key and as the JSON field of the token answer.
const QString cRefreshName = QStringLiteral("refresh_token");
// A server that keeps handing out page tokens must not hold the run forever.
constexpr int cMaxSeiten = 1000;

// State shared with the store's callback; the shared_ptr and the QPointer mean an answer arriving
// after LadeTokens has returned writes into live memory and quits no loop.
struct TGelesen {
    bool fertig = false;
    QString wert;
    QPointer<QEventLoop> loop;
};

// One finished reply: the HTTP status (0 when no HTTP answer came), Qt's error text and the body.
struct TAntwort {
    int status = 0;
    QString fehlerText;
    QByteArray daten;
};

// Blocks in a nested event loop until the reply finishes, so other events keep being processed
// meanwhile; the reply is released through deleteLater once its data is read.
TAntwort Warte(QNetworkReply* reply)
{
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    TAntwort a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.fehlerText = reply->errorString();
    a.daten = reply->readAll();
    reply->deleteLater();
    return a;
}

// Percent-encodes every character outside the unreserved set, so the value fits into a query or a
// path segment; for example, an id containing "@" gets %40.
QString Enc(const QString& v)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

// Gives the form that timeMin and timeMax need, such as 2021-07-01T00:00:00Z; the time passed in
// is taken as already being UTC.
QString Rfc3339(TDateTime utc)
{
    return FormatDateTime(QStringLiteral("yyyy-mm-dd"), utc) + QLatin1Char('T') + FormatDateTime(QStringLiteral("hh:nn:ss"), utc)
           + QLatin1Char('Z');
}

// The server's own words, when it sent any.
QString ServerText(const QByteArray& daten)
{
    // Reads two error shapes: an object carrying a message, or a string code with an optional
    // error_description, where the code itself is used when the description is missing.
    const QJsonObject o = QJsonDocument::fromJson(daten).object();
    const QJsonValue e = o.value(QStringLiteral("error"));
    if (e.isObject())
        return e.toObject().value(QStringLiteral("message")).toString();
    if (e.isString())
        return o.value(QStringLiteral("error_description")).toString(e.toString());
    return {};
}

// Status 0 means no HTTP answer came, so Qt's error text is used; otherwise the server's text, if
// any, is appended after a colon.
QString FehlerText(const TAntwort& a)
{
    const QString grund = ServerText(a.daten);
    const QString zusatz = grund.isEmpty() ? QString() : QStringLiteral(": ") + grund;
    switch (a.status) {
    case 0: return QStringLiteral("Der Google-Kalender ist nicht erreichbar: ") + a.fehlerText;
    case 401:
        return QStringLiteral("Google hat die Anmeldung abgelehnt (HTTP 401)%1. Beim nächsten Export bitte neu anmelden.")
            .arg(zusatz);
    case 403: return QStringLiteral("Google verweigert den Zugriff auf den Kalender (HTTP 403)%1.").arg(zusatz);
    default: return QStringLiteral("Der Google-Kalender hat die Anfrage abgelehnt (HTTP %1)%2.").arg(a.status).arg(zusatz);
    }
}

}   // namespace

// The authenticator is owned by the client; the store is handed to it and also kept for
// LadeTokens.
TGoogleKalender::TGoogleKalender(ITokenStore* store, QObject* parent)
    : QObject(parent)
    , m_auth(std::make_unique<TOAuth2AuthenticatorLH>(store))
    , m_store(store)
{
    m_auth->BasicAuth = false;
    // The calendar signs in on its own, in the system browser (Verbinden).
    m_auth->AnmeldungBeiBedarf = false;
    m_auth->Scope = Scope;
}

TGoogleKalender::~TGoogleKalender() = default;

std::unique_ptr<TGoogleKalender> TGoogleKalender::AusEinstellungen(ITokenStore* store)
{
    const auto& g = Einstellungen().Google;
    auto k = std::make_unique<TGoogleKalender>(store);
    k->ApiURL = g.ApiURL;
    k->ApiKey = g.ApiKey;
    TOAuth2AuthenticatorLH& a = k->Auth();
    a.AuthorizationEndpoint = g.AuthURL;
    a.TokenEndpoint = g.TokenURL;
    a.ClientId = g.ClientId;
    a.ClientSecret = g.ClientSecret;
    a.CallbackPort = g.CallbackPort;
    a.RedirectionEndpoint = QStringLiteral("http://127.0.0.1:%1").arg(g.CallbackPort);
    a.ApiBase = g.ApiURL;
    return k;
}

void TGoogleKalender::LadeTokens()
{
    if (!m_store)
        return;
    // The keyring may answer late, after the wait has given up.
    auto gelesen = std::make_shared<TGelesen>();
    QEventLoop loop;
    gelesen->loop = &loop;
    // The callback may run synchronously inside Lies; in that case fertig is already set and the
    // wait is skipped.
    m_store->Lies(cRefreshName, [gelesen](const QString& t) {
        gelesen->wert = t;
        gelesen->fertig = true;
        if (gelesen->loop)
            gelesen->loop->quit();
    });
    if (!gelesen->fertig) {
        // A keyring that does not answer counts as an empty one.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    gelesen->loop = nullptr;
    // A refresh token that is already held is kept. The stored one is fed in as if it were a token
    // answer, so the authenticator takes it over the usual way.
    if (!gelesen->wert.isEmpty() && m_auth->RefreshToken().isEmpty())
        m_auth->TokenAntwortAuswerten(QJsonDocument(QJsonObject{{cRefreshName, gelesen->wert}}).toJson());
}

bool TGoogleKalender::TokenGueltig() const
{
    if (m_auth->AccessToken().isEmpty())
        return false;
    const TDateTime ablauf = m_auth->AccessTokenExpiry();
    // An expiry of 0 counts as unknown and so as valid. Otherwise at least 60 seconds (60/86400 of
    // a day) must be left, so a token that runs out in 30 s counts as expired.
    return ablauf == 0 || ablauf > Clock::NowUTC() + 60.0 / 86400.0;
}

bool TGoogleKalender::Auffrischen()
{
    if (m_auth->RefreshToken().isEmpty() || m_auth->TokenEndpoint.isEmpty())
        return false;
    QNetworkRequest request{QUrl(m_auth->TokenEndpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(60000);
    const QString form = QStringLiteral("grant_type=refresh_token&refresh_token=") + Enc(m_auth->RefreshToken())
                         + QStringLiteral("&client_id=") + Enc(m_auth->ClientId) + QStringLiteral("&client_secret=")
                         + Enc(m_auth->ClientSecret);
    const TAntwort a = Warte(m_auth->Netz().post(request, form.toLatin1()));
    if (a.status != 200)
        return false;
    // The old access token is cleared first, so an answer without a new one makes TokenGueltig
    // report false rather than trust the stale token.
    m_auth->SetAccessToken(QString());
    m_auth->TokenAntwortAuswerten(a.daten);
    return TokenGueltig();
}

bool TGoogleKalender::Anmelden()
{
    TOAuth2AuthenticatorLH& a = *m_auth;
    // A fresh verifier and a running listener are needed before the authorization address is built
    // from them.
    a.NeuerVerifier();
    a.SetupServer();
    // "offline" and "consent" make the server hand out a refresh token, so
    // the next export needs no browser.
    const QUrl adresse(a.BuildAuthURI() + QStringLiteral("&access_type=offline&prompt=consent"));
    // The listener is closed on every way out, here before the throw.
    if (!BrowserOeffnen || !BrowserOeffnen(adresse)) {
        a.ServerSchliessen();
        throw EQuarnException(QStringLiteral("Für die Anmeldung bei Google kann kein Browser geöffnet werden."));
    }
    auto erledigt = [&a] {
        const int s = a.Serverstatus();
        return s == TOAuth2AuthenticatorLH::OhneCode || s == TOAuth2AuthenticatorLH::CodeErhalten;
    };
    // The wait ends on either final server status, with or without a code, or on the timeout; the
    // token check afterwards decides the result.
    if (!erledigt()) {
        QEventLoop loop;
        connect(&a, &TOAuth2AuthenticatorLH::StatusGeaendert, &loop, [&loop, &erledigt] {
            if (erledigt())
                loop.quit();
        });
        QTimer::singleShot(AnmeldeWarteMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    a.ServerSchliessen();
    return TokenGueltig();
}

bool TGoogleKalender::Verbinden()
{
    // The order keeps costs down: a usable token costs nothing, a refresh needs no browser, and
    // only then is the user asked to sign in.
    if (TokenGueltig())
        return true;
    if (m_auth->RefreshToken().isEmpty())
        LadeTokens();
    if (Auffrischen())
        return true;
    return Anmelden();
}

QUrl TGoogleKalender::Adresse(const QString& pfad, const QList<QPair<QString, QString>>& query) const
{
    // The key is appended after the caller's parameters, and names and values are percent-encoded
    // so that StrictMode parsing accepts the text, for example
    // ?timeMin=2021-07-01T00%3A00%3A00Z&key=....
    QList<QPair<QString, QString>> alle = query;
    if (!ApiKey.isEmpty())
        alle << qMakePair(QStringLiteral("key"), ApiKey);
    QString text = ApiURL + pfad;
    for (int i = 0; i < alle.size(); ++i)
        text += (i == 0 ? QLatin1Char('?') : QLatin1Char('&')) + Enc(alle[i].first) + QLatin1Char('=') + Enc(alle[i].second);
    return QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
}

QJsonObject TGoogleKalender::Anfrage(const QByteArray& methode, const QString& pfad,
                                     const QList<QPair<QString, QString>>& query, const QByteArray& body)
{
    // Only the first attempt may be repeated, after a 401 and a successful refresh, so the loop
    // runs at most twice.
    for (int versuch = 0;; ++versuch) {
        QNetworkRequest request(Adresse(pfad, query));
        request.setTransferTimeout(60000);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // The token goes to the calendar host alone.
        if (!m_auth->AuthenticateRequest(request))
            throw EQuarnException(QStringLiteral("Für den Google-Kalender fehlt die Anmeldung."));
        // GET and DELETE have their own calls; any other verb, such as POST, is sent as a custom
        // request carrying the body.
        QNetworkReply* reply = methode == "GET"      ? m_auth->Netz().get(request)
                               : methode == "DELETE" ? m_auth->Netz().deleteResource(request)
                                                     : m_auth->Netz().sendCustomRequest(request, methode, body);
        const TAntwort a = Warte(reply);
        if (a.status == 401 && versuch == 0 && Auffrischen())
            continue;
        if (a.status >= 200 && a.status < 300)
            return QJsonDocument::fromJson(a.daten).object();
        // Deleted meanwhile, by the user or an earlier run that broke off.
        if (methode == "DELETE" && (a.status == 404 || a.status == 410))
            return {};
        // A refused token is dropped so that the next Verbinden does not trust it.
        if (a.status == 401)
            m_auth->SetAccessToken(QString());
        throw EQuarnException(FehlerText(a));
    }
}

QList<TGoogleKalenderEintrag> TGoogleKalender::Kalender()
{
    QList<TGoogleKalenderEintrag> r;
    QString seite;
    // Pages are requested until an answer carries no nextPageToken, at most cMaxSeiten times; the
    // items of all pages are appended in order.
    for (int n = 0; n < cMaxSeiten; ++n) {
        QList<QPair<QString, QString>> query;
        if (!seite.isEmpty())
            query << qMakePair(QStringLiteral("pageToken"), seite);
        const QJsonObject o = Anfrage("GET", QStringLiteral("/users/me/calendarList"), query);
        for (const QJsonValue& v : o.value(QStringLiteral("items")).toArray()) {
            const QJsonObject k = v.toObject();
            r << TGoogleKalenderEintrag{k.value(QStringLiteral("id")).toString(), k.value(QStringLiteral("summary")).toString()};
        }
        seite = o.value(QStringLiteral("nextPageToken")).toString();
        if (seite.isEmpty())
            break;
    }
    return r;
}

QList<TGoogleTermin> TGoogleKalender::Termine(const QString& kalenderId, TDateTime vonUTC, TDateTime bisUTC)
{
    QList<TGoogleTermin> r;
    QString seite;
    const QString pfad = QStringLiteral("/calendars/") + Enc(kalenderId) + QStringLiteral("/events");
    for (int n = 0; n < cMaxSeiten; ++n) {
        // The period and page size are sent again with every page, alongside the token.
        QList<QPair<QString, QString>> query{{QStringLiteral("timeMin"), Rfc3339(vonUTC)},
                                             {QStringLiteral("timeMax"), Rfc3339(bisUTC)},
                                             {QStringLiteral("maxResults"), QStringLiteral("250")}};
        if (!seite.isEmpty())
            query << qMakePair(QStringLiteral("pageToken"), seite);
        const QJsonObject o = Anfrage("GET", pfad, query);
        for (const QJsonValue& v : o.value(QStringLiteral("items")).toArray()) {
            const QJsonObject e = v.toObject();
            const QJsonObject start = e.value(QStringLiteral("start")).toObject();
            r << TGoogleTermin{e.value(QStringLiteral("id")).toString(), e.value(QStringLiteral("summary")).toString(),
                               e.value(QStringLiteral("colorId")).toString(),
                               start.value(QStringLiteral("dateTime")).toString(start.value(QStringLiteral("date")).toString())};
        }
        seite = o.value(QStringLiteral("nextPageToken")).toString();
        if (seite.isEmpty())
            break;
    }
    return r;
}

void TGoogleKalender::Fuege(const QString& kalenderId, const QJsonObject& termin)
{
    // The created event returned in the answer is not used.
    Anfrage("POST", QStringLiteral("/calendars/") + Enc(kalenderId) + QStringLiteral("/events"), {},
            QJsonDocument(termin).toJson(QJsonDocument::Compact));
}

void TGoogleKalender::Loesche(const QString& kalenderId, const QString& terminId)
{
    // An event that is already missing (404 or 410) ends without an error, through Anfrage.
    Anfrage("DELETE", QStringLiteral("/calendars/") + Enc(kalenderId) + QStringLiteral("/events/") + Enc(terminId), {});
}
