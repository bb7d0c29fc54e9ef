#pragma once
// The OAuth2 authorization-code grant with a proof key (PKCE, S256) for the
// crew REST API. SetupServer opens a listener on 127.0.0.1 (never another
// interface) at the callback port; BuildAuthURI gives the address the crew
// member signs in at; the authorization server redirects the browser to the
// listener, which takes the code only together with the `state` it was sent
// with, exchanges it for the token and sets the status to 2.
//
// Worked example: a verifier of 43 characters of [0-9A-Za-z] (the least
// RFC 7636 allows) has a 43-character challenge without "=", "+" or "/"; the
// address ends "&code_challenge_method=S256". A state serves one code: once
// the listener took a code, the same redirect is refused and the next
// address carries a new state.
//
// Token answer: {"access_token":"a","expires_in":3600} sets the expiry an hour
// after the answer; "expires_in" -1 or "x" clears it (0); missing leaves it.
//
// An API request without a token signs in first (AuthenticateRequest): the
// window "OAuth Web-Login" shows a fresh authorization address; a page title
// "Success code=4711" gives the code 4711 and closes it, and so does the
// listener's answer page (title "quarnlog") once the listener has taken the
// code. Then the token request runs and the request goes out with the token.
// With ExternalBrowser the system browser gets the address instead; the
// request goes without a token, and the listener's token serves the next one.
// The window is shown on the thread that owns the windows, whichever thread
// asks.
//
// The client secret and the tokens are never written to a log or a settings
// file; the tokens live here and in the token store (the system keyring).

#include "core/DateTime.h"

#include <QAtomicInt>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

class ITokenStore;
class QTcpSocket;

class TOAuth2AuthenticatorLH : public QObject {
    Q_OBJECT
public:
    enum Status { Listening = 0, OhneCode = 1, CodeErhalten = 2, Erzeugt = 3 };

    // The store is not owned; null keeps the tokens in memory only.
    explicit TOAuth2AuthenticatorLH(ITokenStore* store = nullptr, QObject* parent = nullptr);
    ~TOAuth2AuthenticatorLH() override;

    // The configured instance of the online window: endpoints from the hosts
    // of the settings; "neu" selects the "/dadivu" endpoints (CrewAuthProdNew).
    static std::unique_ptr<TOAuth2AuthenticatorLH> AusEinstellungen(bool neu, ITokenStore* store);

    QString AuthorizationEndpoint, TokenEndpoint, RedirectionEndpoint, ClientId, ClientSecret, Scope;
    // Where BackEndLogout ends the sign-in at the server.
    QString LogoutEndpoint;
    int CallbackPort = 23344;
    // The client's secret goes in a Basic header (true) or in the token
    // request's form (false, for a server such as Google's), never in both.
    bool BasicAuth = true;
    // The host (scheme, host, port as a base address) that alone gets the token.
    QString ApiBase;
    // The sign-in goes to the system browser (BrowserOeffnen) instead of the
    // window "OAuth Web-Login".
    bool ExternalBrowser = false;
    // Opens an address in the system browser; false when none could be opened.
    std::function<bool(const QUrl&)> BrowserOeffnen;
    // Whether a request without a token asks for a sign-in; a client that
    // signs in on its own (the Google calendar) turns it off.
    bool AnmeldungBeiBedarf = true;

    QString GetCodeVerifier();
    QString CodeVerifier() const { return m_codeVerifier; }
    QString State() const { return m_state; }
    static QString RandomCodeString(int n);
    static QString CodeChallenge(const QString& verifier);

    QString BuildUniversalAuthURI(const QString& base);
    QString BuildAuthURI() { return BuildUniversalAuthURI(AuthorizationEndpoint); }
    // Empties the verifier so that the next address gets a new one.
    void NeuerVerifier();

    // Throws EQuarnException when the port cannot be opened.
    void SetupServer();
    quint16 ServerPort() const;
    // Stops listening: the port is open only while a sign-in is awaited.
    void ServerSchliessen();
    int Serverstatus() const { return m_status.loadAcquire(); }

    QString AuthCode() const { return m_authCode; }
    QString AccessToken() const { return m_accessToken; }
    QString RefreshToken() const { return m_refreshToken; }
    TDateTime AccessTokenExpiry() const { return m_expiry; }
    void SetAccessToken(const QString& token);

    // Sends the token request for the current code; `fertig` runs when it has
    // been answered (or failed). Throws when there is no code.
    void GetAccesTokenfromAuthCode(std::function<void()> fertig = {});
    // Reads a token answer (also the tests' way in).
    void TokenAntwortAuswerten(const QByteArray& json);

    // The sign-in in the window "OAuth Web-Login" (or the system browser)
    // with a new verifier: whether it gave an authorization code. Throws
    // EQuarnException when the listener's port cannot be opened or the window
    // cannot be made.
    bool GetAuthCodeLH();
    // A page title of the sign-in window: true when it ends the sign-in
    // (a code in it is taken).
    bool BrowserTitleChanged(const QString& titel);

    // Adds the bearer token when the request goes to the API host; without a
    // token it signs in first (GetAuthCodeLH, then the token request). A
    // request to any other host gets nothing and the result is false, as
    // when no token came.
    bool AuthenticateRequest(QNetworkRequest& request);

    // Ends the sign-in at the server; true when it answered 200.
    bool BackEndLogout();

    QNetworkAccessManager& Netz() { return m_netz; }

Q_SIGNALS:
    void StatusGeaendert(int status);
    void TokenAnfrageFertig();

private:
    bool ZumApiHost(const QUrl& url) const;
    // The listener's own address, which a title shows while it loads.
    bool IstEmpfaengerAdresse(const QString& titel) const;
    void WarteAufToken();
    void Verbindung();
    void Anfrage(QTcpSocket* socket, const QByteArray& kopf);
    static void Antworte(QTcpSocket* socket, const QByteArray& status, const QString& html);
    void SetzeStatus(int status);

    QTcpServer* m_server = nullptr;
    ITokenStore* m_store;
    QNetworkAccessManager m_netz;
    QString m_codeVerifier, m_state, m_authCode, m_accessToken, m_refreshToken;
    TDateTime m_expiry = 0;
    QAtomicInt m_status = Erzeugt;
    bool m_tokenAnfrageLaeuft = false;
};
