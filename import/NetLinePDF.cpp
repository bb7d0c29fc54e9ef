/*
 * Reads a NetLine duty-plan PDF one positioned text item at a time through a phase state machine.
 * AnalyseText moves between the header (name, personnel number, period), the column header rows
 * opened by "date", the duty table, crew information, hotels and checks. Items of one table row
 * are gathered in the pending impFlug, impcrew or impHotel, which is closed when a new row,
 * section or page begins. Closed duty rows are classed by FlugOK: kept in Fluglist, or handing
 * their check-in, check-out, hotel or info to a neighbouring row. Row dates are day numbers
 * resolved against the running day Akt, which starts at the period start and moves forward through
 * IntWandeldatum. Uebernahme turns the lists into one TDienstplanUebernahme for the logbook
 * service, and LiesNetLinePDF wraps reading and storing into messages.
 */
#include "import/NetLinePDF.h"

#include "core/Aktuell.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcNetline, "quarn.import.netline")

namespace {

// Caption of every message that LiesNetLinePDF adds under the result's own title.
const QString Titel = QStringLiteral("Dienstplan");

// The cell a text item fills, chosen only by its horizontal position within a table.
enum class TFeld { Keins, SDate, SHotel, sCheckinout, SDuty, sreq, sdep, sab, san, sarr, sAC, SRank,
                   NeuerBlock, Datum, Namen, Id, Adresse, Tel };

struct TBereich {
    // Feld tests the ranges in the order given, so the bounds of one table must ascend.
    int bis;   // upper bound, exclusive
    TFeld feld;
};

// The field of the first range whose upper bound lies above the position.
TFeld Feld(int pos, std::initializer_list<TBereich> bereiche, TFeld sonst = TFeld::Keins)
{
    for (const TBereich& b : bereiche)
        if (pos < b.bis)
            return b.feld;
    return sonst;
}

TFeld CIBFlugspalte(int left)
{
    // The CIB layout uses the absolute left position, while the others use the position relative
    // to the current column (Relativ).
    return Feld(left, {{93, TFeld::SDate}, {200, TFeld::SHotel}, {330, TFeld::SDuty}, {370, TFeld::sreq},
                       {390, TFeld::sdep}, {430, TFeld::sab}, {500, TFeld::san}, {540, TFeld::sarr},
                       {592, TFeld::sAC}, {640, TFeld::SRank}});
}

TFeld RestFlugspalte(int rel)
{
    // A relative position of 45 gives sCheckinout. Any negative position gives SDate, and a
    // position of 300 or more gives Keins.
    return Feld(rel, {{10, TFeld::SDate}, {42, TFeld::SHotel}, {50, TFeld::sCheckinout}, {135, TFeld::SDuty},
                      {145, TFeld::sreq}, {160, TFeld::sdep}, {190, TFeld::sab}, {230, TFeld::san},
                      {270, TFeld::sarr}, {300, TFeld::sAC}});
}

TFeld CIBCrewspalte(int left)
{
    // Left 115 gives NeuerBlock and anything from 520 on gives Namen, while items between 490 and
    // 520 are ignored (Keins).
    return Feld(left, {{110, TFeld::Datum}, {120, TFeld::NeuerBlock}, {220, TFeld::SDuty}, {320, TFeld::sdep},
                       {380, TFeld::sab}, {430, TFeld::san}, {490, TFeld::sarr}, {520, TFeld::Keins}},
                TFeld::Namen);
}

TFeld RestCrewspalte(int rel)
{
    // Here a position past 370 also starts a new block, so a stray item far right closes the block
    // before it.
    return Feld(rel, {{10, TFeld::NeuerBlock}, {20, TFeld::Datum}, {35, TFeld::Namen}, {100, TFeld::SDuty},
                      {200, TFeld::sdep}, {240, TFeld::sab}, {300, TFeld::san}, {370, TFeld::sarr}},
                TFeld::NeuerBlock);
}

TFeld CIBHotelspalte(int rel)
{
    // Anything from 550 on is the phone number, and items between 300 and 550 are ignored.
    return Feld(rel, {{15, TFeld::Id}, {300, TFeld::Adresse}, {550, TFeld::Keins}}, TFeld::Tel);
}

TFeld RestHotelspalte(int rel)
{
    // Past 260 nothing matches and the item is ignored (Keins).
    return Feld(rel, {{15, TFeld::Id}, {100, TFeld::Adresse}, {260, TFeld::Tel}});
}

// The text after the first blank; empty without one.
QString OhneErstesWort(const QString& text)
{
    const qsizetype i = text.indexOf(QLatin1Char(' '));
    return i < 0 ? QString() : text.mid(i + 1);
}

QString CrewKey(const QString& name, const QString& vorname)
{
    // Example: "MUELLER" and "ANNA" give "MUELLEAN". Uebernahme hands this key to the logbook with
    // each crew name.
    return name.left(6) + vorname.left(2);
}

qint64 Ms(TDateTime t)
{
    // Every comparison of times in this reader goes through this integer count rather than through
    // the TDateTime values.
    return DurationToMSecs(t);
}

QString Datum(TDateTime t)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), t);
}

}   // namespace

TNetLinePDF::TNetLinePDF() = default;

TNetLinePDF::~TNetLinePDF() = default;

void TNetLinePDF::InitAnalyse()
{
    // company and Homebase are not cleared, so the company set before Einlesen survives the start
    // of analysis.
    TBasePDFEinlesen::InitAnalyse();
    PkNr.clear();
    iName.clear();
    iVorname.clear();
    Start = 0;
    Ende = 0;
    Akt = 0;
    Fluglist.clear();
    Crewlist.Clear();
    SpaltenList.clear();
    HotelList.Clear();
    impFlug.reset();
    impcrew.reset();
    impHotel.reset();
    Spalte = nullptr;
    PeriodeY = 0;
    Phase = ph_nix;
    InputSource = TInputSource::DEPDF;
}

void TNetLinePDF::ResetPage()
{
    // PeriodeY goes back to 0, so the period row is looked for again only after the next
    // "Period:". Phase stays undefined until a column header is seen. Every pending row, crew
    // block and hotel is closed at the page end.
    TBasePDFEinlesen::ResetPage();
    PeriodeY = 0;
    Phase = ph_undefined;
    // Crew blocks count their days from the start of the period again; a day
    // that ran past the period's end starts over there too.
    auto zurueck = [this] {
        if (Ms(Ende) < Ms(Akt))
            Akt = Start;
    };
    zurueck();
    FlugAbschliessen();
    zurueck();
    CrewAbschliessen();
    zurueck();
    HotelAbschliessen();
}

void TNetLinePDF::FlugAbschliessen()
{
    if (!impFlug)
        return;
    // impFlug is emptied before the row is classed, so nothing closes the same row twice. Rows of
    // other classes are dropped here, after AnalyseAndAddflug has handed their data to the last
    // kept row.
    std::unique_ptr<TImpFlug> f = std::move(impFlug);
    AnalyseAndAddflug(*f);
    if (FlugOK(*f) == 1)
        Fluglist.push_back(std::move(f));
}

void TNetLinePDF::CrewAbschliessen()
{
    if (impcrew)
        AnalyseAndAddCrew(std::move(impcrew));
}

void TNetLinePDF::HotelAbschliessen()
{
    if (impHotel)
        AnalyseAndAddhotel(std::move(impHotel));
}

void TNetLinePDF::AnalyseText(const TPdfText& aText)
{
    const int top = aText.top;
    const int left = aText.left;
    const QString& text = aText.text;

    if (text.startsWith(QLatin1String("Individual")))
        Phase = ph_Name;
    // The item that starts the name phase is itself analysed as name text.
    if (Phase == ph_Name)
        Phase = AnalyseName(text, Phase);
    // The personnel number line is taken from the top-left corner, once, and not while the name is
    // being read.
    if (top < 100 && left < 100 && PkNr.isEmpty() && Phase != ph_Name)
        AnalysePkNr(text);
    // For CIB, the owner's name line lies 30 to 40 points below the period row.
    if (PeriodeY != 0 && company == QLatin1String("CIB") && top >= PeriodeY + 30 && top <= PeriodeY + 40)
        AnalyseCIBName(text);
    // This runs before the "Period:" item sets PeriodeY, so only the items after it on that row
    // are read as the period.
    if (PeriodeY != 0 && top == PeriodeY && left < 250)
        AnalysePeriode(text);
    if (text == QLatin1String("Period:")) {
        PeriodeY = top;
        // Start and Ende are cleared so that AnalysePeriode can tell a period given in one item
        // from one given in two.
        Start = 0;
        Ende = 0;
    }
    if (Phase != ph_nix && Phase != ph_SpaltenKopf && Phase != ph_undefined)
        Spalte = GetSpalte(left);

    if (text == QLatin1String("Hotels")
        || (text == QLatin1String("H1") && left < 110 && company == QLatin1String("CIB"))) {
        // A section title closes a column header still open, and then the pending duty row, before
        // the phase changes.
        KopfSchliessen(left);
        FlugAbschliessen();
        Phase = ph_Hotel;
    }
    if (text == QLatin1String("Crew Information on Leg") || text == QLatin1String("Crew Info on Leg")
        || text == QLatin1String("Crew Information on Ground Activity")
        || text == QLatin1String("Crew Info on Ground Activity")) {
        KopfSchliessen(left);
        // The last duty row is finished with the day of the duty table, before
        // the crew blocks count their own days.
        FlugAbschliessen();
        Phase = ph_Crew;
        CrewAbschliessen();
        Akt = Start;
    }
    if (text.contains(QLatin1String("Flight time"))) {
        KopfSchliessen(left);
        FlugAbschliessen();
        // "Flight time" ends the duty table, and nothing after it is read as a row until another
        // header appears.
        Phase = ph_nix;
    }
    if (text.contains(QLatin1String("Checks"))) {
        KopfSchliessen(left);
        FlugAbschliessen();
        Phase = ph_Checks;
        // Checks count their days from the period start, like the crew blocks.
        Akt = Start;
    }
    // In the crew phase a "date" item is a cell, not a new column header.
    if (Phase != ph_SpaltenKopf && Phase != ph_Crew && text == QLatin1String("date"))
        Phase = ph_SpaltenKopf;
    if (Phase == ph_SpaltenKopf)
        Phase = AnalyseSpalte(left, top, Phase, text);

    if (Phase == ph_Flug && Spalte && Spalte->Top < top) {
        // An item 95 points or more below the pending row's top ends the table and is not stored:
        // with the row at 300, an item at 395 ends it, and one at 394 is still read.
        if (impFlug && top >= impFlug->row + 95)
            Phase = ph_undefined;
        else
            AnalyseFlug(left, top, text);
    } else if (Phase == ph_Crew && Spalte && Spalte->Top > 0 && Spalte->Top < top) {
        AnalyseCrew(left, top, text);
    } else if (Phase == ph_Hotel && Spalte && Spalte->Top > 0 && Spalte->Top < top) {
        AnalyseHotel(left, top, text);
    }
}

void TNetLinePDF::KopfSchliessen(int aLeft)
{
    // Picks the column at the title's position, so the header phase ends with a current column.
    if (Phase == ph_SpaltenKopf)
        Spalte = GetSpalte(aLeft);
}

TNetLinePDF::TPhase TNetLinePDF::AnalyseName(QString aText, TPhase aPhase)
{
    // The longest heading is removed first, so "Individual duty plan for" goes as a whole before
    // the shorter forms are tried.
    for (const char* kopf : {"Individual duty plan for", "Individual duty planfor", "Individual duty plan"}) {
        aText.remove(QString::fromLatin1(kopf));
        aText = aText.trimmed();
    }
    if (aText == QLatin1String("for"))
        aText.clear();
    // A text with "Net", or any CIB text, ends the name phase; the CIB name comes later through
    // AnalyseCIBName. Any other text keeps the phase, so following items are read as name too.
    if (aText.contains(QLatin1String("Net")) || company == QLatin1String("CIB"))
        return ph_nix;

    if (aText.contains(QLatin1Char('('))
        && (company == QLatin1String("GWI") || company == QLatin1String("LHI"))) {
        iName = SplitToken(aText, QLatin1Char(','));
        if (company == QLatin1String("LHI"))
            iName = OhneErstesWort(iName);
        iVorname = SplitToken(aText, QLatin1Char('('));
        PkNr = SplitToken(aText, QLatin1Char(')'));
    } else if (company == QLatin1String("CLH")) {
        iName = SplitToken(aText, QLatin1Char(','));
        iVorname = aText;
    } else if (company == QLatin1String("CFG")) {
        // CFG puts the number first: "PKNR NAME, VORNAME".
        PkNr = SplitToken(aText, QLatin1Char(' '));
        iName = SplitToken(aText, QLatin1Char(','));
        iVorname = aText;
    } else if (company == QLatin1String("BOX")) {
        // BOX sets the surname only from a text with a comma, and takes the first name once, only
        // after a surname is known.
        if (aText.contains(QLatin1Char(',')))
            iName = SplitToken(aText, QLatin1Char(','));
        if (!iName.isEmpty() && iVorname.isEmpty())
            iVorname = aText;
    }
    iName = iName.trimmed();
    iVorname = iVorname.trimmed();
    PkNr = PkNr.trimmed();
    return aPhase;
}

void TNetLinePDF::AnalysePkNr(QString aText)
{
    // Only the first such line is read: once Homebase is set, later lines are ignored.
    if (!Homebase.isEmpty())
        return;
    // The part before the first slash holds the home base in its first three characters and the
    // company in the next nine. The third slash-separated part is the personnel number, and the
    // first word after the following dash is the function.
    const QString basis = SplitToken(aText, QLatin1Char('/'));
    Homebase = basis.left(3);
    company = basis.mid(3, 9).trimmed();
    SplitToken(aText, QLatin1Char('/'));
    PkNr = SplitToken(aText, QLatin1Char('/')).trimmed();
    SplitToken(aText, QLatin1Char('-'));
    aText = aText.trimmed();
    Fkt = SplitToken(aText, QLatin1Char(' ')).trimmed();
    if (company == QLatin1String("CLH"))
        InputSource = TInputSource::CLHPDF;
}

void TNetLinePDF::AnalyseCIBName(QString aText)
{
    // The CIB name line reads "PKNR NAME, VORNAME".
    PkNr = SplitToken(aText, QLatin1Char(' ')).trimmed();
    iName = SplitToken(aText, QLatin1Char(',')).trimmed();
    iVorname = aText.trimmed();
}

void TNetLinePDF::AnalysePeriode(const QString& aText)
{
    QString rest = aText.trimmed();
    // "von - bis" is split at the first dash.
    QString von = SplitToken(rest, QLatin1Char('-')).trimmed();
    QString bis = rest.trimmed();
    // The period may arrive in two items: the second one is its end.
    if (Start != 0 && Ende == 0) {
        bis = von;
        von.clear();
    }
    const TDateTime heute = Aktuell().AktDay();
    // Both ends resolve against today. A text that cannot be read is only logged, so the value
    // from earlier stays, and Akt is set to Start either way.
    try {
        if (!von.isEmpty())
            Start = StrToDatumRef(von, heute);
        if (!bis.isEmpty())
            Ende = StrToDatumRef(bis, heute);
    } catch (const EQuarnException& e) {
        qCDebug(lcNetline) << "Periode nicht lesbar:" << aText << e.Message();
    }
    Akt = Start;
}

TNetLinePDF::TPhase TNetLinePDF::AnalyseSpalte(int aLeft, int aTop, TPhase aPhase, const QString& aText)
{
    // Each "date" item opens a new column. The previous column ends 10 points before it, and for
    // CIB the column starts 15 points further left.
    if (aText == QLatin1String("date")) {
        if (Spalte)
            Spalte->right = aLeft - 10;
        auto s = std::make_unique<TSpalte>();
        s->Nr = int(SpaltenList.size()) + 1;
        s->Top = aTop;
        s->left = company == QLatin1String("CIB") ? aLeft - 15 : aLeft;
        Spalte = s.get();
        SpaltenList.push_back(std::move(s));
    }
    // Items on the header row itself, or above it, keep the header phase.
    if (!Spalte || Spalte->Top >= aTop)
        return aPhase;
    Spalte = GetSpalte(aLeft);
    // Once any crew block exists, a new table is read as crew, not as duties.
    if (Crewlist.Count() == 0)
        return ph_Flug;
    // A table continued on a later page once the crew section has begun.
    Akt = Start;
    return ph_Crew;
}

TSpalte* TNetLinePDF::GetSpalte(int aLeft)
{
    // Searches from the newest column, so a later table on the page wins over an earlier one at
    // the same position. Columns without a header row are skipped, and when none fits a fresh
    // column is appended, so the result is never null.
    for (auto it = SpaltenList.rbegin(); it != SpaltenList.rend(); ++it)
        if ((*it)->left <= aLeft && (*it)->Top != 0)
            return it->get();
    SpaltenList.push_back(std::make_unique<TSpalte>());
    return SpaltenList.back().get();
}

int TNetLinePDF::Relativ(int aLeft) const
{
    // Without a current column, the position counts from 0.
    return aLeft - (Spalte ? Spalte->left : 0);
}

void TNetLinePDF::AnalyseFlug(int aLeft, int aTop, const QString& aText)
{
    if (!impFlug) {
        impFlug = std::make_unique<TImpFlug>();
        impFlug->row = aTop;
    }
    // A change of row finishes the pending row and starts a new one with the same day, so rows
    // without a date cell stay on the day above.
    if (PDFPosDiffers(impFlug->row, aTop)) {
        std::unique_ptr<TImpFlug> alt = std::move(impFlug);
        AnalyseAndAddflug(*alt);
        const int klasse = FlugOK(*alt);
        auto neu = std::make_unique<TImpFlug>();
        neu->row = aTop;
        neu->SDate = alt->SDate;
        // A check-in or pick-up row (class 5) hands its start time to the next row as check-in.
        if (klasse == 5)
            neu->sCheckin = alt->sab;
        // A duty without stations or times (class 8) hands its text to the next row as info, along
        // with its check-in, or its start when it has none.
        if (klasse == 8) {
            neu->SInfo = alt->SDuty;
            neu->sCheckin = alt->sCheckin.isEmpty() ? alt->sab : alt->sCheckin;
        }
        if (klasse == 1)
            Fluglist.push_back(std::move(alt));
        impFlug = std::move(neu);
    }

    TImpFlug& f = *impFlug;
    const TFeld feld = company == QLatin1String("CIB") ? CIBFlugspalte(aLeft) : RestFlugspalte(Relativ(aLeft));
    switch (feld) {
    case TFeld::SDate: f.SDate = aText; break;
    case TFeld::SHotel: f.SHotel = aText; break;
    case TFeld::sCheckinout: f.sCheckinout = aText; break;
    // A duty text split over several items is joined in reading order.
    case TFeld::SDuty: f.SDuty += aText; break;
    case TFeld::sreq: f.sreq = aText; break;
    case TFeld::sdep: f.sdep = aText; break;
    case TFeld::sab: f.sab = aText; break;
    case TFeld::san: f.san = aText; break;
    case TFeld::sarr: f.sarr = aText; break;
    case TFeld::sAC: f.sAC = aText; break;
    case TFeld::SRank: f.SRank = aText; break;
    default: break;
    }
}

TDateTime TNetLinePDF::IntWandeldatum(const QString& aText)
{
    bool ok = false;
    // The day is taken from the first two characters, or else from characters 3 and 4: "Mo 05"
    // gives 5. Text with no day there counts as day 1.
    int tag = aText.mid(0, 2).trimmed().toInt(&ok);
    if (!ok || tag == 0) {
        tag = aText.mid(3, 2).trimmed().toInt(&ok);
        if (!ok)
            tag = 1;
    }
    int jahr = 0, monat = 0, akttag = 0;
    DecodeDate(Akt, jahr, monat, akttag);
    // A day below Akt's day lies in the next month: with Akt on 28.12.2024, "02" gives 02.01.2025.
    if (tag < akttag) {
        if (++monat > 12) {
            monat = 1;
            ++jahr;
        }
    }
    TDateTime result = 0;
    // An impossible day leaves the day reached so far: the rows after it
    // still belong to the period.
    if (!TryEncodeDate(jahr, monat, tag, result))
        return 0;
    // Each readable date moves Akt forward, so rows must be resolved in reading order.
    Akt = result;
    return result;
}

int TNetLinePDF::FlugOK(const TImpFlug& f) const
{
    // Classes as the callers use them: 1 is kept, 2 carries a hotel, 5 a check-in, 6 a check-out,
    // 7 a station text and 8 a duty without stations or times; other values are only dropped.
    const TDateTime datum = f.Plan()->UTCStartdatum();
    if (DateOf(datum) == 0)
        return 0;   // no day at all: never stored, whatever its text
    int k = 1;
    // A duty text without departure, start or end on a duty type is class 8 unless the flight
    // number checks below replace it.
    if (f.sdep.isEmpty() && f.sab.isEmpty() && f.san.isEmpty() && !f.SDuty.isEmpty()
        && (f.Typ == etEinsatz || f.Typ == etSimulator || f.Typ == etDienstlich || f.Typ == etSonstiges
            || f.Typ == etAusbildung))
        k = 8;
    const QString& nr = f.FlugNr();
    if (nr.isEmpty() || nr == QLatin1String("CO_DLH"))
        k = 0;
    if (nr == QLatin1String("OA") || nr == QLatin1String("-") || nr == QLatin1String("--") || nr == QLatin1String("O"))
        k = 3;
    // OFF is dropped for LHI and kept everywhere else.
    if (nr == QLatin1String("OFF"))
        k = company == QLatin1String("LHI") ? 3 : 1;
    if (nr == QLatin1String("OFF_M"))
        k = 1;
    if (nr == QLatin1String("X"))
        k = 4;
    if (nr == QLatin1String("PICK UP"))
        k = 5;
    if (!f.sCheckinout.isEmpty()) {
        const QString& c = f.sCheckinout;
        if (c.contains(QLatin1String("S/U")))
            k = 5;
        if (c.contains(QLatin1String("BRIEFING"), Qt::CaseInsensitive))
            k = 5;
        // "DEBRIEFING" also contains "BRIEFING", so it first gets 5 and then 6. A "DH" in the same
        // text makes the row a kept one.
        if (c.contains(QLatin1String("DEBRIEFING"), Qt::CaseInsensitive))
            k = 6;
        if (c.contains(QLatin1String("C/I")))
            k = 5;
        if (c.contains(QLatin1String("C/O")))
            k = 6;
        if (c.contains(QLatin1String("DH")))
            k = 1;
    }
    // A hotel cell beats every other class.
    if (!f.SHotel.isEmpty())
        k = 2;
    // A row that has only a departure, and was otherwise dropped, becomes a station text for the
    // row before it.
    if (k == 0 && f.sab.isEmpty() && f.san.isEmpty() && !f.sdep.isEmpty())
        k = 7;
    return k;
}

void TNetLinePDF::AnalyseAndAddflug(TImpFlug& f)
{
    try {
        TBasetimeObject* plan = f.Plan();
        if (!f.SDate.isEmpty())
            plan->SetUTCStartdatum(IntWandeldatum(f.SDate));
        // Codes and aircraft names follow the profile of the row's day.
        SetProfilDatum(plan->UTCStartdatum());
        if (!f.sab.isEmpty())
            plan->SetUTCStartzeit(StrToZeit(f.sab));
        if (!f.san.isEmpty())
            plan->SetUTCEndzeit(StrToZeit(f.san));
        // The end is kept no earlier than the start.
        if (Ms(plan->UTCStart()) > Ms(plan->UTCEnde()))
            plan->SetUTCEnde(plan->UTCStart());

        // Without a departure cell, the station is the request text after its first word.
        if (!f.sreq.isEmpty() && f.sdep.isEmpty())
            f.sdep = OhneErstesWort(f.sreq);
        f.Von = f.sdep;
        f.Nach = f.sarr;

        if (IsGermanwings() && f.sAC == QLatin1String("AB"))
            f.sAC = QStringLiteral("A319");
        if (IsCityLine()) {
            if (f.sAC == QLatin1String("AR8"))
                f.sAC = QStringLiteral("RJ85");
            else if (f.sAC == QLatin1String("E90"))
                f.sAC = QStringLiteral("E190");
            else if (f.sAC == QLatin1String("E95"))
                f.sAC = QStringLiteral("E195");
        }
        // "319", "320" and "321" become "A319" and so on, after the profile-specific names above.
        if (f.sAC == QLatin1String("319") || f.sAC == QLatin1String("320") || f.sAC == QLatin1String("321"))
            f.sAC.prepend(QLatin1Char('A'));
        f.Muster = f.sAC;

        f.SDuty = f.SDuty.trimmed();
        // A "DH/" in the check column marks deadheading and moves the rest of that text in front
        // of the duty.
        if (f.sCheckinout.startsWith(QLatin1String("DH/"))) {
            f.DH = true;
            f.sCheckinout.remove(0, 3);
            f.SDuty = f.sCheckinout + f.SDuty;
        }
        if (f.SDuty.startsWith(QLatin1String("DH/"))) {
            f.DH = true;
            f.SDuty.remove(0, 3);
        }
        f.SDuty = f.SDuty.trimmed();
        if (f.SDuty.startsWith(QLatin1String("TAXI")) || f.SDuty.startsWith(QLatin1String("TRAIN")))
            f.DH = true;

        if (f.DH) {
            f.Typ = etEinsatz;
        } else if (!f.Von.isEmpty()) {
            // Different stations make a flight, and so do equal stations when the duty starts with
            // the airline code. A flight without aircraft text counts as deadhead.
            const bool flug = (!f.Nach.isEmpty() && f.Nach != f.Von)
                              || (f.Nach == f.Von && f.SDuty.startsWith(AktAirlineCode()));
            if (flug) {
                f.Typ = etEinsatz;
                f.DH = f.sAC.isEmpty();
            } else if (f.Nach.isEmpty() && !f.sAC.isEmpty()) {
                f.Typ = etSimulator;
            } else {
                f.Typ = CodeToEinsatzTyp(f.SDuty, InputSource);
                // A free-day code that still has a duration is stored as another duty.
                if (IsFreiTyp(f.Typ) && Ms(plan->UTCStart()) < Ms(plan->UTCEnde()))
                    f.Typ = etSonstiges;
            }
        } else {
            f.Typ = CodeToEinsatzTyp(f.SDuty, InputSource);
        }

        // A row without length at UTC midnight spans its UTC day up to 23:59 (1439 minutes).
        if (Ms(plan->UTCStart()) == Ms(plan->UTCEnde()) && Ms(plan->UTCStartzeit()) == 0) {
            const TDateTime tag = plan->UTCStartdatum();
            plan->SetUTCStart(tag);
            plan->SetUTCEnde(tag + 1439 / DateTimeConst::MinsPerDay);
        }
        if (!f.Von.isEmpty() && f.Nach.isEmpty())
            f.Nach = f.Von;
        f.SetFlugNr(f.SDuty);

        const int klasse = FlugOK(f);
        if (klasse == 1) {
            if (IsFreiTyp(f.Typ)) {
                // Free days become leg 0 and a whole local day, and their shift date is the local
                // start day; every other kept row takes its UTC start day.
                f.Leg = 0;
                const TDateTime tag = plan->LTStartdatum();
                plan->SetGanzerTag(tag);
                f.SchichtDatum = tag;
            } else {
                f.SchichtDatum = plan->UTCStartdatum();
            }
            return;
        }
        // Rows that are not kept hand their data to the last kept row, and are lost when none
        // exists yet: the hotel, the check-out from the row's end time, or the station text added
        // to the info.
        if (Fluglist.empty())
            return;
        TImpFlug& letzter = *Fluglist.back();
        if (klasse == 2)
            letzter.SHotel = f.SHotel;
        else if (klasse == 6)
            letzter.sCheckout = f.san;
        else if (klasse == 7)
            letzter.SInfo += QLatin1Char(' ') + f.sdep;
    } catch (const std::exception& e) {
        // A row that fails to convert is only logged; its caller still classes it as it stands.
        qCDebug(lcNetline) << "Zeile" << f.row << "nicht gelesen:" << e.what();
    }
}

void TNetLinePDF::AnalyseCrew(int aLeft, int aTop, const QString& aText)
{
    if (!impcrew) {
        impcrew = std::make_unique<TImpCrew>();
        impcrew->row = aTop;
        // "undefined" marks a block whose date cell has not come yet; AnalyseAndAddCrew drops such
        // blocks.
        impcrew->sDate = QStringLiteral("undefined");
    }
    const bool cib = company == QLatin1String("CIB");
    TFeld feld = cib ? CIBCrewspalte(aLeft) : RestCrewspalte(Relativ(aLeft));
    // The lines that continue a block carry only names. A line is one by the
    // same 3 points that tell the rows of the duty table apart.
    if (!cib && aTop > impcrew->row && PDFPosDiffers(aTop, impcrew->row) && feld != TFeld::Datum
        && feld != TFeld::NeuerBlock)
        feld = TFeld::Namen;

    auto neuerBlock = [&](const QString& datum) {
        // The pending block is closed before the new one starts, so blocks are stored in reading
        // order and Akt advances in that order.
        CrewAbschliessen();
        impcrew = std::make_unique<TImpCrew>();
        impcrew->row = aTop;
        impcrew->sDate = datum;
    };
    switch (feld) {
    case TFeld::Datum: neuerBlock(aText); break;
    case TFeld::NeuerBlock: neuerBlock(QStringLiteral("undefined")); break;
    case TFeld::SDuty: impcrew->sduty += aText; break;
    case TFeld::sdep: impcrew->sdep = aText; break;
    case TFeld::sab: impcrew->sab = aText; break;
    case TFeld::san: impcrew->san = aText; break;
    case TFeld::sarr: impcrew->sarr = aText; break;
    case TFeld::Namen: impcrew->snames += QLatin1Char(' ') + aText; break;
    default: break;
    }
}

bool TNetLinePDF::AnalyseAndAddCrew(std::unique_ptr<TImpCrew> c)
{
    try {
        if (c->sDate == QLatin1String("undefined") || c->sDate.isEmpty())
            return false;
        TBasetimeObject* plan = c->Plan();
        // An impossible day drops the block without moving Akt.
        const TDateTime tag = IntWandeldatum(c->sDate);
        if (tag == 0)
            return false;
        plan->SetUTCStartdatum(tag);
        if (!c->sab.isEmpty())
            plan->SetUTCStartzeit(StrToZeit(c->sab));
        if (!c->san.isEmpty())
            plan->SetUTCEndzeit(StrToZeit(c->san));
        SetProfilDatum(tag);

        c->Von = c->sdep;
        // Without an arrival, the block stays at its departure.
        c->Nach = c->sarr.isEmpty() ? c->Von : c->sarr;
        c->sduty = c->sduty.trimmed();
        if (c->sduty.contains(QLatin1String("DH/"))) {
            c->DH = true;
            c->sduty.remove(0, 3);
        }
        // A BUS duty counts as deadheading like DH/.
        if (c->sduty == QLatin1String("BUS"))
            c->DH = true;
        c->sduty = c->sduty.trimmed();
        if (!c->Von.isEmpty() && !c->Nach.isEmpty() && c->Von != c->Nach)
            c->Typ = etEinsatz;
        else
            c->Typ = CodeToEinsatzTyp(c->sduty, InputSource);
        c->SetFlugNr(c->sduty);

        if (company == QLatin1String("CLH"))
            AnalyseCrewNamenCLH(*c);
        else
            AnalyseCrewNamen(*c);

        // Sorted by start; a second block of the same start is not kept.
        const QString key = QString::number(Ms(plan->UTCStart()));
        // The list stays sorted by start. A block with the start of one already stored is dropped,
        // so the first block read for a start wins.
        int i = 0;
        for (; i < Crewlist.Count(); ++i) {
            const qint64 andere = Ms(Crewlist.Object(i)->Plan()->UTCStart());
            if (andere == Ms(plan->UTCStart()))
                return false;
            if (andere > Ms(plan->UTCStart()))
                break;
        }
        Crewlist.Insert(i, key, std::move(c));
        return true;
    } catch (const std::exception& e) {
        qCDebug(lcNetline) << "Crew nicht gelesen:" << e.what();
        return false;
    }
}

bool TNetLinePDF::NameVornameFormat(const QString& aText)
{
    // The "crew on event:" heading always means surname-first entries. Otherwise "DOE, JOHN" is
    // surname-first, while "CP DOE, JOHN" begins with a function word.
    if (aText.contains(QLatin1String("crew on event:")))
        return true;
    const QString erster = aText.section(QLatin1Char(','), 0, 0).trimmed();
    return !erster.isEmpty() && !erster.contains(QLatin1Char(' '));
}

void TNetLinePDF::AnalyseCrewNamen(TImpCrew& c) const
{
    QString t = c.snames;
    t.remove(QStringLiteral("cockpit:"));
    t.remove(QStringLiteral("continued on next page"));
    // The format is judged before the heading is removed, so the heading is still seen by
    // NameVornameFormat.
    const bool nameVorname = NameVornameFormat(t);
    t.remove(QStringLiteral("crew on event:"));
    t.replace(QStringLiteral("cabin:"), QStringLiteral(", "));
    t = t.trimmed();
    while (!t.isEmpty()) {
        // The comma "cabin:" leaves behind ends the entry before it; it
        // starts no entry of its own.
        while (t.startsWith(QLatin1Char(',')))
            t = t.mid(1).trimmed();
        if (t.isEmpty())
            break;
        QString fkt, name, vorname;
        if (nameVorname) {
            // Example: "DOE, JOHN ROE, JANE" gives DOE with first name JOHN, leaves "ROE, JANE"
            // for the next round, and that round gives ROE and JANE.
            name = SplitToken(t, QLatin1Char(',')).trimmed();
            const QString teil = SplitToken(t, QLatin1Char(',')).trimmed();
            QStringList woerter = teil.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // One word is the whole first name: the next entry begins after
            // the comma (a "cabin:" stood there).
            if (t.trimmed().isEmpty() || woerter.size() < 2) {
                vorname = teil;
            } else {
                // The last word is the next entry's surname.
                {
                    const QString naechster = woerter.takeLast();
                    vorname = woerter.join(QLatin1Char(' ')).trimmed();
                    t = naechster + QLatin1Char(',') + t;
                }
            }
        } else {
            // In the other format every entry is "FKT NAME, VORNAME": "CP DOE, JOHN, FO ROE, JANE"
            // gives CP DOE JOHN and then FO ROE JANE.
            fkt = SplitToken(t, QLatin1Char(' ')).trimmed();
            name = SplitToken(t, QLatin1Char(',')).trimmed();
            vorname = SplitToken(t, QLatin1Char(',')).trimmed();
        }
        // Entries without a surname are skipped, and "- " is removed from both names.
        if (!name.isEmpty()) {
            name.remove(QStringLiteral("- "));
            vorname.remove(QStringLiteral("- "));
            TImpCrewName* n = c.AddCrewName();
            n->Fkt = fkt;
            n->Name = name;
            n->VorName = vorname;
            n->id = CrewKey(name, vorname);
        }
        t = t.trimmed();
    }
}

void TNetLinePDF::AnalyseCrewNamenCLH(TImpCrew& c) const
{
    QString t = c.snames;
    t.remove(QStringLiteral("cockpit:"));
    t.remove(QStringLiteral("crew on event:"));
    t.replace(QStringLiteral("cabin:"), QStringLiteral(", "));
    // CLH entries are split only at commas. The whole entry becomes the name, and its first six
    // characters the key.
    for (QString teil : t.trimmed().split(QLatin1Char(','))) {
        teil = teil.trimmed();
        if (teil.isEmpty())
            continue;
        teil.remove(QStringLiteral("- "));
        TImpCrewName* n = c.AddCrewName();
        n->Name = teil;
        n->id = teil.left(6);
    }
}

void TNetLinePDF::AnalyseHotel(int aLeft, int aTop, const QString& aText)
{
    Q_UNUSED(aTop);
    if (!impHotel)
        impHotel = std::make_unique<TImpHotel>();
    const int rel = Relativ(aLeft);
    const TFeld feld = company == QLatin1String("CIB") ? CIBHotelspalte(rel) : RestHotelspalte(rel);
    switch (feld) {
    // An item in the Id column closes the pending hotel and starts the next one.
    case TFeld::Id:
        HotelAbschliessen();
        impHotel = std::make_unique<TImpHotel>();
        impHotel->ID = aText;
        break;
    // Address parts are joined with blanks. For the phone, the last item wins.
    case TFeld::Adresse: impHotel->Adresse += QLatin1Char(' ') + aText; break;
    case TFeld::Tel: impHotel->Tel = aText; break;
    default: break;
    }
}

bool TNetLinePDF::AnalyseAndAddhotel(std::unique_ptr<TImpHotel> h)
{
    // The section title itself lands in the Id column, so it is never stored as a hotel.
    if (h->ID.isEmpty() || h->ID == QLatin1String("Hotels"))
        return false;
    h->Adresse.remove(QStringLiteral("- "));
    h->Adresse = h->Adresse.trimmed();
    const QString id = h->ID;
    HotelList.Add(id, std::move(h));
    return true;
}

// Keys, functions and names are made upper case, so the same person matches whatever case the PDF
// used.
void TNetLinePDF::CrewGross()
{
    for (int i = 0; i < Crewlist.Count(); ++i)
        for (const auto& n : Crewlist.Object(i)->CrewName) {
            n->id = n->id.toUpper();
            n->Fkt = n->Fkt.toUpper();
            n->Name = n->Name.toUpper();
            n->VorName = n->VorName.toUpper();
        }
}

void TNetLinePDF::SaveImports()
{
    CrewGross();
}

TDienstplanUebernahme TNetLinePDF::Uebernahme()
{
    TDienstplanUebernahme plan;
    // The logbook period to replace is the plan's own period.
    plan.LoeschenVon = Start;
    plan.LoeschenBis = Ende;
    // Each leg against the leg before it; a whole day is none (see
    // TImportEinsatzplan): local midnight may lie between two legs of a night.
    const TImpFlug* vorher = nullptr;
    std::vector<TFlugbuchitem*> nummern;
    for (const auto& row : Fluglist) {
        TImpFlug& f = *row;
        nummern.push_back(&f);
        if (!f.SInfo.isEmpty())
            f.Bemerkung += f.SInfo;
        if (!f.sCheckin.isEmpty())
            f.SetCheckIn(f.sCheckin);
        if (!f.sCheckout.isEmpty())
            f.SetCheckOut(f.sCheckout);
        if (!f.SHotel.isEmpty()) {
            // The row's hotel cell is an ID; a hotel is set only when HotelList resolves it to a
            // non-empty text.
            const QString hotel = HotelList.Findhotel(f.SHotel);
            if (!hotel.isEmpty())
                f.SetHotel(hotel);
        }
        const bool ganzerTag = GanztagsEintrag(f);
        // Each leg's date is corrected against the last leg that is not a whole day.
        f.KorrigiereDatum(ganzerTag ? nullptr : vorher);
        TDienstplanEintrag eintrag;
        // Entries point into Fluglist, so the reader must outlive every use of the returned plan.
        eintrag.Flug = &f;
        if (const TImpCrew* crew = Crewlist.GetCrews(f)) {
            eintrag.MitCrew = true;
            eintrag.CrewErgaenzen = true;
            for (const auto& n : crew->CrewName)
                eintrag.Crew.push_back({n->id, n->VorName, n->Name, n->Fkt, f.Von, f.Nach});
        }
        plan.Eintraege.push_back(std::move(eintrag));
        if (!ganzerTag)
            vorher = &f;
    }
    // Every kept row, whole days included, is numbered together.
    NummeriereLegs(nummern);
    return plan;
}

QString TNetLinePDF::Zusammenfassung() const
{
    // Lines of the summary are separated by a carriage return.
    const QChar cr(13);
    return QStringLiteral("Dienstplan von ") + iVorname + QLatin1Char(' ') + iName + QStringLiteral(" (") + PkNr
           + QLatin1Char(')') + cr + QStringLiteral("Homebase: ") + Homebase + QStringLiteral(" company: ") + company
           + cr + QStringLiteral("Periode: ") + Datum(Start) + QStringLiteral(" - ") + Datum(Ende) + cr
           + QStringLiteral(" eingelesen!");
}

namespace {

// The text of an error that escaped a reading step.
QString FehlerText(const std::exception& e)
{
    // Program exceptions give their own message, and anything else its what() text.
    if (const auto* q = dynamic_cast<const EQuarnException*>(&e))
        return q->Message();
    return QString::fromUtf8(e.what());
}

void NetLineImportieren(const QString& fileName, TImportErgebnis& aErgebnis)
{
    TNetLinePDF reader;
    // The profile picks the company before reading. A later match overrides an earlier one, so CFG
    // wins over CIB and CIB over GWI.
    if (IsGermanwings())
        reader.company = QStringLiteral("GWI");
    if (IsCIB())
        reader.company = QStringLiteral("CIB");
    if (AktFirma() == QLatin1String("CFG"))
        reader.company = QStringLiteral("CFG");

    // Reading selects the profile of each row's day; the program's stays.
    TProfilStatusScope profil;
    const QString name = QFileInfo(fileName).fileName();
    // A failed read reports the reader's own error and stores nothing.
    if (!reader.Einlesen(fileName, false, true, true)) {
        aErgebnis.Melde(reader.Fehler());
        return;
    }
    // Without a period nothing is stored, so the logbook is not touched by a file that is no duty
    // plan.
    if (!reader.HatPeriode()) {
        aErgebnis.Melde(QStringLiteral("Die Datei %1 ist kein lesbarer Dienstplan (\"Individual duty plan\" "
                                       "mit \"Period:\"). Es wurde nichts übernommen.").arg(name));
        return;
    }
    const TUebernahmeErgebnis e = TFlugbuchService::UebernimmDienstplan(reader.Uebernahme());
    if (!e.Gespeichert) {
        qCWarning(lcNetline) << fileName << "nicht gespeichert:" << e.Fehler;
        aErgebnis.Melde(QStringLiteral("Der Dienstplan aus ") + name
                        + QStringLiteral(" wurde nicht gespeichert, das Flugbuch ist unverändert.\n") + e.Fehler);
        return;
    }
    // Rows that were not stored are named under the caption "Import", after the logbook kept the
    // rest.
    for (const TFlugbuchitem* f : e.NichtGespeichert)
        aErgebnis.Melde(QStringLiteral("Flug : ") + f->FlugNr() + QStringLiteral(" am ") + Datum(f->Plan()->LTStart())
                            + QStringLiteral(" konnte nicht gespeichert werden"),
                        QStringLiteral("Import"));
    // The last-modified day moves to the period start only when the plan had duty rows.
    if (!reader.Fluglist.empty())
        Aktuell().SetLastModified(reader.Start);
    // The summary is added after every other message.
    aErgebnis.Melde(reader.Zusammenfassung());
}

}   // namespace

TImportErgebnis LiesNetLinePDF(const QString& fileName)
{
    TImportErgebnis ergebnis;
    ergebnis.Titel = Titel;
    try {
        // Any std::exception from reading or storing becomes one last message, after the messages
        // collected before it.
        NetLineImportieren(fileName, ergebnis);
    } catch (const std::exception& e) {
        // What was found before the failure is said first, as it was found.
        ergebnis.Melde(QStringLiteral("Der Dienstplan aus %1 konnte nicht übernommen werden: %2")
                           .arg(QFileInfo(fileName).fileName(), FehlerText(e)));
    }
    return ergebnis;
}

int ImportNetLinePDF(const QString& fileName)
{
    // The messages are shown at once, and 1 is returned whatever happened.
    ZeigeMeldungen(LiesNetLinePDF(fileName));
    return 1;
}
