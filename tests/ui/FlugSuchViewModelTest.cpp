// Finding logbook legs by flight number, crew, registration, route, type,
// deadhead mark and remark, and the search window around it.
#include "ui/FlugSuchViewModel.h"
#include "ui/FlugbuchViewModel.h"
#include "ui/Flugsuchform.h"

#include "tests/model/UmlaufFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace umlauftest;

// Declared where QString lives, so googletest finds it by argument lookup and prints QString
// values as quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class FlugSuchTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        // There are two profiles: from 2020 with home base FRA, and from 10.06.2024 with MUC. The
        // profile date of 01.06.2024 makes the FRA one current.
        UmlaufTest::SetUp();
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        Eintrag(D(2024, 6, 10), "LH", "MUC", "FO", "A320");
        SetProfilDatum(D(2024, 6, 1));
        // Five legs, each with a leg number one higher than the one before and 60 minutes planned.
        // So LH400 reads 10:00 to 11:00 in the form.
        Leg("LH007", "FRA", "MUC", DT(2024, 6, 3, 6, 0), "D-AIBC", "A320", "Nice Trip");
        Leg("LH170", "MUC", "FRA", DT(2024, 6, 3, 9, 0), "D-AIBD", "A320", "");
        Leg("LH400", "FRA", "JFK", DT(2024, 6, 12, 10, 0), "D-ABYA", "B748", "");
        Leg("LH401", "JFK", "FRA", DT(2024, 6, 14, 22, 0), "D-ABYA", "B748", "Bumpy trip home");
        Leg("LH1234", "FRA", "MUC", DT(2024, 6, 20, 6, 0), "", "", "");
        // LH170 is marked deadhead with 1 and LH401 below with 'Y'.
        Exec(QStringLiteral("update flugdat set DH = 1 where Flugnr = 'LH170'"));
        // An older file's form of the deadhead mark.
        Exec(QStringLiteral("update flugdat set DH = 'Y' where Flugnr = 'LH401'"));
        // Crew is keyed by personnel number. The flight crew rows tie Schmidt and Schmitz to
        // LH007, Meier to LH400 and Schmitz to LH401, each by number, start and date.
        Exec(QStringLiteral("insert into crew (PkNr, Name, Vorname) values ('111', 'Schmidt', 'Anna'), "
                            "('222', 'Schmitz', 'Bernd'), ('333', 'Meier', 'Carl')"));
        Exec(QStringLiteral("insert into flugcrew (FlugNr, Start, Datum, Position, Fkt, PkNr) values "
                            "('LH007', 'FRA', '2024-06-03', 1, 'CP', '111'), "
                            "('LH007', 'FRA', '2024-06-03', 2, 'FO', '222'), "
                            "('LH400', 'FRA', '2024-06-12', 1, 'CP', '333'), "
                            "('LH401', 'JFK', '2024-06-14', 2, 'FO', '222')"));
    }

    void Leg(const char* flugnr, const char* von, const char* nach, TDateTime start, const char* kz, const char* muster,
             const char* bemerkung)
    {
        // Flight builds the leg from route, start, 60 minutes and number. The other fields are set
        // afterwards, and Speichere stores the leg.
        TFlugbuchitem* f = Flight(von, nach, start, 60, flugnr, 0);
        f->KZ = QString::fromLatin1(kz);
        f->Muster = QString::fromLatin1(muster);
        f->Bemerkung = QString::fromLatin1(bemerkung);
        f->Leg = m_leg++;
        Speichere(f);
    }

    static QStringList Gefunden(const TFlugSuchViewModel& vm)
    {
        QStringList r;
        for (int i = 0; i < vm.FlugList()->Count(); ++i) {
            const TSuchFlug* f = vm.FlugList()->GetFlug(i);
            // A crew search sets CRName and lists a leg once for each matching member. Other
            // searches leave it empty and give only the number.
            r << (f->CRName.isEmpty() ? f->FlugNr() : f->FlugNr() + QLatin1Char('/') + f->CRName);
        }
        // The list is sorted so the expected lists do not depend on the order of reading.
        r.sort();
        return r;
    }

    // Holds the next leg number; it starts at 1 for each fixture.
    int m_leg = 1;
};

TEST_F(FlugSuchTest, TheCriteriaFindTheirLegs)
{
    struct Fall {
        const char* name;
        std::function<void(TFlugSuchViewModel&)> setze;
        QStringList erwartet;
    } faelle[] = {
        {"FlugNr 7 is LH007 and every number holding a 7", [](auto& vm) { vm.SetFlugNr("7"); }, {"LH007", "LH170"}},
        {"FlugNr 0400 is LH400", [](auto& vm) { vm.SetFlugNr("0400"); }, {"LH400"}},
        {"FlugNr in full", [](auto& vm) { vm.SetFlugNr("LH401"); }, {"LH401"}},
        {"crew: one leg per member found", [](auto& vm) { vm.SetCrewName("SCHMI"); },
         {"LH007/Anna Schmidt", "LH007/Bernd Schmitz", "LH401/Bernd Schmitz"}},
        {"crew by personnel number", [](auto& vm) { vm.SetCrewName("333"); }, {"LH400/Carl Meier"}},
        {"crew and route", [](auto& vm) { vm.SetCrewName("SCHMITZ"); vm.SetVon("JFK"); }, {"LH401/Bernd Schmitz"}},
        {"registration, part of it", [](auto& vm) { vm.SetKZ("ABY"); }, {"LH400", "LH401"}},
        {"route", [](auto& vm) { vm.SetVon("FRA"); vm.SetNach("MUC"); }, {"LH007", "LH1234"}},
        {"type, part of it", [](auto& vm) { vm.SetMuster("B7"); }, {"LH400", "LH401"}},
        {"remark in any case", [](auto& vm) { vm.SetBemerkung("TRIP"); }, {"LH007", "LH401"}},
        {"remark and registration", [](auto& vm) { vm.SetBemerkung("trip"); vm.SetKZ("AIB"); }, {"LH007"}},
        {"deadhead in both stored forms", [](auto& vm) { vm.SetDH(true); }, {"LH170", "LH401"}},
        {"flight without type", [](auto& vm) { vm.SetLeereMuster(true); }, {"LH1234"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The dialog record is cleared per case, so each case checks only its own messages.
        folder.Dialogs().Clear();
        // A fresh view model per case keeps criteria of the case before from staying set.
        TFlugSuchViewModel vm;
        f.setze(vm);
        vm.SuchFluege();
        EXPECT_EQ(Gefunden(vm), f.erwartet);
        // A search that finds legs shows no message.
        EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty());
    }
    // Reading the legs selected the profile of their days; the program's stays.
    EXPECT_EQ(AktHomebase(), QStringLiteral("FRA"));
}

TEST_F(FlugSuchTest, NothingFoundIsSaid)
{
    // LH999 matches nothing. With "Nice" the remark alone would match LH007, yet nothing is found,
    // so both criteria must hold.
    for (const char* bemerkung : {"", "Nice"}) {
        SCOPED_TRACE(bemerkung);
        folder.Dialogs().Clear();
        TFlugSuchViewModel vm;
        vm.SetFlugNr("LH999");
        vm.SetBemerkung(QString::fromLatin1(bemerkung));
        vm.SuchFluege();
        EXPECT_EQ(vm.FlugList()->Count(), 0);
        // Exactly one message is shown per search.
        ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
        EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, QStringLiteral("Keine Übereinstimmung"));
        EXPECT_EQ(folder.Dialogs().Calls().at(0).Titel, QStringLiteral("Suchen"));
    }
}

TEST_F(FlugSuchTest, TheStatementBindsEveryValueTyped)
{
    TFlugSuchViewModel vm;
    vm.SetFlugNr("7");
    // Abfrage returns the statement's lines and its bound parameters, in order.
    TSuchAbfrage a = vm.Abfrage();
    // "7" gives two conditions: the normalised number LH007 exactly, or any number containing 7
    // through "%7%".
    EXPECT_EQ(a.Zeilen, (QStringList{"SELECT * FROM flugdat d2", "WHERE", "((D2.FlugNr = :PFlugNr)",
                                     "  OR (D2.FlugNr LIKE :P2FlugNr))"}));
    EXPECT_EQ(a.Parameter.value(0).second.toString(), QStringLiteral("LH007"));
    EXPECT_EQ(a.Parameter.value(1).second.toString(), QStringLiteral("%7%"));

    // Only the remark: all legs, filtered after reading.
    TFlugSuchViewModel nurBemerkung;
    nurBemerkung.SetBemerkung("trip");
    EXPECT_EQ(nurBemerkung.Abfrage().Zeilen, QStringList{"SELECT * FROM flugdat d2"});
    // The remark and the registration: the registration alone after WHERE.
    nurBemerkung.SetKZ("AIB");
    EXPECT_EQ(nurBemerkung.Abfrage().Zeilen,
              (QStringList{"SELECT * FROM flugdat d2", "WHERE", "(UPPER(D2.KZ) LIKE :PKZ)"}));

    // A quote typed is a value, never part of the statement.
    TFlugSuchViewModel quote;
    // The text with quote and parenthesis is bound as the start value. No stored start equals it,
    // so nothing is found.
    quote.SetVon("FRA') OR (1=1");
    quote.SuchFluege();
    EXPECT_EQ(quote.FlugList()->Count(), 0);
}

TEST_F(FlugSuchTest, ATypedNumberGetsTheAirlineCodeOfTheCurrentProfile)
{
    struct Fall {
        const char* getippt;
        const char* code;
        const char* erwartet;
    } faelle[] = {
        {"123", "LH", "LH123"}, {"0123", "LH", "LH123"}, {"12", "LH", "LH012"}, {"7", "LH", "LH007"},
        {"LH400", "LH", "LH400"}, {"7", "DE", "DE007"}, {"1234", "4U", "4U1234"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        // The airline code is taken from the current profile status, set here per case.
        ProfilStatus().AktAirlineCode = QString::fromLatin1(f.code);
        // Digits get the code in front and are padded to three, so 7 becomes LH007 and 12 becomes
        // LH012. A four-digit number with a leading zero loses it (0123 becomes LH123), while 1234
        // keeps four digits. A number typed with its code stays as typed.
        EXPECT_EQ(TFlugSuchViewModel::NormalisiereFlugNr(QString::fromLatin1(f.getippt)), QLatin1String(f.erwartet));
    }
}

class FlugsuchformTest : public FlugSuchTest {
protected:
    void SetUp() override
    {
        FlugSuchTest::SetUp();
        // The form gets a new view model through InitView and is shown, so visibility checks and
        // clicks act on a real window.
        form = new TFlugsuchform;
        form->InitView(new TFlugSuchViewModel, true);
        form->show();
    }
    void TearDown() override
    {
        // QPointer turns null once the form is destroyed, and deleting null does nothing.
        delete form.data();
        FlugSuchTest::TearDown();
    }
    QPointer<TFlugsuchform> form;
};

TEST_F(FlugsuchformTest, TypedCriteriaSearchAndListTheLegs)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Flugbuch suchen"));
    // The search button stays off until some criterion is entered.
    EXPECT_FALSE(form->Suchbutton()->isEnabled());
    QTest::keyClicks(form->EditKZ(), QStringLiteral("aby"));
    // Typed registration text is shown in capitals.
    EXPECT_EQ(form->EditKZ()->text(), QStringLiteral("ABY"));
    EXPECT_TRUE(form->Suchbutton()->isEnabled());

    QTest::mouseClick(form->Suchbutton(), Qt::LeftButton);

    QTableWidget* grid = form->Suchgrid2();
    // LH400 and LH401 both carry D-ABYA, so the count is 2.
    EXPECT_EQ(form->LabelAnzahl()->text(), QStringLiteral("2"));
    ASSERT_EQ(grid->rowCount(), 3);   // the legs and one empty row
    // Row 0 is LH400 on Wednesday 12.06.2024, planned from 10:00 for 60 minutes. Row 1 is LH401,
    // whose remark sits in column 9.
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("12.06.24 Mi"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("LH400"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("10:00"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("11:00"));
    EXPECT_EQ(grid->item(1, 9)->text(), QStringLiteral("Bumpy trip home"));
    // The empty row below the legs has no items.
    EXPECT_EQ(grid->item(2, 0), nullptr);

    QTest::mouseClick(form->Clearbutton(), Qt::LeftButton);
    EXPECT_TRUE(form->EditKZ()->text().isEmpty());
    EXPECT_EQ(form->LabelAnzahl()->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->Suchbutton()->isEnabled());
    // The box for flights without type counts as a criterion on its own.
    form->CheckMusterleer()->setChecked(true);
    EXPECT_TRUE(form->Suchbutton()->isEnabled());
}

// A remark's parts (character 6 between them) read joined by "; " in the
// list of legs found.
TEST_F(FlugsuchformTest, ARemarksPartsReadJoinedInTheList)
{
    // The remark is written straight into the table, with character 6 between its three parts.
    Exec(QStringLiteral("update flugdat set Bemerkung = 'Delay(93/15)' || char(6) || 'CP Vogel Line Check' || char(6) "
                        "|| 'FA Lange Trainee' where Flugnr = 'LH400'"));
    QTest::keyClicks(form->EditFlugNr(), QStringLiteral("LH400"));
    QTest::mouseClick(form->Suchbutton(), Qt::LeftButton);
    ASSERT_EQ(form->LabelAnzahl()->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Suchgrid2()->item(0, 9)->text(),
              QStringLiteral("Delay(93/15); CP Vogel Line Check; FA Lange Trainee"));
}

TEST_F(FlugsuchformTest, NothingFoundLeavesTheCountAtZero)
{
    QTest::keyClicks(form->EditFlugNr(), QStringLiteral("999"));
    QTest::mouseClick(form->Suchbutton(), Qt::LeftButton);
    EXPECT_EQ(form->LabelAnzahl()->text(), QStringLiteral("0"));
    // With nothing found the grid keeps only its empty row.
    EXPECT_EQ(form->Suchgrid2()->rowCount(), 1);
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Keine Übereinstimmung"});
}

TEST_F(FlugsuchformTest, GotoMakesTheDayOfTheLegCurrentAndCloses)
{
    // Lower-case "meier" finds Carl Meier, who is on LH400 only.
    QTest::keyClicks(form->EditCrewName(), QStringLiteral("meier"));
    QTest::mouseClick(form->Suchbutton(), Qt::LeftButton);
    ASSERT_EQ(form->LabelAnzahl()->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Suchgrid2()->item(0, 8)->text(), QStringLiteral("Carl Meier"));

    // The empty row below selects nothing.
    form->Suchgrid2()->setCurrentCell(1, 0);
    QTest::mouseClick(form->GotoButton(), Qt::LeftButton);
    // The current day stays at 15.06.2024 and the form stays open.
    EXPECT_ZEIT(Aktuell().AktDay(), D(2024, 6, 15));
    EXPECT_TRUE(form->isVisible());

    // Row 0 makes 12.06.2024, the day of LH400, current and closes the form.
    form->Suchgrid2()->setCurrentCell(0, 0);
    QTest::mouseClick(form->GotoButton(), Qt::LeftButton);
    EXPECT_ZEIT(Aktuell().AktDay(), D(2024, 6, 12));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FlugSuchTest, TheLogbookOpensTheSearchWindowModally)
{
    TFlugbuchViewModel vm;
    QString gezeigt;
    // The single shot runs once the modal window's own event loop is going. It records class and
    // title and closes the window, so Suchen can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            gezeigt = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->windowTitle();
            w->close();
        }
    });
    vm.Suchen();
    EXPECT_EQ(gezeigt, QStringLiteral("TFlugsuchform/Flugbuch suchen"));
}

}   // namespace
