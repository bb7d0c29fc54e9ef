#pragma once
// What the rotation sheet tests share: the program folder of the rotation
// tests with a Lufthansa profile, [Druck] at its defaults and put back
// afterwards, stored rotations with their crews, and a drawing surface of a
// known printable area that paints into an image.

#include "tests/model/UmlaufFixture.h"

#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "reports/MyPreviewCanvas.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <initializer_list>

namespace druckumlauftest {

using namespace umlauftest;

// A surface in centimetre mode on an image: printable area breite x hoehe,
// text measured as on a 600 dpi printer, drawn at dpi.
class TFlaeche {
public:
    explicit TFlaeche(int breite = 20000, int hoehe = 28500, int dpi = 50)
    {
        c.SetMaseinheit(umCentimeter);
        c.pixelsperinchprinter = 600;
        c.pixelsperinchdevice = dpi;
        c.twipX = c.twipY = dpi / 2540.0;
        c.twipMaxX = breite;
        c.twipMaxY = hoehe;
        bild = QImage(int(std::ceil(breite * c.twipX)) + 1, int(std::ceil(hoehe * c.twipY)) + 1,
                      QImage::Format_RGB32);
    }

    // Paints page on a white image through paint and gives the image.
    template<class Paint>
    QImage Seite(int page, Paint paint)
    {
        bild.fill(Qt::white);
        QPainter p(&bild);
        c.SetCanvas(&p);
        c.PageNumber = page;
        paint(c);
        c.SetCanvas(nullptr);
        return bild;
    }

    TMyPreviewCanvas c;
    QImage bild;
};

class UmlaufDruckTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        gespeichert = Einstellungen().Druck;
        Einstellungen().Druck = decltype(Einstellungen().Druck){};
        Eintrag(D(2010, 1, 1), "LH", "FRA", "FO", "B744");
        SetProfilDatum(D(2024, 6, 15));
    }
    void TearDown() override
    {
        Einstellungen().Druck = gespeichert;
        UmlaufTest::TearDown();
    }

    // Stores the legs and the rotation they make, as the rebuild does.
    void SpeichereUmlauf(std::initializer_list<TFlugbuchitem* (*)()> legs, const char* umlNr = "1")
    {
        for (auto leg : legs)
            Speichere(leg());
        TUmlObj uml;
        for (auto leg : legs)
            ASSERT_TRUE(uml.AddFlug(leg()));
        uml.Typ = etEinsatz;
        Abschliessen(uml);
        uml.UmlNr = QString::fromLatin1(umlNr);
        ASSERT_TRUE(uml.Speichern());
    }

    // A crew member on a flight (flight number, departure, UTC date).
    void Crew(const char* flugNr, const char* von, TDateTime tag, int position, const char* fkt, const char* pkNr,
              const char* name, const char* vorname, TDateTime geburtstag, TDateTime einstellung)
    {
        crew->InsertCrew(QString::fromLatin1(pkNr), QString::fromLatin1(vorname), QString::fromLatin1(name),
                         QString::fromLatin1(fkt), QStringLiteral("744"), geburtstag, einstellung, einstellung, 0);
        crew->InsertFlugCrew(QString::fromLatin1(flugNr), QString::fromLatin1(von), tag, QString::fromLatin1(fkt),
                             QString::fromLatin1(pkNr), QString(), QString(), position, QString());
    }

    decltype(Einstellungen().Druck) gespeichert;
};

// FRA-JFK on 10.06.2024 (summer time), a day at JFK, JFK-FRA on 12.06.
// back on 13.06. UTC; inside the dialog's range on 15.06.2024.
struct NewYork {
    static TFlugbuchitem* Hin() { return Flight("FRA", "JFK", DT(2024, 6, 10, 10, 0), 520, "LH400"); }
    static TFlugbuchitem* Lay() { return LayoverTag("JFK", D(2024, 6, 11)); }
    static TFlugbuchitem* Rueck() { return Flight("JFK", "FRA", DT(2024, 6, 12, 20, 0), 450, "LH401"); }
    static constexpr const char* Display = "10.06.2024 10:00:00 - FRA-JFK-JFK-FRA - 13.06.2024 03:30:00";
};

}   // namespace druckumlauftest
