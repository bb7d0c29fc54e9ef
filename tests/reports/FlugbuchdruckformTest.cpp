// The window "Flugbuch drucken" on a stored logbook: the range and boxes it
// starts with, the range chosen in its date-range frame, the rows it reads
// through the logbook service, and the crew preload range put back after a
// print, also a cancelled one.
#include "reports/Fenster/Flugbuchdruckform.h"

#include "reports/Fenster/PrintPreview.h"
#include "reports/Fenster/Zeitraumframe.h"
#include "tests/reports/FlugbuchdruckformFixture.h"
#include "tests/reports/ZeitraumBedienung.h"

#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>

namespace {

using namespace druckumlauftest;
using namespace zeitraumtest;

class Flugbuchdruckform : public FlugbuchdruckformFixture {
protected:
    // Presses "Drucken" and closes the preview when it comes; gives whether it came.
    bool Drucken()
    {
        bool gesehen = false;
        QObject kontext;
        QTimer::singleShot(0, &kontext, [&] {
            auto* fenster = qobject_cast<TPrintPreview*>(QApplication::activeModalWidget());
            if (!fenster)
                return;
            gesehen = true;
            QTest::mouseClick(fenster->bQuit(), Qt::LeftButton);
        });
        QTest::mouseClick(form->Druckbutton(), Qt::LeftButton);
        return gesehen;
    }

    // The flight numbers of the rows printed.
    QStringList Gedruckt() const
    {
        QStringList nummern;
        for (const auto& f : form->Druck().FlugList())
            nummern << f->FlugNr();
        return nummern;
    }

    // Legs on 24.12.2023 and on 10.03., 20.05., 10.06. and 01.12.2024
    // (today is 15.06.2024).
    void Fluege()
    {
        Speichere(Flight("FRA", "MUC", DT(2023, 12, 24, 8, 0), 60, "LH098"));
        Speichere(Flight("FRA", "MUC", DT(2024, 3, 10, 8, 0), 60, "LH100"));
        Speichere(Flight("FRA", "MUC", DT(2024, 5, 20, 8, 0), 60, "LH102"));
        Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 8, 0), 60, "LH104"));
        Speichere(Flight("FRA", "MUC", DT(2024, 12, 1, 8, 0), 60, "LH106"));
    }
};

TEST_F(Flugbuchdruckform, StartsWithTheYearSoFarAndTheBoxesOfAFirstPrint)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Flugbuch drucken"));
    TZeitraumframe* zeitraum = form->Zeitraum();
    ASSERT_NE(zeitraum, nullptr);
    EXPECT_EQ(zeitraum->Vondate(), D(2024, 1, 1));
    EXPECT_EQ(zeitraum->Bisdate(), D(2024, 6, 15));
    EXPECT_EQ(zeitraum->Vdate()->date(), QDate(2024, 1, 1));
    EXPECT_EQ(zeitraum->bdate()->date(), QDate(2024, 6, 15));
    // The frame at the top; printing starts with "Drucken", not with its "Start".
    EXPECT_EQ(zeitraum->parentWidget(), form.get());
    EXPECT_FALSE(zeitraum->Startbutton()->isVisibleTo(form.get()));
    EXPECT_TRUE(zeitraum->SchliessButton()->isVisibleTo(form.get()));
    EXPECT_EQ(form->findChildren<QPushButton*>(QStringLiteral("SchliessButton")).size(), 1);
    for (QToolButton* b : {zeitraum->Monatbutton(), zeitraum->QuartalButton(), zeitraum->Jahrbutton()})
        EXPECT_TRUE(b->isVisibleTo(form.get())) << b->text().toStdString();
    const struct { QCheckBox* Box; const char* Text; bool An; } boxen[] = {
        {form->Flugcheckbox(), "Flugeinsätze", true}, {form->SimCheckbox(), "Simulator", true},
        {form->Restcheckbox(), "Rest", false},        {form->DHCheckbox(), "DH", true},
        {form->PlanCheckbox(), "Plan An/Ab", false},  {form->IstCheckbox(), "Ist An/Ab", true},
        {form->BZWCheckbox(), "BZW", true},           {form->Landungcheckbox(), "Landungen", true},
        {form->PICCheckbox(), "PIC", true},           {form->BemerkCheckbox(), "Bemerkung", false},
        {form->CPTCheckbox(), "CPT", false},          {form->PUCheckbox(), "PU", false},
        {form->PreviewCheckbox(), "Vorschau", true},
    };
    for (const auto& b : boxen) {
        EXPECT_EQ(b.Box->text(), QString::fromUtf8(b.Text));
        EXPECT_EQ(b.Box->isChecked(), b.An) << b.Text;
    }
}

TEST_F(Flugbuchdruckform, PrintsTheStoredRowsOfTheRange)
{
    auto geflogen = [](TFlugbuchitem* f) {
        f->Ist()->SetUTCStart(f->Plan()->UTCStart());
        f->Ist()->SetUTCEnde(f->Plan()->UTCEnde());
        return f;
    };
    Speichere(geflogen(Flight("FRA", "JFK", DT(2024, 3, 1, 10, 0), 480, "LH400")));
    Speichere(geflogen(Flight("JFK", "FRA", DT(2023, 3, 1, 10, 0), 420, "LH401")));
    EXPECT_TRUE(Drucken());
    ASSERT_EQ(form->Druck().FlugList().size(), 1u);
    EXPECT_EQ(form->Druck().FlugList().front()->FlugNr(), QStringLiteral("LH400"));
    EXPECT_DOUBLE_EQ(form->Druck().Gesamt().Block, 900);
}

// "Monat", "Quartal" and "Jahr" of the frame make the range printed, from
// the to-date 15.06.2024; without a button the range is the year so far.
TEST_F(Flugbuchdruckform, TheRangeButtonsOfTheFrameChooseTheRowsPrinted)
{
    Fluege();
    const struct {
        QToolButton* (TZeitraumframe::*knopf)() const;
        TDateTime von, bis;
        QStringList fluege;
    } faelle[] = {
        {nullptr, D(2024, 1, 1), D(2024, 6, 15), {"LH100", "LH102", "LH104"}},
        {&TZeitraumframe::Monatbutton, D(2024, 6, 1), D(2024, 6, 30), {"LH104"}},
        {&TZeitraumframe::QuartalButton, D(2024, 4, 1), D(2024, 6, 30), {"LH102", "LH104"}},
        {&TZeitraumframe::Jahrbutton, D(2024, 1, 1), D(2024, 12, 31), {"LH100", "LH102", "LH104", "LH106"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fluege.join(QLatin1Char(' ')).toStdString());
        form.reset(new TFlugbuchdruckform);
        form->MyPreview()->SetPrinter(drucker.get());
        if (fall.knopf)
            QTest::mouseClick((form->Zeitraum()->*fall.knopf)(), Qt::LeftButton);
        EXPECT_TRUE(Drucken());
        EXPECT_EQ(form->Druck().Von, fall.von);
        EXPECT_EQ(std::floor(form->Druck().Bis), fall.bis); // the whole last day is printed
        EXPECT_EQ(Gedruckt(), fall.fluege);
    }
}

// A month chosen in the menu of the to-date's calendar button while
// "Monat" is down is the month printed.
TEST_F(Flugbuchdruckform, AMonthChosenInTheMenuIsTheMonthPrinted)
{
    Fluege();
    QTest::mouseClick(form->Zeitraum()->Monatbutton(), Qt::LeftButton);
    ASSERT_TRUE(MenueEintrag(form->Zeitraum(), 2024, 3));
    EXPECT_TRUE(Drucken());
    EXPECT_EQ(form->Druck().Von, D(2024, 3, 1));
    EXPECT_EQ(std::floor(form->Druck().Bis), D(2024, 3, 31)); // the whole last day is printed
    EXPECT_EQ(Gedruckt(), QStringList{"LH100"});
}

// A from-date chosen after the to-date takes the to-date along, a to-date
// chosen before the from-date the from-date: the printout always gets a
// range of at least one day, and the legs of that day, never an empty page
// for a range that ends before it starts.
TEST_F(Flugbuchdruckform, AFromDateAfterTheToDateNeverReachesThePrintout)
{
    Fluege();
    const struct {
        bool von;
        QDate tag;
        TDateTime erwartetVon, erwartetBis;
        QStringList fluege;
    } faelle[] = {
        {true, QDate(2024, 12, 1), D(2024, 12, 1), D(2024, 12, 1), {"LH106"}},
        {false, QDate(2023, 12, 24), D(2023, 12, 24), D(2023, 12, 24), {"LH098"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.tag.toString(Qt::ISODate).toStdString());
        form.reset(new TFlugbuchdruckform);
        form->MyPreview()->SetPrinter(drucker.get());
        ASSERT_TRUE(KalenderTag(form->Zeitraum(), fall.von, fall.tag));
        EXPECT_EQ(form->Zeitraum()->Vondate(), fall.erwartetVon);
        EXPECT_EQ(form->Zeitraum()->Bisdate(), fall.erwartetBis);
        EXPECT_TRUE(Drucken());
        EXPECT_LE(form->Druck().Von, form->Druck().Bis);
        EXPECT_EQ(form->Druck().Von, fall.erwartetVon);
        EXPECT_EQ(std::floor(form->Druck().Bis), fall.erwartetBis); // the whole last day is printed
        EXPECT_EQ(Gedruckt(), fall.fluege);
    }
}

TEST_F(Flugbuchdruckform, TheCrewPreloadRangeIsPutBackAfterACancelledPrint)
{
    crew->PreloadCrewlisten(D(2024, 5, 1), D(2024, 5, 31));
    form->CPTCheckbox()->setChecked(true);
    form->PreviewCheckbox()->setChecked(false);
    fenster.Antwort = std::nullopt;
    EXPECT_TRUE(Drucken());
    EXPECT_EQ(fenster.DialogAufrufe, 1);
    TDateTime sd = 0, ed = 0;
    crew->GetPreloadRange(sd, ed);
    EXPECT_EQ(sd, D(2024, 5, 1));
    EXPECT_EQ(ed, D(2024, 5, 31));
}

} // namespace
