/*
 * Runs a QWebEnginePage as a blocking browser: Navigate and Download start work, and WaitLoading
 * spins nested event loops until a handler clears FLoading and calls Beenden. The load handlers
 * share FLoading, FLoadingOk, FLadeFehler and the load counter FLadung. The counter discards stale
 * HTML and tells whether a submitted form's page has begun. A finished page is read as HTML,
 * parsed into FSeite and checked for a captcha before a waiter is released. Downloads use a second
 * network manager whose cookie jar follows the browser's cookie store.
 */
#include "online/Web/IEWebBase.h"

#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "online/OnlineWeb.h"
#include "online/Passwortunit.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcWeb, "quarn.online.web")

namespace {

// Cookies of the browser, for the downloads made beside it.
class TKeksDose : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // Mirrors each cookie the browser's store adds or removes into this jar, so downloads carry
    // the browser's session.
    void Rein(const QNetworkCookie& c) { insertCookie(c); }
    void Raus(const QNetworkCookie& c) { deleteCookie(c); }
};

// Writes a UTF-8 byte order mark and then the text; the result is that of commit, which alone puts
// the file in place.
bool SchreibeUtf8(const QString& datei, const QString& text)
{
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("\xEF\xBB\xBF");
    f.write(text.toUtf8());
    return f.commit();
}

// [Online] Via of the remote-access gateway.
constexpr int cVerbindungGateway = 4;

} // namespace

// Values and click name are embedded as compact JSON, so any text, quotes included, arrives as a
// JavaScript literal. The script sets every INPUT whose name is an own key of the values, repeated
// names included. If k.k is not empty, it clicks the first element with that name, then returns
// how many inputs it set. For {"userId":"AB1"} and "transmit" it fills userId, clicks transmit and
// returns 1.
QString FormularSkript(const QJsonObject& werte, const QString& klick)
{
    const QString w = QString::fromUtf8(QJsonDocument(werte).toJson(QJsonDocument::Compact));
    const QString k = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("k"), klick}}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function(w,k){var n=0;var e=document.getElementsByTagName('INPUT');"
                          "for(var i=0;i<e.length;i++){var f=e[i];"
                          "if(Object.prototype.hasOwnProperty.call(w,f.name)){f.value=w[f.name];n++;}}"
                          "if(k.k){var b=document.getElementsByName(k.k);if(b.length)b[0].click();}"
                          "return n;})(%1,%2)")
        .arg(w, k);
}

// Returns an invalid QVariant without running anything when there is no page or its URL is not a
// sign-in host. Otherwise it blocks until the script's result comes back; a count, even zero, is a
// valid QVariant.
QVariant SkriptAufAnmeldeseite(TIEWebBase& web, const QString& skript)
{
    QWebEnginePage* page = web.Page();
    if (!page || !OnlineWeb::IstAnmeldeHost(page->url()))
        return QVariant();
    QVariant ergebnis;
    bool fertig = false;
    QEventLoop loop;
    page->runJavaScript(skript, [&](const QVariant& v) {
        ergebnis = v;
        fertig = true;
        loop.quit();
    });
    // If the callback has already run, the loop is skipped, because a quit issued before exec does
    // not end a later exec.
    if (!fertig)
        loop.exec();
    return ergebnis;
}

TIEWebBase::TIEWebBase(QWebEngineView* aIEWeb, QObject* parent)
    : QObject(parent)
{
    FPage = aIEWeb ? aIEWeb->page() : new QWebEnginePage(this);
    auto* dose = new TKeksDose(this);
    FKekse = dose;
    FNetz = new QNetworkAccessManager(this);
    FNetz->setCookieJar(dose);
    dose->setParent(this);
    QWebEngineCookieStore* store = FPage->profile()->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [dose](const QNetworkCookie& c) { dose->Rein(c); });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, [dose](const QNetworkCookie& c) { dose->Raus(c); });
    // loadAllCookies replays the existing cookies through cookieAdded, so the jar starts with the
    // browser's current ones.
    store->loadAllCookies();
    connect(FPage, &QWebEnginePage::loadStarted, this, &TIEWebBase::OnLoadStarted);
    connect(FPage, &QWebEnginePage::loadFinished, this, &TIEWebBase::OnLoadFinished);
    connect(FPage, &QWebEnginePage::loadingChanged, this, &TIEWebBase::OnLoadingChanged);
    FIEParser.SetOnElement([this](TMyIEParser&, const TElementInfo& e) {
        if (FOnParseElement)
            FOnParseElement(e);
    });
}

TIEWebBase::~TIEWebBase()
{
    if (FDownload)
        FDownload->abort();
    if (FSchleife)
        FSchleife->quit();
}

void TIEWebBase::Beenden()
{
    if (FSchleife)
        FSchleife->quit();
}

void TIEWebBase::SetLoading(bool aValue)
{
    FLoading = aValue;
    if (!aValue)
        Beenden();
}

void TIEWebBase::WaitLoading()
{
    // Each wait gets its own loop and restores the outer one afterwards, so Beenden ends the
    // innermost wait first. The while returns at once when nothing is loading, and re-enters a
    // loop whenever one quits while FLoading is still set.
    while (FLoading) {
        QEventLoop schleife;
        QEventLoop* aussen = FSchleife;
        FSchleife = &schleife;
        schleife.exec();
        FSchleife = aussen;
    }
}

bool TIEWebBase::Navigate(const QString& aUrl)
{
    FLadeFehler.clear();
    if (aUrl.isEmpty()) {
        FLadeFehler = QStringLiteral("Es ist keine Adresse eingestellt.");
        return false;
    }
    // The browser ignores an address it cannot load: the wait would never end.
    const QUrl url(aUrl);
    const bool webAdresse = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // Only http and https addresses need a host, so a local file address passes. The error text
    // leaves out the query.
    if (!url.isValid() || url.isRelative() || (webAdresse && url.host().isEmpty())) {
        FLadeFehler = QStringLiteral("Die Adresse „%1“ ist unvollständig und kann nicht geladen werden.")
                          .arg(url.toString(QUrl::RemoveQuery));
        return false;
    }
    CurUrl = aUrl;
    FLoadingOk = false;
    FLoading = true;
    FPage->load(url);
    WaitLoading();
    // True only when a page's HTML was stored during this wait. An HTTP error page also returns
    // true, with LadeFehler set, so callers check both.
    return FLoadingOk;
}

void TIEWebBase::OnLoadStarted()
{
    FLoading = true;
    FLoadingOk = false;
    // Every start counts, including loads the page begins by itself, such as after a form's button
    // is clicked.
    ++FLadung;
}

// Names the host, or the whole URL when it has none, and adds the browser's text in brackets.
// Status 503 with text "Service Unavailable" for host h gives "Der Server h antwortete mit dem
// Status 503 (Service Unavailable)."
QString TIEWebBase::LadeFehlerText(const QUrl& aUrl, int aDomain, int aCode, const QString& aText)
{
    const QString server = aUrl.host().isEmpty() ? aUrl.toString() : aUrl.host();
    const QString grund = aText.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(aText);
    // Chromium's net errors: -7 timed out, -118 connection timed out.
    if (aCode == -7 || aCode == -118)
        return QStringLiteral("Zeitüberschreitung: der Server %1 antwortet nicht%2.").arg(server, grund);
    switch (aDomain) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return QStringLiteral("Keine Verbindung zum Server %1%2.").arg(server, grund);
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return QStringLiteral("Der Server %1 antwortete mit dem Status %2%3.").arg(server).arg(aCode).arg(grund);
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return QStringLiteral("Das Zertifikat des Servers %1 wurde nicht angenommen%2.").arg(server, grund);
    default:
        return QStringLiteral("Die Seite %1 konnte nicht geladen werden%2.").arg(aUrl.toString(), grund);
    }
}

void TIEWebBase::OnLoadingChanged(const QWebEngineLoadingInfo& aInfo)
{
    if (aInfo.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        FLadeFehler.clear();
        return;
    }
    // A server's error page loads as well: its status is still the reason.
    const bool httpFehler = aInfo.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && aInfo.errorCode() >= 400;
    // A page that arrived with status 400 or above still keeps the reason, although it is also
    // parsed and ends the wait like any other page.
    if (aInfo.status() == QWebEngineLoadingInfo::LoadFailedStatus || httpFehler)
        FLadeFehler = LadeFehlerText(aInfo.url(), aInfo.errorDomain(), aInfo.errorCode(), aInfo.errorString());
}

void TIEWebBase::OnLoadFinished(bool ok)
{
    if (!ok) {
        qCInfo(lcWeb) << "Seite nicht geladen:" << FPage->url();
        FLoading = false;
        Beenden();
        return;
    }
    const quint64 ladung = FLadung;
    const QUrl url = FPage->url();
    // The HTML arrives later. The guard drops it if this object is gone, and the load number drops
    // it if another load started meanwhile, so the wait continues for the newer page.
    FPage->toHtml([this, ladung, url, guard = QPointer<TIEWebBase>(this)](const QString& html) {
        if (guard && ladung == FLadung)
            OnDocumentComplete(url, html);
    });
}

void TIEWebBase::OnDocumentComplete(const QUrl& url, const QString& html)
{
    FLoading = false;
    FDokument = html;
    FHatDokument = true;
    FSeite.Html = html;
    FSeite.Parse();
    FLoadingOk = true;
    // The user types the characters into the visible browser and sends
    // them: the wait goes on until a page without the captcha arrives.
    if (CheckCaptcha())
        FLoading = true;
    // FOnDocLoaded hears only pages that end the wait, never a captcha page.
    if (!FLoading && FOnDocLoaded)
        FOnDocLoaded(url.toString());
    if (!FLoading)
        Beenden();
}

std::vector<TElementInfo> TIEWebBase::WebALL()
{
    // Once any page has arrived, its parsed elements are used; before that, the ones FIEParser got
    // from Parse.
    return FHatDokument ? FSeite.All() : FIEParser.All();
}

bool TIEWebBase::CheckCaptcha()
{
    for (const TElementInfo& e : WebALL())
        if (e.InnerText().contains(QLatin1String("Zeichenkombination")))
            return true;
    return false;
}

void TIEWebBase::StopLoading()
{
    FStopped = true;
    // The reason is set only when a load was running; FStopped stays set until Anmelden clears it.
    if (FLoading)
        FLadeFehler = QStringLiteral("Das Laden wurde abgebrochen.");
    FLoading = false;
    FPage->triggerAction(QWebEnginePage::Stop);
    if (FDownload)
        FDownload->abort();
    Beenden();
}

void TIEWebBase::LoadFile(const QString& aFilename)
{
    FPage->load(QUrl::fromLocalFile(aFilename));
}

void TIEWebBase::Parse(const QString& aFileName)
{
    if (!aFileName.isEmpty()) {
        FIEParser.Parsefile(aFileName);
        return;
    }
    FIEParser.Html = FDokument;
    FIEParser.Parse();
}

bool TIEWebBase::SaveHtml(const QString& aFileName, bool aAll)
{
    const std::vector<TElementInfo> alle = WebALL();
    int index = -1;
    // The last BODY or PRE in the list wins, and its SourceIndex is then used as a position in
    // that list.
    for (const TElementInfo& e : alle)
        if (e.TagName == QLatin1String("BODY") || e.TagName == QLatin1String("PRE"))
            index = e.SourceIndex;
    // The whole document needs a stored page; the text variant needs a BODY or PRE element and
    // adds a final line break.
    if (aAll)
        return FHatDokument && SchreibeUtf8(aFileName, FDokument);
    if (index < 0)
        return false;
    return SchreibeUtf8(aFileName, alle.at(size_t(index)).InnerText() + QLatin1Char('\n'));
}

bool TIEWebBase::Download(const QString& aUrl, const QString& aFileName)
{
    FLoadingOk = false;
    FLoading = true;
    QDir().mkpath(Pfade().Temp);
    QTemporaryFile ziel(QDir(Pfade().Temp).filePath(QStringLiteral("download-XXXXXX")));
    if (!ziel.open()) {
        FLoading = false;
        return false;
    }
    FDownloadDatei = ziel.fileName();
    QNetworkRequest anfrage{QUrl(aUrl)};
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    FDownload = FNetz->get(anfrage);
    QNetworkReply* antwort = FDownload;
    connect(antwort, &QNetworkReply::readyRead, this, [&ziel, antwort] { ziel.write(antwort->readAll()); });
    connect(antwort, &QNetworkReply::finished, this, [this, antwort, &ziel] {
        if (antwort->isOpen())
            ziel.write(antwort->readAll());
        ziel.flush();
        DownloadFertig(antwort);
    });
    // Returns once DownloadFertig or StopLoading clears FLoading; a reply still running after a
    // stop is aborted.
    WaitLoading();
    if (antwort->isRunning())
        antwort->abort();
    // Disconnecting here keeps the lambdas, which hold ziel by reference, from running after it
    // goes out of scope.
    antwort->disconnect(this);
    antwort->deleteLater();
    ziel.close();
    // A download that did not arrive leaves the file it was meant to replace.
    if (!FLoadingOk)
        return false;
    try {
        // Auto-remove is turned off before ReplaceFile takes the file, and turned back on if it
        // throws so the temporary file is deleted.
        ziel.setAutoRemove(false);
        return ReplaceFile(ziel.fileName(), aFileName);
    } catch (const EQuarnException& e) {
        qCWarning(lcWeb) << e.Message();
        ziel.setAutoRemove(true);
        return false;
    }
}

void TIEWebBase::DownloadFertig(QNetworkReply* reply)
{
    FLoadingOk = reply->error() == QNetworkReply::NoError;
    if (!FLoadingOk)
        qCInfo(lcWeb) << "Download fehlgeschlagen:" << reply->url() << reply->errorString();
    FLoading = false;
    Beenden();
}

bool TIEWebBase::Anmelden()
{
    // Both flags are reset so that a stop or an unsent form from an earlier run has no effect
    // here.
    FStopped = false;
    FGesendet = false;
    bool ok = false;
    if (OnlineWeb::ConnectionType() == cVerbindungGateway) {
        ok = AnmeldenEbase2Go();
    } else {
        OnlineWeb::SetPortalURLSuffix(QString());
        OnlineWeb::SetPortalBaseURL(OnlineWeb::CrewPortalWebBase());
        // A server's error page is no sign-in form.
        ok = Navigate(OnlineWeb::PortalBaseURL()) && FLadeFehler.isEmpty()
          && LoginCrewportal(Einstellungen().User.PKNr.toUpper());
    }
    if (!ok)
        return false;
    // The page that the sent form brings has loaded before the sign-in ends.
    WarteAufGesendeteSeite();
    // A load still running after that, such as a redirect, is waited for too. Success needs no
    // stop and no load error.
    WaitLoading();
    return !FStopped && FLadeFehler.isEmpty();
}

bool TIEWebBase::AnmeldenEbase2Go()
{
    OnlineWeb::SetPortalBaseURL(OnlineWeb::GatewayBase());
    OnlineWeb::SetPortalURLSuffix(OnlineWeb::GatewaySuffix());
    if (!Navigate(OnlineWeb::PortalBaseURL()) || !FLadeFehler.isEmpty())
        return false;
    if (!LoginEbase2Go(GatewayBenutzer(Einstellungen().User.PKNr.toUpper())))
        return false;
    return Navigate(OnlineWeb::GatewaySignOnURL());
}

void TIEWebBase::Abmelden()
{
    if (OnlineWeb::ConnectionType() == cVerbindungGateway && !OnlineWeb::GatewayBase().isEmpty())
        Navigate(OnlineWeb::GatewayLogoutURL());
}

QString TIEWebBase::GatewayBenutzer(const QString& aPkNr)
{
    // Drops the last character, left-pads with zeros to six and prefixes "U". "12345X" gives
    // "U012345", an empty number gives "U000000", and "12345678" gives "U1234567" because nothing
    // longer is cut.
    const QString ohneLetztes = aPkNr.isEmpty() ? QString() : aPkNr.chopped(1);
    return QStringLiteral("U") + ohneLetztes.rightJustified(6, QLatin1Char('0'));
}

std::optional<QStringList> TIEWebBase::Anmeldefelder()
{
    // No fields are offered when no page has arrived or the current page is not on a sign-in host.
    if (!FHatDokument || !OnlineWeb::IstAnmeldeHost(FPage->url())) {
        qCInfo(lcWeb) << "Keine Anmeldeseite des Crewportals oder Gateways:" << FPage->url();
        return std::nullopt;
    }
    QStringList namen;
    for (const TElementInfo& e : WebALL())
        if (e.TagName == QLatin1String("INPUT"))
            namen << e.Attribute(QStringLiteral("name"));
    return namen;
}

bool TIEWebBase::SendeFormular(const QJsonObject& werte, const QString& klick)
{
    if (werte.isEmpty() && klick.isEmpty())
        return true;
    // The load number is taken before the script runs, because the click can start the next page
    // before the result returns.
    const quint64 ladung = FLadung;
    if (!SkriptAufAnmeldeseite(*this, FormularSkript(werte, klick)).isValid())
        return false;
    // Only a click sends the form, so only then does WarteAufGesendeteSeite have a page to wait
    // for.
    if (!klick.isEmpty()) {
        FGesendet = true;
        FSendeLadung = ladung;
    }
    return true;
}

void TIEWebBase::WarteAufGesendeteSeite()
{
    if (!FGesendet)
        return;
    FGesendet = false;
    // The sent form's page may have started loading, or even have loaded,
    // before the script's answer came back; when it has not started, the
    // wait is for it.
    if (FLadung == FSendeLadung) {
        FLoading = true;
        FLoadingOk = false;
    }
    WaitLoading();
}

bool TIEWebBase::LoginEbase2Go(const QString& aUsr)
{
    FGesendet = false;
    const std::optional<QStringList> felder = Anmeldefelder();
    if (!felder)
        return false;
    bool ergebnis = false;
    QJsonObject werte;
    QString klick;
    for (const QString& name : *felder) {
        if (name == QLatin1String("username")) {
            werte.insert(name, aUsr);
        } else if (name == QLatin1String("password") && !werte.contains(name)) {
            const QString passwort = AskPortalPassword();
            if (passwort.isEmpty())
                return false;
            werte.insert(name, passwort);
            ergebnis = true;
        } else if (name == QLatin1String("btnSubmit")) {
            klick = name;
        }
    }
    if (!SendeFormular(werte, klick))
        return false;
    WarteAufGesendeteSeite();
    // Unlike the portal form, success here requires a password field that was filled.
    return ergebnis && !FStopped;
}

bool TIEWebBase::LoginCrewportal(const QString& aUsr, QString* aGrund)
{
    FGesendet = false;
    const auto nein = [aGrund](const QString& grund) {
        if (aGrund)
            *aGrund = grund;
        return false;
    };
    const QString fremd = QStringLiteral("Die Anmeldeseite gehört nicht zum eingestellten Crewportal.");
    const std::optional<QStringList> felder = Anmeldefelder();
    if (!felder)
        return nein(fremd);
    QJsonObject werte;
    QString klick;
    for (const QString& name : *felder) {
        if (name == QLatin1String("userId")) {
            werte.insert(name, aUsr);
        } else if (name == QLatin1String("passCode") && !werte.contains(name)) {
            const QString passwort = AskPortalPassword();
            if (passwort.isEmpty())
                return nein(QStringLiteral("Es wurde kein Passwort eingegeben."));
            werte.insert(name, passwort);
        } else if (name == QLatin1String("transmit")) {
            klick = name;
        }
    }
    // The page may have moved on to another host meanwhile: nothing is sent.
    return SendeFormular(werte, klick) || nein(fremd);
}
