// How the printed logbook sets its texts: a logbook of three and a half
// years with every column ticked, long registrations, carried-over hours in
// the ten thousands, crew names and remarks, on an A4 sheet upright and
// across. No two texts of a page touch, on paper (the PDF, read back with
// poppler as well) and in the preview at every zoom step; nothing runs past
// the printable area; the remark keeps a column worth the name; a leg without
// crew prints no lone comma.
#include "reports/Flugbuchdruck.h"

#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "model/Flugbuchitem.h"
#include "reports/MyPreview.h"
#include "reports/VorschauSeite.h"
#include "tests/reports/DruckTestHilfen.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime T(int h, int n) { return EncodeTime(h, n, 0, 0); }

const QString Bemerkung = QStringLiteral("Grosse Verspätung wegen Enteisung in FRA");

// Every box ticked.
TFlugbuchDruckAuswahl AlleSpalten()
{
    TFlugbuchDruckAuswahl w;
    w.Flug = w.Sim = w.Rest = w.DH = true;
    w.Plan = w.Ist = w.BZW = w.Landung = w.PIC = w.Bemerk = true;
    w.CPT = w.SFO = w.FO = w.PU = true;
    return w;
}

TFlugbuchZeile Zeile(TDateTime start, int minuten, int typ, const QString& flugNr)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = typ;
    f->SetFlugNr(flugNr);
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("JFK");
    f->Plan()->SetUTCStart(start);
    f->Plan()->SetUTCEnde(start + minuten / 1440.0);
    f->Ist()->SetUTCStart(start + 11 / 1440.0);
    f->Ist()->SetUTCEnde(start + (minuten + 11) / 1440.0);
    TFlugbuchZeile r;
    r.Tag = DateOf(start);
    r.Flug = std::move(f);
    return r;
}

// 01.07.2023 to 15.12.2026: long-haul legs with long registrations, every
// seventh a deadhead, every fifth an LVO landing; now and then a simulator,
// an unpaid leave and an emergency training; the last leg on the last day.
std::vector<TFlugbuchZeile> Logbuch()
{
    std::vector<TFlugbuchZeile> r;
    const TDateTime erster = D(2023, 7, 1);
    const TDateTime letzter = D(2026, 12, 15);
    const int n = 130;
    for (int i = 0; i < n; ++i) {
        const TDateTime tag = i + 1 == n ? letzter : erster + std::floor(i * (letzter - erster) / n);
        TFlugbuchZeile z;
        if (i % 11 == 5) {
            z = Zeile(tag, 1439, 12, QString());
        } else if (i % 13 == 6) {
            z = Zeile(tag + T(8, 0), 240, etSimulator, QStringLiteral("SIM320"));
            z.Flug->KZ = QStringLiteral("FFS-4");
        } else if (i % 17 == 7) {
            z = Zeile(tag + T(8, 0), 480, 4, QString());
        } else {
            z = Zeile(tag + T(10, 0), 671, etEinsatz, QStringLiteral("LH%1").arg(400 + i));
            z.Flug->KZ = i % 2 ? QStringLiteral("D-ABYP") : QStringLiteral("D-AIMM");
            z.Flug->DH = i % 7 == 3;
            z.Flug->Gelandet = z.Flug->DH ? 0 : 1;
            z.Flug->LVO = i % 5 == 0;
            z.Flug->PIC = z.Flug->DH ? 0 : 671;
        }
        if (i % 3 == 0)
            z.Flug->Bemerkung = Bemerkung;
        r.push_back(std::move(z));
    }
    return r;
}

QStringList VolleCrew(const TFlugbuchitem&)
{
    return {QStringLiteral("CP PAPADOPOULOS"), QStringLiteral("SFO BERGMANN"), QStringLiteral("FO MUSTERMANN"),
            QStringLiteral("PU SCHNEIDER-WEISS")};
}

// Two texts of one page that touch or come closer than luecke pixels on
// their line, and texts beyond the right edge, as readable lines.
QStringList Kollisionen(const std::vector<TTextFeld>& texte, int seite, double luecke, int rechterRand)
{
    QStringList r;
    std::vector<const TTextFeld*> feld;
    for (const TTextFeld& t : texte)
        if (t.Seite == seite && !t.Text.trimmed().isEmpty())
            feld.push_back(&t);
    auto text = [](const TTextFeld* t) {
        return QStringLiteral("\"%1\" (%2..%3, %4)").arg(t->Text).arg(t->Pixel.left()).arg(t->Pixel.right() + 1)
            .arg(t->Pixel.top());
    };
    for (size_t i = 0; i < feld.size(); ++i) {
        const QRect& a = feld[i]->Pixel;
        if (a.right() + 1 > rechterRand)
            r << QStringLiteral("Seite %1: %2 reicht über den Rand %3").arg(seite).arg(text(feld[i])).arg(rechterRand);
        for (size_t j = i + 1; j < feld.size(); ++j) {
            const QRect& b = feld[j]->Pixel;
            if (a.bottom() < b.top() || b.bottom() < a.top())
                continue;   // different lines
            const double abstand = a.left() <= b.left() ? b.left() - (a.right() + 1.0) : a.left() - (b.right() + 1.0);
            if (abstand < luecke)
                r << QStringLiteral("Seite %1: %2 und %3").arg(seite).arg(text(feld[i]), text(feld[j]));
        }
    }
    return r;
}

class FlugbuchdruckSatz : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& start = Einstellungen().Start;
        start = {};
        start.Flugstd = 13000;
        start.PIC = 9000;
        start.Landungen = 6400;
        start.LVO = 130;
        druck.Auswahl = AlleSpalten();
        druck.Von = D(2023, 7, 1);
        druck.Bis = D(2026, 12, 15);
        druck.CrewTexte = VolleCrew;
        druck.LadeFluege(Logbuch());
    }
    void TearDown() override { Einstellungen().Start = {}; }

    // Prints every page to a PDF in the orientation given and keeps what was drawn.
    QString Drucke(QPageLayout::Orientation lage, std::vector<TTextFeld>& texte, int& seiten, int& rand, int& mm)
    {
        const QString pdf = ordner.File(QStringLiteral("satz.pdf"));
        auto drucker = PdfDrucker(pdf);
        drucker->setPageOrientation(lage);
        TMyPreview vorschau;
        vorschau.SetPrinter(drucker.get());
        seiten = TFlugbuchDruck::Seitenzahl(static_cast<int>(druck.FlugList().size()),
                                            TFlugbuchDruck::ZeilenProSeite(vorschau.pageheight()));
        vorschau.SetOnPaint([&](TMyPreviewCanvas& c, int page) {
            druck.Seite(c, page, seiten, vorschau.pageheight(), vorschau.pagewidth());
        });
        vorschau.Setpagecount(seiten);
        vorschau.SetPreviewMode(false);
        if (!vorschau.BeginDoc())
            return {};
        TMyPreviewCanvas& c = *vorschau.DruckCanvas();
        c.SetMitschrift(&texte);
        rand = c.ConvX(c.twipMaxX);
        mm = c.ConvWidth(100);
        vorschau.Print();
        c.SetMitschrift(nullptr);
        vorschau.EndDoc();
        return pdf;
    }

    TTempProgramFolder ordner;
    TTestDruckFenster fenster;
    TFlugbuchDruck druck;
};

const struct TLage {
    const char* Name;
    QPageLayout::Orientation Lage;
} Lagen[] = {{"hoch", QPageLayout::Portrait}, {"quer", QPageLayout::Landscape}};

TEST_F(FlugbuchdruckSatz, NoTwoTextsOfAPageTouchOnPaper)
{
    for (const TLage& lage : Lagen) {
        SCOPED_TRACE(lage.Name);
        std::vector<TTextFeld> texte;
        int seiten = 0, rand = 0, mm = 0;
        const QString pdf = Drucke(lage.Lage, texte, seiten, rand, mm);
        ASSERT_FALSE(pdf.isEmpty());
        ASSERT_GE(seiten, 2);
        for (int s = 1; s <= seiten; ++s) {
            const QStringList k = Kollisionen(texte, s, mm, rand);
            EXPECT_TRUE(k.isEmpty()) << k.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The table ends at its rules: no text of a page runs past their right end
// (700 in from the printable edge), however long the remark; the columns of
// a first print with a crew name and the remarks.
TEST_F(FlugbuchdruckSatz, NothingRunsPastTheRightEndOfTheRules)
{
    druck.Auswahl = {};
    druck.Auswahl.CPT = druck.Auswahl.Bemerk = true;
    druck.CrewTexte = [](const TFlugbuchitem& f) { return VolleCrew(f).mid(0, 1); };
    std::vector<TFlugbuchZeile> zeilen = Logbuch();
    for (TFlugbuchZeile& z : zeilen)
        z.Flug->Bemerkung = Bemerkung + QStringLiteral(", danach Umleitung nach MUC und Rückflug am Abend");
    druck.LadeFluege(std::move(zeilen));
    for (const TLage& lage : Lagen) {
        SCOPED_TRACE(lage.Name);
        std::vector<TTextFeld> texte;
        int seiten = 0, rand = 0, mm = 0;
        ASSERT_FALSE(Drucke(lage.Lage, texte, seiten, rand, mm).isEmpty());
        const int regel = rand - 7 * mm + 1;   // a pixel for the rounding
        int bemerkungen = 0;
        for (const TTextFeld& t : texte) {
            bemerkungen += t.Text.startsWith(QStringLiteral("Grosse V")) ? 1 : 0;
            EXPECT_LE(t.Pixel.right() + 1, regel) << "Seite " << t.Seite << ": \"" << t.Text.toStdString() << "\"";
        }
        EXPECT_GT(bemerkungen, 5);
    }
}

// What poppler reads back from the PDF: no two words share a spot, and the
// sums stand apart from each other and from their labels.
TEST_F(FlugbuchdruckSatz, PopplerFindsNoOverlappingWords)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    for (const TLage& lage : Lagen) {
        SCOPED_TRACE(lage.Name);
        std::vector<TTextFeld> texte;
        int seiten = 0, rand = 0, mm = 0;
        const QString pdf = Drucke(lage.Lage, texte, seiten, rand, mm);
        ASSERT_FALSE(pdf.isEmpty());
        for (int s = 1; s <= seiten; ++s) {
            const TPdfSeite seite = PdfWoerter(pdf, s);
            ASSERT_FALSE(seite.Woerter.empty());
            for (size_t i = 0; i < seite.Woerter.size(); ++i) {
                const TPdfWort& a = seite.Woerter[i];
                for (size_t j = i + 1; j < seite.Woerter.size(); ++j) {
                    const TPdfWort& b = seite.Woerter[j];
                    const bool ueber = a.xMin < b.xMax - 0.1 && b.xMin < a.xMax - 0.1 && a.yMin < b.yMax - 0.1
                                    && b.yMin < a.yMax - 0.1;
                    EXPECT_FALSE(ueber) << "Seite " << s << ": " << a.Text.toStdString() << " / "
                                        << b.Text.toStdString();
                }
            }
            // Every word of the sums is a number or a label of its own.
            for (const TPdfWort& w : seite.Woerter) {
                if (w.yMin < seite.Hoehe - 36 - 60)
                    continue;
                static const QRegularExpression wort(
                    QStringLiteral("^([0-9]+(:[0-9]{2}|,[0-9]{2})?|Gesamt|Total|Seite-Gesamt)$"));
                EXPECT_TRUE(wort.match(w.Text).hasMatch()) << "Seite " << s << ": " << w.Text.toStdString();
            }
        }
    }
}

TEST_F(FlugbuchdruckSatz, NoTwoTextsOfAPageTouchInThePreviewAtAnyZoom)
{
    for (const TLage& lage : Lagen) {
        SCOPED_TRACE(lage.Name);
        auto drucker = PdfDrucker(ordner.File(QStringLiteral("nie.pdf")));
        drucker->setPageOrientation(lage.Lage);
        TMyPreview messen;
        messen.SetPrinter(drucker.get());
        const int breite = messen.pagewidth();
        const int hoehe = messen.pageheight();
        const int seiten = TFlugbuchDruck::Seitenzahl(static_cast<int>(druck.FlugList().size()),
                                                      TFlugbuchDruck::ZeilenProSeite(hoehe));
        TVorschauSeite vorschau;
        vorschau.PreCanvas().SetMaseinheit(umCentimeter);
        vorschau.SetBlatt(TBlattMasse::VonDrucker(*drucker));
        vorschau.SetPaintEvent([&](TMyPreviewCanvas& c, int page) { druck.Seite(c, page, seiten, hoehe, breite); });
        std::vector<TTextFeld> texte;
        vorschau.PreCanvas().SetMitschrift(&texte);
        for (int ppi : TVorschauSeite::ZoomDichten) {
            SCOPED_TRACE(ppi);
            vorschau.SetZoom(ppi);
            const TMyPreviewCanvas& c = vorschau.PreCanvas();
            // Half a millimetre, but the positions are whole pixels.
            const double luecke = std::max(c.ConvWidth(50) - 1, 0);
            for (int s = 1; s <= seiten; ++s) {
                texte.clear();
                vorschau.SetPageNumber(s);
                vorschau.Zeichnen();
                ASSERT_FALSE(texte.empty());
                const QStringList k = Kollisionen(texte, s, luecke, c.ConvX(c.twipMaxX) + 1);
                EXPECT_TRUE(k.isEmpty()) << k.join(QLatin1Char('\n')).toStdString();
            }
        }
        vorschau.PreCanvas().SetMitschrift(nullptr);
    }
}

// The remark keeps a column worth the name: upright with the columns a
// first print has, the crew names and the remarks it shows its first words;
// across the sheet with every column but one crew name it is printed whole.
// Its title stands whole either way.
TEST_F(FlugbuchdruckSatz, TheRemarkKeepsAColumnWorthTheName)
{
    TFlugbuchDruckAuswahl ersterDruck;
    ersterDruck.CPT = true;
    ersterDruck.Bemerk = true;
    TFlugbuchDruckAuswahl einName = AlleSpalten();
    einName.SFO = einName.FO = einName.PU = false;
    druck.CrewTexte = [](const TFlugbuchitem& f) { return VolleCrew(f).mid(0, 1); };
    const struct {
        const char* Name;
        QPageLayout::Orientation Lage;
        TFlugbuchDruckAuswahl Auswahl;
        double MindestCm;
        bool Ganz;
    } faelle[] = {{"hoch", QPageLayout::Portrait, ersterDruck, 1.5, false},
                  {"quer", QPageLayout::Landscape, einName, 5, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        druck.Auswahl = fall.Auswahl;
        druck.LadeFluege(Logbuch());
        std::vector<TTextFeld> texte;
        int seiten = 0, rand = 0, mm = 0;
        ASSERT_FALSE(Drucke(fall.Lage, texte, seiten, rand, mm).isEmpty());
        const TTextFeld* titel = nullptr;
        for (const TTextFeld& t : texte)
            if (t.Seite == 1 && t.Text.startsWith(QStringLiteral("Be")) && !titel)
                titel = &t;
        ASSERT_NE(titel, nullptr);
        EXPECT_EQ(titel->Text, QStringLiteral("Bemerkung"));
        EXPECT_GE(rand - titel->Pixel.left(), fall.MindestCm * 10 * mm);
        int bemerkungen = 0;
        for (const TTextFeld& t : texte) {
            if (t.Seite != 1 || t.Pixel.left() != titel->Pixel.left() || t.Text == titel->Text)
                continue;
            ++bemerkungen;
            if (fall.Ganz)
                EXPECT_EQ(t.Text, Bemerkung);
            else
                EXPECT_TRUE(t.Text.startsWith(QStringLiteral("Grosse V"))) << t.Text.toStdString();
        }
        EXPECT_GT(bemerkungen, 5);
    }
}

// A leg whose crew list has none of the checked members prints nothing in
// the crew column; one with some prints those alone, without empty places.
TEST_F(FlugbuchdruckSatz, ALegWithoutCrewPrintsNoLoneComma)
{
    druck.Auswahl = {};
    druck.Auswahl.BZW = false;
    druck.Auswahl.CPT = druck.Auswahl.SFO = druck.Auswahl.FO = druck.Auswahl.PU = true;
    druck.CrewTexte = [](const TFlugbuchitem& f) {
        if (f.FlugNr() == QStringLiteral("LH401"))
            return QStringList{QString(), QString(), QString(), QString()};
        return QStringList{QStringLiteral("CP MEIER"), QString(), QStringLiteral("FO BAUER"), QString()};
    };
    std::vector<TFlugbuchZeile> zeilen;
    zeilen.push_back(Zeile(D(2024, 3, 1) + T(8, 0), 60, etEinsatz, QStringLiteral("LH400")));
    zeilen.push_back(Zeile(D(2024, 3, 2) + T(8, 0), 60, etEinsatz, QStringLiteral("LH401")));
    druck.Von = D(2024, 3, 1);
    druck.Bis = D(2024, 3, 2);
    druck.LadeFluege(std::move(zeilen));
    std::vector<TTextFeld> texte;
    int seiten = 0, rand = 0, mm = 0;
    ASSERT_FALSE(Drucke(QPageLayout::Portrait, texte, seiten, rand, mm).isEmpty());
    QStringList crew;
    for (const TTextFeld& t : texte)
        if (t.Text.contains(QLatin1Char(',')) || t.Text.contains(QStringLiteral("MEIER")))
            crew << t.Text;
    EXPECT_EQ(crew, QStringList{QStringLiteral("CP MEIER, FO BAUER")});
}

} // namespace
