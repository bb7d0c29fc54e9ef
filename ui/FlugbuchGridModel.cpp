/*
 * Lays out one month of a logbook as a Qt table: row 0 is the title row, rows 1 to the month's day
 * count start as one day row each, leg rows are inserted after the day they belong to, and other
 * entries fill their day row instead (marked Eintrag). Flugbucheinlesen opens a model reset,
 * rebuilds the rows, places each item through FindRow and AddFlug or AddTagEintrag, and collects
 * the month share of legs begun earlier in m_uebertrag. setData normalises typed text with Lies,
 * stores it with Schreibe, then runs CalcRow, NightstopNeu and CalcGesamt in that order. Credits,
 * PIC and night stops are computed under the profile of the leg's planned UTC start date.
 * m_picVonHand holds the legs whose PIC time was typed, so CalcRow does not replace it with the
 * block time.
 */
#include "ui/FlugbuchGridModel.h"

#include "core/Basetime.h"
#include "core/Datacom.h"
#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/GanzerTag.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/RepositoryLayover.h"
#include "model/FlugList.h"
#include "model/Flugbuchitem.h"
#include "ui/EinsatzListBoxItem.h"

#include <QBrush>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Tints mixed into the flight colour: the first through Gelb for editable-looking cells and
// DelayColor's default, the next two for the larger credit and for night stops. kRot is today's
// date text before LesbareFarbe adapts it.
constexpr TColor kBlassGelb = 0x00E6FFFF;
constexpr TColor kBlassBlau = 0x00FFE6E6;
constexpr TColor kBlassGruen = 0x00CDFFCD;
constexpr TColor kRot = 0x000000FF;

// One title per column, indexed by the column number; Titel hands them to row 0 and to the
// horizontal header.
const char* const kTitel[TFlugbuchGridModel::kSpalten] = {
    "Datum", "FlugNr", "Von", "Plan", "Plan", "Nach", "Type", "KZ", "Ab", "An", "LDG",
    "Std:Min", "Blz68", "LSW", "BZW", "BZW68", "PIC", "", "Crew", "Bemerkung"};
// Default widths per column; Standardbreite returns them, and Spaltenbreiten starts from them
// before the saved widths and the display switches change them.
constexpr int kBreite[TFlugbuchGridModel::kSpalten] = {100, 75, 45, 50, 50, 45, 45, 35, 50, 50,
                                                        35,  55, 55, 55, 55, 55, 55, 0,  200, 100};

// Packs red into the low byte, green into the next and blue into the third; WinRGB(255, 153, 128)
// gives 0x8099FF. Each part is masked to eight bits, so 256 becomes 0.
TColor WinRGB(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// A typed time: empty is 0; anything but "hh:nn" of a real time of day is refused.
bool ZeitAus(const QString& text, TDateTime& t)
{
    // An empty text leaves 0, which Schreibe hands on as a cleared time, since it ignores the
    // result.
    t = 0;
    if (text.isEmpty())
        return true;
    // Exactly two digits, a colon and two digits: "7:30" fails here, so Lies runs NormalizeTime
    // first to turn it into "07:30".
    static const QRegularExpression hhnn(QStringLiteral("^\\d\\d:\\d\\d$"));
    return hhnn.match(text).hasMatch() && TryStrToTime(text, t);
}

// The time of day as its cell shows it ("hh:nn", seconds dropped).
TDateTime Minutengenau(TDateTime t)
{
    // Goes through whole minutes, so a time of 90 minutes past midnight becomes 90 / 1440 = 0.0625
    // and any seconds are lost.
    return TimeToMin(t) / 1440.0;
}

// A credit as its cell shows it: two decimals, empty (0) when not positive.
double WieGezeigt(double credit)
{
    // Formats and parses back, so 1.234 and 1.229 both become 1.23.
    return credit > 0 ? QString::number(credit, 'f', 2).toDouble() : 0;
}

// Removes only the first colon: "07:30" becomes "0730"; NormalizeTime uses this to work on bare
// digits.
void OhneErstenDoppelpunkt(QString& s)
{
    const qsizetype i = s.indexOf(QLatin1Char(':'));
    if (i >= 0)
        s.remove(i, 1);
}

// Types whose flight number, type, registration, landings and PIC may be typed; a layover of any
// of them is refused.
bool IstEditierTyp(const TFlugbuchitem* f)
{
    switch (f->Typ) {
    case etEinsatz: case etSimulator: case etDienstlich: case etSonstiges: case etReserve: case etAusbildung:
        return !f->Layover;
    default:
        return false;
    }
}

// The four times of a leg as day fractions of their UTC day.
struct TZeiten {
    // 0 in any field means no time.
    TDateTime PlanAb = 0;
    TDateTime PlanAn = 0;
    TDateTime Ab = 0;
    TDateTime An = 0;
};

// All four are read minute-exact, so editing one time also drops the seconds of the other three
// when SetzeZeiten writes them all back.
TZeiten ZeitenVon(const TFlugbuchitem& f)
{
    TZeiten z;
    z.PlanAb = Minutengenau(f.Plan()->UTCStartzeit());
    z.PlanAn = Minutengenau(f.Plan()->UTCEndzeit());
    z.Ab = Minutengenau(f.Ist()->UTCStartzeit());
    z.An = Minutengenau(f.Ist()->UTCEndzeit());
    return z;
}

// The end of a period given as a time of day: the first such time after the
// start. Handing the setter an end after the start keeps it from reading
// 23:00 to 22:59 UTC as a whole local day and moving the start a day back.
TDateTime EndeNach(TDateTime start, TDateTime datum, TDateTime zeit)
{
    // Start 23:00 on day D and end 01:30 gives D + 01:30, not after the start, so the end becomes
    // D+1 01:30. An end equal to the start is also pushed a whole day on.
    TDateTime ende = datum + zeit;
    if (ende <= start)
        ende += 1;
    return ende;
}

// Every time hangs off the planned UTC start date, as the row shows them:
// the ends lie after their starts, day-less actual times are moved to the
// day they belong to, and an actual period without either time is none at all.
void SetzeZeiten(TFlugbuchitem& f, const TZeiten& z)
{
    TBasetimeObject* plan = f.Plan();
    TBasetimeObject* ist = f.Ist();
    // Read before the start is rewritten, so every time hangs off the planned start date as
    // stored.
    const TDateTime planDatum = plan->UTCStartdatum();
    plan->SetUTCStart(planDatum + z.PlanAb);
    // The end follows the start's own day: a duty stored under its local
    // date may start on the UTC day before.
    plan->SetUTCEnde(EndeNach(plan->UTCStart(), planDatum, z.PlanAn));
    // Both actual times empty clear the actual period; one alone is still written, so Ab 10:00
    // with An empty ends at midnight of the next day.
    if (z.Ab == 0 && z.An == 0) {
        ist->SetUTCStart(0);
        ist->SetUTCEnde(0);
    } else {
        // The actual start takes the planned date, not a date of its own.
        ist->SetUTCStart(planDatum + z.Ab);
        ist->SetUTCEnde(EndeNach(ist->UTCStart(), planDatum, z.An));
    }
    f.KorrigiereDatum(nullptr);
}

// Each of these four setters changes one time and rewrites all four, so the same day handling
// applies whichever cell was typed.
void SetzePlanAb(TFlugbuchitem& f, TDateTime zeit)
{
    TZeiten z = ZeitenVon(f);
    z.PlanAb = zeit;
    SetzeZeiten(f, z);
}

void SetzePlanAn(TFlugbuchitem& f, TDateTime zeit)
{
    TZeiten z = ZeitenVon(f);
    z.PlanAn = zeit;
    SetzeZeiten(f, z);
}

void SetzeAb(TFlugbuchitem& f, TDateTime zeit)
{
    TZeiten z = ZeitenVon(f);
    z.Ab = zeit;
    SetzeZeiten(f, z);
}

void SetzeAn(TFlugbuchitem& f, TDateTime zeit)
{
    TZeiten z = ZeitenVon(f);
    z.An = zeit;
    SetzeZeiten(f, z);
}

// The block time in whole minutes, halves to even.
int BlockMinuten(const TFlugbuchitem& f)
{
    return static_cast<int>(std::nearbyint(f.Flugzeit() * 1440.0));
}

void SetzePIC(TFlugbuchitem& f, TDateTime zeit)
{
    // Stored in whole minutes: a typed "01:30" is 0.0625 of a day and becomes 90.
    f.PIC = static_cast<int>(std::nearbyint(zeit * 1440.0));
}

void SetzeLandungen(TFlugbuchitem& f, int anzahl)
{
    f.Gelandet = anzahl;
}

// Column 0 of a flight as its editor offers it: "LVO", "DH" or nothing.
QString EditArt(const TFlugbuchitem* f)
{
    // With both marks set, LVO is offered, matching Marke0's order for DH.
    return f->LVO ? QStringLiteral("LVO") : f->DH ? QStringLiteral("DH") : QString();
}

void SetzeArt(TFlugbuchitem& f, const QString& art)
{
    // Any other text, including empty, clears both marks; Lies lets only "", "DH" and "LVO" reach
    // here.
    f.DH = art == QLatin1String("DH");
    f.LVO = art == QLatin1String("LVO");
}

// Credits and the crew text depend on the profile of the leg's day; the
// program's profile stays as it is.
template <typename F>
auto MitProfil(const TFlugbuchitem* f, F wert)
{
    // The scope lives until wert has returned, so the value is computed under the leg's date.
    TProfilStatusScope profil;
    SetProfilDatum(f->Plan()->UTCStartdatum());
    return wert();
}

QString CreditText(double credit)
{
    // Zero or negative credits show an empty cell.
    return credit > 0 ? TFlugbuchGridModel::FormatF(credit) : QString();
}

int MonatVon(TDateTime d)
{
    return MonthOf(d);
}

TDateTime ErsterTag(TDateTime d)
{
    return EncodeDate(YearOf(d), MonthOf(d), 1);
}

TDateTime ErsterTagFolgemonat(TDateTime d)
{
    // Month 12 rolls over to month 1 of the next year.
    int y = YearOf(d);
    int m = MonthOf(d) + 1;
    if (m > 12) {
        m = 1;
        ++y;
    }
    return EncodeDate(y, m, 1);
}

bool HatZeitanteil(TDateTime t)
{
    // True when the value holds a time of day other than midnight; DelayColor uses it to tell a
    // set actual time from a bare date.
    return DurationToMSecs(TimeOf(t)) != 0;
}

} // namespace

void TFlugCell::SetFlug(TFlugbuchitem* value)
{
    // The ID is kept with the pointer; a cell without a flight gets an empty ID.
    fFlug = value;
    fFlugID = value ? value->ID() : QString();
}

TFlugbuchGridModel::TFlugbuchGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // A fresh model holds only the title row until a month is read.
    m_rows.resize(1);
}

TFlugbuchGridModel::~TFlugbuchGridModel() = default;

// ---- Qt model ----------------------------------------------------------------

int TFlugbuchGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : RowCount();
}

int TFlugbuchGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kSpalten;
}

QVariant TFlugbuchGridModel::data(const QModelIndex& index, int role) const
{
    // An invalid or out-of-range index gives an empty variant for every role.
    if (!index.isValid() || index.row() >= RowCount() || index.column() >= kSpalten)
        return {};
    const TFlugCell& cell = Cell(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.column(), index.row());
    case Qt::EditRole:
        // For editing, a leg's date cell yields "LVO", "DH" or empty instead of its shown text,
        // which may be a date, so the editor starts from a value Lies accepts.
        if (index.column() == cDatum && IstEditierbar(index.row(), cDatum))
            return EditArt(FlugDerZeile(index.row()));
        return Text(index.column(), index.row());
    case Qt::BackgroundRole:
        // The title row always takes the day colours, whatever its cells hold.
        if (index.row() == 0)
            return QBrush(WinColorToQColor(m_farben.daycolor));
        // kKeine means no colour of its own: the view's default is used.
        if (cell.Hintergrund() != TFlugCell::kKeine)
            return QBrush(WinColorToQColor(cell.Hintergrund()));
        return {};
    case Qt::ForegroundRole: {
        if (index.row() == 0)
            return QBrush(WinColorToQColor(m_farben.fontnormcolor));
        if (cell.FontColor == TFlugCell::kKeine)
            return {};
        // The tints are pale: a dark skin's light text turns dark on them.
        const QColor schrift = WinColorToQColor(cell.FontColor);
        if (cell.Hintergrund() == TFlugCell::kKeine)
            return QBrush(schrift);
        return QBrush(LesbareFarbe(schrift, WinColorToQColor(cell.Hintergrund())));
    }
    case Qt::TextAlignmentRole:
        // The title row is centred; other rows use each cell's alignment.
        return index.row() == 0 ? QVariant(int(Qt::AlignCenter)) : QVariant(int(cell.Alignment));
    case FontDeltaRole:
        return cell.FontDelta;
    case MarkeRole:
        return static_cast<int>(Marke(index.row(), index.column()));
    case SpanRole:
        return cell.Span;
    default:
        return {};
    }
}

Qt::ItemFlags TFlugbuchGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The remark column never gets this flag, so a view opens no editor for it, though setData
    // accepts it from direct calls.
    if (index.isValid() && IstEditierbar(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TFlugbuchGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only EditRole writes.
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const int r = index.row();
    const int c = index.column();
    TFlugbuchitem* f = FlugDerZeile(r);
    // Day rows, entry rows and the title row have no leg here and are refused.
    if (!f || !(IstEditierbar(r, c) || c == cBemerkung))
        return false;
    // The raw text decides the completion below, before Lies puts the airline code in front of a
    // number and it no longer starts with a digit.
    QString T = value.toString();
    // Only a number typed without its airline code is completed from the
    // flights before.
    const bool ergaenzen = c == cFlugNr && !T.trimmed().isEmpty() && T.trimmed().at(0).isDigit();
    {
        // The profile of the leg's day: its airline code, its registrations.
        TProfilStatusScope profil;
        // Set before Lies, which reads the airline code, and before Schreibe, which looks up the
        // registration's type.
        SetProfilDatum(f->Plan()->UTCStartdatum());
        // A refused text leaves the leg untouched; only the landing column shows a message.
        if (!Lies(r, c, T)) {
            if (c == cLDG)
                TDialogService::Meldung(QStringLiteral("Landung"), QStringLiteral("Falsche eingabe"));
            return false;
        }
        // An unknown type the user declines to create, or that stays missing, is stored empty.
        if (c == cTyp && !T.isEmpty() && !MusterVorhanden(T))
            T.clear();
        // Typing "LH123" on a leg already showing LH123 returns true with no write, no
        // recalculation and no Geaendert.
        if (T == (c == cDatum ? EditArt(f) : Text(c, r)))
            return true;   // the same value again: nothing to save
        Schreibe(*f, r, c, T, ergaenzen);
        // A PIC time typed stays; an emptied one follows the block time again.
        if (c == cPIC) {
            // A PIC typed as "00:00" arrives empty, since Lies clears times under half a minute,
            // so it counts as emptied.
            if (T.isEmpty())
                m_picVonHand.remove(f);
            else
                m_picVonHand.insert(f);
        }
    }
    // The block cell's alignment follows the DH mark, as AddFlug sets it when the row is built.
    if (c == cDatum)
        Cell(cBlock, r).Alignment = f->DH ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    // CalcRow first, since it may set PIC, which CalcGesamt then adds up.
    CalcRow(r);
    NightstopNeu(r);
    CalcGesamt();
    // Starts one row earlier because NightstopNeu also changes the row above; never below row 1,
    // so an edit in row 1 reports row 1 only.
    Q_EMIT dataChanged(this->index(std::max(r - 1, 1), 0), this->index(r, kSpalten - 1));
    Q_EMIT Geaendert();
    return true;
}

QVariant TFlugbuchGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kSpalten)
        return Titel(section);
    // The vertical header shows the row number, the title row being 0.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section;
    return {};
}

QString TFlugbuchGridModel::Titel(int col)
{
    // Out-of-range columns get an empty title.
    return col >= 0 && col < kSpalten ? QString::fromLatin1(kTitel[col]) : QString();
}

int TFlugbuchGridModel::Standardbreite(int col)
{
    return col >= 0 && col < kSpalten ? kBreite[col] : 0;
}

std::array<int, TFlugbuchGridModel::kSpalten> TFlugbuchGridModel::Spaltenbreiten()
{
    const TEinstellungen& e = Einstellungen();
    std::array<int, kSpalten> w{};
    for (int c = 0; c < kSpalten; ++c)
        w[c] = kBreite[c];
    // A zero in the first saved width means no saved widths at all; otherwise only positive ones
    // from the first 19 columns replace the defaults, and the last column keeps its default.
    if (e.Flubu[0] != 0) {
        for (int c = 0; c <= 18; ++c)
            if (e.Flubu[c] > 0)
                w[c] = e.Flubu[c];
    }
    // This column is always hidden.
    w[cArt] = 0;
    if (!e.Anzeige.Bemerkung)
        w[cBemerkung] = 0;
    else if (w[cBemerkung] == 0)
        w[cBemerkung] = 100;
    if (!e.Anzeige.Crew)
        w[cCrew] = 0;
    else if (w[cCrew] == 0)
        w[cCrew] = 200;
    // The BZW68 switch also governs the Blz68 column; a zero BZW68 width sets both to 45, even if
    // Blz68 had a saved width.
    if (!e.Anzeige.BZW68) {
        w[cBZW68] = 0;
        w[cBlz68] = 0;
    } else if (w[cBZW68] == 0) {
        w[cBZW68] = 45;
        w[cBlz68] = 45;
    }
    // LSW and BZW take fixed widths, whatever was saved.
    w[cLSW] = e.Anzeige.LSW ? 40 : 0;
    w[cBZW] = e.Anzeige.BZW ? 45 : 0;
    if (!e.Anzeige.PIC)
        w[cPIC] = 0;
    else if (w[cPIC] == 0)
        w[cPIC] = 40;
    if (!e.Anzeige.Muster)
        w[cTyp] = 0;
    else if (w[cTyp] == 0)
        w[cTyp] = 45;
    // The remark column is fitted to the grid's width; hidden stays hidden.
    w[cBemerkung] = e.Anzeige.Bemerkung ? 100 : 0;
    return w;
}

// ---- cells and rows -------------------------------------------------------------

const TFlugCell& TFlugbuchGridModel::Cell(int col, int row) const
{
    // at() throws std::out_of_range for a row or column outside the grid.
    return m_rows.at(static_cast<size_t>(row)).Cells.at(static_cast<size_t>(col));
}

TFlugCell& TFlugbuchGridModel::Cell(int col, int row)
{
    return m_rows.at(static_cast<size_t>(row)).Cells.at(static_cast<size_t>(col));
}

QString TFlugbuchGridModel::Text(int col, int row) const
{
    // Outside the grid the text is empty.
    if (row < 0 || row >= RowCount() || col < 0 || col >= kSpalten)
        return {};
    if (row == 0)
        return Titel(col);
    const TZeile& z = m_rows[static_cast<size_t>(row)];
    const TFlugbuchitem* f = z.Cells[cDatum].Flug();
    // Leg rows show their flight; entry rows and plain day rows fall through.
    if (f && !z.Eintrag)
        return FlugText(f, col, row);
    // Day rows and entry rows show their day with its weekday; a row without a day shows nothing.
    if (col == cDatum)
        return z.Tag != 0 ? FormatDateTime(QStringLiteral("dd.mm.yy ddd"), z.Tag) : QString();
    // Entry rows take their texts from EintragText; plain day rows are empty past the date.
    return f ? EintragText(f, col) : QString();
}

QString TFlugbuchGridModel::FlugText(const TFlugbuchitem* f, int col, int row) const
{
    const TBasetimeObject* plan = f->Plan();
    const TBasetimeObject* ist = f->Ist();
    // zeigen decides whether a time of 0 shows as "00:00" or as nothing.
    const auto zeit = [](bool zeigen, TDateTime t) { return zeigen ? FormatHHNN(t) : QString(); };
    switch (col) {
    case cDatum: return Marke0(f, row);
    case cFlugNr: return f->FlugNr();
    case cVon: return f->Von;
    // A planned date alone is enough: a leg from Einfuegen, planned at midnight, shows "00:00" for
    // both planned times.
    case cPlanAb: return zeit(plan->UTCStartdatum() != 0 || plan->UTCStartzeit() != 0, plan->UTCStartzeit());
    case cPlanAn: return zeit(plan->UTCStartdatum() != 0 || plan->UTCEndzeit() != 0, plan->UTCEndzeit());
    case cNach: return f->Nach;
    // Without a type entered, the aircraft text is shown.
    case cTyp: return f->Muster.isEmpty() ? f->AC : f->Muster;
    case cKZ: return f->KZ;
    // Both actual cells show once either time is set, so a midnight start with a set end shows
    // "00:00".
    case cAb: return zeit(ist->UTCStartzeit() != 0 || ist->UTCEndzeit() != 0, ist->UTCStartzeit());
    case cAn: return zeit(ist->UTCStartzeit() != 0 || ist->UTCEndzeit() != 0, ist->UTCEndzeit());
    // Zero landings show an empty cell.
    case cLDG: return f->Gelandet != 0 ? QString::number(f->Gelandet) : QString();
    case cBlock: {
        const double block = f->Flugzeit();
        return zeit(block > 0, block);
    }
    case cBlz68: {
        const double blz68 = MitProfil(f, [f] { return f->BLZ68(); });
        return zeit(blz68 > 0, blz68);
    }
    case cLSW: return CreditText(MitProfil(f, [f] { return f->LZW(); }));
    case cBZW: return CreditText(MitProfil(f, [f] { return f->BZW(); }));
    case cBZW68: return CreditText(MitProfil(f, [f] { return f->BZW68(); }));
    // Less than one PIC minute shows nothing; 90 minutes show as 0.0625 of a day, "01:30".
    case cPIC: return zeit(f->PIC >= 1, f->PIC / 1440.0);
    case cArt: return f->Typ == etSimulator ? QStringLiteral("SIM") : f->Typ == etAusbildung ? QStringLiteral("Ausb") : QString();
    case cCrew:
        // With the crew column switched off, the crew text is not computed.
        if (!Einstellungen().Anzeige.Crew)
            return {};
        return MitProfil(f, [this, f] { return CrewText(f); });
    // The stored parts (parted by character 6) as a person reads them; the
    // remark itself keeps its separators (an unchanged text is no edit).
    case cBemerkung: return Bemerkungsteile(f->OnlyBemerkung());
    default: return {};
    }
}

// Marks come first; otherwise a flight shows its planned UTC start date only when it differs from
// its duty's reference date, as for a leg starting just after midnight UTC on the day after the
// duty date.
QString TFlugbuchGridModel::Marke0(const TFlugbuchitem* f, int row) const
{
    switch (f->Typ) {
    case etEinsatz:
        if (f->DH)
            return QStringLiteral("DH");
        if (f->LVO)
            return QStringLiteral("LVO");
        if (f->Plan()->UTCStartdatum() != DateOf(GetRefDatum(row)))
            return FormatDateTime(QStringLiteral("dd.mm"), f->Plan()->UTCStartdatum());
        return {};
    case etSimulator: return QStringLiteral("SIM");
    case etEmergency: return QStringLiteral("EM");
    case etDienstlich: return QStringLiteral("dienst");
    case etMedical: return QStringLiteral("Medical");
    case etReserve: return QStringLiteral("SB/Res");
    case etAusbildung: return QStringLiteral("Ausb");
    default: return {};
    }
}

// A layover of a flight duty shows "Layover" and its route; layovers and other-type entries show
// their planned times; credits show for every entry.
QString TFlugbuchGridModel::EintragText(const TFlugbuchitem* f, int col) const
{
    const bool layover = f->Layover && f->Typ == etEinsatz;
    const bool zeiten = layover || f->Typ == etSonstiges;
    switch (col) {
    case cFlugNr: return layover ? QStringLiteral("Layover") : f->FormatCaption();
    case cVon: return layover ? f->Von : QString();
    case cNach: return layover ? f->Nach : QString();
    case cPlanAb: return zeiten ? FormatHHNN(f->Plan()->UTCStartzeit()) : QString();
    case cPlanAn: return zeiten ? FormatHHNN(f->Plan()->UTCEndzeit()) : QString();
    case cLSW: return CreditText(MitProfil(f, [f] { return f->LZW(); }));
    case cBZW: return CreditText(MitProfil(f, [f] { return f->BZW(); }));
    case cBZW68: return CreditText(MitProfil(f, [f] { return f->BZW68(); }));
    default: return {};
    }
}

// Only leg rows: entry rows hold a flight too but give nullptr here, which keeps them from editing
// and from CalcRow.
TFlugbuchitem* TFlugbuchGridModel::FlugDerZeile(int ARow) const
{
    TFlugbuchitem* f = GetFlugRow(ARow);
    return f && !m_rows[static_cast<size_t>(ARow)].Eintrag ? f : nullptr;
}

TFlugbuchitem* TFlugbuchGridModel::GetFlugRow(int ARow) const
{
    // Row 0 and rows outside the grid have no flight; day rows give their entry's flight, if any.
    if (ARow <= 0 || ARow >= RowCount())
        return nullptr;
    return Cell(cDatum, ARow).Flug();
}

// Walks up from ARow over leg rows and stops at the first row without a flight, with a layover, or
// with a free-day item, and returns that row; ARow itself is checked first, and 0 comes back when
// the walk reaches the title row or ARow lies outside the grid.
int TFlugbuchGridModel::GetRefDatumRow(int ARow) const
{
    if (ARow >= RowCount())
        return 0;
    int r = ARow;
    while (r > 0) {
        const TFlugbuchitem* f = GetFlugRow(r);
        if (!f || f->Layover || IsFreierTagLT(f->Typ, f->Plan()->UTCStart(), f->Plan()->UTCEnde()))
            break;
        --r;
    }
    return std::max(r, 0);
}

// A row holding an item gives that item's duty date; a plain day row gives its day; no row gives
// 0.
TDateTime TFlugbuchGridModel::GetRefDatum(int ARow) const
{
    const int r = GetRefDatumRow(ARow);
    if (r <= 0)
        return 0;
    if (const TFlugbuchitem* f = GetFlugRow(r))
        return f->SchichtDatum;
    return m_rows[static_cast<size_t>(r)].Tag;
}

// When the next row holds no flight, ARow jumps to the row after its reference row, and the result
// is whatever flight is there, possibly nullptr.
TFlugbuchitem* TFlugbuchGridModel::GetNextFlug(int& ARow) const
{
    const int next = ARow + 1;
    if (GetFlugRow(next)) {
        ARow = next;
    } else {
        ARow = GetRefDatumRow(ARow) + 1;
    }
    return GetFlugRow(ARow);
}

// The first row whose reference date reaches D's day; -1 when no row does.
int TFlugbuchGridModel::FindDateRow(TDateTime D) const
{
    for (int r = 1; r < RowCount(); ++r)
        if (GetRefDatum(r) >= DateOf(D))
            return r;
    return -1;
}

// ARow follows the last row the flight belongs after: day rows up to its day, rows of earlier duty
// dates, the previous leg of its duty, and lower legs of its day. An equal leg number of zero or
// more on that day is the row itself. With nothing found, ARow + 1 is the insertion row: for day 5
// at row 5 and legs 1 and 2 of one duty at rows 6 and 7, leg 3 of that duty matches row 7 and goes
// to row 8.
bool TFlugbuchGridModel::FindRow(const TFlugbuchitem* Flug, int& ARow) const
{
    ARow = 0;
    bool found = false;
    const TDateTime S = DateOf(Flug->SchichtDatum);
    for (int r = 1; r < RowCount() && !found; ++r) {
        const TFlugbuchitem* L = GetFlugRow(r);
        if (!L) {
            if (m_rows[static_cast<size_t>(r)].Tag <= S)
                ARow = r;
            continue;
        }
        const TDateTime LS = DateOf(L->SchichtDatum);
        if (LS < S) {
            ARow = r;
        } else if (Flug->IsSameSchicht(L) && Flug->Leg == L->Leg + 1) {
            ARow = r;
        } else if (LS == S) {
            if (L->Leg < Flug->Leg) {
                ARow = r;
            } else if (L->Leg == Flug->Leg && Flug->Leg >= 0) {
                ARow = r;
                found = true;
            } else if (Flug->Leg == -1) {
                ARow = r;
                // Two new legs not typed into yet are two rows.
                if (L == Flug || (!Flug->FlugNr().isEmpty() && L->FlugNr() == Flug->FlugNr() && L->Von == Flug->Von))
                    found = true;
            }
        }
    }
    if (!found)
        ++ARow;
    return found;
}

bool TFlugbuchGridModel::IsFlugTyp(const TFlugbuchitem* aFlug) const
{
    // Layovers never get a leg row, whatever their type.
    return !aFlug->Layover && MitFlugfeldern(aFlug->Typ);
}

QString TFlugbuchGridModel::FormatF(double value)
{
    // Two decimals with the locale's decimal sign: 1.5 gives "1,50" where the separator is a
    // comma.
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

QString TFlugbuchGridModel::FormatHHNN(TDateTime t)
{
    // FormatDateTime("hh:nn") without reading the format: a painted month
    // asks for a few hundred times.
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(t, h, m, s, ms);
    // Two digits each for hours and minutes with the locale's time separator: 7 hours 5 minutes
    // give "07:05" where it is a colon.
    const QChar text[5] = {QChar(u'0' + h / 10), QChar(u'0' + h % 10), FormatSettings().TimeSeparator,
                           QChar(u'0' + m / 10), QChar(u'0' + m % 10)};
    return QString(text, 5);
}

TColor TFlugbuchGridModel::Gelb() const
{
    return MixColors(m_farben.flugcolor, kBlassGelb, 180);
}

// ---- reading the month -------------------------------------------------------------

void TFlugbuchGridModel::ResetFlugbuch(TDateTime aktDay, const TFlugbuchFarben& farben)
{
    // Inside Flugbucheinlesen, m_baut is set and the outer reset covers this one, so neither a
    // second reset nor Neuaufbau is issued here.
    const bool eigenerReset = !m_baut;
    if (eigenerReset)
        beginResetModel();
    m_farben = farben;
    m_aktDay = aktDay;
    BesetzeTitle();
    if (eigenerReset) {
        endResetModel();
        Q_EMIT Neuaufbau();
    }
}

void TFlugbuchGridModel::BesetzeTitle()
{
    const TDateTime first = ErsterTag(m_aktDay);
    const TDateTime next = ErsterTagFolgemonat(m_aktDay);
    // The day count of the month; rounding keeps it whole whatever the fractions.
    const int days = static_cast<int>(std::lround(next - first));
    // Title row plus one day row per day: a 30-day month gets 31 rows. Typed PIC marks belong to
    // the old month's legs and are dropped.
    m_rows.assign(static_cast<size_t>(days + 1), TZeile{});
    m_picVonHand.clear();
    for (int r = 1; r <= days; ++r) {
        TZeile& z = m_rows[static_cast<size_t>(r)];
        z.Tag = first + (r - 1);
        TFlugCell& c0 = z.Cells[cDatum];
        c0.Brush = m_farben.daycolor;
        c0.FontColor = m_farben.fontnormcolor;
        TFlugCell& c1 = z.Cells[cFlugNr];
        // The flight-number cell of a day row spans every column after the date.
        c1.Span = kSpalten - 1;
        c1.Brush = m_farben.daycolor;
    }
    // CalcGesamt skips rows whose planned UTC start date lies after this last day.
    m_lastDay = next - 1;
}

void TFlugbuchGridModel::Flugbucheinlesen(const TFlugList* list, TDateTime aktDay, const TFlugbuchFarben& farben,
                                          TDateTime heute)
{
    // The rows select the profile of each leg's day; the program's profile
    // must be what it was before the month was read.
    TProfilStatusScope profil;
    // The reset opens before m_baut is set, so ResetFlugbuch does not open another.
    beginResetModel();
    m_baut = true;
    ResetFlugbuch(aktDay, farben);
    m_uebertrag = {};
    m_gesamt = {};

    const TDateTime F = ErsterTag(aktDay);
    const TDateTime next = ErsterTagFolgemonat(aktDay);
    const int M = MonatVon(aktDay);
    const int n = list ? list->Count() : 0;
    // The loop stops at the first item whose duty date lies in a later month; items after it are
    // not read.
    for (int i = 0; i < n; ++i) {
        TFlugbuchitem* f = list->GetFlug(i);
        if (DateOf(f->SchichtDatum) >= next)
            break;
        // Items starting in this month, by local time, get a row; earlier ones only add their
        // share below.
        if (f->Plan()->LTStart() >= F) {
            if (IsFlugTyp(f))
                AddFlug(f);
            else
                AddTagEintrag(f);
        } else if (f->Plan()->LTEnde() > F && (f->Typ == etEinsatz || f->Typ == etSimulator || f->Typ == etAusbildung)) {
            // Began in the month before: only its share of this month counts.
            SetProfilDatum(f->Plan()->UTCStartdatum());
            // These carry-over sums are the starting point of every CalcGesamt.
            m_uebertrag.LSW += f->ZeitOfMonth(M, f->LZW());
            m_uebertrag.BZW += f->ZeitOfMonth(M, f->BZW());
            m_uebertrag.BZW68 += f->ZeitOfMonth(M, f->BZW68());
            // Deadhead legs add no block or PIC minutes.
            if (!f->DH) {
                m_uebertrag.FlugMin += f->ZeitOfMonth(M, TimeToMin(f->Flugzeit()));
                m_uebertrag.PICMin += f->ZeitOfMonth(M, f->PIC);
            }
            m_uebertrag.Landungen += f->LandungofMonth(M);
        }
    }
    // Row 0 is skipped anyway; the loop starts at row 1.
    calcNightstop(0);
    CalcGesamt();

    // Today's date is coloured only when today falls in the shown month.
    if (heute >= F && heute < next) {
        const int r = FindDateRow(heute);
        if (r > 0) {
            // Red, but one that reads on the row's colour of every skin.
            TFlugCell& datum = Cell(cDatum, r);
            datum.FontColor = QColorToWinColor(LesbareFarbe(WinColorToQColor(kRot), WinColorToQColor(datum.Hintergrund())));
        }
    }
    // Cleared before the reset ends, so edits after reading notify views row by row.
    m_baut = false;
    endResetModel();
    Q_EMIT Neuaufbau();
}

void TFlugbuchGridModel::InsertRow(int ARow)
{
    // Row 0 is never displaced; RowCount appends at the end.
    ARow = std::clamp(ARow, 1, RowCount());
    m_rows.insert(m_rows.begin() + ARow, TZeile{});
}

void TFlugbuchGridModel::AddFlug(TFlugbuchitem* aFlug)
{
    int r = 0;
    // A leg found in place keeps its row, which is reset and refilled; otherwise a row is
    // inserted, with notifications only outside a rebuild, which has its own reset open.
    const bool found = FindRow(aFlug, r);
    if (!found) {
        r = std::clamp(r, 1, RowCount());
        if (!m_baut)
            beginInsertRows(QModelIndex(), r, r);
        InsertRow(r);
        if (!m_baut)
            endInsertRows();
    } else {
        m_rows[static_cast<size_t>(r)] = TZeile{};
    }
    TZeile& z = m_rows[static_cast<size_t>(r)];
    // Every cell after the date takes the flight colours before single cells are tinted.
    for (int c = 1; c < kSpalten; ++c) {
        z.Cells[c].Brush = m_farben.flugcolor;
        z.Cells[c].FontColor = m_farben.fontflugcolor;
    }
    // The crew text is drawn smaller.
    z.Cells[cCrew].FontDelta = -2;
    TFlugCell& c0 = z.Cells[cDatum];
    c0.SetFlug(aFlug);
    c0.Typ = aFlug->Typ;
    c0.Brush = m_farben.flugcolor;
    c0.FontColor = m_farben.fontflugcolor;
    c0.Alignment = Qt::AlignRight | Qt::AlignVCenter;

    // Registration, both actual times and landings get the pale tint.
    for (int c : {cKZ, cAb, cAn, cLDG})
        z.Cells[c].BackColor = Gelb();
    z.Cells[cLDG].Alignment = Qt::AlignCenter;
    if (aFlug->Typ == etEinsatz && aFlug->DH)
        z.Cells[cBlock].Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // A stored PIC time that is not the block time was typed once.
    if (aFlug->PIC > 0 && aFlug->PIC != BlockMinuten(*aFlug))
        m_picVonHand.insert(aFlug);
    // Runs after the PIC mark above, since for a captain CalcRow replaces any untyped PIC with the
    // block time.
    CalcRow(r);
    if (!m_baut)
        Q_EMIT dataChanged(index(r, 0), index(r, kSpalten - 1));
}

QString TFlugbuchGridModel::CrewText(const TFlugbuchitem* aFlug) const
{
    // The same text as the touch list's rows.
    return TEinsatzListBoxItem::CrewText(*aFlug);
}

void TFlugbuchGridModel::AddTagEintrag(TFlugbuchitem* aFlug)
{
    int r = 0;
    const bool found = FindRow(aFlug, r);
    // The flag is not used: an entry never gets a row of its own but goes into an existing day
    // row.
    Q_UNUSED(found);
    // The row before the insertion point is the day row of the entry's day;
    // the title row never takes an entry.
    const int ziel = std::clamp(r - 1, 1, RowCount() - 1);
    TagEintragFelder(ziel, aFlug);
    if (!m_baut)
        Q_EMIT dataChanged(index(ziel, 0), index(ziel, kSpalten - 1));
}

void TFlugbuchGridModel::TagEintragFelder(int ARow, TFlugbuchitem* aFlug)
{
    TZeile& z = m_rows[static_cast<size_t>(ARow)];
    // Eintrag makes FlugDerZeile return nullptr for this row, so it is neither editable nor
    // recalculated by CalcRow.
    z.Eintrag = true;
    TFlugCell& c0 = z.Cells[cDatum];
    c0.SetFlug(aFlug);
    c0.Typ = aFlug->Typ;
    c0.Span = 1;
    const double bzw = MitProfil(aFlug, [aFlug] { return aFlug->BZW(); });
    const double lzw = MitProfil(aFlug, [aFlug] { return aFlug->LZW(); });
    TFlugCell& c1 = z.Cells[cFlugNr];
    // Without credits the caption spans the rest of the row; otherwise it covers 12 cells and
    // leaves the following cells to the credit texts of EintragText.
    if (bzw == 0 && lzw == 0) {
        c1.Span = kSpalten - 1;
    } else {
        // The caption stops before the credit columns.
        c1.Span = 12;
        for (int c = 1; c < kSpalten; ++c) {
            z.Cells[c].Brush = m_farben.daycolor;
            z.Cells[c].FontColor = m_farben.fontnormcolor;
        }
    }
    c1.Brush = m_farben.daycolor;
    c1.FontColor = m_farben.fontnormcolor;
}

void TFlugbuchGridModel::CalcRow(int ARow)
{
    // Rows without a leg, entry rows included, are skipped.
    TFlugbuchitem* f = FlugDerZeile(ARow);
    if (!f)
        return;
    TProfilStatusScope profil;
    SetProfilDatum(f->Plan()->UTCStartdatum());
    // The position is read under the leg day's profile; as captain, an untyped PIC follows the
    // block time.
    if (AktPosition() == QLatin1String("CPT") && !m_picVonHand.contains(f))
        f->PIC = BlockMinuten(*f);
    // Deadhead legs always get PIC 0, even a typed one.
    if (f->DH)
        f->PIC = 0;
    BZWColor(ARow, f->BZW(), f->BZW68());
    const TEinstellungen& e = Einstellungen();
    // Departure and arrival cells are coloured by delay when the matching option is on.
    DelayColor(e.Flugbuch.DEPDelay, cAb, ARow, f->Plan()->UTCStart(), f->Ist()->UTCStart());
    DelayColor(e.Flugbuch.ARRDelay, cAn, ARow, f->Plan()->UTCEnde(), f->Ist()->UTCEnde());
}

void TFlugbuchGridModel::BZWColor(int ARow)
{
    const TFlugbuchitem* f = FlugDerZeile(ARow);
    if (!f)
        return;
    // Credits are computed under the leg day's profile before colouring.
    MitProfil(f, [this, ARow, f] { BZWColor(ARow, f->BZW(), f->BZW68()); });
}

void TFlugbuchGridModel::BZWColor(int ARow, double bzw, double bzw68)
{
    TZeile& z = m_rows[static_cast<size_t>(ARow)];
    // Both cells are reset first, so a highlight from an earlier value is cleared.
    z.Cells[cBZW].Brush = m_farben.flugcolor;
    z.Cells[cBZW68].Brush = m_farben.flugcolor;
    if (!Einstellungen().Flugbuch.BZW)
        return;
    // The figures as shown decide, so that two equal-looking cells tie.
    bzw = WieGezeigt(bzw);
    bzw68 = WieGezeigt(bzw68);
    // The larger shown value is tinted; on a tie BZW68 wins, since bzw > bzw68 is false: 1.234
    // against 1.229 tints BZW68.
    if (bzw + bzw68 > 0)
        z.Cells[bzw > bzw68 ? cBZW : cBZW68].Brush = MixColors(m_farben.flugcolor, kBlassBlau, 25);
}

void TFlugbuchGridModel::DelayColor(bool option, int ACol, int ARow, TDateTime plan, TDateTime ist)
{
    TFlugCell& cell = Cell(ACol, ARow);
    const TFlugbuchitem* f = GetFlugRow(ARow);
    TColor farbe = Gelb();
    // Colours only with the option on, a flight in the row, and an actual time that has a time of
    // day or a positive block time.
    if (option && f && (HatZeitanteil(ist) || f->Flugzeit() > 0)) {
        // A difference over half a day is taken as crossing midnight: planned 23:50 and actual
        // 00:10 on the same date give d about -0.986, flipped to 0.986, then 1 - 0.986, which is
        // 20 minutes late. Planned 00:10 and actual 23:50 stay negative: early, no colour.
        double d = ist - plan;
        if (std::abs(d) > 0.5) {
            d = -d;
            if (d > 0)
                d = 1 - d;
        }
        if (d > 0) {
            // Full strength at 50 minutes: 20 minutes late gives m 0.4, g 153 and WinRGB(255, 153,
            // 128); 50 or more give g 25 and blue 0.
            const double m = std::min(TimeToMin(d) / 50.0, 1.0);
            const int g = std::max(255 - static_cast<int>(std::nearbyint(m * 255)), 25);
            farbe = MixColors(m_farben.flugcolor, WinRGB(255, g, g - 25), 50);
        }
    }
    cell.BackColor = farbe;
    cell.Brush = farbe;
}

void TFlugbuchGridModel::calcNightstop(int ARow)
{
    // A leg is the last of its duty when the next row holds no flight or one of another duty; only
    // those are marked, and other rows are not reset here.
    for (int r = std::max(ARow, 1); r < RowCount(); ++r) {
        const TFlugbuchitem* L = GetFlugRow(r);
        if (!L || L->Layover)
            continue;
        const TFlugbuchitem* N = GetFlugRow(r + 1);
        if (!N || !N->IsSameSchicht(L))
            MarkNightstop(r);
    }
}

void TFlugbuchGridModel::MarkNightstop(int ARow)
{
    TFlugbuchitem* f = GetFlugRow(ARow);
    TFlugCell& nach = Cell(cNach, ARow);
    // With night stops switched off, the cell colour and the leg's stored night stop are cleared.
    if (!Einstellungen().Flugbuch.Nightstop || ARow == 0) {
        nach.Brush = m_farben.flugcolor;
        if (f)
            f->Nightstop.clear();
        return;
    }
    if (!f)
        return;
    TProfilStatusScope profil;
    SetProfilDatum(f->Plan()->UTCStartdatum());
    // The destination as shown; the home base of the leg day's profile gets no mark.
    const QString ort = Text(cNach, ARow);
    if (ort.isEmpty() || ort == AktHomebase())
        return;
    nach.Brush = MixColors(m_farben.flugcolor, kBlassGruen, 50);
    f->Nightstop = ort;
    // A hotel is looked up only when none is set yet.
    if (f->Hotel().isEmpty()) {
        if (TRepositoryLayover* repo = RepositoryLayover())
            f->SetHotel(repo->GetHotel(ort));
    }
}

void TFlugbuchGridModel::CalcGesamt()
{
    TProfilStatusScope profil;
    const int M = MonatVon(m_aktDay);
    // Starts from the carry-over and adds every row holding an item, entry rows included, planned
    // to start by the month's last day.
    TFlugbuchSummen s = m_uebertrag;
    for (int r = 1; r < RowCount(); ++r) {
        const TFlugbuchitem* f = GetFlugRow(r);
        if (!f || f->Plan()->UTCStartdatum() > m_lastDay)
            continue;
        SetProfilDatum(f->Plan()->UTCStartdatum());
        s.BZW += f->ZeitOfMonth(M, f->BZW());
        s.LSW += f->ZeitOfMonth(M, f->LZW());
        s.BZW68 += f->ZeitOfMonth(M, f->BZW68());
        if (!f->DH)
            s.FlugMin += f->ZeitOfMonth(M, TimeToMin(f->Flugzeit()));
        // When the month has any of the leg's landings, all its landings are added, not a month
        // share.
        if (f->LandungofMonth(M) > 0)
            s.Landungen += f->Gelandet;
        s.PICMin += f->ZeitOfMonth(M, f->PIC);
    }
    m_gesamt = s;
    // Emitted on every call, changed or not.
    Q_EMIT GesamtChanged();
}

QString TFlugbuchGridModel::GesamtText(int col) const
{
    switch (col) {
    // Minutes rounded to whole before MinToStr.
    case cBlock: return MinToStr(static_cast<int>(std::nearbyint(m_gesamt.FlugMin)));
    case cPIC: return MinToStr(static_cast<int>(std::nearbyint(m_gesamt.PICMin)));
    case cLSW: return FormatF(m_gesamt.LSW);
    case cBZW: return FormatF(m_gesamt.BZW);
    case cBZW68: return FormatF(m_gesamt.BZW68);
    case cLDG: return QString::number(m_gesamt.Landungen);
    default: return {};
    }
}

// ---- editing -------------------------------------------------------------------

bool TFlugbuchGridModel::IstEditierbar(int ARow, int ACol) const
{
    const TFlugbuchitem* f = FlugDerZeile(ARow);
    if (!f)
        return false;
    switch (ACol) {
    // Route and all four times are editable on any leg row; other columns depend on the leg's
    // type.
    case cVon: case cPlanAb: case cPlanAn: case cNach: case cAb: case cAn:
        return true;
    case cFlugNr: case cTyp: case cKZ: case cLDG: case cPIC:
        return IstEditierTyp(f);
    case cDatum:
        return f->Typ == etEinsatz && !f->Layover;
    default:
        return false;
    }
}

bool TFlugbuchGridModel::IstWaehlbar(int ARow, int ACol) const
{
    // A row without a leg is selectable anywhere except the title row; leg rows allow the columns
    // numbered up to cLDG, PIC, crew and remark.
    if (!FlugDerZeile(ARow))
        return ARow > 0 && ARow < RowCount();
    return ACol <= cLDG || ACol == cPIC || ACol == cCrew || ACol == cBemerkung;
}

QString TFlugbuchGridModel::NormalizeTime(QString T, QString R)
{
    // Five characters are returned as typed; ZeitAus later checks that they form "hh:nn".
    if (T.size() == 5)
        return T;
    OhneErstenDoppelpunkt(T);
    const qsizetype n = T.size();
    // Without a reference the digits are padded to four and split: "930" gives "09:30", "5" gives
    // "00:05".
    if (R.isEmpty()) {
        while (T.size() < 4)
            T.prepend(QLatin1Char('0'));
        T.insert(2, QLatin1Char(':'));
        return T;
    }
    OhneErstenDoppelpunkt(R);
    // Missing leading digits come from the reference: R "14:20" and T "35" give "1435", then
    // "14:35".
    if (n < 4)
        T.prepend(R.left(4 - n));
    if (T.size() >= 2)
        T.insert(2, QLatin1Char(':'));
    if (R.size() >= 2)
        R.insert(2, QLatin1Char(':'));
    if (n < 3) {
        // Two digits typed are the minutes: the hour that puts them nearer
        // the reference wins.
        TDateTime t = 0;
        TDateTime p = 0;
        // Text that does not parse is returned as it is, and ZeitAus refuses it later.
        if (!TryStrToTime(T, t) || !TryStrToTime(R, p))
            return T;
        int tMin = TimeToMin(t);
        const int pMin = TimeToMin(p);
        // R "14:50" and T "05" give 14:05, 45 minutes before the reference, so it moves to 15:05.
        if (pMin - tMin > 30 && pMin - tMin < 60)
            tMin += 60;
        if (tMin - pMin > 30 && tMin - pMin < 60)
            tMin -= 60;
        // Wraps into one day: reference 23:50 and T "05" give 23:05, moved to 24:05, written
        // "00:05".
        tMin = (tMin % 1440 + 1440) % 1440;
        T = FormatHHNN(tMin / 1440.0);
    }
    return T;
}

bool TFlugbuchGridModel::MusterVorhanden(const QString& aMuster) const
{
    // Without the common database instance every type counts as present.
    TDatacom* datacom = TDatacom::Instance();
    // Without the common database there is no table to check against.
    if (!datacom || datacom->IsMusterVorhanden(aMuster))
        return true;
    if (!TDialogService::JaNein(QStringLiteral("Muster ") + aMuster
                                    + QStringLiteral(" ist nicht vorhanden. Jetzt anlegen?"),
                                QStringLiteral("Flugzeugmuster")))
        return false;
    if (m_musterAnlegen)
        m_musterAnlegen(aMuster);
    // The answer comes from a fresh check, so declining, a missing callback, or a callback that
    // creates nothing leaves false.
    return datacom->IsMusterVorhanden(aMuster);
}

bool TFlugbuchGridModel::Lies(int ARow, int ACol, QString& T) const
{
    // Normalises T in place for its column and says whether it is acceptable; setData then
    // compares and writes this normalised text.
    switch (ACol) {
    case cDatum:
        T = T.trimmed();
        if (T.isEmpty())
            return true;
        return T == QLatin1String("DH") || T == QLatin1String("LVO");
    case cFlugNr:
        T = T.trimmed();
        // "Urlaub" and "Teilzeit" keep their case; any other text is uppercased.
        if (T != QLatin1String("Urlaub") && T != QLatin1String("Teilzeit"))
            T = T.toUpper();
        // A number is padded to three digits and a leading zero of four is dropped: "7" gives
        // "007", "0123" gives "123", and "1234" stays; then the airline code goes in front.
        if (!T.isEmpty() && T.at(0).isDigit()) {
            while (T.size() < 3)
                T.prepend(QLatin1Char('0'));
            if (T.size() == 4 && T.at(0) == QLatin1Char('0'))
                T.remove(0, 1);
            T.prepend(AktAirlineCode());
        }
        return true;
    case cVon:
    case cNach:
    case cTyp:
        T = T.trimmed().toUpper();
        return true;
    case cKZ:
        T = T.trimmed().toUpper();
        if (!T.isEmpty())
            FormatKennzeichen(T);
        return true;
    case cLDG: {
        // A single blank, or "L" in either case, counts as one landing; the blank is checked
        // before trimming.
        if (T == QLatin1String(" ") || T.trimmed().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
            T = QStringLiteral("1");
        T = T.trimmed();
        if (T.isEmpty())
            return true;
        bool ok = false;
        const int n = T.toInt(&ok, 10);
        // Non-numbers and negatives are refused; 0 becomes empty.
        if (!ok || n < 0)
            return false;
        T = n != 0 ? QString::number(n) : QString();
        return true;
    }
    case cPlanAb:
    case cPlanAn:
    case cAb:
    case cAn:
    case cPIC: {
        T = T.trimmed();
        if (T.isEmpty())
            return true;
        // An actual time takes its missing digits from the planned one.
        QString referenz;
        // Only actual times get a reference; planned times and PIC are normalised without one.
        if (ACol == cAb)
            referenz = Text(cPlanAb, ARow);
        else if (ACol == cAn)
            referenz = Text(cPlanAn, ARow);
        T = NormalizeTime(T, referenz);
        TDateTime t = 0;
        if (!ZeitAus(T, t))
            return false;
        // A PIC under half a minute counts as empty.
        if (ACol == cPIC && t * 1440.0 < 0.5)
            T.clear();
        return true;
    }
    case cBemerkung:
        return true;
    default:
        // Columns not listed here refuse any text.
        return false;
    }
}

void TFlugbuchGridModel::Schreibe(TFlugbuchitem& f, int ARow, int ACol, const QString& T, bool ergaenzen)
{
    // T is already normalised by Lies.
    TDateTime zeit = 0;
    switch (ACol) {
    case cDatum: SetzeArt(f, T); break;
    case cFlugNr:
        f.SetFlugNr(T);
        // Only a number typed without its airline code, and only when a completion callback is
        // set.
        if (ergaenzen && m_ergaenzen) {
            // A flight flown before brings its route and planned times.
            QString von;
            QString nach;
            TDateTime ab = 0;
            TDateTime an = 0;
            if (m_ergaenzen(T, von, nach, ab, an)) {
                f.Von = von;
                f.Nach = nach;
                TZeiten z = ZeitenVon(f);
                // The route and planned times of the earlier flight are set minute-exact around
                // this leg's planned date; actual times are kept.
                z.PlanAb = Minutengenau(ab);
                z.PlanAn = Minutengenau(an);
                SetzeZeiten(f, z);
            }
        }
        break;
    case cVon: f.Von = T; break;
    case cNach: f.Nach = T; break;
    case cTyp: f.Muster = T; break;
    case cKZ:
        f.KZ = T;
        if (!T.isEmpty()) {
            if (TDatacom* datacom = TDatacom::Instance()) {
                // The registration's type at the row's reference date replaces the type; an empty
                // answer keeps the old one.
                const QString muster = datacom->FindMuster(T, GetRefDatum(ARow));
                if (!muster.isEmpty())
                    f.Muster = muster;
            }
        }
        break;
    case cLDG: SetzeLandungen(f, T.isEmpty() ? 0 : T.toInt()); break;
    // An empty text leaves zeit at 0, which clears that time.
    case cPlanAb: ZeitAus(T, zeit); SetzePlanAb(f, zeit); break;
    case cPlanAn: ZeitAus(T, zeit); SetzePlanAn(f, zeit); break;
    case cAb: ZeitAus(T, zeit); SetzeAb(f, zeit); break;
    case cAn: ZeitAus(T, zeit); SetzeAn(f, zeit); break;
    case cPIC: ZeitAus(T, zeit); SetzePIC(f, zeit); break;
    case cBemerkung: f.SetOnlyBemerkung(T); break;
    default: break;
    }
}

void TFlugbuchGridModel::DeleteFlug(TFlugbuchitem* aFlug, int ARow)
{
    // Nothing happens unless the row holds exactly this flight.
    if (!aFlug || GetFlugRow(ARow) != aFlug)
        return;
    m_picVonHand.remove(aFlug);
    // A leg row is removed; an entry row falls back to a plain day row.
    if (IsFlugTyp(aFlug) && !m_rows[static_cast<size_t>(ARow)].Eintrag) {
        beginRemoveRows(QModelIndex(), ARow, ARow);
        m_rows.erase(m_rows.begin() + ARow);
        endRemoveRows();
        // The legs after it move up by one, down to the first that becomes
        // leg 1 (a leg 1 deleted leaves the numbers 1, 3 of 1, 2, 3 behind).
        for (int r = ARow; r < RowCount(); ++r) {
            TFlugbuchitem* L = FlugDerZeile(r);
            if (!L)
                break;
            if (L->Leg > 0) {
                --L->Leg;
                // Each renumbered leg is recalculated.
                CalcRow(r);
            }
            if (L->Leg <= 1)
                break;
        }
        // The row above the removed one may now end its duty, so marking restarts there.
        calcNightstop(std::max(ARow - 1, 1));
    } else {
        TZeile& z = m_rows[static_cast<size_t>(ARow)];
        z.Eintrag = false;
        z.Cells[cDatum].SetFlug(nullptr);
        z.Cells[cDatum].Typ = 0;
        for (int c = 1; c < kSpalten; ++c)
            z.Cells[c] = TFlugCell{};
        // The flight-number cell spans the row again in the day colour, as BesetzeTitle leaves it.
        z.Cells[cFlugNr].Span = kSpalten - 1;
        z.Cells[cFlugNr].Brush = m_farben.daycolor;
        Q_EMIT dataChanged(index(ARow, 0), index(ARow, kSpalten - 1));
        Q_EMIT Neuaufbau();
    }
    // Totals are recomputed on both paths.
    CalcGesamt();
    Q_EMIT Geaendert();
}

TFlugbuchitem* TFlugbuchGridModel::Einfuegen(int ARow, TFlugList& aList)
{
    const TDateTime tag = DateOf(GetRefDatum(ARow));
    // No reference date, as for the title row, gives no new leg.
    if (tag <= 0)
        return nullptr;
    auto* f = aList.NewItem();
    f->Typ = etEinsatz;
    // Leg -1 puts the new leg after its day's rows in FindRow; planned start and end at midnight
    // of that day show "00:00".
    f->Leg = -1;
    f->SchichtDatum = tag;
    f->Plan()->SetUTCStart(tag);
    f->Plan()->SetUTCEnde(tag);
    AddFlug(f);
    Q_EMIT Geaendert();
    return f;
}

bool TFlugbuchGridModel::SetzeBemerkung(int ARow, const QString& aBemerkung)
{
    TFlugbuchitem* f = FlugDerZeile(ARow);
    // Replaces the whole Bemerkung, unlike the remark cell's edit; the same text again returns
    // false and changes nothing.
    if (!f || f->Bemerkung == aBemerkung)
        return false;
    f->Bemerkung = aBemerkung;
    CalcRow(ARow);
    NightstopNeu(ARow);
    CalcGesamt();
    Q_EMIT dataChanged(index(ARow, 0), index(ARow, kSpalten - 1));
    Q_EMIT Geaendert();
    return true;
}

void TFlugbuchGridModel::Neuberechnen()
{
    // Recomputes every row, the night stops and the totals, then reports every row below the
    // title.
    for (int r = 1; r < RowCount(); ++r)
        CalcRow(r);
    calcNightstop(0);
    CalcGesamt();
    if (RowCount() > 1)
        Q_EMIT dataChanged(index(1, 0), index(RowCount() - 1, kSpalten - 1));
}

void TFlugbuchGridModel::NightstopNeu(int ARow)
{
    // Only the edited row and the one above it are redone; row 1 is redone alone.
    for (int r = std::max(ARow - 1, 1); r <= ARow; ++r) {
        TFlugbuchitem* L = FlugDerZeile(r);
        if (!L || L->Layover)
            continue;
        // An arrival changed to the home base, or a leg that no longer ends
        // its duty day, loses the mark the reading gave it.
        Cell(cNach, r).Brush = m_farben.flugcolor;
        L->Nightstop.clear();
        const TFlugbuchitem* N = GetFlugRow(r + 1);
        if (!N || !N->IsSameSchicht(L))
            MarkNightstop(r);
    }
}

// ---- marks and hints -------------------------------------------------------------

TFlugMarke TFlugbuchGridModel::Marke(int ARow, int ACol) const
{
    // At most one mark per cell, chosen by column; entry rows can carry marks too.
    const TFlugbuchitem* f = GetFlugRow(ARow);
    if (!f)
        return TFlugMarke::Keine;
    const TEinstellungen& e = Einstellungen();
    if (ACol == cDatum && f->Typ == etEinsatz && !f->CheckIn().isEmpty())
        return TFlugMarke::CheckIn;
    if (ACol == cFlugNr && f->Typ == etEinsatz && e.Anzeige.Buchung && !f->FormatBuchung().isEmpty())
        return TFlugMarke::Buchung;
    if (ACol == cNach && e.Anzeige.Hotel && !f->Hotel().isEmpty())
        return TFlugMarke::Hotel;
    return TFlugMarke::Keine;
}

QString TFlugbuchGridModel::Hint(int ARow, int ACol)
{
    TFlugbuchitem* f = GetFlugRow(ARow);
    if (!f)
        return {};
    switch (ACol) {
    case cFlugNr: {
        const QString checkIn = f->CheckIn();
        if (!checkIn.isEmpty())
            return QStringLiteral("CheckIn: ") + checkIn + QLatin1Char('\r') + f->FormatBuchung();
        return f->FormatBuchung();
    }
    case cKZ:
        // A leg row names the type its type cell shows (the roster's
        // aircraft text while no type is entered).
        return FlugDerZeile(ARow) ? Text(cTyp, ARow) : f->Muster;
    case cNach:
        if (f->Hotel().isEmpty() && !f->Nightstop.isEmpty()) {
            // The hotel found is stored on the leg, so later hints need no lookup.
            if (TRepositoryLayover* repo = RepositoryLayover())
                f->SetHotel(repo->GetHotel(f->Nightstop));
        }
        return f->Hotel();
    case cAb:
    case cAn:
        // Both actual time cells show the same delay text.
        return f->FormatDelay();
    default:
        return {};
    }
}
