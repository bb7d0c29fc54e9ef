#pragma once
// The window "Flugbuch drucken" on a stored logbook, printing into a PDF file
// of the test's folder through a test print window.
#include "reports/Fenster/Flugbuchdruckform.h"

#include "tests/reports/DruckTestHilfen.h"
#include "tests/reports/UmlaufDruckFixture.h"

#include <memory>

namespace druckumlauftest {

class FlugbuchdruckformFixture : public UmlaufDruckTest {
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

    TTestDruckFenster fenster;
    QString pdf;
    std::unique_ptr<QPrinter> drucker;
    std::unique_ptr<TFlugbuchdruckform> form;
};

} // namespace druckumlauftest
