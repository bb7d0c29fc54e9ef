// The crew view of one leg: the grid rows of its crew with joins, leaves,
// service years, age and the last day flown together; editing with the
// seniority look-up; saving as one transaction with the aircraft-type row
// at position 0 and the members after it; a refused save that keeps the grid.
#include "ui/CrewForm.h"
#include "ui/CrewViewModel.h"

#include "core/Aktuell.h"
#include "core/Einstellungen.h"
#include "core/EinsatzTyp.h"
#include "core/SqlQuery.h"
#include "model/CrewList.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "tests/support/PrivDbFixture.h"

#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// The window behind a view made by the factory.
TCrewForm* Fenster(const std::shared_ptr<IMyViewOf<TCrewViewModel>>& view)
{
    auto proxy = std::dynamic_pointer_cast<TMyViewProxy<TCrewViewModel>>(view);
    return proxy ? dynamic_cast<TCrewForm*>(proxy->ActualView()) : nullptr;
}

class CrewViewTest : public ::testing::Test, protected TPrivDbFixture {
protected:
    void SetUp() override
    {
        m_altePkNr = Einstellungen().User.PKNr;
        Einstellungen().User.PKNr = QStringLiteral("U1");
        // A flight of March 2021 with MEIER and the user on board.
        Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr, Von, Nach) values ('2021-03-12', 1, 1, 'LH100', 'FRA', 'MUC')"));
        crew.InsertFlugCrew(QStringLiteral("LH100"), QStringLiteral("FRA"), D(2021, 3, 12), QStringLiteral("CP"),
                            QStringLiteral("C1"), QString(), QString(), 1, QString());
        crew.InsertFlugCrew(QStringLiteral("LH100"), QStringLiteral("FRA"), D(2021, 3, 12), QStringLiteral("FO"),
                            QStringLiteral("U1"), QString(), QString(), 2, QString());
        Exec(QStringLiteral("insert into crew (PkNr, Name, Vorname, Fkt, SenRang) values ('S9', 'SENIOR', 'SUSI', 'CP', 5)"));

        flug.Typ = etEinsatz;
        flug.SetFlugNr(QStringLiteral("LH400"));
        flug.Von = QStringLiteral("FRA");
        flug.Nach = QStringLiteral("JFK");
        flug.Muster = QStringLiteral("A343");
        flug.Plan()->SetUTCStart(D(2021, 5, 10) + EncodeTime(10, 0, 0, 0));
        flug.Plan()->SetUTCEnde(D(2021, 5, 10) + EncodeTime(18, 20, 0, 0));
        flug.SchichtDatum = D(2021, 5, 10);
        Mitglied("C1", "MEIER", "HANS", "CP", 1, "1A", D(1970, 7, 1), D(1995, 1, 1), true, false);
        Mitglied("C2", "BAUER", "JAN", "FO", 2, "", 0, 0, false, true);
        Mitglied("U1", "ICH", "SELBST", "SF", 3, "", D(1980, 1, 1), D(2005, 1, 1), false, false);
    }
    void TearDown() override { Einstellungen().User.PKNr = m_altePkNr; }

    void Mitglied(const char* pk, const char* name, const char* vorname, const char* fkt, int pos, const char* platz,
                  TDateTime geb, TDateTime einst, bool kommt, bool geht)
    {
        auto* c = new TCrew;
        c->PkNr = QString::fromLatin1(pk);
        c->Name = QString::fromLatin1(name);
        c->Vorname = QString::fromLatin1(vorname);
        c->Fkt = QString::fromLatin1(fkt);
        c->Position = pos;
        c->Platz = QString::fromLatin1(platz);
        c->Geburtstag = geb;
        c->Einstellung = einst;
        c->Kommt = kommt;
        c->geht = geht;
        if (geht)
            c->Nach = QStringLiteral("LH401");
        liste.AddCrew(c);
    }

    QStringList Flugcrew()
    {
        return Rows(QStringLiteral("select Position, PkNr, Fkt, Von, Nach, Platz from flugcrew where FlugNr = 'LH400' order by Position"));
    }
    static QStringList Zeile(const TCrewViewModel& vm, int r)
    {
        QStringList z;
        for (int c = 0; c < csAnzahl; ++c)
            z << vm.Zelle(r, c);
        return z;
    }

    // The window of the leg's crew as the logbook opens it, shown.
    TCrewForm* Oeffnen()
    {
        m_view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr,
                                            new TCrewViewModel(&flug, nullptr, &liste), true);
        TCrewForm* form = Fenster(m_view);
        if (form) {
            form->show();
            QCoreApplication::processEvents();
        }
        return form;
    }
    // A click into a cell, into its editor when one is open there.
    static void Klick(QTableView* grid, int r, int c)
    {
        const QRect zelle = grid->visualRect(grid->model()->index(r, c));
        QWidget* ziel = grid->viewport()->childAt(zelle.center());
        if (ziel)
            QTest::mouseClick(ziel, Qt::LeftButton, {}, ziel->mapFrom(grid->viewport(), zelle.center()));
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
        QCoreApplication::processEvents();
    }
    static QWidget* Editor(QTableView* grid) { return grid->indexWidget(grid->currentIndex()); }
    // Enter in the open editor, or in the grid when none is open.
    static void Enter(QTableView* grid)
    {
        QWidget* ziel = Editor(grid) ? Editor(grid)->focusProxy() ? Editor(grid)->focusProxy() : Editor(grid) : grid;
        QTest::keyClick(ziel, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static std::pair<int, int> Zelle(QTableView* grid)
    {
        return {grid->currentIndex().row(), grid->currentIndex().column()};
    }

    QString m_altePkNr;
    std::shared_ptr<IMyViewOf<TCrewViewModel>> m_view;
    TDataCrew crew{&priv};
    TFlugbuchitem flug;
    TCrewList liste;
};

TEST_F(CrewViewTest, RowsShowJoinsLeavesYearsAndTheLastDayFlownTogether)
{
    TCrewViewModel vm(&flug, nullptr, &liste);
    vm.Fuellen();
    ASSERT_EQ(vm.Zeilen(), 3);
    EXPECT_EQ(Zeile(vm, 0), (QStringList{"12.03.2021", "START", "C1", "MEIER", "HANS", "CP", "1A", "", "1", "29/53"}));
    EXPECT_EQ(Zeile(vm, 1), (QStringList{"", "", "C2", "BAUER", "JAN", "FO", "", "LH401", "2", "-/-"}));
    // The user flew on 12.03.2021 as well, but shows no day.
    EXPECT_EQ(Zeile(vm, 2), (QStringList{"", "", "U1", "ICH", "SELBST", "SF", "", "", "3", "19/44"}));
    EXPECT_EQ(liste.GetCrewPkNr(QStringLiteral("U1"))->LetztGeflogenam, D(2021, 3, 12));

    EXPECT_EQ(vm.FlugNr(), QStringLiteral("LH400"));
    EXPECT_EQ(vm.AC(), QStringLiteral("A343"));
    EXPECT_EQ(vm.Strecke(), QStringLiteral("10.Mai.21 FRA 10:00 - 18:20 JFK"));
    EXPECT_EQ(vm.NextFlugNr(), QStringLiteral("-"));
    EXPECT_EQ(vm.NextStrecke(), QStringLiteral("-"));
}

TEST_F(CrewViewTest, SavingStoresTheTypeRowAtZeroAndTheMembersInGridOrder)
{
    TCrewViewModel vm(&flug, nullptr, &liste);
    vm.Fuellen();
    vm.SetZelle(1, csPlatz, QStringLiteral("2C"));
    ASSERT_TRUE(vm.Speichern()) << qPrintable(vm.Fehler());
    EXPECT_EQ(Flugcrew(), (QStringList{"0||||A343|", "1|C1|CP|||1A", "2|C2|FO||LH401|2C", "3|U1|SF|||"}));
    EXPECT_EQ(Rows(QStringLiteral("select Name, Vorname from crew where PkNr = 'C2'")), QStringList{"BAUER|JAN"});
    // The rebuild ran and cleared the day noted with the save.
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    // Saving again replaces the rows: a deleted member is gone.
    vm.Loeschen(0);
    ASSERT_TRUE(vm.Speichern());
    EXPECT_EQ(Flugcrew(), (QStringList{"0||||A343|", "1|C2|FO||LH401|2C", "2|U1|SF|||"}));
}

TEST_F(CrewViewTest, EditingLooksUpAChangedPersonnelNumberAndKeepsAtLeastOneRow)
{
    struct Fall {
        const char* pkNr;
        QStringList erwartet;   // PkNr, Name, Vorname, Fkt
    };
    const Fall faelle[] = {
        {"S9", {"S9", "SENIOR", "SUSI", "CP"}},
        {"X0", {"X0", "MEIER", "HANS", "CP"}},   // unknown: the names stay
        {"C1", {"C1", "MEIER", "HANS", "CP"}},   // unchanged: nothing looked up
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pkNr);
        TCrewViewModel vm(&flug, nullptr, &liste);
        vm.Fuellen();
        vm.SetZelle(0, csPkNr, QString::fromLatin1(f.pkNr));
        EXPECT_EQ(Zeile(vm, 0).mid(csPkNr, 4), f.erwartet);
    }

    TCrewList leer;
    TCrewViewModel vm(&flug, nullptr, &leer);
    vm.Fuellen();
    ASSERT_EQ(vm.Zeilen(), 1);
    EXPECT_EQ(vm.Einfuegen(0), 1);
    vm.SetZelle(1, csName, QStringLiteral("NEU"));
    vm.Loeschen(0);
    ASSERT_EQ(vm.Zeilen(), 1);
    EXPECT_EQ(vm.Zelle(0, csName), QStringLiteral("NEU"));
    vm.Loeschen(0);
    ASSERT_EQ(vm.Zeilen(), 1);
    EXPECT_TRUE(vm.Zelle(0, csName).isEmpty());
}

TEST_F(CrewViewTest, ARefusedSaveStoresNothingAndTheWindowKeepsItsEdits)
{
    TCrewViewModel erst(&flug, nullptr, &liste);
    erst.Fuellen();
    ASSERT_TRUE(erst.Speichern());
    const QStringList vorher = Flugcrew();
    Exec(QStringLiteral("create trigger sperre before insert on flugcrew when new.PkNr = 'C2' "
                        "begin select raise(abort, 'Crew gesperrt'); end"));

    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr, new TCrewViewModel(&flug, nullptr, &liste), true);
    auto* form = Fenster(view);
    ASSERT_NE(form, nullptr);
    QPointer<TCrewForm> offen(form);
    form->show();
    EXPECT_EQ(form->Label(QStringLiteral("FlugNr"))->text(), QStringLiteral("LH400"));
    EXPECT_EQ(form->Label(QStringLiteral("AC"))->text(), QStringLiteral("A343"));
    QTest::mouseClick(form->Knopf(QStringLiteral("&Bearbeiten")), Qt::LeftButton);
    EXPECT_EQ(form->Knopf(QStringLiteral("&Abbruch"))->text(), QStringLiteral("&Abbruch"));
    QTableView* grid = form->Grid();
    grid->model()->setData(grid->model()->index(2, csPlatz), QStringLiteral("9K"));
    QTest::mouseClick(form->Knopf(QStringLiteral("&Speichern")), Qt::LeftButton);

    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("Crew gesperrt")));
    EXPECT_EQ(Flugcrew(), vorher);
    ASSERT_TRUE(offen);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(grid->model()->index(2, csPlatz).data().toString(), QStringLiteral("9K"));

    Exec(QStringLiteral("drop trigger sperre"));
    QTest::mouseClick(form->Knopf(QStringLiteral("&Speichern")), Qt::LeftButton);
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(Flugcrew().value(3), QStringLiteral("3|U1|SF|||9K"));
}

TEST_F(CrewViewTest, ClickingALastFlownDayMakesItTheCurrentDayAndAnEmptyCrewShowsOneRow)
{
    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr, new TCrewViewModel(&flug, nullptr, &liste), true);
    auto* form = Fenster(view);
    ASSERT_NE(form, nullptr);
    form->show();
    QTableView* grid = form->Grid();
    const QRect zelle = grid->visualRect(grid->model()->index(0, csZuletzt));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(Aktuell().AktDay(), D(2021, 3, 12));

    TCrewList leer;
    auto view2 = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr, new TCrewViewModel(&flug, nullptr, &leer), true);
    auto* form2 = Fenster(view2);
    ASSERT_NE(form2, nullptr);
    EXPECT_EQ(form2->Grid()->model()->rowCount(), 1);
    EXPECT_EQ(form2->height(), 4 * 25 + 140);
    view2->Free();
}

TEST_F(CrewViewTest, EnterWalksTheCellsWithAnEditorAndAppendsARowBehindTheLast)
{
    TCrewForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QTableView* grid = form->Grid();
    QTest::mouseClick(form->Knopf(QStringLiteral("&Bearbeiten")), Qt::LeftButton);
    Klick(grid, 2, csPkNr);
    ASSERT_NE(qobject_cast<QLineEdit*>(Editor(grid)), nullptr);

    // Along the last row: names, function, seat; the closed position column
    // is passed over, then a new row begins.
    const std::pair<int, int> weg[] = {{2, csName}, {2, csVorname}, {2, csFkt}, {2, csPlatz}, {3, csPkNr}};
    for (const auto& z : weg) {
        Enter(grid);
        EXPECT_EQ(Zelle(grid), z);
    }
    ASSERT_EQ(grid->model()->rowCount(), 4);
    auto* pk = qobject_cast<QLineEdit*>(Editor(grid));
    ASSERT_NE(pk, nullptr);
    QTest::keyClicks(pk, QStringLiteral("S9"));
    Enter(grid);
    EXPECT_EQ(grid->model()->index(3, csName).data().toString(), QStringLiteral("SENIOR"));
    EXPECT_EQ(Zelle(grid), std::make_pair(3, int(csName)));

    // Tab wraps from the last cell to the first; it appends nothing.
    Klick(grid, 3, csDJAlter);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(Zelle(grid), std::make_pair(0, int(csZuletzt)));

    // Without editing Enter walks every shown cell and wraps, appending nothing.
    QTest::mouseClick(form->Knopf(QStringLiteral("&Abbruch")), Qt::LeftButton);
    Klick(grid, 3, csGeht);
    Enter(grid);
    EXPECT_EQ(Zelle(grid), std::make_pair(3, int(csDJAlter)));
    Enter(grid);
    EXPECT_EQ(Zelle(grid), std::make_pair(0, int(csZuletzt)));
    EXPECT_EQ(grid->model()->rowCount(), 4);

    // The row typed in is saved with the others.
    QTest::mouseClick(form->Knopf(QStringLiteral("&Bearbeiten")), Qt::LeftButton);
    QTest::mouseClick(form->Knopf(QStringLiteral("&Speichern")), Qt::LeftButton);
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(Flugcrew().value(4), QStringLiteral("4|S9|CP|||"));
}

TEST_F(CrewViewTest, EveryCellTheMouseReachesGetsItsEditorAndThePositionColumnCanBeDraggedOpen)
{
    TCrewForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QTableView* grid = form->Grid();
    EXPECT_EQ(grid->columnWidth(csPos), 0);

    // The position column is closed, not gone: its border is dragged open.
    QHeaderView* kopf = grid->horizontalHeader();
    const int x = kopf->sectionViewportPosition(csDJAlter) + 1;
    const int y = kopf->height() / 2;
    auto maus = [kopf](QEvent::Type typ, int px, int py, Qt::MouseButtons knoepfe) {
        const QPointF p(px, py);
        QMouseEvent e(typ, p, kopf->viewport()->mapToGlobal(p), typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      knoepfe, Qt::NoModifier);
        QApplication::sendEvent(kopf->viewport(), &e);
    };
    maus(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    maus(QEvent::MouseMove, x + 40, y, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, x + 40, y, Qt::NoButton);
    EXPECT_GE(grid->columnWidth(csPos), 30);

    QTest::mouseClick(form->Knopf(QStringLiteral("&Bearbeiten")), Qt::LeftButton);
    struct Fall {
        int spalte;
        bool editor;   // false: the cell is only selected
        bool auswahl;  // a combo box with the function codes
    };
    const Fall faelle[] = {
        {csKommt, false, false}, {csPkNr, true, false},  {csName, true, false}, {csVorname, true, false},
        {csFkt, true, true},     {csPlatz, true, false}, {csGeht, false, false}, {csPos, true, false},
        {csDJAlter, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.spalte);
        Klick(grid, 0, f.spalte);
        EXPECT_EQ(Zelle(grid), std::make_pair(0, f.spalte));
        QWidget* editor = Editor(grid);
        if (!f.editor) {
            EXPECT_EQ(editor, nullptr);
            continue;
        }
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->font().pointSize(), 10);
        const QString text = grid->model()->index(0, f.spalte).data().toString();
        if (f.auswahl) {
            auto* c = qobject_cast<QComboBox*>(editor);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->currentText(), text);
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            EXPECT_EQ(items, (QStringList{"CC", "CP", "SF", "FO", "P2", "P1", "FC", "FB", "AC"}));
        } else {
            auto* l = qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->text(), text);
        }
    }
    // A seat typed into its cell reaches the grid.
    Klick(grid, 1, csPlatz);
    auto* platz = qobject_cast<QLineEdit*>(Editor(grid));
    ASSERT_NE(platz, nullptr);
    QTest::keyClicks(platz, QStringLiteral("3D"));
    Enter(grid);
    EXPECT_EQ(grid->model()->index(1, csPlatz).data().toString(), QStringLiteral("3D"));

    // A click on the column of the last day flown chooses that day.
    QTest::mouseClick(form->Knopf(QStringLiteral("&Abbruch")), Qt::LeftButton);
    Klick(grid, 0, csZuletzt);
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
}

TEST_F(CrewViewTest, ThePointerMovesWithTheWindowsBottomEdge)
{
    // Three members: the window shrinks from 392 to 5 rows + 140 pixels,
    // and the pointer over its bottom buttons goes up by as much.
    QCursor::setPos(QPoint(600, 380));
    ASSERT_EQ(QCursor::pos(), QPoint(600, 380));
    TCrewForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->height(), 5 * 25 + 140);
    EXPECT_EQ(QCursor::pos(), QPoint(600, 380 - (392 - (5 * 25 + 140))));
}

TEST_F(CrewViewTest, ARowWithoutPersonnelNumberIsSavedAllTheSameAndKeepsTheOthersPlaces)
{
    TCrewForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QTableView* grid = form->Grid();
    QTest::mouseClick(form->Knopf(QStringLiteral("&Bearbeiten")), Qt::LeftButton);
    Klick(grid, 1, csPkNr);
    auto* pk = qobject_cast<QLineEdit*>(Editor(grid));
    ASSERT_NE(pk, nullptr);
    pk->clear();
    Enter(grid);
    ASSERT_EQ(grid->model()->index(1, csPkNr).data().toString(), QString());
    EXPECT_EQ(grid->model()->index(1, csName).data().toString(), QStringLiteral("BAUER"));

    QTest::mouseClick(form->Knopf(QStringLiteral("&Speichern")), Qt::LeftButton);
    // No refusal and no message: the save goes through, the row without a
    // number has no crew row to be stored under, and the members after it
    // keep the places of their rows.
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty());
    EXPECT_EQ(Flugcrew(), (QStringList{"0||||A343|", "1|C1|CP|||1A", "3|U1|SF|||"}));
    EXPECT_TRUE(Rows(QStringLiteral("select PkNr from crew where Name = 'BAUER'")).isEmpty());
}

}   // namespace

namespace {

// Every text of the window is whole: each column is wide enough for its
// title and its texts with the grid's fonts (the user's seven-digit
// personnel number too), the function's combo box shows its code, and its
// list opens with that code marked.
TEST_F(CrewViewTest, EveryTextIsWholeAndTheFunctionsListMarksTheCurrentCode)
{
    Einstellungen().User.PKNr = QStringLiteral("0470815");
    Mitglied("0470815", "MUSTERMANN", "MAXIMILIAN", "FO", 4, "", D(1980, 1, 1), D(2005, 1, 1), false, false);
    TCrewForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QTableView* grid = form->Grid();
    const QFontMetrics zelle(grid->font());
    const QFontMetrics titel(grid->horizontalHeader()->font());
    // What the cell and the header keep free on either side of a text.
    const int rand = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int titelRand = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
    int zeileDesNutzers = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->columnWidth(c) == 0)
            continue;
        const QString kopf = grid->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(kopf.toStdString());
        EXPECT_GE(grid->columnWidth(c) - 2 * titelRand, titel.horizontalAdvance(kopf));
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString text = grid->model()->index(r, c).data().toString();
            EXPECT_GE(grid->columnWidth(c) - 2 * rand, zelle.horizontalAdvance(text)) << text.toStdString();
            if (c == csPkNr && text == QLatin1String("0470815"))
                zeileDesNutzers = r;
        }
    }
    ASSERT_GE(zeileDesNutzers, 0);

    QTest::mouseClick(form->Knopf(QStringLiteral("&Bearbeiten")), Qt::LeftButton);
    Klick(grid, zeileDesNutzers, csFkt);
    auto* box = qobject_cast<QComboBox*>(Editor(grid));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("FO"));
    // The code fits the box's text field, beside the arrow.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.currentText = box->currentText();
    const QRect feld = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    EXPECT_GE(feld.width() - 4, box->fontMetrics().horizontalAdvance(QStringLiteral("FO")));
    // Its list opens on the current code.
    box->showPopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->view()->currentIndex().data().toString(), QStringLiteral("FO"));
    box->hidePopup();
}

}   // namespace
