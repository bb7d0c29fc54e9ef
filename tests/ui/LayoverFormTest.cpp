// The window "Layover-Info" on documents written here; one picture of it
// goes into the build folder (screenshots/Layover.png) for a person to look at.

#include "core/Datacom.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "model/APILayover.h"
#include "model/LayoverListe.h"
#include "online/PendingLayover.h"
#include "tests/support/LayoverUmgebung.h"
#include "ui/FrameJSONLayover.h"
#include "ui/FrameLayEntry.h"
#include "ui/FrameLaySec.h"
#include "ui/LayoverForm.h"
#include "ui/LayoverViewModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

// A layover document with five categories: ratings and counts, tags with and without icons, a "/n"
// inside a description, and markup in remote text that must come out as literal characters. It has
// no entries for Departure, Shopping, Wellness, Excursions, Sightseeing or Info.
const QByteArray kDokument = R"({"response":[
 {"category":"airline_LH","rating":4.8,"ratingCount":23,"sections":[{"title":"Station","description":"Büro im Terminal 1/nSchalter 5",
   "tags":[{"key":"name","value":"Stationsleitung"},{"key":"phone","value":"+1 718 555 0100"},{"key":"mail","value":"jfk@airline.example"}]}]},
 {"category":"arrival_LH","sections":[{"title":"Einreise","description":"ESTA nötig","tags":[{"key":"openingtimes","value":"24 h"}]}]},
 {"category":"accommodation_LH","rating":3,"ratingCount":41,"sections":[{"title":"Crew-Hotel","description":"Lobby <img src=x onerror=alert(1)>",
   "tags":[{"key":"name","value":"Hilton <b>JFK</b>"},{"key":"adr","value":"144-02 135th Ave"},{"key":"card_payment","value":true}]}]},
 {"category":"food_drink","sections":[{"title":"Diner","description":"Frühstück ab 6 Uhr","tags":[]}]},
 {"category":"security_LH","sections":[{"title":"Sicherheit","description":"Nachts Taxi nehmen","tags":[]}]}
],"servertime":"x"})";

// What a label shows a reader, whatever its text format.
QString Angezeigt(const QLabel* l)
{
    // A null label yields a marker text, so the comparison fails with a readable value. Rich text
    // goes through a document fragment to get the characters a reader sees, with entities decoded
    // and tags removed.
    if (!l)
        return QStringLiteral("<kein Label>");
    if (l->textFormat() == Qt::PlainText)
        return l->text();
    return QTextDocumentFragment::fromHtml(l->text()).toPlainText();
}

class LayoverFormTest : public ::testing::Test {
protected:
    // Each test gets a fresh environment from TLayoverUmgebung. SetUp adds three airports, the
    // United States' country code, and the euro rate from which the view model's currency line is
    // built.
    void SetUp() override
    {
        u.Sql(QStringLiteral("insert into airports (AIRPKurz, Name, Stadt, country, Timezone) values "
                             "('JFK', 'John F. Kennedy Intl', 'New York', 'United States', 'America/New_York'),"
                             "('DUS', 'Duesseldorf', 'Duesseldorf', 'Germany', 'Europe/Berlin'),"
                             "('ATL', 'Hartsfield', 'Atlanta', 'United States', 'America/New_York')"));
        u.Sql(QStringLiteral("insert into countrywukcode (country, Numcode, landwuk) values ('United States', 840, 'USA')"));
        u.Sql(QStringLiteral("insert into wuk (NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, InEuro) values "
                             "(840, 2024, 5, 'USA', 'US-Dollar', 'USD', 1.0812)"));
    }
    void Dokument(const QString& code, const QByteArray& inhalt = kDokument)
    {
        // Writes "<code>.json" into the layover folder with a fixed file time.
        u.Datei(code + QStringLiteral(".json"), inhalt, QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC));
    }
    TLayoverUmgebung u;
    // Queried to see whether a station's document still waits to be analysed.
    TPendingLayover pending;
};

TEST_F(LayoverFormTest, ViewModelFindsAndSortsStations)
{
    for (const char* c : {"JFK", "DUS", "ATL"})
        Dokument(QString::fromLatin1(c));
    // An empty document next to the three real ones.
    u.Datei(QStringLiteral("XXX.json"), "{}");
    // The check message registers the documents in the layover table.
    TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString());
    // Marking XXX as not present drops it from the view model's rows, leaving 3.
    u.Sql(QStringLiteral("update layover set Vorhanden = 0 where IATA = 'XXX'"));
    TLayoverViewModel vm;
    ASSERT_EQ(vm.Zeilen(), 3);
    const struct {
        int sort;
        const char* erste;
    } sortierung[] = {{0, "ATL"}, {1, "DUS"}, {2, "ATL"}, {5, "ATL"}};
    // Sort keys 0, 2 and 5 put ATL first and key 1 puts DUS first; after each Sort the first row
    // is current.
    for (const auto& s : sortierung) {
        vm.Sort(s.sort);
        EXPECT_EQ(vm.AktIATACode(), QString::fromLatin1(s.erste)) << s.sort;
    }
    vm.Sort(1);
    // The code is matched regardless of case.
    vm.SetLayover(QStringLiteral("jfk"));
    EXPECT_EQ(vm.AktIATACode(), QStringLiteral("JFK"));
    // An unknown code leaves the current row, DUS, which is the first row under sort 1.
    vm.SetLayover(QStringLiteral("MUC"));
    EXPECT_EQ(vm.AktIATACode(), QStringLiteral("DUS"));
    vm.SetLayover(QStringLiteral("JFK"));
    EXPECT_EQ(vm.AktLayFile(), Pfade().Layover + QStringLiteral("JFK.json"));
    // For a JSON document, both paths point to the same file.
    EXPECT_EQ(vm.JSONLayFile(), Pfade().Layover + QStringLiteral("JFK.json"));
    EXPECT_EQ(vm.IATA(), QStringLiteral("JFK John F. Kennedy Intl"));
    EXPECT_TRUE(vm.EuroWaehr().startsWith(QStringLiteral("1 EUR = "))) << qPrintable(vm.EuroWaehr());
    EXPECT_TRUE(vm.VisibleLabel());
    EXPECT_TRUE(vm.HBTime().endsWith(QStringLiteral(" HB")));
    EXPECT_TRUE(vm.LTTime().endsWith(QStringLiteral(" LT")));
    // the station's document was analysed on the way
    EXPECT_FALSE(pending.isPending(QStringLiteral("JFK")));
    // Looking up JFK analysed its document, and layinfo now holds the sections Ankunft and
    // Übernachtung.
    EXPECT_EQ(u.Zeilen(QStringLiteral("select Section from layinfo where IATA = 'JFK'")),
              QStringList({QStringLiteral("Ankunft"), QStringLiteral("Übernachtung")}));
}

TEST_F(LayoverFormTest, CssLinkGoesBeforeTheHeadEndOnce)
{
    // Each row writes the same file name anew, so no row sees another row's result.
    const QString link = TLayoverViewModel::CssLinkZeile();
    const struct {
        QString vorher;
        QString nachher;
    } rows[] = {
        {QStringLiteral("<html><head>\n<title>x</title>\n</head><body/>"),
         QStringLiteral("<html><head>\n<title>x</title>\n") + link + QStringLiteral("\n</head><body/>")},
        {QStringLiteral("<html><head>\n") + link + QStringLiteral("\n</head>"),
         QStringLiteral("<html><head>\n") + link + QStringLiteral("\n</head>")},
        {QStringLiteral("<html><body>kein Kopf</body>"), QStringLiteral("<html><body>kein Kopf</body>")},
    };
    // A head gets the link on its own line just before </head>. A file that already has the link
    // is left unchanged, so the link goes in once. Without a head, nothing changes.
    for (const auto& r : rows) {
        const QString datei = u.Datei(QStringLiteral("DUS170127.html"), r.vorher.toUtf8());
        TLayoverViewModel::InsertCssLink(datei);
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), r.nachher);
    }
}

TEST_F(LayoverFormTest, NoPresentDocumentSaysWhere)
{
    TLayoverViewModel vm;
    // With no documents, the view model has no current files.
    EXPECT_TRUE(vm.AktLayFile().isEmpty());
    EXPECT_TRUE(vm.JSONLayFile().isEmpty());
    TLayoverForm direkt;
    direkt.InitView(new TLayoverViewModel, true);
    // The double-click finds no document and reports the layover folder in one message whose parts
    // are separated by \r.
    direkt.LayDBGridDblClick();
    ASSERT_EQ(u.folder.Dialogs().Meldungen().size(), 1);
    EXPECT_EQ(u.folder.Dialogs().Meldungen().at(0),
              QStringLiteral("Im Verzeichnis :\r") + Pfade().Layover + QStringLiteral("\rsind keine Layover vorhanden"));
    EXPECT_FALSE(direkt.JSONLayover()->isVisible());

    // activations (closing the box is one) report the empty list once
    u.folder.Dialogs().Clear();
    // Three activation events still produce one message, not three.
    for (int i = 0; i < 3; ++i) {
        QEvent aktiv(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&direkt, &aktiv);
    }
    EXPECT_EQ(u.folder.Dialogs().Meldungen().size(), 1);
}

TEST_F(LayoverFormTest, DocumentLaidOutByCategory)
{
    Dokument(QStringLiteral("JFK"));
    TLayoverForm form;
    form.InitView(new TLayoverViewModel, true);
    form.setWindowState(Qt::WindowNoState);   // the offscreen screen is small
    form.resize(1200, 800);
    form.show();
    // Selects JFK before the double-click opens its document.
    form.SetLayover(QStringLiteral("JFK"));
    form.LayDBGridDblClick();
    // No message may appear; if one does, its text is printed.
    ASSERT_TRUE(u.folder.Dialogs().Meldungen().isEmpty()) << qPrintable(u.folder.Dialogs().Meldungen().join('\n'));
    TFrameJSONLayover* frame = form.JSONLayover();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->Label(QStringLiteral("Title"))->text(), QStringLiteral("JFK John F. Kennedy Intl"));
    const struct {
        const char* knopf;
        bool an;
    } knoepfe[] = {{"Kontakte", true}, {"Ankunft", true}, {"Abflug", false}, {"Hotel", true}, {"Essen", true},
                   {"Shopping", false}, {"Wellness", false}, {"Ausflüge", false}, {"Sightseeing", false}, {"Info", false}};
    for (const auto& k : knoepfe) {
        QPushButton* b = frame->Knopf(QString::fromUtf8(k.knopf));
        ASSERT_NE(b, nullptr) << k.knopf;
        EXPECT_EQ(b->isEnabled(), k.an) << k.knopf;
    }
    TFrameLayEntry* kontakt = frame->ErsterEintrag(QStringLiteral("airline_LH"));
    ASSERT_NE(kontakt, nullptr);
    // The rating count 23 is shown in brackets.
    EXPECT_EQ(kontakt->RatingCount()->text(), QStringLiteral("(23)"));
    // A rating of 4.8 gives image 4, not 5.
    EXPECT_EQ(kontakt->Rating()->property("imageIndex").toInt(), 4);
    EXPECT_NE(frame->ErsterEintrag(QStringLiteral("security_LH")), nullptr);
    // The document has no shopping category, so there is no entry.
    EXPECT_EQ(frame->ErsterEintrag(QStringLiteral("shopping")), nullptr);

    // "name" bold without icon, "phone" with icon 3 and its text at left 35
    EXPECT_EQ(kontakt->findChild<QLabel*>(QStringLiteral("I1name")), nullptr);
    QLabel* name = kontakt->findChild<QLabel*>(QStringLiteral("L1name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("<b>Stationsleitung</b>"));
    EXPECT_EQ(name->x(), 15);
    QLabel* icon = kontakt->findChild<QLabel*>(QStringLiteral("I2phone"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->property("imageIndex").toInt(), 3);
    EXPECT_EQ(kontakt->findChild<QLabel*>(QStringLiteral("L2phone"))->x(), 35);

    // remote text is text: escaped in rich text, only the frame's own markup
    TFrameLayEntry* hotel = frame->ErsterEintrag(QStringLiteral("accommodation_LH"));
    ASSERT_NE(hotel, nullptr);
    // The description is shown as text, so the reader sees the tag characters themselves.
    EXPECT_EQ(Angezeigt(hotel->findChild<QLabel*>(QStringLiteral("description"))),
              QStringLiteral("Lobby <img src=x onerror=alert(1)>"));
    // Only the bold tags come from the frame; the remote tags are escaped inside them.
    EXPECT_EQ(hotel->findChild<QLabel*>(QStringLiteral("L1name"))->text(),
              QStringLiteral("<b>Hilton &lt;b&gt;JFK&lt;/b&gt;</b>"));
    EXPECT_EQ(Angezeigt(hotel->findChild<QLabel*>(QStringLiteral("L1name"))), QStringLiteral("Hilton <b>JFK</b>"));
    EXPECT_EQ(Angezeigt(hotel->findChild<QLabel*>(QStringLiteral("L2adr"))), QStringLiteral("144-02 135th Ave"));
    // The "/n" in the description becomes a <br>.
    EXPECT_EQ(kontakt->findChild<QLabel*>(QStringLiteral("description"))->text(),
              QStringLiteral("Büro im Terminal 1<br>Schalter 5"));

    // Two folders above the program's folder.
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ordner);
    QCoreApplication::processEvents();   // the layouts take the new texts
    EXPECT_TRUE(form.grab().save(QDir(ordner).filePath(QStringLiteral("Layover.png"))));
}

TEST_F(LayoverFormTest, OnlySecurityEntriesShownWithEveryButtonOff)
{
    // A document whose only entry is a security entry with just a title.
    Dokument(QStringLiteral("DUS"), R"({"response":[{"category":"security_LH","sections":[{"title":"S"}]}]})");
    TLayoverForm form;
    form.InitView(new TLayoverViewModel, true);
    form.LayDBGridDblClick();
    TFrameJSONLayover* frame = form.JSONLayover();
    for (const char* k : {"Kontakte", "Ankunft", "Abflug", "Hotel", "Essen", "Shopping", "Wellness", "Ausflüge",
                          "Sightseeing", "Info"})
        EXPECT_FALSE(frame->Knopf(QString::fromUtf8(k))->isEnabled()) << k;
    // The security entry is laid out anyway.
    EXPECT_NE(frame->ErsterEintrag(QStringLiteral("security_LH")), nullptr);
}

TEST_F(LayoverFormTest, ABrokenDocumentIsReportedAndTheFrameStaysHidden)
{
    // The JSON is cut off in the middle of a string.
    Dokument(QStringLiteral("DUS"), R"({"response":[{"category":"secur)");
    TLayoverForm form;
    form.InitView(new TLayoverViewModel, true);
    form.LayDBGridDblClick();
    ASSERT_FALSE(u.folder.Dialogs().Meldungen().isEmpty());
    // The last message names the layover document.
    EXPECT_TRUE(u.folder.Dialogs().Meldungen().last().contains(QStringLiteral("Layover-Dokument")));
    EXPECT_FALSE(form.JSONLayover()->isVisible());
}

// A row whose file is an HTML page of the portal also goes into the
// embedded browser on its hidden tab: once, however often it is
// double-clicked, and again after the window was activated anew.
TEST_F(LayoverFormTest, AnHtmlPageGoesIntoTheBrowserOncePerActivation)
{
    // DUS and JFK both get JSON documents; DUS is then pointed at an HTML page in the same folder.
    Dokument(QStringLiteral("DUS"));
    Dokument(QStringLiteral("JFK"));
    TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString());
    u.Datei(QStringLiteral("DUS170127.html"), "<html><head>\n</head><body>DUS</body></html>");
    // Datname makes DUS's row refer to the page instead of its JSON file.
    u.Sql(QStringLiteral("update layover set Datname = 'DUS170127.html' where IATA = 'DUS'"));
    const QString seite = QDir(Pfade().Layover).filePath(QStringLiteral("DUS170127.html"));

    TLayoverForm form;
    QList<QUrl> geladen;
    // Installed before InitView and show, so that the load on the first activation is recorded.
    form.SetBrowserLaden([&geladen](const QUrl& url) { geladen << url; });
    form.InitView(new TLayoverViewModel, true);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1200, 800);
    form.show();
    // Shown and active: the first row, the page, is loaded.
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    EXPECT_EQ(geladen, QList<QUrl>{QUrl::fromLocalFile(seite)});
    // Clicks the row's centre before double-clicking, so the row is current when the double-click
    // arrives. A missing code fails the test.
    auto doppelklick = [&form](const char* code) {
        QTableView* grid = form.Grid();
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex i = grid->model()->index(r, TLayoverListe::colIATA);
            if (i.data().toString() == QLatin1String(code)) {
                grid->scrollTo(i);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "keine Zeile " << code;
    };

    // Double-clicked while it is the last one: not loaded again.
    doppelklick("DUS");
    doppelklick("DUS");
    EXPECT_EQ(geladen, QList<QUrl>{QUrl::fromLocalFile(seite)});
    // LastLayover is what a double-click is compared against.
    EXPECT_EQ(form.LastLayover(), seite);
    // The page carries the style sheet's link now.
    QFile f(seite);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(TLayoverViewModel::CssLinkZeile()));
    auto* tabs = form.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The browser tab stays hidden, while the JSON tab is current and its frame is visible.
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(form.BrowserTab())));
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("TabJSONLayover"));
    EXPECT_TRUE(form.JSONLayover()->isVisible());

    // Activated again: loaded again.
    QEvent aktiv(QEvent::WindowActivate);
    // A new activation loads the page again, even though it is already the last one. LastLayover
    // is unchanged.
    QCoreApplication::sendEvent(&form, &aktiv);
    EXPECT_EQ(geladen.size(), 2);
    EXPECT_EQ(form.LastLayover(), seite);

    // A document of the layover service is no page: nothing is loaded, but it
    // is the last one, so the page afterwards is loaded again.
    doppelklick("JFK");
    EXPECT_EQ(geladen.size(), 2);
    // LastLayover is now JFK's JSON file, so DUS is no longer the last one.
    EXPECT_EQ(form.LastLayover(), QDir(Pfade().Layover).filePath(QStringLiteral("JFK.json")));
    doppelklick("DUS");
    EXPECT_EQ(geladen.size(), 3);
}

// The frame's font is set to 16 before each resize, and the resize brings it back to 10.
TEST_F(LayoverFormTest, TheDocumentsFontSizeIsTenAtEveryWindowSize)
{
    Dokument(QStringLiteral("JFK"));
    TLayoverForm form;
    form.InitView(new TLayoverViewModel, true);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1000, 700);
    form.show();
    form.LayDBGridDblClick();
    TFrameJSONLayover* frame = form.JSONLayover();
    ASSERT_TRUE(frame->isVisible());
    // One size larger and one smaller than the first.
    for (const QSize groesse : {QSize(1300, 900), QSize(800, 600)}) {
        SCOPED_TRACE(groesse.width());
        QFont f = frame->font();
        f.setPointSize(16);
        frame->setFont(f);
        form.resize(groesse);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->font().pointSize(), 10);
        // Every entry as wide as the scroll box.
        const int breite = frame->ScrollContent()->viewport()->width();
        // Only direct children of the scroll box's widget count as entries here.
        for (TFrameLayEntry* e : frame->ScrollContent()->widget()->findChildren<TFrameLayEntry*>(Qt::FindDirectChildrenOnly))
            EXPECT_EQ(e->width(), breite) << qPrintable(e->objectName());
    }
}

}   // namespace
