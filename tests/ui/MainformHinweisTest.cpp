// The main window and the notices: the checks run when it is made, the
// notices tab comes forward when there are notices and the setting asks for
// it, and a request for an airport opens the airport list on it.
#include "ui/Mainform.h"

#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/Hinweis.h"
#include "model/LOA.h"
#include "model/LOAList.h"
#include "ui/Hinweisframe.h"
#include "ui/HTMLPanel.h"
#include "ui/LOAirportFrame.h"

#include "tests/ui/MainformFixture.h"

#include <QTabWidget>
#include <QTreeWidget>

using namespace umlauftest;

namespace {

class MainformHinweisTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        HinweisListe().Clear();
        FreeLOAList();
        m_einstellungen = Einstellungen();
        Einstellungen().Termine = {};
    }
    void TearDown() override
    {
        Einstellungen() = m_einstellungen;
        HinweisListe().Clear();
        FreeLOAList();
        MainformFixture::TearDown();
    }

    TEinstellungen m_einstellungen;
};

TEST_F(MainformHinweisTest, NoticesComeForwardWhenThereAreAnyAndTheSettingAsks)
{
    struct Fall {
        bool termin;
        bool hinweis;
        const char* tab;
    } faelle[] = {
        {true, true, "Hinweis"},
        {true, false, "Flugbuch"},
        {false, true, "Flugbuch"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tab);
        HinweisListe().Clear();
        Einstellungen().Termine.Medical = f.termin ? D(2024, 6, 1) : 0;
        Einstellungen().Einstell.Hinweis = f.hinweis;
        TMainform main;
        EXPECT_EQ(main.Tabs()->tabText(main.Tabs()->currentIndex()).toStdString(), f.tab);
        EXPECT_EQ(main.Hinweisframe()->TerminPanel()->isVisibleTo(main.Hinweisframe()), f.termin && f.hinweis);
        if (f.termin && !f.hinweis) {
            // shown once the tab is chosen
            main.Tabs()->setCurrentIndex(main.Tabs()->indexOf(main.Hinweisframe()->parentWidget()));
            EXPECT_TRUE(main.Hinweisframe()->TerminPanel()->Html().contains(QStringLiteral("Medical")));
        }
    }
}

TEST_F(MainformHinweisTest, AnAirportAskedForOpensTheAirportList)
{
    TLOA loa;
    loa.Lang = QStringLiteral("KJFK");
    loa.Kurz = QStringLiteral("JFK");
    loa.Speichern();
    Einstellungen().Einstell.Hinweis = false;
    TMainform main;
    EXPECT_EQ(main.LOAFrame(), nullptr);   // made when first needed
    TMyMessageManager::Instance().Send<TLOAShowMessage>(nullptr, QStringLiteral("KJFK"));
    ASSERT_NE(main.LOAFrame(), nullptr);
    EXPECT_EQ(main.Tabs()->tabText(main.Tabs()->currentIndex()), QStringLiteral("Airport-Liste"));
    ASSERT_NE(main.LOAFrame()->AktItem(), nullptr);
    EXPECT_EQ(main.LOAFrame()->AktItem()->text(1), QStringLiteral("KJFK"));
}

}   // namespace
