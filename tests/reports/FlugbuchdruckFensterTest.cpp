// The printed logbook through the window "Flugbuch drucken" on a stored
// logbook with stored crews: the legs of the range's last day get their crew
// like every other day, and the preview shows the page (a picture of it is
// left in the build folder for a person to look at).
#include "reports/Fenster/Flugbuchdruckform.h"

#include "core/EinsatzTyp.h"
#include "reports/Fenster/PrintPreview.h"
#include "tests/reports/FlugbuchdruckformFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using namespace druckumlauftest;

class FlugbuchdruckFenster : public FlugbuchdruckformFixture {
protected:
    static TFlugbuchitem* Geflogen(TFlugbuchitem* f)
    {
        f->Ist()->SetUTCStart(f->Plan()->UTCStart());
        f->Ist()->SetUTCEnde(f->Plan()->UTCEnde());
        return f;
    }
    // "Drucken" with "Vorschau" unchecked: the preview is closed, the pages
    // go to the PDF; gives its text as pdftotext lays it out, line by line.
    QStringList Drucke()
    {
        form->PreviewCheckbox()->setChecked(false);
        QObject kontext;
        QTimer::singleShot(0, &kontext, [&] {
            if (auto* vorschau = qobject_cast<TPrintPreview*>(QApplication::activeModalWidget()))
                QTest::mouseClick(vorschau->bQuit(), Qt::LeftButton);
        });
        QTest::mouseClick(form->Druckbutton(), Qt::LeftButton);
        QStringList zeilen;
        for (const QString& z : PdfText(pdf).split(QLatin1Char('\n')))
            zeilen << z.simplified();
        return zeilen;
    }
    // The printed line that contains text, empty when there is none.
    static QString Zeile(const QStringList& zeilen, const QString& text)
    {
        for (const QString& z : zeilen)
            if (z.contains(text))
                return z;
        return {};
    }
};

// The window starts with the year up to today (15.06.2024); the last leg
// flies on that day.
TEST_F(FlugbuchdruckFenster, TheCrewOfTheRangesLastDayIsPrinted)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    Speichere(Geflogen(Flight("FRA", "MUC", DT(2024, 6, 14, 6, 0), 60, "LH100")));
    Speichere(Geflogen(Flight("MUC", "FRA", DT(2024, 6, 15, 17, 0), 60, "LH101")));
    Crew("LH100", "FRA", D(2024, 6, 14), 1, "CP", "K1", "VORTAG", "ERIK", D(1970, 1, 1), D(2000, 1, 1));
    Crew("LH101", "MUC", D(2024, 6, 15), 1, "CP", "K2", "LETZTERTAG", "OLE", D(1971, 1, 1), D(2001, 1, 1));
    form->CPTCheckbox()->setChecked(true);

    const QString text = Drucke().join(QLatin1Char('\n'));
    ASSERT_EQ(form->Druck().FlugList().size(), 2u);
    EXPECT_TRUE(text.contains(QStringLiteral("CP VORTAG"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CP LETZTERTAG"))) << text.toStdString();
}

// Every box ticked, a month of long-haul legs with crews and remarks; the
// preview at "75%" shows the whole sheet of the first page.
TEST_F(FlugbuchdruckFenster, ThePreviewShowsTheWholeFirstPage)
{
    for (int i = 0; i < 30; ++i) {
        const TDateTime tag = D(2024, 5, 15) + i;
        const QByteArray nr = QStringLiteral("LH%1").arg(400 + i % 2).toLatin1();
        TFlugbuchitem* f = Geflogen(Flight(i % 2 ? "JFK" : "FRA", i % 2 ? "FRA" : "JFK", tag + 10.0 / 24, 520, nr.constData()));
        f->KZ = i % 3 ? QStringLiteral("D-ABYP") : QStringLiteral("D-AIMM");
        f->Gelandet = 1;
        f->LVO = i % 4 == 0;
        f->PIC = 520;
        if (i % 2 == 0)
            f->Bemerkung = QStringLiteral("Grosse Verspätung wegen Enteisung");
        Speichere(f);
        Crew(nr.constData(), i % 2 ? "JFK" : "FRA", tag, 1, "CP", "K1", "PAPADOPOULOS", "NIKOS", D(1970, 1, 1),
             D(2000, 1, 1));
        Crew(nr.constData(), i % 2 ? "JFK" : "FRA", tag, 2, "FO", "K2", "MUSTERMANN", "MAX", D(1980, 1, 1),
             D(2010, 1, 1));
    }
    Einstellungen().Start.Flugstd = 13000;
    Einstellungen().Start.Landungen = 6400;
    Einstellungen().Start.LVO = 130;
    for (QCheckBox* b : form->findChildren<QCheckBox*>())
        b->setChecked(true);

    QImage bild;
    QSize seite;
    QObject kontext;
    QTimer::singleShot(0, &kontext, [&] {
        auto* vorschau = qobject_cast<TPrintPreview*>(QApplication::activeModalWidget());
        if (!vorschau)
            return;
        vorschau->cbZoom()->setCurrentIndex(1);
        vorschau->resize(vorschau->Image1()->pixmap().width() + 60, vorschau->Image1()->pixmap().height() + 90);
        QCoreApplication::processEvents();
        seite = vorschau->Image1()->pixmap().size();
        bild = vorschau->grab().toImage();
        QTest::mouseClick(vorschau->bQuit(), Qt::LeftButton);
    });
    QTest::mouseClick(form->Druckbutton(), Qt::LeftButton);
    Einstellungen().Start = {};

    ASSERT_FALSE(bild.isNull());
    // A4 at 108 pixels per inch.
    EXPECT_EQ(seite, QSize(893, 1263));
    EXPECT_GE(bild.width(), seite.width());
    EXPECT_GE(bild.height(), seite.height());
    const QString ziel = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ziel);
    EXPECT_TRUE(bild.save(ziel + QStringLiteral("/FlugbuchdruckVorschau.png")));
}

// A day off and a reserve day stand under their own local day, as the
// logbook, the roster and the calendar show them (in UTC they start the
// evening before), without the clock times the logbook does not show
// either; a flight keeps its UTC day.
TEST_F(FlugbuchdruckFenster, AWholeDayStandsUnderItsOwnLocalDay)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    Speichere(GanzerTag(etOff, D(2024, 6, 2), "OFF"));
    Speichere(GanzerTag(etReserve, D(2024, 6, 5), "RES"));
    Speichere(Geflogen(Flight("FRA", "JFK", DT(2024, 6, 3, 22, 30), 500, "LH400")));
    form->Restcheckbox()->setChecked(true);
    form->PlanCheckbox()->setChecked(true);

    const QStringList zeilen = Drucke();
    ASSERT_EQ(form->Druck().FlugList().size(), 3u);
    const QString off = Zeile(zeilen, QStringLiteral("OFF"));
    EXPECT_TRUE(off.startsWith(QStringLiteral("02.06.2024 OFF"))) << off.toStdString();
    EXPECT_FALSE(off.contains(QLatin1Char(':'))) << off.toStdString();
    const QString res = Zeile(zeilen, QStringLiteral("05.06.2024"));
    EXPECT_FALSE(res.isEmpty()) << zeilen.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(res.contains(QLatin1Char(':'))) << res.toStdString();
    EXPECT_TRUE(Zeile(zeilen, QStringLiteral("04.06.2024")).isEmpty());
    EXPECT_TRUE(Zeile(zeilen, QStringLiteral("LH400")).startsWith(QStringLiteral("03.06.2024 LH400 FRA 22:30")));
}

// A remark's parts (parted by character 6 in the logbook) read joined by
// "; "; two captains of a simulator session are parted by "; " as well.
TEST_F(FlugbuchdruckFenster, RemarkPartsAndCrewNamesReadApart)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    TFlugbuchitem* f = Geflogen(Flight("FRA", "MUC", DT(2024, 6, 3, 6, 0), 60, "LH100"));
    f->Bemerkung = QStringLiteral("Pax medical") + BemerkungTrenner + QStringLiteral("Wetter MUC") + BemerkungTrenner;
    Speichere(f);
    TFlugbuchitem* sim = Flight("FRA", "FRA", DT(2024, 6, 4, 8, 0), 240, "SIM320");
    sim->Typ = etSimulator;
    Speichere(sim);
    Crew("SIM320", "FRA", D(2024, 6, 4), 1, "CC", "K1", "BRANDT", "UWE", D(1965, 1, 1), D(1990, 1, 1));
    Crew("SIM320", "FRA", D(2024, 6, 4), 2, "CP", "K2", "LORENZ", "ANJA", D(1975, 1, 1), D(2000, 1, 1));
    form->BemerkCheckbox()->setChecked(true);
    form->CPTCheckbox()->setChecked(true);
    drucker->setPageOrientation(QPageLayout::Landscape);   // room for the whole remark

    const QStringList zeilen = Drucke();
    const QString leg = Zeile(zeilen, QStringLiteral("LH100"));
    EXPECT_TRUE(leg.contains(QStringLiteral("Pax medical; Wetter MUC"))) << leg.toStdString();
    const QString simZeile = Zeile(zeilen, QStringLiteral("SIM320"));
    EXPECT_TRUE(simZeile.contains(QStringLiteral("CC BRANDT; CP LORENZ"))) << simZeile.toStdString();
}

} // namespace
