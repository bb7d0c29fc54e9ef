// The window "Crewportal" over its own embedded browser: it opens with the
// sign-in job of the connection alone, its browser has no context menu, and
// "Schließen" closes it.
#include "ui/IEOnlineform.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "tests/support/TempProgramFolder.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

TEST(IEOnlineformWeb, OeffnetMitDerAnmeldungUndSchliesst)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    const TEinstellungen alt = Einstellungen();
    Einstellungen().Online.Via = 5;
    {
        TIEOnlineform form;
        ASSERT_NE(form.Browser(), nullptr);
        EXPECT_EQ(form.Browser()->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Crewportal"));
        bool geschlossen = false;
        QTimer warten;
        QObject::connect(&warten, &QTimer::timeout, &form, [&] {
            if (form.ViewModel()->ToDoListe().Count() == 0 || geschlossen)
                return;
            geschlossen = true;
            form.ReloadList();
            EXPECT_EQ(form.ToDoList()->count(), 1);
            EXPECT_EQ(form.ViewModel()->ToDoListe().Item(0)->Typ(), 2);
            form.Knopf(QStringLiteral("Schließen"))->click();
        });
        warten.start(50);
        QTimer::singleShot(30000, &form, [&] { form.reject(); });
        form.exec();
        EXPECT_TRUE(geschlossen);
    }
    Einstellungen() = alt;
}

} // namespace
