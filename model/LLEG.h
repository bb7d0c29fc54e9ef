#pragma once
// The leg log of one flown leg as the airline reports it: flight number,
// departure, day, off- and on-block times, registration, who landed, the
// landings and the low-visibility mark. A reader fills one record per file;
// PrepareFlug finds the stored logbook leg and writes the figures into it,
// and TDataPriv::LLEGInsFlugbuch stores that leg.
//
//   report  LH400 FRA, Datum 15.07.2019, Tag 3, OUT 09:12, IN 10:42, KZ "D-AIPA",
//           Landby FO, Gelandet 0
//   finds   the leg LH400 FRA of the duty day 03.07.2019
//   first officer of a flown leg:  Ist 09:12-10:42 UTC, KZ "PA", Gelandet 1, PIC kept
//   captain of the same leg:       Ist 09:12-10:42 UTC, KZ "PA", Gelandet 0, PIC 90
//   deadhead leg, or cabin crew:   Ist 09:12-10:42 UTC, KZ "D-AIPA", PIC 0, landings kept
//
// PrepareFlug reads the current-profile values selected at the call; it
// selects no profile itself. The finder the program passes
// (TDataPriv::LLEGFinder) selects the profile of the leg it finds.

#include "core/DateTime.h"
#include "model/Flugbuchitem.h"

#include <QString>

#include <functional>
#include <memory>

// Who made the landing; the readers give NV, FO or PIC. SFO gives no
// landing to anybody.
enum class TLandby { NV, FO, SFO, PIC };

// Finds the stored leg of a duty day (date, flight number, departure); a
// leg made for the caller, or nullptr. TDataPriv::TryLoadFlug is the one the
// program passes.
using TTryLoadFlugFunc =
    std::function<std::unique_ptr<TFlugbuchitem>(TDateTime aDatum, const QString& aFlugnr, const QString& aVon)>;

class TLLEG {
public:
    // No leg, the figures reset.
    TLLEG();
    ~TLLEG();
    TLLEG(const TLLEG&) = delete;
    TLLEG& operator=(const TLLEG&) = delete;

    QString FlugNr;                  // as the stored legs carry it
    QString Von;                     // departure, IATA code
    int Tag = 0;                     // day of the month of the flight; 0: not given
    TDateTime FlOUT = -1;            // off-block (UTC), time of day only; -1: not given
    TDateTime FlIN = -1;             // on-block (UTC), time of day only; -1: not given
    QString KZ;                      // registration as the reader delivers it
    TLandby Landby = TLandby::NV;
    int Gelandet = 0;                // above 0: landings made; below 0: none; 0: not given
    TDateTime Datum = 0;             // its year and month with Tag give the flight date; 0: not given
    bool LVO = false;                // low-visibility operation
    bool neu = false;                // a newer report form; only the readers use it

    // The leg PrepareFlug found; nullptr before. The record owns it.
    TFlugbuchitem* Flug() const { return FFlug.get(); }
    // Frees the leg held so far and takes the new one.
    void SetFlug(std::unique_ptr<TFlugbuchitem> value);

    // Clears the figures; the leg held stays.
    void Reset();
    // Flight number, Datum and Tag given, and Tag a day of Datum's month
    // (31 in a month of 30 days is no flight date).
    bool isOK() const;
    // The flight date: Datum's year and month with the day Tag; 0 unless isOK.
    TDateTime FlugDatum() const;
    // Finds the leg through the finder and writes the figures into it; true
    // when a leg was found. Nothing is called or changed unless isOK.
    bool PrepareFlug(const TTryLoadFlugFunc& aTryLoadFlug);

private:
    std::unique_ptr<TFlugbuchitem> FFlug;
};
