// The window "Flugbuch Gesamtauswertung" over a small logbook: the month
// table, the worker's totals in the grid, the start values typed into it,
// the colours of the month table and a failing pass shown as "Abbruch".
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/Fenster/FlugStdFrame.h"
#include "reports/Fenster/FrameFluege.h"
#include "reports/Fenster/Statframe.h"

#include "Framework/SkinManager.h"
#include "bench/support/PersDbGenerator.h"
#include "core/Einstellungen.h"
#include "model/FlugStat.h"
#include "reports/Fluganalyse.h"
#include "core/FormatSettings.h"
#include "reports/Fenster/Zeitraumframe.h"
#include "reports/GesamtStatistikViewModel.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/reports/ZeitraumBedienung.h"
#include "tests/support/CLocale.h"
#include "tests/support/TextGanz.h"

#include <QApplication>
#include <QBarSet>
#include <QCalendarWidget>
#include <QRegularExpression>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLocale>
#include <QFileInfo>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QTabWidget>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace umlauftest;
using namespace zeitraumtest;

namespace {

QString Zelle(QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* item = g->item(r, c);
    return item ? item->text() : QString();
}

class FlugGesamtFormTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        start = Einstellungen().Start;
        Einstellungen().Start = {};
        Clock::SetFixed(D(2025, 5, 1) + 0.5);
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        Speichere(Flight("FRA", "JFK", DT(2025, 3, 30, 10, 0), 500, "LH400", 1));
        Speichere(Flight("JFK", "FRA", DT(2025, 4, 1, 20, 0), 450, "LH401", 1));
        Exec(QStringLiteral("update flugdat set Gelandet = 1, IstAb = Ab, IstAn = An, Muster = 'A346'"));
    }
    void TearDown() override
    {
        Clock::Reset();
        Einstellungen().Start = start;
        UmlaufTest::TearDown();
    }
    static void WarteAufWorker(TFlugGesamtForm& form)
    {
        ASSERT_TRUE(form.Worker());
        ASSERT_TRUE(form.Worker()->wait(20000));
        QCoreApplication::processEvents();
    }

    decltype(TEinstellungen::Start) start;
};

TEST_F(FlugGesamtFormTest, MonthTableAndTotalsOfARange)
{
    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2025, 3, 1), D(2025, 4, 30));
    form.StartButtonClick();
    QTableWidget* std = form.StdGrid();
    EXPECT_EQ(Zelle(std, 0, 1), "Gesamt");
    EXPECT_EQ(Zelle(std, 0, 2), "Mrz25");
    EXPECT_EQ(Zelle(std, 0, 3), "Apr25");
    EXPECT_EQ(Zelle(std, 1, 2), "08:20");
    EXPECT_EQ(Zelle(std, 1, 3), "07:30");
    EXPECT_EQ(Zelle(std, 1, 1), "15:50");
    EXPECT_EQ(Zelle(std, 15, 0), "Nightstop");
    EXPECT_EQ(Zelle(std, 16, 0), "JFK");
    EXPECT_EQ(Zelle(std, 16, 1), "1");
    EXPECT_EQ(Zelle(std, 16, 2), "1");

    WarteAufWorker(form);
    TStatframe* st = form.StatFrame();
    EXPECT_EQ(st->Text(2, 0), "Gesamt");
    EXPECT_EQ(st->Text(3, 0), "A346");
    EXPECT_EQ(st->Text(2, 1), "15:50");
    EXPECT_EQ(st->Text(2, 6), "2");
    EXPECT_EQ(st->Text(3, 10), "2");
    EXPECT_EQ(st->Text(2, 11), "abgelaufen");   // two landings only, three are needed
    EXPECT_EQ(st->Statgrid()->columnCount(), 4);
}

// The worker counts while the window reads the range, which leaves this
// thread's profile at the range's dates: the totals still follow the profile
// in force today. Under the Lufthansa profile of the fixture an A346 landing
// counts for the A346 alone; under the older CityLine profile it would count
// for every type of its group, the A340 too.
TEST_F(FlugGesamtFormTest, TheTotalsFollowTheProfileInForceTodayWhateverDateWasReadLast)
{
    Eintrag(D(2010, 1, 1), "CLH", "MUC", "FO", "CRJ9");
    Speichere(Flight("FRA", "JFK", DT(2015, 6, 1, 10, 0), 500, "LH402", 1));
    Exec(QStringLiteral("update flugdat set Gelandet = 1, IstAb = Ab, IstAn = An, Muster = 'A343' where Flugnr = 'LH402'"));
    TProfilStatusScope profil;
    SetProfilDatum(D(2015, 6, 1));
    ASSERT_EQ(ProfilStatus().AktFirma, "CLH");

    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2015, 1, 1), D(2015, 12, 31));
    form.StartButtonClick();
    WarteAufWorker(form);
    TStatframe* st = form.StatFrame();
    ASSERT_EQ(st->Text(3, 0), "A340");
    ASSERT_EQ(st->Text(4, 0), "A346");
    EXPECT_EQ(st->Text(3, 11), "abgelaufen");
    EXPECT_EQ(st->Text(4, 11), DateToStr(D(2025, 4, 1) + 90));
}

// A training session on the A380 (its type is not among the flights' types
// the columns are made of) shows under A380, not under the first column's
// type; the A319 column keeps its own hour.
TEST_F(FlugGesamtFormTest, AnA380TrainingCountsUnderA380AndNotUnderA319)
{
    Speichere(Flight("FRA", "MUC", DT(2025, 4, 10, 6, 0), 60, "LH100", 1));
    LegAngaben training;
    training.typ = etAusbildung;
    training.von = "FRA";
    training.nach = "FRA";
    training.start = DT(2025, 4, 12, 8, 0);
    training.minuten = 90;
    training.flugnr = "TRN";
    Speichere(Leg(training));
    Exec(QStringLiteral("update flugdat set Gelandet = 1, IstAb = Ab, IstAn = An"));
    Exec(QStringLiteral("update flugdat set Muster = 'A319' where Flugnr = 'LH100'"));
    Exec(QStringLiteral("update flugdat set Muster = 'A388' where Flugnr = 'TRN'"));

    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2025, 3, 1), D(2025, 4, 30));
    form.StartButtonClick();
    WarteAufWorker(form);
    TStatframe* st = form.StatFrame();
    QStringList spalten;
    for (int c = 2; c < st->Statgrid()->columnCount(); ++c)
        spalten << st->Text(c, 0) + QLatin1Char(' ') + st->Text(c, 1);
    EXPECT_EQ(spalten.join(QLatin1String(", ")).toStdString(), "Gesamt 18:20, A319 01:00, A346 15:50, A380 01:30");
}

TEST_F(FlugGesamtFormTest, ChartsOfYearsDestinationsAndRegistrations)
{
    Speichere(Flight("FRA", "MUC", DT(2025, 4, 10, 6, 0), 60, "LH100", 1));
    Speichere(Flight("MUC", "FRA", DT(2025, 4, 10, 8, 0), 60, "LH101", 2));
    Exec(QStringLiteral("update flugdat set Gelandet = 0, KZ = 'D-AIHA' where Flugnr = 'LH101'"));
    Exec(QStringLiteral("update flugdat set KZ = 'D-AIHB' where Flugnr <> 'LH101'"));
    Exec(QStringLiteral("update flugdat set IstAb = Ab, IstAn = An"));
    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2024, 1, 1), D(2025, 4, 30));
    form.StartButtonClick();
    WarteAufWorker(form);

    // Only years with flight time; hours and BZW68 side by side.
    TFlugStdFrame* jahre = form.FlugStdFrame();
    ASSERT_EQ(jahre->Jahre(), QStringList{"2025"});
    EXPECT_NEAR(jahre->FlugstdSerie()->at(0), (500 + 450 + 60 + 60) / 60.0, 1e-9);
    EXPECT_EQ(jahre->BzwSeries()->count(), 1);

    // The first code of each list is not charted; a bar is legs landed
    // and legs not landed stacked.
    TFrameFluege* fluege = form.FluegeFrame();
    EXPECT_EQ(fluege->Codes(), (QStringList{"JFK", "MUC"}));
    EXPECT_EQ(fluege->LdgSerie()->at(0), 1);
    EXPECT_EQ(fluege->FlightSerie()->at(0), 0);
    TFrameFluege* kz = form.KZFrame();
    EXPECT_EQ(kz->Codes(), QStringList{"D-AIHB"});
    EXPECT_EQ(kz->LdgSerie()->at(0) + kz->FlightSerie()->at(0), 3);

    // A new start empties the charts first.
    form.Zeitraum()->SetZeitraum(D(2024, 1, 1), D(2024, 2, 1));
    form.StartButtonClick();
    WarteAufWorker(form);
    EXPECT_EQ(fluege->LdgSerie()->count(), 0);
}

// The pages of the totals and of the charts hide the range's dates and
// buttons; the month table and the month chart show them again, the
// from-date not while "Monat" or "Jahr" is down. "Start" stays on every page.
TEST_F(FlugGesamtFormTest, PagesAndTheirDateSelection)
{
    TFlugGesamtForm form;
    QTabWidget* pages = form.PageControl1();
    QStringList titel;
    for (int i = 0; i < pages->count(); ++i)
        titel << pages->tabText(i);
    EXPECT_EQ(titel, (QStringList{"Flugstunden", "Einsätze", "Gesamtauswertung", "Flugstunden", "Flüge",
                                  "Kennzeichen"}));
    EXPECT_EQ(pages->currentWidget(), form.TabGesamt());
    TZeitraumframe* z = form.Zeitraum();
    const auto sichtbar = [&form](QWidget* w) { return w->isVisibleTo(&form); };
    struct Fall {
        QWidget* seite;
        bool frei;
    };
    for (QToolButton* knopf : {static_cast<QToolButton*>(nullptr), z->Monatbutton(), z->QuartalButton(),
                               z->Jahrbutton()}) {
        SCOPED_TRACE(knopf ? knopf->text().toStdString() : "frei");
        if (knopf) {
            pages->setCurrentWidget(form.TabStd());
            QTest::mouseClick(knopf, Qt::LeftButton);
        }
        const bool vonFrei = !knopf || knopf == z->QuartalButton();
        for (const Fall& f : {Fall{form.TabStd(), true}, Fall{form.TabSheet1(), true}, Fall{form.TabGesamt(), false},
                              Fall{form.TabFlugStd(), false}, Fall{form.TabFluege(), false},
                              Fall{form.TabKZ(), false}, Fall{form.TabStd(), true}}) {
            pages->setCurrentWidget(f.seite);
            SCOPED_TRACE(pages->tabText(pages->currentIndex()).toStdString());
            EXPECT_EQ(sichtbar(z->bdate()), f.frei);
            EXPECT_EQ(sichtbar(z->BKalender()), f.frei);
            for (QToolButton* b : {z->Monatbutton(), z->QuartalButton(), z->Jahrbutton()})
                EXPECT_EQ(sichtbar(b), f.frei) << b->text().toStdString();
            EXPECT_EQ(sichtbar(z->Vdate()), f.frei && vonFrei);
            EXPECT_EQ(sichtbar(z->VKalender()), f.frei && vonFrei);
            EXPECT_TRUE(sichtbar(z->Startbutton()));
        }
    }
}

// "Monat", "Quartal" and "Jahr" of the frame make the range of the month
// table, from the to-date 15.04.2025.
TEST_F(FlugGesamtFormTest, TheRangeButtonsOfTheFrameChooseTheMonthsCounted)
{
    const struct {
        QToolButton* (TZeitraumframe::*knopf)() const;
        TDateTime von, bis;
        QStringList monate;
    } faelle[] = {
        {nullptr, D(2025, 3, 1), D(2025, 4, 15), {"Mrz25", "Apr25"}},
        {&TZeitraumframe::Monatbutton, D(2025, 4, 1), D(2025, 4, 30), {"Apr25"}},
        {&TZeitraumframe::QuartalButton, D(2025, 4, 1), D(2025, 6, 30), {"Apr25", "Mai25", "Jun25"}},
        {&TZeitraumframe::Jahrbutton, D(2025, 1, 1), D(2025, 12, 31),
         {"Jan25", "Feb25", "Mrz25", "Apr25", "Mai25", "Jun25", "Jul25", "Aug25", "Sep25", "Okt25", "Nov25",
          "Dez25"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.monate.join(QLatin1Char(' ')).toStdString());
        TFlugGesamtForm form;
        form.Zeitraum()->SetVondate(D(2025, 3, 1));
        form.Zeitraum()->SetBisdate(D(2025, 4, 15));
        form.PageControl1()->setCurrentWidget(form.TabStd());
        if (fall.knopf)
            QTest::mouseClick((form.Zeitraum()->*fall.knopf)(), Qt::LeftButton);
        QTest::mouseClick(form.Zeitraum()->Startbutton(), Qt::LeftButton);
        EXPECT_EQ(form.ViewModel()->Von(), fall.von);
        EXPECT_EQ(form.ViewModel()->Bis(), fall.bis);
        EXPECT_EQ(form.ViewModel()->Anzmonat(), fall.monate.size());
        QStringList kopf;
        for (int c = 2; c < form.StdGrid()->columnCount(); ++c)
            kopf << Zelle(form.StdGrid(), 0, c);
        EXPECT_EQ(kopf, fall.monate);
        WarteAufWorker(form);
    }
}

// A range given from its end backwards, or a from-date chosen after the
// to-date, never reaches the statistics: the frame keeps the from-date at
// or before the to-date, so the month table has at least one month.
TEST_F(FlugGesamtFormTest, AFromDateAfterTheToDateGivesAtLeastOneMonth)
{
    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2025, 5, 1), D(2025, 3, 1));
    form.StartButtonClick();
    EXPECT_LE(form.ViewModel()->Von(), form.ViewModel()->Bis());
    EXPECT_GE(form.ViewModel()->Anzmonat(), 1);
    EXPECT_EQ(form.StdGrid()->columnCount(), form.ViewModel()->Anzmonat() + 2);
    EXPECT_EQ(Zelle(form.StdGrid(), 0, 2), "Mrz25");
    WarteAufWorker(form);
}

TEST_F(FlugGesamtFormTest, AFromDateChosenAfterTheToDateTakesTheToDateAlong)
{
    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2025, 3, 1), D(2025, 3, 31));
    form.PageControl1()->setCurrentWidget(form.TabStd());
    ASSERT_TRUE(KalenderTag(form.Zeitraum(), true, QDate(2025, 4, 1)));
    EXPECT_EQ(form.Zeitraum()->Vondate(), D(2025, 4, 1));
    EXPECT_EQ(form.Zeitraum()->Bisdate(), D(2025, 4, 1));
    QTest::mouseClick(form.Zeitraum()->Startbutton(), Qt::LeftButton);
    EXPECT_EQ(form.ViewModel()->Von(), D(2025, 4, 1));
    EXPECT_EQ(form.ViewModel()->Bis(), D(2025, 4, 1));
    EXPECT_EQ(form.ViewModel()->Anzmonat(), 1);
    EXPECT_EQ(Zelle(form.StdGrid(), 0, 2), "Apr25");
    WarteAufWorker(form);

    // A to-date chosen before the from-date takes the from-date along.
    ASSERT_TRUE(KalenderTag(form.Zeitraum(), false, QDate(2025, 3, 30)));
    EXPECT_EQ(form.Zeitraum()->Vondate(), D(2025, 3, 30));
    EXPECT_EQ(form.Zeitraum()->Bisdate(), D(2025, 3, 30));
    QTest::mouseClick(form.Zeitraum()->Startbutton(), Qt::LeftButton);
    EXPECT_EQ(form.ViewModel()->Anzmonat(), 1);
    EXPECT_EQ(Zelle(form.StdGrid(), 1, 2), "08:20");   // LH400 of 30.03.
    WarteAufWorker(form);
}

// On a machine whose locale is C the window is German all the same: month
// names, decimal commas, the dates of the range and their calendars.
TEST_F(FlugGesamtFormTest, UnderTheCLocaleTheMonthTableIsGerman)
{
    TCLocale c;
    Speichere(Flight("FRA", "MUC", DT(2025, 5, 10, 6, 0), 60, "LH100", 1));
    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2025, 3, 1), D(2025, 5, 31));
    form.StartButtonClick();
    QTableWidget* std = form.StdGrid();
    EXPECT_EQ(Zelle(std, 0, 2), "Mrz25");
    EXPECT_EQ(Zelle(std, 0, 3), "Apr25");
    EXPECT_EQ(Zelle(std, 0, 4), "Mai25");
    // Every figure is a whole number, a time or has a decimal comma.
    static const QRegularExpression deutsch(QStringLiteral("^(-?\\d+(,\\d\\d)?|\\d+:\\d\\d)?$"));
    int zahlen = 0;
    for (int r = 1; r < 14; ++r)
        for (int col = 1; col < std->columnCount(); ++col) {
            const QString t = Zelle(std, r, col);
            EXPECT_TRUE(deutsch.match(t).hasMatch()) << r << "/" << col << ": " << t.toStdString();
            zahlen += t.contains(QLatin1Char(','));
        }
    EXPECT_GT(zahlen, 0);
    EXPECT_EQ(std->locale(), GermanLocale());
    EXPECT_EQ(form.Zeitraum()->Vdate()->text(), "01.03.2025");
    EXPECT_EQ(form.Zeitraum()->bdate()->text(), "31.05.2025");
    form.PageControl1()->setCurrentWidget(form.TabStd());
    EXPECT_EQ(KalenderSprache(form.Zeitraum(), true), GermanLocale());
    EXPECT_EQ(KalenderSprache(form.Zeitraum(), false), GermanLocale());
    for (const QString& jahr : form.FlugStdFrame()->Jahre())
        EXPECT_EQ(jahr, "2025");
    EXPECT_EQ(form.FlugStdFrame()->locale(), GermanLocale());
    WarteAufWorker(form);
}

// Every page of a filled window as a picture in the build folder, for a
// person to look at (screenshots/Statistik-*.png), taken as a machine with
// the C locale shows them.
TEST_F(FlugGesamtFormTest, ScreenshotsOfThePages)
{
    TCLocale c;
    Speichere(Flight("FRA", "MUC", DT(2024, 11, 10, 6, 0), 60, "LH100", 1));
    Speichere(Flight("MUC", "FRA", DT(2024, 11, 10, 8, 0), 60, "LH101", 2));
    TFlugGesamtForm form;
    form.resize(1100, 650);
    form.Zeitraum()->SetZeitraum(D(2024, 10, 1), D(2025, 4, 30));
    form.StartButtonClick();
    WarteAufWorker(form);
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    ASSERT_TRUE(QDir().mkpath(ordner));
    form.show();
    QTabWidget* pages = form.PageControl1();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("%1/Statistik-%2-%3.png").arg(ordner).arg(i).arg(pages->tabText(i));
        EXPECT_TRUE(form.grab().save(name, "PNG")) << name.toStdString();
    }
}

// The month table as a fresh machine (C locale) shows it, seven months with
// legs in two of them, as a picture in build/screenshots for a person to
// look at (Statistik-Monatstabelle.png).
TEST_F(FlugGesamtFormTest, PictureOfTheMonthTableUnderTheCLocale)
{
    const QLocale vorher;
    QLocale::setDefault(QLocale::c());
    Speichere(Flight("FRA", "MUC", DT(2024, 11, 10, 6, 0), 60, "LH100", 1));
    Speichere(Flight("MUC", "FRA", DT(2024, 11, 10, 8, 0), 87, "LH101", 2));
    Exec(QStringLiteral("update flugdat set Gelandet = 1, IstAb = Ab, IstAn = An"));
    TFlugGesamtForm form;
    form.resize(1100, 650);
    form.Zeitraum()->SetZeitraum(D(2024, 10, 1), D(2025, 4, 30));
    form.StartButtonClick();
    WarteAufWorker(form);
    form.show();
    QTabWidget* pages = form.PageControl1();
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(form.StdGrid()))
            pages->setCurrentIndex(i);
    }
    QCoreApplication::processEvents();
    const QString datei = QStringLiteral(QUARN_SCREENSHOTS_DIR "/Statistik-Monatstabelle.png");
    QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
    QFile::remove(datei);
    ASSERT_TRUE(form.StdGrid()->isVisible());
    EXPECT_TRUE(form.grab().save(datei, "PNG"));
    EXPECT_GT(QFileInfo(datei).size(), 0);
    QLocale::setDefault(vorher);
}

// Thirty generated years in one range: the totals of the month table run
// to five digits of hours and credits ("23323:45", "29474,12"). No text of
// the table is cut, in any shipped skin.
TEST_F(FlugGesamtFormTest, NoTextOfTheMonthTableIsCutOverThirtyYearsInAnyShippedSkin)
{
    TPersDbOptionen opt;
    opt.ErstesJahr = 1994;
    opt.Jahre = 30;
    TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    const auto anzeige = Einstellungen().Anzeige;
    Einstellungen().Anzeige.BZW68 = true;
    QDir().mkpath(folder.File(QStringLiteral("skins")));
    for (const QFileInfo& f : QDir(QStringLiteral(QUARN_SKINS_DIR)).entryInfoList({QStringLiteral("*.qss")}))
        ASSERT_TRUE(QFile::copy(f.filePath(), folder.File(QStringLiteral("skins/") + f.fileName())));
    for (const QString& skin : TSkinManager::Namen()) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        TFlugGesamtForm form;
        form.Zeitraum()->SetZeitraum(D(1994, 1, 1), D(2023, 12, 31));
        form.PageControl1()->setCurrentWidget(form.TabStd());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.Zeitraum()->Startbutton(), Qt::LeftButton);
        QTableWidget* std = form.StdGrid();
        ASSERT_EQ(std->columnCount(), 30 * 12 + 2);
        EXPECT_GE(Zelle(std, 1, 1).size(), 8) << "five digits of hours";
        EXPECT_GE(Zelle(std, 4, 1).size(), 8) << "five digits of credits";
        for (int r = 0; r < std->rowCount(); ++r) {
            if (std->isRowHidden(r))
                continue;
            for (int c = 0; c < std->columnCount(); ++c)
                EXPECT_TRUE(TextGanz(std, std->model()->index(r, c))) << "row " << r << ", column " << c;
        }
    }
    Einstellungen().Anzeige = anzeige;
    qApp->setStyleSheet(QString());
}

// In a large font the month texts outgrow the laid-out widths: each column
// is then exactly as wide as the grid's own measure of every row in it
// gives, a hidden BZW68 row not counted, and never narrower than laid out.
TEST_F(FlugGesamtFormTest, EachColumnIsAsWideAsTheGridMeasuresItsWidestText)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 11, 10, 6, 0), 60, "LH100", 1));
    Speichere(Flight("MUC", "FRA", DT(2024, 11, 10, 8, 0), 87, "LH101", 2));
    Exec(QStringLiteral("update flugdat set Gelandet = 1, IstAb = Ab, IstAn = An"));
    const auto anzeige = Einstellungen().Anzeige;
    for (const bool bzw68 : {true, false}) {
        SCOPED_TRACE(bzw68 ? "BZW68 shown" : "BZW68 hidden");
        Einstellungen().Anzeige.BZW68 = bzw68;
        TFlugGesamtForm form;
        QFont gross = form.font();
        gross.setPointSize(36);
        form.setFont(gross);
        form.Zeitraum()->SetZeitraum(D(2024, 10, 1), D(2025, 4, 30));
        form.StartButtonClick();
        WarteAufWorker(form);
        QTableWidget* std = form.StdGrid();
        ASSERT_EQ(std->isRowHidden(5), !bzw68);
        std::vector<int> breiten;
        for (int c = 0; c < std->columnCount(); ++c)
            breiten.push_back(std->columnWidth(c));
        std->horizontalHeader()->setResizeContentsPrecision(-1);
        int breiterAlsAngelegt = 0;
        for (int c = 0; c < std->columnCount(); ++c) {
            const int angelegt = c == 0 ? 110 : c == 1 ? 60 : std->horizontalHeader()->defaultSectionSize();
            std->resizeColumnToContents(c);
            EXPECT_EQ(breiten[c], std::max(angelegt, std->columnWidth(c))) << "column " << c;
            if (c >= 2 && breiten[c] > angelegt)
                ++breiterAlsAngelegt;
        }
        EXPECT_GE(breiterAlsAngelegt, 2) << "months whose texts outgrow the laid-out width";
    }
    Einstellungen().Anzeige = anzeige;
}

TEST_F(FlugGesamtFormTest, StartValuesTypedIntoTheGrid)
{
    TStatframe frame;
    EXPECT_EQ(frame.Text(0, 1), "Flugstunden");
    EXPECT_EQ(frame.Text(0, 11), "- nächste LDG spätestens");
    EXPECT_EQ(frame.Text(1, 0), "Anfang");
    frame.Statgrid()->item(1, 1)->setText(QStringLiteral("1234:30"));
    EXPECT_DOUBLE_EQ(Einstellungen().Start.Flugstd, 1234.5);
    EXPECT_EQ(frame.Text(1, 1), "1234:30");
    frame.Statgrid()->item(6, 1)->setText(QStringLiteral("viele"));
    EXPECT_EQ(Einstellungen().Start.Landungen, 0);
    EXPECT_EQ(frame.Text(1, 6), "0");
    EXPECT_FALSE(TStatframe::IstEditierbar(1, 5));
    EXPECT_FALSE(TStatframe::IstEditierbar(2, 1));
}

TEST_F(FlugGesamtFormTest, APassThatFailsShowsAbbruchAndOnlyTheStartValues)
{
    TFlugGesamtForm form;
    form.Zeitraum()->SetZeitraum(D(2025, 3, 1), D(2025, 4, 30));
    form.Checknight()->setChecked(true);
    // Night time needs coordinates; polar night at the departure cannot give them.
    Exec(QStringLiteral("update flugdat set Von = 'LYR', Tag = '2024-12-21', IstAb = '10:00:00', Ab = '10:00:00' "
                        "where Flugnr = 'LH400'"));
    SqlExec(datacom->Connection(), QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, Europa) "
                                                  "values ('LYR', 'ENSB', 'Longyearbyen', 78.2461, 15.4656, 1)"));
    LoadAirportCoords();
    form.StartButtonClick();
    WarteAufWorker(form);
    EXPECT_EQ(form.Labelprogress()->text(), "Abbruch: No rises or sets calculable");
    EXPECT_EQ(form.StatFrame()->Text(2, 1), "");
    LoadAirportCoords();
}

TEST(FlugGesamtForm, MonthNamesAndLswColours)
{
    EXPECT_EQ(TFlugGesamtForm::MonatsName(EncodeDate(2025, 3, 30)), "Mrz25");
    EXPECT_EQ(TFlugGesamtForm::MonatsName(EncodeDate(2025, 5, 1)), "Mai25");
    EXPECT_EQ(TFlugGesamtForm::MonatsName(EncodeDate(2009, 12, 1)), "Dez09");
    struct Fall {
        double lzw;
        QColor farbe;
    };
    for (const Fall& f : {Fall{90.5, QColor(200, 0, 50)}, Fall{93, QColor(Qt::red)}, Fall{92, QColor(200, 0, 50)},
                          Fall{89, QColor()}})
        EXPECT_EQ(TFlugGesamtForm::LswFarbe(f.lzw), f.farbe) << f.lzw;
}

}   // namespace
