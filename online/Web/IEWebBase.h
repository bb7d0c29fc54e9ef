#pragma once
// The browser access over Qt WebEngine: navigate and wait until the page
// has loaded, download through the network with the browser's cookies,
// save the loaded page, and walk a page (loaded or saved) for a parser.
//
//   auto web = std::make_shared<TIEWebBase>(view);   the online window's visible browser
//   web->Navigate(url)      true when the page arrived; a page showing
//                           "Zeichenkombination" (a captcha) keeps the wait
//                           going until the user has answered it
//   web->SaveHtml(f, false) the visible text of the page's last BODY or PRE
//   web->Download(url, f)   f replaced only when the download arrived
//   web->Anmelden()         its own sign-in, by [Online] Via: the gateway's
//                           form and then the portal through the gateway's
//                           single sign-on (4), else the portal's own form;
//                           the password is typed for each sign-in and goes
//                           only into a page of the portal or gateway host
//
// Waits are event loops that the load's signals or StopLoading end; there
// is no time-out: a page that never completes waits until the user stops.
// An address that cannot load (no scheme or no host, as from a host setting
// left empty) fails at once with its reason.
// Saved page texts are UTF-8 with a byte-order mark, so that no character
// of a page is lost. GUI thread only.

#include "online/MyIEParser.h"
#include "online/WebInterface.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <optional>

class QEventLoop;
class QJsonObject;
class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkReply;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineView;

class TIEWebBase;

// The script that puts the values into the INPUT fields of those names and
// clicks the element named `klick` (none when empty); values as JSON literals,
// so no quote or backslash of a password can end them.
QString FormularSkript(const QJsonObject& werte, const QString& klick);
// Runs a script on the loaded page only when it is on a sign-in host; its
// result, or an invalid value when nothing was run.
QVariant SkriptAufAnmeldeseite(TIEWebBase& web, const QString& skript);

class TIEWebBase : public QObject, public IWebInterface {
    Q_OBJECT
public:
    // Over the given browser (not owned); without one over a page of its
    // own that nobody sees (the page parsers' way to a loaded document).
    explicit TIEWebBase(QWebEngineView* aIEWeb = nullptr, QObject* parent = nullptr);
    ~TIEWebBase() override;

    // Signs in on its own (see above); true when the page the sent form
    // brings has loaded. Under the gateway (Via 4) Abmelden loads the
    // gateway's sign-out page; otherwise it does nothing.
    bool Anmelden() override;
    void Abmelden() override;
    bool IsConnected() override { return true; }
    bool Navigate(const QString& aUrl) override;
    bool Download(const QString& aUrl, const QString& aFileName) override;
    std::vector<TElementInfo> WebALL() override;
    std::vector<TElementInfo> ParserALL() override { return FIEParser.All(); }
    void Parse(const QString& aFileName) override;
    bool SaveHtml(const QString& aFileName, bool aAll) override;
    void StopLoading() override;
    void SetOnParseElement(TNotifyParseElement aCallback) override { FOnParseElement = std::move(aCallback); }
    void LoadFile(const QString& aFilename) override;
    void DoConnected() override {}
    bool GetLoading() const override { return FLoading; }
    void SetLoading(bool aValue) override;
    bool GetStopped() const override { return FStopped; }
    void SetStopped(bool aValue) override { FStopped = aValue; }
    void WaitLoading() override;
    void SetOnDocLoaded(TNotifyDocLoaded aCallback) override { FOnDocLoaded = std::move(aCallback); }
    QString LadeFehler() const override { return FLadeFehler; }

    // The German reason of a failed load from the browser's error (its
    // QWebEngineLoadingInfo domain and code):
    //   connection refused, DNS, network gone  "keine Verbindung zum Server ..."
    //   Chromium's time-outs (-7, -118)         "Zeitüberschreitung: der Server ... antwortet nicht"
    //   HTTP status 401                         "Der Server ... antwortete mit dem Status 401 ..."
    static QString LadeFehlerText(const QUrl& aUrl, int aDomain, int aCode, const QString& aText);

    bool LoadingOk() const { return FLoadingOk; }
    // The loaded document's source, as the browser gave it last.
    const QString& DocumentSource() const { return FDokument; }
    // Whether the loaded page asks for the characters of a captcha.
    bool CheckCaptcha();
    QWebEnginePage* Page() const { return FPage; }

    // The gateway's sign-in form, then the portal through its single sign-on.
    bool AnmeldenEbase2Go();
    // Fill the loaded sign-in form of the gateway ("username", "password",
    // "btnSubmit", then the wait for the page it brings) or of the crew
    // portal ("userId", "passCode", "transmit", no wait: WarteAufGesendeteSeite
    // follows). False when the page is not on the portal's or gateway's host
    // (nothing is asked or sent) or the password box was cancelled (nothing is
    // sent), with the German reason in aGrund; the gateway's form also without
    // a password field, the portal's form without one counts as signed in
    // already.
    bool LoginEbase2Go(const QString& aUsr);
    bool LoginCrewportal(const QString& aUsr, QString* aGrund = nullptr);
    // Waits for the page that the sign-in form just sent brings, also when its
    // load began (or ended) before the form's script answered; returns at
    // once when no form was sent (a page that needed no sign-in).
    void WarteAufGesendeteSeite();
    // The gateway's user name: "U" and the personnel number without its last
    // character, zeros in front to six characters:
    //   "1234567" -> "U123456"   "12345" -> "U001234"   "1" -> "U000000"
    static QString GatewayBenutzer(const QString& aPkNr);

private:
    void OnLoadStarted();
    void OnLoadFinished(bool ok);
    void OnLoadingChanged(const QWebEngineLoadingInfo& aInfo);
    void OnDocumentComplete(const QUrl& url, const QString& html);
    void DownloadFertig(QNetworkReply* reply);
    void Beenden();
    // The names of the loaded page's INPUT fields in page order; none when
    // the page is not on a sign-in host.
    std::optional<QStringList> Anmeldefelder();
    bool SendeFormular(const QJsonObject& werte, const QString& klick);

    QWebEnginePage* FPage = nullptr;
    QNetworkAccessManager* FNetz = nullptr;
    QNetworkCookieJar* FKekse = nullptr;
    QPointer<QNetworkReply> FDownload;
    QString FDownloadDatei;
    TMyIEParser FIEParser;
    TMyIEParser FSeite;   // the loaded document's elements
    bool FHatDokument = false;
    QString FDokument;
    QString CurUrl;
    QString FLadeFehler;
    bool FLoading = false;
    bool FLoadingOk = false;
    bool FStopped = false;
    quint64 FLadung = 0;   // counts loads, so that a late answer of an old one is ignored
    bool FGesendet = false;   // a sign-in form was sent; its page is awaited
    quint64 FSendeLadung = 0;   // FLadung when it was sent
    QEventLoop* FSchleife = nullptr;
    TNotifyParseElement FOnParseElement;
    TNotifyDocLoaded FOnDocLoaded;
};
