// The notice panels: texts and heights per panel, which panels take new
// notices in front, the landings' hint, the request month, escaping of
// plain notices, line counting, and the checks run from the bus.
#include "ui/HinweisViewModel.h"

#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/Checks.h"
#include "model/Hinweis.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using C = THinweiscategorie;

// Builds a notice with the given category, title, detail and hint. The tests dereference the
// returned pointer inside an Add call, so each notice is destroyed at the end of that statement
// and the view model sees it only during the call.
std::unique_ptr<THinweis> N(C cat, const QString& titel, const QString& detail, const QString& hint = QString())
{
    auto h = std::make_unique<THinweis>();
    h->Categorie = cat;
    h->SetTitel(titel);
    h->SetDetail(detail);
    h->Hint = hint;
    return h;
}

// Line height that the expected panel heights are built from. A growing panel's Height is its line
// count times R plus a fixed margin: 65 for birthdays, and 50 for duties, due dates and messages.
const int R = 18;

// A closing <br> ends the last line without opening a new one, so "a<br>b<br>" is 2 lines. An
// empty piece between two <br> does count, so "a<br><br>c" is 3. A lone "<br>" is 1 line and the
// empty string is 0.
TEST(HinweisViewModel, LinesCountThePiecesBetweenLineEnds)
{
    struct Fall {
        const char* text;
        int zeilen;
    } faelle[] = {
        {"a<br>b<br>", 2}, {"a<br><br>c", 3}, {"a", 1}, {"<br>", 1}, {"a<br>b", 2}, {"", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(THinweisViewModel::Zeilen(QString::fromLatin1(f.text)), f.zeilen);
    }
}

TEST(HinweisViewModel, NewPanelsAreEmptyAndHidden)
{
    THinweisViewModel vm;
    // All six panels start hidden and empty, with height 0.
    for (THinweisPanel* p : {vm.GebPanel(), vm.LDGPanel(), vm.TerminePanel(), vm.EinsatzPanel(), vm.MeldungPanel(),
                             vm.RequestPanel()}) {
        EXPECT_FALSE(p->Visible);
        EXPECT_TRUE(p->Text.isEmpty());
        EXPECT_EQ(p->Height, 0);
    }
    EXPECT_EQ(vm.HtmlFontSize(), 10);
    EXPECT_EQ(vm.TitleFontSize(), 12);
}

TEST(HinweisViewModel, BirthdayOfTwoNamesIsThreeLinesHigh)
{
    THinweisViewModel vm;
    vm.AddGeburtstag(*N(C::cat_Geburtstag, QStringLiteral("Gestern"), QStringLiteral("Otto (60)")));
    // Added second, "Heute" lands in front of "Gestern". Its detail is split at each \r into lines
    // indented at x 30. The trailing \r adds no line, and "<A>" is escaped.
    vm.AddGeburtstag(*N(C::cat_Geburtstag, QStringLiteral("Heute"), QStringLiteral("Anna <A> (54)\rBernd (44)\r")));
    EXPECT_EQ(vm.GebPanel()->Text.toStdString(),
              "<b>Heute</b><br><ind x=\"30\">Anna &lt;A&gt; (54)<br><ind x=\"30\">Bernd (44)<br>"
              "<b>Gestern</b><br><ind x=\"30\">Otto (60)<br>");
    // Two titles plus three names make 5 lines: 5 * 18 + 65 = 155.
    EXPECT_EQ(vm.GebPanel()->Height, 5 * R + 65);
    EXPECT_TRUE(vm.GebPanel()->Visible);

    THinweisViewModel zwei;
    zwei.AddGeburtstag(*N(C::cat_Geburtstag, QStringLiteral("Heute"), QStringLiteral("Anna (54)\rBernd (44)")));
    // One title plus two names; the missing trailing \r changes nothing, so 3 * 18 + 65 = 119.
    EXPECT_EQ(zwei.GebPanel()->Height, 3 * R + 65);
}

TEST(HinweisViewModel, DutiesInFrontAndOneLineMore)
{
    THinweisViewModel vm;
    // The list gives them newest first.
    vm.AddEinsatz(*N(C::cat_Einsatz, QStringLiteral("Morgen"), QStringLiteral("<ind x=\"80\">LH401<br>")));
    vm.AddEinsatz(*N(C::cat_Einsatz, QStringLiteral("Heute"), QStringLiteral("<ind x=\"80\">LH400<br>")));
    EXPECT_EQ(vm.EinsatzPanel()->Text.toStdString(),
              "<b>Heute</b><ind x=\"80\">LH400<br><br><b>Morgen</b><ind x=\"80\">LH401<br><br>");
    // Each duty ends with an extra <br>, so the text counts 4 lines. Duties get one line more: (4
    // + 1) * 18 + 50 = 140.
    EXPECT_EQ(vm.EinsatzPanel()->Height, (4 + 1) * R + 50);
}

TEST(HinweisViewModel, DueDatesAndMessagesBehind)
{
    THinweisViewModel vm;
    // Due dates keep the order they were added in: the title in bold, then the detail at x 120.
    vm.AddTermine(*N(C::cat_Termine, QStringLiteral("Medical"), QStringLiteral(" ist abgelaufen")));
    vm.AddTermine(*N(C::cat_Termine, QStringLiteral("CRM"), QStringLiteral(" läuft nächsten Monat ab")));
    EXPECT_EQ(vm.TerminePanel()->Text.toStdString(),
              "<b>Medical</b> <ind x=\"120\"> ist abgelaufen<br><b>CRM</b> <ind x=\"120\"> läuft nächsten Monat ab<br>");
    // 2 lines: 2 * 18 + 50 = 86.
    EXPECT_EQ(vm.TerminePanel()->Height, 2 * R + 50);

    vm.AddMeldung(*N(C::cat_Meldung, QStringLiteral("Tailsign"), QStringLiteral("D-A&B ist keinem Muster zugeordnet")));
    // The title gets a trailing space inside the bold tag, and the & of the detail is escaped as
    // &amp;.
    EXPECT_EQ(vm.MeldungPanel()->Text.toStdString(),
              "<b>Tailsign </b><ind x=\"120\">D-A&amp;B ist keinem Muster zugeordnet<br>");
    EXPECT_EQ(vm.MeldungPanel()->Height, 1 * R + 50);

    // Clear hides the panels without resetting their heights.
    vm.Clear();
    EXPECT_FALSE(vm.MeldungPanel()->Visible);
    EXPECT_EQ(vm.MeldungPanel()->Height, 1 * R + 50);   // stays until the next notice
    // An alarm goes into the same messages panel. After Clear its text holds only the new notice,
    // and the due dates panel stays hidden.
    vm.AddMeldung(*N(C::cat_Alarm, QStringLiteral("Flugbuch"), QStringLiteral("repariert")));
    EXPECT_EQ(vm.MeldungPanel()->Text.toStdString(), "<b>Flugbuch </b><ind x=\"120\">repariert<br>");
    EXPECT_TRUE(vm.MeldungPanel()->Visible);
    EXPECT_FALSE(vm.TerminePanel()->Visible);
}

TEST(HinweisViewModel, LandingsGatherTheirHint)
{
    THinweisViewModel vm;
    // A height set from outside is kept: the three landings below leave it at 121.
    vm.LDGPanel()->Height = 121;
    vm.AddLandung(*N(C::cat_Landung, QStringLiteral("A320"), QStringLiteral("30.07.2024")));
    // A landing without a hint adds nothing to the panel's Hint.
    EXPECT_TRUE(vm.LDGPanel()->Hint.isEmpty());
    vm.AddLandung(*N(C::cat_Landung, QStringLiteral("B744"), QStringLiteral("01.09.2024"),
                     QStringLiteral("01.05.2024/10.05.2024/03.06.2024")));
    vm.AddLandung(*N(C::cat_Landung, QStringLiteral("E190"), QStringLiteral("16.07.2024"),
                     QStringLiteral("01.06.2024/01.06.2024/01.06.2024")));
    EXPECT_EQ(vm.LDGPanel()->Text.toStdString(),
              "<b>A320 </b> nächste Landung: <b>30.07.2024</b><br>"
              "<b>B744 </b> nächste Landung: <b>01.09.2024</b><br>"
              "<b>E190 </b> nächste Landung: <b>16.07.2024</b><br>");
    // Only landings with a hint appear here, under one heading, in the order they were added.
    EXPECT_EQ(vm.LDGPanel()->Hint.toStdString(),
              "<b>letzte Landungen</b><br><b>B744 </b>: 01.05.2024/10.05.2024/03.06.2024<br>"
              "<b>E190 </b>: 01.06.2024/01.06.2024/01.06.2024<br>");
    EXPECT_EQ(vm.LDGPanel()->Height, 121);
}

TEST(HinweisViewModel, TheLastRequestNoticeNamesTheMonth)
{
    THinweisViewModel vm;
    vm.AddRequest(*N(C::cat_Request, QStringLiteral("Jul 2024"), QStringLiteral("<ind x=\"10\">Fixpunkt<br>")));
    vm.AddRequest(*N(C::cat_Request, QStringLiteral("Aug 2024"), QStringLiteral("<ind x=\"10\">Requestschluss<br>")));
    // The hint names the title of the request added last; the earlier title is dropped.
    EXPECT_EQ(vm.RequestPanel()->Hint, QStringLiteral("Requestmonat Aug 2024"));
    // Each detail is appended in order with an extra <br>, and the request panel's height stays 0.
    EXPECT_EQ(vm.RequestPanel()->Text.toStdString(),
              "<ind x=\"10\">Fixpunkt<br><br><ind x=\"10\">Requestschluss<br><br>");
    EXPECT_EQ(vm.RequestPanel()->Height, 0);
}

TEST(HinweisViewModel, CheckMessagesRunTheirCheckWhileItLives)
{
    // The checks write into the global notice list, so the list starts empty.
    HinweisListe().Clear();
    // The due-date settings are global. This copy is put back at the end so that later tests see
    // the old values.
    const auto termine = Einstellungen().Termine;
    // Defaults first, so that only LIC decides which due dates the check reports.
    Einstellungen().Termine = {};
    Einstellungen().Termine.LIC = 1000;   // long run out
    // Feeds the tailsign check a single registration.
    TChecks::SetTailsignQuelle([] { return QStringList{QStringLiteral("D-ABCD")}; });
    {
        THinweisViewModel vm;
        // While the view model lives, each check message sent on the bus runs its check, and the
        // check adds notices to the list.
        TMyMessageManager::Instance().Send<TCheckMessage>(nullptr, TCheckTyp::Termine);
        TMyMessageManager::Instance().Send<TCheckMessage>(nullptr, TCheckTyp::Tailsign);
        ASSERT_EQ(HinweisListe().Count(), 2);
        // The tailsign check was sent second, yet its message is item 0 and the due date is item
        // 1.
        EXPECT_EQ(HinweisListe().Items(0)->Categorie, C::cat_Meldung);
        EXPECT_EQ(HinweisListe().Items(1)->Titel(), QStringLiteral("Lizenz"));
        EXPECT_FALSE(vm.TerminePanel()->Visible);   // the pane reads the list later
    }
    // With the view model gone, its subscription is gone too, so the same message now adds
    // nothing.
    HinweisListe().Clear();
    TMyMessageManager::Instance().Send<TCheckMessage>(nullptr, TCheckTyp::Termine);
    EXPECT_EQ(HinweisListe().Count(), 0);
    // An empty function removes the test's source again.
    TChecks::SetTailsignQuelle({});
    Einstellungen().Termine = termine;
}

}   // namespace
