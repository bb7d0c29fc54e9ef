// The window "Flugbuch drucken" on a stored logbook: the range and boxes it
// starts with, the rows it reads through the logbook service, and the crew
// preload range put back after a print, also a cancelled one.
#include "reports/Fenster/Flugbuchdruckform.h"

#include "reports/Fenster/PrintPreview.h"
#include "tests/reports/DruckTestHilfen.h"
#include "tests/reports/UmlaufDruckFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using namespace druckumlauftest;

class Flugbuchdruckform : public UmlaufDruckTest {
protected:
    void SetUp() override
    {
        UmlaufDruckTest::SetUp();
        pdf = folder.File(QStringLiteral("flugbuch.pdf"));
        drucker = PdfDrucker(pdf);
        form = std::make_unique<TFlugbuchdruckform>();
        form->MyPreview()->SetPrinter(drucker.get());
    }
    void TearDown() override
    {
        form.reset();
        UmlaufDruckTest::TearDown();
    }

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

    TTestDruckFenster fenster;
    QString pdf;
    std::unique_ptr<QPrinter> drucker;
    std::unique_ptr<TFlugbuchdruckform> form;
};

TEST_F(Flugbuchdruckform, StartsWithTheYearSoFarAndTheBoxesOfAFirstPrint)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Flugbuch drucken"));
    EXPECT_EQ(form->Vondate()->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form->Bisdate()->date(), QDate(2024, 6, 15));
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
