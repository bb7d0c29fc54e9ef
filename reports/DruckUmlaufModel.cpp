/*
 * Lays out a rotation in frames of the width and height set in the print settings. Frames fill a
 * column top to bottom, then the next column, then the next page. Druck walks the shifts through
 * DruckSchicht, which uses DruckFlug and DruckLinien for the legs, and then, when set, DruckCrews.
 * Each call lays out the whole rotation from page 1 but draws only in frames on the page being
 * painted (AufSeite). Positions advance either way, so every page sees the same layout.
 * FRahmenliste records each frame and FNeededPage the highest page reached.
 */
#include "reports/DruckUmlaufModel.h"

#include "core/Airport.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "model/BaseFDZRZ.h"
#include "model/DataCrew.h"
#include "model/UmlObj.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

auto& Druckeinstellungen()
{
    return Einstellungen().Druck;
}

// Columns of frames on a page; a frame width of 0 in the settings file
// must not divide by zero.
int Spalten(int breite, int randLinks)
{
    // Example: width 11000, margin 500, frame width 3500 gives 10500 / 3500 = 3 columns.
    return (breite - randLinks) / std::max(1, Druckeinstellungen().Umlaufbreite);
}

// Legs of a rotation, as the crew lists walk them.
QList<TFlugbuchitem*> Legs(const TUmlObj& uml)
{
    return uml.FlugList()->Items()->ToArray();
}

}   // namespace

TDruckUmlaufModel::TDruckUmlaufModel(QObject* parent) : TModelBase(parent) { }

TDruckUmlaufModel::~TDruckUmlaufModel() = default;

void TDruckUmlaufModel::Setpagewidth(int value)
{
    // Druck recomputes the column count with the effective margin.
    Fpagewidth = value;
    FMaxSpalten = Spalten(value, Druckeinstellungen().RandLinks);
}

QString TDruckUmlaufModel::Jahrestext(TDateTime einstellung, TDateTime geburtstag, TDateTime jetzt)
{
    // A birthday of 0 counts as unknown.
    if (geburtstag == 0)
        return QStringLiteral("-/-");
    auto jahre = [jetzt](TDateTime seit) {
        // Whole years of 365.25 days, truncated: 3652.5 days gives 10, so a result reads like
        // "10/45".
        return QString::number(static_cast<int>(std::trunc((jetzt - seit) / 365.25)));
    };
    return jahre(einstellung) + QLatin1Char('/') + jahre(geburtstag);
}

bool TDruckUmlaufModel::AufSeite() const
{
    // False without a surface, so nothing is drawn then.
    return FprCanvas && FAktPage == FprCanvas->PageNumber;
}

void TDruckUmlaufModel::CalcRahmen()
{
    const auto& d = Druckeinstellungen();
    // Columns and rows count from 1: column 2 with margin 500 and frame width 3500 gives Left 4000
    // and Right 7500.
    FRahmen.Left = FRandLinks + (FAktSpalte - 1) * d.Umlaufbreite;
    FRahmen.Top = FRandOben + (FAktZeile - 1) * d.Umlaufhoehe;
    FRahmen.Right = FRahmen.Left + d.Umlaufbreite;
    FRahmen.Bottom = FRahmen.Top + d.Umlaufhoehe;
}

void TDruckUmlaufModel::NextRahmen()
{
    ++FAktZeile;
    CalcRahmen();
    // A frame reaching the surface's bottom moves to row 1 of the next column, or of column 1 on a
    // new page after the last column.
    if (FRahmen.Bottom >= FprCanvas->twipMaxY) {
        if (FAktSpalte < FMaxSpalten) {
            ++FAktSpalte;
        } else {
            ++FAktPage;
            FNeededPage = std::max(FNeededPage, FAktPage);
            FAktSpalte = 1;
        }
        FAktZeile = 1;
        CalcRahmen();
    }
    // Frames are recorded even when they are off the painted page.
    FRahmenliste.append({FAktPage, FAktSpalte, FAktZeile, FRahmen});
    if (AufSeite()) {
        FprCanvas->SetPenWidth(1);
        FprCanvas->Rectangle(FRahmen.Left - RahmenEinzug, FRahmen.Top, FRahmen.Right - RahmenEinzug, FRahmen.Bottom);
    }
}

void TDruckUmlaufModel::SetGroesse(int size)
{
    // Never below 1 point.
    FprCanvas->Font().setPointSize(std::max(1, size));
}

void TDruckUmlaufModel::SetFett(bool fett)
{
    FprCanvas->Font().setBold(fett);
}

void TDruckUmlaufModel::CalcFontSize()
{
    TMyPreviewCanvas& c = *FprCanvas;
    c.Font().setFamily(QStringLiteral("Arial"));
    // The sample stands for a leg line, whose columns are set in bold: so
    // measured, the fill-in lines after it end inside the frame.
    SetFett(true);
    const int breite = Druckeinstellungen().Umlaufbreite;
    int size = 13;
    // Tries 12 points first and steps down until the sample plus its margin fits the frame width.
    // It stops at 1 even if the sample still does not fit.
    do {
        --size;
        SetGroesse(size);
    } while (size > 1 && c.TextWidth(SchriftProbe) + SchriftProbeRand > breite);
    FSchriftgroesse = size;
    // The line height is taken in bold at the chosen size.
    FZeilenhoehe = c.TextHeight(QStringLiteral("X"));
}

void TDruckUmlaufModel::Druck(int aPage)
{
    Q_UNUSED(aPage);   // the surface knows the page being painted
    // Needs both a rotation and a surface; every helper here relies on FprCanvas.
    if (!FAktUmlauf || !FprCanvas)
        return;
    TMyPreviewCanvas& c = *FprCanvas;
    const auto& d = Druckeinstellungen();
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;

    // The layout restarts for each painted page; FNeededPage only grows.
    FRahmenliste.clear();
    FAktPage = 1;
    FNeededPage = std::max(FNeededPage, 1);
    const TRaender raender = WirksameRaender(c, d.RandLinks, d.RandOben);
    FRandLinks = raender.Links;
    FRandOben = raender.Oben;
    // Frames must stay within the page also when the margin had to grow.
    const int breite = Fpagewidth > 0 ? Fpagewidth : c.twipMaxX;
    FMaxSpalten = Spalten(breite, FRandLinks);

    c.SetBrush(Qt::NoBrush);
    CalcFontSize();
    FAktSpalte = 1;
    // Row 0, so the first NextRahmen gives row 1 of column 1.
    FAktZeile = 0;
    NextRahmen();
    int x = FRahmen.Left;
    int y = FRahmen.Top;
    bool neuerRahmen = false;

    const QList<TBaseSchicht*> schichten = FAktUmlauf->SchichtList()->Items()->ToArray();
    for (int i = 0; i < schichten.size(); ++i) {
        TBaseSchicht* schicht = schichten.at(i);
        CalcFDZRZSchicht(FAktUmlauf.data(), schicht, &mtv, &lba);
        // DruckSchicht and DruckFlug leave size and weight changed, so each shift starts from the
        // frame font.
        SetGroesse(FSchriftgroesse);
        SetFett(true);
        if (neuerRahmen) {
            NextRahmen();
            y = FRahmen.Top;
            x = FRahmen.Left;
            neuerRahmen = false;
        } else if (AufSeite()) {
            c.SetPenWidth(1);
            c.Line(x - RahmenEinzug, y, d.Umlaufbreite);
        }
        DruckSchicht(i, schicht, mtv, lba, x, y);

        const int H = FZeilenhoehe;
        const TBaseSchicht* naechste = FAktUmlauf->NextSchicht(schicht);
        if (!naechste)
            neuerRahmen = true;
        else if (naechste->Layover())
            neuerRahmen = y + H + 150 > FRahmen.Bottom;
        else
            neuerRahmen = y + (naechste->Count() + 2) * (d.Details ? 2 * H : H) + 200 > FRahmen.Bottom;
    }
    if (d.MitCrew)
        DruckCrews();
}

void TDruckUmlaufModel::DruckSchicht(int i, TBaseSchicht* schicht, TMTVFDZRZ& mtv, TLBAFDZRZ& lba, int& x, int& y)
{
    TMyPreviewCanvas& c = *FprCanvas;
    const auto& d = Druckeinstellungen();
    const int H = FZeilenhoehe;
    const bool aufSeite = AufSeite();

    // A layover shift shows only its date, "Layover" and its night stop, and takes 100 + H + 100.
    if (schicht->Layover()) {
        c.SetPenWidth(1);
        y += 100;
        if (aufSeite) {
            SetFett(true);
            c.TextOut(x + c.TextWidth(QStringLiteral("DH")), y,
                      FormatDateTime(QStringLiteral("ddd dd.mmm"), schicht->Datum()->LTStart()));
            SetFett(false);
            const QString layover = QStringLiteral("Layover ");
            c.TextOut(x + SpalteFDZ, y, layover);
            const int nach = x + SpalteFDZ + c.TextWidth(layover);
            SetFett(true);
            c.TextOut(nach, y, schicht->Nightstop());
        }
        y += H + 100;
        x = FRahmen.Left;
        return;
    }

    if (aufSeite) {
        c.SetPenWidth(2);
        // The thick line lies under the two header lines.
        c.Line(x - RahmenEinzug, y + 2 * H + 100, d.Umlaufbreite);
        c.SetPenWidth(1);
    }
    y += 100;
    if (aufSeite) {
        c.TextOut(x, y, FormatDateTime(QStringLiteral("ddd dd.mmm.yy"), schicht->Datum()->LTStart()));
        if (i == 0) {
            TDateTime briefing = mtv.Briefing().LTStart();
            const TFlugbuchitem* erster = schicht->FirstFlug();
            // The first leg's check-in time, when given, is placed on the date of the LBA briefing
            // and replaces the MTV briefing.
            if (erster && !erster->CheckIn().isEmpty())
                briefing = ZeitAmDatum(erster->CheckIn(), lba.Briefing().LTStart());
            c.TextOut(x + SpalteBriefing, y,
                      QStringLiteral("Briefing : ") + FormatDateTime(QStringLiteral("hh:nn"), briefing)
                          + QStringLiteral(" LT"));
        } else {
            const QString pickup = QStringLiteral("Pickup : ");
            c.TextOut(x + SpalteBriefing, y, pickup);
            // Later shifts get a blank line after "Pickup :" to fill in by hand.
            c.Line(x + SpalteBriefing + c.TextWidth(pickup), y + H, 1000);
        }
        SetGroesse(FSchriftgroesse - 1);
        SetFett(false);
        const int w = c.TextWidth(QStringLiteral("XXX: "));
        c.TextOut(x + SpalteFDZ, y, QStringLiteral("FDZ: "));
        c.TextOut(x + SpalteFDZ + w, y, ZeitToStr(mtv.FDZ().Diff()));
        // RZ shows only when positive.
        if (mtv.RZ().Diff() > 0) {
            c.TextOut(x + SpalteFDZ, y + H, QStringLiteral("RZ: "));
            c.TextOut(x + SpalteFDZ + w, y + H, ZeitToStr(mtv.RZ().Diff()));
        }
    }
    SetGroesse(FSchriftgroesse);
    // y advances also off the page, so later frames land where they do on the printed page.
    y += 2 * H + 200;
    for (TFlugbuchitem* flug : schicht->Items()->ToArray()) {
        if (aufSeite) {
            const int ende = DruckFlug(x, y, *flug);
            DruckLinien(ende, y);
        }
        y += d.Details ? 2 * H : H;
        x = FRahmen.Left;
    }
    y += 100;
}

int TDruckUmlaufModel::DruckFlug(int x, int y, TFlugbuchitem& flug)
{
    TMyPreviewCanvas& c = *FprCanvas;
    const auto& d = Druckeinstellungen();
    // Checked for each printed leg, here and again in the crew list.
    if (TDataCrew* crew = DataCrew())
        crew->CheckCrewVorhanden(flug);
    double hb = 0;
    {
        // Looking up the home base selects the profile of that day; the
        // sheet's caller keeps its own.
        TProfilStatusScope profil;
        hb = TAirport::GetTimeDiff2HB(flug.Nach, flug.Plan()->LTEnddatum());
    }
    // The caller's size is restored at the end; the weight is left regular.
    const int S0 = c.Font().pointSize();
    const int H0 = c.TextHeight(QStringLiteral("X"));
    const int x0 = x + c.TextWidth(QStringLiteral("DH"));

    if (flug.Layover) {
        SetFett(false);
        const QString layover = QStringLiteral("Layover ");
        c.TextOut(x0, y, layover);
        SetFett(true);
        c.TextOut(x0 + c.TextWidth(layover), y, flug.Nach);
        // A layover leg returns its start, so the fill-in lines begin there.
        return x0;
    }
    if (flug.DH)
        c.TextOut(x0 - c.TextWidth(QStringLiteral("DH")), y, QStringLiteral("DH"));

    SetFett(true);
    c.TextOut(x0, y, flug.FlugNr());
    // Column positions come from fixed sample texts in the current font, so columns line up
    // whatever a leg's values are.
    const int x1 = x0 + c.TextWidth(QStringLiteral("LH XXXX "));
    c.TextOut(x1, y, flug.Von);
    const int x2 = x1 + c.TextWidth(QStringLiteral("XXXX "));
    c.TextOut(x2, y, FormatDateTime(QStringLiteral("hh:nn"), flug.Plan()->UTCStart()));
    const int x3 = x2 + c.TextWidth(QStringLiteral("XX:XX "));
    c.TextOut(x3, y, FormatDateTime(QStringLiteral("hh:nn"), flug.Plan()->UTCEnde()));
    const int x4 = x3 + c.TextWidth(QStringLiteral("XX:XX "));
    c.TextOut(x4, y, flug.Nach);
    const int x5 = x4 + c.TextWidth(QStringLiteral("XXXX "));
    SetFett(false);
    c.TextOut(x5, y, flug.Muster.isEmpty() ? flug.AC : flug.Muster);
    const int ende = x5 + c.TextWidth(QStringLiteral("XXXX "));

    SetGroesse(S0 - 1);
    if (d.Details) {
        if (hb != 0) {
            const QString marke = QStringLiteral("HB: ");
            // The marker ends at the destination column, so the hours stand under the destination.
            c.TextOut(x4 - c.TextWidth(marke), y + H0, marke + StdToStr(hb));
        }
        c.TextOut(x0, y + H0, flug.FormatBuchung());
    } else if (hb != 0) {
        // Without details, the home-base difference follows the destination on the same line.
        c.TextOut(x4 + c.TextWidth(QStringLiteral("XXX ")), y, StdToStr(hb, true));
    }
    SetGroesse(S0);
    return ende;
}

void TDruckUmlaufModel::DruckLinien(int x, int y)
{
    TMyPreviewCanvas& c = *FprCanvas;
    const int linie = y + c.TextHeight(QStringLiteral("X"));
    // Three blank lines to write on, one line height below y, with 100 twips between them.
    c.Line(x, linie, 500);
    c.Line(x + 600, linie, 1000);
    c.Line(x + 1700, linie, 1000);
}

std::unique_ptr<TCrewList> TDruckUmlaufModel::GetCrewliste(TFlugbuchitem* vorher, TFlugbuchitem& flug,
                                                           TFlugbuchitem* nachher)
{
    TDataCrew* crew = DataCrew();
    // The result is never null: an empty list without crew data.
    if (!crew)
        return std::make_unique<TCrewList>();
    crew->CheckCrewVorhanden(flug);
    std::unique_ptr<TCrewList> liste = crew->GetMonthCrewlist(vorher, flug, nachher);
    // The month's list first; the general list when it is missing or empty.
    if (!liste || liste->Count() == 0)
        liste = crew->GetCrewlist(vorher, flug, nachher);
    return liste ? std::move(liste) : std::make_unique<TCrewList>();
}

void TDruckUmlaufModel::DruckCrews()
{
    TMyPreviewCanvas& c = *FprCanvas;
    const auto& d = Druckeinstellungen();
    const int H = c.TextHeight(QStringLiteral("X"));
    NextRahmen();
    int x = FRahmen.Left;
    int y = FRahmen.Top + 100;
    std::unique_ptr<TCrewList> vorige;

    const QList<TFlugbuchitem*> legs = Legs(*FAktUmlauf);
    for (int i = 0; i < legs.size(); ++i) {
        x = FRahmen.Left;
        TFlugbuchitem& flug = *legs.at(i);
        // A layover day has no crew of its own; in the compact list it must
        // not part two legs flown by the same crew.
        if (d.CrewCompact && flug.Layover)
            continue;
        std::unique_ptr<TCrewList> crew =
            GetCrewliste(i > 0 ? legs.at(i - 1) : nullptr, flug, i + 1 < legs.size() ? legs.at(i + 1) : nullptr);
        // vorige becomes the skipped list too, so a run of legs flown by one crew shows once.
        if (d.CrewCompact && vorige && crew->IsSameCrew(vorige.get())) {
            vorige = std::move(crew);
            continue;
        }
        const int bedarf = (crew->Count() + 3) * H;
        // Moves on only if the list fits in an empty frame; a longer list starts where it is and
        // DruckCrewliste breaks it across frames.
        if (y + bedarf >= FRahmen.Bottom && bedarf < FRahmen.Bottom - FRahmen.Top) {
            NextRahmen();
            x = FRahmen.Left;
            y = FRahmen.Top + 100;
        }
        if (AufSeite()) {
            SetFett(true);
            c.TextOut(x, y, FormatDateTime(QStringLiteral("dd.mmm"), flug.Plan()->UTCStart()));
            x += c.TextWidth(QStringLiteral("XX.XXX "));
            DruckFlug(x, y, flug);
        }
        y += d.Details ? 2 * H : H;
        SetFett(false);
        DruckCrewliste(*crew, x, y);
        vorige = std::move(crew);
    }
}

void TDruckUmlaufModel::DruckCrewliste(const TCrewList& crew, int& x, int& y)
{
    TMyPreviewCanvas& c = *FprCanvas;
    // One reference time for every row's years.
    const TDateTime jetzt = Clock::Now();
    for (const TCrew* m : *crew.Items()) {
        if (AufSeite()) {
            const int groesse = c.Font().pointSize();
            // Each member is one line one point smaller, ending in a blank line to the frame's
            // right less 130.
            SetGroesse(groesse - 1);
            x = FRahmen.Left + 100;
            c.TextOut(x, y, m->Fkt);
            x += c.TextWidth(QStringLiteral("XXX "));
            c.TextOut(x, y, m->PkNr);
            x += c.TextWidth(QStringLiteral("XXXXXXX "));
            c.TextOut(x, y, m->Name);
            x += c.TextWidth(QStringLiteral("XXXXXXXXXXXXXXXX "));
            c.TextOut(x, y, m->Vorname);
            x += c.TextWidth(QStringLiteral("XXXXXXXXXXXXXXXX "));
            c.TextOut(x, y, Jahrestext(m->Einstellung, m->Geburtstag, jetzt));
            x += c.TextWidth(QStringLiteral("XX/XX "));
            SetGroesse(groesse);
            c.Line(x, y + c.TextHeight(QStringLiteral("X")), FRahmen.Right - x - 130);
        }
        y += c.TextHeight(QStringLiteral("X"));
        // Opens a new frame when the next line would reach the bottom.
        if (y + c.TextHeight(QStringLiteral("X")) >= FRahmen.Bottom) {
            NextRahmen();
            y = FRahmen.Top + 100;
            x = FRahmen.Left + 100;
        }
    }
}
