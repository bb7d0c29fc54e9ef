// The "Spesen" tab as it is painted and handled: the skin painter's colours
// on a grabbed picture of the grid, dragging the grid, and the calculator
// button with the result it keeps. The first test writes a picture of the
// tab ("Spesenkonto.png") into the build folder for a person to look at.
#include "ui/Spesenframe.h"

#include "Framework/AlphaCellPainter.h"
#include "Framework/CalculatorDialog.h"
#include "Framework/GridPan.h"
#include "Framework/SkinManager.h"
#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "model/KontoList.h"
#include "ui/SpesenViewModel.h"

#include "tests/model/UmlaufFixture.h"
#include "tests/support/CLocale.h"
#include "tests/support/TextGanz.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

const QColor cGlobal(200, 214, 236);
const QColor cEdit(255, 255, 250);
const QColor cText(20, 20, 20);
const QColor cHighlight(30, 90, 200);

std::string Show(const QColor& c)
{
    return c.name().toStdString();
}

class SpesenframeTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Clock::SetFixed(DT(2024, 6, 10, 9, 0));
        Einstellungen().Spesen.Start = D(2024, 1, 1);
        Einstellungen().Spesen.AbgleichAusblenden = false;
    }
    void TearDown() override
    {
        Einstellungen().Spesen = decltype(Einstellungen().Spesen){};
        Clock::Reset();
        UmlaufTest::TearDown();
    }
    // An entry in euro; with a currency amount in "Betrag" when one is given.
    void Buchen(TDateTime datum, const char* text, double euro, bool automatisch = false, double betrag = 0)
    {
        TKontoList liste;
        TKontoItem* k = liste.AddNewKontoItem();
        k->Datum = datum;
        k->Auto = automatisch;
        k->Text = QString::fromUtf8(text);
        k->BetragEuro = euro;
        k->Betrag = betrag;
        k->CoAlpha = QStringLiteral("EUR");
        k->BerechneInEuro();
        k->SetzeSollHaben();
        liste.SpeicherKontoItem(k);
    }
    static QPalette Skin()
    {
        QPalette p;
        for (auto gruppe : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(gruppe, QPalette::Window, cGlobal);
            p.setColor(gruppe, QPalette::WindowText, cText);
            p.setColor(gruppe, QPalette::Base, cEdit);
            p.setColor(gruppe, QPalette::Text, cText);
            p.setColor(gruppe, QPalette::Highlight, cHighlight);
            p.setColor(gruppe, QPalette::HighlightedText, Qt::white);
        }
        return p;
    }
    // A frame on the skin, active and shown.
    void Zeige(TSpesenFrame& frame, int hoehe = 500)
    {
        frame.setPalette(Skin());
        frame.resize(1100, hoehe);
        frame.CheckAktiv();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    // The texts of the entries' first rows in one column of the grid.
    static QStringList Spalte(QTableWidget* grid, int col)
    {
        QStringList texte;
        for (int r = 0; r < grid->rowCount(); r += 2)
            texte << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
        return texte;
    }
    static QRect Zelle(QTableWidget* grid, int row, int col)
    {
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        return r.translated(grid->viewport()->mapTo(grid, QPoint(0, 0)));
    }
    static QColor Grund(const QImage& bild, const QRect& r) { return bild.pixelColor(r.right() - 3, r.top() + 2); }
    static bool HatTinte(const QImage& bild, const QRect& r, const QColor& tinte)
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                if (qAbs(c.red() - tinte.red()) + qAbs(c.green() - tinte.green()) + qAbs(c.blue() - tinte.blue()) < 60)
                    return true;
            }
        return false;
    }
};

// Before the account is started the tab asks for a start date: on a machine
// whose locale is C it is German all the same, and so is its calendar.
TEST_F(SpesenframeTest, TheStartDateIsGermanUnderTheCLocale)
{
    TCLocale c;
    Einstellungen().Spesen.Start = 0;
    TSpesenFrame frame;
    frame.CheckAktiv();
    auto* datum = frame.findChild<QDateEdit*>(QStringLiteral("KontoDateEdit"));
    ASSERT_NE(datum, nullptr);
    EXPECT_FALSE(datum->isHidden());
    datum->setDate(QDate(2000, 1, 1));
    EXPECT_EQ(datum->text(), QStringLiteral("01.01.2000"));
    ASSERT_NE(datum->calendarWidget(), nullptr);
    EXPECT_EQ(datum->calendarWidget()->locale().monthName(1), QStringLiteral("Januar"));
}

TEST_F(SpesenframeTest, TheGridIsPaintedInTheSkinsColours)
{
    Buchen(D(2024, 6, 1), "Reisevorschuss", 50.0);
    Buchen(D(2024, 6, 2), "Hotel", -35.50);
    TSpesenFrame frame;
    Zeige(frame);
    QTableWidget* grid = frame.KontoGrid();
    ASSERT_EQ(grid->rowCount(), 4);
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    const QImage bild = grid->grab().toImage();

    const QColor detail = MixColors(cGlobal, cEdit, 80);
    struct Fall {
        const char* was;
        int row, col;
        QColor grund;
    } faelle[] = {
        {"first row of an entry: the edit colour", 0, TSpesenViewModel::spText, cEdit},
        {"its amount", 2, TSpesenViewModel::spSoll, cEdit},
        {"second row, the detail: a tint of the global colour", 1, TSpesenViewModel::spDatum, detail},
        {"the second row's empty amounts", 3, TSpesenViewModel::spBetrag, detail},
        {"the marker column: a header cell", 0, TSpesenViewModel::spMarke, cGlobal},
        {"and in the second entry", 2, TSpesenViewModel::spMarke, cGlobal},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(Show(Grund(bild, Zelle(grid, f.row, f.col))), Show(f.grund));
    }
    // The titles in the header, in the global colour with its font colour.
    QHeaderView* kopf = grid->horizontalHeader();
    const QRect titel = QRect(kopf->sectionViewportPosition(2), 0, kopf->sectionSize(2), kopf->height())
                            .translated(kopf->mapTo(grid, QPoint(0, 0)));
    EXPECT_EQ(Show(bild.pixelColor(titel.left() + 2, titel.top() + 2)), Show(cGlobal));
    EXPECT_TRUE(HatTinte(bild, titel, cText));
    // "Soll" of the expense is written in red, the text in the edit font colour.
    EXPECT_TRUE(HatTinte(bild, Zelle(grid, 2, TSpesenViewModel::spSoll), Qt::red));
    EXPECT_FALSE(HatTinte(bild, Zelle(grid, 0, TSpesenViewModel::spText), Qt::red));
    EXPECT_TRUE(HatTinte(bild, Zelle(grid, 0, TSpesenViewModel::spText), cText));

    // A selected cell shows the skin's highlight.
    grid->setCurrentCell(2, TSpesenViewModel::spText);
    grid->setFocus();
    const QImage gewaehlt = grid->grab().toImage();
    EXPECT_EQ(Show(Grund(gewaehlt, Zelle(grid, 2, TSpesenViewModel::spText))), Show(cHighlight));
    EXPECT_EQ(Show(Grund(gewaehlt, Zelle(grid, 0, TSpesenViewModel::spText))), Show(cEdit));

    // For a person to look at.
    const QString datei = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Spesenkonto.png"));
    EXPECT_TRUE(frame.grab().save(datei, "PNG"));
}

// "Löschen" deletes the entry of the cell the user selected, a hand entry as
// much as an allowance, after asking; "Nein" keeps it.
TEST_F(SpesenframeTest, LoeschenAsksThenDeletesTheEntryOfTheSelectedCell)
{
    const struct {
        const char* text;
        double euro;
        bool automatisch;
        int spalte;
        bool ja;
    } faelle[] = {
        {"Hotel", -89.0, false, TSpesenViewModel::spText, false},
        {"Hotel", -89.0, false, TSpesenViewModel::spText, true},
        {"Spesen FRA-JFK-FRA", 120.0, true, TSpesenViewModel::spBetrag, false},
        {"Spesen FRA-JFK-FRA", 120.0, true, TSpesenViewModel::spStand, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + (f.ja ? " Ja" : " Nein"));
        Exec(QStringLiteral("delete from kontoeuro"));
        Buchen(D(2024, 6, 1), "Reisevorschuss", 50.0);
        Buchen(D(2024, 6, 3), f.text, f.euro, f.automatisch);
        Buchen(D(2024, 6, 5), "Taxi", -12.0);
        TSpesenFrame frame;
        Zeige(frame);
        QTableWidget* grid = frame.KontoGrid();
        ASSERT_EQ(grid->rowCount(), 6);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, f.spalte)).center());
        ASSERT_EQ(grid->currentRow(), 2);
        folder.Dialogs().Clear();
        folder.Dialogs().PushJaNein(f.ja);
        QTest::mouseClick(frame.findChild<QPushButton*>(QStringLiteral("Loeschbutton")), Qt::LeftButton);

        ASSERT_EQ(folder.Dialogs().Fragen().size(), 1);
        const QString frage = folder.Dialogs().Fragen().first();
        EXPECT_TRUE(frage.contains(QStringLiteral("Eintrag 03.06.24 - ") + QString::fromUtf8(f.text)
                                   + QStringLiteral(" wirklich löschen ?")))
            << qPrintable(frage);
        EXPECT_TRUE(frage.startsWith(QStringLiteral("Eintrag löschen"))) << "the caption";
        const QStringList bleiben = f.ja ? QStringList{"Reisevorschuss", "Taxi"}
                                         : QStringList{"Reisevorschuss", QString::fromUtf8(f.text), "Taxi"};
        EXPECT_EQ(Spalte(grid, TSpesenViewModel::spText), bleiben);
        EXPECT_EQ(Rows(QStringLiteral("select Text from kontoeuro order by Datum")), bleiben);
        // The balance of the last entry follows.
        EXPECT_EQ(Spalte(grid, TSpesenViewModel::spStand).last(),
                  QString(FloatF(50.0 - 12.0 + (f.ja ? 0 : f.euro)) + QStringLiteral(" €")));
        if (f.ja && f.automatisch) {
            // For a person to look at: the tab after the allowance went.
            QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
            EXPECT_TRUE(frame.grab().save(QStringLiteral(QUARN_SCREENSHOTS_DIR "/Spesen-nach-Loeschen.png"), "PNG"));
        }
    }
}

// No amount is cut to "120,00 …": under the C locale, in every skin that
// comes with the program, each text of an entry's first row is shown whole.
TEST_F(SpesenframeTest, NoAmountIsCutInAnyShippedSkin)
{
    TCLocale c;
    QDir().mkpath(folder.File(QStringLiteral("skins")));
    for (const QString& qss : QDir(QStringLiteral(QUARN_SKINS_DIR)).entryList({QStringLiteral("*.qss")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(QUARN_SKINS_DIR)).filePath(qss), folder.File(QStringLiteral("skins/") + qss)));
    Buchen(D(2024, 6, 1), "Reisevorschuss", 12345.67, false, 12345.67);
    Buchen(D(2024, 6, 2), "Hotel", -120.0, false, 120.0);
    Buchen(D(2024, 6, 3), "Spesen FRA-JFK-FRA", 120.0, true, 120.0);
    Buchen(D(2024, 6, 4), "Crew-Verpflegung", -12345.67, false, 12345.67);
    Buchen(D(2024, 6, 5), "Ausgleich Reisekonto", -99999.99, false, 99999.99);
    {
        // Every entry reconciled but the last, so that Verorev and Gesamt hold amounts, too.
        TSpesenViewModel vm;
        for (int r = 1; r < 9; r += 2)
            ASSERT_TRUE(vm.Abgleichen(r));
    }
    ASSERT_GE(TSkinManager::Namen().size(), 4);
    for (const QString& skin : TSkinManager::Namen()) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        TSpesenFrame frame;
        frame.resize(1100, 500);
        frame.CheckAktiv();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTableWidget* grid = frame.KontoGrid();
        ASSERT_EQ(grid->rowCount(), 10);
        EXPECT_TRUE(grid->item(2, TSpesenViewModel::spBetrag)->text().startsWith(QStringLiteral("120,00")));
        int betraege = 0;
        for (int r = 0; r < grid->rowCount(); r += 2)
            for (int col = TSpesenViewModel::spDatum; col < TSpesenViewModel::AnzahlSpalten; ++col) {
                const QModelIndex idx = grid->model()->index(r, col);
                if (idx.data().toString().isEmpty())
                    continue;
                EXPECT_TRUE(TextGanz(grid, idx));
                betraege += col != TSpesenViewModel::spDatum && col != TSpesenViewModel::spText ? 1 : 0;
            }
        EXPECT_EQ(betraege, 5 * 4 + 1);   // Betrag, Soll or Haben, Stand of each; Verorev and Gesamt of 4; one empty Stand
    }
    qApp->setStyleSheet(QString());
}

TEST_F(SpesenframeTest, DraggingTheGridScrollsItByWholeRows)
{
    for (int d = 1; d <= 20; ++d)
        Buchen(D(2024, 5, d), "Taxi", -5.0 - d);
    TSpesenFrame frame;
    Zeige(frame, 400);
    QTableWidget* grid = frame.KontoGrid();
    ASSERT_EQ(grid->rowCount(), 40);
    grid->verticalScrollBar()->setValue(10);
    ASSERT_EQ(frame.Pan()->TopRow(), 10);
    const int h = grid->verticalHeader()->defaultSectionSize();
    ASSERT_EQ(h, 30);

    QWidget* vp = grid->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(300, 40));
    QTest::mouseMove(vp, QPoint(300, 40 + 3 * h + 5));
    EXPECT_EQ(frame.Pan()->TopRow(), 13);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 13);
    // From where the last rows were taken (y 130) 145 pixels up: four whole rows.
    QTest::mouseMove(vp, QPoint(300, 40 - 2 * h + 5));
    EXPECT_EQ(frame.Pan()->TopRow(), 9);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(300, 40 - 2 * h + 5));
    EXPECT_FALSE(frame.Pan()->PanPos().has_value());
    EXPECT_EQ(frame.Painter()->FixedCols, 1);
}

TEST_F(SpesenframeTest, TheCalculatorKeepsTheResultItTookOver)
{
    TSpesenFrame frame;
    Zeige(frame);
    auto* knopf = frame.findChild<QPushButton*>(QStringLiteral("CalculatorButton"));
    ASSERT_NE(knopf, nullptr);
    EXPECT_FALSE(knopf->icon().isNull());
    TCalculatorDialog* calc = frame.sCalculator1();
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Calculator"));

    QTimer::singleShot(0, [calc] {
        QTest::keyClicks(calc, QStringLiteral("35,5*2"));
        calc->Uebernehmen();
    });
    knopf->click();
    EXPECT_EQ(calc->Value, 71.0);
    EXPECT_EQ(frame.sCalculator1(), calc) << "one calculator for the frame";

    QTimer::singleShot(0, [calc] {
        EXPECT_EQ(calc->Anzeige(), QStringLiteral("71"));
        QTest::keyClicks(calc, QStringLiteral("+1"));
        calc->reject();
    });
    EXPECT_FALSE(frame.CalculatorButtonClick());
    EXPECT_EQ(calc->Value, 71.0);
}

}   // namespace
