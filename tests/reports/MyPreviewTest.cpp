// Whole documents through the print engine: printer runs into PDF files read
// back with poppler's tools, the modal preview window driven as a user would,
// the progress dialog and the failures the user must be told about.
#include "DruckTestHilfen.h"
#include "core/Einstellungen.h"
#include "reports/Fenster/PrintPreview.h"
#include "reports/Fenster/PrintingQuery.h"
#include "reports/VorschauSeite.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the print engine on a PDF printer and checks the result in several ways: the pages painted,
// the PDF's text and pixels read back with poppler, the modal preview window and the progress
// dialog. Every page the engine paints goes through one fixture callback, which logs the page
// number in gemalt and then calls the test's seitenInhalt. Each test therefore sets seitenInhalt
// before calling Drucken or Vorschau. Measurements turn the engine's units into pixels at a known
// resolution and compare them with stroke centres found by StricheInZeile.
TfPrintingQuery* Fortschrittsdialog()
{
    // Only top-level widgets are searched, and the first progress dialog found is returned.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<TfPrintingQuery*>(w))
            return d;
    }
    // Null once no progress dialog exists, for example after the run has gone.
    return nullptr;
}

// The middle of every dark stroke crossing row y (or column x).
QList<double> StricheInZeile(const QImage& bild, int y)
{
    QList<double> mitten;
    int start = -1;
    // x runs one step past the last column, so a stroke touching the right edge is still closed
    // and counted.
    for (int x = 0; x <= bild.width(); ++x) {
        // Dark means a grey value below 128 on the 0 to 255 scale, and the extra position past the
        // image counts as light.
        const bool dunkel = x < bild.width() && qGray(bild.pixel(x, y)) < 128;
        if (dunkel && start < 0)
            start = x;
        if (!dunkel && start >= 0) {
            // This is the centre of the run from start to x-1, so dark pixels 10 to 13 give 11.5.
            mitten << (start + x - 1) / 2.0;
            start = -1;
        }
    }
    return mitten;
}

QList<double> StricheInSpalte(const QImage& bild, int x)
{
    // Rotating by 90 degrees and then mirroring left to right transposes the image, so row x of
    // the result is column x of the original and the positions found are y values.
    return StricheInZeile(bild.transformed(QTransform().rotate(90)).mirrored(true, false), x);
}

class MyPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh PDF path inside its own temporary folder, and the printer is
        // built for that path.
        pdf = ordner.File(QStringLiteral("druck.pdf"));
        drucker = PdfDrucker(pdf);
        druck.SetPrinter(drucker.get());
        // The page is logged before the test's content runs, so gemalt records the order of
        // painted pages even when seitenInhalt is empty.
        druck.SetOnPaint([this](TMyPreviewCanvas& c, int page) {
            gemalt << page;
            if (seitenInhalt)
                seitenInhalt(c, page);
        });
    }

    // BeginDoc, Print and EndDoc of the preview; pruefen looks at the open
    // window before "&Schliessen" closes it.
    bool Vorschau(const std::function<void(TPrintPreview&)>& pruefen = {})
    {
        bool gesehen = false;
        // A zero timer fires only once an event loop runs, which here is while Print holds the
        // preview open modally. If no modal preview is active then, the callback returns early,
        // gesehen stays false and the expectation below fails.
        QTimer::singleShot(0, [&] {
            auto* fenster = qobject_cast<TPrintPreview*>(QApplication::activeModalWidget());
            if (!fenster)
                return;
            gesehen = true;
            if (pruefen)
                pruefen(*fenster);
            // Clicking the close button ends the modal loop so Print can return; without this
            // click the test would never get past Print.
            QTest::mouseClick(fenster->bQuit(), Qt::LeftButton);
        });
        druck.SetPreviewMode(true);
        druck.BeginDoc();
        // This is Print's own answer, which the window test expects to be false when the window is
        // closed with this button.
        const bool ergebnis = druck.Print();
        druck.EndDoc();
        EXPECT_TRUE(gesehen) << "the preview window was shown modally";
        return ergebnis;
    }

    // A printer run with the dialog's answer; true when BeginDoc confirmed it.
    bool Drucken(int seiten, std::optional<TSeitenwahl> antwort = TSeitenwahl{})
    {
        // std::nullopt plays a cancelled print dialog, and a default TSeitenwahl confirms it
        // without a page range.
        fenster.Antwort = antwort;
        druck.SetPreviewMode(false);
        druck.Setpagecount(seiten);
        // When BeginDoc is refused, neither Print nor EndDoc is called; the failure tests call
        // Print themselves to see that it still refuses.
        if (!druck.BeginDoc())
            return false;
        druck.Print();
        druck.EndDoc();
        return true;
    }

    TTempProgramFolder ordner;
    TTestDruckFenster fenster;
    QString pdf;
    std::unique_ptr<QPrinter> drucker;
    // Declared after drucker, so it is destroyed before the printer it was given.
    TMyPreview druck;
    QList<int> gemalt;
    // Optional page content for a test, called with the canvas and the page number starting at 1.
    std::function<void(TMyPreviewCanvas&, int)> seitenInhalt;
};

// A page with a heading, lines of text and a frame.
void Musterseite(TMyPreviewCanvas& c, int page, int seiten)
{
    // Coordinates are in the canvas's units; in centimetre mode 1000 is 10 mm, as the frame
    // measurements in the PDF test show.
    c.Font().setBold(true);
    c.Font().setPointSize(14);
    c.writeln(1000, 1000, QStringLiteral("Umlaufdruck für München"));
    c.Font().setBold(false);
    c.Font().setPointSize(10);
    // The page number in this text lets the PDF checks tell which page ended up on which sheet.
    c.writelnRight(QStringLiteral("Seite %1 von %2").arg(page).arg(seiten));
    c.writeln(1000, 2500, QStringLiteral("LH 400 FRA JFK 10:05 18:40 A346"));
    c.writeln(1000, c.WPosTop, QStringLiteral("Übernachtung: Grüße aus Köln"));
    c.SetBrush(Qt::NoBrush);
    c.SetPenWidth(12);
    // The frame spans 9 mm to 94 mm across and 23 mm to 50 mm down from the printable corner, and
    // the PDF test measures its two sides.
    c.Rectangle(900, 2300, 9400, 5000);
    c.SetPenWidth(2);
    // The rule at y 4500, i.e. 45 mm, lies below the 40 mm row the PDF test scans, so only the
    // frame's sides cross that row.
    c.Line(1000, 4500, 7000);
}

} // namespace

TEST_F(MyPreview, PrintsExactlyThePagesOfTheChosenRange)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    seitenInhalt = [](TMyPreviewCanvas& c, int page) { Musterseite(c, page, 10); };
    // Ten pages with the range 3 to 5: the dialog is still offered all ten pages, but only pages
    // 3, 4 and 5 are painted and they become the PDF's three sheets.
    ASSERT_TRUE(Drucken(10, TSeitenwahl{true, 3, 5}));
    EXPECT_EQ(fenster.DialogSeitenzahl, 10);
    EXPECT_EQ(druck.minpage(), 3);
    EXPECT_EQ(druck.maxpage(), 5);
    EXPECT_EQ(gemalt, (QList<int>{3, 4, 5}));
    EXPECT_EQ(PdfSeiten(pdf), 3);
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("Seite 3 von 10"))) << "no empty sheet in front";
    EXPECT_TRUE(PdfText(pdf, 3).contains(QStringLiteral("Seite 5 von 10")));
    // After EndDoc the engine no longer reports that it is printing.
    EXPECT_EQ(druck.printmode(), notprinting);
}

TEST_F(MyPreview, ARangeIsKeptWithinTheDocumentAndNoRangeMeansAllPages)
{
    // Each case pairs a dialog answer with the pages expected of a four-page document. A start of
    // 0 is raised to page 1, an end of 99 is cut to page 4, and no range means all pages.
    struct Fall {
        std::optional<TSeitenwahl> antwort;
        QList<int> seiten;
    } faelle[] = {
        {TSeitenwahl{}, {1, 2, 3, 4}},
        {TSeitenwahl{true, 0, 2}, {1, 2}},
        {TSeitenwahl{true, 3, 99}, {3, 4}},
        {TSeitenwahl{true, 4, 4}, {4}},
    };
    for (const Fall& f : faelle) {
        // The number of expected pages tells the cases apart in failure output.
        SCOPED_TRACE(f.seiten.size());
        // The log is cleared so each run is compared on its own.
        gemalt.clear();
        ASSERT_TRUE(Drucken(4, f.antwort));
        EXPECT_EQ(gemalt, f.seiten);
    }
}

TEST_F(MyPreview, CancelStopsAfterThePageBeingPrintedAndDropsTheJob)
{
    QPointer<TfPrintingQuery> dialog;
    QString texte;
    seitenInhalt = [&](TMyPreviewCanvas& c, int page) {
        c.writeln(1000, 1000, QStringLiteral("Seite %1").arg(page));
        TfPrintingQuery* d = Fortschrittsdialog();
        if (!d)
            return;
        dialog = d;
        // On the first page the test checks the dialog's state and collects its label texts, in
        // child order, for the comparison below.
        if (page == 1) {
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->windowModality(), Qt::ApplicationModal) << "no other window takes input meanwhile";
            EXPECT_EQ(d->lProgress()->text(), QStringLiteral("1"));
            EXPECT_EQ(d->lMax()->text(), QStringLiteral("5"));
            EXPECT_EQ(d->CancelBtn()->text(), QStringLiteral("Cancel Printing"));
            for (QLabel* l : d->findChildren<QLabel*>())
                texte += l->text() + QLatin1Char('|');
        }
        if (page == 2) {
            // The user clicks while page 2 is being drawn; the click arrives
            // with the next pending events.
            QPushButton* knopf = d->CancelBtn();
            // As a queued call the click is delivered only when the engine next processes events.
            // So page 2 is finished and page 3 is never painted.
            QMetaObject::invokeMethod(
                knopf, [knopf] { QTest::mouseClick(knopf, Qt::LeftButton); }, Qt::QueuedConnection);
        }
    };
    ASSERT_TRUE(Drucken(5));
    EXPECT_EQ(gemalt, (QList<int>{1, 2}));
    EXPECT_TRUE(druck.UserCancelledPrinting());
    // The labels read as "Printing Page 1 of 5", each one closed by a bar.
    EXPECT_EQ(texte, QStringLiteral("Printing Page |1|of|5|"));
    EXPECT_TRUE(dialog.isNull()) << "the progress dialog goes with the run";
    // Cancelling also drops the output file, not just the remaining pages.
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled job leaves no PDF file";
    // A cancel by the user is not a failure, so no message is shown.
    EXPECT_TRUE(ordner.Dialogs().Meldungen().isEmpty());
}

TEST_F(MyPreview, ASmallDocumentPrintedToPdfHoldsItsTexts)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    seitenInhalt = [](TMyPreviewCanvas& c, int page) { Musterseite(c, page, 2); };
    ASSERT_TRUE(Drucken(2));
    EXPECT_EQ(PdfSeiten(pdf), 2);
    const QString text = PdfText(pdf);
    for (const QString& erwartet :
         {QStringLiteral("Umlaufdruck für München"), QStringLiteral("Seite 1 von 2"), QStringLiteral("Seite 2 von 2"),
          QStringLiteral("LH 400 FRA JFK 10:05 18:40 A346"), QStringLiteral("Übernachtung: Grüße aus Köln")})
        EXPECT_TRUE(text.contains(erwartet)) << erwartet.toStdString() << " fehlt in:\n" << text.toStdString();

    // For a person to look at: the first page beside the test program.
    const QString png = QCoreApplication::applicationDirPath() + QStringLiteral("/Druckprobe");
    QFile::remove(png + QStringLiteral(".png"));
    // The first page is rendered at 100 dpi and also kept as a PNG beside the test program.
    const QImage bild = PdfBild(pdf, 100, png);
    ASSERT_FALSE(bild.isNull());
    EXPECT_NEAR(bild.width(), 827, 1);   // 210 mm at 100 dpi
    // Between the texts and the rule only the frame's sides cross the page:
    // 0.9 and 9.4 cm right of the printable corner, which is half an inch in.
    const double mm = 100 / 25.4;
    // The row lies 52.7 mm below the sheet's top edge, which at 100 dpi is about 207.5 pixels and
    // rounds to 207.
    const QList<double> seiten = StricheInZeile(bild, qRound((12.7 + 40) * mm));
    ASSERT_EQ(seiten.size(), 2);
    // The left side is expected at 21.7 mm, about 85.4 pixels, and the right side at 106.7 mm,
    // about 420.1 pixels.
    EXPECT_NEAR(seiten.at(0), (12.7 + 9) * mm, 1.5);
    EXPECT_NEAR(seiten.at(1), (12.7 + 94) * mm, 1.5);
}

TEST_F(MyPreview, ARectangleInCentimetreModeIs85By52MillimetresOnPaper)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    seitenInhalt = [](TMyPreviewCanvas& c, int) {
        c.SetBrush(Qt::NoBrush);
        // Pen width 24 is 0.24 mm, about 2.4 pixels at 254 dpi, so each side shows as one dark
        // run.
        c.SetPenWidth(24);
        c.Rectangle(1000, 1000, 9500, 6200);
    };
    ASSERT_TRUE(Drucken(1));
    // 254 dots per inch: 10 pixels per millimetre. The sheet's margin is 12.7 mm,
    // so the rectangle's left edge lies 22.7 mm from the sheet's edge.
    const QImage bild = PdfBild(pdf, 254, ordner.File(QStringLiteral("rechteck")));
    ASSERT_FALSE(bild.isNull());
    // Row 460 lies 46 mm down, between the top edge at 22.7 mm and the bottom at 74.7 mm, so only
    // the two vertical sides cross it. Column 600 (60 mm) likewise crosses only the top and the
    // bottom.
    const QList<double> waagerecht = StricheInZeile(bild, 460);
    const QList<double> senkrecht = StricheInSpalte(bild, 600);
    ASSERT_EQ(waagerecht.size(), 2);
    ASSERT_EQ(senkrecht.size(), 2);
    EXPECT_NEAR(waagerecht.at(0), 227, 2);
    // The 85 mm between the centres of the sides is 850 pixels, and the 52 mm height gives the 520
    // below.
    EXPECT_NEAR(waagerecht.at(1) - waagerecht.at(0), 850, 2);
    EXPECT_NEAR(senkrecht.at(0), 227, 2);
    EXPECT_NEAR(senkrecht.at(1) - senkrecht.at(0), 520, 2);
}

TEST_F(MyPreview, WithoutOffsetsATextAtZeroLandsOnTheCornerOfTheSheet)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    // With offsets off, canvas coordinate 0 is the corner of the sheet instead of the printable
    // corner.
    druck.SetIncOffset(false);
    int offsetx = 0;
    seitenInhalt = [&offsetx](TMyPreviewCanvas& c, int) {
        offsetx = c.offsetx;
        c.SetBrush(Qt::black);
        c.Rectangle(0, 0, 2000, 2000);
        c.TextOut(0, 2500, QStringLiteral("Ecke"));
    };
    ASSERT_TRUE(Drucken(1));
    EXPECT_EQ(offsetx, -1270) << "the half-inch margin, outside the printable area";
    const QImage bild = PdfBild(pdf, 254, ordner.File(QStringLiteral("ecke")));
    ASSERT_FALSE(bild.isNull());
    EXPECT_LT(qGray(bild.pixel(2, 2)), 128) << "partly in the unprintable margin";
    // The 20 mm square covers pixels 0 to 200 at 254 dpi, so pixel 197 lies just inside it and
    // pixel 203 just outside.
    EXPECT_LT(qGray(bild.pixel(197, 197)), 128);
    EXPECT_GT(qGray(bild.pixel(203, 100)), 128);
}

TEST_F(MyPreview, BothUnitsOnThePrinter)
{
    struct Fall {
        TMasEinheit einheit;
        int zoll;             // units per inch
        int breite, hoehe;    // printable area: 523 by 770 points
    } faelle[] = {
        {umCentimeter, 2540, 18450, 27164},
        {umInches, 1440, 10460, 15400},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zoll);
        // The page size is read right after the unit changes and before BeginDoc. The 523 points
        // are 523/72 inch, which is 18450 in units of 2540 per inch and 10460 in units of 1440.
        druck.SetMaseinheit(f.einheit);
        EXPECT_NEAR(druck.pagewidth(), f.breite, 2);
        EXPECT_NEAR(druck.pageheight(), f.hoehe, 2);
        fenster.Antwort = TSeitenwahl{};
        druck.SetPreviewMode(false);
        druck.Setpagecount(1);
        ASSERT_TRUE(druck.BeginDoc());
        const TMyPreviewCanvas* c = druck.DruckCanvas();
        ASSERT_NE(c, nullptr);
        // One inch converts to 1200 device units and half an inch to 600 in both units.
        EXPECT_EQ(c->ConvX(f.zoll), 1200);
        EXPECT_EQ(c->ConvY(f.zoll / 2), 600);
        EXPECT_EQ(c->ConvX(0), 0) << "the printer's own origin is the printable corner";
        EXPECT_NEAR(c->twipMaxX, f.breite, 2);
        EXPECT_NEAR(c->twipMaxY, f.hoehe, 2);
        // Each case finishes its run, so the next case starts a new document.
        druck.Print();
        druck.EndDoc();
    }
}

TEST_F(MyPreview, APdfFileThatCannotBeWrittenIsReportedAndNothingIsPrinted)
{
    // The path points into a subfolder the test does not create, so the PDF cannot be written.
    drucker->setOutputFileName(ordner.File(QStringLiteral("fehlt/druck.pdf")));
    EXPECT_FALSE(Drucken(2));
    EXPECT_TRUE(gemalt.isEmpty());
    // Exactly one message is expected, recorded by the folder's dialog script instead of being
    // shown.
    ASSERT_EQ(ordner.Dialogs().Calls().size(), 1);
    const TDialogScript::Call& meldung = ordner.Dialogs().Calls().at(0);
    EXPECT_EQ(meldung.Text, QStringLiteral("Die PDF-Datei \"%1\" kann nicht beschrieben werden. Es wurde nichts "
                                           "gedruckt.")
                                .arg(ordner.File(QStringLiteral("fehlt/druck.pdf"))));
    EXPECT_EQ(meldung.Titel, QStringLiteral("Drucken"));
    // As after a cancelled dialog: the caller neither prints nor ends.
    EXPECT_EQ(druck.printmode(), printing);
    // Print still refuses because BeginDoc did not succeed, and nothing gets painted.
    EXPECT_FALSE(druck.Print());
    EXPECT_TRUE(gemalt.isEmpty());
}

TEST_F(MyPreview, ACancelledPrintDialogPrintsNothing)
{
    // std::nullopt answers the print dialog with Cancel, and BeginDoc then reports failure.
    EXPECT_FALSE(Drucken(3, std::nullopt));
    EXPECT_EQ(fenster.DialogAufrufe, 1);
    EXPECT_EQ(druck.printmode(), printing);
    // No canvas exists for a run that never started.
    EXPECT_EQ(druck.DruckCanvas(), nullptr);
    EXPECT_FALSE(druck.Print());
    EXPECT_TRUE(gemalt.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
    // The next preview brings the mode back.
    Vorschau();
    EXPECT_EQ(druck.printmode(), notprinting);
}

TEST_F(MyPreview, PrintWithoutBeginDocSaysSo)
{
    // Without BeginDoc, Print shows one error message and paints nothing.
    EXPECT_FALSE(druck.Print());
    ASSERT_EQ(ordner.Dialogs().Calls().size(), 1);
    EXPECT_EQ(ordner.Dialogs().Calls().at(0).Text, QStringLiteral("You have not used BeginDoc to set up printing"));
    EXPECT_EQ(ordner.Dialogs().Calls().at(0).Titel, QStringLiteral("Error"));
    EXPECT_TRUE(gemalt.isEmpty());
}

TEST_F(MyPreview, ThePreviewWindowShowsThePagesAtFourZoomSteps)
{
    // Three pages give the page scroller the range 1 to 3.
    druck.Setpagecount(3);
    QPointer<TPrintPreview> offen;
    const bool ok = Vorschau([&](TPrintPreview& w) {
        offen = &w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Preview"));
        EXPECT_FALSE(w.bPrint()->isVisible());
        EXPECT_EQ(w.bQuit()->text(), QStringLiteral("&Schliessen"));
        EXPECT_EQ(w.lPageCount()->text(), QStringLiteral("3"));
        EXPECT_EQ(w.Scroll()->minimum(), 1);
        EXPECT_EQ(w.Scroll()->maximum(), 3);
        EXPECT_EQ(w.Scroll()->value(), 1);
        EXPECT_EQ(w.pos(), QPoint(0, 0));
        const QSize schirm = QGuiApplication::primaryScreen()->size();
        // The window sits at the top-left corner of the primary screen and is 3 pixels smaller
        // than the screen in each direction.
        EXPECT_EQ(w.size(), QSize(schirm.width() - 3, schirm.height() - 3));
        ASSERT_EQ(w.cbZoom()->count(), 4);
        EXPECT_EQ(w.cbZoom()->currentText(), QStringLiteral("50%"));
        EXPECT_EQ(gemalt, QList<int>{1}) << "the first page is painted when the window shows";
        // At 50% an A4 page is 595 by 842 pixels, its size in points; 100% doubles this to about
        // 1191 by 1684.
        EXPECT_EQ(w.Image1()->pixmap().size(), QSize(595, 842));

        // Index 0 is 100% and each further step is a quarter of the full size smaller; the label
        // must take the size of its pixmap at every step.
        const QSize groessen[] = {{1191, 1684}, {893, 1263}, {595, 842}, {298, 421}};
        const QString texte[] = {QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                                 QStringLiteral("25%")};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            w.cbZoom()->setCurrentIndex(i);
            EXPECT_EQ(w.cbZoom()->currentText(), texte[i]);
            const QSize s = w.Image1()->pixmap().size();
            EXPECT_NEAR(s.width(), groessen[i].width(), 1);
            EXPECT_NEAR(s.height(), groessen[i].height(), 1);
            EXPECT_EQ(w.Image1()->size(), s);
        }
        // A page narrower than the box stands in its middle.
        const int mitte = w.ScrollBox1()->viewport()->width() / 2;
        const QRect bild = w.Image1()->geometry();
        EXPECT_NEAR(bild.center().x(), mitte, 2);

        // Each move of the scroller paints exactly the page it reaches.
        gemalt.clear();
        w.Scroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);   // the arrow to the right
        EXPECT_EQ(w.Scroll()->value(), 2);
        EXPECT_EQ(gemalt, QList<int>{2});
        // Setting the value directly paints the page just as the arrow does.
        w.Scroll()->setValue(3);
        EXPECT_EQ(gemalt, (QList<int>{2, 3}));
    });
    EXPECT_FALSE(ok) << "only the hidden print button closes with OK";
    EXPECT_TRUE(offen.isNull()) << "EndDoc releases the window";
    EXPECT_EQ(druck.printmode(), notprinting);
    EXPECT_EQ(druck.PreviewWindow(), nullptr);
}

TEST_F(MyPreview, APreviewLeavesTheStoredMarginsAsTheyWere)
{
    // The stored settings are global, so the test keeps the old left and top margins and restores
    // them at the end.
    auto& d = Einstellungen().Druck;
    const int altLinks = d.RandLinks;
    const int altOben = d.RandOben;
    d.RandLinks = 1000;
    d.RandOben = 1000;
    // Margins of three quarters of an inch (19.05 mm) the printer cannot
    // reach: more than the stored 10 mm.
    drucker = PdfDrucker(pdf, 54);
    druck.SetPrinter(drucker.get());
    QList<QPoint> raender;
    seitenInhalt = [&raender](TMyPreviewCanvas& c, int) {
        // The margins actually drawn with are logged on each run, which shows whether a preview
        // changed what later runs get.
        const TRaender r = WirksameRaender(c, Einstellungen().Druck.RandLinks, Einstellungen().Druck.RandOben);
        raender << QPoint(r.Links, r.Oben);
        c.Rectangle(r.Links, r.Oben, r.Links + 8500, r.Oben + 5200);
    };
    druck.Setpagecount(1);
    Vorschau();
    Vorschau();
    ASSERT_TRUE(Drucken(1));
    EXPECT_EQ(d.RandLinks, 1000);
    EXPECT_EQ(d.RandOben, 1000);
    ASSERT_EQ(raender.size(), 3);
    // 1905 units is 19.05 mm, so the margin the printer cannot reach wins over the stored 10 mm.
    EXPECT_EQ(raender.at(0), QPoint(1905, 1905));
    EXPECT_EQ(raender.at(1), raender.at(0)) << "a second preview does not creep further";
    EXPECT_EQ(raender.at(2), raender.at(0)) << "paper gets what the preview showed";
    d.RandLinks = altLinks;
    d.RandOben = altOben;
}

TEST_F(MyPreview, PreviewAndPaperBreakTheirLinesInTheSamePlaces)
{
    // Words are set into lines 5 cm wide, measured on the surface.
    const QStringList woerter = QStringLiteral(
        "Der Umlauf beginnt mit dem Briefing in Frankfurt und führt über New York und Boston nach "
        "Washington zurück; die Crew bleibt zwei Nächte im Hotel am Flughafen und fliegt dann heim.")
                                    .split(QLatin1Char(' '));
    QList<QStringList> laeufe;
    // Each paint run breaks the words greedily. A word joins the current line unless the longer
    // line would measure more than 5000 units (5 cm), and every line takes at least one word.
    seitenInhalt = [&](TMyPreviewCanvas& c, int) {
        QStringList zeilen;
        QString zeile;
        for (const QString& wort : woerter) {
            const QString laenger = zeile.isEmpty() ? wort : zeile + QLatin1Char(' ') + wort;
            if (!zeile.isEmpty() && c.TextWidth(laenger) > 5000) {
                zeilen << zeile;
                zeile = wort;
            } else {
                zeile = laenger;
            }
        }
        zeilen << zeile;
        for (const QString& z : zeilen)
            c.writeln(1000, c.WPosTop, z);
        laeufe << zeilen;
    };
    druck.Setpagecount(1);
    // Switching to 100% and then to 25% paints the page twice more after the first paint at 50%.
    Vorschau([](TPrintPreview& w) {
        w.cbZoom()->setCurrentIndex(0);
        w.cbZoom()->setCurrentIndex(3);
    });
    ASSERT_TRUE(Drucken(1));
    ASSERT_EQ(laeufe.size(), 4);   // "50%" on showing, "100%", "25%", paper
    // More than four lines means the text really breaks.
    EXPECT_GT(laeufe.at(0).size(), 4);
    // Every later run, preview or paper, must break the text exactly as the first one did.
    for (int i = 1; i < laeufe.size(); ++i)
        EXPECT_EQ(laeufe.at(i), laeufe.at(0)) << "run " << i;
}
