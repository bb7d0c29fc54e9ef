#pragma once
// The windows the logbook grid opens that live in other units: the crew of a
// leg, the flight analysis and the aircraft-type dialog. Each unit puts its
// opener here when the program starts (or a test puts a stand-in); the grid
// asks only through these, so that it needs none of those windows to build.
// An opener not set yet tells the user "... noch nicht verfügbar".
//
//   FlugbuchOeffner().Crew = [](const TCrewOeffnen& c) { ... return 6; };
//   ... the grid's "Crew" on leg A:   result 6 next flight, 7 previous flight,
//                                      anything else ends the stepping

#include <QString>

#include <functional>

class QWidget;
class TFlugbuchitem;

// The legs around the one whose crew is shown.
struct TCrewOeffnen {
    TFlugbuchitem* VorFlug = nullptr;    // the leg before on the same duty day, or none
    TFlugbuchitem* Flug = nullptr;       // the leg shown
    TFlugbuchitem* NachFlug = nullptr;   // the next leg when it is a flight, or none
    QWidget* Owner = nullptr;
};

struct TFlugbuchOeffner {
    // Shows the crew window of the leg modally; its modal result.
    std::function<int(const TCrewOeffnen&)> Crew;
    // Shows the flight analysis of the leg modally.
    std::function<void(TFlugbuchitem* aFlug, QWidget* aOwner)> FlugAnalyse;
    // Opens the aircraft-type dialog preset with the type.
    std::function<void(const QString& aMuster, QWidget* aOwner)> MusterAnlegen;

    // The modal results of the crew window that step on.
    static constexpr int kNaechsterFlug = 6;
    static constexpr int kVorigerFlug = 7;
};

// The openers of the run.
TFlugbuchOeffner& FlugbuchOeffner();

// Tells the user that the window named is not part of this program yet.
void NochNichtVerfuegbar(const QString& aWas);
