/*
 * Builds every online address from the host settings, which are read anew at each call, so a
 * changed setting counts from the next address built. Most builders pass the host through Https,
 * so an empty host setting gives an empty address. The one shared state is the portal base and
 * suffix: a function-local record that SetzeFuerVerbindung or the two setters fill and PortalSeite
 * reads. Until a base is set, PortalSeite falls back to the portal host. The two origin checks
 * compare a URL against the same configured bases that the builders produce.
 */
#include "online/OnlineWeb.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"

#include <QDate>

namespace OnlineWeb {

namespace {

// A host setting may carry its own scheme and port ("http://127.0.0.1:8080"
// for a local test server); a bare host is reached over https.
QString Https(const QString& host)
{
    if (host.isEmpty() || host.contains(QStringLiteral("://")))
        return host;
    return QStringLiteral("https://") + host;
}

// gesetzt tells a set base apart from one never set, so even a base that was set empty is returned
// as it stands.
struct Variabel {
    QString base;
    QString suffix;
    bool gesetzt = false;
};

Variabel& Var()
{
    static Variabel v;
    return v;
}

// Compares scheme, host and port of an address with a configured base address.
bool GleicherUrsprung(const QUrl& url, const QString& base)
{
    if (base.isEmpty() || !url.isValid())
        return false;
    const QUrl b(base);
    return url.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && url.port(b.scheme() == QLatin1String("https") ? 443 : 80)
               == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

const QString LayoverLibraryPath = QStringLiteral("/cportal-library/limasdoc/1280/0/1/");
const QString CargoLayoverArchivePath =
    QStringLiteral("/archiv/pub/VA_Riviv/OPERATIONAL/Area & Destinations/2_Layover aktuell/");

int ConnectionType()
{
    const int via = Einstellungen().Online.Via;
    // Values below cViaGateway count as cViaPortal; any other value passes through unchanged.
    return via < cViaGateway ? cViaPortal : via;
}

QString CrewPortalWebBase() { return Https(Einstellungen().Hosts.Portal); }
QString GatewayBase() { return Https(Einstellungen().Hosts.Gateway); }
QString GatewayStartURL() { return GatewayBase(); }

QString GatewaySignOnURL()
{
    return GatewayBase() + QStringLiteral("/dana/home/launch.cgi?url=https://") + Einstellungen().Hosts.PortalIntern
         + QStringLiteral(":4443/sso-login/login.do");
}

QString GatewaySuffix()
{
    return QStringLiteral(",DanaInfo=") + Einstellungen().Hosts.PortalIntern + QStringLiteral(",Port=4443,SSL+");
}

QString GatewayLogoutURL() { return GatewayBase() + QStringLiteral("/dana-na/auth/logout.cgi"); }
// A gateway address that names its own port (a local test server) is the
// documents service itself.
QString MyDocumentsBase()
{
    const QString base = GatewayBase();
    if (base.isEmpty() || QUrl(base).port() != -1)
        return base;
    return base + QStringLiteral(":11007");
}

QString PortalBaseURL()
{
    // Until a base is set, pages go to the portal host directly.
    return Var().gesetzt ? Var().base : CrewPortalWebBase();
}

QString PortalURLSuffix() { return Var().suffix; }

void SetPortalBaseURL(const QString& url)
{
    Var().base = url;
    Var().gesetzt = true;
}

void SetPortalURLSuffix(const QString& suffix) { Var().suffix = suffix; }

void SetzeFuerVerbindung(int connectionType)
{
    // Only cViaGateway uses the portal host with no suffix; every other value routes pages through
    // the gateway base with the gateway suffix.
    if (connectionType == cViaGateway) {
        SetPortalBaseURL(CrewPortalWebBase());
        SetPortalURLSuffix(QString());
    } else {
        SetPortalBaseURL(GatewayBase());
        SetPortalURLSuffix(GatewaySuffix());
    }
}

// The suffix comes after path and query, not inside the query.
QString PortalSeite(const QString& pathAndQuery) { return PortalBaseURL() + pathAndQuery + PortalURLSuffix(); }

QString OAuthAuthorizeURL(bool neu)
{
    return Https(Einstellungen().Hosts.OAuth) + (neu ? QStringLiteral("/dadivu") : QString()) + QStringLiteral("/oauth/authorize");
}

QString OAuthTokenURL(bool neu)
{
    return Https(Einstellungen().Hosts.OAuth) + (neu ? QStringLiteral("/dadivu") : QString()) + QStringLiteral("/oauth/token");
}

QString OAuthLogoutURL() { return Https(Einstellungen().Hosts.OAuth) + QStringLiteral("/dadivu/logout"); }
QString OAuthLogoutBackendURL() { return Https(Einstellungen().Hosts.OAuth) + QStringLiteral("/dadivu/logout_backend"); }
QString OAuthScope() { return Https(Einstellungen().Hosts.Scope) + QStringLiteral("/publicCrewApi"); }

QString OAuthRedirectURL()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(Einstellungen().Hosts.CallbackPort);
}

QString ApiBaseURL()
{
    const QString base = Https(Einstellungen().Hosts.API);
    // Without an API host the result stays empty instead of becoming a bare path.
    return base.isEmpty() ? base : base + QStringLiteral("/v1/flight_operations/crew_services");
}

QString UpdateURL(const QString& fileName)
{
    const QString base = Https(Einstellungen().Hosts.Update);
    return base.isEmpty() ? base : base + QStringLiteral("/update/") + fileName;
}

bool IstAnmeldeHost(const QUrl& url)
{
    // Either configured base may match; when both hosts are empty, nothing matches.
    return GleicherUrsprung(url, CrewPortalWebBase()) || GleicherUrsprung(url, GatewayBase());
}

bool IstApiHost(const QUrl& url) { return GleicherUrsprung(url, Https(Einstellungen().Hosts.API)); }

QString FormatDateDDMMMYY(TDateTime date)
{
    static const char* const monate[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QDate d = ToQDate(date);
    // The month names are fixed English abbreviations, independent of locale: 5 March 2021 gives
    // "05MAR21".
    return QStringLiteral("%1%2%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(monate[d.month() - 1]))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QString FormatDateYYMMDD(TDateTime date)
{
    const QDate d = ToQDate(date);
    // 5 March 2021 gives "210305"; each part is two digits, zero-padded.
    return QStringLiteral("%1%2%3")
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

} // namespace OnlineWeb
