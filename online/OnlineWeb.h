#pragma once
// Addresses of the crew portal, its remote-access gateway, the OAuth2 server,
// the crew REST API and the update server, built from the hosts of the
// settings ([Hosts]); and the two date forms of the portal's addresses and of
// the job file names.
//
// Under the gateway (Via 4 and 5) every portal page address ends with the
// gateway suffix, after its query:
//   PortalSeite("/cportal/x.do?a=1") ->
//   "https://gw.example/cportal/x.do?a=1,DanaInfo=cp.intern,Port=4443,SSL+"
// Under the portal's own sign-in (Via 3) the suffix is empty.
//
// A secret (password, token) may only go to a page whose host is one of the
// configured hosts: IstAnmeldeHost / IstApiHost decide that.

#include "core/DateTime.h"

#include <QString>
#include <QUrl>

namespace OnlineWeb {

// [Online] Via as the online window uses it: 3, 4 or 5; anything below 3 is 4.
int ConnectionType();

QString CrewPortalWebBase();     // "https://" + portal host
QString GatewayBase();           // "https://" + gateway host
QString GatewayStartURL();
QString GatewaySignOnURL();
QString GatewaySuffix();
QString GatewayLogoutURL();
QString MyDocumentsBase();       // gateway base + ":11007"

extern const QString LayoverLibraryPath;
extern const QString CargoLayoverArchivePath;

// The variable part: set by the online window's reset and the sign-in jobs.
QString PortalBaseURL();
QString PortalURLSuffix();
void SetPortalBaseURL(const QString& url);
void SetPortalURLSuffix(const QString& suffix);
// Sets base and suffix from a connection type (3: web base, no suffix; else gateway).
void SetzeFuerVerbindung(int connectionType);
// PortalBaseURL + path and query + PortalURLSuffix.
QString PortalSeite(const QString& pathAndQuery);

// OAuth2 endpoints; "neu" selects the second configuration ("/dadivu/...").
QString OAuthAuthorizeURL(bool neu = true);
QString OAuthTokenURL(bool neu = true);
QString OAuthLogoutURL();
QString OAuthLogoutBackendURL();
QString OAuthScope();
QString OAuthRedirectURL();      // "http://127.0.0.1:" + callback port

QString ApiBaseURL();            // "https://" + API host + "/v1/flight_operations/crew_services"
QString UpdateURL(const QString& fileName);

// True when the address is https (or the test loopback) on one of the hosts a
// password may be typed into: portal, gateway. The scheme must match the
// configured address.
bool IstAnmeldeHost(const QUrl& url);
// True when the address is on the crew REST API host, the one place the token goes.
bool IstApiHost(const QUrl& url);

QString FormatDateDDMMMYY(TDateTime date);
QString FormatDateYYMMDD(TDateTime date);

} // namespace OnlineWeb
