#include "reports/Flugbuchdruck.h"

#include "core/Basetime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/EinsatzTyp.h"
#include "core/GanzerTag.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "model/Blz68.h"
#include "model/CrewList.h"
#include "model/DataCrew.h"
#include "model/Flugbuchitem.h"
#include "reports/MyPreviewCanvas.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString Datum(TDateTime d) { return DateToStr(d); }
QString Uhrzeit(TDateTime d) { return FormatDateTime(QStringLiteral("hh:nn"), d); }

// Cut to hundredths: the decimal value, not the binary one a hair below it.
QString BZWText(double wert)
{
    return QString::number(TruncDecimals(wert, 2), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A whole day (a day off, a reserve day, a layover day) stands under its own
// local day, as the logbook, the roster and the calendar show it; it starts
// the evening before in UTC. Everything else stands under its UTC day.
bool IstGanzerTag(const TFlugbuchitem& f)
{
    return IsFreierTagLT(f.Typ, f.Plan()->UTCStart(), f.Plan()->UTCEnde());
}

TDateTime ZeilenTag(const TFlugbuchitem& f)
{
    return IstGanzerTag(f) ? DateOf(f.Plan()->LTStart()) : f.Plan()->UTCStartdatum();
}

// The credit with the profile of the leg's own day, as the logbook shows it.
double BZW68AmTag(const TFlugbuchitem& f)
{
    TProfilStatusScope profil;
    SetProfilDatum(f.Plan()->UTCStartdatum());
    return f.BZW68();
}

// The members of one function are parted by ";" in the crew list; on paper
// a blank follows, as between the functions.
QString CrewNamen(QString text)
{
    static const QRegularExpression trenner(QStringLiteral(";\\s*"));
    return text.replace(trenner, QStringLiteral("; "));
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

// A remark as printed: its parts joined by "; ", on one line.
QString BemerkungText(const TFlugbuchitem& f)
{
    return EineZeile(Bemerkungsteile(f.OnlyBemerkung()));
}

// The right end of the rules, and so of the table.
int Rechts(int aPageWidth)
{
    return aPageWidth - 700;
}

// Font heights are screen pixels of 96 dpi, as the layout was drawn in.
void Schrift(TMyPreviewCanvas& c, int hoehe, bool fett)
{
    c.Font().setPointSizeF(hoehe * 72.0 / 96.0);
    c.Font().setBold(fett);
}

QString Minuten(double m)
{
    return MinToStr(static_cast<int>(std::lround(m)));
}

// The texts of one printed row; empty where nothing is printed.
struct TZeilentexte {
    QString Datum, FlugNr, Von, Nach, AC, PlanAb, PlanAn, IstAb, IstAn, Flugzeit, BZW, Landungen, PIC;
};

TZeilentexte Texte(const TFlugbuchitem& f)
{
    TZeilentexte t;
    t.Datum = Datum(ZeilenTag(f));
    t.FlugNr = TypText(f);
    t.Von = f.Von;
    t.Nach = f.Nach;
    t.AC = f.KZ;
    if (IstGanzerTag(f)) {
        // A whole day has no clock times of its own: the logbook shows only
        // a layover day's planned times (and those of an unknown code).
        if ((f.Typ == etEinsatz && f.Layover) || f.Typ == etSonstiges) {
            t.PlanAb = Uhrzeit(f.Plan()->UTCStart());
            t.PlanAn = Uhrzeit(f.Plan()->UTCEnde());
        }
        return t;
    }
    t.PlanAb = Uhrzeit(f.Plan()->UTCStart());
    t.PlanAn = Uhrzeit(f.Plan()->UTCEnde());
    const bool datum = f.Ist()->UTCStartdatum() != 0;
    const TDateTime ab = f.Ist()->UTCStart();
    const TDateTime an = f.Ist()->UTCEnde();
    if (datum || TimeOf(ab) != 0)
        t.IstAb = Uhrzeit(ab);
    if (datum || TimeOf(an) != 0)
        t.IstAn = Uhrzeit(an);
    const int block = TimeToMin(f.Flugzeit());
    if (block > 0)
        t.Flugzeit = MinToStr(block);
    if (f.Gelandet > 0)
        t.Landungen = QString::number(f.Gelandet);
    if (f.PIC > 0)
        t.PIC = MinToStr(f.PIC);
    return t;
}

}   // namespace

void TDruckSummen::Add(const TFlugbuchitem& aFlug, double aBZW)
{
    Landungen += aFlug.Gelandet;
    if (aFlug.LVO)
        ++LVO;
    BZW += aBZW;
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

TDruckSpalten TSpaltenBedarf::Einpassen(const TFlugbuchDruckAuswahl& w, int aRechts) const
{
    TDruckSpalten s = TDruckSpalten::Aus(w);
    s.LandungSumme = LandungSumme;
    // The number columns in their order, each as wide as the boxes make it
    // or as its texts need.
    struct TSpalte {
        int* Pos;
        int Bedarf;
        int Breite;
    };
    std::vector<TSpalte> spalten;
    auto dazu = [&](int& pos, int bedarf) {
        if (pos)
            spalten.push_back({&pos, bedarf, 0});
    };
    dazu(s.Datum, Datum);
    dazu(s.FlugNr, FlugNr);
    dazu(s.Von, Von);
    dazu(s.PlanAb, PlanAb);
    dazu(s.PlanAn, PlanAn);
    dazu(s.PlanNach, PlanNach);
    dazu(s.AC, AC);
    dazu(s.IstAb, IstAb);
    dazu(s.IstAn, IstAn);
    dazu(s.Nach, Nach);
    dazu(s.Flugzeit, Flugzeit);
    dazu(s.BZW, BZW);
    dazu(s.Landung, Landung);
    dazu(s.PIC, PIC);
    const int danach = s.Crew ? s.Crew : s.Bemerkung;
    for (size_t i = 0; i < spalten.size(); ++i) {
        const int naechste = i + 1 < spalten.size() ? *spalten[i + 1].Pos : danach;
        spalten[i].Breite = std::max(naechste - *spalten[i].Pos, spalten[i].Bedarf);
    }
    const int crewWunsch = s.Crew ? std::max(2000, Crew) : 0;
    const int bemerkWunsch = w.Bemerk ? Bemerkung : 0;

    // Too wide: the room the texts do not need goes first, from every
    // column in proportion to what it has.
    int ende = s.Datum;
    qint64 spiel = 0;
    for (const TSpalte& sp : spalten) {
        ende += sp.Breite;
        spiel += sp.Breite - sp.Bedarf;
    }
    // The labels of the sums stand after the number columns as well.
    const qint64 zuViel = static_cast<qint64>(ende) + std::max(crewWunsch + bemerkWunsch, Etikett) - aRechts;
    if (zuViel > 0 && spiel > 0) {
        const qint64 nehmen = std::min(zuViel, spiel);
        qint64 genommen = 0;
        for (TSpalte& sp : spalten) {
            const qint64 teil = (sp.Breite - sp.Bedarf) * nehmen / spiel;
            sp.Breite -= static_cast<int>(teil);
            genommen += teil;
        }
        for (auto it = spalten.rbegin(); it != spalten.rend() && genommen < nehmen; ++it) {
            const qint64 teil = std::min<qint64>(it->Breite - it->Bedarf, nehmen - genommen);
            it->Breite -= static_cast<int>(teil);
            genommen += teil;
        }
    }
    ende = s.Datum;
    for (TSpalte& sp : spalten) {
        *sp.Pos = ende;
        ende += sp.Breite;
    }

    // Crew and remark share what is left: each gets what it needs when both
    // fit, else at least half unless the other needs less.
    const int rest = std::max(aRechts - ende, 0);
    int crew = 0;
    if (s.Crew) {
        if (!w.Bemerk || crewWunsch + bemerkWunsch <= rest || crewWunsch <= rest / 2)
            crew = std::min(crewWunsch, std::max(rest, 0));
        else if (bemerkWunsch <= rest / 2)
            crew = rest - bemerkWunsch;
        else {
            // Half each; the remark up to two thirds to show its title whole.
            int bemerk = rest - rest / 2;
            if (BemerkTitel > bemerk && BemerkTitel <= rest * 2 / 3)
                bemerk = BemerkTitel;
            crew = rest - std::min(bemerk, bemerkWunsch);
        }
        s.Crew = ende;
        s.CrewEnde = w.Bemerk ? ende + crew - TDruckSpalten::Luecke : aRechts;
    }
    s.Bemerkung = ende + crew;
    s.BemerkText = s.Bemerkung;
    s.BemerkEnde = std::max(aRechts, s.BemerkText);
    return s;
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
    m_bzw68.clear();
    m_crewZeilen.clear();
    m_crewGelesen = false;
    m_spaltenBreite = -1;
    Von = DateOf(Von);
    Bis = DateOf(Bis) + EncodeTime(23, 59, 0, 0);
    const TDateTime von = Von;
    const TDateTime bis = DateOf(Bis) + 1;
    // An empty BLZ68 table is read once for all rows, not once per row.
    const TBLZ68Lauf blz68;
    for (TFlugbuchZeile& z : aZeilen) {
        if (!z.Flug || !Druckfilter(*z.Flug))
            continue;
        const TDateTime tag = ZeilenTag(*z.Flug);
        if (tag >= bis)
            continue;   // later flying must not change the totals of a past range
        if (!z.Flug->DH)
            m_gesamt.Add(*z.Flug, 0);
        if (tag < von)
            continue;
        // The credit needs a table look-up per row; only read it when it is printed.
        const double bzw = Auswahl.BZW ? BZW68AmTag(*z.Flug) : 0;
        m_bereich.Add(*z.Flug, bzw);
        m_fluege.push_back(std::move(z.Flug));
        m_bzw68.push_back(bzw);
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
        for (const auto& f : m_fluege) {
            QStringList namen = Crew(*f);
            namen.removeAll(QString());   // nobody of that function on board
            m_crewZeilen.push_back(CrewNamen(namen.join(QStringLiteral(", "))));
        }
        m_crewGelesen = true;
    }
    static const QString leer;
    return i < m_crewZeilen.size() ? m_crewZeilen[i] : leer;
}

TSpaltenBedarf TFlugbuchDruck::Bedarf(TMyPreviewCanvas& c) const
{
    const QFont vorher = c.GetFont();
    QSet<QString> datum, flugNr, von, nach, ac, zeiten, block, bzw, landungen, pic, crew, bemerk;
    QSet<QString> lvo;   // the LVO counts of the sums
    bool dh = false;
    bool mitLvo = false;
    for (size_t i = 0; i < m_fluege.size(); ++i) {
        const TFlugbuchitem& f = *m_fluege[i];
        const TZeilentexte t = Texte(f);
        datum << t.Datum;
        flugNr << t.FlugNr;
        von << t.Von;
        nach << t.Nach;
        ac << t.AC;
        zeiten << t.PlanAb << t.PlanAn << t.IstAb << t.IstAn;
        block << t.Flugzeit;
        landungen << t.Landungen;
        pic << t.PIC;
        if (Auswahl.BZW && m_bzw68[i] > 0)
            bzw << BZWText(m_bzw68[i]);
        if (Auswahl.CrewGewaehlt())
            crew << CrewZeile(i);
        if (Auswahl.Bemerk)
            bemerk << BemerkungText(f);
        dh = dh || f.DH;
        mitLvo = mitLvo || f.LVO;
    }
    // The page sums never exceed those of the range.
    QSet<QString> blockSumme, landungSumme, picSumme;
    for (const TDruckSummen* summe : {&m_bereich, &m_gesamt}) {
        if (summe->Block > 0)
            blockSumme << Minuten(summe->Block);
        if (summe->LVO > 0)
            lvo << QString::number(summe->LVO);
        if (summe->Landungen > 0)
            landungSumme << QString::number(summe->Landungen);
        if (summe->PIC > 0)
            picSumme << Minuten(summe->PIC);
    }
    if (m_bereich.BZW > 0)
        bzw << BZWText(m_bereich.BZW);

    auto breitester = [&c](const QSet<QString>& texte) {
        int r = 0;
        for (const QString& t : texte)
            r = std::max(r, c.TextWidth(t));
        return r;
    };
    auto breite = [&c](const char* text) { return c.TextWidth(QString::fromUtf8(text)); };
    constexpr int L = TDruckSpalten::Luecke;
    TSpaltenBedarf b;

    // Titles and the date of a new day in bold.
    Schrift(c, 10, true);
    const int datumBreite = breitester(datum);
    b.Datum = breite("Datum");
    b.FlugNr = breite("Flugnr");
    b.Von = breite("Von");
    b.PlanAb = b.IstAb = breite("Ab");
    b.PlanAn = b.IstAn = breite("An");
    b.PlanNach = b.Nach = breite("Nach");
    b.AC = breite("A/C");
    b.Flugzeit = breite("Flugzeit");
    b.BZW = breite("BZW");
    b.Landung = breite("Landung");
    b.PIC = breite("PIC");
    b.Crew = breite("Crew");
    b.Bemerkung = b.BemerkTitel = breite("Bemerkung");

    Schrift(c, 10, false);
    b.Datum = std::max(b.Datum + L, datumBreite + L + (dh ? breite("DH") + 200 : 0));
    b.FlugNr = std::max(b.FlugNr, breitester(flugNr)) + L;
    b.Von = std::max(b.Von, breitester(von)) + L;
    const int zeit = breitester(zeiten);
    b.PlanAb = std::max(b.PlanAb, zeit) + L;
    b.IstAb = std::max(b.IstAb, zeit) + L;
    b.PlanAn = std::max(b.PlanAn, zeit) + L;
    b.IstAn = std::max(b.IstAn, zeit) + L;
    b.PlanNach = b.Nach = std::max(b.Nach, breitester(nach)) + L;
    b.AC = std::max(b.AC, breitester(ac)) + L;
    b.Flugzeit = std::max({b.Flugzeit, breitester(block), breitester(blockSumme)}) + L;
    b.BZW = std::max(b.BZW, breitester(bzw)) + L;
    b.LandungSumme = std::max(500, breitester(lvo) + L);
    b.Landung = std::max({b.Landung, mitLvo ? breite("LVO") : 0, breite("LVO ") + breitester(landungen),
                          b.LandungSumme + breitester(landungSumme)})
                + L;
    const int picSummen = breitester(picSumme);
    b.PIC = std::max({b.PIC, breitester(pic), 500 + picSummen}) + L;
    b.Crew = std::max(b.Crew, breitester(crew)) + L;
    b.Bemerkung = std::max(b.Bemerkung, breitester(bemerk));
    b.Etikett = std::max({breite("Gesamt"), breite("Total"), breite("Seite-Gesamt")});
    c.SetFont(vorher);
    return b;
}

const TDruckSpalten& TFlugbuchDruck::Spalten(TMyPreviewCanvas& c, int aPageWidth) const
{
    // Laid out once per printout and sheet: every page has the same columns.
    if (m_spaltenBreite != aPageWidth || m_spaltenDichte != c.pixelsperinchprinter || !(m_spaltenAuswahl == Auswahl)) {
        // The table ends where its rules end: no text runs past them.
        m_spalten = Bedarf(c).Einpassen(Auswahl, Rechts(aPageWidth));
        m_spalten.RegelEnde = Rechts(aPageWidth);
        m_spaltenBreite = aPageWidth;
        m_spaltenDichte = c.pixelsperinchprinter;
        m_spaltenAuswahl = Auswahl;
    }
    return m_spalten;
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
    // "Plan" and "Ist" above the times they name.
    const int oben = 800;
    if (Auswahl.Plan)
        c.TextOut(s.PlanAb, oben, QStringLiteral("Plan"));
    if (Auswahl.Ist)
        c.TextOut(s.IstAb, oben, QStringLiteral("Ist"));
    const int y = 1200;
    c.TextOut(s.Datum, y, QStringLiteral("Datum"));
    c.TextOut(s.FlugNr, y, QStringLiteral("Flugnr"));
    c.TextOut(s.Von, y, QStringLiteral("Von"));
    if (Auswahl.Plan) {
        c.TextOut(s.PlanAb, y, QStringLiteral("Ab"));
        c.TextOut(s.PlanAn, y, QStringLiteral("An"));
        c.TextOut(s.PlanNach, y, QStringLiteral("Nach"));
    }
    c.TextOut(s.AC, y, QStringLiteral("A/C"));
    if (Auswahl.Ist) {
        c.TextOut(s.IstAb, y, QStringLiteral("Ab"));
        c.TextOut(s.IstAn, y, QStringLiteral("An"));
    }
    if (s.Nach)
        c.TextOut(s.Nach, y, QStringLiteral("Nach"));
    c.TextOut(s.Flugzeit, y, QStringLiteral("Flugzeit"));
    if (s.BZW) c.TextOut(s.BZW, y, QStringLiteral("BZW"));
    if (s.Landung) c.TextOut(s.Landung, y, QStringLiteral("Landung"));
    if (s.PIC) c.TextOut(s.PIC, y, QStringLiteral("PIC"));
    if (s.Crew) c.TextOut(s.Crew, y, c.Gekuerzt(QStringLiteral("Crew"), s.CrewEnde - s.Crew));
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
    const TBLZ68Lauf blz68;
    Schrift(c, 10, false);
    const TDruckSpalten s = Spalten(c, aPageWidth);
    DruckKopf(c, aPage, aSeiten, s);
    auto schreibe = [&c](int x, int y, const QString& text) {
        if (!text.isEmpty())
            c.TextOut(x, y, text);
    };
    TDateTime vorher = -1;
    for (int i = first; i <= last; ++i) {
        const TFlugbuchitem& f = *m_fluege[i];
        const TZeilentexte t = Texte(f);
        const int y = 1700 + 500 * ((i - first) % proSeite);
        const TDateTime tag = ZeilenTag(f);
        Schrift(c, 10, tag != vorher);
        c.TextOut(s.Datum, y, t.Datum);
        vorher = tag;
        Schrift(c, 10, false);
        if (f.DH)
            c.TextOut(s.FlugNr - 200 - c.TextWidth(QStringLiteral("DH")), y, QStringLiteral("DH"));
        schreibe(s.FlugNr, y, t.FlugNr);
        schreibe(s.Von, y, t.Von);
        if (Auswahl.Plan) {
            schreibe(s.PlanAb, y, t.PlanAb);
            schreibe(s.PlanAn, y, t.PlanAn);
            schreibe(s.PlanNach, y, t.Nach);
        }
        schreibe(s.AC, y, t.AC);
        if (Auswahl.Ist) {
            schreibe(s.IstAb, y, t.IstAb);
            schreibe(s.IstAn, y, t.IstAn);
        }
        if (s.Nach)
            schreibe(s.Nach, y, t.Nach);
        schreibe(s.Flugzeit, y, t.Flugzeit);
        const double bzw = m_bzw68[static_cast<size_t>(i)];
        if (s.BZW && bzw > 0)
            c.TextOut(s.BZW, y, BZWText(bzw));
        if (s.Landung) {
            // "LVO" and the landings after a blank, one text.
            if (f.LVO)
                c.TextOut(s.Landung, y, QString(QStringLiteral("LVO ") + t.Landungen).trimmed());
            else
                schreibe(s.Landung + c.TextWidth(QStringLiteral("LVO ")), y, t.Landungen);
        }
        if (s.PIC)
            schreibe(s.PIC, y, t.PIC);
        if (s.Crew)
            schreibe(s.Crew, y, c.Gekuerzt(CrewZeile(static_cast<size_t>(i)), s.CrewEnde - s.Crew));
        if (Auswahl.Bemerk)
            schreibe(s.BemerkText, y, c.Gekuerzt(BemerkungText(f), s.BemerkEnde - s.BemerkText));
        m_seite.Add(f, bzw);
    }
    const int h = aPageHeight;
    c.Line(700, h - 2000, Rechts(aPageWidth), h - 2000);
    const int f = s.Bemerkung;   // the label column: after the last number column
    auto zeile = [&](const TDruckSummen& summe, int y, bool mitBZW, int picX) {
        if (summe.Block > 0) c.TextOut(s.Flugzeit, y, Minuten(summe.Block));
        if (mitBZW && s.BZW && summe.BZW > 0) c.TextOut(s.BZW, y, BZWText(summe.BZW));
        if (s.Landung) {
            if (summe.LVO > 0) c.TextOut(s.Landung, y, QString::number(summe.LVO));
            if (summe.Landungen > 0) c.TextOut(s.Landung + s.LandungSumme, y, QString::number(summe.Landungen));
        }
        if (s.PIC && summe.PIC > 0) c.TextOut(picX, y, Minuten(summe.PIC));
    };
    // Never off the sheet; where the sums leave no room after them, the
    // label stands in front of them, where its line is empty.
    auto label = [&](int x, int y, const QString& text) {
        const int breite = c.TextWidth(text);
        const int rechts = Rechts(aPageWidth);
        c.TextOut(f + breite > rechts ? s.Datum : std::min(x, rechts - breite), y, text);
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
