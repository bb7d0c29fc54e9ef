// The notices pane: the mini-HTML cut into pieces at their positions, the
// panels each notice category reaches, the hidden panels of an empty list,
// the layout after a resize, the "Gehe zu..." button, and a picture of the
// pane with a notice of every kind (build/screenshots/Hinweise.png).
#include "ui/Hinweisframe.h"

#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/Hinweis.h"
#include "ui/HTMLPanel.h"
#include "ui/MiniHTML.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using C = THinweiscategorie;

// Unlike the view model test's helper, this hands each notice to the global list, which then owns
// it. The tests pass that list to SetHinweise.
void Neu(C cat, const QString& titel, const QString& detail, const QString& hint = QString())
{
    auto h = std::make_unique<THinweis>();
    h->Categorie = cat;
    h->SetTitel(titel);
    h->SetDetail(detail);
    h->Hint = hint;
    THinweis::AddToHinweisList(std::move(h));
}

// Flattens the parse into one comparable string. Each piece becomes "x:html", pieces of a line are
// joined by a space, and lines are joined by " | ". For example, "a<br><br>c" becomes "0:a | 0: |
// 0:c".
std::string Stuecke(const QString& text)
{
    QStringList zeilen;
    for (const TMiniHTMLZeile& z : TMiniHTML::Zerlege(text)) {
        QStringList s;
        for (const TMiniHTMLStueck& st : z)
            s << QStringLiteral("%1:%2").arg(st.x).arg(st.html);
        zeilen << s.join(QLatin1Char(' '));
    }
    return zeilen.join(QStringLiteral(" | ")).toStdString();
}

// Text before the first <ind> sits at x 0, and each <ind> starts a piece at its x. A <b> still
// open at an <ind> is opened again in the next piece, so the second case gives "0:<b>Fr" and
// "20:<b>14.06.24</b>". A closing <br> adds no line, while a doubled one adds an empty line at 0.
TEST(MiniHtml, LinesArePiecesAtTheirPositions)
{
    struct Fall {
        const char* text;
        const char* stuecke;
    } faelle[] = {
        {"<b>Medical</b> <ind x=\"120\"> ist abgelaufen<br>", "0:<b>Medical</b>  120: ist abgelaufen"},
        {"<b>Fr<ind x=\"20\">14.06.24</b><ind x=\"80\">LH400<br>", "0:<b>Fr 20:<b>14.06.24</b> 80:LH400"},
        {"<ind x=\"10\">Fixpunkt <ind x=\"130\">10.06.24<br><br>", "10:Fixpunkt  130:10.06.24 | 0:"},
        {"a<br><br>c", "0:a | 0: | 0:c"},
        {"<ind x=\"80\"><font color=\"#808080\">08:00</font> Simulator",
         "80:<font color=\"#808080\">08:00</font> Simulator"},
        {"", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(Stuecke(QString::fromUtf8(f.text)), f.stuecke);
    }
}

class Hinweisframe : public ::testing::Test {
protected:
    void SetUp() override
    {
        HinweisListe().Clear();
        auto* vm = new THinweisViewModel;
        // The frame is made through the view registry under its name; a failed cast leaves null
        // and stops the test. The size is the first one the resize test checks.
        frame = dynamic_cast<THinweisframe*>(CreateFrameView<THinweisViewModel>(QStringLiteral("HinweisFrame"), nullptr, vm, true));
        ASSERT_NE(frame, nullptr);
        frame->resize(1037, 661);
    }
    void TearDown() override
    {
        delete frame;
        // Clearing the global list again keeps notices from leaking into the next test.
        HinweisListe().Clear();
    }

    // isVisibleTo asks whether the panel would show along with the frame, so it works before the
    // frame itself is shown.
    std::vector<THTMLPanel*> Sichtbar() const
    {
        std::vector<THTMLPanel*> result;
        for (THTMLPanel* p : {frame->GeburtstagPanel(), frame->LandungPanel(), frame->MeldungPanel(),
                              frame->Requestpanel(), frame->EinsatzPanel(), frame->TerminPanel()})
            if (p->isVisibleTo(frame))
                result.push_back(p);
        return result;
    }

    THinweisframe* frame = nullptr;
};

TEST_F(Hinweisframe, AnEmptyListOrATailsignAloneHidesEveryPanel)
{
    Neu(C::cat_Meldung, QStringLiteral("Tailsign"), QStringLiteral("D-ABCD ist keinem Muster zugeordnet"));
    frame->SetHinweise(HinweisListe());
    // A registration message makes one panel visible.
    EXPECT_EQ(Sichtbar().size(), 1u);

    HinweisListe().Clear();
    // Handing over the emptied list hides that panel again, so SetHinweise keeps no panel shown
    // from an earlier call.
    frame->SetHinweise(HinweisListe());
    EXPECT_TRUE(Sichtbar().empty());

    // A notice of category cat_Tailsign on its own reaches no panel.
    Neu(C::cat_Tailsign, QStringLiteral("Tailsign"), QStringLiteral("D-ABCD"));
    frame->SetHinweise(HinweisListe());
    EXPECT_TRUE(Sichtbar().empty());
}

TEST_F(Hinweisframe, AlarmAndRegistrationShareTheMessagesPanel)
{
    Neu(C::cat_Alarm, QStringLiteral("Flugbuch"), QStringLiteral("3 Fehler korrigiert"));
    Neu(C::cat_Meldung, QStringLiteral("Tailsign"), QStringLiteral("D-ABCD ist keinem Muster zugeordnet"));
    frame->SetHinweise(HinweisListe());
    // An alarm and a registration message share the messages panel, and no other panel shows.
    ASSERT_EQ(Sichtbar(), std::vector<THTMLPanel*>{frame->MeldungPanel()});
    EXPECT_TRUE(frame->MeldungPanel()->Html().contains(QStringLiteral("3 Fehler korrigiert")));
    EXPECT_TRUE(frame->MeldungPanel()->Html().contains(QStringLiteral("D-ABCD")));
    // One line per notice: 2 * R() + 50.
    EXPECT_EQ(frame->MeldungPanel()->height(), 2 * THinweisViewModel::R() + 50);
}

TEST_F(Hinweisframe, EveryVisitShowsTheLandingsOnce)
{
    // the main window hands the list over on every visit to the tab
    Neu(C::cat_Landung, QStringLiteral("A320"), QStringLiteral("30.07.2024"), QStringLiteral("01.05.2024/10.05.2024/20.05.2024"));
    // Three hand-overs of the same list. Each must replace the panel's text and tooltip rather
    // than add to them, so the landing appears once and the tooltip holds a single entry.
    for (int besuch = 1; besuch <= 3; ++besuch) {
        SCOPED_TRACE(besuch);
        frame->SetHinweise(HinweisListe());
        EXPECT_EQ(frame->LandungPanel()->toolTip(),
                  QStringLiteral("<b>letzte Landungen</b><br><b>A320 </b>: 01.05.2024/10.05.2024/20.05.2024<br>"));
        EXPECT_EQ(frame->LandungPanel()->Html().count(QStringLiteral("nächste Landung")), 1);
    }
    // without a landing hint the hint is empty again
    HinweisListe().Clear();
    Neu(C::cat_Landung, QStringLiteral("A320"), QStringLiteral("30.07.2024"));
    frame->SetHinweise(HinweisListe());
    // A tooltip from earlier hand-overs does not survive a list whose landing has no hint.
    EXPECT_TRUE(frame->LandungPanel()->toolTip().isEmpty());
}

TEST_F(Hinweisframe, AResizeKeepsTheDistancesToTheEdges)
{
    Neu(C::cat_Einsatz, QStringLiteral("Heute"), QStringLiteral("<ind x=\"80\">LH400<br>"));
    Neu(C::cat_Landung, QStringLiteral("A320"), QStringLiteral("30.07.2024"));
    Neu(C::cat_Request, QStringLiteral("Jul 2024"), QStringLiteral("<ind x=\"10\">Fixpunkt<br>"));
    frame->SetHinweise(HinweisListe());
    // Two sizes, the second larger, show that the panels follow the edges rather than keeping
    // their positions.
    for (const QSize& s : {QSize(1037, 661), QSize(1400, 900)}) {
        frame->resize(s);
        frame->show();
        // Lets the resize and show events reach the layout before the geometry is read.
        QCoreApplication::processEvents();
        // QRect::right() is the last pixel column, so + 1 gives the edge. At width 1037 the duty
        // panel ends at 1007, 30 short of the frame's edge.
        EXPECT_EQ(frame->EinsatzPanel()->geometry().right() + 1, s.width() - 30);
        EXPECT_EQ(frame->EinsatzPanel()->y(), 10);
        // The same holds for bottom(): at height 661 the landings and request panels end at 631.
        EXPECT_EQ(frame->LandungPanel()->geometry().bottom() + 1, s.height() - 30);
        EXPECT_EQ(frame->LandungPanel()->x(), 16);
        EXPECT_EQ(frame->Requestpanel()->geometry().bottom() + 1, s.height() - 30);
        EXPECT_EQ(frame->Requestpanel()->x(), 318);
    }
    // The landings and request panels keep the height they were laid out with.
    EXPECT_EQ(frame->LandungPanel()->height(), 121);
    EXPECT_EQ(frame->Requestpanel()->height(), 161);
    // The duty text "<b>Heute</b>…LH400<br><br>" counts 2 lines. With the duties' extra line that
    // gives 3 * R() + 50.
    EXPECT_EQ(frame->EinsatzPanel()->height(), 3 * THinweisViewModel::R() + 50);
}

TEST_F(Hinweisframe, GoToDueDatesAsksTheMainWindow)
{
    int gesehen = 0;
    auto& bus = TMyMessageManager::Instance();
    // Counts only requests to show the due dates; other show types are ignored.
    const int id = bus.SubscribeToMessage<TMainShowMessage>([&](const QObject*, TMainShowMessage& m) {
        if (m.Typ() == TShowTyp::sh_Termine)
            ++gesehen;
    });
    QTest::mouseClick(frame->BtnGoTermine(), Qt::LeftButton);
    // Unsubscribed before the check, so the lambda holding a reference to the local counter cannot
    // run after the test ends.
    bus.Unsubscribe<TMainShowMessage>(id);
    EXPECT_EQ(gesehen, 1);
}

TEST_F(Hinweisframe, PictureWithANoticeOfEveryKind)
{
    // Every category that has a panel gets at least one notice, so all six panels show.
    Neu(C::cat_Geburtstag, QStringLiteral("Heute"), QStringLiteral("Anna Schmidt (54)\rBernd Weber (44)"));
    Neu(C::cat_Geburtstag, QStringLiteral("20.06.2024"), QStringLiteral("Carla Neumann (34)"));
    Neu(C::cat_Landung, QStringLiteral("A320"), QStringLiteral("30.07.2024"), QStringLiteral("01.05.2024/10.05.2024/20.05.2024"));
    Neu(C::cat_Landung, QStringLiteral("B757/767"), QStringLiteral("03.09.2024"), QStringLiteral("05.06.2024/05.06.2024/05.06.2024"));
    Neu(C::cat_Termine, QStringLiteral("Medical"), QStringLiteral(" läuft nächsten Monat ab"));
    Neu(C::cat_Termine, QStringLiteral("Lizenz"), QStringLiteral(" ist abgelaufen"));
    Neu(C::cat_Alarm, QStringLiteral("Flugbuch"), QStringLiteral("3 Fehler korrigiert"));
    Neu(C::cat_Meldung, QStringLiteral("Tailsign"), QStringLiteral("D-ABCD ist keinem Muster zugeordnet"));
    Neu(C::cat_Request, QStringLiteral("Jul 2024"),
        QStringLiteral("<ind x=\"10\">Streichschluss <ind x=\"130\">20.06.2024 12:00<br>"
                       "<ind x=\"10\">Fixpunkt <ind x=\"130\">10.06.24<br>"
                       "<ind x=\"10\">Requestschluss <ind x=\"130\">05.06.24<br>"));
    // in date order, as the duty check makes them
    Neu(C::cat_Einsatz, QStringLiteral("Fr<ind x=\"20\">14.06.24"),
        QStringLiteral("<ind x=\"80\">Briefing: 10:40 LT<br><ind x=\"80\">LH400<ind x=\"125\">FRA<ind x=\"150\">"
                       "10:00 18:40<ind x=\"230\"><b>JFK</b><br>"));
    Neu(C::cat_Einsatz, QStringLiteral("Heute"),
        QStringLiteral("<ind x=\"80\">LH9<ind x=\"125\">JFK<ind x=\"150\">14:00 15:00<ind x=\"230\">BOS<ind x=\"260\">DH<br>"
                       "<ind x=\"80\">LH401<ind x=\"125\">BOS<ind x=\"150\">20:00 03:30<ind x=\"230\">FRA<br>"));
    Neu(C::cat_Einsatz, QStringLiteral("Di<ind x=\"20\">18.06.24"),
        QStringLiteral("<ind x=\"80\"><font color=\"#808080\">08:00 12:00</font> Simulator<br>"));
    frame->SetHinweise(HinweisListe());
    frame->show();
    // Waits until the window is exposed, so that grab() captures a painted window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(Sichtbar().size(), 6u);
    // The duty notice added first, "Fr", leads the duty panel's text.
    EXPECT_TRUE(frame->EinsatzPanel()->Html().startsWith(QStringLiteral("<b>Fr<ind")));
    EXPECT_TRUE(frame->LandungPanel()->toolTip().startsWith(QStringLiteral("<b>letzte Landungen</b>")));
    // The request panel's tooltip names the month of its only request notice.
    EXPECT_EQ(frame->Requestpanel()->toolTip(), QStringLiteral("Requestmonat Jul 2024"));

    const QImage bild = frame->grab().toImage();
    ASSERT_FALSE(bild.isNull());
    // The folder is found from the program's own location, two levels up, not from the working
    // directory.
    const QString ordner = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../screenshots"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(bild.save(QDir(ordner).filePath(QStringLiteral("Hinweise.png")), "PNG"));
    QSet<QRgb> farben;
    // Samples every fifth pixel in both directions. More than 10 distinct colours shows the
    // picture is not blank or a single colour.
    for (int y = 0; y < bild.height(); y += 5)
        for (int x = 0; x < bild.width(); x += 5)
            farben.insert(bild.pixel(x, y));
    EXPECT_GT(farben.size(), 10);
}

TEST(HinweisframeRegistrierung, RegisteredAsAFrameView)
{
    // The frame is found under the name the fixture creates it with, and it is registered as a
    // frame view.
    const TViewClass* cls = FindViewClass(QStringLiteral("HinweisFrame"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassName, QStringLiteral("THinweisframe"));
    EXPECT_TRUE(cls->IsFrameView);
}

}   // namespace
