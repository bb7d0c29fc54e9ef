// The shipped skins (the internal ones and those of the program's "skins"
// folder) as a person reads them: every text on its background at a
// contrast of 4.5 at least (panels, fields, selection, buttons), and a
// chosen button (a checked tool button, such as the export's target) stands
// out from the others. Applying a skin tells the open views.

#include "Framework/SkinFarben.h"
#include "Framework/SkinManager.h"

#include "tests/support/BildFarben.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(folder.File(QStringLiteral("skins")));
        for (const QFileInfo& f : QDir(QStringLiteral(QUARN_SKINS_DIR)).entryInfoList({QStringLiteral("*.qss")}))
            ASSERT_TRUE(QFile::copy(f.filePath(), folder.File(QStringLiteral("skins/") + f.fileName())));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    TTempProgramFolder folder;
};

// A program started from the build tree offers the shipped skins as the
// installed one does: its folder holds "skins/" with every sheet.
TEST(SkinBuildTree, TheProgramOfTheBuildTreeHasEveryShippedSkin)
{
    const QDir quelle(QStringLiteral(QUARN_SKINS_DIR));
    const QDir ziel(QStringLiteral(QUARN_PROGRAMM_DIR "/skins"));
    ASSERT_TRUE(QFileInfo(ziel.path()).isDir());
    const QStringList sheets = quelle.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(sheets.isEmpty());
    EXPECT_EQ(ziel.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name), sheets);
    for (const QString& sheet : sheets) {
        QFile a(quelle.filePath(sheet)), b(ziel.filePath(sheet));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << sheet.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << sheet.toStdString();
    }
}

// The inside of a button, within its border.
TFlaeche Knopf(QToolButton* b)
{
    const QImage bild = b->grab().toImage();
    return FlaechenFarben(bild, bild.rect().adjusted(3, 3, -3, -3));
}

TEST_F(SkinTest, EveryTextReadsAndTheChosenButtonStandsOutInEveryShippedSkin)
{
    const QStringList skins = TSkinManager::Namen();
    ASSERT_TRUE(skins.contains(QStringLiteral("Graphit")));
    ASSERT_TRUE(skins.contains(QStringLiteral("Sand")));
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        QWidget fenster;
        auto* zeile = new QHBoxLayout(&fenster);
        auto* label = new QLabel(QStringLiteral("Zeitraum"), &fenster);
        auto* feld = new QLineEdit(QStringLiteral("01.07.2023"), &fenster);
        auto* tabelle = new QTableWidget(2, 2, &fenster);
        auto* knopf = new QPushButton(QStringLiteral("Starten"), &fenster);
        auto* gewaehlt = new QToolButton(&fenster);
        auto* anderer = new QToolButton(&fenster);
        for (QToolButton* b : {gewaehlt, anderer}) {
            b->setText(b == gewaehlt ? QStringLiteral("ICAL") : QStringLiteral("Excel"));
            b->setCheckable(true);
        }
        gewaehlt->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{label, feld, tabelle, knopf, gewaehlt, anderer})
            zeile->addWidget(w);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

        const TSkinFarben f = TSkinFarben::Von(tabelle);
        const TSkinFarben form = TSkinFarben::Von(&fenster);
        EXPECT_GE(Kontrastverhaeltnis(form.GlobalFont, form.Global), 4.5) << "panels";
        EXPECT_GE(Kontrastverhaeltnis(f.EditFont, f.Edit), 4.5) << "fields and cells";
        EXPECT_GE(Kontrastverhaeltnis(f.HighlightFont, f.Highlight), 4.5) << "selection";
        const TFlaeche k = FlaechenFarben(knopf->grab().toImage(), knopf->rect().adjusted(3, 3, -3, -3));
        EXPECT_GE(Kontrastverhaeltnis(k.Schrift, k.Hintergrund), 4.5) << "button";

        const TFlaeche an = Knopf(gewaehlt);
        const TFlaeche aus = Knopf(anderer);
        SCOPED_TRACE(QStringLiteral("gewählt %1 auf %2, andere %3 auf %4")
                         .arg(an.Schrift.name(), an.Hintergrund.name(), aus.Schrift.name(), aus.Hintergrund.name())
                         .toStdString());
        EXPECT_GE(Kontrastverhaeltnis(an.Schrift, an.Hintergrund), 4.5);
        EXPECT_GE(Kontrastverhaeltnis(aus.Schrift, aus.Hintergrund), 4.5);
        // Told apart at a glance: the chosen one's ground differs clearly.
        EXPECT_GE(Kontrastverhaeltnis(an.Hintergrund, aus.Hintergrund), 1.5);
    }
}

TEST_F(SkinTest, ApplyingASkinTellsTheOpenViewsAndAnUnknownNameDoesNot)
{
    QSignalSpy angewendet(&TSkinMelder::Instanz(), &TSkinMelder::Angewendet);
    ASSERT_TRUE(TSkinManager::Anwenden(QStringLiteral("Graphit")));
    EXPECT_FALSE(TSkinManager::Anwenden(QStringLiteral("Gibt es nicht")));
    ASSERT_EQ(angewendet.size(), 1);
    EXPECT_EQ(angewendet.at(0).at(0).toString(), QStringLiteral("Graphit"));
}

}   // namespace
