// Page and document jobs through the real browser against a server on
// 127.0.0.1: a page that does not load makes the job try its second address,
// the loaded page is saved and read, and a document arrives in its folder.
#include "online/MyDocumentsToDo.h"
#include "online/ScanToDo.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "online/Web/IEWebBase.h"
#include "tests/online/LokalerServer.h"
#include "tests/online/ProbeScan.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class SeitenJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitPaths(folder.Path()));
        m_alt = Einstellungen();
        server.antwort = [](const QByteArray& a) {
            if (a.startsWith("GET /tag2 "))
                return TLokalerServer::Html("<html><body><pre>Flugzeiten da</pre></body></html>");
            if (a.startsWith("GET /docs/download/7 "))
                return QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 8\r\n"
                                  "Connection: close\r\n\r\n%PDF-1.4");
            return TLokalerServer::Html("<html><body>Keine Daten</body></html>");
        };
    }
    void TearDown() override { Einstellungen() = m_alt; }

    TEinstellungen m_alt;
    TTempProgramFolder folder;
    TLokalerServer server;
    TIEWebBase web;
};

TEST_F(SeitenJobTest, ZweiteAdresseNachLeererSeite)
{
    TProbeScan job(server.Url(QStringLiteral("/tag1")), server.Url(QStringLiteral("/tag2")), "Flugzeiten da");
    EXPECT_TRUE(job.Execute(&web));
    EXPECT_EQ(job.Status(), 1);
    EXPECT_EQ(job.Progress(), 100);
    QList<QByteArray> seiten;   // the browser also asks for its icon
    for (const QByteArray& a : server.anfragen)
        if (a.startsWith("GET /tag"))
            seiten << a.left(9);
    EXPECT_EQ(seiten, (QList<QByteArray>{"GET /tag1", "GET /tag2"}));
}

TEST_F(SeitenJobTest, DokumentKommtInSeinenOrdner)
{
    Einstellungen().Hosts.Gateway = server.Url();
    TMyDocToDo job;
    job.SetMyDoclink(QDir(Pfade().MyDocuments).filePath(QStringLiteral("Crew/Lizenz")) + QStringLiteral("\tabout:/docs/download/7"));
    EXPECT_EQ(job.htmltext(), server.Url(QStringLiteral("/docs/download/7")));
    job.Execute(&web);
    EXPECT_EQ(job.Status(), 1);
    QFile f(QDir(Pfade().MyDocuments).filePath(QStringLiteral("Crew/Lizenz.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4"));
}

} // namespace
