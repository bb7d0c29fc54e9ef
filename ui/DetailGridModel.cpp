/*
 * Table model showing one rotation day by day. Each local day gets a day row with duty and rest
 * times and allowance. Below it comes one row per leg of the shifts starting that day. Header
 * texts (type, period, briefing, BZW total, allowance) go into FKopf. SetUmlObj rebuilds
 * everything inside one model reset. data() then only reads the stored rows for display text,
 * background, alignment and the custom SpanRole. Leg backgrounds are mixed from the SetFarben
 * colours while rows are built, so SetFarben must be called before SetUmlObj to take effect.
 */
#include "ui/DetailGridModel.h"

#include "core/Airport.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/TimezoneList.h"
#include "model/BaseFDZRZ.h"
#include "model/BaseUmlObj.h"
#include "model/Blz68.h"
#include "model/Flugbuchitem.h"
#include "model/Spesensatz.h"
#include "model/UmlObj.h"

#include <QBrush>

namespace {

// Titles and widths by column index; the Info column's -1 is passed on by Breite unchanged.
const char* const kTitel[TDetailGridModel::kSpalten] = {"Datum", "FlugNr", "Von", "Ab", "An", "Nach",
                                                      "IstAb", "IstAn", "Flugzeit", "BLZ68", "Info"};
constexpr int kBreite[TDetailGridModel::kSpalten] = {90, 80, 55, 55, 55, 55, 55, 55, 55, 55, -1};

QString HHNN(TDateTime t)
{
    return FormatDateTime(QStringLiteral("hh:nn"), t);
}

QString Geld(double betrag)
{
    // Always two decimals with the configured decimal separator: 12.5 gives "12,50" when the
    // separator is a comma.
    return QString::number(betrag, 'f', 2).replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

// A period the calculator filled (a cleared one reads a whole day).
bool Gefuellt(const TBasetime& t)
{
    return t.UTCStart() > 0 && t.Diff() > 0;
}

} // namespace

TDetailGridModel::TDetailGridModel(QObject* parent) : QAbstractTableModel(parent) { }

int TDetailGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TDetailGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kSpalten;
}

QVariant TDetailGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount())
        return {};
    const TZeile& z = FZeilen[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.column(), index.row());
    case Qt::BackgroundRole:
        // TColor(-1) marks a row without its own background, which keeps the view's default.
        if (z.Brush != TColor(-1))
            return QBrush(WinColorToQColor(z.Brush));
        return {};
    case Qt::TextAlignmentRole:
        // Only the date column of DH and SB rows is right-aligned; every other cell is
        // left-aligned.
        if (index.column() == cDatum && z.Rechts0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case SpanRole:
        return Span(index.column(), index.row());
    default:
        return {};
    }
}

QVariant TDetailGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Titel(section);
    return {};
}

QString TDetailGridModel::Text(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= kSpalten)
        return {};
    return FZeilen[static_cast<size_t>(row)].Text[static_cast<size_t>(col)];
}

int TDetailGridModel::Span(int col, int row) const
{
    // Only the date column spans. It spans kSpalten cells on layover rows and 1 elsewhere.
    if (row < 0 || row >= RowCount() || col != cDatum)
        return 1;
    return FZeilen[static_cast<size_t>(row)].Span0;
}

bool TDetailGridModel::IstTagZeile(int row) const
{
    return row >= 0 && row < RowCount() && FZeilen[static_cast<size_t>(row)].Tag;
}

QString TDetailGridModel::Titel(int col)
{
    return col >= 0 && col < kSpalten ? QString::fromLatin1(kTitel[col]) : QString();
}

int TDetailGridModel::Breite(int col, bool mitIstZeiten)
{
    // The actual-time columns get width 0, which hides them, unless the rotation carries actual
    // times.
    if ((col == cIstAb || col == cIstAn) && !mitIstZeiten)
        return 0;
    return col >= 0 && col < kSpalten ? kBreite[col] : 0;
}

QString TDetailGridModel::TypText(int typ, const QString& umlNr)
{
    switch (typ) {
    case etUrlaub: return QStringLiteral("URLAUB");
    case etSimulator: return QStringLiteral("Simulator");
    case etEmergency: return QStringLiteral("Emergency");
    case etDienstlich: return QStringLiteral("Dienstlich");
    case etOff: return QStringLiteral("OFF");
    case etTeilzeit: return QStringLiteral("TEILZEIT");
    case etMedical: return QStringLiteral("Medical");
    case etSonstiges: return QStringLiteral("Sonstiges");
    case etKrank: return QStringLiteral("Krank");
    case etUnbezUrlaub: return QStringLiteral("Unbez. Urlaub");
    case etReserve: return QStringLiteral("Stby/Reserve");
    case etAusbildung: return QStringLiteral("Ausbildung");
    case etSonderurlaub: return QStringLiteral("SonderUrlaub");
    case etOrtstag: return QStringLiteral("Ortstag");
    default: return umlNr;
    }
}

QString TDetailGridModel::NightstopText(const QString& ort, TDateTime datum)
{
    // The stop's UTC offset is read first. The profile date is set to the day before the home base
    // is looked up, and the scope object encloses this change to the profile state. The text shows
    // the offset difference via StdToStr. Example: a stop at -4 and a home base at +2 give "ort ("
    // + StdToStr(-6) + ")". The text is the plain name when the offsets are equal or either one is
    // unknown.
    TProfilStatusScope profil;
    const double hier = TAirport::GetAirport(ort)->GetAirpUTCDiff(datum);
    SetProfilDatum(datum);
    const double heimat = TAirport::GetAirport(AktHomebase())->GetAirpUTCDiff(datum);
    if (hier == UnknownUTCDiff || heimat == UnknownUTCDiff)
        return ort;
    const double diff = hier - heimat;
    if (diff == 0)
        return ort;
    return ort + QStringLiteral(" (") + StdToStr(diff) + QLatin1Char(')');
}

void TDetailGridModel::SetFarben(TColor global, TColor edit)
{
    FGlobal = global;
    FEdit = edit;
}

void TDetailGridModel::SetUmlObj(const TBaseUmlObj* aUml)
{
    beginResetModel();
    FZeilen.clear();
    FKopf = TDetailKopf{};
    FMitIstZeiten = false;
    if (aUml) {
        const auto* gespeichert = dynamic_cast<const TUmlObj*>(aUml);
        // Actual times are shown only for a stored TUmlObj with art 2.
        FMitIstZeiten = gespeichert && gespeichert->art == 2;
        FKopf.UmlNr = TypText(aUml->Typ, aUml->UmlNr);
    }
    // Without legs the model is empty and the header holds only the type text.
    if (!aUml || !aUml->FlugList() || aUml->FlugList()->Count() == 0) {
        endResetModel();
        return;
    }
    TProfilStatusScope profil;
    double bzw68 = 0;
    double spesen = 0;
    const TDateTime erster = DateOf(aUml->Datum()->LTStart());
    const TDateTime letzter = DateOf(aUml->Datum()->LTEnde());
    // Walks local dates from the first to the last day inclusive. For each day: set the profile
    // date, compute the allowance, add the day row, then add the legs of every shift whose local
    // start falls on that day.
    for (TDateTime D = erster; D <= letzter; D += 1) {
        SetProfilDatum(D);
        const double a = SpesenUmlauf(*aUml, false, D);
        TagZeile(*aUml, D, a);
        for (const TBaseSchicht* S = aUml->FindSchicht(D); S && DateOf(S->Datum()->LTStart()) == D;
             S = aUml->NextSchicht(S)) {
            // Legs are built under the profile date of their shift's UTC start date, not the local
            // day.
            SetProfilDatum(S->Datum()->UTCStartdatum());
            for (int i = 0; i < S->Count(); ++i) {
                const TFlugbuchitem* L = S->GetFlug(i);
                // A leg read from the table has no night stop of its own; the
                // day's last leg ends where the day stops over.
                QString nightstop = L->Nightstop;
                if (nightstop.isEmpty() && i == S->Count() - 1 && !L->Layover)
                    nightstop = S->Nightstop();
                FlugZeile(*L, nightstop);
                const double b = L->BZW68();
                // Uses the leg's stored BZW68 when positive, otherwise BZW68Mit(true).
                bzw68 += b > 0 ? b : L->BZW68Mit(true);
            }
        }
        spesen += a;
    }
    FKopf.Kopf = FormatDateTime(QStringLiteral("dd.mmm.yy - hh:nn"), aUml->Datum()->UTCStart()) + QLatin1Char('\n')
        + FormatDateTime(QStringLiteral("dd.mmm.yy - hh:nn"), aUml->Datum()->UTCEnde());
    switch (aUml->Typ) {
    case etEinsatz: case etUrlaub: case etSimulator: case etTeilzeit: case etSonderurlaub: break;
    // Rotation types outside this list show a BZW total of 0.
    default: bzw68 = 0;
    }
    // At least one day, so the per-day share never divides by zero. For example, 8.5 over 2 days
    // gives "8,50 (4,25 std/tag)" with a comma separator.
    const int tage = std::max(aUml->Einsatztage(), 1);
    FKopf.BZW = Geld(bzw68) + QStringLiteral(" (") + Geld(bzw68 / tage) + QStringLiteral(" std/tag)");
    FKopf.Spesen = Geld(spesen) + QStringLiteral(" €");
    endResetModel();
}

void TDetailGridModel::TagZeile(const TBaseUmlObj& uml, TDateTime D, double spesen)
{
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;
    CalcFDZRZAmTag(&uml, &mtv, &lba, D);
    TZeile z;
    z.Tag = true;
    z.Text[cDatum] = FormatDateTime(QStringLiteral("ddd dd.mmm"), D);
    // The info text is: duty time as hh:nn, a tab, the rest time, a tab, then the allowance. A
    // time is left blank when the calculator left its period unfilled.
    QString info = (Gefuellt(mtv.FDZ()) ? HHNN(mtv.FDZ().Diff()) : QString()) + QLatin1Char('\t')
        + (Gefuellt(mtv.RZ()) ? ZeitToStr(mtv.RZ().Diff()) : QString()) + QLatin1Char('\t') + Geld(spesen)
        + QStringLiteral(" €");
    if (IsCityLine()) {
        double laenge = 0;
        QString code, ort;
        SpesenUmlaufCLH(uml, laenge, code, ort, 0, 0, D);
        info += QLatin1Char(' ') + code;
    }
    z.Text[cInfo] = info;
    // The briefing is set only on the rotation's first day. It prefers the first leg's check-in
    // time, placed on the date of the LBA briefing start. Otherwise it uses the filled MTV
    // briefing start, and it stays empty when neither applies.
    if (D == DateOf(uml.Datum()->LTStart())) {
        const TBaseSchicht* S = uml.FirstSchicht();
        const TFlugbuchitem* L = S && S->Count() > 0 ? S->GetFlug(0) : nullptr;
        TDateTime briefing = 0;
        if (L && !L->CheckIn().isEmpty())
            briefing = ZeitAmDatum(L->CheckIn(), DateOf(lba.Briefing().LTStart()));
        else if (Gefuellt(mtv.Briefing()))
            briefing = mtv.Briefing().LTStart();
        if (briefing != 0)
            FKopf.Briefing = HHNN(briefing) + QStringLiteral(" LT");
    }
    FZeilen.push_back(z);
}

void TDetailGridModel::FlugZeile(const TFlugbuchitem& L, const QString& nightstop)
{
    TZeile z;
    z.Text[cFlugNr] = L.FlugNr();
    z.Text[cVon] = L.Von;
    z.Text[cNach] = L.Nach;
    z.Text[cAb] = HHNN(L.Plan()->UTCStart());
    z.Text[cAn] = HHNN(L.Plan()->UTCEnde());
    z.Text[cIstAb] = HHNN(L.Ist()->UTCStart());
    z.Text[cIstAn] = HHNN(L.Ist()->UTCEnde());
    // Block time is the actual flight time, or the planned one when that is 0. It is always 0 for
    // a standby-airport leg.
    double block = L.Flugzeit();
    if (block == 0)
        block = L.FlugzeitPlanned();
    if (L.StandbyAirport)
        block = 0;
    z.Text[cFlugzeit] = HHNN(block);
    z.Text[cBLZ68] = HHNN(FindBLZ68(L.Von, L.Nach, L.GetMusterGruppe(), L.Plan()->UTCStartdatum()));
    // A layover row blanks both time columns, writes "Layover" across all columns and gets the
    // stronger colour mix (205 against 125).
    if (L.Layover) {
        z.Text[cFlugzeit].clear();
        z.Text[cBLZ68].clear();
        z.Span0 = kSpalten;
        z.Text[cDatum] = QStringLiteral("Layover");
        z.Brush = MixColors(FGlobal, FEdit, 205);
    } else {
        z.Brush = MixColors(FGlobal, FEdit, 125);
    }
    if (!nightstop.isEmpty())
        z.Text[cInfo] = NightstopText(nightstop, DateOf(L.Plan()->LTEnde()));
    // DH and SB are checked after the layover case, so they replace the date text; DH wins when
    // both are set.
    if (L.DH) {
        z.Text[cDatum] = QStringLiteral("DH");
        z.Rechts0 = true;
    } else if (L.StandbyAirport) {
        z.Text[cDatum] = QStringLiteral("SB");
        z.Rechts0 = true;
    }
    FZeilen.push_back(z);
}
