#pragma once
// One entry of the personal logbook (a row of table flugdat): a flown or
// deadheaded leg, a simulator or training duty, a ground duty, or a whole-day
// entry such as leave, sickness or a day off. Besides its stored fields it
// gives block and flight times, the report and post-flight times of the duty
// time rules, the long-haul and fast-route tests, the registration helpers,
// the duty-day membership and date correction, its share of a month, its
// caption, and the tagged segments of its remark.
//
// Company-, position- and date-dependent values read the current-profile
// values of this thread (core/Profil.h): select the profile of the leg's day
// with SetProfilDatum first. FindMuster does that itself and leaves it so.
//
// The remark holds free text and up to six tagged segments, each "Tag(value)":
//
//   Bemerkung     "Delay(93/15<6>41/5)<6>Hotel(Inn)<6>Nice trip"   (<6>: character 6)
//   Delay()       "93/15<6>41/5"       delay code "/" minutes, entries split by <6>
//   Hotel()       "Inn"
//   OnlyBemerkung() "Nice trip"
//   SetOnlyBemerkung("abc") -> "Delay(93/15<6>41/5)<6>Hotel(Inn)<6>abc"
//   SetHotel("Inn (Airport)") stores "Hotel(Inn [Airport])": a value ends at the first ")"
//
// Block time of a simulator duty snaps to 4:00 within 5 minutes:
//   type 3, Ist 08:00-11:56 UTC -> Flugzeit 4:00;  08:00-11:54 -> 3:54
//
// Report time (Briefingzeit), Lufthansa cockpit, home base FRA:
//   from FRA, A320 70 min (60 + 10);  long-haul from FRA 100;  from HAM 60;  deadhead from FRA 60
//
// Credit values, computed on every read with the current profile of this thread:
//   BLZ    block time in whole minutes / 60 (hours)
//   BLZ68  block time of the route in the BLZ68 table (day fraction), the
//          leg's own block time when the table has none
//   BZW    credited hours of BLZ;  LZW  credited hours of the planned duration
//   BZW68, LZW68  the same of BLZ68, but a flight never below its block time - 10 min
//
//   Lufthansa cockpit, flight 1:40 (100 min): short-flight factor
//     1.3 - 100 / 933.33 = 1.19285675, cut to 6 decimals 1.192856;
//     hours RoundKaufm(100 / 60) = 1.67;  BZW = 1.67 x 1.192856 cut to 5 decimals = 1.99206
//   the same leg of 4:40 (280 min and more): factor 1, BZW 4.67
//   deadhead: BZW halved (0 for a company code beginning with "C"), LZW 0
//   Lufthansa purser (short-haul factor 1.15), 2:00 short-haul: BZW 2.3
//   leave day 15.03.2016, LH cockpit: BZW RoundKaufm(71 / 30) = 2.37
//   flight of 2:00 on a route with BLZ68 1:30: BLZ68 1:30, BZW68 of 1:50

#include "model/Buchung.h"
#include "model/CrewList.h"
#include "model/Flug.h"

#include <QString>

#include <memory>

// Marks the telephone number in hotel texts; the hotel text shows a line break there.
inline const QString TelMarker = QStringLiteral("261\r]");
// Separates delay entries and follows every segment the free-text setter writes.
inline constexpr QChar BemerkungTrenner = QChar(6);

class TFlugbuchitem : public TFlug {
    Q_OBJECT
    Q_PROPERTY(int Typ MEMBER Typ NOTIFY Changed)
    Q_PROPERTY(QString Muster MEMBER Muster NOTIFY Changed)
    Q_PROPERTY(QString KZ MEMBER KZ NOTIFY Changed)
    Q_PROPERTY(QString AC MEMBER AC NOTIFY Changed)
    Q_PROPERTY(int Gelandet MEMBER Gelandet NOTIFY Changed)
    Q_PROPERTY(bool LVO MEMBER LVO NOTIFY Changed)
    Q_PROPERTY(int PIC MEMBER PIC NOTIFY Changed)
    Q_PROPERTY(QString Spesen MEMBER Spesen NOTIFY Changed)
    Q_PROPERTY(QString Bemerkung MEMBER Bemerkung NOTIFY Changed)
    Q_PROPERTY(QString umlnr MEMBER umlnr NOTIFY Changed)
    Q_PROPERTY(bool Schaetzen MEMBER Schaetzen NOTIFY Changed)
    Q_PROPERTY(TBuchung* Buchung READ Buchung NOTIFY Changed)
    Q_PROPERTY(TCrewList* CrewListe READ CrewListe NOTIFY Changed)

    Q_PROPERTY(QString Delay READ Delay WRITE SetDelay NOTIFY Changed)
    Q_PROPERTY(QString Hotel READ Hotel WRITE SetHotel NOTIFY Changed)
    Q_PROPERTY(QString CheckIn READ CheckIn WRITE SetCheckIn NOTIFY Changed)
    Q_PROPERTY(QString CheckOut READ CheckOut WRITE SetCheckOut NOTIFY Changed)
    Q_PROPERTY(QString Crewlink READ Crewlink WRITE SetCrewlink NOTIFY Changed)
    Q_PROPERTY(QString OnlyBemerkung READ OnlyBemerkung WRITE SetOnlyBemerkung NOTIFY Changed)
    Q_PROPERTY(QString FormatBuchung READ FormatBuchung NOTIFY Changed)
    Q_PROPERTY(QString FormatDelay READ FormatDelay NOTIFY Changed)

    Q_PROPERTY(double Flugzeit READ Flugzeit NOTIFY Changed)
    Q_PROPERTY(double FlugzeitGeschaetzt READ FlugzeitGeschaetzt NOTIFY Changed)
    Q_PROPERTY(double FlugzeitPlanned READ FlugzeitPlanned NOTIFY Changed)
    Q_PROPERTY(double MTVStart READ MTVStart NOTIFY Changed)
    Q_PROPERTY(double MTVEnde READ MTVEnde NOTIFY Changed)
    Q_PROPERTY(double LBAStart READ LBAStart NOTIFY Changed)
    Q_PROPERTY(double LBAEnde READ LBAEnde NOTIFY Changed)

    Q_PROPERTY(double BLZ READ BLZ NOTIFY Changed)
    Q_PROPERTY(double BLZ68 READ BLZ68 NOTIFY Changed)
    Q_PROPERTY(double BZW READ BZW NOTIFY Changed)
    Q_PROPERTY(double BZW68 READ BZW68 NOTIFY Changed)
    Q_PROPERTY(double LZW READ LZW NOTIFY Changed)
    Q_PROPERTY(double LZW68 READ LZW68 NOTIFY Changed)
public:
    // Type 0, an empty crew list and booking.
    explicit TFlugbuchitem(QObject* parent = nullptr);
    ~TFlugbuchitem() override;

    int Typ = 0;            // duty type (core/EinsatzTyp.h)
    QString Muster;         // aircraft type code, "A320", "B744"
    QString KZ;             // registration as entered; short forms allowed
    QString AC;             // aircraft text of a roster or crew source; not stored
    int Gelandet = 0;       // landings made on this leg
    bool LVO = false;       // low-visibility operation
    int PIC = 0;            // minutes as pilot in command
    QString Spesen;         // one-character allowance mark
    QString Bemerkung;      // free text and tagged segments
    QString umlnr;          // rotation number of the roster source
    bool Schaetzen = false; // credits from the estimated block time; not stored

    // The flight fields, and every logbook field (crew and booking copied
    // into this leg's own objects) when the source is a TFlugbuchitem.
    void Assign(const QObject* Source) override;

    // ---- remark segments
    QString Delay() const;
    void SetDelay(const QString& value);
    // The hotel text with line breaks ("<br>") before telephone, fax and e-mail.
    QString Hotel() const;
    // Brackets become square brackets, so that the value cannot end the segment.
    void SetHotel(const QString& value);
    QString CheckIn() const;
    void SetCheckIn(const QString& value);
    QString CheckOut() const;
    void SetCheckOut(const QString& value);
    QString Crewlink() const;
    void SetCrewlink(const QString& value);
    // The free text alone.
    QString OnlyBemerkung() const;
    // Replaces the free text and writes the segments in their fixed order before it.
    void SetOnlyBemerkung(const QString& value);
    // Takes over what the crew member may have typed into the remark of
    // aGespeichert, the stored leg an import merges this one into: its free
    // text in place of this leg's, and its booked figures. The other
    // segments (delay, hotel, check-in, check-out, crew link) stay this
    // leg's; a part aGespeichert has not leaves this leg's own.
    //   this leg    "CheckIn(07:30)<6>CP Meier"
    //   stored      "BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)<6>Hotel(Inn)<6>Zimmer 12"
    //   afterwards  "BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)<6>CheckIn(07:30)<6>Zimmer 12"
    void UebernimmGetipptes(const TFlugbuchitem& aGespeichert);

    // The leg's own booking, read afresh from the segment "BS(" on every call.
    TBuchung* Buchung() const;
    // Reads the figures from the raw text and stores the booking's own form in the remark.
    void SetBuchung(const QString& value);
    QString FormatBuchung() const;
    // One line per delay entry: minutes, " min. " and the code's text from the
    // common database (the bare code without one); entries without text are left out.
    QString FormatDelay() const;

    // The crew of the leg, owned; never nullptr.
    TCrewList* CrewListe() const;
    // The leg takes the list and frees the one it held; none gives an empty list.
    void SetCrewListe(std::unique_ptr<TCrewList> value);

    // ---- times (day fractions, UTC)
    // Block time: actual end - start of flight and training duties (types 1,
    // 14) and simulator duties (type 3, snapped to 4:00 within 5 minutes);
    // 0 for every other type and for layover and standby-at-airport rows.
    double Flugzeit() const;
    // The same, but the planned duration while no actual one is entered; 0
    // for a deadhead flight or training leg.
    double FlugzeitGeschaetzt() const;
    double FlugzeitPlanned() const;
    TDateTime MTVStart() const;   // planned UTC start
    TDateTime LBAStart() const;   // planned UTC start
    TDateTime MTVEnde() const;    // later of planned and actual UTC end
    TDateTime LBAEnde() const;    // later of planned and actual UTC end

    // Report time before the leg and post-flight time after it, by the company
    // of the current profile.
    Q_INVOKABLE double Briefingzeit() const;
    Q_INVOKABLE double Nacharbeitszeit() const;

    // ---- tests
    Q_INVOKABLE QString FormatCaption() const;
    Q_INVOKABLE bool isGanzerTag() const;
    Q_INVOKABLE bool isLangstrecke() const;
    // Whether an import must keep the row as it stands.
    Q_INVOKABLE bool isManuellBearbeitet() const;
    // A long-haul leg whose duty period exceeds both 11:50 and the fast-route
    // limit for one sector at its local departure time.
    Q_INVOKABLE bool isSchnellstrecke() const;
    // Always false: no value is defined for it.
    Q_INVOKABLE bool isVorschnellStrecke() const;

    // ---- months (counted in UTC; month 1 asked of a December leg is the next January)
    // Gelandet when the leg ends within the month, else 0.
    Q_INVOKABLE int LandungofMonth(int aM) const;
    Q_INVOKABLE double ZeitOfMonth(int aM, double aZeit) const;
    // The share 0..1 of the leg lying in the month; a whole-day entry counts
    // wholly in the month of its local start.
    double MonatsAnteil(int aM) const;

    // ---- registration, distance, duty day
    // Selects the profile of the planned UTC start date (which stays selected),
    // looks the registration up in the aircraft register of the common
    // database and stores the result, empty too, in Muster. Only for flight,
    // simulator and training rows and for layover and standby rows.
    QString FindMuster();
    // Great-circle distance Von - Nach in kilometres; nm gets nautical miles.
    double GetEntfernung(double& nm) const;
    // Whether the leg shares a duty day with the leg before it: compatible
    // types, neither a layover row, and fewer than 9 whole hours between.
    bool IsSameSchicht(const TFlugbuchitem* P) const;
    // Corrects the dates of a leg read with day-less times against the leg
    // before it (or none).
    void KorrigiereDatum(const TFlugbuchitem* P);

    // ---- credit values (read the current-profile values of this thread:
    // select the profile of the leg's day with SetProfilDatum first)
    // Block time in hours, whole minutes (the estimated one when Schaetzen
    // is set); flight, simulator and training rows only.
    double BLZ() const;
    // Day fraction. A BLZ68 table that cannot be read counts as one without
    // the route: the leg's block time, and a logged warning, never an exception.
    double BLZ68() const;
    double BZW() const;
    double BZW68() const;
    double LZW() const;
    double LZW68() const;
    // BLZ68 and BZW68 as with Schaetzen set to the given value, without
    // changing the leg: the statistics take the estimated figures of legs
    // that other readers may be showing at the same time.
    double BLZ68Mit(bool schaetzen) const;
    double BZW68Mit(bool schaetzen) const;
    // Credited hours of a time x (day fraction) by duty type and company,
    // cut toward zero to 5 decimals.
    double ToBZW(double x) const;
    double ToLZW(double x) const;
    // The fleet group of the BLZ68 table: 0 A319/A320/A321, 1 B737,
    // 2 A300/A310, 3 E190/E195, -1 none. The registration decides when it
    // has three characters or more ("D-AIBC", "AIBC" and "IBC" alike), then
    // the type of the leg, then the type of the profile.
    int GetMusterGruppe() const;

private:
    TBuchung* BuchungObjekt() const;
    // Made on first use: most legs of a rebuild never ask for their crew or
    // booking, and each is an object of its own.
    mutable std::unique_ptr<TCrewList> FCrewListe;
    mutable std::unique_ptr<TBuchung> FBuchung;
};

// "name(value)" followed by character 6; empty for an empty value.
QString TagSegment(const QString& value, const QString& name);
// A remark as a person reads it: its parts (parted by character 6) joined by
// "; ", empty parts left out. Every view, printout and text export shows a
// remark so; the stored text keeps its separators.
//   "Delay(93/60)<6>Pax medical<6>"  ->  "Delay(93/60); Pax medical"
QString Bemerkungsteile(const QString& bemerkung);
// Whole hours from L's current start to P's current end, cut toward zero
// (negative when L starts after P ends); 0 without P.
int StundenZwischen(const TFlugbuchitem* P, const TFlugbuchitem* L);
// The default start of a registration for the current profile: "D-AI" for an
// A3xx type, "D-AB" for a B7xx type, ...
QString KennzeichenPrefix(const QString& K);
// Completes a short registration with the prefix and inserts the dash:
// with type A320 "IBC", "BC", "AIBC" and "DAIBC" all become "D-AIBC".
void FormatKennzeichen(QString& K);
// The fast-route duty limit (day fraction) for n sectors by the time of day
// of t; limits of the bands belong to none and give 14:00.
double MaxFDZSchnellstrecke(int n, TDateTime t);
// Report times of the company rules (day fractions); 0 without a leg and for
// standby-at-airport and layover rows.
double BriefingLH(const TFlugbuchitem* aFlug);
double BriefingCargo(const TFlugbuchitem* aFlug);
double BriefingCondor(const TFlugbuchitem* aFlug);
double BriefingCityLine(const TFlugbuchitem* aFlug);

// Monthly credit basis in hours at the date D, by company and date band:
// 70 for Lufthansa cabin crew, the Condor and Germanwings rules, else the
// band of D (74.5 from 2018, 71 from 01.04.2015, ... 73 up to and including
// 01.04.2001 00:00, 75 after it).
double MonatsSollStunden(TDateTime D);
// Fixed credit hours of a ground duty (type 5) by its duty code in FlugNr:
// "MO..." on 01.08.2012 for LH cockpit RoundKaufm(72.93 / 20) = 3.65,
// on 01.08.2008 3.55; "MOD2" 0; "TV" 2.5; "PX" 5 ...
double DienstBZW(const TFlugbuchitem* aFlug);
double DienstLZW(const TFlugbuchitem* aFlug);
// Hours of x (whole minutes, rounded to two decimals); with the flag set a
// flight under 280 minutes is raised by the factor 1.3 - minutes / 933.33
// (cut to 6 decimals): 1.3 at 0 minutes, falling to 1.0 at 280.
double BZWKurve(bool flag, double x);
