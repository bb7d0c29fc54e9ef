#pragma once
// The pictures a tip of the day may show by name, drawn by the program:
// a tip writes <img src="umlauf.png"> and the tip window finds the picture
// here (the program folder is asked only for names that are not drawn).
//
//   geburtstagicon.jpg  a birthday cake      umlauf.png        a rotation's bars
//   Lay1/2/3.png        layover info pages   landung.png       a landing aircraft
//   hinweis.png         a notice panel       abanzeiten_3.png  block times
//   buchungszahlen.png  booking figures      calculator.png    a calculator
//   Datum_Frei_1.png    a day off            delay.png         a late clock
//
// Names match without regard to letter case.

#include <QImage>
#include <QStringList>

class TTipBilder {
public:
    TTipBilder() = delete;

    static QStringList Namen();
    // A null image for a name that is not drawn here.
    static QImage Bild(const QString& aName);
};
