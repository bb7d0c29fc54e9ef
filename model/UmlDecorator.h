#pragma once
// A rotation as a word, long for captions and hints, short for the roster
// chart's cells, by its duty type:
//
//   type 1   "Einsatz"     "Uml"
//   type 5   "Dienstlich"  the duty code of the first leg ("??" without legs)
//   type 7   "Teilzeit"    first leg "TZ123" -> "TZ12"; without a code "T"
//   type 10  the rotation number, "??"
//
// The short texts that show a duty code read the first leg of the first duty
// day, and so load a stored rotation's legs.

#include "model/BaseUmlObj.h"

#include <QString>

class TUmlDecorator {
public:
    TUmlDecorator() = delete;

    static QString TextLang(const TBaseUmlObj* aUml);
    static QString TextKurz(const TBaseUmlObj* aUml);
};
