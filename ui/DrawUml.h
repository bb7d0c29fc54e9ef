#pragma once
// The painter of one rotation or duty (TUmlObj) on the Gantt grid: a bar over
// the rotation's local span in the colour of its duty type ([Farben] of the
// settings), a thin strip per duty day along the bar's bottom edge, the rest
// after the rotation as a line, the nightstop stations above the strips and,
// for duties that are no flights, a short label per duty day.
//
// The roster chart attaches one painter to each rotation's order
// (Additional) and lets it draw every bar of that order. In a 42-px row at
// 96 dpi a flight rotation's bar runs from 29 px to 4 px above the row's
// bottom; other duties are a strip of 5 px (simulator, emergency training,
// medical and standby 8 px) at the bottom; a row lower than 25 px gets nothing.
//
//   flight rotation 10.03. 06:00 - 12.03. 14:00 local, rest 12 h
//   bar   from the 06:00 point of 10.03. to the 14:00 point of 12.03.
//   rest  a black line at 80 % of the bar's height from 14:00 on 12.03. to
//         02:00 on 13.03. (the rest may run on into later days' columns)
//
//   leave (type 2) 14:00-18:00 UTC   shown over its whole local start day,
//                                    labelled "U" above each duty day
//
// A rotation that could not be planned (status 2) is filled with $377FFF and
// its texts are white. Drawing never raises: a failure while drawing the duty
// days ends that rotation's drawing.
//
// The statistics' day-of-month layout (rotation art 4) draws without the rest
// line and moves every duty day to January 2000 (same day and time), so
// that a row of 31 day columns shows any month.

#include "core/Basetime.h"
#include "core/Farben.h"
#include "model/FertAuft.h"
#include "ui/Gantt.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QFontMetrics;

class TBaseSchicht;
class TBelegt;
class TUmlObj;

// The span a painter displays (local views through TBasetime) with the rest
// after it and, once cut to a period, its length.
class TAnzeige : public TBasetime {
public:
    int UmlRZ = 0;          // seconds; 0 when the span was cut at its end
    double Umldauer = 0;    // seconds of the span plus UmlRZ (CutAnzeige only)
};

class TDrawUml : public TFAPAdditional {
public:
    // Keeps the rotation (not owned); the displayed span is its UTC span, the
    // whole local start day for an absence (IsFreiTyp).
    explicit TDrawUml(TUmlObj* aUml);
    ~TDrawUml() override;

    TUmlObj* UmlObj() const { return FUml; }
    void SetUmlObj(TUmlObj* value) { FUml = value; }
    TAnzeige& Anzeige() { return FAnzeige; }
    const TAnzeige& Anzeige() const { return FAnzeige; }
    // 0 normal, 2 could not be planned.
    int status = 0;

    // Clips the displayed span to the local period aStart..aEnde: an end
    // after aEnde becomes aEnde minus one second and drops the rest.
    void CutAnzeige(TDateTime aStart, TDateTime aEnde);

    // A text the painter writes: a night stop inside a flight rotation's bar
    // or the label of a duty day above another duty's strip.
    struct TBeschriftung {
        QString Text;
        QRect Rect;        // where it is written, as far as it can be seen
        int Schicht = 0;   // the index of its duty day
    };
    // The texts written for the cell, in the order of the duty days. Each is
    // centred as the chart's rules say; one that would run into the text
    // before it (the two night stops of two nights out at one station lie
    // less than a text's width apart) moves right beside it, a space
    // between, or is left out when the bar has no room for it there.
    std::vector<TBeschriftung> Beschriftungen(const TGantt* aGantt, int aCol, int aRow) const;
    // The font of those texts: the grid's at 10 points, plain.
    static QFont Schrift(const TGantt* aGantt);

    // Draws the rotation for the cell; Rect of the grid is not used.
    void DrawIt(TGantt* aGantt, int aCol, int aRow, const TRect& Rect, const TBelegt* Bel, int aTyp);

    // The bar for the cell (see the head of this file).
    TRect CalcRect(const TGantt* aGantt, int aCol, int aRow) const;
    // The x where the rest line ends; -1 when that day has no column.
    int RZxPos(const TGantt* aGantt, int aRow) const;

    // The colour of a duty type ([Farben]); type 1 is the skin's colour
    // (white without a skin), $377FFF for status 2.
    static TColor GetTypColor(int aTyp, int aStatus, bool aSkin = false, TColor aSkinFarbe = clWhite);
    // The colour of a duty day's strip: "Layover" for a layover day,
    // "Einsatz" for a flight day, else its type's colour.
    static TColor GetSchichtColor(const TBaseSchicht* aSchicht);
    // The label over a duty day of a duty that is no flight; empty for none.
    static QString Label(const TBaseSchicht* aSchicht);
    // Pixels of a size at 96 dpi on the grid's screen.
    static int Skaliert(const TGantt* aGantt, int px);

private:
    struct TFarben {
        QColor Brush;
        QColor Pen;
        QColor Font;
    };
    TFarben CanvasColors(const TGantt* aGantt) const;
    bool TagImMonat() const;
    TDateTime Verschoben(TDateTime t) const;
    bool GetSchichtX(const TGantt* g, int aRow, const TRect& bar, const TBaseSchicht* von, const TBaseSchicht* bis,
                     int& x1, int& x2) const;
    void DrawBalken(TGantt* g, int aRow, const TRect& bar, const TBelegt* Bel);
    void DrawRZ(TGantt* g, int aRow, const TRect& bar);
    void DrawSchichten(TGantt* g, int aCol, int aRow, const TRect& bar);
    void DrawSchicht(TGantt* g, int aRow, const TRect& bar, const TBaseSchicht* s);
    // Where the night stop of s (the night before next) or the label of s
    // goes by the rules alone; false when it is not written.
    bool NightstopRect(const TGantt* g, int aRow, const TRect& bar, const TBaseSchicht* s, const TBaseSchicht* next,
                       const QFontMetrics& fm, QString& text, QRect& r) const;
    bool LabelRect(const TGantt* g, int aRow, const TRect& bar, const QString& text, const TBaseSchicht* s,
                   const QFontMetrics& fm, QRect& r) const;
    void DrawNightstop(TGantt* g, const TRect& bar, const TBeschriftung& b);
    void DrawLabel(TGantt* g, const TBeschriftung& b);

    TUmlObj* FUml = nullptr;
    TAnzeige FAnzeige;
};
