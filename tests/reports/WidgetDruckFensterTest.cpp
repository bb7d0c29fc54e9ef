// The program's own windows for print runs: Qt's print dialog with the
// document's pages, and where the preview window belongs.
#include "DruckTestHilfen.h"
#include "reports/Fenster/PrintPreview.h"
#include "tests/support/TempProgramFolder.h"

#include <QPrintDialog>
#include <QApplication>
#include <QPointer>
#include <QPrinterInfo>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WidgetDruckFenster, ThePrintDialogOffersTheDocumentsPagesAndMayBeCancelled)
{
    TTempProgramFolder ordner;
    auto drucker = PdfDrucker(ordner.File(QStringLiteral("d.pdf")));
    TWidgetDruckFenster fenster;
    bool gesehen = false;
    // The zero-delay timer fires only once an event loop runs, here the one of the dialog that
    // PrintDialog opens below, so the lambda can find it as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // With no print dialog open the lambda leaves gesehen false, so the check after
        // PrintDialog fails instead of crashing.
        if (!dialog)
            return;
        gesehen = true;
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 7);
        EXPECT_EQ(dialog->fromPage(), 1);
        EXPECT_EQ(dialog->toPage(), 7);
        EXPECT_EQ(dialog->printRange(), QAbstractPrintDialog::AllPages);
        // Rejecting the dialog is the cancel, which PrintDialog reports as an empty optional.
        dialog->reject();
    });
    EXPECT_FALSE(fenster.PrintDialog(*drucker, 7).has_value());
    EXPECT_TRUE(gesehen);
    // The expected notices depend on the machine: with no printer installed exactly one notice is
    // expected, otherwise none.
    const QStringList erwartet =
        QPrinterInfo::availablePrinterNames().isEmpty()
            ? QStringList{QStringLiteral("Es ist kein Drucker eingerichtet. Gedruckt werden kann nur in eine PDF-Datei.")}
            : QStringList{};
    EXPECT_EQ(ordner.Dialogs().Meldungen(), erwartet);
}

TEST(WidgetDruckFenster, ThePreviewBelongsToItsOwnerOnlyWhenThatIsAWindow)
{
    TWidgetDruckFenster fenster;
    QWidget hauptfenster;
    // teil is a child inside hauptfenster, not a window of its own.
    QWidget* teil = new QWidget(&hauptfenster);
    QObject keinFenster;

    IPrintPreviewWindow* a = fenster.CreatePreview(&hauptfenster);
    QPointer<QObject> aObjekt = a->Objekt();
    EXPECT_EQ(qobject_cast<QWidget*>(a->Objekt())->parentWidget(), &hauptfenster);

    IPrintPreviewWindow* b = fenster.CreatePreview(teil);
    // An owner that is not a window gives a preview without parent, which the test must delete
    // itself.
    EXPECT_EQ(qobject_cast<QWidget*>(b->Objekt())->parentWidget(), nullptr);
    delete b->Objekt();
    IPrintPreviewWindow* c = fenster.CreatePreview(&keinFenster);
    EXPECT_EQ(qobject_cast<QWidget*>(c->Objekt())->parentWidget(), nullptr);
    delete c->Objekt();

    // a is still alive because hauptfenster owns it and is destroyed only at the end of scope.
    EXPECT_FALSE(aObjekt.isNull());
}

TEST(WidgetDruckFenster, APreviewWhoseOwnerWindowWentFirstIsNotReleasedTwice)
{
    TTempProgramFolder ordner;
    auto drucker = PdfDrucker(ordner.File(QStringLiteral("d.pdf")));
    TTestDruckFenster fenster;
    auto* hauptfenster = new QWidget;
    auto* druck = new TMyPreview(hauptfenster);
    druck->SetPrinter(drucker.get());
    druck->Setpagecount(1);
    druck->SetPreviewMode(true);
    druck->BeginDoc();
    ASSERT_NE(druck->PreviewWindow(), nullptr);
    QPointer<QObject> vorschau = druck->PreviewWindow()->Objekt();
    // The QPointer turns null once the preview is destroyed along with hauptfenster; a second
    // release would crash the test.
    delete hauptfenster;   // takes the component and the preview along
    EXPECT_TRUE(vorschau.isNull());
}
