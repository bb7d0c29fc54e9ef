// The window "Crewportal" over its own embedded browser: it opens with the
// sign-in job of the connection alone, its browser has no context menu, and
// "Schließen" closes it.
#include "ui/IEOnlineform.h"

#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "tests/support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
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

// "New OpenAPI" on, "Anmelden" with the crew API's hosts left out of the
// settings: at once "Abbruch" and the setting that is missing, no wait.
TEST(IEOnlineformWeb, AnmeldenOhneApiEinstellungNenntSieSofort)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    const TEinstellungen alt = Einstellungen();
    Einstellungen().Online.Via = 4;
    Einstellungen().Hosts.OAuth.clear();
    Einstellungen().Hosts.API.clear();
    Einstellungen().Hosts.Scope.clear();
    Einstellungen().Hosts.ClientId.clear();
    Einstellungen().Hosts.ClientSecret.clear();
    {
        TIEOnlineform form;
        qint64 dauer = -1;
        bool geklickt = false;
        QTimer warten;
        QObject::connect(&warten, &QTimer::timeout, &form, [&] {
            if (geklickt || form.ViewModel()->ToDoListe().Count() == 0)
                return;
            geklickt = true;
            form.Slider()->setValue(1);
            EXPECT_EQ(form.ViewModel()->ToDoListe().Item(0)->Typ(), 2);
            QElapsedTimer uhr;
            uhr.start();
            form.Knopf(QStringLiteral("Anmelden"))->click();
            dauer = uhr.elapsed();
            form.Knopf(QStringLiteral("Schließen"))->click();
        });
        warten.start(50);
        // A wait that never ends is broken off by closing the window.
        QTimer::singleShot(30000, &form, [&] { form.reject(); });
        form.exec();
        ASSERT_TRUE(geklickt);
        EXPECT_GE(dauer, 0);
        EXPECT_LT(dauer, 1000);
        ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
        EXPECT_TRUE(folder.Dialogs().Meldungen()[0].startsWith(
            QStringLiteral("Abbruch\n\nDie Adresse des Anmeldeservers der Crew-API ist nicht eingestellt (Einstellungen, ")))
            << qPrintable(folder.Dialogs().Meldungen()[0]);
    }
    Einstellungen() = alt;
}

} // namespace
