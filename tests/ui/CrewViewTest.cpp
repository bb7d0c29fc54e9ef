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
#include "tests/support/TempProgramFolder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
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

class CrewViewTest : public ::testing::Test {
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

    void Exec(const QString& sql) { SqlExec(priv.Connection(), sql); }
    QStringList Rows(const QString& sql)
    {
        QStringList result;
        TSqlQuery q(priv.Connection(), sql);
        q.Exec();
        while (q.Next()) {
            QStringList f;
            for (int i = 0; i < q.Record().count(); ++i)
                f << q.Value(i).toString();
            result << f.join(QLatin1Char('|'));
        }
        return result;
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

    QString m_altePkNr;
    TTempProgramFolder folder;
    TDataPriv priv;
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

}   // namespace
