/*
 * Shows rotations per month in a grid with one row per month and 31 day columns; the columns are
 * the days of January 2000, and every span is moved into that January so the grid places it by day
 * number. Zeige rebuilds everything with drawing stopped: InitMonatsGantt makes the rows and
 * FZeilen, and LoadUmlaeufe reads the rotations. Each rotation goes through AddUmlauf to the row
 * of its starting month and, when it ends in another month, a copy goes to the row of that month.
 * FZeilen keeps, per month, the entitlement and the placed rotations, which the row headers turn
 * into sums; a row finds its entry by reading the month back out of its name.
 */
#include "ui/MonatsGantt.h"

#include "Framework/SkinFarben.h"
#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/Arbeitsplatz.h"
#include "model/BelList.h"
#include "model/FertAuft.h"
#include "model/FlugbuchService.h"
#include "model/UmlObj.h"
#include "model/UmlaufList.h"
#include "model/Planungsmodul.h"
#include "reports/GesamtStatistikViewModel.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "ui/Detailframe.h"
#include "ui/DrawUml.h"
#include "ui/Gantt.h"

#include <QBrush>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Runs during static initialisation and hands TMonatsChartSeite a factory that builds this page.
const bool Registriert = [] {
    TMonatsChartSeite::SetMacher([](QWidget* parent) { return new TMonatsGantt(parent); });
    return true;
}();

TDateTime NaechsterMonat(TDateTime monat)
{
    return EndOfTheMonth(monat) + 1;
}

TDateTime Januar2000(TDateTime t)
{
    // Keeps the day and the time of day and moves the date into January 2000, so 14 June 2024
    // 08:30 becomes 14 January 2000 08:30. January has 31 days, so the day always exists.
    return EncodeDate(2000, 1, DayOfTheMonth(t)) + TimeOf(t);
}

TDrawUml* Maler(const TBelegt* bel)
{
    // Null when there is no booking, no item, or the item's Additional is not a TDrawUml.
    return bel && bel->FAPItem ? dynamic_cast<TDrawUml*>(bel->FAPItem->Additional) : nullptr;
}

QColor Mischung(const QColor& a, const QColor& b)
{
    // Channel-wise average: (200,200,200) and (100,50,0) give (150,125,100).
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

}   // namespace

TMonatsGantt::TMonatsGantt(QWidget* parent) : TMonatsChartSeite(parent)
{
    Q_UNUSED(Registriert);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGantt = new TGantt(this);
    FGantt->setObjectName(QStringLiteral("EGantt"));
    layout->addWidget(FGantt);
    // The page owns the data module; the grid holds only a pointer to it, which the destructor
    // clears.
    FPlanen = std::make_unique<TdmPlanen>();
    FGantt->SetdmPlanen(FPlanen.get());
    FGantt->MonatsLayout();
    FGantt->SetHintdelay(1000);
    FGantt->OnDrawCell = [this](TGantt*, int c, int r, const TRect& rect, int s) { DrawCell(c, r, rect, s); };
    FGantt->OnDrawCellBack = [this](TGantt*, int c, int r, const TRect& rect, int) { DrawCellBack(c, r, rect); };
    FGantt->OnDrawCellFAP = [this](TGantt* g, int c, int r, const TRect& rect, int, TBelegt* bel, int typ) {
        // Bookings without a rotation painter stay blank; the font is made small before each
        // rotation is drawn.
        if (TDrawUml* maler = Maler(bel); maler && maler->UmlObj()) {
            QFont font = g->Canvas()->font();
            font.setPointSize(6);
            g->Canvas()->setFont(font);
            maler->DrawIt(g, c, r, rect, bel, typ);
        }
    };
    FMenu = new QMenu(this);
    QAction* detail = FMenu->addAction(QStringLiteral("Detailansicht"));
    connect(detail, &QAction::triggered, this, &TMonatsGantt::Detailansicht1Click);
    FGantt->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        if (b == Qt::RightButton) {
            // Remembers the booking under the cursor for Detailansicht1Click, which runs later
            // from the menu.
            GlobalBel = FGantt->GetBelCellHit(x, y);
            FMenu->popup(FGantt->viewport()->mapToGlobal(QPoint(x, y)));
        }
        FGantt->RedrawAll();
    };
    // Kept hidden here and handed out through Detailseite.
    FDetail = new TDetailframe(this);
    FDetail->hide();
}

TMonatsGantt::~TMonatsGantt()
{
    // The grid must not paint from a data module that goes.
    FGantt->SetdmPlanen(nullptr);
    FGantt->LastBel = nullptr;
    Leeren();
}

QWidget* TMonatsGantt::Detailseite()
{
    return FDetail;
}

void TMonatsGantt::Leeren()
{
    // The booking pointers are dropped before the data module's entries are cleared, so nothing
    // still points at them.
    GlobalBel = nullptr;
    FGantt->LastBel = nullptr;
    FPlanen->ClearAlleAP();
    FPlanen->ClearAlleFertAuftAdditional();
    FPlanen->ClearAlleFertAuft();
    FZeilen.clear();
}

// Reads a row name such as "MRZ24". The first three letters, in any case, give the month and the
// next two digits the year; years below 81 fall in the 2000s, so "MRZ24" is 1 March 2024 and
// "DEZ85" is 1 December 1985. Returns 0 when the year is not a number or the name is unknown.
TDateTime TMonatsGantt::ParseMonthName(const QString& aText)
{
    // The rows are named in German; English names of older rows still read.
    static const std::array<std::pair<const char*, int>, 17> Namen = {{{"JAN", 1},
                                                                         {"FEB", 2},
                                                                         {"MAR", 3},
                                                                         {"MRZ", 3},
                                                                         {"M\u00c4R", 3},
                                                                         {"APR", 4},
                                                                         {"MAY", 5},
                                                                         {"MAI", 5},
                                                                         {"JUN", 6},
                                                                         {"JUL", 7},
                                                                         {"AUG", 8},
                                                                         {"SEP", 9},
                                                                         {"OCT", 10},
                                                                         {"OKT", 10},
                                                                         {"NOV", 11},
                                                                         {"DEC", 12},
                                                                         {"DEZ", 12}}};
    const QString t = aText.trimmed();
    const QString kurz = t.left(3).toUpper();
    bool ok = false;
    const int yy = t.mid(3, 2).toInt(&ok);
    if (!ok)
        return 0;
    for (const auto& [name, monat] : Namen)
        if (kurz == QString::fromUtf8(name))
            return EncodeDate(yy < 81 ? 2000 + yy : 1900 + yy, monat, 1);
    return 0;
}

void TMonatsGantt::Zeige(TGesamtStatistikViewModel& aViewModel)
{
    // Drawing stays stopped while rows and rotations are rebuilt. On an exception it is started
    // again before the exception goes on, so the grid is not left stopped.
    FGantt->StopDraw();
    try {
        InitMonatsGantt(StartOfTheMonth(aViewModel.Von()), aViewModel.Anzmonat());
        LoadUmlaeufe(aViewModel);
    } catch (...) {
        FGantt->StartDraw();
        throw;
    }
    FGantt->StartDraw();
    PasseSpaltenAn();
}

void TMonatsGantt::InitMonatsGantt(TDateTime aVon, int aAnzahl)
{
    Leeren();
    FGantt->Leeren();
    // The entitlements of all the months come from one read; without the
    // logbook every month shows 0.
    std::vector<int> ansprueche;
    try {
        ansprueche = TFlugbuchService::Ansprueche(aVon, aAnzahl);
    } catch (const EQuarnException&) {
        // Only this kind of error is absorbed; any other leaves through Zeige.
        ansprueche.clear();
    }
    // A negative count reserves nothing, and the loop below then adds no row.
    FZeilen.reserve(size_t(std::max(aAnzahl, 0)));
    TDateTime monat = aVon;
    for (int i = 0; i < aAnzahl; ++i, monat = NaechsterMonat(monat)) {
        const QString name = TFlugGesamtForm::MonatsName(monat);
        // Each month becomes a workplace named like its grid row; AddUmlauf books rotations onto
        // it by that name.
        auto* ap = new TArbeitsplatz(name);
        ap->Benennung = name;
        FPlanen->SetArbeitsplatz(name, ap);
        FGantt->AddRow(name);
        TZeile z;
        z.Monat = monat;
        z.Name = name;
        // Months beyond the entitlements that were read show 0.
        z.Anspruch = size_t(i) < ansprueche.size() ? ansprueche[size_t(i)] : 0;
        FZeilen.push_back(z);
    }
    // The 31 day columns are 1 to 31 January 2000 for every row; DrawCellBack hatches the days a
    // month lacks.
    for (int d = 1; d <= 31; ++d)
        FGantt->AddCol(int(EncodeDate(2000, 1, d)));
}

void TMonatsGantt::LoadUmlaeufe(TGesamtStatistikViewModel& aViewModel)
{
    // The read ends before its last day: the range's last day is included.
    aViewModel.LoadEinsaetze(aViewModel.Von(), aViewModel.Bis() + 1);
    TUmlaufList* liste = aViewModel.UmlaufList();
    if (!liste)
        return;
    // Copies are made in the loop but join the list only after it, so n and the indices stay
    // valid.
    std::vector<TUmlObj*> fortsetzungen;
    const int n = liste->Count();
    // A rotation continued in the next month hands its legs to the copy
    // drawn there: they are read for all such rotations at once instead of
    // by each one. Without them each reads its own, as it would anyway.
    const auto fortgesetzt = [](const TUmlObj* uml) {
        // A UTCStart of 0 marks a rotation without a date; such rotations are skipped here as in
        // the loop below.
        return uml && uml->Datum()->UTCStart() != 0
               && StartOfTheMonth(uml->Datum()->LTStart()) != StartOfTheMonth(uml->Datum()->LTEnde());
    };
    std::unique_ptr<TUmlaufFluege> legs;
    try {
        std::vector<const TUmlObj*> mitFortsetzung;
        for (int i = 0; i < n; ++i) {
            if (const TUmlObj* uml = liste->GetUml(i); fortgesetzt(uml))
                mitFortsetzung.push_back(uml);
        }
        legs = TFlugbuchService::UmlaufFluege(mitFortsetzung);
    } catch (const EQuarnException&) {
        legs.reset();
    }
    for (int i = 0; i < n; ++i) {
        TUmlObj* uml = liste->GetUml(i);
        if (!uml || uml->Datum()->UTCStart() == 0)
            continue;
        try {
            uml->UmlRZ = 0;
            uml->art = 4;
            const TDateTime start = StartOfTheMonth(uml->Datum()->LTStart());
            const TDateTime ende = StartOfTheMonth(uml->Datum()->LTEnde());
            AddUmlauf(uml, start);
            if (ende != start) {
                if (legs)
                    legs->Lade(*uml);
                auto* kopie = new TUmlObj();
                kopie->Assign(uml);
                // The appended "B" makes the booking key built in AddUmlauf differ from the
                // original's.
                kopie->UmlNr += QLatin1Char('B');
                kopie->UmlRZ = 0;
                fortsetzungen.push_back(kopie);
                AddUmlauf(kopie, ende);
            }
        } catch (const EQuarnException& e) {
            // A failing rotation is reported, and the remaining rotations are still added.
            TDialogService::Meldung(e.Message(), QStringLiteral("Monatsübersicht"));
        }
    }
    for (TUmlObj* k : fortsetzungen)
        liste->Add(k);
}

TMonatsGantt::TZeile* TMonatsGantt::ZeileDesMonats(TDateTime aMonat)
{
    // The rows hold consecutive months: the place is worked out from the
    // first one, so that a long range is not searched once per rotation.
    if (FZeilen.empty())
        return nullptr;
    int y0 = 0, m0 = 0, d0 = 0, y = 0, m = 0, d = 0;
    DecodeDate(FZeilen.front().Monat, y0, m0, d0);
    DecodeDate(aMonat, y, m, d);
    // Example: the first row is November 2023 and the wanted month is February 2024, so (2024 -
    // 2023) * 12 + (2 - 11) = 3, the fourth row. If that row holds a different month, the linear
    // search below decides.
    const long long i = (static_cast<long long>(y) - y0) * 12 + (m - m0);
    if (i >= 0 && i < static_cast<long long>(FZeilen.size()) && FZeilen[size_t(i)].Monat == aMonat)
        return &FZeilen[size_t(i)];
    const auto z = std::find_if(FZeilen.begin(), FZeilen.end(), [aMonat](const TZeile& z) { return z.Monat == aMonat; });
    return z == FZeilen.end() ? nullptr : &*z;
}

void TMonatsGantt::AddUmlauf(TUmlObj* aUml, TDateTime aStart)
{
    auto maler = std::make_unique<TDrawUml>(aUml);
    // Clips the displayed span to the month that begins at aStart; an end before the start then
    // means there is nothing to show here.
    maler->CutAnzeige(aStart, NaechsterMonat(aStart));
    const TDateTime s = maler->Anzeige().LTStart();
    const TDateTime e = maler->Anzeige().LTEnde();
    if (e < s)
        return;
    const TDateTime monat = StartOfTheMonth(s);
    // A month without a row, such as one outside the range, gets nothing.
    TZeile* z = ZeileDesMonats(monat);
    if (!z)
        return;
    // The painter draws the span where the grid has its days: in January 2000.
    maler->Anzeige().SetLTStart(Januar2000(s));
    maler->Anzeige().SetLTEnde(Januar2000(e));
    TRotationsBuchung b;
    b.Key = aUml->Key() + aUml->UmlNr;
    b.Start = Januar2000(s);
    b.Ende = Januar2000(e);
    b.RuhezeitSek = 0;
    b.Typ = aUml->Typ;
    const TRotationsErgebnis r = FPlanen->AddRotation(b, maler.get(), z->Name);
    if (!r.FA)
        return;
    // The unique_ptr deletes the painter on every early return. Once the data module has made an
    // order, the painter is released and left to the module.
    maler.release();
    TPlatz p;
    p.Tag = DayOfTheMonth(s);
    p.Bis = DayOfTheMonth(e);
    // Tage is the number of days used in this month; Summe marks that many days, starting from
    // Tag.
    p.Tage = aUml->GetEinsatztageMonat(monat);
    p.Uml = aUml;
    // True for the part of a rotation that began in an earlier month; Summe then counts its
    // UmlBZW2 instead of UmlBZW.
    p.Fortsetzung = aUml->Datum()->LTStart() < monat;
    z->Plaetze.push_back(p);
}

TMonatsGantt::TZeile* TMonatsGantt::Zeile(int aRow)
{
    // Null when the row name does not read as a month or no entry exists for that month.
    return ZeileDesMonats(ParseMonthName(FGantt->RowId(aRow)));
}

const TMonatsGantt::TZeile* TMonatsGantt::Zeile(int aRow) const
{
    // The non-const overload changes nothing, so the cast only reuses it.
    return const_cast<TMonatsGantt*>(this)->Zeile(aRow);
}

QStringList TMonatsGantt::Belegung() const
{
    // One line per month: its name, then "day-to number" for each placed rotation, such as "3-5
    // 123, 28-31 456B".
    QStringList out;
    for (const TZeile& z : FZeilen) {
        QStringList plaetze;
        for (const TPlatz& p : z.Plaetze)
            plaetze << QStringLiteral("%1-%2 %3").arg(p.Tag).arg(p.Bis).arg(p.Uml->UmlNr);
        out << TFlugGesamtForm::MonatsName(z.Monat) + QStringLiteral(": ") + plaetze.join(QStringLiteral(", "));
    }
    return out;
}

QStringList TMonatsGantt::Summe(int aRow) const
{
    const TZeile* z = Zeile(aRow);
    if (!z)
        return {};
    // s adds up the rotations' values. tage marks occupied days by index 1 to 31, so a day covered
    // by overlapping rotations counts once.
    double s = 0;
    std::array<bool, 32> tage{};
    for (const TPlatz& p : z->Plaetze) {
        s += p.Fortsetzung ? p.Uml->UmlBZW2 : p.Uml->UmlBZW;
        for (int d = p.Tag; d < p.Tag + p.Tage && d <= 31; ++d)
            tage[size_t(d)] = true;
    }
    const int b = int(std::count(tage.begin(), tage.end(), true));
    // Example: June with 12 occupied days and an entitlement of 8 leaves 30 - 12 - 8 = 10, shown
    // as "8/+10"; with 25 occupied days it shows "8/-3".
    const int rest = DayOfTheMonth(EndOfTheMonth(z->Monat)) - b - z->Anspruch;
    QStringList out;
    // The value line appears only when the sum is positive.
    if (s > 0)
        out << FloatF(s);
    out << QString::number(z->Anspruch) + QLatin1Char('/') + (rest >= 0 ? QStringLiteral("+") : QString()) +
               QString::number(rest);
    return out;
}

void TMonatsGantt::Detailansicht1Click()
{
    TDrawUml* maler = Maler(GlobalBel);
    TUmlObj* uml = maler ? maler->UmlObj() : nullptr;
    // Nothing happens when the right click hit no rotation, or a rotation without legs.
    if (!uml || uml->Legs() == 0)
        return;
    FDetail->setUmlObj(uml);
    // Emitted only after the frame holds the rotation.
    Q_EMIT DetailAngezeigt();
}

// ---------------------------------------------------------------- painting

void TMonatsGantt::resizeEvent(QResizeEvent* e)
{
    TMonatsChartSeite::resizeEvent(e);
    PasseSpaltenAn();
}

void TMonatsGantt::showEvent(QShowEvent* e)
{
    // A page of a tab control is sized while hidden; the grid's viewport
    // has its width only once shown.
    TMonatsChartSeite::showEvent(e);
    PasseSpaltenAn();
}

void TMonatsGantt::PasseSpaltenAn()
{
    // The fixed first column is as wide as the sample text "DEZ000" in the grid font, plus 4
    // pixels.
    const int fix = QFontMetrics(FGantt->font()).horizontalAdvance(QStringLiteral("DEZ000")) + 4;
    if (FGantt->ColCount() > 0 && FGantt->ColWidth(0) != fix)
        FGantt->SetColWidth(0, fix);
    FGantt->Fixedcolwidth = fix;
    // Example: a viewport of 800 and a fix of 60 give (800 - 60 - 31) / 31 = 22 pixels per day.
    const int breite = (FGantt->viewport()->width() - fix - 31) / 31;
    // A viewport that is too narrow, as while the page is hidden, leaves the width as it is.
    if (breite > 0 && breite != FGantt->DefaultColWidth())
        FGantt->SetDefaultColWidth(breite);
    FGantt->RedrawAll();
}

void TMonatsGantt::DrawCell(int ACol, int ARow, const TRect& Rect, int State)
{
    if (!FGantt->CanDraw() || !FGantt->Canvas())
        return;
    QPainter& p = *FGantt->Canvas();
    const TSkinFarben skin = TSkinFarben::Von(FGantt);
    if (ARow >= 1 && ACol >= 1) {
        // Day cells are drawn by the grid itself.
        FGantt->IntOnDrawCell(FGantt, ACol, ARow, Rect, State);
        return;
    }
    QLinearGradient verlauf(0, Rect.Top, 0, Rect.Bottom);
    verlauf.setColorAt(0, Mischung(skin.Global, skin.Edit));
    verlauf.setColorAt(1, skin.Global);
    p.fillRect(Rect.ToQRect(), verlauf);
    QFont font = p.font();
    if (ARow == 0) {
        // The top-left corner keeps only the gradient.
        if (ACol < 1)
            return;
        font.setPointSize(8);
        p.setFont(font);
        p.setPen(skin.GlobalFont);
        // Column headers show the day number, 1 to 31.
        p.drawText(Rect.ToQRect(), Qt::AlignCenter, QString::number(DayOfTheMonth(FGantt->ColumnDate(ACol))));
        return;
    }
    font.setPointSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(skin.GlobalFont);
    // Row headers show the month's name in bold, with its sums below.
    p.drawText(QRect(Rect.Left + 2, Rect.Top, Rect.Width() - 2, Rect.Height()), Qt::AlignLeft | Qt::AlignTop,
               FGantt->RowId(ARow));
    DrawMonatSumme(ARow, Rect);
}

void TMonatsGantt::DrawMonatSumme(int ARow, const TRect& Rect)
{
    QPainter& p = *FGantt->Canvas();
    QFont font = p.font();
    font.setBold(false);
    p.setFont(font);
    // Each text line steps down by the font height plus one; the first starts one step down, under
    // the name.
    const int zeile = QFontMetrics(font).height() + 1;
    int y = Rect.Top + zeile;
    for (const QString& text : Summe(ARow)) {
        p.drawText(QRect(Rect.Left + 2, y, Rect.Width() - 2, zeile), Qt::AlignLeft | Qt::AlignTop, text);
        y += zeile;
    }
}

void TMonatsGantt::DrawCellBack(int ACol, int ARow, const TRect& Rect)
{
    QPainter& p = *FGantt->Canvas();
    const TSkinFarben skin = TSkinFarben::Von(FGantt);
    const TDateTime monat = ParseMonthName(FGantt->RowId(ARow));
    const int tag = DayOfTheMonth(FGantt->ColumnDate(ACol));
    // Rows whose name does not read as a month get no background.
    if (monat == 0)
        return;
    // Days past the month's end, such as 30 February, are hatched grey.
    if (tag > DayOfTheMonth(EndOfTheMonth(monat))) {
        p.fillRect(Rect.ToQRect(), Qt::white);
        p.fillRect(Rect.ToQRect(), QBrush(QColor(192, 192, 192), Qt::DiagCrossPattern));
        return;
    }
    // monat is the month's first day, so monat + tag - 1 is that day; Qt numbers Sunday as 7.
    const bool sonntag = ToQDate(monat + tag - 1).dayOfWeek() == 7;
    p.fillRect(Rect.ToQRect(), sonntag ? Mischung(skin.Global, skin.Edit) : skin.Edit);
}
