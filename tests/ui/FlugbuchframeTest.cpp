// The logbook tab as the user sees it: it reads its month from the personal
// database, again on every reload message and on a change of month (not on
// a day of the same month), keeps the remark column hidden when switched
// off, and leaves the program's profile as it was. One test fills it from a
// generated logbook and writes a picture of it into the build folder
// ("Flugbuchmonat.png") for a person to look at.
#include "ui/Flugbuchframe.h"

#include "bench/support/PersDbGenerator.h"
#include "core/Aktuell.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "Framework/SkinManager.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "ui/FlugbuchViewModel.h"

#include "tests/support/TempProgramFolder.h"
#include "tests/support/TextGanz.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TDateTime D(int d, int m, int y) { return EncodeDate(y, m, d); }
TDateTime Hm(int h, int m) { return (h * 60 + m) / 1440.0; }

class FlugbuchframeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        auto p = std::make_unique<TProfil>();
        p->Datum = D(1, 1, 2000);
        p->Firma = QStringLiteral("LH");
        p->Position = QStringLiteral("FO");
        p->Muster = QStringLiteral("A320");
        p->Homebase = QStringLiteral("FRA");
        ASSERT_TRUE(TProfil::Add(std::move(p)));
        auto cpt = std::make_unique<TProfil>();
        cpt->Datum = D(1, 3, 2024);
        cpt->Position = QStringLiteral("CPT");
        ASSERT_TRUE(TProfil::Add(std::move(cpt)));
        SetProfilDatum(D(1, 1, 2010));
    }
    void TearDown() override
    {
        Aktuell().SetAktDay(Clock::Date());
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }

    // A generated year of logbook, 2023, the same for every test that shows one.
    void ErzeugeJahr2023(TDataCrew& crew)
    {
        TPersDbOptionen opt;
        opt.Seed = 11;
        opt.ErstesJahr = 2023;
        opt.Jahre = 1;
        TPersDbGenerator(priv, crew, opt).Erzeuge();
    }

    void Speichere(TDateTime tag, int leg, const char* nr, const char* von, const char* nach, TDateTime ab,
                   TDateTime an)
    {
        TFlugbuchitem f;
        f.Typ = 1;
        f.SchichtDatum = tag;
        f.Leg = leg;
        f.SetFlugNr(QString::fromLatin1(nr));
        f.Von = QString::fromLatin1(von);
        f.Nach = QString::fromLatin1(nach);
        f.Plan()->SetUTCStart(tag + ab);
        f.Plan()->SetUTCEnde(tag + an);
        f.Ist()->SetUTCStart(tag + ab);
        f.Ist()->SetUTCEnde(tag + an);
        ASSERT_TRUE(priv.SaveFlug(f));
    }

    TTempProgramFolder folder;
    TDataPriv priv{QDir(folder.Path()).filePath(QStringLiteral("Data/quarnpers.s3db"))};
};

TEST_F(FlugbuchframeTest, ReadsItsMonthAgainOnReloadAndOnAMonthChange)
{
    Speichere(D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    Aktuell().SetAktDay(D(10, 3, 2024));
    TFlugbuchframe frame;
    frame.resize(1200, 800);
    frame.Flugbucheinlesen();
    EXPECT_EQ(frame.Einlesungen(), 1);
    EXPECT_EQ(frame.Model()->RowCount(), 33);
    EXPECT_EQ(frame.Model()->Text(1, 6), QStringLiteral("LH100"));
    EXPECT_EQ(frame.GesamtLabel(11)->text(), QStringLiteral("01:00"));
    // Reading the rows selected the captain's profile of March for each leg
    // (PIC = block time), but the program's profile is the one of before.
    EXPECT_EQ(frame.Model()->Text(16, 6), QStringLiteral("01:00"));
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
    EXPECT_EQ(AktProfil()->Datum, D(1, 1, 2000));

    Speichere(D(5, 3, 2024), 2, "LH101", "MUC", "FRA", Hm(8, 0), Hm(9, 0));
    TMyMessageManager::Instance().Send<TReloadMessage>(nullptr, D(1, 3, 2024));
    EXPECT_EQ(frame.Einlesungen(), 2);
    EXPECT_EQ(frame.Model()->RowCount(), 34);
    EXPECT_EQ(frame.Model()->Text(1, 7), QStringLiteral("LH101"));
    EXPECT_EQ(frame.GesamtLabel(11)->text(), QStringLiteral("02:00"));
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));

    // A rebuild begun in an earlier month still shows the month on display.
    TMyMessageManager::Instance().Send<TReloadMessage>(nullptr, D(10, 1, 2024));
    EXPECT_EQ(frame.Einlesungen(), 3);
    EXPECT_EQ(frame.Model()->RowCount(), 34);
    EXPECT_EQ(MonthOf(frame.Model()->AktDay()), 3);

    // Another day of the month: only its row is selected.
    Aktuell().SetAktDay(D(20, 3, 2024));
    EXPECT_EQ(frame.Einlesungen(), 3);
    EXPECT_EQ(frame.AktDay(), D(20, 3, 2024));
    EXPECT_EQ(frame.Grid()->currentIndex().row(), frame.Model()->FindDateRow(D(20, 3, 2024)));

    // Another month: read anew.
    Aktuell().SetAktDay(D(2, 4, 2024));
    EXPECT_EQ(frame.Einlesungen(), 4);
    EXPECT_EQ(frame.Model()->RowCount(), 31);
    EXPECT_EQ(frame.Model()->Text(0, 1), QStringLiteral("01.04.24 Mo"));
    EXPECT_EQ(frame.GesamtLabel(11)->text(), QString());
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
}

TEST_F(FlugbuchframeTest, SpansTitlesAndHiddenColumnsAreApplied)
{
    Einstellungen().Anzeige.Bemerkung = false;
    Aktuell().SetAktDay(D(10, 3, 2024));
    TFlugbuchframe frame;
    frame.resize(1200, 800);
    frame.Flugbucheinlesen();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTableView* grid = frame.Grid();
    EXPECT_TRUE(grid->isRowHidden(0));
    EXPECT_EQ(grid->columnSpan(1, 1), 19);
    EXPECT_EQ(grid->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Std:Min"));
    EXPECT_TRUE(grid->isColumnHidden(19));
    EXPECT_TRUE(grid->isColumnHidden(17));
    frame.resize(1500, 900);
    QTest::qWait(10);
    EXPECT_TRUE(grid->isColumnHidden(19));
    EXPECT_FALSE(frame.GesamtLabel(16)->isVisible());   // PIC off by default
    EXPECT_TRUE(frame.GesamtLabel(11)->isVisible());
}

TEST_F(FlugbuchframeTest, PictureOfAMonthOfAGeneratedLogbook)
{
    TDataCrew crew(&priv);
    ErzeugeJahr2023(crew);
    Einstellungen().Anzeige.Crew = true;
    Einstellungen().Anzeige.PIC = true;
    Einstellungen().Anzeige.LSW = true;
    const TProfilStatus vorher = ProfilStatus();

    Aktuell().SetAktDay(D(15, 5, 2023));
    TFlugbuchframe frame;
    frame.resize(1600, 1000);
    frame.Flugbucheinlesen();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_GT(frame.Model()->RowCount(), 32 + 20);   // legs below the 31 day rows
    EXPECT_FALSE(frame.GesamtLabel(11)->text().isEmpty());
    EXPECT_EQ(ProfilStatus().AktProfil, vorher.AktProfil);

    const QImage bild = frame.grab().toImage();
    ASSERT_FALSE(bild.isNull());
    const QString datei = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Flugbuchmonat.png"));
    ASSERT_TRUE(bild.save(datei, "PNG"));
    // Not one flat colour: rows, tints and text were painted.
    QSet<QRgb> farben;
    for (int y = 0; y < bild.height(); y += 7)
        for (int x = 0; x < bild.width(); x += 7)
            farben.insert(bild.pixel(x, y));
    EXPECT_GT(farben.size(), 10);
}

// The row at the top of the grid as the user sees it after the month is read.
int ObersteZeile(TFlugbuchframe& frame)
{
    return frame.Grid()->rowAt(0);
}

TEST_F(FlugbuchframeTest, AMonthOpensAtItsFirstDayOrAtToday)
{
    // The clock stands at 15.06.2024.
    Speichere(D(1, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    Speichere(D(14, 6, 2024), 1, "LH102", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    struct Fall {
        TDateTime tag;
        TDateTime oben;   // the day whose row is the top row
    };
    for (const Fall& f : {Fall{D(10, 3, 2024), D(1, 3, 2024)}, Fall{D(20, 6, 2024), D(15, 6, 2024)}}) {
        SCOPED_TRACE(DateToStr(f.tag).toStdString());
        Aktuell().SetAktDay(f.tag);
        TFlugbuchframe frame;
        // The main window shows its tabs small at first and grows them to
        // the size it was left at.
        frame.resize(1200, 150);
        frame.Flugbucheinlesen();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.resize(1200, 500);
        QCoreApplication::processEvents();
        EXPECT_EQ(ObersteZeile(frame), frame.Model()->FindDateRow(f.oben));
    }
}

TEST_F(FlugbuchframeTest, EveryTitleAndTextOfAGeneratedMonthFitsItsColumn)
{
    TDataCrew crew(&priv);
    ErzeugeJahr2023(crew);
    Einstellungen().Anzeige.PIC = true;
    Einstellungen().Anzeige.LSW = true;
    Einstellungen().Anzeige.BZW68 = true;

    Aktuell().SetAktDay(D(15, 5, 2023));
    TFlugbuchframe frame;
    frame.resize(1400, 900);
    frame.Flugbucheinlesen();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTableView* grid = frame.Grid();
    const QFontMetrics zelle(grid->font());
    const QFontMetrics titel(grid->horizontalHeader()->font());
    // The delegate keeps this much free on either side of a cell's text.
    const int rand = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    int kennzeichen = 0;
    // The crew and the remark are free texts; the remark column takes the rest of the width.
    for (int c = 0; c <= TFlugbuchGridModel::cPIC; ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString kopf = grid->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(kopf.toStdString());
        EXPECT_GE(grid->columnWidth(c), titel.horizontalAdvance(kopf) + 8);
        for (int r = 1; r < frame.Model()->RowCount(); ++r) {
            if (grid->columnSpan(r, c) != 1)
                continue;
            const QString text = grid->model()->index(r, c).data().toString();
            EXPECT_GE(grid->columnWidth(c) - 2 * rand, zelle.horizontalAdvance(text)) << text.toStdString();
            if (c == TFlugbuchGridModel::cKZ && text.startsWith(QLatin1String("D-")) && text.size() == 6)
                ++kennzeichen;
        }
    }
    EXPECT_GT(kennzeichen, 10);

    const QImage bild = frame.grab().toImage();
    ASSERT_FALSE(bild.isNull());
    QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
    EXPECT_TRUE(bild.save(QStringLiteral(QUARN_SCREENSHOTS_DIR "/Flugbuch-Kennzeichen.png"), "PNG"));
}

TEST_F(FlugbuchframeTest, AnEditOfTheGridEnablesSavingAndUpdatesTheTotals)
{
    Speichere(D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    Aktuell().SetAktDay(D(10, 3, 2024));
    TFlugbuchframe frame;
    frame.resize(1200, 800);
    frame.Flugbucheinlesen();
    auto* speichern = frame.findChild<QPushButton*>(QStringLiteral("btnSpeichern"));
    ASSERT_NE(speichern, nullptr);
    ASSERT_FALSE(frame.ViewModel()->Modified());
    EXPECT_FALSE(speichern->isEnabled());

    TFlugbuchGridModel* model = frame.Model();
    EXPECT_FALSE(model->setData(model->index(6, TFlugbuchGridModel::cLDG), QStringLiteral("x")));
    EXPECT_FALSE(frame.ViewModel()->Modified());
    ASSERT_TRUE(model->setData(model->index(6, TFlugbuchGridModel::cAn), QStringLiteral("0730")));
    EXPECT_TRUE(frame.ViewModel()->Modified());
    EXPECT_TRUE(speichern->isEnabled());
    EXPECT_EQ(frame.GesamtLabel(11)->text(), QStringLiteral("01:30"));
    EXPECT_EQ(frame.ViewModel()->FlugList()->GetFlug(0)->Ist()->UTCEnde(), D(5, 3, 2024) + Hm(7, 30));
    // Saved and read again, the month shows the edit.
    ASSERT_TRUE(frame.ViewModel()->Save());
    EXPECT_FALSE(frame.ViewModel()->Modified());
    EXPECT_EQ(frame.Model()->Text(TFlugbuchGridModel::cAn, 6), QStringLiteral("07:30"));
    EXPECT_EQ(frame.GesamtLabel(11)->text(), QStringLiteral("01:30"));
}

} // namespace

namespace {

// July 2023 of a generated logbook in every shipped skin and the C locale
// (LANG=C): no text of a leg is cut, as the grid's style lays out a cell's
// text (the text rectangle of the item, at the grid's font).
TEST_F(FlugbuchframeTest, NoTextOfALegIsCutInAnyShippedSkin)
{
    TDataCrew crew(&priv);
    ErzeugeJahr2023(crew);
    Einstellungen().Anzeige.PIC = true;
    Einstellungen().Anzeige.LSW = true;
    Einstellungen().Anzeige.BZW68 = true;
    const QLocale locale;
    QLocale::setDefault(QLocale::c());
    QDir().mkpath(folder.File(QStringLiteral("skins")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SKINS_DIR "/Graphit.qss"), folder.File(QStringLiteral("skins/Graphit.qss"))));
    for (const QString& skin : TSkinManager::Namen()) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        Aktuell().SetAktDay(D(15, 7, 2023));
        TFlugbuchframe frame;
        frame.resize(1600, 1000);
        frame.Flugbucheinlesen();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTableView* grid = frame.Grid();
        int kennzeichen = 0;
        for (int r = 1; r < frame.Model()->RowCount(); ++r) {
            for (int c = 0; c <= TFlugbuchGridModel::cPIC; ++c) {
                const QModelIndex idx = frame.Model()->index(r, c);
                const QString text = idx.data().toString();
                if (grid->isColumnHidden(c) || grid->columnSpan(r, c) != 1 || text.isEmpty())
                    continue;
                EXPECT_TRUE(TextGanz(grid, idx));
                kennzeichen += c == TFlugbuchGridModel::cKZ && text.startsWith(QLatin1String("D-")) ? 1 : 0;
            }
        }
        EXPECT_GT(kennzeichen, 10);
    }
    QLocale::setDefault(locale);
    qApp->setStyleSheet(QString());
}

}   // namespace
