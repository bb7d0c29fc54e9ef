// The skins as a person reads them: in every shipped skin every text of a
// logbook month stands on its cell at a contrast of 4.5 at least, the late,
// credit and night-stop tints included (measured on the grid as it is
// painted); a skin chosen in the settings window recolours the open logbook
// at once, without a change of month. The month in the dark skin "Graphit"
// is left as a picture in build/screenshots ("Flugbuch-Graphit.png").

#include "ui/EinstellView.h"
#include "ui/EinstellViewModel.h"
#include "ui/Flugbuchframe.h"

#include "Framework/SkinFarben.h"
#include "Framework/SkinManager.h"
#include "bench/support/PersDbGenerator.h"
#include "core/Aktuell.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"

#include "tests/support/BildFarben.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TDateTime D(int d, int m, int y) { return EncodeDate(y, m, d); }

class SkinLesbarkeitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Einstellungen() = TEinstellungen{};
        // Every tint on: late legs, credits, night stops; the credit columns shown.
        Einstellungen().Anzeige.PIC = true;
        Einstellungen().Anzeige.LSW = true;
        Einstellungen().Anzeige.BZW68 = true;
        ProfilHistorie().Clear();
        QDir().mkpath(folder.File(QStringLiteral("skins")));
        for (const char* name : {"Graphit", "Sand"}) {
            const QString datei = QString::fromLatin1(name) + QStringLiteral(".qss");
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SKINS_DIR "/") + datei,
                                    folder.File(QStringLiteral("skins/") + datei)));
        }
        TPersDbOptionen opt;
        opt.Seed = 11;
        opt.ErstesJahr = 2023;
        opt.Jahre = 1;
        TPersDbGenerator(priv, crew, opt).Erzeuge();
        Aktuell().SetAktDay(D(15, 7, 2023));
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        Aktuell().SetAktDay(Clock::Date());
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }

    // The frame as tall as its month, so that every row is painted at once.
    static void Zeigen(TFlugbuchframe& frame)
    {
        frame.Flugbucheinlesen();
        frame.resize(1600, 30 * frame.Model()->RowCount() + 200);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.Grid()->scrollToTop();
        QCoreApplication::processEvents();
    }

    TTempProgramFolder folder;
    TDataPriv priv{QDir(folder.Path()).filePath(QStringLiteral("Data/quarnpers.s3db"))};
    TDataCrew crew{&priv};
};

TEST_F(SkinLesbarkeitTest, EveryTextOfALogbookMonthReadsInEveryShippedSkin)
{
    const QStringList skins = TSkinManager::Namen();
    ASSERT_TRUE(skins.contains(QStringLiteral("Graphit")));
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        TFlugbuchframe frame;
        Zeigen(frame);
        QTableView* grid = frame.Grid();
        const QImage bild = grid->viewport()->grab().toImage();
        if (skin == QLatin1String("Graphit")) {
            QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
            EXPECT_TRUE(frame.grab().save(QStringLiteral(QUARN_SCREENSHOTS_DIR "/Flugbuch-Graphit.png"), "PNG"));
        }
        const TFlugbuchGridModel* m = frame.Model();
        int getoent = 0, gemessen = 0, schlecht = 0;
        for (int r = 1; r < m->RowCount(); ++r) {
            for (int c = 0; c < TFlugbuchGridModel::kSpalten; ++c) {
                if (grid->isColumnHidden(c) || grid->columnSpan(r, c) != 1 || m->Text(c, r).trimmed().isEmpty())
                    continue;
                const QRect zelle = grid->visualRect(m->index(r, c)).adjusted(2, 2, -2, -2);
                if (!bild.rect().contains(zelle) || zelle.width() < 6)
                    continue;
                const TFlugCell& z = m->Cell(c, r);
                getoent += z.Hintergrund() != TFlugCell::kKeine && z.Hintergrund() != m->Farben().flugcolor
                                   && z.Hintergrund() != m->Farben().daycolor
                               ? 1
                               : 0;
                const TFlaeche f = FlaechenFarben(bild, zelle);
                ++gemessen;
                const double k = Kontrastverhaeltnis(f.Schrift, f.Hintergrund);
                if (k < 4.5 && ++schlecht <= 5) {
                    ADD_FAILURE() << "Zeile " << r << " Spalte " << c << " \"" << m->Text(c, r).toStdString() << "\": "
                                  << f.Schrift.name().toStdString() << " auf " << f.Hintergrund.name().toStdString()
                                  << " " << k;
                }
            }
        }
        EXPECT_EQ(schlecht, 0);
        EXPECT_GT(gemessen, 200);
        EXPECT_GT(getoent, 100) << "the tints are among the cells measured";
    }
}

// A skin chosen in the settings window ("Farben/Layout") while the logbook
// shows its month: the rows take the skin's colours at once, the month is not
// read again, and the current cell stays.
TEST_F(SkinLesbarkeitTest, AChosenSkinRecoloursTheOpenLogbookAtOnce)
{
    TSkinManager::Anwenden(TSkinManager::Standard());
    TFlugbuchframe frame;
    Zeigen(frame);
    const int einlesungen = frame.Einlesungen();
    const QModelIndex vorher = frame.Grid()->currentIndex();
    const TFlugbuchFarben hell = frame.Model()->Farben();

    auto* vm = new TEinstellViewModel;
    vm->SetaTab(2);
    TEinstellView einstellungen;
    einstellungen.InitView(vm, true);
    auto* box = einstellungen.findChild<QComboBox*>(QStringLiteral("sComboBox1"));
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findText(QStringLiteral("Graphit")));
    QCoreApplication::processEvents();
    ASSERT_EQ(TSkinManager::Aktuell(), QStringLiteral("Graphit"));

    const TSkinFarben skin = TSkinFarben::Von(frame.Grid());
    const TFlugbuchFarben& f = frame.Model()->Farben();
    EXPECT_NE(f.flugcolor, hell.flugcolor);
    EXPECT_EQ(f.daycolor, QColorToWinColor(skin.Global));
    EXPECT_EQ(f.fontnormcolor, QColorToWinColor(skin.GlobalFont));
    EXPECT_EQ(f.flugcolor, QColorToWinColor(skin.Edit));
    EXPECT_EQ(f.fontflugcolor, QColorToWinColor(skin.EditFont));
    EXPECT_EQ(frame.Einlesungen(), einlesungen) << "no month read again";
    EXPECT_EQ(frame.Grid()->currentIndex().row(), vorher.row());
    EXPECT_EQ(frame.Grid()->currentIndex().column(), vorher.column());

    // A day row as painted: the dark skin's global colour.
    const int tag = frame.Model()->FindDateRow(D(3, 7, 2023));
    const QImage bild = frame.Grid()->viewport()->grab().toImage();
    const QRect zelle = frame.Grid()->visualRect(frame.Model()->index(tag, TFlugbuchGridModel::cDatum));
    ASSERT_TRUE(bild.rect().contains(zelle));
    EXPECT_EQ(FlaechenFarben(bild, zelle.adjusted(2, 2, -2, -2)).Hintergrund, skin.Global);
}

}   // namespace
