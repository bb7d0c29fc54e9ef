#include "reports/Flugbuchdruck.h"

#include "core/Basetime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "model/Blz68.h"
#include "model/CrewList.h"
#include "model/DataCrew.h"
#include "model/Flugbuchitem.h"
#include "reports/MyPreviewCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

QString Datum(TDateTime d) { return DateToStr(d); }
QString Uhrzeit(TDateTime d) { return FormatDateTime(QStringLiteral("hh:nn"), d); }

QString BZWText(double wert)
{
    const double gekappt = std::trunc(wert * 100.0 + 1e-9) / 100.0;
    return QString::number(gekappt, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TypText(const TFlugbuchitem& f)
{
    switch (f.Typ) {
    case 1: case 3: return f.FlugNr();
    case 2: return QStringLiteral("Urlaub");
    case 4: return QStringLiteral("Emergency");
    case 5: return QStringLiteral("DP");
    case 6: return QStringLiteral("OFF");
    case 7: return QStringLiteral("Teilzeit");
    case 8: return QStringLiteral("Medical");
    case 11: return QStringLiteral("Krank");
    case 12: return QStringLiteral("Unbez.Urlaub");
    case 16: return QStringLiteral("frei");
    default: return {};
    }
}

// A remark on one printed line: line breaks and other control characters
// become one blank each.
QString EineZeile(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;   // CR LF is one break
        r += c.unicode() < 0x20 ? QLatin1Char(' ') : c;
    }
    return r;
}

// Room between a cut crew text and the remark.
constexpr int Luecke = 150;

// Font heights are screen pixels of 96 dpi, as the layout was drawn in.
void Schrift(TMyPreviewCanvas& c, int hoehe, bool fett)
{
    c.Font().setPointSizeF(hoehe * 72.0 / 96.0);
    c.Font().setBold(fett);
}

}   // namespace

void TDruckSummen::Add(const TFlugbuchitem& aFlug, bool aMitBZW)
{
    Landungen += aFlug.Gelandet;
    if (aFlug.LVO)
        ++LVO;
    if (aMitBZW)
        BZW += aFlug.BZW68();
    Block += TimeToMin(aFlug.Flugzeit());
    PIC += aFlug.PIC;
}

TDruckSpalten TDruckSpalten::Aus(const TFlugbuchDruckAuswahl& w)
{
    TDruckSpalten s;
    int a = 5700;
    if (w.Plan) {
        s.PlanAb = 5700;
        s.PlanAn = 6700;
        s.PlanNach = 7700;
        a = 8500;
    }
    s.AC = a;
    int c = a + 1000;
    if (w.Ist) {
        s.IstAb = a + 1000;
        s.IstAn = a + 2000;
        c = a + 3000;
    }
    if (!w.Plan) {
        s.Nach = c;
        c += 1000;
    }
    s.Flugzeit = c;
    int d = c + 1500;
    if (w.BZW) {
        s.BZW = d;
        d = c + 3000;
    }
    if (w.Landung) {
        s.Landung = d;
        d += 1500;
    }
    if (w.PIC) {
        s.PIC = d;
        d += 1500;
    }
    if (w.CrewGewaehlt()) {
        s.Crew = d;
        d += 2000;
    }
    s.Bemerkung = d;
    s.CrewEnde = s.Crew ? d : 0;
    s.BemerkText = d;
    return s;
}

void TDruckSpalten::Einpassen(const TFlugbuchDruckAuswahl& w, int aRechts, int aCrewBreite)
{
    if (Crew) {
        const int frei = aRechts - Crew;
        int breite = std::min(2000, std::max(frei, 0));
        if (!w.Bemerk)
            breite = std::max(breite, frei);
        else
            breite = std::max(breite, std::min(aCrewBreite, frei - 3000));
        CrewEnde = Crew + breite;
        BemerkText = CrewEnde;
    }
    BemerkEnde = std::max(aRechts, BemerkText);
}

bool TFlugbuchDruck::TypGewaehlt(int aTyp) const
{
    return aTyp == etEinsatz ? Auswahl.Flug : aTyp == etSimulator ? Auswahl.Sim : Auswahl.Rest;
}

bool TFlugbuchDruck::Druckfilter(const TFlugbuchitem& f) const
{
    bool ok = TypGewaehlt(f.Typ);
    if (f.DH && !Auswahl.DH)
        ok = false;
    if (f.FlugNr().startsWith(QLatin1String("SB")))
        ok = false;
    if (f.Layover && !Auswahl.Rest)
        ok = false;
    return ok;
}

void TFlugbuchDruck::LadeFluege(std::vector<TFlugbuchZeile> aZeilen)
{
    const auto& start = Einstellungen().Start;
    m_bereich = {};
    m_gesamt = {};
    m_gesamt.Landungen = start.Landungen;
    m_gesamt.LVO = start.LVO;
    m_gesamt.Block = start.Flugstd * 60.0;
    m_gesamt.PIC = start.PIC * 60.0;
    m_fluege.clear();
    m_crewZeilen.clear();
    m_crewGelesen = false;
    m_crewBreite = -1;
    const TDateTime von = DateOf(Von);
    const TDateTime bis = DateOf(Bis) + 1;
    // An empty BLZ68 table is read once for all rows, not once per row.
    const TBLZ68Lauf blz68;
    for (TFlugbuchZeile& z : aZeilen) {
        if (!z.Flug || !Druckfilter(*z.Flug))
            continue;
        const TDateTime tag = z.Flug->Plan()->UTCStartdatum();
        if (tag >= bis)
            continue;   // later flying must not change the totals of a past range
        if (!z.Flug->DH)
            m_gesamt.Add(*z.Flug, false);
        if (tag < von)
            continue;
        // The credit needs a table look-up per row; only sum it when it is printed.
        m_bereich.Add(*z.Flug, Auswahl.BZW);
        m_fluege.push_back(std::move(z.Flug));
    }
}

void TFlugbuchDruck::Lade()
{
    LadeFluege(TFlugbuchService::DruckZeilen(Bis, TypGewaehlt(etEinsatz), TypGewaehlt(etSimulator), Auswahl.Rest));
}

QStringList TFlugbuchDruck::Crew(const TFlugbuchitem& aFlug) const
{
    if (CrewTexte)
        return CrewTexte(aFlug);
    QStringList texte;
    TDataCrew* crew = TDataCrew::Instance();
    if (!crew)
        return texte;
    const std::unique_ptr<TCrewList> liste = crew->GetMonthCrewlist(nullptr, aFlug, nullptr);
    if (!liste)
        return texte;
    if (Auswahl.CPT) texte << liste->Cpt();
    if (Auswahl.SFO) texte << liste->SFO();
    if (Auswahl.FO) texte << liste->FO();
    if (Auswahl.PU) texte << liste->Purser();
    return texte;
}

const QString& TFlugbuchDruck::CrewZeile(size_t i) const
{
    if (!m_crewGelesen) {
        m_crewZeilen.clear();
        m_crewZeilen.reserve(m_fluege.size());
        for (const auto& f : m_fluege)
            m_crewZeilen.push_back(Crew(*f).join(QStringLiteral(", ")));
        m_crewGelesen = true;
    }
    static const QString leer;
    return i < m_crewZeilen.size() ? m_crewZeilen[i] : leer;
}

TDruckSpalten TFlugbuchDruck::Spalten(const TMyPreviewCanvas& c, int aPageWidth) const
{
    TDruckSpalten s = TDruckSpalten::Aus(Auswahl);
    if (s.Crew && m_crewBreite < 0) {
        // Measured once per printout: the font of the rows does not change.
        int breite = c.TextWidth(QStringLiteral("Crew"));
        for (size_t i = 0; i < m_fluege.size(); ++i)
            breite = std::max(breite, c.TextWidth(CrewZeile(i)));
        m_crewBreite = breite + Luecke;
    }
    // Text may run to the printable edge less a hair, as the sum labels do;
    // the rules keep the wider margin.
    s.Einpassen(Auswahl, aPageWidth - 100, std::max(m_crewBreite, 0));
    s.RegelEnde = aPageWidth - 700;
    return s;
}

void TFlugbuchDruck::DruckKopf(TMyPreviewCanvas& c, int aPage, int aSeiten, const TDruckSpalten& s) const
{
    Schrift(c, 14, true);
    c.TextOut(700, 100, QStringLiteral("Flugbuch vom ") + Datum(Von) + QStringLiteral(" - ") + Datum(Bis));
    c.TextOut(9000, 100, QStringLiteral("Seite %1 - %2").arg(aPage).arg(aSeiten));
    Schrift(c, 10, true);
    const QString stand = QStringLiteral("Stand : ") + Datum(Clock::Date()) + QLatin1Char(' ')
                          + TimeToStr(Clock::Now());
    c.TextOut(c.twipMaxX - 700 - c.TextWidth(stand), 100, stand);
    const int y = 1200;
    c.TextOut(s.Datum, y, QStringLiteral("Datum"));
    c.TextOut(s.FlugNr, y, QStringLiteral("Flugnr"));
    c.TextOut(s.Von, y, QStringLiteral("Von"));
    if (Auswahl.Plan) {
        c.TextOut(800, y, QStringLiteral("Plan"));
        c.TextOut(s.PlanAb, y, QStringLiteral("Ab"));
        c.TextOut(s.PlanAn, y, QStringLiteral("An"));
        c.TextOut(s.PlanNach, y, QStringLiteral("Nach"));
    }
    c.TextOut(s.AC, y, QStringLiteral("A/C"));
    if (Auswahl.Ist) {
        c.TextOut(800, y, QStringLiteral("Ist"));
        c.TextOut(s.IstAb, y, QStringLiteral("Ab"));
        c.TextOut(s.IstAn, y, QStringLiteral("An"));
    }
    if (s.Nach)
        c.TextOut(s.Nach, y, QStringLiteral("Nach"));
    c.TextOut(s.Flugzeit, y, QStringLiteral("Flugzeit"));
    if (s.BZW) c.TextOut(s.BZW, y, QStringLiteral("BZW"));
    if (s.Landung) c.TextOut(s.Landung, y, QStringLiteral("Landung"));
    if (s.PIC) c.TextOut(s.PIC, y, QStringLiteral("PIC"));
    if (s.Crew) c.TextOut(s.Crew, y, c.Gekuerzt(QStringLiteral("Crew"), s.CrewEnde - Luecke - s.Crew));
    if (Auswahl.Bemerk)
        c.TextOut(s.BemerkText, y, c.Gekuerzt(QStringLiteral("Bemerkung"), s.BemerkEnde - s.BemerkText));
    // The rule ends where the columns end: under the remarks at the right
    // margin, never beyond it.
    const int ende = Auswahl.Bemerk ? s.RegelEnde : std::min(s.Bemerkung + 1000, s.RegelEnde);
    c.Line(ende, 1600, 700, 1600);
    Schrift(c, 10, false);
}

void TFlugbuchDruck::Seite(TMyPreviewCanvas& c, int aPage, int aSeiten, int aPageHeight, int aPageWidth) const
{
    m_seite = {};
    const int proSeite = std::max(1, ZeilenProSeite(aPageHeight));
    const int n = static_cast<int>(m_fluege.size());
    const int first = (aPage - 1) * proSeite;
    const int last = std::min(first + proSeite - 1, n - 1);
    Schrift(c, 10, false);
    const TDruckSpalten s = Spalten(c, aPageWidth);
    DruckKopf(c, aPage, aSeiten, s);
    const TBLZ68Lauf blz68;
    TDateTime vorher = -1;
    for (int i = first; i <= last; ++i) {
        const TFlugbuchitem& f = *m_fluege[i];
        const int y = 1700 + 500 * ((i - first) % proSeite);
        const TDateTime tag = f.Plan()->UTCStartdatum();
        Schrift(c, 10, tag != vorher);
        c.TextOut(s.Datum, y, Datum(tag));
        vorher = tag;
        Schrift(c, 10, false);
        if (f.DH)
            c.TextOut(3000 - c.TextWidth(QStringLiteral("DH")), y, QStringLiteral("DH"));
        c.TextOut(s.FlugNr, y, TypText(f));
        c.TextOut(s.Von, y, f.Von);
        if (Auswahl.Plan) {
            c.TextOut(s.PlanAb, y, Uhrzeit(f.Plan()->UTCStart()));
            c.TextOut(s.PlanAn, y, Uhrzeit(f.Plan()->UTCEnde()));
            c.TextOut(s.PlanNach, y, f.Nach);
        }
        c.TextOut(s.AC, y, f.KZ);
        if (Auswahl.Ist) {
            const bool datum = f.Ist()->UTCStartdatum() != 0;
            const TDateTime ab = f.Ist()->UTCStart();
            const TDateTime an = f.Ist()->UTCEnde();
            if (datum || TimeOf(ab) != 0)
                c.TextOut(s.IstAb, y, Uhrzeit(ab));
            if (datum || TimeOf(an) != 0)
                c.TextOut(s.IstAn, y, Uhrzeit(an));
        }
        if (s.Nach)
            c.TextOut(s.Nach, y, f.Nach);
        const int block = TimeToMin(f.Flugzeit());
        if (block > 0)
            c.TextOut(s.Flugzeit, y, MinToStr(block));
        if (s.BZW && f.BZW68() > 0)
            c.TextOut(s.BZW, y, BZWText(f.BZW68()));
        if (s.Landung) {
            if (f.LVO)
                c.TextOut(s.Landung, y, QStringLiteral("LVO"));
            if (f.Gelandet > 0)
                c.TextOut(s.Landung + c.TextWidth(QStringLiteral("LVO ")), y, QString::number(f.Gelandet));
        }
        if (s.PIC && f.PIC > 0)
            c.TextOut(s.PIC, y, MinToStr(f.PIC));
        if (s.Crew)
            c.TextOut(s.Crew, y, c.Gekuerzt(CrewZeile(static_cast<size_t>(i)), s.CrewEnde - Luecke - s.Crew));
        if (Auswahl.Bemerk)
            c.TextOut(s.BemerkText, y, c.Gekuerzt(EineZeile(f.OnlyBemerkung()), s.BemerkEnde - s.BemerkText));
        m_seite.Add(f, Auswahl.BZW);
    }
    const int h = aPageHeight;
    c.Line(700, h - 2000, aPageWidth - 700, h - 2000);
    auto minuten = [](double m) { return MinToStr(static_cast<int>(std::lround(m))); };
    const int f = s.Bemerkung;   // the label column: after the last number column
    auto zeile = [&](const TDruckSummen& summe, int y, bool mitBZW, int picX) {
        if (summe.Block > 0) c.TextOut(s.Flugzeit, y, minuten(summe.Block));
        if (mitBZW && s.BZW && summe.BZW > 0) c.TextOut(s.BZW, y, BZWText(summe.BZW));
        if (s.Landung) {
            if (summe.LVO > 0) c.TextOut(s.Landung, y, QString::number(summe.LVO));
            if (summe.Landungen > 0) c.TextOut(s.Landung + 500, y, QString::number(summe.Landungen));
        }
        if (s.PIC && summe.PIC > 0) c.TextOut(picX, y, minuten(summe.PIC));
    };
    // With crew names shown a label would fall off a narrow sheet.
    auto label = [&](int x, int y, const QString& text) {
        c.TextOut(std::min(x, aPageWidth - 100 - c.TextWidth(text)), y, text);
    };
    if (aPage == aSeiten) {
        zeile(m_bereich, h - 1600, true, s.PIC + 500);
        label(f, h - 1600, QStringLiteral("Gesamt"));
        zeile(m_gesamt, h - 1100, false, s.PIC + 500);
        label(f, h - 1100, QStringLiteral("Total"));
    } else {
        zeile(m_seite, h - 1600, true, s.PIC);
        label(f + 2000, h - 1600, QStringLiteral("Seite-Gesamt"));
    }
}
