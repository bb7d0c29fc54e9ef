// The "Spesen" tab as it is painted and handled: the skin painter's colours
// on a grabbed picture of the grid, dragging the grid, and the calculator
// button with the result it keeps. The first test writes a picture of the
// tab ("Spesenkonto.png") into the build folder for a person to look at.
#include "ui/Spesenframe.h"

#include "Framework/AlphaCellPainter.h"
#include "Framework/CalculatorDialog.h"
#include "Framework/GridPan.h"
#include "core/Einstellungen.h"
#include "model/KontoList.h"
#include "ui/SpesenViewModel.h"

#include "tests/model/UmlaufFixture.h"
#include "tests/support/CLocale.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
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
    void Buchen(TDateTime datum, const char* text, double euro)
    {
        TKontoList liste;
        TKontoItem* k = liste.AddNewKontoItem();
        k->Datum = datum;
        k->Text = QString::fromUtf8(text);
        k->BetragEuro = euro;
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
