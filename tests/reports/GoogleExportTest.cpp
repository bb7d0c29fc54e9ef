// The export into a Google calendar against a small stand-in of the calendar
// service on 127.0.0.1: the calendar found by title over several pages, the
// sign-in through the loopback listener, deletion of the program's events on
// every page, the events written, "Nur Löschen", and German messages when the
// service refuses the token or fails halfway.
#include "tests/model/UmlaufFixture.h"
#include "tests/reports/ExportTexte.h"
#include "tests/online/LokalerServer.h"

#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/QuarnException.h"
#include "online/GoogleKalender.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "online/TokenStore.h"
#include "reports/ExportViewModel.h"
#include "reports/GoogleExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

using namespace umlauftest;

namespace {

// The id behind the title "Dienst". The export has to find it by title. Antwort also builds the
// events path from it, so only requests for this calendar reach the event branches.
const QString cDienstId = QStringLiteral("dienst#quarn@group.calendar.google.com");

// The calendar service as far as the export uses it. Events are listed
// `seite` to a page; a token other than `gueltig` is refused.
class TGoogleAttrappe {
public:
    // The id is kept apart from the body as posted, so written events keep exactly what the export
    // sent. Antwort adds the id only when it lists events.
    struct TEvent {
        QString id;
        QJsonObject daten;
    };

    // Every raw request the local server receives goes to Antwort. The lambda captures this, so a
    // copy of the object would still answer through the original. The object must stay where it
    // was built.
    TGoogleAttrappe()
    {
        server.antwort = [this](const QByteArray& roh) { return Antwort(roh); };
    }

    // Base address under which the export builds its calendar paths. SetUp stores it as the ApiURL
    // setting.
    QString Api() const { return server.Url(QStringLiteral("/calendar/v3")); }

    // Appends an event with a timed start, in the shape the events listing returns. The colour is
    // kept as a string, as Antwort echoes it.
    void Ereignis(const QString& id, const QString& summary, const QString& farbe, const QString& start)
    {
        termine << TEvent{id, QJsonObject{{QStringLiteral("summary"), summary},
                                          {QStringLiteral("colorId"), farbe},
                                          {QStringLiteral("start"), QJsonObject{{QStringLiteral("dateTime"), start}}}}};
    }
    // Summaries in stored order. Kept events stay where they were and POSTed ones are appended, so
    // tests can check both which events survived and the order of writing.
    QStringList Titel() const
    {
        QStringList r;
        for (const TEvent& e : termine)
            r << e.daten.value(QStringLiteral("summary")).toString();
        return r;
    }

    TLokalerServer server;
    // Each entry is "id|title", one per calendarList page. "Dienst" sits on the second page, so
    // finding it requires following nextPageToken.
    QStringList kalender{QStringLiteral("privat@gmail.com|Privat"), cDienstId + QStringLiteral("|Dienst")};
    QList<TEvent> termine;
    // Events per listing page. Five events at two a page give pages starting at 0, 2 and 4, so
    // three GETs.
    int seite = 2;
    // The only bearer token accepted outside /token. Tests change it to refuse the token the
    // client already holds.
    QString gueltig = QStringLiteral("a1");
    // The refresh token /token accepts. Clearing it makes every refresh answer invalid_grant.
    QString refresh = QStringLiteral("r1");
    // -1 never matches, because posts starts at 0 and only grows. With 2, the third POST fails
    // after two events are stored.
    int postsBisFehler = -1;   // the POST after this many fails
    // Counts every POST to the events path, the refused one included.
    int posts = 0;
    QStringList protokoll;     // "GET /calendar/v3/..." with the decoded path
    // The query of each events GET, one per page read. Tests check the page count and the
    // timeMin/timeMax sent.
    QList<QUrlQuery> eventAbfragen;

private:
    // The error body carries the text under error.message. The export's German messages quote that
    // text, e.g. "Invalid Credentials".
    static QByteArray Fehler(const QByteArray& status, const QString& text)
    {
        return TLokalerServer::Json(
            QJsonDocument(QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("message"), text}}}}).toJson(),
            status);
    }

    // Parses the raw HTTP request by hand: the request line, then the headers up to the blank
    // line, then the body. /token is answered before any bearer check. Every other path needs the
    // current access token and is then dispatched by path and method.
    QByteArray Antwort(const QByteArray& roh)
    {
        // The blank line ends the headers, so the body starts four bytes after its index.
        const int kopfEnde = roh.indexOf("\r\n\r\n");
        const QList<QByteArray> zeilen = roh.left(kopfEnde).split('\n');
        const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
        const QByteArray methode = erste.value(0);
        const QUrl ziel = QUrl::fromEncoded(erste.value(1));
        // The calendar id contains '#' and '@', which arrive percent-encoded. Decoding lets the
        // path compare literally with kal.
        const QString pfad = ziel.path(QUrl::FullyDecoded);
        const QUrlQuery query(ziel);
        const QByteArray body = roh.mid(kopfEnde + 4);
        QByteArray bearer;
        // Header names are case-insensitive, so only the lowered copy is tested. 22 is the length
        // of "authorization: bearer ", and the token is cut from the unlowered line, so its case
        // is kept.
        for (const QByteArray& z : zeilen)
            if (z.toLower().startsWith("authorization: bearer "))
                bearer = z.trimmed().mid(22);
        protokoll << QString::fromLatin1(methode) + QLatin1Char(' ') + pfad;

        // Code "c1" yields both tokens. A refresh succeeds only while refresh is non-empty and
        // equal to the token sent. Anything else gets 400 invalid_grant, which both the denied
        // sign-in and the revoked account rely on.
        if (pfad == QStringLiteral("/token")) {
            const QUrlQuery form(QString::fromLatin1(body));
            const QString art = form.queryItemValue(QStringLiteral("grant_type"));
            if (art == QStringLiteral("authorization_code") && form.queryItemValue(QStringLiteral("code")) == QStringLiteral("c1"))
                return TLokalerServer::Json(R"({"access_token":"a1","refresh_token":"r1","expires_in":3600})");
            if (art == QStringLiteral("refresh_token") && !refresh.isEmpty()
                && form.queryItemValue(QStringLiteral("refresh_token")) == refresh)
                return TLokalerServer::Json(R"({"access_token":"a1","expires_in":3600})");
            return TLokalerServer::Json(R"({"error":"invalid_grant"})", "400 Bad Request");
        }
        // Once gueltig has changed, the token the client holds is refused with 401 on every
        // calendar request.
        if (bearer != gueltig.toLatin1())
            return Fehler("401 Unauthorized", QStringLiteral("Invalid Credentials"));

        const QString kal = QStringLiteral("/calendar/v3/calendars/") + cDienstId + QStringLiteral("/events");
        // The page token is a start index. A missing token gives an empty string, and toInt makes
        // that 0, the first page.
        const int ab = query.queryItemValue(QStringLiteral("pageToken")).toInt();
        // Past the end, value() gives an empty string, so a page with an empty id and title would
        // be returned.
        if (pfad == QStringLiteral("/calendar/v3/users/me/calendarList")) {
            // One calendar a page.
            const QStringList k = kalender.value(ab).split(QLatin1Char('|'));
            QJsonObject o{{QStringLiteral("items"),
                           QJsonArray{QJsonObject{{QStringLiteral("id"), k.value(0)}, {QStringLiteral("summary"), k.value(1)}}}}};
            // With two calendars, page 0 gets token "1" and page 1 gets none, which ends the
            // listing.
            if (ab + 1 < kalender.size())
                o[QStringLiteral("nextPageToken")] = QString::number(ab + 1);
            return TLokalerServer::Json(QJsonDocument(o).toJson());
        }
        if (pfad == kal && methode == "GET") {
            eventAbfragen << query;
            QJsonArray items;
            // Indices run from ab up to ab+seite, clipped to the current list. With five events:
            // e1–e2, then e3–e4, then e5 alone.
            for (int i = ab; i < std::min<int>(ab + seite, termine.size()); ++i) {
                QJsonObject e = termine[i].daten;
                e[QStringLiteral("id")] = termine[i].id;
                items << e;
            }
            QJsonObject o{{QStringLiteral("items"), items}};
            // Only the last page lacks a nextPageToken; that is how the client knows it has read
            // all events.
            if (ab + seite < termine.size())
                o[QStringLiteral("nextPageToken")] = QString::number(ab + seite);
            return TLokalerServer::Json(QJsonDocument(o).toJson());
        }
        // The failure check comes before storing, so a refused event is never kept. A stored event
        // gets id "neu<n>", with n the count after this POST. The body is echoed back as the
        // answer.
        if (pfad == kal && methode == "POST") {
            if (posts++ == postsBisFehler)
                return Fehler("503 Service Unavailable", QStringLiteral("Backend Error"));
            const QJsonObject e = QJsonDocument::fromJson(body).object();
            termine << TEvent{QStringLiteral("neu%1").arg(posts), e};
            return TLokalerServer::Json(QJsonDocument(e).toJson());
        }
        // The id is the path part after "events/". 204 is returned only when an event was removed;
        // an unknown id gets 404.
        if (pfad.startsWith(kal + QLatin1Char('/')) && methode == "DELETE") {
            const QString id = pfad.mid(kal.size() + 1);
            const qsizetype vorher = termine.size();
            termine.removeIf([&id](const TEvent& e) { return e.id == id; });
            return termine.size() < vorher ? QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n")
                                           : Fehler("404 Not Found", QStringLiteral("Not Found"));
        }
        // Any other path or method is answered 404 with a JSON error.
        return Fehler("404 Not Found", QStringLiteral("Not Found"));
    }
};

class GoogleExportTest : public UmlaufTest {
protected:
    // The export settings are reset, with Google as the target and the calendar title "Dienst",
    // which the server lists only on its second page. All three addresses point at the local
    // server, so no request leaves the machine.
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2010, 1, 1), "LH");
        Einstellungen().Export = {};
        Einstellungen().Export.Typ = TExportViewModel::ZielGoogle;
        Einstellungen().Export.GoogleKal = QStringLiteral("Dienst");
        auto& g = Einstellungen().Google;
        g = {};
        g.ClientId = QStringLiteral("client");
        g.ClientSecret = QStringLiteral("geheim");
        g.AuthURL = google.server.Url(QStringLiteral("/auth"));
        g.TokenURL = google.server.Url(QStringLiteral("/token"));
        g.ApiURL = google.Api();
        g.CallbackPort = 0;   // any free port of the test machine
        // cal keeps a pointer to store; store is declared before cal, so it outlives it. The
        // refresh token is written afterwards, yet Connect still finds it.
        cal = TGoogleKalender::AusEinstellungen(&store);
        // "r1" equals google.refresh, so Connect gets an access token from /token without opening
        // a browser.
        store.Schreibe(QStringLiteral("refresh_token"), QStringLiteral("r1"));
    }
    void TearDown() override
    {
        // cal goes first, while the settings and the server it points at still exist.
        cal.reset();
        Einstellungen().Export = {};
        Einstellungen().Google = {};
        UmlaufTest::TearDown();
    }
    std::unique_ptr<TGoogleExport> Exporter()
    {
        // Every info line from the exporter lands in infos, which the tests compare, in order,
        // against the expected lines.
        auto exp = std::make_unique<TGoogleExport>(cal.get());
        exp->PauseMs = 0;
        exp->SetOnInfo([this](const QString& s) { infos << s; });
        return exp;
    }
    // A run of July 2021 through the view model, whose duties are the
    // birthdays of the personal database.
    bool Lauf(TExportViewModel& vm)
    {
        // The view model uses the fixture's calendar, and through the factory always this
        // fixture's exporter, whatever target number it passes. The range is set in the view model
        // and in the parameters alike.
        vm.SetGCal(cal.get());
        vm.SetDoOnInfo([this](const QString& s) { infos << s; });
        vm.SetExporterFactory([this](int) -> std::unique_ptr<TCustomExport> { return Exporter(); });
        vm.SetexpVondate(D(2021, 7, 1));
        vm.SetexpBisdate(D(2021, 7, 31));
        TExportParam p;
        p.von = D(2021, 7, 1);
        p.bis = D(2021, 7, 31);
        return vm.ExportCal(p);
    }
    void Geburtstage()
    {
        // Expected titles give age in 2021: 2021−1980 = 41 for Meier, 46 for Kurz, 31 for Lang.
        Exec(QStringLiteral("insert into geburtstag values ('0705', 1980, 'Meier')"));
        Exec(QStringLiteral("insert into geburtstag values ('0712', 1975, 'Kurz')"));
        Exec(QStringLiteral("insert into geburtstag values ('0725', 1990, 'Lang')"));
    }

    TGoogleAttrappe google;
    TSpeicherTokenStore store;
    std::unique_ptr<TGoogleKalender> cal;
    QStringList infos;
};

TEST_F(GoogleExportTest, SettingsCarryNoRegistrationAndListenOnPort8888)
{
    Einstellungen().Google = {};
    const auto& g = Einstellungen().Google;
    EXPECT_TRUE(g.ApiKey.isEmpty());
    EXPECT_TRUE(g.ClientId.isEmpty());
    EXPECT_TRUE(g.ClientSecret.isEmpty());
    auto standard = TGoogleKalender::AusEinstellungen(&store);
    EXPECT_EQ(standard->Auth().CallbackPort, 8888);
    EXPECT_EQ(standard->Auth().RedirectionEndpoint, QStringLiteral("http://127.0.0.1:8888"));
    EXPECT_EQ(standard->Auth().Scope, QStringLiteral("https://www.googleapis.com/auth/calendar"));
}

TEST_F(GoogleExportTest, ConnectFindsTheCalendarByTitleOnAnyPage)
{
    auto exp = Exporter();
    // Connect reads both calendarList pages before the title "Dienst" resolves to cDienstId.
    ASSERT_TRUE(exp->Connect());
    EXPECT_EQ(exp->KalenderID(), cDienstId);
    EXPECT_EQ(infos, (QStringList{"Refresh Token", "Read Calendars"}));
    // The stored refresh token gave the access token; the token went only to the calendar host.
    EXPECT_EQ(cal->Auth().AccessToken(), QStringLiteral("a1"));
    // The refresh happened before any calendar request.
    EXPECT_EQ(google.protokoll.first(), QStringLiteral("POST /token"));
}

TEST_F(GoogleExportTest, UnknownTitleEndsTheRunNotConnected)
{
    Einstellungen().Export.GoogleKal = QStringLiteral("Flüge");
    TExportViewModel vm;
    // Both pages are read and no title matches, so the run returns false. Its German message
    // quotes the title that was asked for.
    EXPECT_FALSE(Lauf(vm));
    ASSERT_GE(infos.size(), 2);
    EXPECT_EQ(infos.mid(infos.size() - 2), (QStringList{"No Calendar found", "not Connected!!!"}));
    EXPECT_EQ(vm.Fehler(), QStringLiteral("Im Google-Konto gibt es keinen Kalender \"Flüge\"."));
}

TEST_F(GoogleExportTest, RunDeletesMarkedEventsOfEveryPageAndWritesTheNewOnes)
{
    Geburtstage();
    // Of the five, only e2 differs, by colorId "3". Only e2 is expected to survive.
    google.Ereignis(QStringLiteral("e1"), QStringLiteral("LH400 FRA-JFK"), QStringLiteral("9"), QStringLiteral("2021-07-10T09:05:00+02:00"));
    google.Ereignis(QStringLiteral("e2"), QStringLiteral("Zahnarzt"), QStringLiteral("3"), QStringLiteral("2021-07-11T10:00:00+02:00"));
    google.Ereignis(QStringLiteral("e3"), QStringLiteral("Urlaub"), QStringLiteral("9"), QStringLiteral("2021-07-20T00:00:00+02:00"));
    google.Ereignis(QStringLiteral("e4"), QStringLiteral("Layover"), QStringLiteral("9"), QStringLiteral("2021-07-21T00:00:00+02:00"));
    google.Ereignis(QStringLiteral("e5"), QStringLiteral("Training"), QStringLiteral("9"), QStringLiteral("2021-07-30T08:00:00+02:00"));
    TExportViewModel vm;
    ASSERT_TRUE(Lauf(vm)) << qPrintable(vm.Fehler());
    // Three pages read, every marked event gone, the user's own kept.
    ASSERT_EQ(google.eventAbfragen.size(), 3);
    // 1 July 00:00 in Berlin summer time (UTC+2) is 30 June 22:00 UTC. timeMax, 1 August 00:00
    // local, includes all of 31 July.
    EXPECT_EQ(google.eventAbfragen[0].queryItemValue(QStringLiteral("timeMin"), QUrl::FullyDecoded), QStringLiteral("2021-06-30T22:00:00Z"));
    EXPECT_EQ(google.eventAbfragen[0].queryItemValue(QStringLiteral("timeMax"), QUrl::FullyDecoded), QStringLiteral("2021-07-31T22:00:00Z"));
    // Zahnarzt keeps its place. The birthdays follow in date order, the order in which they were
    // POSTed.
    EXPECT_EQ(google.Titel(), (QStringList{"Zahnarzt", "Meier (41)", "Kurz (46)", "Lang (31)"}));
    EXPECT_TRUE(infos.contains(QStringLiteral("10.07.2021 09:05:00 LH400 FRA-JFK gelöscht."))) << qPrintable(infos.join('\n'));
    EXPECT_EQ(infos.last(), QStringLiteral("Kalender exportiert"));
    // Index 1 is Meier once e1, e3, e4 and e5 are gone.
    const QJsonObject meier = google.termine[1].daten;
    EXPECT_EQ(meier.value(QStringLiteral("colorId")).toString(), QStringLiteral("9"));
    // A whole-day event gets date-only bounds, with the end on the following day: 5 July → 6 July.
    EXPECT_EQ(meier.value(QStringLiteral("start")).toObject(), (QJsonObject{{"date", "2021-07-05"}}));
    EXPECT_EQ(meier.value(QStringLiteral("end")).toObject(), (QJsonObject{{"date", "2021-07-06"}}));
    EXPECT_EQ(meier.value(QStringLiteral("description")).toString(), QString());
}

TEST_F(GoogleExportTest, NurLoeschenDeletesAndWritesNothing)
{
    Geburtstage();
    google.Ereignis(QStringLiteral("e1"), QStringLiteral("LH400 FRA-JFK"), QStringLiteral("9"), QStringLiteral("2021-07-10T09:05:00+02:00"));
    Einstellungen().Export.NurLoesch = true;
    TExportViewModel vm;
    ASSERT_TRUE(Lauf(vm)) << qPrintable(vm.Fehler());
    EXPECT_TRUE(google.termine.isEmpty());
    // No POST at all: the deletion alone ran, and the transfer step never reported starting.
    EXPECT_EQ(google.posts, 0);
    EXPECT_FALSE(infos.contains(QStringLiteral("Transfer gestartet...")));
}

TEST_F(GoogleExportTest, TimedAndWholeDayEntriesInLocalTime)
{
    auto uml = std::make_unique<TUmlObj>();
    // 08:05 plus 515 minutes is 16:40 UTC. In January, Berlin is UTC+1, so the event runs
    // 09:05–17:40 local.
    TFlugbuchitem* hin = Flight("FRA", "JFK", DT(2021, 1, 10, 8, 5), 515, "LH400");
    hin->Muster = QStringLiteral("B744");
    uml->AddFlug(hin);
    Abschliessen(*uml);
    // With both switched off, the flight yields a single event, so termine holds exactly the
    // flight and the leave.
    Einstellungen().Export.Buchung = false;
    Einstellungen().Export.Pickup = false;
    auto exp = Exporter();
    ASSERT_TRUE(exp->Connect());
    TExportItem item;
    item.typ = etEinsatz;
    item.UmlObj = uml.get();
    exp->ExportIt(item);
    TExportItem urlaub;
    urlaub.typ = etUrlaub;
    urlaub.asubject = QStringLiteral("Urlaub");
    urlaub.SetLTStart(D(2021, 1, 20));
    // 1439/1440 of a day after 22 January is 23:59. The whole-day end becomes the date 23 January,
    // one past the last day of leave.
    urlaub.SetLTEnde(D(2021, 1, 22) + 1439 / 1440.0);
    urlaub.FWholeDay = true;   // as the absences are built
    exp->SaveIt(urlaub);
    ASSERT_EQ(google.termine.size(), 2);
    const QJsonObject flug = google.termine[0].daten;
    // In January, JFK at UTC−5 lies six hours behind FRA at UTC+1.
    EXPECT_EQ(flug.value(QStringLiteral("summary")).toString(), QStringLiteral("LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA)"));
    EXPECT_EQ(flug.value(QStringLiteral("description")).toString(), QStringLiteral("<b>LH400 FRA 08:05 16:40 JFK UTC B744</b>\n"));
    EXPECT_EQ(flug.value(QStringLiteral("start")).toObject(),
              (QJsonObject{{"dateTime", "2021-01-10T09:05:00"}, {"timeZone", "Europe/Berlin"}}));
    EXPECT_EQ(flug.value(QStringLiteral("end")).toObject(),
              (QJsonObject{{"dateTime", "2021-01-10T17:40:00"}, {"timeZone", "Europe/Berlin"}}));
    // Three days of leave end after the third.
    const QJsonObject u = google.termine[1].daten;
    EXPECT_EQ(u.value(QStringLiteral("start")).toObject(), (QJsonObject{{"date", "2021-01-20"}}));
    EXPECT_EQ(u.value(QStringLiteral("end")).toObject(), (QJsonObject{{"date", "2021-01-23"}}));
}

// The calendar gets the texts the calendar file gets, letters beyond
// Windows-1252 included, the lines ending LF.
TEST_F(GoogleExportTest, EventsCarryTheTextsOfEveryCalendarTarget)
{
    const QString foName = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ");
    const QString bemerkung = QStringLiteral("Schulung in Łódź, Raum Żubr; Übernachtung im Hotel Fährhaus");
    auto flug = exporttexte::FlugMitCrew(foName);
    auto seminar = exporttexte::Seminar(bemerkung);
    Einstellungen().Export.Buchung = false;
    Einstellungen().Export.Pickup = false;
    auto exp = Exporter();
    ASSERT_TRUE(exp->Connect());
    exporttexte::Exportiere(*exp, *flug);
    exporttexte::Exportiere(*exp, *seminar);
    QStringList texte;
    for (const auto& t : google.termine)
        texte << t.daten.value(QStringLiteral("summary")).toString() + QLatin1Char('|')
                     + t.daten.value(QStringLiteral("description")).toString();
    // The expected texts may contain CR. Removing each '\r' gives the LF-only form the calendar is
    // expected to receive.
    auto lf = [](const QString& betreff, QString text) -> QString {
        return betreff + QLatin1Char('|') + text.remove(QLatin1Char('\r'));
    };
    EXPECT_EQ(texte, (QStringList{lf(exporttexte::FlugBetreff(), exporttexte::FlugText(foName)),
                                  lf(exporttexte::SeminarBetreff(), exporttexte::SeminarText(bemerkung))}));
}

// The server refusing the token (the refresh token revoked meanwhile) or
// failing after two events: the run ends with a German message naming it.
TEST_F(GoogleExportTest, RefusedTokenOrFailureHalfwayGivesAGermanMessage)
{
    const struct {
        bool tokenWeg;
        int postsBisFehler;
        const char* meldung;
    } faelle[] = {
        {true, -1, "Der Export ist fehlgeschlagen: Google hat die Anmeldung abgelehnt (HTTP 401): Invalid Credentials. "
               "Beim nächsten Export bitte neu anmelden."},
        {false, 2, "Der Export ist fehlgeschlagen: Der Google-Kalender hat die Anfrage abgelehnt (HTTP 503): Backend Error."},
    };
    // Three birthdays mean three POSTs. With postsBisFehler 2, the third is refused after two are
    // stored.
    Geburtstage();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.meldung);
        // Server state and the calendar object are renewed each round, so no token or count
        // carries over from the previous case.
        google.termine.clear();
        google.posts = 0;
        google.gueltig = QStringLiteral("a1");
        google.refresh = QStringLiteral("r1");
        google.postsBisFehler = f.postsBisFehler;
        cal = TGoogleKalender::AusEinstellungen(&store);
        TExportViewModel vm;
        if (f.tokenWeg) {
            // Connected with a good token; then the account revokes every token.
            ASSERT_TRUE(cal->Verbinden());
            google.gueltig = QStringLiteral("anderes");
            google.refresh.clear();
        }
        EXPECT_FALSE(Lauf(vm));
        EXPECT_EQ(vm.Fehler(), QString::fromUtf8(f.meldung));
        // The 401 case writes nothing; the 503 case keeps the two events written before the
        // failure.
        EXPECT_EQ(google.termine.size(), f.tokenWeg ? 0 : 2);
    }
}

TEST_F(GoogleExportTest, SignInThroughTheLoopbackListener)
{
    // Without a stored refresh token, Verbinden has to go through the browser sign-in.
    store.Loesche(QStringLiteral("refresh_token"));
    cal = TGoogleKalender::AusEinstellungen(&store);
    QNetworkAccessManager browser;
    QUrl angefragt;
    QString antwort = QStringLiteral("code=c1");
    // Instead of opening a browser, a GET goes to the loopback listener on the port it actually
    // bound (CallbackPort 0 lets it pick one). The GET carries the answer and the state taken from
    // the authorization URL. Code "c1" is what /token exchanges for "a1" and "r1".
    cal->BrowserOeffnen = [&](const QUrl& url) {
        angefragt = url;
        const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
        browser.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/?%2&state=%3")
                                             .arg(cal->Auth().ServerPort())
                                             .arg(antwort, state))));
        return true;
    };
    ASSERT_TRUE(cal->Verbinden());
    EXPECT_EQ(cal->Auth().AccessToken(), QStringLiteral("a1"));
    const QUrlQuery q(angefragt);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("access_type")), QStringLiteral("offline"));
    // The new refresh token went to the store, nowhere else.
    QString gespeichert;
    // Lies hands the value to the callback rather than returning it.
    store.Lies(QStringLiteral("refresh_token"), [&](const QString& t) { gespeichert = t; });
    EXPECT_EQ(gespeichert, QStringLiteral("r1"));

    // Access denied in the browser: no token, the run does not connect.
    store.Loesche(QStringLiteral("refresh_token"));
    cal = TGoogleKalender::AusEinstellungen(&store);
    // antwort is captured by reference, so this value is what the next browser request sends.
    // Without a code there is nothing to exchange, and Verbinden fails.
    antwort = QStringLiteral("error=access_denied");
    cal->BrowserOeffnen = [&](const QUrl& url) {
        const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
        browser.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/?%2&state=%3")
                                             .arg(cal->Auth().ServerPort())
                                             .arg(antwort, state))));
        return true;
    };
    TExportViewModel vm;
    EXPECT_FALSE(Lauf(vm));
    EXPECT_EQ(infos.last(), QStringLiteral("not Connected!!!"));
    EXPECT_EQ(vm.Fehler(), QStringLiteral("Die Anmeldung bei Google ist nicht zustande gekommen."));
}

// The calendar choice lists the account's titles and keeps the one chosen.
TEST_F(GoogleExportTest, CalendarChoiceOffersTheTitlesOfTheAccount)
{
    auto& bus = TMyMessageManager::Instance();
    QStringList angeboten;
    // The handler sees the titles of both pages in list order and the current choice "Dienst". It
    // answers by choosing "Privat".
    const int id = bus.SubscribeToMessage<TDirSelectMessage>([&](const QObject*, TDirSelectMessage& m) {
        angeboten = m.Dirs();
        EXPECT_EQ(m.Selected(), QStringLiteral("Dienst"));
        m.SetSelected(QStringLiteral("Privat"));
    });
    TExportViewModel vm;
    vm.SetGCal(cal.get());
    EXPECT_TRUE(vm.SelectGoogleCal()) << qPrintable(vm.Fehler());
    // Unsubscribing here keeps the handler, which captures locals and asserts on "Dienst", out of
    // the second call.
    bus.Unsubscribe<TDirSelectMessage>(id);
    EXPECT_EQ(angeboten, (QStringList{"Privat", "Dienst"}));
    EXPECT_EQ(Einstellungen().Export.GoogleKal, QStringLiteral("Privat"));

    // A server that refuses: a German reason, the choice unchanged.
    google.gueltig = QStringLiteral("anderes");
    google.refresh.clear();
    EXPECT_FALSE(vm.SelectGoogleCal());
    EXPECT_TRUE(vm.Fehler().startsWith(QStringLiteral("Google hat die Anmeldung abgelehnt"))) << qPrintable(vm.Fehler());
    EXPECT_EQ(Einstellungen().Export.GoogleKal, QStringLiteral("Privat"));
}

}   // namespace
