/*
 * Draws one rotation as a bar in a Gantt row: the bar itself, a rest line after it, a strip for
 * each duty day, and texts. Flight rotations show night stops between duty days; other types show
 * a short type label above each day. CalcRect and RZxPos read the local display span, which
 * CutAnzeige sets (the constructor also sets it for free types). DrawIt is the entry point: it
 * computes the bar, paints the bar and rest line through DrawBalken, then calls DrawSchichten.
 * DrawSchichten pairs each duty day with the texts from Beschriftungen, which are placed left to
 * right so that none overlaps the one before. Colours come from the settings, or from the skin
 * while a style sheet is set.
 */
#include "ui/DrawUml.h"

#include "Framework/SkinFarben.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "model/BelList.h"
#include "model/Flugbuchitem.h"
#include "model/UmlObj.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <limits>
#include <exception>

namespace {

int Rund(double v)
{
    // Uses the current rounding mode, by default to nearest with ties to even: 2.5 gives 2.
    return int(std::nearbyint(v));
}

// A skin is a style sheet of the application; without one the grid keeps
// the program's own colours.
bool SkinAktiv()
{
    return qApp && !qApp->styleSheet().isEmpty();
}

QString FlugNrAnfang(const TBaseSchicht* s, int n)
{
    const TFlugbuchitem* f = s ? s->FirstFlug() : nullptr;
    // Returns empty when there is no duty day or no first flight; otherwise the first n characters
    // of the flight number.
    return f ? f->FlugNr().left(n) : QString();
}

}   // namespace

TDrawUml::TDrawUml(TUmlObj* aUml) : FUml(aUml)
{
    if (!aUml)
        return;
    FAnzeige.SetUTCStart(aUml->Datum()->UTCStart());
    FAnzeige.SetUTCEnde(aUml->Datum()->UTCEnde());
    // Free types cover the whole local day, from midnight of the start day to the next midnight.
    if (IsFreiTyp(aUml->Typ)) {
        const TDateTime tag = DateOf(aUml->Datum()->LTStart());
        FAnzeige.SetLTStart(tag);
        FAnzeige.SetLTEnde(tag + 1);
    }
}

TDrawUml::~TDrawUml() = default;

void TDrawUml::CutAnzeige(TDateTime aStart, TDateTime aEnde)
{
    if (!FUml)
        return;
    TDateTime start = FUml->Datum()->LTStart();
    TDateTime ende = FUml->Datum()->LTEnde();
    FAnzeige.UmlRZ = FUml->UmlRZ;
    // The span is clipped to the visible range. If the end lies past it, the end becomes one
    // second before aEnde and the rest is dropped, so no rest line is drawn past the range.
    if (start < aStart)
        start = aStart;
    if (ende > aEnde) {
        ende = aEnde - 1.0 / 86400;
        FAnzeige.UmlRZ = 0;
    }
    FAnzeige.SetLTStart(start);
    FAnzeige.SetLTEnde(ende);
    FAnzeige.Umldauer = 0;
    // Umldauer is in seconds plus rest: 10:00 to 18:30 with 43200 of rest gives 30600 + 43200 =
    // 73800. If the start lies after the end, it stays 0.
    if (start <= ende)
        FAnzeige.Umldauer = (ende - start) * 86400 + FAnzeige.UmlRZ;
}

// ---------------------------------------------------------------- colours

TColor TDrawUml::GetTypColor(int aTyp, int aStatus, bool aSkin, TColor aSkinFarbe)
{
    const auto& f = Einstellungen().Farben;
    switch (aTyp) {
    case etEinsatz:
        // A flight rotation with status 2 gets a fixed fill and a white font (see CanvasColors).
        // Other flight rotations use the skin colour or white.
        if (aStatus == 2)
            return 0x377FFF;
        return aSkin ? aSkinFarbe : clWhite;
    case etUrlaub:
    case etSonderurlaub: return f.Urlaub;
    case etSimulator:
    case etAusbildung: return f.Sim;
    case etEmergency: return f.EM;
    case etDienstlich: return f.DP;
    case etOff:
    case etOrtstag: return f.OFF;
    case etTeilzeit: return f.Teilzeit;
    case etMedical: return f.MED;
    case etKrank: return f.Krank;
    case etUnbezUrlaub:
    case etKurzarbeit: return f.UBUrlaub;
    case etReserve: return f.SB;
    default: return f.Sonstiges;
    }
}

TColor TDrawUml::GetSchichtColor(const TBaseSchicht* aSchicht)
{
    if (!aSchicht)
        return Einstellungen().Farben.Sonstiges;
    // Layover is checked before the type, so a layover day always gets the layover colour.
    if (aSchicht->Layover())
        return Einstellungen().Farben.Layover;
    const int typ = aSchicht->GetTyp();
    // Flight duty days take the settings' Einsatz colour rather than GetTypColor, which would give
    // white or the skin colour.
    if (typ == etEinsatz)
        return Einstellungen().Farben.Einsatz;
    return GetTypColor(typ, 0);
}

TDrawUml::TFarben TDrawUml::CanvasColors(const TGantt* aGantt) const
{
    const int typ = FUml ? FUml->Typ : etKeiner;
    const bool skin = SkinAktiv();
    const TColor skinFarbe = skin ? QColorToWinColor(TSkinFarben::Von(aGantt).Global) : clWhite;
    TFarben f;
    f.Brush = WinColorToQColor(GetTypColor(typ, status, skin, skinFarbe));
    // Flight rotations get a black outline; every other type is outlined in its fill colour.
    f.Pen = typ == etEinsatz ? QColor(Qt::black) : f.Brush;
    f.Font = typ == etEinsatz && status == 2 ? QColor(Qt::white) : QColor(Qt::black);
    return f;
}

QString TDrawUml::Label(const TBaseSchicht* s)
{
    if (!s)
        return QString();
    // Falls back to the fixed word when the flight number gives no text.
    const auto oder = [](const QString& text, const char* ersatz) {
        return text.isEmpty() ? QString::fromLatin1(ersatz) : text;
    };
    switch (s->GetTyp()) {
    case etUrlaub: return QStringLiteral("U");
    case etSimulator: return QStringLiteral("Sim");
    case etEmergency: return QStringLiteral("EM");
    case etDienstlich: return FlugNrAnfang(s, 2);
    case etOff: return QStringLiteral("OFF");
    case etTeilzeit:
    case etKurzarbeit: return oder(FlugNrAnfang(s, 4), "T");
    case etMedical: return QStringLiteral("Med");
    case etSonstiges:
    case etReserve: return FlugNrAnfang(s, 2);
    case etKrank: return QStringLiteral("K");
    case etUnbezUrlaub: return oder(FlugNrAnfang(s, 4), "UbU");
    case etAusbildung: return QStringLiteral("Ausb");
    case etSonderurlaub: return oder(FlugNrAnfang(s, 4), "SoU");
    case etOrtstag: return QStringLiteral("frei");
    default: return QString();
    }
}

int TDrawUml::Skaliert(const TGantt* aGantt, int px)
{
    const int dpi = aGantt ? aGantt->Dpi() : 96;
    // Scales from 96 dpi with integer division: 25 px at 144 dpi is 37.
    return px * dpi / 96;
}

// ---------------------------------------------------------------- geometry

bool TDrawUml::TagImMonat() const
{
    return FUml && FUml->art == 4;
}

TDateTime TDrawUml::Verschoben(TDateTime t) const
{
    if (!TagImMonat())
        return t;
    // Moves a time to the same day of the month in January 2000, keeping the time of day: the 17th
    // at 14:00 becomes 17 Jan 2000 14:00.
    return EncodeDate(2000, 1, DayOfTheMonth(t)) + TimeOf(t);
}

TRect TDrawUml::CalcRect(const TGantt* g, int aCol, int aRow) const
{
    const TRect cell = g->CellRect(aCol, aRow);
    TRect r = cell;
    const int typ = FUml ? FUml->Typ : etKeiner;
    // A flight bar is 25 scaled pixels high and ends 4 pixels above the cell bottom. Simulator,
    // emergency, medical and reserve bars are an 8-pixel strip at the bottom; all other types a
    // 5-pixel strip.
    switch (typ) {
    case etEinsatz:
        r.Bottom = cell.Bottom - 4;
        r.Top = r.Bottom - Skaliert(g, 25);
        break;
    case etSimulator:
    case etEmergency:
    case etMedical:
    case etReserve: r.Top = cell.Bottom - 8; break;
    default: r.Top = cell.Bottom - 5; break;
    }
    const TDateTime start = FAnzeige.LTStart();
    const int startTag = int(std::floor(start));
    const int startCol = g->GetDateCol(startTag);
    // A start before the first shown column puts the bar's left at that column's left edge.
    // Otherwise a negative x keeps the cell's own left.
    if (startCol < g->LeftCol()) {
        r.Left = g->CellRect(g->LeftCol(), aRow).Left;
    } else {
        const int x = g->getXpos(aRow, startTag, Rund((start - startTag) * 86400));
        if (x >= 0)
            r.Left = x;
    }
    const TDateTime ende = FAnzeige.LTEnde();
    const int endTag = int(std::floor(ende));
    // If the end has no position (negative x), the bar keeps the cell's right edge.
    const int x = g->getXpos(aRow, endTag, Rund((ende - endTag) * 86400));
    if (x >= 0)
        r.Right = x;
    return r;
}

int TDrawUml::RZxPos(const TGantt* g, int aRow) const
{
    const TDateTime ende = FAnzeige.LTEnde();
    int tag = int(std::floor(ende));
    // sek counts seconds from midnight of the end day, plus the rest. An end at 18:30 (66600) plus
    // 43200 of rest gives 109800, which becomes 23400 (06:30) on the next day, but only if that
    // day has a column.
    int sek = Rund((ende - tag) * 86400 + (FUml ? FUml->UmlRZ : 0));
    // A rest reaching into later days ends in their columns; columns need
    // not be contiguous, nor do grid lines make whole days of pixels.
    while (sek > 86400 && g->GetDateCol(tag + 1) >= 1) {
        sek -= 86400;
        ++tag;
    }
    return g->getXpos(aRow, tag, sek);
}

bool TDrawUml::GetSchichtX(const TGantt* g, int aRow, const TRect& bar, const TBaseSchicht* von,
                           const TBaseSchicht* bis, int& x1, int& x2) const
{
    x1 = g->getXpos(aRow, Verschoben(von->Datum()->LTStart()));
    x2 = g->getXpos(aRow, Verschoben(bis->Datum()->LTEnde()));
    // An end with no position on screen gives no x. In day-in-month mode both ends must also lie
    // inside the bar.
    if (x2 <= 0)
        return false;
    if (TagImMonat())
        return x1 >= bar.Left && x1 <= bar.Right && x2 >= bar.Left && x2 <= bar.Right;
    return true;
}

// ---------------------------------------------------------------- drawing

QFont TDrawUml::Schrift(const TGantt* aGantt)
{
    QFont font = aGantt ? aGantt->font() : QApplication::font();
    font.setPointSize(10);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

bool TDrawUml::NightstopRect(const TGantt* g, int aRow, const TRect& bar, const TBaseSchicht* s,
                             const TBaseSchicht* next, const QFontMetrics& fm, QString& text, QRect& r) const
{
    int x1 = 0;
    int x2 = 0;
    if (!GetSchichtX(g, aRow, bar, s, next, x1, x2))
        return false;
    text = s->Nightstop();
    if (text.isEmpty())
        return false;
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // A negative x stands for the matching bar edge.
    const int a = x1 < 0 ? bar.Left : x1;
    const int b = x2 < 0 ? bar.Right : x2;
    // The text is centred between this day's start and the next day's end. If it starts left of
    // the bar, it is moved to bar.Left + 1 when it still fits, and dropped otherwise.
    int x = a + (b - a - tw) / 2;
    if (x < bar.Left && x + (bar.Left - x + 1) + tw <= bar.Right)
        x += bar.Left - x + 1;
    if (x < bar.Left)
        return false;
    r = QRect(x, bar.Top + 2, tw, th + 2);
    return true;
}

bool TDrawUml::LabelRect(const TGantt* g, int aRow, const TRect& bar, const QString& text, const TBaseSchicht* s,
                         const QFontMetrics& fm, QRect& r) const
{
    const TDateTime von = Verschoben(s->Datum()->LTStart());
    const TDateTime bis = Verschoben(s->Datum()->LTEnde());
    // In day-in-month mode, a day whose mapped start lies after its mapped end is skipped, for
    // example one that runs from the 31st into the 1st.
    if (TagImMonat() && von > bis)
        return false;
    const int x1 = g->getXpos(aRow, von);
    const int x2 = g->getXpos(aRow, bis);
    // Both positions at -1 means the day is not on screen at all.
    if (x1 == -1 && x2 == -1)
        return false;
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // A duty begun before the first day shown has only its tail in view.
    // Its label goes there only when it fits: pushed to the left edge it was
    // written over the first day's own label ("OD" over "OFF").
    const int sichtbarBis = x2 < 0 ? bar.Right : x2;
    if (x1 < bar.Left && sichtbarBis - bar.Left < tw + 1)
        return false;
    int x = x1 + (x2 - x1 - tw) / 2;
    if (x < bar.Left)
        x = bar.Left + 1;
    // The label sits above the bar, 5 pixels clear of its top.
    r = QRect(x, bar.Top - th - 5, tw, th);
    return true;
}

std::vector<TDrawUml::TBeschriftung> TDrawUml::Beschriftungen(const TGantt* g, int aCol, int aRow) const
{
    std::vector<TBeschriftung> texte;
    if (!g || !FUml)
        return texte;
    const TRect bar = CalcRect(g, aCol, aRow);
    const QFontMetrics fm(Schrift(g));
    // Texts are kept at least one space width apart.
    const int abstand = fm.horizontalAdvance(QLatin1Char(' '));
    const bool flug = FUml->Typ == etEinsatz;
    // The first x right of the last text kept, a space beside it.
    int frei = std::numeric_limits<int>::min();
    try {
        const TSchichtList* liste = FUml->SchichtList();
        const int n = liste ? liste->Count() : 0;
        for (int i = 0; i < n; ++i) {
            const TBaseSchicht* s = FUml->GetSchicht(i);
            if (!s)
                continue;
            const TBaseSchicht* next = i + 1 < n ? FUml->GetSchicht(i + 1) : nullptr;
            TBeschriftung b;
            b.Schicht = i;
            if (flug) {
                // Flight rotations get a night stop only between a day and the next, so the last
                // day has none.
                if (!next || !NightstopRect(g, aRow, bar, s, next, fm, b.Text, b.Rect))
                    continue;
            } else {
                b.Text = Label(s);
                if (b.Text.isEmpty() || !LabelRect(g, aRow, bar, b.Text, s, fm, b.Rect))
                    continue;
            }
            // A text that overlaps the previous one moves right to frei. If the previous one ends
            // at 120 with a 4-pixel space, a 30-wide text at 110 moves to 124; it is dropped if
            // 154 lies past bar.Right.
            if (b.Rect.left() < frei) {
                b.Rect.moveLeft(frei);
                if (b.Rect.left() + b.Rect.width() > bar.Right)
                    continue;
            }
            // Night stops are cut to the bar; if nothing is left, the text is skipped.
            if (flug)
                b.Rect &= bar.ToQRect();
            if (b.Rect.isEmpty())
                continue;
            frei = b.Rect.left() + b.Rect.width() + abstand;
            texte.push_back(b);
        }
    } catch (const std::exception&) {
        // The days that could be read keep their texts.
    }
    return texte;
}

void TDrawUml::DrawIt(TGantt* aGantt, int aCol, int aRow, const TRect& Rect, const TBelegt* Bel, int aTyp)
{
    Q_UNUSED(Rect);
    Q_UNUSED(aTyp);
    if (!aGantt || !aGantt->Canvas() || !FUml)
        return;
    const TRect bar = CalcRect(aGantt, aCol, aRow);
    // A row too low for a full flight bar draws nothing.
    if (aGantt->RowHeight(aRow) < Skaliert(aGantt, 25))
        return;
    QPainter& p = *aGantt->Canvas();
    p.save();
    DrawBalken(aGantt, aRow, bar, Bel);
    DrawSchichten(aGantt, aCol, aRow, bar);
    p.restore();
}

void TDrawUml::DrawBalken(TGantt* g, int aRow, const TRect& bar, const TBelegt* Bel)
{
    QPainter& p = *g->Canvas();
    const TFarben f = CanvasColors(g);
    QColor pen = f.Pen;
    // A marked item is outlined in red, but only for flight and simulator rotations.
    if (Bel && Bel->FAPItem && (Bel->FAPItem->Zusatz & zsMarkiert) &&
        (FUml->Typ == etEinsatz || FUml->Typ == etSimulator))
        pen = QColor(255, 0, 0);
    p.setPen(pen);
    p.setBrush(f.Brush);
    if (!bar.IsEmpty())
        p.drawRect(bar.Left, bar.Top, bar.Width() - 1, bar.Height() - 1);
    // There is no rest line in day-in-month mode.
    if (!TagImMonat())
        DrawRZ(g, aRow, bar);
    p.setBrush(Qt::SolidPattern);
}

void TDrawUml::DrawRZ(TGantt* g, int aRow, const TRect& bar)
{
    // The rest line runs at 80% of the bar's height, from the bar's right end to RZxPos. It is
    // skipped when that position is not shown or equals the bar's end.
    const int y = bar.Top + Rund(bar.Height() * 0.8);
    const int x = RZxPos(g, aRow);
    if (x < 0 || x == bar.Right)
        return;
    QPainter& p = *g->Canvas();
    p.setPen(Qt::black);
    p.drawLine(bar.Right, y, x, y);
}

void TDrawUml::DrawSchichten(TGantt* g, int aCol, int aRow, const TRect& bar)
{
    try {
        QPainter& p = *g->Canvas();
        p.setFont(Schrift(g));
        const std::vector<TBeschriftung> texte = Beschriftungen(g, aCol, aRow);
        // The texts come in duty-day order with their day index. One iterator walks alongside the
        // days and advances only on a match.
        auto text = texte.begin();
        const TSchichtList* liste = FUml->SchichtList();
        const int n = liste ? liste->Count() : 0;
        for (int i = 0; i < n; ++i) {
            const TBaseSchicht* s = FUml->GetSchicht(i);
            if (!s)
                continue;
            const bool mitText = text != texte.end() && text->Schicht == i;
            if (FUml->Typ == etEinsatz) {
                if (mitText)
                    DrawNightstop(g, bar, *text);
                DrawSchicht(g, aRow, bar, s);
            } else if (mitText) {
                DrawLabel(g, *text);
            }
            if (mitText)
                ++text;
        }
    } catch (const std::exception&) {
        // A rotation whose days cannot be read is drawn as its bar alone.
    }
}

void TDrawUml::DrawSchicht(TGantt* g, int aRow, const TRect& bar, const TBaseSchicht* s)
{
    int x1 = 0;
    int x2 = 0;
    if (!GetSchichtX(g, aRow, bar, s, s, x1, x2))
        return;
    TRect r = bar;
    // If x1 is not positive, the strip keeps the bar's left.
    if (x1 > 0)
        r.Left = x1;
    r.Right = x2;
    r.Bottom = bar.Bottom - 1;
    TColor farbe;
    // Layover strips are 3 pixels high and others 5, both at the bar's bottom, inset 1 pixel
    // within the bar. A strip left empty by that inset is not drawn.
    if (s->Layover()) {
        r.Top = r.Bottom - 3;
        farbe = Einstellungen().Farben.Layover;
    } else {
        r.Top = r.Bottom - 5;
        farbe = GetSchichtColor(s);
    }
    r.Left = std::clamp(r.Left, bar.Left, bar.Right) + 1;
    r.Right = std::clamp(r.Right, bar.Left, bar.Right) - 1;
    if (r.IsEmpty())
        return;
    g->Canvas()->fillRect(r.ToQRect(), WinColorToQColor(farbe));
}

void TDrawUml::DrawNightstop(TGantt* g, const TRect& bar, const TBeschriftung& b)
{
    QPainter& p = *g->Canvas();
    const TSkinFarben skin = TSkinFarben::Von(g);
    p.save();
    // Night stops are clipped to the bar; labels above the bar are clipped to their own rectangle.
    p.setClipRect(bar.ToQRect());
    p.setPen(SkinAktiv() ? skin.GlobalFont : QColor(Qt::black));
    p.setBrush(Qt::NoBrush);
    p.drawText(b.Rect, Qt::AlignLeft | Qt::AlignTop, b.Text);
    p.restore();
}

void TDrawUml::DrawLabel(TGantt* g, const TBeschriftung& b)
{
    QPainter& p = *g->Canvas();
    p.save();
    p.setPen(SkinAktiv() ? TSkinFarben::Von(g).GlobalFont : WinColorToQColor(0x000012));
    p.setBrush(Qt::NoBrush);
    p.setClipRect(b.Rect);
    p.drawText(b.Rect, Qt::AlignLeft | Qt::AlignTop, b.Text);
    p.restore();
}
