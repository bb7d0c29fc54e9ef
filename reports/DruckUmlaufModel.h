#pragma once
// The rotation sheet: the printed plan of one rotation that the crew takes
// along. The rotation is laid out into boxes ("frames") of a fixed size,
// duty day by duty day: the date, the briefing or pick-up time, the flight
// duty and rest time of the collective agreement, one line per leg with the
// planned UTC times and blank lines for the actual ones, the layover days,
// and optionally the crew list of every leg. Frames fill a column downwards,
// then the columns to the right, then the next page.
//
// Units are hundredths of a millimetre (the print component's centimetre
// mode). With the defaults of [Druck] and a printable area of 20000 x 28500:
//
//   frame 8500 x 5200, first at (1000, 1000)
//   columns (20000 - 1000) div 8500 = 2
//   rows    5: the sixth frame would end at 1000 + 6 x 5200 = 32200 > 28500
//   page 2 starts again at (1000, 1000)
//
// Painting any page lays the whole rotation out from page 1 and draws only
// the frames of that page, so every frame lands on exactly one page and
// painting page 2 then page 1 draws what painting page 1 alone does.
//
// With [Druck] MitCrew the crew of every leg follows in frames of its own.
// The compact form (CrewCompact) leaves out a leg flown by the same crew as
// the leg before and passes over the layover days, so a rotation flown by
// one crew throughout shows its crew once, after the first leg.
//
// The margins come from the settings, but never closer to the sheet's edge
// than the printer can reach (WirksameRaender); the stored values stay as
// the user set them, however often the sheet is previewed.

#include "core/DateTime.h"
#include "core/ModelBase.h"
#include "reports/MyPreviewCanvas.h"

#include <QList>
#include <QPointer>
#include <QString>

class TBaseSchicht;
class TCrewList;
class TFlugbuchitem;
class TLBAFDZRZ;
class TMTVFDZRZ;
class TUmlObj;

// One frame of a layout: where it lies and on which page.
struct TUmlaufRahmen {
    int Seite = 1;
    int Spalte = 1;
    int Zeile = 1;
    TRechteck Rahmen;
};

class TDruckUmlaufModel : public TModelBase {
    Q_OBJECT
public:
    // Layout constants (hundredths of a millimetre).
    static constexpr int RahmenEinzug = 100;     // the border lies this far left of the text edge
    static constexpr int SpalteFDZ = 2000;       // FDZ, RZ and "Layover " from the frame's left edge
    static constexpr int SpalteBriefing = 5900;  // briefing and pick-up
    static constexpr int SchriftProbeRand = 2900;
    inline static const QString SchriftProbe = QStringLiteral("DHLH XXXX XXXX XX:XX XX:XX XXXX XXXX ");

    explicit TDruckUmlaufModel(QObject* parent = nullptr);
    ~TDruckUmlaufModel() override;

    // The rotation to lay out; not owned.
    void SetAktUmlauf(TUmlObj* value) { FAktUmlauf = value; }
    TUmlObj* AktUmlauf() const { return FAktUmlauf; }
    // The printable page width; also gives the columns per page.
    void Setpagewidth(int value);
    int pagewidth() const { return Fpagewidth; }
    int MaxSpalten() const { return FMaxSpalten; }
    // The surface of the page being painted; not owned.
    void SetprCanvas(TMyPreviewCanvas* value) { FprCanvas = value; }
    // The highest page the layouts reached; set to 0 before a new preview.
    int NeededPage() const { return FNeededPage; }
    void SetNeededPage(int value) { FNeededPage = value; }

    // Lays the rotation out from page 1 and draws the frames of the
    // surface's current page (aPage is that page). Nothing without a
    // rotation or a surface.
    void Druck(int aPage);

    // What the last Druck laid out: the frames in order, the font size of
    // the legs (S; the small size is S - 1) and the line height H.
    const QList<TUmlaufRahmen>& Rahmenliste() const { return FRahmenliste; }
    int Schriftgroesse() const { return FSchriftgroesse; }
    int Zeilenhoehe() const { return FZeilenhoehe; }

    // "-/-" without a birth date, else whole years of service (since the
    // seniority date) and of age at jetzt, a year counting 365.25 days: "12/45".
    static QString Jahrestext(TDateTime einstellung, TDateTime geburtstag, TDateTime jetzt);

private:
    bool AufSeite() const;
    void CalcRahmen();
    void NextRahmen();
    void CalcFontSize();
    void SetGroesse(int size);
    void SetFett(bool fett);
    void DruckSchicht(int i, TBaseSchicht* schicht, TMTVFDZRZ& mtv, TLBAFDZRZ& lba, int& x, int& y);
    // The leg line at (x, y); gives where it ended.
    int DruckFlug(int x, int y, TFlugbuchitem& flug);
    void DruckLinien(int x, int y);
    void DruckCrews();
    void DruckCrewliste(const TCrewList& crew, int& x, int& y);
    std::unique_ptr<TCrewList> GetCrewliste(TFlugbuchitem* vorher, TFlugbuchitem& flug, TFlugbuchitem* nachher);

    int FAktPage = 1;
    int FAktSpalte = 1;
    QPointer<TUmlObj> FAktUmlauf;
    int FAktZeile = 0;
    int FMaxSpalten = 0;
    int Fpagewidth = 0;
    TMyPreviewCanvas* FprCanvas = nullptr;
    TRechteck FRahmen;
    int FNeededPage = 0;

    // The values of the layout running now.
    int FRandLinks = 0;
    int FRandOben = 0;
    int FSchriftgroesse = 0;
    int FZeilenhoehe = 0;
    QList<TUmlaufRahmen> FRahmenliste;
};
