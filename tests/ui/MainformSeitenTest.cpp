// The main window's commands for saved portal pages: a duty-plan page
// through the duty-plan import, delay pages and data sheets; a broken page
// is named in German and changes nothing.

#include "ui/Mainform.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "model/FlugbuchService.h"

#include "tests/ui/MainformFixture.h"
#include "tests/support/Golden.h"

#include <QAction>
#include <QDir>

using namespace umlauftest;

namespace {

// Adds a base entry valid from 01.01.2000 and points the Bdfl, Delay and LOA folders at one ein/
// folder.
class MainformSeitenTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        // The entry (LH, FRA, FO, A320) is in place before any window is built or any page is
        // read.
        Eintrag(D(2000, 1, 1), "LH", "FRA", "FO", "A320");
        for (QString* ordner : {&Pfade().Bdfl, &Pfade().Delay, &Pfade().LOA}) {
            *ordner = folder.Path() + QStringLiteral("ein/");
            QDir().mkpath(*ordner);
        }
    }
    // Copies a golden page into ein/, under the name ziel when one is given, and returns the full
    // path to queue as a dialog answer.
    QString Seite(const char* name, const char* ziel = nullptr)
    {
        // Seite("Delay240702_LH400_FRA.htm", "Delay201205_LH400_FRA.htm") reads the first golden
        // file and writes it as ein/Delay201205_LH400_FRA.htm.
        const QString n = QStringLiteral("ein/") + QString::fromLatin1(ziel ? ziel : name);
        folder.WriteFile(n, LiesGolden(QStringLiteral("online/golden/seiten/") + QString::fromLatin1(name)));
        return folder.File(n);
    }
    void Befehl(TMainform& form, const char* name)
    {
        QAction* action = form.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    QStringList Flugdat()
    {
        // Pipe-joined Tag, Flugnr and Bemerkung of each leg, layover rows left out, in day and leg
        // order.
        return Rows(QStringLiteral("select Tag, Flugnr, Bemerkung from flugdat where Bez <> 'LAY' order by Tag, Leg"));
    }
};

TEST_F(MainformSeitenTest, ADutyPlanPageThenItsDelayPage)
{
    TMainform form;
    folder.Dialogs().PushOpenDialog({Seite("dutyplan_2020_12.html")});
    Befehl(form, "EinlesenDutyplaene");
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Dutyplan einlesen"});
    // The saved duty-plan page yields four legs.
    EXPECT_EQ(Flugdat().size(), 4);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    folder.Dialogs().Clear();
    // The golden delay page is stored under a name with 201205, the day of the duty plan's LH400,
    // so the delay has a leg on 05.12.2020 to match.
    folder.Dialogs().PushOpenDialog({Seite("Delay240702_LH400_FRA.htm", "Delay201205_LH400_FRA.htm")});
    Befehl(form, "EinlesenDelay");
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "Delay|Delay*.htm");
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"1 von 1 Dateien übernommen."});
    // The delay lands in the Bemerkung of the first leg, LH400 on 05.12.2020.
    EXPECT_EQ(Flugdat().first(), "2020-12-05|LH400|Delay(12/15" + QString(QChar(6)) + "93/5)");
}

TEST_F(MainformSeitenTest, BrokenPagesAreNamedAndChangeNothing)
{
    // A saved leg LH100 on 05.12.2020 gives the broken pages something they could change; vorher
    // holds the legs for the comparisons at the end.
    Speichere(Flight("FRA", "MUC", DT(2020, 12, 5, 6, 0), 60, "LH100", 1));
    const QStringList vorher = Flugdat();
    TMainform form;
    // One page names no duty-plan period and the other path was never written; both failures are
    // expected in one single message.
    folder.Dialogs().PushOpenDialog({Seite("dutyplan_ohne_zeitraum.html"), folder.File(QStringLiteral("ein/dutyplan_fehlt.html"))});
    Befehl(form, "EinlesenDutyplaene");
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    const QString m = folder.Dialogs().Meldungen().first();
    EXPECT_TRUE(m.contains(QStringLiteral("dutyplan_ohne_zeitraum.html nennt keinen Dienstplanzeitraum"))) << qPrintable(m);
    EXPECT_TRUE(m.contains(QStringLiteral("dutyplan_fehlt.html: Die Seite dutyplan_fehlt.html kann nicht gelesen werden")))
        << qPrintable(m);

    folder.Dialogs().Clear();
    // The broken delay page is stored under the name of LH100 on 05.12.2020, a leg that exists, so
    // the refusal comes from the page's content.
    folder.Dialogs().PushOpenDialog({Seite("Delay240702_LH400_FRA_kaputt.htm", "Delay201205_LH100_FRA.htm")});
    Befehl(form, "EinlesenDelay");
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"0 von 1 Dateien übernommen.\nDelay201205_LH100_FRA.htm: keine Delays gefunden oder kein "
                          "passender Flug im Flugbuch."});
    // The legs, Bemerkung included, are exactly as before the two failed imports.
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    folder.Dialogs().Clear();
    // Per the expected message, this page has no heading that names an airport, so nothing is
    // stored.
    folder.Dialogs().PushOpenDialog({Seite("loaXXXX.htm")});
    Befehl(form, "EinlesenLOA");
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "LOA|loa*.htm");
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"0 von 1 Dateien übernommen.\nDie Seite loaXXXX.htm nennt keinen Flughafen (Überschrift "
                          "fehlt). Es wurde nichts gespeichert."});
}

TEST_F(MainformSeitenTest, ADataSheetFillsTheSettings)
{
    // Settings start from defaults, so the user name can only come from the data sheet; they are
    // reset again at the end so later tests do not see MEIER.
    Einstellungen() = TEinstellungen{};
    TMainform form;
    folder.Dialogs().PushOpenDialog({Seite("BCDM_2025_03.html")});
    Befehl(form, "EinlesenDatenblaetter");
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "Datenblatt|BCDM*.htm*");
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"1 von 1 Dateien übernommen."});
    EXPECT_EQ(Einstellungen().User.Name, QStringLiteral("MEIER"));
    Einstellungen() = TEinstellungen{};
}

}   // namespace
