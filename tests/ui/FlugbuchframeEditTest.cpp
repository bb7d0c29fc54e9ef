// Editing the logbook month as the user does it, with real key presses and
// mouse clicks on the offscreen grid: a time typed and Tab pressed, a leg
// inserted with Ctrl+Insert and typed in, a leg deleted, the month saved;
// then the rows stored are compared whole. Also: Enter in the landings, the
// pop-up menu, a simulator's flight number, the crew stepping and the column
// widths kept for the settings file.
#include "ui/Flugbuchframe.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/FlugList.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/ZellenEingabe.h"
#include "ui/BemerkForm.h"
#include "ui/FlugbuchOeffner.h"
#include "ui/FlugbuchViewModel.h"
#include "ui/Mainform.h"
#include "ui/PICform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace umlauftest;

// PrintTo sits in Qt's namespace so that googletest finds it by argument-dependent lookup for
// QString and prints failed comparisons as quoted text rather than as raw bytes; without a Qt
// namespace these macros expand to nothing and it lands in the global one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using C = TFlugbuchGridModel;

// Fixture shared by every test: a profile entry from 2020, three one-hour legs on 5 June 2024, a
// simulator session on 10 June, and the frame opened on June 2024, shown, focused and read before
// each test begins.
class FlugbuchframeEditTest : public UmlaufTest {
protected:
    // The order matters: settings are reset before the frame is built, the legs are stored before
    // the month is read, and the window must be exposed and active before the helpers send real
    // clicks and key presses to it.
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Each test starts from default settings, so the PIC column is hidden at first, which the
        // display-options test relies on.
        Einstellungen() = TEinstellungen{};
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        // The last argument is the leg number: LH100, LH101 and LH102 are legs 1 to 3 of the day,
        // and each runs 60 minutes from its start, so LH100 is planned 06:00–07:00.
        Speichere(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 0), 60, "LH100", 1));
        Speichere(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 0), 60, "LH101", 2));
        Speichere(Flight("FRA", "HAM", DT(2024, 6, 5, 12, 0), 60, "LH102", 3));
        LegAngaben sim;
        // A simulator leg is stored with type 3 in flugdat, as the expected rows show; 240 minutes
        // from 08:00 gives its planned end of 12:00.
        sim.typ = etSimulator;
        sim.von = "FRA";
        sim.nach = "FRA";
        sim.start = DT(2024, 6, 10, 8, 0);
        sim.minuten = 240;
        sim.flugnr = "SIM1";
        Speichere(Leg(sim));
        // Any day of June selects the month read; the 15th holds no leg itself.
        Aktuell().SetAktDay(D(2024, 6, 15));
        frame = std::make_unique<TFlugbuchframe>();
        frame->resize(1500, 900);
        frame->show();
        // Key clicks go to the focused widget, so the frame is made the active window; the test
        // stops here if it is never exposed.
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->Flugbucheinlesen();
    }
    // The frame is destroyed first, then the opener hooks and settings are reset, so that no
    // lambda a test installed, holding references to its locals, is called after that test has
    // ended.
    void TearDown() override
    {
        frame.reset();
        FlugbuchOeffner() = TFlugbuchOeffner{};
        Einstellungen() = TEinstellungen{};
        UmlaufTest::TearDown();
    }

    QTableView* Grid() { return frame->Grid(); }
    C* Model() { return frame->Model(); }
    // Row 0 is skipped, and day rows are passed over because FlugDerZeile gives null for them; the
    // first leg with the flight number wins, and -1 means none, which is how a deletion is
    // checked.
    int ZeileVon(const char* flugnr)
    {
        for (int r = 1; r < Model()->RowCount(); ++r)
            if (const TFlugbuchitem* f = Model()->FlugDerZeile(r); f && f->FlugNr() == QLatin1String(flugnr))
                return r;
        return -1;
    }
    // Sends a real mouse click to the cell, which selects it and, for an editable cell, opens its
    // editor.
    void Klick(int r, int c, Qt::MouseButton knopf = Qt::LeftButton) { KlickeZelle(Grid(), r, c, knopf); }
    // The open cell editor, which has the focus.
    QLineEdit* Editor() { return ZellenEditor(Grid()); }
    // Tab is the default, so consecutive calls fill a leg's cells left to right in the grid's
    // editing order.
    void Tippe(const char* text, Qt::Key danach = Qt::Key_Tab) { TippeInZelle(Grid(), text, danach); }
    // Buttons are found by the object name "btn" plus the given name; a missing one gives null.
    QPushButton* Knopf(const char* name)
    {
        return frame->findChild<QPushButton*>(QStringLiteral("btn") + QString::fromUtf8(name));
    }
    // Each stored leg comes back as one '|'-joined string, ordered by day and leg, without LAY
    // rows; untouched actual times read 00:00:00.
    QStringList Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Flugnr, Von, Nach, Ab, An, IstAb, IstAn, Typ from flugdat "
                                   "where Flugnr <> 'LAY' order by Tag, Leg"));
    }

    std::unique_ptr<TFlugbuchframe> frame;
};

TEST_F(FlugbuchframeEditTest, TypedTimesAnInsertedAndADeletedLegAreStoredOnSave)
{
    // Nothing has been edited yet, so saving is disabled.
    EXPECT_FALSE(Knopf("Speichern")->isEnabled());
    const int r100 = ZeileVon("LH100");
    ASSERT_GT(r100, 0);

    // Actual times of LH100: "12" takes the planned hour, Tab steps to the arrival.
    Klick(r100, C::cAb);
    // Only the minutes are typed: the hour comes from the planned 06:00, giving 06:12, and Tab
    // moves on to the arrival.
    Tippe("12");
    EXPECT_EQ(Grid()->currentIndex().column(), C::cAn);
    Tippe("0715");
    EXPECT_EQ(Model()->Text(C::cAb, r100), QStringLiteral("06:12"));
    EXPECT_EQ(Model()->Text(C::cAn, r100), QStringLiteral("07:15"));
    // Block time is arrival minus departure: 07:15 − 06:12 = 63 minutes, shown as 01:03.
    EXPECT_EQ(Model()->Text(C::cBlock, r100), QStringLiteral("01:03"));
    EXPECT_TRUE(Knopf("Speichern")->isEnabled());

    // Insert alone does nothing; Ctrl+Insert inserts a leg after the day's last.
    const int zeilen = Model()->RowCount();
    // The click opens an editor, which receives the key presses that follow.
    Klick(r100, C::cVon);
    QTest::keyClick(Editor(), Qt::Key_Insert);
    EXPECT_EQ(Model()->RowCount(), zeilen);
    // With Ctrl held, a row is added, yet the current row stays on LH100 and only the column moves
    // to the flight number.
    QTest::keyClick(Editor(), Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Model()->RowCount(), zeilen + 1);
    EXPECT_EQ(Grid()->currentIndex().row(), r100);
    EXPECT_EQ(Grid()->currentIndex().column(), C::cFlugNr);
    // The new leg follows the day's last leg, LH102, not the clicked one; Leg −1 marks it as not
    // yet stored.
    const int neu = ZeileVon("LH102") + 1;
    ASSERT_NE(Model()->FlugDerZeile(neu), nullptr);
    EXPECT_EQ(Model()->FlugDerZeile(neu)->Leg, -1);

    // The new leg typed in from its flight number on.
    Klick(neu, C::cFlugNr);
    // Typing order for the new leg: flight number, origin, departure, arrival, destination. "777"
    // gains the LH prefix and the airports become upper case; because no actual times exist, the
    // times typed end up as the planned Ab/An of the stored row.
    Tippe("777");
    Tippe("ham");
    Tippe("1500");
    Tippe("1605");
    Tippe("fra");
    EXPECT_EQ(Model()->Text(C::cFlugNr, neu), QStringLiteral("LH777"));
    EXPECT_EQ(Model()->Text(C::cVon, neu), QStringLiteral("HAM"));
    EXPECT_EQ(Model()->Text(C::cNach, neu), QStringLiteral("FRA"));

    // LH101 deleted after the question.
    folder.Dialogs().PushJaNein(true);
    Klick(ZeileVon("LH101"), C::cVon);
    QTest::mouseClick(Knopf("Löschen"), Qt::LeftButton);
    ASSERT_EQ(folder.Dialogs().Fragen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Fragen().at(0).contains(QStringLiteral("Flug LH101 wirklich löschen ?")));
    EXPECT_EQ(ZeileVon("LH101"), -1);

    // The picture of the edited month goes next to the test binary for a person to look at;
    // nothing checks it.
    frame->grab().toImage().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Flugbuchbearbeitet.png")), "PNG");
    // The save renumbers the day's legs: with LH101 gone, LH102 becomes leg 2 and LH777 leg 3,
    // while SIM1 keeps leg 1 and type 3 on the 10th.
    QTest::mouseClick(Knopf("Speichern"), Qt::LeftButton);
    EXPECT_FALSE(frame->ViewModel()->Modified());
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList());
    EXPECT_EQ(Flugdat().join(QLatin1Char('\n')).toStdString(), (QStringList{
                             "2024-06-05|1|LH100|FRA|MUC|06:00:00|07:00:00|06:12:00|07:15:00|1",
                             "2024-06-05|2|LH102|FRA|HAM|12:00:00|13:00:00|00:00:00|00:00:00|1",
                             "2024-06-05|3|LH777|HAM|FRA|15:00:00|16:05:00|00:00:00|00:00:00|1",
                             "2024-06-10|1|SIM1|FRA|FRA|08:00:00|12:00:00|00:00:00|00:00:00|3",
                         }).join(QLatin1Char('\n')).toStdString());
    // The month shown is the one stored.
    EXPECT_EQ(Model()->Text(C::cAb, ZeileVon("LH100")), QStringLiteral("06:12"));
}

// A leg inserted after a standby of the same day is numbered and shown after
// it: 16:00 lies nearer to 03:00 of the next day than to 03:00 of its own,
// yet the standby is not moved to the day after.
TEST_F(FlugbuchframeEditTest, ALegInsertedAfterAStandbyFollowsItInNumberAndInTheGrid)
{
    // A standby of type etReserve lasting 12 hours from 03:00 ends at 15:00 and is stored with
    // type 13.
    LegAngaben sby;
    sby.typ = etReserve;
    sby.von = "FRA";
    sby.nach = "FRA";
    sby.start = DT(2025, 10, 4, 3, 0);
    sby.minuten = 12 * 60;
    sby.flugnr = "SBY";
    Speichere(Leg(sby));
    Aktuell().SetAktDay(D(2025, 10, 15));
    // Reading October makes the standby show; its reference day must be the 4th itself.
    frame->Flugbucheinlesen();
    const int rSby = ZeileVon("SBY");
    ASSERT_GT(rSby, 0);
    EXPECT_EQ(Model()->GetRefDatum(rSby), D(2025, 10, 4));

    Klick(rSby, C::cVon);
    // The Einfügen button inserts directly after the selected standby row.
    QTest::mouseClick(Knopf("Einfügen"), Qt::LeftButton);
    const int neu = rSby + 1;
    ASSERT_NE(Model()->FlugDerZeile(neu), nullptr);
    ASSERT_EQ(Model()->FlugDerZeile(neu)->Leg, -1);
    Klick(neu, C::cFlugNr);
    Tippe("100");
    Tippe("fra");
    Tippe("1600");
    Tippe("1710");
    Tippe("muc");
    // The new leg runs 16:00–17:10 on the standby's day; the save must give it leg 2 on 4 October
    // rather than move it to the 5th.
    ASSERT_EQ(Model()->Text(C::cFlugNr, neu), QStringLiteral("LH100"));

    QTest::mouseClick(Knopf("Speichern"), Qt::LeftButton);
    EXPECT_FALSE(frame->ViewModel()->Modified());
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Leg, Flugnr, Von, Nach, Ab, An, Typ from flugdat "
                                  "where Tag = '2025-10-04' order by Leg"))
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              "2025-10-04|1|SBY|FRA|FRA|03:00:00|15:00:00|13\n"
              "2025-10-04|2|LH100|FRA|MUC|16:00:00|17:10:00|1");
    // Read again, both stay under 04.10., the standby first.
    const int r1 = ZeileVon("SBY"), r2 = ZeileVon("LH100");
    ASSERT_GT(r1, 0);
    ASSERT_GT(r2, r1);
    EXPECT_EQ(Model()->GetRefDatum(r1), D(2025, 10, 4));
    EXPECT_EQ(Model()->GetRefDatum(r2), D(2025, 10, 4));
    EXPECT_EQ(Model()->FlugDerZeile(r1)->SchichtDatum, D(2025, 10, 4));
    // Times are TDateTime day fractions, so they are compared within 1e-9 of a day.
    EXPECT_NEAR(Model()->FlugDerZeile(r1)->Plan()->UTCStart(), DT(2025, 10, 4, 3, 0), 1e-9);
    EXPECT_NEAR(Model()->FlugDerZeile(r2)->Plan()->UTCStart(), DT(2025, 10, 4, 16, 0), 1e-9);
}

TEST_F(FlugbuchframeEditTest, ASimulatorsFlightNumberReachesTheDatabase)
{
    Klick(ZeileVon("SIM1"), C::cFlugNr);
    // Return commits the edit; "sim2" is upper-cased and the leg keeps type 3 when saved.
    Tippe("sim2", Qt::Key_Return);
    ASSERT_TRUE(frame->SpeicherButtonClick());
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr, Typ from flugdat where Tag = '2024-06-10'")),
              QStringList{QStringLiteral("SIM2|3")});
}

TEST_F(FlugbuchframeEditTest, EnterStepsRightFromTheRegistrationAndDownFromTheLandings)
{
    const int r100 = ZeileVon("LH100");
    Klick(r100, C::cKZ);
    // "aibc" becomes the registration D-AIBC, and Return moves right to the departure; the type
    // cell reads A320 afterwards.
    Tippe("aibc", Qt::Key_Return);
    EXPECT_EQ(Grid()->currentIndex(), Model()->index(r100, C::cAb));
    EXPECT_EQ(Model()->Text(C::cKZ, r100), QStringLiteral("D-AIBC"));
    EXPECT_EQ(Model()->Text(C::cTyp, r100), QStringLiteral("A320"));
    Klick(r100, C::cLDG);
    // In the landings, "l" is stored as 1, and Return moves down to the registration of the next
    // row, which holds LH101.
    Tippe("l", Qt::Key_Return);
    EXPECT_EQ(Model()->Text(C::cLDG, r100), QStringLiteral("1"));
    EXPECT_EQ(Grid()->currentIndex(), Model()->index(r100 + 1, C::cKZ));
}

TEST_F(FlugbuchframeEditTest, AClickOnAWorkedOutCellLeavesTheCurrentCell)
{
    const int r100 = ZeileVon("LH100");
    Klick(r100, C::cVon);
    // The block cell is computed, so a click on it keeps the current cell on the origin; the
    // planned departure can still be selected.
    Klick(r100, C::cBlock);
    EXPECT_EQ(Grid()->currentIndex(), Model()->index(r100, C::cVon));
    Klick(r100, C::cPlanAb);
    EXPECT_EQ(Grid()->currentIndex(), Model()->index(r100, C::cPlanAb));
    // A day row can be chosen.
    Klick(r100 - 1, C::cFlugNr);
    EXPECT_EQ(Grid()->currentIndex().row(), r100 - 1);
}

TEST_F(FlugbuchframeEditTest, AFailedSaveKeepsTheTypedEdits)
{
    const int r100 = ZeileVon("LH100");
    Klick(r100, C::cAb);
    Tippe("0610");
    // The trigger makes every insert into flugdat abort with the text "Platte voll", so the save
    // fails, and that text must reach the single message shown.
    Exec(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON flugdat BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
    QTest::mouseClick(Knopf("Speichern"), Qt::LeftButton);
    EXPECT_TRUE(Knopf("Speichern")->isEnabled());
    EXPECT_EQ(Model()->Text(C::cAb, r100), QStringLiteral("06:10"));
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("Platte voll")));
    // Once the trigger is gone, the same unsaved edit is stored on the next save, as 06:10:00.
    Exec(QStringLiteral("DROP TRIGGER kaputt"));
    QTest::mouseClick(Knopf("Speichern"), Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("select IstAb from flugdat where Flugnr = 'LH100'")),
              QStringList{QStringLiteral("06:10:00")});
}

TEST_F(FlugbuchframeEditTest, TheRemarkAndPICDialogsWriteIntoTheSelectedLeg)
{
    const int r100 = ZeileVon("LH100");
    // The hook takes the place of running the dialog: it fills the remark form and returns
    // Accepted as if OK had been pressed.
    frame->SetDialogAusfuehren([](QDialog& d) {
        if (auto* b = qobject_cast<TBemerkForm*>(&d)) {
            b->Memo()->setPlainText(QStringLiteral("ruhig\nkein Catering"));
            b->DelayCode(0)->setText(QStringLiteral("93"));
            b->DelayMin(0)->setText(QStringLiteral("20"));
        }
        return int(QDialog::Accepted);
    });
    Klick(r100, C::cBemerkung);
    // Lets any events posted by the click run before the leg is checked.
    QCoreApplication::processEvents();
    const TFlugbuchitem* f = Model()->FlugDerZeile(r100);
    // The two memo lines are stored with character 6 between them, and delay code 93 with 20
    // minutes reads "93/20".
    EXPECT_EQ(f->OnlyBemerkung(), QStringLiteral("ruhig") + QChar(6) + QStringLiteral("kein Catering"));
    EXPECT_EQ(f->Delay(), QStringLiteral("93/20"));
    EXPECT_TRUE(frame->ViewModel()->Modified());

    Klick(r100, C::cAb);
    frame->PICButtonClick();
    // The PIC form offers LH100's block time of 06:00–07:00, and the leg takes 60 minutes.
    EXPECT_EQ(frame->PICForm()->Zeit(), QStringLiteral("01:00"));
    EXPECT_EQ(f->PIC, 60);
}

// A remark of two parts (character 6 between them, as a roster's notes
// come) reads "; "-joined in the grid; what the user leaves as it was stays
// stored as it was, separators, segments and all.
TEST_F(FlugbuchframeEditTest, ARemarksPartsReadJoinedAndStayStoredAsTheyWereUnlessChanged)
{
    // Character 6 separates the parts of a remark field.
    const QChar k6(6);
    const int r100 = ZeileVon("LH100");
    TFlugbuchitem* f = Model()->FlugDerZeile(r100);
    ASSERT_NE(f, nullptr);
    f->SetOnlyBemerkung(QStringLiteral("CP Vogel Line Check") + k6 + QStringLiteral("FA Lange Trainee"));
    f->SetDelay(QStringLiteral("93/15") + k6 + QStringLiteral("41/5"));
    f->SetHotel(QStringLiteral("Inn") + TelMarker + QStringLiteral("069 1234"));
    f->SetCheckIn(QStringLiteral("0515"));
    f->SetCrewlink(QStringLiteral("https://crew/LH100"));
    f->SetBuchung(QStringLiteral("NeuF/0/8//C/20/30//E/0/0//M/150/200//"));
    // The raw stored text is kept so that later steps can check it is unchanged byte for byte.
    const QString gespeichert = f->Bemerkung;
    const QModelIndex zelle = Model()->index(r100, C::cBemerkung);
    EXPECT_EQ(zelle.data().toString(), QStringLiteral("CP Vogel Line Check; FA Lange Trainee"));
    EXPECT_EQ(zelle.data(Qt::EditRole).toString(), QStringLiteral("CP Vogel Line Check; FA Lange Trainee"));

    // The shown text written back is no change.
    EXPECT_TRUE(Model()->setData(zelle, zelle.data(Qt::EditRole)));
    EXPECT_EQ(f->Bemerkung, gespeichert);
    EXPECT_FALSE(frame->ViewModel()->Modified());

    // The dialog shows the parts as lines; OK without a change keeps all.
    QString memo;
    // The hook only records what the memo shows and accepts unchanged.
    frame->SetDialogAusfuehren([&memo](QDialog& d) {
        if (auto* b = qobject_cast<TBemerkForm*>(&d))
            memo = b->Memo()->toPlainText();
        return int(QDialog::Accepted);
    });
    Klick(r100, C::cBemerkung);
    QCoreApplication::processEvents();
    EXPECT_EQ(memo, QStringLiteral("CP Vogel Line Check\nFA Lange Trainee"));
    EXPECT_EQ(f->Bemerkung, gespeichert);
    EXPECT_FALSE(frame->ViewModel()->Modified());

    // A line added changes the free text alone.
    frame->SetDialogAusfuehren([](QDialog& d) {
        if (auto* b = qobject_cast<TBemerkForm*>(&d))
            b->Memo()->appendPlainText(QStringLiteral("Catering fehlt"));
        return int(QDialog::Accepted);
    });
    Klick(r100, C::cBemerkung);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->OnlyBemerkung(), QStringLiteral("CP Vogel Line Check") + k6 + QStringLiteral("FA Lange Trainee") + k6
                                      + QStringLiteral("Catering fehlt"));
    EXPECT_EQ(f->Delay(), QStringLiteral("93/15") + k6 + QStringLiteral("41/5"));
    // The hotel's telephone marker appears only once, so the hotel part was not written twice.
    EXPECT_EQ(f->Bemerkung.count(TelMarker), 1);
    EXPECT_EQ(f->CheckIn(), QStringLiteral("0515"));
    EXPECT_EQ(f->Crewlink(), QStringLiteral("https://crew/LH100"));
    EXPECT_EQ(f->Buchung()->RawData(), QStringLiteral("NeuF/0/8//C/20/30//E/0/0//M/150/200//"));
    EXPECT_EQ(zelle.data().toString(), QStringLiteral("CP Vogel Line Check; FA Lange Trainee; Catering fehlt"));
    EXPECT_TRUE(frame->ViewModel()->Modified());

    // Booked figures typed keep the seats stored.
    frame->SetDialogAusfuehren([](QDialog& d) {
        if (auto* b = qobject_cast<TBemerkForm*>(&d))
            b->Klasse(1)->setText(QStringLiteral("25"));
        return int(QDialog::Accepted);
    });
    Klick(r100, C::cBemerkung);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Buchung()->RawData(), QStringLiteral("NeuF/0/8//C/25/30//E/0/0//M/150/200//"));
    EXPECT_EQ(f->Crewlink(), QStringLiteral("https://crew/LH100"));
    EXPECT_TRUE(f->Bemerkung.contains(QStringLiteral("CP Vogel Line Check") + k6 + QStringLiteral("FA Lange Trainee")));
}

// A captain's PIC time is the block time until one is typed: a typed one
// stays through later edits of the times, saving and reading the month
// again; emptied, it follows the block time again.
TEST_F(FlugbuchframeEditTest, ACaptainsPICTimeTypedByHandIsNotOverwrittenByTheBlockTime)
{
    // A captain's entry from 1 June 2024 makes the June legs captain legs; with the PIC column
    // switched on, the month is read again so that both take effect.
    Eintrag(D(2024, 6, 1), "LH", "FRA", "CPT", "A320");
    Einstellungen().Anzeige.PIC = true;
    frame->Flugbucheinlesen();
    ASSERT_FALSE(Grid()->isColumnHidden(C::cPIC));
    int r = ZeileVon("LH100");
    Klick(r, C::cAb);
    Tippe("0600");
    Tippe("0700");
    // With no PIC typed, it follows the block: 06:00–07:00 gives 01:00.
    ASSERT_EQ(Model()->Text(C::cPIC, r), QStringLiteral("01:00"));

    Klick(r, C::cPIC);
    // "45" is taken as 45 minutes of PIC and marks the time as typed by hand.
    Tippe("45");
    EXPECT_EQ(Model()->FlugDerZeile(r)->PIC, 45);
    // Later times of the leg: 1:30 block, the PIC time typed stays.
    Klick(r, C::cAn);
    Tippe("0730");
    // Arrival 07:30 makes the block 01:30, while the typed 00:45 and the column total stay.
    EXPECT_EQ(Model()->Text(C::cBlock, r), QStringLiteral("01:30"));
    EXPECT_EQ(Model()->Text(C::cPIC, r), QStringLiteral("00:45"));
    EXPECT_EQ(Model()->GesamtText(C::cPIC), QStringLiteral("00:45"));

    QTest::mouseClick(Knopf("Speichern"), Qt::LeftButton);
    // PIC is stored in minutes and is read back as typed, not recomputed.
    EXPECT_EQ(Rows(QStringLiteral("select PIC from flugdat where Flugnr = 'LH100'")), QStringList{"45"});
    frame->Flugbucheinlesen();
    r = ZeileVon("LH100");
    EXPECT_EQ(Model()->Text(C::cPIC, r), QStringLiteral("00:45"));
    EXPECT_FALSE(frame->ViewModel()->Modified());

    // The other legs still follow their block time.
    const int r101 = ZeileVon("LH101");
    Klick(r101, C::cAb);
    Tippe("0900");
    Tippe("1010");
    // LH101 has no typed PIC, so 09:00–10:10 gives it 01:10.
    EXPECT_EQ(Model()->Text(C::cPIC, r101), QStringLiteral("01:10"));

    // Emptied: the block time again.
    Klick(r, C::cPIC);
    ASSERT_NE(Editor(), nullptr);
    // An empty editor committed with Tab clears the typed value, so PIC again follows the block of
    // 01:30.
    Editor()->clear();
    QTest::keyClick(Editor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(Model()->Text(C::cPIC, r), QStringLiteral("01:30"));
}

TEST_F(FlugbuchframeEditTest, ARightClickOnAnAirportOffersItsMenu)
{
    const int r100 = ZeileVon("LH100");
    // A right click on the destination opens the menu for that airport, MUC.
    Klick(r100, C::cNach, Qt::RightButton);
    EXPECT_EQ(frame->AirportKurz(), QStringLiteral("MUC"));
    const auto sichtbar = [this] {
        QStringList s;
        for (QAction* a : frame->Popup()->actions())
            if (a->isVisible())
                s << a->text();
        return s;
    };
    // No aircraft text on the leg: no crew list; no layover information stored.
    EXPECT_EQ(sichtbar(), (QStringList{"Airportinfo", "Flug Analyse"}));
    frame->Popup()->hide();
    QStringList gezeigt;
    // A subscription catches the message the first action, Airportinfo, sends, and is removed
    // right after so its captured local does not outlive the test.
    const int id = TMyMessageManager::Instance().SubscribeToMessage<TLOAShowMessage>(
        [&gezeigt](const QObject*, TLOAShowMessage& m) { gezeigt << m.ICAO(); });
    frame->Popup()->actions().at(0)->trigger();
    TMyMessageManager::Instance().Unsubscribe<TLOAShowMessage>(id);
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("MUC")});
    // A leg with an aircraft text offers its crew list; a right click on the flight number no menu.
    Model()->FlugDerZeile(r100)->AC = QStringLiteral("320");
    Klick(r100, C::cVon, Qt::RightButton);
    EXPECT_EQ(frame->AirportKurz(), QStringLiteral("FRA"));
    EXPECT_EQ(sichtbar(), (QStringList{"Airportinfo", "Crewliste", "Flug Analyse"}));
    frame->Popup()->hide();
    // A right click on the flight number shows no menu.
    Klick(r100, C::cFlugNr, Qt::RightButton);
    EXPECT_FALSE(frame->Popup()->isVisible());
    // Without its window the flight analysis says so.
    frame->Popup()->actions().at(3)->trigger();
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("noch nicht verfügbar")));
}

TEST_F(FlugbuchframeEditTest, CrewStepsThroughTheFlightsWhileTheWindowSaysNext)
{
    QStringList gezeigt;
    int schritte = 0;
    // The hook records each flight with its neighbours and asks for the next flight twice, then
    // returns 1; LH100 has no predecessor and LH102 no successor.
    FlugbuchOeffner().Crew = [&](const TCrewOeffnen& c) {
        gezeigt << c.Flug->FlugNr() + QLatin1Char('<') + (c.VorFlug ? c.VorFlug->FlugNr() : QString())
                       + QLatin1Char('>') + (c.NachFlug ? c.NachFlug->FlugNr() : QString());
        return ++schritte < 3 ? TFlugbuchOeffner::kNaechsterFlug : 1;
    };
    int reloads = 0;
    const int id = TMyMessageManager::Instance().SubscribeToMessage<TReloadMessage>(
        [&reloads](const QObject*, TReloadMessage&) { ++reloads; });
    Klick(ZeileVon("LH100"), C::cVon);
    QTest::mouseClick(Knopf("Crew"), Qt::LeftButton);
    TMyMessageManager::Instance().Unsubscribe<TReloadMessage>(id);
    EXPECT_EQ(gezeigt, (QStringList{"LH100<>LH101", "LH101<LH100>LH102", "LH102<LH101>"}));
    // The stepping ends with one reload message.
    EXPECT_EQ(reloads, 1);
}

TEST_F(FlugbuchframeEditTest, AWidenedColumnIsKeptForTheSettingsFile)
{
    EXPECT_EQ(Einstellungen().Flubu[C::cFlugNr], 0);
    // Widths are stored in 96-dpi units: 120 pixels at 120 dpi (factor 1.25) are kept as 96.
    Grid()->horizontalHeader()->resizeSection(C::cFlugNr, 120);
    const double faktor = frame->logicalDpiX() / 96.0;
    EXPECT_EQ(Einstellungen().Flubu[C::cFlugNr], qRound(120 / faktor));
    // The resize also records the date column's current width; column 17 stays 0.
    EXPECT_EQ(Einstellungen().Flubu[C::cDatum], qRound(Grid()->columnWidth(C::cDatum) / faktor));
    EXPECT_EQ(Einstellungen().Flubu[17], 0);
    // Read back the next time the month's columns are laid out.
    EXPECT_EQ(TFlugbuchGridModel::Spaltenbreiten()[C::cFlugNr], qRound(120 / faktor));
}

TEST_F(FlugbuchframeEditTest, AnUnknownAircraftTypeIsAskedForAndEmptiedUnlessCreated)
{
    QString error;
    // Sets up the aircraft types table in the shared database with A320 known, so every other type
    // is asked about.
    QSqlDatabase comm = datacom->Connection();
    ASSERT_TRUE(CommonSchema::CreateTable(comm, *CommonSchema::Tabelle(QStringLiteral("aircrafttypes")), &error))
        << qPrintable(error);
    ASSERT_TRUE(QSqlQuery(comm).exec(QStringLiteral("insert into aircrafttypes (Type) values ('A320')")));
    ASSERT_TRUE(datacom->IsMusterVorhanden(QStringLiteral("A320")));
    QStringList angelegt;
    // The hook is called only after a yes, with the type in upper case, and only A350 is really
    // created; B739 stays missing even after a yes.
    FlugbuchOeffner().MusterAnlegen = [&](const QString& muster, QWidget*) {
        angelegt << muster;
        if (muster == QLatin1String("A350"))
            QSqlQuery(comm).exec(QStringLiteral("insert into aircrafttypes (Type) values ('A350')"));
    };
    const int r = ZeileVon("LH100");
    struct Fall {
        const char* eingabe;
        bool ja;
        const char* zelle;
    };
    // Cases: known A320 with no question, B738 refused, B739 accepted but not created, A350
    // accepted and created; the cell is emptied unless the type exists.
    for (const Fall& f : {Fall{"a320", false, "A320"}, Fall{"b738", false, ""}, Fall{"b739", true, ""},
                          Fall{"a350", true, "A350"}}) {
        SCOPED_TRACE(f.eingabe);
        // The dialog record is cleared each time, so only this case's question is counted.
        folder.Dialogs().Clear();
        const bool gefragt = QByteArray(f.eingabe) != "a320";
        if (gefragt)
            folder.Dialogs().PushJaNein(f.ja);
        Klick(r, C::cTyp);
        Tippe(f.eingabe, Qt::Key_Return);
        EXPECT_EQ(Model()->Text(C::cTyp, r), QString::fromLatin1(f.zelle));
        const QStringList fragen = folder.Dialogs().Fragen();
        if (!gefragt) {
            EXPECT_TRUE(fragen.isEmpty());
        } else {
            ASSERT_EQ(fragen.size(), 1);
            EXPECT_TRUE(fragen.at(0).contains(QStringLiteral("Flugzeugmuster")));
            EXPECT_TRUE(fragen.at(0).contains(QStringLiteral("Muster ") + QString::fromLatin1(f.eingabe).toUpper()
                                              + QStringLiteral(" ist nicht vorhanden. Jetzt anlegen?")));
        }
    }
    EXPECT_EQ(angelegt, (QStringList{"B739", "A350"}));
}

TEST_F(FlugbuchframeEditTest, ClosingTheMainWindowAsksForUnsavedEdits)
{
    // The fixture's frame is dropped, so the main window's own logbook is the only one.
    frame.reset();
    priv->SetVersion(1);   // checked before: no check question at start
    TMainform form;
    TFlugbuchframe* fb = form.Flugbuch();
    ASSERT_NE(fb, nullptr);
    fb->Flugbucheinlesen();
    int r = -1;
    for (int i = 1; i < fb->Model()->RowCount() && r < 0; ++i)
        if (const TFlugbuchitem* f = fb->Model()->FlugDerZeile(i); f && f->FlugNr() == QLatin1String("LH100"))
            r = i;
    ASSERT_GT(r, 0);
    // The registration is edited through the model and left unsaved, so closing the window must
    // ask.
    ASSERT_TRUE(fb->Model()->setData(fb->Model()->index(r, C::cKZ), QStringLiteral("aibc")));
    Einstellungen().Speichern.Datum = Clock::Date();   // no backup is due
    // Yes to the question saves the month while the window closes, storing D-AIBC.
    folder.Dialogs().PushJaNein(true);
    form.close();
    ASSERT_EQ(folder.Dialogs().Fragen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Fragen().at(0).startsWith(QStringLiteral("Flugbuch speichern (U)")));
    EXPECT_EQ(Rows(QStringLiteral("select KZ from flugdat where Flugnr = 'LH100'")), QStringList{"D-AIBC"});
}

TEST_F(FlugbuchframeEditTest, TheDisplayOptionsFollowTheSettingsAndSetThem)
{
    QAction* pic = nullptr;
    for (QAction* a : frame->Optionen()->actions())
        if (a->text() == QLatin1String("PIC"))
            pic = a;
    ASSERT_NE(pic, nullptr);
    EXPECT_FALSE(pic->isChecked());
    EXPECT_TRUE(Grid()->isColumnHidden(C::cPIC));
    // Triggering the action sets the setting and shows the PIC column.
    pic->trigger();
    EXPECT_TRUE(Einstellungen().Anzeige.PIC);
    EXPECT_FALSE(Grid()->isColumnHidden(C::cPIC));
    // Changed elsewhere (the settings window): the menu shows it when opened.
    Einstellungen().Anzeige.PIC = false;
    // Before opening, the menu reads the settings again, so a change made elsewhere clears the
    // check mark.
    Q_EMIT frame->Optionen()->aboutToShow();
    EXPECT_FALSE(pic->isChecked());
}

} // namespace
