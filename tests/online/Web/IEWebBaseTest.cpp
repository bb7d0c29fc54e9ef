// The browser access against a small HTTP server on 127.0.0.1 that the
// tests start themselves: navigation and its result, the captcha wait,
// saving the page's text, downloads with the browser's cookies, a failed
// download, and the stop that ends a wait. Never the internet.
#include "online/Web/IEWebBase.h"

#include "tests/support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <map>

namespace {

// Answers GET requests from a table of paths; "/haengt" never answers.
class TKleinerServer : public QObject {
public:
    // Keyed by the path exactly as in the request line, query included, so a path with a query
    // finds no page.
    std::map<QByteArray, QByteArray> seiten;   // path -> whole answer (status line on)
    // Each request's head as received, from the request line up to the blank line; the download
    // test reads the cookie from the last one.
    QList<QByteArray> anfragen;                // request heads as received
    // Sockets that asked for "/haengt" are kept open and never answered, so a wait on them ends
    // only by a stop or a time limit.
    QList<QTcpSocket*> offen;

    TKleinerServer()
    {
        // Port 0 lets the system pick a free port. EXPECT is used rather than ASSERT because a
        // constructor cannot return early from a test.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // One buffer per connection collects the bytes until the head's closing blank
                // line. It lives on the heap and is freed with the socket on disconnect.
                auto* puffer = new QByteArray;
                connect(s, &QTcpSocket::disconnected, s, [s, puffer] {
                    delete puffer;
                    s->deleteLater();
                });
                connect(s, &QTcpSocket::readyRead, this, [this, s, puffer] {
                    *puffer += s->readAll();
                    // A head may arrive in pieces, so nothing is answered until the blank line is
                    // in; any request body is ignored.
                    if (!puffer->contains("\r\n\r\n"))
                        return;
                    anfragen << *puffer;
                    // The path is the second word of the request line, e.g. "/seite" in "GET
                    // /seite HTTP/1.1".
                    const QByteArray pfad = puffer->split(' ').value(1);
                    puffer->clear();
                    if (pfad == "/haengt") {
                        offen << s;
                        return;
                    }
                    const auto it = seiten.find(pfad);
                    // Unknown paths get an empty 404.
                    s->write(it != seiten.end() ? it->second
                                                : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                                             "Connection: close\r\n\r\n"));
                    // Every answer closes the connection, which matches the Connection: close
                    // header each page carries.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString Url(const char* pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(pfad));
    }
    // kopf goes in as whole header lines, each ending in CRLF, ahead of Content-Length, which is
    // counted from body.
    static QByteArray Html(const QByteArray& body, const QByteArray& kopf = QByteArray())
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n" + kopf
               + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

private:
    QTcpServer m_server;
};

class IEWebBaseTest : public ::testing::Test {
protected:
    IEWebBaseTest()
    {
        // The cookie set here must travel with later downloads.
        server.seiten["/seite"] = TKleinerServer::Html(
            "<html><body><table><tr><td>Hallo</td><td>Welt</td></tr></table><p>Grüße</p></body></html>",
            "Set-Cookie: sitzung=42; Path=/\r\n");
        // Content-Length 12 is exactly the 12 bytes of the two lines.
        server.seiten["/text"] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                                 "Content-Length: 12\r\n\r\nZeile 1\nZ 2\n";
        // The sentence on this page is what marks it as a captcha page.
        server.seiten["/captcha"] = TKleinerServer::Html(
            "<html><body><p>Bitte geben Sie die Zeichenkombination ein</p><form action=\"/seite\">"
            "<input name=\"c\"></form></body></html>");
        // A frameset page has neither a body nor a PRE, which SaveHtml needs.
        server.seiten["/rahmen"] = TKleinerServer::Html(
            "<html><frameset cols=\"50%,50%\"><frame src=\"/leer\"><frame src=\"/leer\"></frameset></html>");
        server.seiten["/leer"] = TKleinerServer::Html("");
    }
    QByteArray Lies(const QString& name) { return folder.ReadFile(name); }

    TTempProgramFolder folder;
    TKleinerServer server;
    TIEWebBase web;
};

TEST_F(IEWebBaseTest, NavigateWithAnEmptyAddressFailsAtOnce)
{
    // An empty address fails without starting a load.
    EXPECT_FALSE(web.Navigate(QString()));
    EXPECT_FALSE(web.GetLoading());
    // An address without its host (a host setting left empty) never loads:
    // it fails at once and says why.
    QTimer::singleShot(5000, &web, [this] { web.StopLoading(); });
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_FALSE(web.Navigate(QStringLiteral("/dadivu/oauth/authorize?response_type=code")));
    EXPECT_LT(uhr.elapsed(), 1000);
    EXPECT_FALSE(web.GetLoading());
    EXPECT_FALSE(web.GetStopped());
    EXPECT_TRUE(web.LadeFehler().startsWith(QStringLiteral("Die Adresse „/dadivu/oauth/authorize"))) << qPrintable(web.LadeFehler());
}

TEST_F(IEWebBaseTest, APageArrivesAndItsTextIsSaved)
{
    QStringList geladen;
    // Called once per loaded document, with its URL.
    web.SetOnDocLoaded([&](const QString& url) { geladen << url; });
    ASSERT_TRUE(web.Navigate(server.Url("/seite")));
    EXPECT_EQ(geladen, QStringList{server.Url("/seite")});
    EXPECT_FALSE(web.CheckCaptcha());
    ASSERT_TRUE(web.SaveHtml(folder.File(QStringLiteral("seite.txt")), false));
    // The text form starts with a UTF-8 byte order mark, separates the cells of a row with a tab,
    // and ends each row and paragraph with a newline.
    EXPECT_EQ(Lies(QStringLiteral("seite.txt")), QByteArray("\xEF\xBB\xBFHallo\tWelt\nGrüße\n"));
    ASSERT_TRUE(web.SaveHtml(folder.File(QStringLiteral("seite.html")), true));
    EXPECT_TRUE(Lies(QStringLiteral("seite.html")).contains("<td>Hallo</td>"));

    // A plain-text page is saved as the text of its PRE.
    ASSERT_TRUE(web.Navigate(server.Url("/text")));
    ASSERT_TRUE(web.SaveHtml(folder.File(QStringLiteral("text.txt")), false));
    // A plain-text page is shown as a PRE; its text is saved with one extra newline at the end.
    EXPECT_EQ(Lies(QStringLiteral("text.txt")), QByteArray("\xEF\xBB\xBFZeile 1\nZ 2\n\n"));

    // The loaded document walked for a parser.
    QStringList zellen;
    // Parse walks every element of the loaded document through this callback; only the table cells
    // are kept.
    web.SetOnParseElement([&](const TElementInfo& e) {
        if (TMyIEParser::IsTableData(e))
            zellen << e.InnerText();
    });
    ASSERT_TRUE(web.Navigate(server.Url("/seite")));
    web.Parse(QString());
    EXPECT_EQ(zellen, (QStringList{"Hallo", "Welt"}));
}

TEST_F(IEWebBaseTest, ACaptchaPageKeepsWaitingUntilAPageWithoutItArrives)
{
    QStringList geladen;
    int runden = 0;
    web.SetOnDocLoaded([&](const QString& url) { geladen << url; });
    // The "user" answers once the captcha shows: the page goes on to /seite.
    QTimer antwort;
    antwort.setInterval(50);
    // Counts ticks only while a load is still waiting and has loaded without error, i.e. while the
    // captcha shows. The third such tick loads /seite, as a user would.
    QObject::connect(&antwort, &QTimer::timeout, [&] {
        if (web.GetLoading() && web.LoadingOk() && ++runden == 3)
            web.Page()->load(QUrl(server.Url("/seite")));
    });
    antwort.start();
    ASSERT_TRUE(web.Navigate(server.Url("/captcha")));
    // Navigate returned only after /seite came, and only /seite was reported as loaded, never the
    // captcha page.
    EXPECT_GE(runden, 3);   // it was still waiting while the captcha showed
    EXPECT_EQ(geladen, QStringList{server.Url("/seite")});
}

TEST_F(IEWebBaseTest, ADocumentWithoutBodyOrPreLeavesTheFile)
{
    folder.WriteFile(QStringLiteral("alt.txt"), "alt");
    ASSERT_TRUE(web.Navigate(server.Url("/rahmen")));
    // SaveHtml fails and leaves the old file as it was.
    EXPECT_FALSE(web.SaveHtml(folder.File(QStringLiteral("alt.txt")), false));
    EXPECT_EQ(Lies(QStringLiteral("alt.txt")), QByteArray("alt"));
}

TEST_F(IEWebBaseTest, DownloadsCarryTheCookiesAndAFailedOneKeepsTheOldFile)
{
    server.seiten["/datei"] = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nConnection: close\r\n"
                              "Content-Length: 6\r\n\r\n%PDF-1";
    ASSERT_TRUE(web.Navigate(server.Url("/seite")));
    folder.WriteFile(QStringLiteral("doc.pdf"), "alt");
    ASSERT_TRUE(web.Download(server.Url("/datei"), folder.File(QStringLiteral("doc.pdf"))));
    EXPECT_EQ(Lies(QStringLiteral("doc.pdf")), QByteArray("%PDF-1"));
    // The download request carried the cookie the browser got from /seite.
    EXPECT_TRUE(server.anfragen.last().contains("sitzung=42")) << server.anfragen.last().constData();

    // A 404 and a connection that fails must both return false and leave the last good file.
    EXPECT_FALSE(web.Download(server.Url("/fehlt"), folder.File(QStringLiteral("doc.pdf"))));
    EXPECT_EQ(Lies(QStringLiteral("doc.pdf")), QByteArray("%PDF-1"));
    EXPECT_FALSE(web.Download(QStringLiteral("http://127.0.0.1:1/zu"), folder.File(QStringLiteral("doc.pdf"))));
    EXPECT_EQ(Lies(QStringLiteral("doc.pdf")), QByteArray("%PDF-1"));
}

TEST_F(IEWebBaseTest, StopEndsAWait)
{
    // /haengt never answers, so only this stop ends the Navigate, which then returns false with
    // the stop flag set.
    QTimer::singleShot(300, &web, [this] { web.StopLoading(); });
    EXPECT_FALSE(web.Navigate(server.Url("/haengt")));
    EXPECT_TRUE(web.GetStopped());
    // The same holds for a download: the stopped one must leave the old file.
    QTimer::singleShot(300, &web, [this] { web.StopLoading(); });
    folder.WriteFile(QStringLiteral("d.bin"), "alt");
    EXPECT_FALSE(web.Download(server.Url("/haengt"), folder.File(QStringLiteral("d.bin"))));
    EXPECT_EQ(Lies(QStringLiteral("d.bin")), QByteArray("alt"));
}

}   // namespace
