// The logbook tab inside the main window, as a crew member sees it after the
// start: a generated logbook, the default skin, the window placed at
// 1600 x 1000 and the C locale of the machine (LANG=C). A picture of the
// tab goes to screenshots/Flugbuch im Hauptfenster.png.
#include "ui/Mainform.h"

#include "bench/support/PersDbGenerator.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "ui/Flugbuchframe.h"

#include "tests/ui/MainformFixture.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

class MainformFlugbuchTest : public MainformFixture {
protected:
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        qApp->setStyleSheet(QString());
        MainformFixture::TearDown();
    }

    static QString Ordner()
    {
        const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
        QDir().mkpath(ordner);
        return ordner;
    }

    QLocale m_locale;
};

// The cell as the grid's painter draws it: in its own width (less the grid
// line) and in one wider by 80 px on the side its text does not stand on.
// A text that is cut ("D-AB…") differs in the cell; one that is whole does
// not (the corner marks at the top are left out).
bool Abgeschnitten(QTableView* grid, const QModelIndex& idx)
{
    const int linie = grid->showGrid() ? 1 : 0;
    const QRect zelle(0, 0, grid->columnWidth(idx.column()) - linie, grid->rowHeight(idx.row()) - linie);
    constexpr int mehr = 80;
    const auto ausrichtung = Qt::Alignment(idx.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    QRect weit = zelle;
    if (ausrichtung & Qt::AlignRight)
        weit.setLeft(-mehr);
    else if (ausrichtung & Qt::AlignHCenter)
        weit.adjust(-mehr / 2, 0, mehr / 2, 0);
    else
        weit.setRight(zelle.right() + mehr);
    auto male = [&](const QRect& r) {
        QImage bild(zelle.width() + 2 * mehr, zelle.height(), QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter p(&bild);
        p.translate(mehr, 0);
        QStyleOptionViewItem opt;
        opt.initFrom(grid);
        opt.widget = grid;
        opt.font = grid->font();
        opt.fontMetrics = QFontMetrics(opt.font);
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_MouseOver);
        opt.rect = r;
        grid->itemDelegate()->paint(&p, opt, idx);
        return bild;
    };
    const QImage eng = male(zelle);
    const QImage breit = male(weit);
    for (int y = 6; y < zelle.height(); ++y)
        for (int x = 0; x < zelle.width(); ++x)
            if (eng.pixel(x + mehr, y) != breit.pixel(x + mehr, y))
                return true;
    return false;
}

// July 2023 of a generated logbook: no text of a leg is cut in the grid of
// the main window; each column is as wide as the widest text it holds (the
// registration "D-ABYC" of LH544 on 10.07. read "D-AB…" beside a whole
// "D-ABYP").
TEST_F(MainformFlugbuchTest, NoTextOfALegIsCutInTheLogbookTab)
{
    QLocale::setDefault(QLocale::c());
    Einstellungen().Anzeige.PIC = true;
    Einstellungen().Anzeige.LSW = true;
    TPersDbOptionen opt;
    opt.ErstesJahr = 2023;
    opt.Jahre = 1;
    TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    // The registrations of July as the 30-year logbook has them; its first
    // flight carries "D-ABYC" and a roster's two notes, as LH544 of 10.07. there.
    Exec(QStringLiteral("update flugdat set KZ = 'D-ABY' || substr('PJIPJI', 1 + (rowid % 6), 1) "
                        "where Tag like '2023-07-%' and KZ <> ''"));
    Exec(QStringLiteral("update flugdat set KZ = 'D-ABYC', Bemerkung = 'CP Vogel Line Check' || char(6) || "
                        "'FA Lange Trainee' where rowid = (select rowid from flugdat where Tag like '2023-07-%' "
                        "and KZ <> '' order by Tag, Leg limit 1)"));
    ASSERT_TRUE(TFlugbuchService::Neuaufbau(true));
    Aktuell().SetAktDay(D(2023, 7, 15));
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=0,0,1600,1000\r\nShowCmd=1\r\n");
    TMainform form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TFlugbuchframe* frame = form.findChild<TFlugbuchframe*>();
    ASSERT_NE(frame, nullptr);
    form.Tabs()->setCurrentWidget(frame->parentWidget());
    QCoreApplication::processEvents();
    QTableView* grid = frame->Grid();
    TFlugbuchGridModel* model = frame->Model();

    int geprueft = 0;
    int abyc = -1;
    for (int r = 1; r < model->RowCount(); ++r) {
        if (const TFlugbuchitem* f = model->FlugDerZeile(r); f && f->KZ == QLatin1String("D-ABYC"))
            abyc = r;
        for (int c = 0; c <= TFlugbuchGridModel::cPIC; ++c) {
            const QModelIndex idx = model->index(r, c);
            const QString text = idx.data().toString();
            if (grid->isColumnHidden(c) || grid->columnSpan(r, c) != 1 || text.isEmpty())
                continue;
            ++geprueft;
            EXPECT_FALSE(Abgeschnitten(grid, idx))
                << text.toStdString() << " in row " << r << ", column " << c << " of width " << grid->columnWidth(c);
        }
    }
    EXPECT_GT(geprueft, 200);
    ASSERT_GT(abyc, 0);
    EXPECT_EQ(model->index(abyc, TFlugbuchGridModel::cKZ).data().toString(), QStringLiteral("D-ABYC"));
    EXPECT_EQ(model->index(abyc, TFlugbuchGridModel::cBemerkung).data().toString(),
              QStringLiteral("CP Vogel Line Check; FA Lange Trainee"));

    grid->scrollTo(model->index(abyc, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.grab().save(Ordner() + QStringLiteral("/Flugbuch im Hauptfenster.png"), "PNG"));
}

}   // namespace
