#include "ui/FlugbuchGridModel.h"

#include "core/Basetime.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/RepositoryLayover.h"
#include "model/FlugList.h"

#include <QBrush>

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor kBlassGelb = 0x00E6FFFF;
constexpr TColor kBlassBlau = 0x00FFE6E6;
constexpr TColor kBlassGruen = 0x00CDFFCD;
constexpr TColor kRot = 0x000000FF;

const char* const kTitel[TFlugbuchGridModel::kSpalten] = {
    "Datum", "FlugNr", "Von", "Plan", "Plan", "Nach", "Type", "KZ", "Ab", "An", "LDG",
    "Std:Min", "Blz68", "LSW", "BZW", "BZW68", "PIC", "", "Crew", "Bemerkung"};
constexpr int kBreite[TFlugbuchGridModel::kSpalten] = {100, 75, 45, 50, 50, 45, 45, 35, 50, 50,
                                                        35,  55, 55, 55, 55, 55, 55, 0,  200, 100};

TColor WinRGB(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// A time cell that does not parse counts as 0.
TDateTime ZeitAus(const QString& text)
{
    TDateTime t = 0;
    if (text.trimmed().isEmpty() || !TryStrToTime(text.trimmed(), t))
        return 0;
    return t;
}

double ZahlAus(const QString& text)
{
    return StrToFloatDef(text.trimmed(), 0);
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
    return DurationToMSecs(TimeOf(t)) != 0;
}

} // namespace

void TFlugCell::SetFlug(TFlugbuchitem* value)
{
    fFlug = value;
    fFlugID = value ? value->ID() : QString();
}

TFlugbuchGridModel::TFlugbuchGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_rows.resize(1);
    for (int c = 0; c < kSpalten; ++c)
        m_rows[0].Cells[c].Text = Titel(c);
}

TFlugbuchGridModel::~TFlugbuchGridModel() = default;

// ---- Qt model ----------------------------------------------------------------

int TFlugbuchGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TFlugbuchGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kSpalten;
}

QVariant TFlugbuchGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount() || index.column() >= kSpalten)
        return {};
    const TFlugCell& cell = Cell(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cell.Text;
    case Qt::BackgroundRole:
        if (index.row() == 0)
            return QBrush(WinColorToQColor(m_farben.daycolor));
        if (cell.Hintergrund() != TFlugCell::kKeine)
            return QBrush(WinColorToQColor(cell.Hintergrund()));
        return {};
    case Qt::ForegroundRole:
        if (index.row() == 0)
            return QBrush(WinColorToQColor(m_farben.fontnormcolor));
        if (cell.FontColor != TFlugCell::kKeine)
            return QBrush(WinColorToQColor(cell.FontColor));
        return {};
    case Qt::TextAlignmentRole:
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

QVariant TFlugbuchGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kSpalten)
        return Titel(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section;
    return {};
}

QString TFlugbuchGridModel::Titel(int col)
{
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
    if (e.Flubu[0] != 0) {
        for (int c = 0; c <= 18; ++c)
            if (e.Flubu[c] > 0)
                w[c] = e.Flubu[c];
    }
    w[cArt] = 0;
    if (!e.Anzeige.Bemerkung)
        w[cBemerkung] = 0;
    else if (w[cBemerkung] == 0)
        w[cBemerkung] = 100;
    if (!e.Anzeige.Crew)
        w[cCrew] = 0;
    else if (w[cCrew] == 0)
        w[cCrew] = 200;
    if (!e.Anzeige.BZW68) {
        w[cBZW68] = 0;
        w[cBlz68] = 0;
    } else if (w[cBZW68] == 0) {
        w[cBZW68] = 45;
        w[cBlz68] = 45;
    }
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
    return m_rows.at(static_cast<size_t>(row)).Cells.at(static_cast<size_t>(col));
}

TFlugCell& TFlugbuchGridModel::Cell(int col, int row)
{
    return m_rows.at(static_cast<size_t>(row)).Cells.at(static_cast<size_t>(col));
}

TFlugbuchitem* TFlugbuchGridModel::GetFlugRow(int ARow) const
{
    if (ARow <= 0 || ARow >= RowCount())
        return nullptr;
    return Cell(cDatum, ARow).Flug();
}

int TFlugbuchGridModel::GetRefDatumRow(int ARow) const
{
    if (ARow >= RowCount())
        return 0;
    int r = ARow;
    while (r > 0) {
        const TFlugbuchitem* f = GetFlugRow(r);
        if (!f || f->Layover || IsFreierTag(f->Typ, f->Plan()->Diff()))
            break;
        --r;
    }
    return std::max(r, 0);
}

TDateTime TFlugbuchGridModel::GetRefDatum(int ARow) const
{
    const int r = GetRefDatumRow(ARow);
    if (r <= 0)
        return 0;
    if (const TFlugbuchitem* f = GetFlugRow(r))
        return f->SchichtDatum;
    if (m_rows[static_cast<size_t>(r)].Tag != 0)
        return m_rows[static_cast<size_t>(r)].Tag;
    TDateTime d = 0;
    return TryStrToDate(Cell(cDatum, r).Text.left(8), d) ? d : 0;
}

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

int TFlugbuchGridModel::FindDateRow(TDateTime D) const
{
    for (int r = 1; r < RowCount(); ++r)
        if (GetRefDatum(r) >= DateOf(D))
            return r;
    return -1;
}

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
                if (L->FlugNr() == Flug->FlugNr() && L->Von == Flug->Von)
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
    if (aFlug->Layover)
        return false;
    switch (aFlug->Typ) {
    case 1: case 3: case 4: case 5: case 8: case 9: case 13: case 14:
        return true;
    default:
        return false;
    }
}

QString TFlugbuchGridModel::FormatF(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

QString TFlugbuchGridModel::FormatHHNN(TDateTime t)
{
    return FormatDateTime(QStringLiteral("hh:nn"), t);
}

TColor TFlugbuchGridModel::Gelb() const
{
    return MixColors(m_farben.flugcolor, kBlassGelb, 180);
}

// ---- reading the month -------------------------------------------------------------

void TFlugbuchGridModel::ResetFlugbuch(TDateTime aktDay, const TFlugbuchFarben& farben)
{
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
    const int days = static_cast<int>(std::lround(next - first));
    m_rows.assign(static_cast<size_t>(days + 1), TZeile{});
    for (int c = 0; c < kSpalten; ++c)
        m_rows[0].Cells[c].Text = Titel(c);
    for (int r = 1; r <= days; ++r) {
        TZeile& z = m_rows[static_cast<size_t>(r)];
        z.Tag = first + (r - 1);
        TFlugCell& c0 = z.Cells[cDatum];
        c0.Text = FormatDateTime(QStringLiteral("dd.mm.yy ddd"), z.Tag);
        c0.Brush = m_farben.daycolor;
        c0.FontColor = m_farben.fontnormcolor;
        TFlugCell& c1 = z.Cells[cFlugNr];
        c1.Span = kSpalten - 1;
        c1.Brush = m_farben.daycolor;
    }
    m_lastDay = next - 1;
}

void TFlugbuchGridModel::Flugbucheinlesen(const TFlugList* list, TDateTime aktDay, const TFlugbuchFarben& farben,
                                          TDateTime heute)
{
    // The rows select the profile of each leg's day; the program's profile
    // must be what it was before the month was read.
    TProfilStatusScope profil;
    beginResetModel();
    m_baut = true;
    ResetFlugbuch(aktDay, farben);
    m_uebertrag = {};
    m_gesamt = {};

    const TDateTime F = ErsterTag(aktDay);
    const TDateTime next = ErsterTagFolgemonat(aktDay);
    const int M = MonatVon(aktDay);
    const int n = list ? list->Count() : 0;
    for (int i = 0; i < n; ++i) {
        TFlugbuchitem* f = list->GetFlug(i);
        if (DateOf(f->SchichtDatum) >= next)
            break;
        if (f->Plan()->LTStart() >= F) {
            if (IsFlugTyp(f))
                AddFlug(f);
            else
                AddTagEintrag(f);
        } else if (f->Plan()->LTEnde() > F && (f->Typ == 1 || f->Typ == 3 || f->Typ == 14)) {
            // Began in the month before: only its share of this month counts.
            SetProfilDatum(f->Plan()->UTCStartdatum());
            m_uebertrag.LSW += f->ZeitOfMonth(M, f->LZW());
            m_uebertrag.BZW += f->ZeitOfMonth(M, f->BZW());
            m_uebertrag.BZW68 += f->ZeitOfMonth(M, f->BZW68());
            if (!f->DH) {
                m_uebertrag.FlugMin += f->ZeitOfMonth(M, TimeToMin(f->Flugzeit()));
                m_uebertrag.PICMin += f->ZeitOfMonth(M, f->PIC);
            }
            m_uebertrag.Landungen += f->LandungofMonth(M);
        }
    }
    calcNightstop(0);
    CalcGesamt();

    if (heute >= F && heute < next) {
        const int r = FindDateRow(heute);
        if (r > 0)
            Cell(cDatum, r).FontColor = kRot;
    }
    m_baut = false;
    endResetModel();
    Q_EMIT Neuaufbau();
}

void TFlugbuchGridModel::InsertRow(int ARow)
{
    ARow = std::clamp(ARow, 1, RowCount());
    m_rows.insert(m_rows.begin() + ARow, TZeile{});
}

void TFlugbuchGridModel::AddFlug(TFlugbuchitem* aFlug)
{
    int r = 0;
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
    for (int c = 1; c < kSpalten; ++c) {
        z.Cells[c].Brush = m_farben.flugcolor;
        z.Cells[c].FontColor = m_farben.fontflugcolor;
    }
    z.Cells[cCrew].FontDelta = -2;
    TFlugCell& c0 = z.Cells[cDatum];
    c0.SetFlug(aFlug);
    c0.Typ = aFlug->Typ;
    c0.Brush = m_farben.flugcolor;
    c0.FontColor = m_farben.fontflugcolor;
    c0.Alignment = Qt::AlignRight | Qt::AlignVCenter;

    const TBasetimeObject* plan = aFlug->Plan();
    const TBasetimeObject* ist = aFlug->Ist();
    z.Cells[cFlugNr].Text = aFlug->FlugNr();
    z.Cells[cVon].Text = aFlug->Von;
    z.Cells[cNach].Text = aFlug->Nach;
    const bool planZeigen = plan->UTCStartdatum() != 0;
    z.Cells[cPlanAb].Text = planZeigen || plan->UTCStartzeit() != 0 ? FormatHHNN(plan->UTCStartzeit()) : QString();
    z.Cells[cPlanAn].Text = planZeigen || plan->UTCEndzeit() != 0 ? FormatHHNN(plan->UTCEndzeit()) : QString();
    const bool istZeigen = ist->UTCStartzeit() != 0 || ist->UTCEndzeit() != 0;
    z.Cells[cAb].Text = istZeigen ? FormatHHNN(ist->UTCStartzeit()) : QString();
    z.Cells[cAn].Text = istZeigen ? FormatHHNN(ist->UTCEndzeit()) : QString();
    z.Cells[cPIC].Text = aFlug->PIC >= 1 ? FormatHHNN(aFlug->PIC / 1440.0) : QString();
    z.Cells[cBemerkung].Text = aFlug->OnlyBemerkung();
    z.Cells[cLDG].Text = aFlug->Gelandet != 0 ? QString::number(aFlug->Gelandet) : QString();
    if (Einstellungen().Anzeige.Crew)
        z.Cells[cCrew].Text = CrewText(aFlug);
    z.Cells[cKZ].Text = aFlug->KZ;
    z.Cells[cTyp].Text = aFlug->Muster.isEmpty() ? aFlug->AC : aFlug->Muster;
    z.Cells[cArt].Text = aFlug->Typ == 3 ? QStringLiteral("SIM") : aFlug->Typ == 14 ? QStringLiteral("Ausb") : QString();
    for (int c : {cKZ, cAb, cAn, cLDG})
        z.Cells[c].BackColor = Gelb();
    z.Cells[cLDG].Alignment = Qt::AlignCenter;

    QString marke;
    switch (aFlug->Typ) {
    case 1:
        if (aFlug->DH) {
            marke = QStringLiteral("DH");
            z.Cells[cBlock].Alignment = Qt::AlignRight | Qt::AlignVCenter;
        } else if (aFlug->LVO) {
            marke = QStringLiteral("LVO");
        } else if (plan->UTCStartdatum() != DateOf(GetRefDatum(r))) {
            marke = FormatDateTime(QStringLiteral("dd.mm"), plan->UTCStartdatum());
        }
        break;
    case 3: marke = QStringLiteral("SIM"); break;
    case 4: marke = QStringLiteral("EM"); break;
    case 5: marke = QStringLiteral("dienst"); break;
    case 8: marke = QStringLiteral("Medical"); break;
    case 13: marke = QStringLiteral("SB/Res"); break;
    case 14: marke = QStringLiteral("Ausb"); break;
    default: break;
    }
    m_rows[static_cast<size_t>(r)].Cells[cDatum].Text = marke;
    CalcRow(r);
    if (!m_baut)
        Q_EMIT dataChanged(index(r, 0), index(r, kSpalten - 1));
}

QString TFlugbuchGridModel::CrewText(const TFlugbuchitem* aFlug) const
{
    const TCrewList* crew = aFlug->CrewListe();
    QString s;
    if (aFlug->DH) {
        s = crew->Cpt() + QStringLiteral("; ") + crew->SFOFO() + QStringLiteral("; ") + crew->Purser();
    } else {
        const QString cpt = crew->Cpt();
        s = cpt;
        if (!cpt.isEmpty())
            s += QStringLiteral("; ");
        s += crew->SFOFO() + QStringLiteral("; ");
        if (AktPosition() != QLatin1String("FO"))
            s += crew->FO() + QStringLiteral("; ");
        if (const QString fe = crew->FE(); !fe.isEmpty())
            s += fe + QStringLiteral("; ");
        if (const QString ac = crew->AC(); !ac.isEmpty())
            s += ac + QStringLiteral("; ");
        if (AktPosition() != QLatin1String("PUR"))
            s += crew->Purser();
    }
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(';'))) {
        s.chop(1);
        s = s.trimmed();
    }
    for (int i = s.indexOf(QLatin1String("; ;")); i >= 0; i = s.indexOf(QLatin1String("; ;")))
        s.remove(i, 2);
    if (s.startsWith(QLatin1String("; ")))
        s.remove(0, 2);
    if (s.isEmpty())
        s = crew->All();
    return s;
}

void TFlugbuchGridModel::AddTagEintrag(TFlugbuchitem* aFlug)
{
    int r = 0;
    const bool found = FindRow(aFlug, r);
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
    TFlugCell& c0 = z.Cells[cDatum];
    c0.SetFlug(aFlug);
    c0.Typ = aFlug->Typ;
    c0.Span = 1;
    const double bzw = aFlug->BZW();
    const double lzw = aFlug->LZW();
    TFlugCell& c1 = z.Cells[cFlugNr];
    if (bzw == 0 && lzw == 0) {
        c1.Span = kSpalten - 1;
    } else {
        c1.Span = 12;
        for (int c = 1; c < kSpalten; ++c) {
            z.Cells[c].Brush = m_farben.daycolor;
            z.Cells[c].FontColor = m_farben.fontnormcolor;
        }
    }
    c1.Brush = m_farben.daycolor;
    c1.FontColor = m_farben.fontnormcolor;
    c1.Text = aFlug->FormatCaption();
    const TBasetimeObject* plan = aFlug->Plan();
    if (aFlug->Layover && aFlug->Typ == 1) {
        c1.Text = QStringLiteral("Layover");
        z.Cells[cVon].Text = aFlug->Von;
        z.Cells[cNach].Text = aFlug->Nach;
        z.Cells[cPlanAb].Text = FormatHHNN(plan->UTCStartzeit());
        z.Cells[cPlanAn].Text = FormatHHNN(plan->UTCEndzeit());
    } else if (aFlug->Typ == 9) {
        z.Cells[cPlanAb].Text = FormatHHNN(plan->UTCStartzeit());
        z.Cells[cPlanAn].Text = FormatHHNN(plan->UTCEndzeit());
    }
    const double bzw68 = aFlug->BZW68();
    if (lzw > 0)
        z.Cells[cLSW].Text = FormatF(lzw);
    if (bzw > 0)
        z.Cells[cBZW].Text = FormatF(bzw);
    if (bzw68 > 0)
        z.Cells[cBZW68].Text = FormatF(bzw68);
}

void TFlugbuchGridModel::RowToFlug(int ARow)
{
    TFlugbuchitem* f = GetFlugRow(ARow);
    if (!f)
        return;
    TZeile& z = m_rows[static_cast<size_t>(ARow)];
    TBasetimeObject* plan = f->Plan();
    TBasetimeObject* ist = f->Ist();
    const TDateTime planDatum = plan->UTCStartdatum();
    plan->SetUTCStart(planDatum + ZeitAus(z.Cells[cPlanAb].Text));
    // The end follows the start's own day (rolled over midnight by the
    // setter): a duty stored under its local date may start on the UTC day before.
    plan->SetUTCEnde(planDatum + ZeitAus(z.Cells[cPlanAn].Text));
    const TDateTime ab = ZeitAus(z.Cells[cAb].Text);
    const TDateTime an = ZeitAus(z.Cells[cAn].Text);
    if (ab == 0 && an == 0) {
        ist->SetUTCStart(0);
        ist->SetUTCEnde(0);
    } else {
        ist->SetUTCStart(planDatum + ab);
        ist->SetUTCEnde(planDatum + an);
    }
    f->KorrigiereDatum(nullptr);
    f->Nach = z.Cells[cNach].Text;
    f->Von = z.Cells[cVon].Text;
    f->KZ = z.Cells[cKZ].Text;
    f->Muster = z.Cells[cTyp].Text;
    f->SetOnlyBemerkung(z.Cells[cBemerkung].Text);
    f->PIC = static_cast<int>(std::nearbyint(ZeitAus(z.Cells[cPIC].Text) * 1440.0));
    const QString ldg = z.Cells[cLDG].Text.trimmed();
    if (ldg.isEmpty()) {
        f->Gelandet = 0;
    } else {
        int n = 0;
        if (TryStrToInt(ldg, n))
            f->Gelandet = n;
    }
    if (f->Typ == 1 || f->Typ == 5 || f->Typ == 9 || f->Typ == 13)
        f->SetFlugNr(z.Cells[cFlugNr].Text);
}

void TFlugbuchGridModel::CalcRow(int ARow)
{
    TFlugbuchitem* f = GetFlugRow(ARow);
    if (!f)
        return;
    SetProfilDatum(f->Plan()->UTCStartdatum());
    RowToFlug(ARow);
    if (AktPosition() == QLatin1String("CPT"))
        f->PIC = static_cast<int>(std::nearbyint(f->Flugzeit() * 1440.0));
    if (f->DH)
        f->PIC = 0;
    TZeile& z = m_rows[static_cast<size_t>(ARow)];
    const double block = f->Flugzeit();
    z.Cells[cBlock].Text = block > 0 ? FormatHHNN(block) : QString();
    z.Cells[cPIC].Text = f->PIC >= 1 ? FormatHHNN(f->PIC / 1440.0) : QString();
    const double lzw = f->LZW();
    z.Cells[cLSW].Text = lzw > 0 ? FormatF(lzw) : QString();
    const double bzw = f->BZW();
    z.Cells[cBZW].Text = bzw > 0 ? FormatF(bzw) : QString();
    const double blz68 = f->BLZ68();
    z.Cells[cBlz68].Text = blz68 > 0 ? FormatHHNN(blz68) : QString();
    const double bzw68 = f->BZW68();
    z.Cells[cBZW68].Text = bzw68 > 0 ? FormatF(bzw68) : QString();
    z.Cells[cLDG].Text = f->Gelandet != 0 ? QString::number(f->Gelandet) : QString();
    BZWColor(ARow);
    const TEinstellungen& e = Einstellungen();
    DelayColor(e.Flugbuch.DEPDelay, cAb, ARow, f->Plan()->UTCStart(), f->Ist()->UTCStart());
    DelayColor(e.Flugbuch.ARRDelay, cAn, ARow, f->Plan()->UTCEnde(), f->Ist()->UTCEnde());
}

void TFlugbuchGridModel::BZWColor(int ARow)
{
    TZeile& z = m_rows[static_cast<size_t>(ARow)];
    z.Cells[cBZW].Brush = m_farben.flugcolor;
    z.Cells[cBZW68].Brush = m_farben.flugcolor;
    if (!Einstellungen().Flugbuch.BZW)
        return;
    // The figures as shown decide, so that two equal-looking cells tie.
    const double bzw = ZahlAus(z.Cells[cBZW].Text);
    const double bzw68 = ZahlAus(z.Cells[cBZW68].Text);
    if (bzw + bzw68 > 0)
        z.Cells[bzw > bzw68 ? cBZW : cBZW68].Brush = MixColors(m_farben.flugcolor, kBlassBlau, 25);
}

void TFlugbuchGridModel::DelayColor(bool option, int ACol, int ARow, TDateTime plan, TDateTime ist)
{
    TFlugCell& cell = Cell(ACol, ARow);
    const TFlugbuchitem* f = GetFlugRow(ARow);
    TColor farbe = Gelb();
    if (option && f && (HatZeitanteil(ist) || f->Flugzeit() > 0)) {
        double d = ist - plan;
        if (std::abs(d) > 0.5) {
            d = -d;
            if (d > 0)
                d = 1 - d;
        }
        if (d > 0) {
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
    if (!Einstellungen().Flugbuch.Nightstop || ARow == 0) {
        nach.Brush = m_farben.flugcolor;
        if (f)
            f->Nightstop.clear();
        return;
    }
    if (!f)
        return;
    SetProfilDatum(f->Plan()->UTCStartdatum());
    if (nach.Text.isEmpty() || nach.Text == AktHomebase())
        return;
    nach.Brush = MixColors(m_farben.flugcolor, kBlassGruen, 50);
    f->Nightstop = nach.Text;
    if (f->Hotel().isEmpty()) {
        if (TRepositoryLayover* repo = RepositoryLayover())
            f->SetHotel(repo->GetHotel(nach.Text));
    }
}

void TFlugbuchGridModel::CalcGesamt()
{
    TProfilStatusScope profil;
    const int M = MonatVon(m_aktDay);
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
        if (f->LandungofMonth(M) > 0)
            s.Landungen += f->Gelandet;
        s.PICMin += f->ZeitOfMonth(M, f->PIC);
    }
    m_gesamt = s;
    Q_EMIT GesamtChanged();
}

QString TFlugbuchGridModel::GesamtText(int col) const
{
    switch (col) {
    case cBlock: return MinToStr(static_cast<int>(std::nearbyint(m_gesamt.FlugMin)));
    case cPIC: return MinToStr(static_cast<int>(std::nearbyint(m_gesamt.PICMin)));
    case cLSW: return FormatF(m_gesamt.LSW);
    case cBZW: return FormatF(m_gesamt.BZW);
    case cBZW68: return FormatF(m_gesamt.BZW68);
    case cLDG: return QString::number(m_gesamt.Landungen);
    default: return {};
    }
}

// ---- marks and hints -------------------------------------------------------------

TFlugMarke TFlugbuchGridModel::Marke(int ARow, int ACol) const
{
    const TFlugbuchitem* f = GetFlugRow(ARow);
    if (!f)
        return TFlugMarke::Keine;
    const TEinstellungen& e = Einstellungen();
    if (ACol == cDatum && f->Typ == 1 && !f->CheckIn().isEmpty())
        return TFlugMarke::CheckIn;
    if (ACol == cFlugNr && f->Typ == 1 && e.Anzeige.Buchung && !f->FormatBuchung().isEmpty())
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
        return f->Muster;
    case cNach:
        if (f->Hotel().isEmpty() && !f->Nightstop.isEmpty()) {
            if (TRepositoryLayover* repo = RepositoryLayover())
                f->SetHotel(repo->GetHotel(f->Nightstop));
        }
        return f->Hotel();
    case cAb:
    case cAn:
        return f->FormatDelay();
    default:
        return {};
    }
}
