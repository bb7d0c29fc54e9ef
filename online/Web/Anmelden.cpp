#include "online/Web/Anmelden.h"

#include "core/Einstellungen.h"
#include "core/QuarnException.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "online/OnlineWeb.h"
#include "online/Web/IEWebBase.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

TAnmeldenBase::TAnmeldenBase()
{
    FTyp = 1;
    FTitel = QStringLiteral("Anmelden");
    FAnzeige = QStringLiteral("Anmeldung");
    Fhtmltext = OnlineWeb::PortalBaseURL();
}

TIEWebBase* TAnmeldenBase::Browser() const { return dynamic_cast<TIEWebBase*>(FWeb); }

bool TAnmeldenBase::Execute(IWebInterface* web)
{
    FWeb = web;
    SetStatus(0);
    SetProgress(30);
    SetFehler(QString());
    const bool ok = FWeb && Anmelden();
    if (FWeb)
        FWeb->SetOnDocLoaded(nullptr);
    // A failed sign-in says why: the job's own reason, else the browser's.
    if (!ok && Fehler().isEmpty()) {
        if (!FWeb)
            SetFehler(QStringLiteral("Es gibt keinen Browser für die Anmeldung."));
        else if (FWeb->GetStopped())
            SetFehler(QStringLiteral("Die Anmeldung wurde abgebrochen."));
        else if (!FWeb->LadeFehler().isEmpty())
            SetFehler(FWeb->LadeFehler());
        else
            SetFehler(QStringLiteral("Die Anmeldeseite hat die Anmeldung nicht bestätigt."));
    }
    fStatus = ok ? 1 : 2;
    SetProgress(100);
    return ok;
}

TAnmeldenCRAWWW::TAnmeldenCRAWWW()
{
    FTyp = 4;
    FInfo = QStringLiteral("CRA");
}

bool TAnmeldenCRAWWW::Anmelden()
{
    OnlineWeb::SetPortalURLSuffix(QString());
    OnlineWeb::SetPortalBaseURL(OnlineWeb::CrewPortalWebBase());
    if (OnlineWeb::PortalBaseURL().isEmpty()) {
        SetFehler(QStringLiteral("Die Adresse des Crewportals ist nicht eingestellt (Einstellungen, CRA-Verbindung)."));
        return false;
    }
    // An error page of the server arrives as a page: its status ends the sign-in.
    if (!FWeb->Navigate(OnlineWeb::PortalBaseURL()) || !FWeb->LadeFehler().isEmpty())
        return false;
    if (!Login(Einstellungen().User.PKNr.toUpper()))
        return false;
    // The page the sent form brings, however early its load began; none
    // when nothing was sent (still signed in).
    Browser()->WarteAufGesendeteSeite();
    return !FWeb->GetStopped() && FWeb->LadeFehler().isEmpty();
}

bool TAnmeldenCRAWWW::Login(const QString& user)
{
    TIEWebBase* web = Browser();
    if (!web)
        return false;
    QString grund;
    if (web->LoginCrewportal(user, &grund))
        return true;
    SetFehler(grund);
    return false;
}

TAnmeldeneBase2Go::TAnmeldeneBase2Go()
{
    FTyp = 3;
    FInfo = QStringLiteral("eBase2Go");
}

namespace {

// Processes window messages until `fertig`, the browser is stopped or a
// page did not load (no connection, an error status of the server).
void WarteBis(IWebInterface* web, const std::function<bool()>& fertig)
{
    const auto weiter = [&] { return !fertig() && !web->GetStopped() && web->LadeFehler().isEmpty(); };
    while (weiter()) {
        web->WaitLoading();
        if (weiter()) {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
}

} // namespace

bool TAnmeldeneBase2Go::Anmelden()
{
    LoginPageLoaded = CrewportalLoaded = false;
    OnlineWeb::SetPortalBaseURL(OnlineWeb::GatewayBase());
    OnlineWeb::SetPortalURLSuffix(OnlineWeb::GatewaySuffix());
    FWeb->SetStopped(false);
    FWeb->SetOnDocLoaded([this](const QString& url) {
        if (url.contains(QStringLiteral("dana/home/index.cgi")))
            LoginPageLoaded = true;
    });
    if (OnlineWeb::GatewayBase().isEmpty()) {
        SetFehler(QStringLiteral("Die Adresse des Gateways ist nicht eingestellt (Einstellungen, CRA-Verbindung)."));
        return false;
    }
    if (!FWeb->Navigate(OnlineWeb::GatewayStartURL()))
        return false;
    WarteBis(FWeb, [this] { return LoginPageLoaded; });
    if (!LoginPageLoaded)
        return false;
    FWeb->SetOnDocLoaded([this](const QString& url) {
        if (url.contains(QStringLiteral("/cportal/")))
            CrewportalLoaded = true;
    });
    bool ok = false;
    if (!FWeb->GetStopped()) {
        ok = FWeb->Navigate(OnlineWeb::GatewaySignOnURL());
        WarteBis(FWeb, [this] { return CrewportalLoaded; });
    }
    return !FWeb->GetStopped() && ok && CrewportalLoaded;
}

bool TAnmeldeneBase2Go::Abmelden()
{
    if (FWeb)
        FWeb->Navigate(OnlineWeb::GatewayLogoutURL());
    return true;
}

TAnmeldenOpenAPI::TAnmeldenOpenAPI(TOAuth2AuthenticatorLH* oauth)
    : FOauth(oauth)
{
    FTyp = 2;
    FInfo = QStringLiteral("OpenAPI");
}

namespace {

bool GanzeAdresse(const QString& adresse)
{
    const QUrl url(adresse);
    return url.isValid() && !url.isRelative() && !url.host().isEmpty();
}

// The German reason when a setting the crew API's sign-in needs is missing.
QString FehlendeApiEinstellung(const TOAuth2AuthenticatorLH& oauth)
{
    if (!GanzeAdresse(oauth.AuthorizationEndpoint) || !GanzeAdresse(oauth.TokenEndpoint))
        return QStringLiteral("Die Adresse des Anmeldeservers der Crew-API ist nicht eingestellt (Einstellungen, [Hosts] OAuth).");
    if (oauth.ClientId.isEmpty())
        return QStringLiteral("Die Client-ID der Crew-API ist nicht eingestellt (Einstellungen, [Hosts] ClientId).");
    // Signed in without it, every job of the run would fail for the same reason.
    if (!GanzeAdresse(oauth.ApiBase))
        return QStringLiteral("Die Adresse der Crew-API ist nicht eingestellt (Einstellungen, [Hosts] API).");
    return QString();
}

} // namespace

bool TAnmeldenOpenAPI::Anmelden()
{
    if (!FOauth) {
        SetFehler(QStringLiteral("Der Zugang zur Crew-API ist nicht eingerichtet."));
        return false;
    }
    // Without them the authorization page has no address and the browser
    // would wait for it for ever.
    if (const QString fehlt = FehlendeApiEinstellung(*FOauth); !fehlt.isEmpty()) {
        SetFehler(fehlt);
        return false;
    }
    try {
        FOauth->SetupServer();
    } catch (const EQuarnException& e) {
        SetFehler(e.Message());
        return false;
    }
    const QString adresse = FOauth->BuildAuthURI();
    FFinalOAuth = false;
    FWeb->SetOnDocLoaded([this](const QString&) {
        if (FOauth->Serverstatus() == TOAuth2AuthenticatorLH::CodeErhalten)
            FFinalOAuth = true;
    });
    // Only a finished authorization counts: a token left from an earlier
    // sign-in may be expired or revoked, and a page that did not load or a
    // closed window is no sign-in.
    auto fertig = [this] { return FFinalOAuth || FOauth->Serverstatus() == TOAuth2AuthenticatorLH::CodeErhalten; };
    if (!FWeb->Navigate(adresse))
        return false;
    WarteBis(FWeb, fertig);
    return fertig() && !FWeb->GetStopped();
}

bool TAnmeldenOpenAPI::Abmelden()
{
    if (!FOauth || !FWeb)
        return false;
    const QString auth = FOauth->BuildAuthURI();
    return FWeb->Navigate(OnlineWeb::OAuthLogoutURL() + auth.mid(auth.indexOf(QLatin1Char('?'))));
}
