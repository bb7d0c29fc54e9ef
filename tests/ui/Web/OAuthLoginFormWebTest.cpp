// The window "OAuth Web-Login" with its real browser, through the crew API's
// authenticator: a request without a token shows the authorization page of a
// server on 127.0.0.1, which sends the browser on to the listener; the
// listener's answer page closes the window and the request goes out with the
// token.
#include "online/OAuth2AuthenticatorLH.h"
#include "online/OAuthLoginViewModel.h"

#include "tests/online/LokalerServer.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QUrlQuery>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The captions of the windows shown meanwhile.
class TFensterZeuge : public QObject {
public:
    QStringList titel;
    TFensterZeuge() { qApp->installEventFilter(this); }
    ~TFensterZeuge() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            titel << static_cast<QWidget*>(o)->windowTitle();
        return false;
    }
};

TEST(OAuthLoginFormWeb, DerCodeSchliesstDasFensterUndDieAnfrageGehtMitDemToken)
{
    struct Fall {
        const char* name;
        bool weiterleiten;   // else the page shows the code in its title
        const char* code;
    };
    for (const Fall& f : {Fall{"the redirect reaches the listener", true, "w1"}, Fall{"the code in the page title", false, "w2"}}) {
        SCOPED_TRACE(f.name);
        TLokalerServer server;
        TOAuth2AuthenticatorLH auth;
        auth.ClientId = QStringLiteral("abcdefghijklmnopqrstuvwx");
        auth.ClientSecret = QStringLiteral("Geheimnisx");
        auth.AuthorizationEndpoint = server.Url(QStringLiteral("/dadivu/oauth/authorize"));
        auth.TokenEndpoint = server.Url(QStringLiteral("/dadivu/oauth/token"));
        auth.ApiBase = server.Url(QStringLiteral("/v1/flight_operations/crew_services"));
        auth.CallbackPort = 0;
        server.antwort = [&auth, &f](const QByteArray& anfrage) -> QByteArray {
            const QUrl ziel(QString::fromLatin1(anfrage.split(' ').value(1)));
            if (ziel.path() == QLatin1String("/dadivu/oauth/token"))
                return TLokalerServer::Json(R"({"access_token":"web1","expires_in":3600})");
            if (ziel.path() != QLatin1String("/dadivu/oauth/authorize"))
                return TLokalerServer::Html("", "404 Not Found");
            if (!f.weiterleiten)
                return TLokalerServer::Html(QByteArray("<html><head><title>Success code=") + f.code
                                            + "</title></head><body>Anmeldung erfolgreich</body></html>");
            // The crew member has signed in: on to the listener with a code.
            const QString state = QUrlQuery(ziel).queryItemValue(QStringLiteral("state"));
            return "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(auth.ServerPort()) + "/?code="
                 + f.code + "&state=" + state.toLatin1() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        };
        TFensterZeuge zeuge;
        // A hang fails the test, it does not block it.
        QTimer notbremse;
        QObject::connect(&notbremse, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        notbremse.start(30000);
        QNetworkRequest r{QUrl(server.Url(QStringLiteral("/v1/flight_operations/crew_services/x")))};
        EXPECT_TRUE(auth.AuthenticateRequest(r));
        EXPECT_EQ(zeuge.titel, QStringList{QStringLiteral("OAuth Web-Login")});
        EXPECT_EQ(r.rawHeader("Authorization"), QByteArray("Bearer web1"));
        QStringList codes;
        for (const QByteArray& a : server.anfragen)
            if (a.startsWith("POST /dadivu/oauth/token "))
                codes << QUrlQuery(QString::fromLatin1(a.mid(a.indexOf("\r\n\r\n") + 4))).queryItemValue(QStringLiteral("code"));
        EXPECT_EQ(codes, QStringList{QString::fromLatin1(f.code)});
    }
}

} // namespace
