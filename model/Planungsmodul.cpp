/*
 * Holds a planning module: work places, work models and orders keyed by id, with each order's
 * positions booked into the occupancy of their work place. AddRotation parks new orders in FNeue;
 * Auftraege merges these into FFAList before a full pass, and GetFA looks in FNeue first. Planning
 * runs forward from a start (FERTPlanenVor) or backward from the due date (FERTPlanenZurueck),
 * position by position through PlanePosVor and PlanePosZurueck, each of which releases a booking
 * before it books the new span. NeuPlanen releases every order and plans them all again in three
 * passes.
 */
#include "model/Planungsmodul.h"

#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"

#include <QSet>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// A work place stored in the module finds its work models through it.
void Verbinde(TArbeitsplatz& aAP, const TdmPlanen& aPlanen)
{
    // The lambda captures the module by reference, so the work place can look up models only while
    // this module exists.
    aAP.Arbeitsmodell = [&aPlanen](const QString& id) -> const TArmoModell* { return aPlanen.GetArbeitsmodell(id); };
}

double Punkt(int datum, int zeit)
{
    // Joins a day number and a time into one value, so that spans on different days can be
    // compared.
    return DatumZeitToDateTime(datum, zeit);
}

double StartPunkt(const TFAPItem* p)
{
    return Punkt(p->Startdatum(), p->Startzeit());
}

double EndPunkt(const TFAPItem* p)
{
    return Punkt(p->Enddatum(), p->Endzeit());
}

// Duties the roster chart books at their own span, whatever lies there.
bool WirdUnveraendertGebucht(int typ)
{
    switch (typ) {
    case etUrlaub:
    case etOff:
    case etTeilzeit:
    case etSonstiges:
    case etKrank:
    case etUnbezUrlaub:
    case etReserve:
    case etSonderurlaub:
    case etOrtstag:
        return true;
    // Every other type goes through FERTPlanenVor and may be moved, or marked as a conflict.
    default:
        return false;
    }
}

// Order, then its positions.
QSet<const TFAPItem*> BuchbareTeile(const TFertAuft* fa)
{
    // The order itself is included because an order without positions is booked as its own item;
    // the set keeps each pointer once.
    QSet<const TFAPItem*> teile{fa};
    for (int i = 0; i < fa->FapCount(); ++i)
        teile.insert(fa->FapItems(i));
    return teile;
}

int TextVergleich(const QString& a, const QString& b)
{
    // Case-insensitive, so "a1" and "A1" tie, and stable_sort then keeps their earlier order.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

}   // namespace

// Zeitpunkt starts at construction time; NeuPlanen and ImportUpdate move it later.
TdmPlanen::TdmPlanen() : Zeitpunkt(Clock::Now())
{
}

TdmPlanen::~TdmPlanen()
{
    // Models and work places are cleared before the orders, so ClearAlleFertAuft finds FAPList
    // empty and gathers no bookings.
    ClearAlleArmo();
    ClearAlleAP();
    ClearAlleFertAuft();
}

// ---- lists ------------------------------------------------------------------------

bool TdmPlanen::AddAP(TArbeitsplatz* aAP)
{
    // A null pointer or an id that is already present is refused, and the object is not stored.
    if (!aAP || FAPList.IndexOf(aAP->IDPlae) >= 0)
        return false;
    FAPList.Add(aAP->IDPlae, aAP);
    Verbinde(*aAP, *this);
    Modified = true;
    return true;
}

bool TdmPlanen::AddArmo(TArmoModell* aArmo)
{
    // The result is true in every case; a null model is ignored by SetArbeitsmodell as well.
    if (aArmo)
        SetArbeitsmodell(aArmo->idArmo, aArmo);
    return true;
}

bool TdmPlanen::AddFA(TFertAuft* aFA)
{
    // GetFA also checks orders kept aside in FNeue, so a key waiting there counts as present.
    if (!aFA || GetFA(aFA->idFert))
        return false;
    // Auftraege merges FNeue first, so the new order is added to the merged list.
    Auftraege().Add(aFA->idFert, aFA);
    Modified = true;
    return true;
}

bool TdmPlanen::AddFAP(TFAPItem* AFAP)
{
    if (!AFAP)
        return false;
    // A position joins only an order that is already known by its idFert.
    TFertAuft* fa = GetFA(AFAP->idFert);
    if (!fa)
        return false;
    Modified = true;
    return fa->AddFAP(AFAP);
}

TArbeitsplatz* TdmPlanen::GetAP(const QString& aidPlae) const
{
    return FAPList.Get(aidPlae);
}

TArmoModell* TdmPlanen::GetArbeitsmodell(const QString& AIDArmo) const
{
    return FArmoList.Get(AIDArmo);
}

bool TdmPlanen::TSchluesselVor::operator()(const QString& a, const QString& b) const
{
    // A chart of many years compares keys a few hundred thousand times, and
    // its keys (date, time and number of a rotation) are plain ASCII: there
    // the case is folded here, A-Z to a-z as Qt folds them. At the first
    // other character Qt compares the whole keys.
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i].unicode();
        char16_t cb = pb[i].unicode();
        // A character outside ASCII hands the whole comparison to Qt, not just the rest of it, so
        // such keys order exactly as Qt orders them.
        if (ca >= 0x80 || cb >= 0x80)
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        if (ca == cb)
            continue;
        if (ca >= u'A' && ca <= u'Z')
            ca += u'a' - u'A';
        if (cb >= u'A' && cb <= u'Z')
            cb += u'a' - u'A';
        if (ca != cb)
            return ca < cb;
    }
    // When the keys are equal up to the shorter length, the shorter one sorts first: "abc" before
    // "abcd".
    return a.size() < b.size();
}

TFertAuft* TdmPlanen::GetFA(const QString& aidFert) const
{
    // The empty test skips the tree lookup in the usual case where nothing is kept aside.
    if (!FNeue.empty()) {
        if (const auto neu = FNeue.find(aidFert); neu != FNeue.end())
            return neu->second;
    }
    return FFAList.Get(aidFert);
}

TStringObjectList<TFertAuft>& TdmPlanen::Auftraege() const
{
    if (!FNeue.empty()) {
        // FFAList and FNeue change inside a const method, so they must be mutable. The map hands
        // over its entries in key order in a single pass.
        FFAList.AddSortiert(FNeue.begin(), FNeue.end());
        FNeue.clear();
    }
    return FFAList;
}

TFAPItem* TdmPlanen::GetFAP(const QString& aidFert, int aPos) const
{
    const TFertAuft* fa = GetFA(aidFert);
    return fa ? fa->GetFAP(aPos) : nullptr;
}

void TdmPlanen::SetArbeitsmodell(const QString& AIDArmo, TArmoModell* Value)
{
    // A null model is ignored; this never removes an entry.
    if (!Value)
        return;
    FArmoList.Put(AIDArmo, Value);
    Modified = true;
}

void TdmPlanen::SetArbeitsplatz(const QString& aidPlae, TArbeitsplatz* Value)
{
    // A null Value removes an existing entry and does nothing for an unknown id; any stored object
    // is connected to this module's models.
    const int i = FAPList.IndexOf(aidPlae);
    if (i < 0) {
        if (!Value)
            return;
        FAPList.Add(aidPlae, Value);
    } else if (Value) {
        FAPList.SetObject(i, Value);
    } else {
        FAPList.Delete(i);
    }
    if (Value)
        Verbinde(*Value, *this);
    Modified = true;
}

void TdmPlanen::SetFertAuft(const QString& idFert, TFertAuft* Value)
{
    TStringObjectList<TFertAuft>& liste = Auftraege();
    const int i = liste.IndexOf(idFert);
    // An unknown id goes to AddFA, which stores Value under its own idFert and refuses null.
    if (i < 0) {
        AddFA(Value);
        return;
    }
    if (Value)
        liste.SetObject(i, Value);
    else
        liste.Delete(i);
    Modified = true;
}

void TdmPlanen::SetFertAuftPos(const QString& idFert, int aPos, TFAPItem* Value)
{
    // A non-null position is added to the order named by its own idFert; idFert and aPos are then
    // not used.
    if (Value) {
        AddFAP(Value);
        return;
    }
    if (TFertAuft* fa = GetFA(idFert)) {
        fa->DelFAP(aPos);
        Modified = true;
    }
}

void TdmPlanen::ClearAlleAP()
{
    FAPList.Clear();
    Modified = true;
}

void TdmPlanen::ClearAlleArmo()
{
    FArmoList.Clear();
    Modified = true;
}

template<class F>
void TdmPlanen::JederAuftrag(F aTue)
{
    // Visits every order the module holds in any of its three stores: the list, those kept aside
    // and those replaced by a rotation of the same key.
    for (int i = 0; i < FFAList.Count(); ++i)
        aTue(FFAList.Objects(i));
    for (const auto& [key, fa] : FNeue)
        aTue(fa);
    for (int i = 0; i < FErsetzte.Count(); ++i)
        aTue(FErsetzte.Objects(i));
}

void TdmPlanen::ClearAlleFertAuft()
{
    // Bookings of these orders leave the work places first, so that no
    // occupancy entry points at a freed position. A window that empties
    // itself frees its work places first: then nothing is gathered.
    if (!FAPList.IsEmpty()) {
        QSet<const TFAPItem*> teile;
        // Replaced orders are included too, since AddRotation leaves their bookings in the
        // occupancy.
        JederAuftrag([&teile](TFertAuft* fa) { teile.unite(BuchbareTeile(fa)); });
        for (int i = 0; i < FAPList.Count(); ++i)
            FAPList.Objects(i)->Belegung.DeleteItems(teile);
    }
    // The orders kept aside go without joining the list first.
    for (const auto& [key, fa] : std::exchange(FNeue, {}))
        delete fa;
    FFAList.Clear();
    FErsetzte.Clear();
    Modified = true;
}

void TdmPlanen::ClearAlleFertAuftAdditional()
{
    // Only the additional data is dropped; the orders and their bookings remain.
    JederAuftrag([](TFertAuft* fa) {
        fa->ClearAlleFAPAdditional();
        delete fa->Additional;
        fa->Additional = nullptr;
    });
}

// ---- planning ---------------------------------------------------------------------

bool TdmPlanen::FABelegen(TFertAuft* FA)
{
    if (!FA)
        return false;
    for (int i = 0; i < FA->FapCount(); ++i) {
        TFAPItem* p = FA->FapItems(i);
        TArbeitsplatz* ap = GetAP(p->IDPlae);
        // Only positions that hold a place (Platz > 0) at a known work place are booked; the
        // result is true even if nothing was booked.
        if (ap && p->Platz > 0)
            ap->KapaBelegen(p);
    }
    Modified = true;
    return true;
}

bool TdmPlanen::FAFreigeben(TFertAuft* FA)
{
    // An order without positions gives false and is left untouched, its own booking included.
    if (!FA || FA->FapCount() == 0)
        return false;
    for (int i = 0; i < FA->FapCount(); ++i) {
        TFAPItem* p = FA->FapItems(i);
        if (TArbeitsplatz* ap = GetAP(p->IDPlae))
            ap->KapaFreigeben(p);
        // Platz 0 marks the position as unplanned; of Zusatz only the zsBleibt bits survive.
        p->Platz = 0;
        p->Zusatz &= zsBleibt;
    }
    FA->Zusatz &= zsBleibt;
    Modified = true;
    return true;
}

void TdmPlanen::JetztAlsKapa(TFertAuft* FA, int& datum, int& zeit) const
{
    // Now becomes a day and a time, and the time is then converted by the first work place;
    // without a work place the time is 0.
    DateTimeToDatumZeit(Clock::Now(), datum, zeit);
    const TArbeitsplatz* ap = ErsterPlatz(FA);
    zeit = ap ? ap->TimeToKapa(datum, zeit) : 0;
}

TArbeitsplatz* TdmPlanen::ErsterPlatz(TFertAuft* FA) const
{
    if (!FA)
        return nullptr;
    // An order without positions stands for itself and uses its own IDPlae.
    return GetAP(FA->FapCount() > 0 ? FA->FapItems(0)->IDPlae : FA->IDPlae);
}

bool TdmPlanen::PlanePosVor(TArbeitsplatz* AP, TFAPItem* FAP)
{
    // A lead time of zero or less cannot be planned, and nothing is changed.
    if (!AP || !FAP || FAP->dlz <= 0)
        return false;
    // Old flags are cleared and the old booking released before the search, so the position does
    // not block its own new span.
    FAP->Zusatz &= zsBleibt;
    AP->KapaFreigeben(FAP);
    const int altSd = FAP->Startdatum();
    const int altSz = FAP->Startzeit();
    int sd = altSd;
    int sz = altSz;
    int ed = FAP->Enddatum();
    int ez = FAP->Endzeit();
    // CheckStartEnde adjusts sd, sz, ed and ez in place and returns a place number; at 0 or below
    // the position stays released and false is returned.
    FAP->Platz = AP->CheckStartEnde('B', FAP->dlz, sd, sz, ed, ez);
    FAP->DTStamp = Clock::Now();
    if (FAP->Platz <= 0)
        return false;

    bool result = true;
    if (FAP->IstGestartet() && !FAP->IstFertig()) {
        int nd = 0;
        int nz = 0;
        DateTimeToDatumZeit(Clock::Now(), nd, nz);
        nz = AP->TimeToKapa(nd, nz);
        // A started position cannot end in the past: an end before now is moved to now and flagged
        // zsEndeJetzt.
        if (Punkt(ed, ez) < Punkt(nd, nz)) {
            ed = nd;
            ez = nz;
            FAP->Zusatz |= zsEndeJetzt;
        }
        // A started position whose start moved counts as interrupted, and so does the position
        // booked just before it on the same place.
        if (sd != altSd || sz != altSz) {
            FAP->Zusatz |= zsUnterbrochen | zsStartVerschoben;
            if (TBelItem* vor = AP->Belegung.GetPrior(sd, sz, FAP->Platz); vor && vor->Item.FAPItem)
                vor->Item.FAPItem->Zusatz |= zsUnterbrochen;
        }
    } else if (FAP->IstFixiert() && (sd != altSd || sz != altSz)) {
        // A fixed position that had to move is still booked at the new span, but the call reports
        // false.
        FAP->Zusatz |= zsFixVerschoben;
        result = false;
    }
    FAP->PlStartDatum = sd;
    FAP->PLStartzeit = sz;
    FAP->PlEndDatum = ed;
    FAP->PlEndZeit = ez;
    AP->KapaBelegen(FAP);
    Modified = true;
    return result;
}

bool TdmPlanen::PlanePosZurueck(TArbeitsplatz* AP, TFAPItem* FAP)
{
    if (!AP || !FAP || FAP->dlz <= 0)
        return false;
    AP->KapaFreigeben(FAP);
    const int altEd = FAP->Enddatum();
    const int altEz = FAP->Endzeit();
    int sd = FAP->Startdatum();
    int sz = FAP->Startzeit();
    int ed = altEd;
    int ez = altEz;
    // Called here with 'E', and the fixed-position check below compares the end instead of the
    // start.
    FAP->Platz = AP->CheckStartEnde('E', FAP->dlz, sd, sz, ed, ez);
    FAP->DTStamp = Clock::Now();
    if (FAP->Platz <= 0)
        return false;
    bool result = true;
    if (FAP->IstFixiert() && (ed != altEd || ez != altEz)) {
        FAP->Zusatz |= zsFixVerschoben;
        result = false;
    }
    FAP->PlStartDatum = sd;
    FAP->PLStartzeit = sz;
    FAP->PlEndDatum = ed;
    FAP->PlEndZeit = ez;
    AP->KapaBelegen(FAP);
    Modified = true;
    return result;
}

int TdmPlanen::FindFixPos(TFertAuft* FA, int from)
{
    if (!FA)
        return -1;
    for (int i = std::max(from, 0); i < FA->FapCount(); ++i) {
        TFAPItem* p = FA->FapItems(i);
        if (p->IstFertig()) {
            // Released, not only unmarked: its occupancy entry must go too.
            if (TArbeitsplatz* ap = GetAP(p->IDPlae))
                ap->KapaFreigeben(p);
            p->Platz = 0;
        } else if (p->Platz > 0) {
            // The first unfinished position that holds a place is the fix point; finished
            // positions met before it are released on the way.
            return i;
        }
    }
    return -1;
}

bool TdmPlanen::FERTPlanenVor(const QString& AFertID, int fixpos)
{
    return FERTPlanenVor(GetFA(AFertID), fixpos);
}

bool TdmPlanen::FERTPlanenVor(TFertAuft* FA, int fixpos)
{
    if (!FA || FAPList.IsEmpty())
        return false;
    if (FA->FapCount() == 0) {
        TArbeitsplatz* ap = GetAP(FA->IDPlae);
        return ap ? PlanePosVor(ap, FA) : false;
    }
    // A fixed order without an explicit fixpos is planned backward from its first booked position
    // and then forward from it. If the backward plan fails, the fix is released and zsFixGebucht
    // cleared, and the whole order is planned forward from its start.
    if ((FA->Zusatz & zsFixGebucht) && fixpos == -1) {
        fixpos = FindFixPos(FA, 0);
        if (fixpos < 0)
            return false;
        if (!FERTPlanenZurueck(FA, fixpos)) {
            TFAPItem* fix = FA->FapItems(fixpos);
            if (TArbeitsplatz* ap = GetAP(fix->IDPlae))
                ap->KapaFreigeben(fix);
            FA->Zusatz &= ~zsFixGebucht;
            fixpos = -1;
        }
        // The recursive call gets either a fixpos or -1 with zsFixGebucht cleared, so it never
        // enters this branch again.
        return FERTPlanenVor(FA, fixpos);
    }

    int cd = 0;
    int cz = 0;
    if (fixpos < 0) {
        fixpos = -1;
        // Without a fix point, a started order continues from its start and an unstarted one from
        // now.
        if (FA->IstGestartet()) {
            cd = FA->Startdatum();
            cz = FA->Startzeit();
        } else {
            JetztAlsKapa(FA, cd, cz);
        }
    } else {
        if (fixpos >= FA->FapCount())
            return false;
        const TFAPItem* fix = FA->FapItems(fixpos);
        cd = fix->Enddatum();
        cz = fix->Endzeit();
        // When the fix is the first position, the order starts where the fix starts.
        if (fixpos == 0) {
            FA->SetStartdatum(fix->Startdatum());
            FA->SetStartzeit(fix->Startzeit());
        }
    }

    bool result = true;
    const TFAPItem* letzte = nullptr;
    // Positions after the fix are chained: each starts at the previous end plus its work place's
    // Ueberzeit, so an end of 300 with Ueberzeit 30 gives a start of 330. A position that already
    // holds a place only pushes the chain end later.
    for (int i = fixpos + 1; i < FA->FapCount() && result; ++i) {
        TFAPItem* p = FA->FapItems(i);
        TArbeitsplatz* ap = GetAP(p->IDPlae);
        if (!ap || p->IstFertig())
            continue;
        if (p->Platz > 0) {
            if (EndPunkt(p) > Punkt(cd, cz)) {
                cd = p->Enddatum();
                cz = p->Endzeit();
            }
            letzte = p;
            continue;
        }
        // A fixed position keeps its own start.
        if (!p->IstFixiert()) {
            p->PlStartDatum = cd;
            p->PLStartzeit = cz + ap->Ueberzeit;
        }
        // Platz is reset so that PlanePosVor books the position afresh.
        p->Platz = 0;
        result = PlanePosVor(ap, p);
        if (!result)
            break;
        if (i == 0) {
            FA->SetStartdatum(p->Startdatum());
            FA->SetStartzeit(p->Startzeit());
        }
        // Ending on or after the due date marks both the position and the order as late; an
        // AblDatum of 0 skips the check.
        if (FA->AblDatum != 0 && p->Enddatum() >= FA->AblDatum) {
            p->Zusatz |= zsSpaet;
            FA->Zusatz |= zsSpaet;
        }
        cd = p->Enddatum();
        cz = p->Endzeit();
        letzte = p;
    }
    // The order's end is set only when every step succeeded and at least one position was seen.
    if (result && letzte) {
        FA->PlEndDatum = letzte->Enddatum();
        FA->PlEndZeit = letzte->Endzeit();
    }
    FA->DTStamp = Clock::Now();
    return result;
}

bool TdmPlanen::FERTPlanenZurueck(const QString& AFertID, int fixpos)
{
    return FERTPlanenZurueck(GetFA(AFertID), fixpos);
}

bool TdmPlanen::FERTPlanenZurueck(TFertAuft* FA, int fixpos)
{
    if (!FA || FAPList.IsEmpty())
        return false;
    if (FA->FapCount() == 0) {
        TArbeitsplatz* ap = GetAP(FA->IDPlae);
        return ap ? PlanePosZurueck(ap, FA) : false;
    }
    // A fixed order without a fixpos is handed to forward planning, which plans backward from the
    // fix itself.
    if ((FA->Zusatz & zsFixGebucht) && fixpos == -1)
        return FERTPlanenVor(FA, -1);

    int cd = 0;
    int cz = 0;
    int ab = 0;
    if (fixpos < 0) {
        const TArbeitsplatz* ap1 = GetAP(FA->FapItems(0)->IDPlae);
        if (!ap1)
            return false;
        // The end of the last working day before the due date.
        cd = FA->AblDatum;
        cz = 0;
        // Steps back one day at a time from the due date until the first work place reports
        // capacity; kMaxLeereTage days without any give false. Due day 100, capacity 0 on day 99
        // and 480 on day 98: the end is day 98 at 480.
        for (int n = 0; cz == 0; ++n) {
            if (n >= kMaxLeereTage)
                return false;
            --cd;
            cz = ap1->GetKapazitaet(cd);
        }
        FA->PlEndDatum = cd;
        FA->PlEndZeit = cz;
        ab = FA->FapCount() - 1;
    } else {
        if (fixpos >= FA->FapCount())
            return false;
        const TFAPItem* fix = FA->FapItems(fixpos);
        const TArbeitsplatz* apFix = GetAP(fix->IDPlae);
        cd = fix->Startdatum();
        // The position before the fix must end Ueberzeit before the fix starts.
        cz = fix->Startzeit() - (apFix ? apFix->Ueberzeit : 0);
        if (fixpos == FA->FapCount() - 1) {
            FA->PlEndDatum = fix->PlEndDatum;
            FA->PlEndZeit = fix->PlEndZeit;
        }
        ab = fixpos - 1;
    }

    bool result = true;
    const TFAPItem* letzte = nullptr;
    for (int i = ab; i >= 0 && result; --i) {
        TFAPItem* p = FA->FapItems(i);
        TArbeitsplatz* ap = GetAP(p->IDPlae);
        if (!ap || p->IstFertig())
            continue;
        // The target end is written into the planned fields before PlanePosZurueck searches from
        // the position's end.
        p->PlEndDatum = cd;
        p->PlEndZeit = cz;
        ap->KapaFreigeben(p);
        result = PlanePosZurueck(ap, p);
        if (!result)
            break;
        // The last position sets the order's end.
        if (i == FA->FapCount() - 1) {
            FA->PlEndDatum = p->Enddatum();
            FA->PlEndZeit = p->Endzeit();
        }
        cd = p->Startdatum();
        // The next earlier position must end Ueberzeit before this one starts.
        cz = p->Startzeit() - ap->Ueberzeit;
        letzte = p;
    }
    if (result && letzte) {
        FA->PlStartDatum = letzte->Startdatum();
        FA->PLStartzeit = letzte->Startzeit();
    }
    FA->DTStamp = Clock::Now();
    return result;
}

void TdmPlanen::NeuPlanen()
{
    QList<TFertAuft*> alle;
    const TStringObjectList<TFertAuft>& liste = Auftraege();
    for (int i = 0; i < liste.Count(); ++i) {
        TFertAuft* fa = liste.Objects(i);
        // Every order is released first, so the passes below start from an empty occupancy, except
        // for orders without positions, which FAFreigeben leaves booked.
        FAFreigeben(fa);
        alle << fa;
    }
    // Earliest start first, then earliest due date, then id without regard to case.
    const auto nachStart = [](const TFertAuft* a, const TFertAuft* b) {
        const double sa = StartPunkt(a);
        const double sb = StartPunkt(b);
        if (sa != sb)
            return sa < sb;
        if (a->AblDatum != b->AblDatum)
            return a->AblDatum < b->AblDatum;
        return TextVergleich(a->idFert, b->idFert) < 0;
    };
    std::stable_sort(alle.begin(), alle.end(), nachStart);

    for (TFertAuft* fa : alle) {
        if (fa->FapCount() == 0 || fa->IstFertig())
            continue;
        // First pass: fixed positions with a start date are booked at their own span, so that
        // later orders plan around them. A success marks the order zsFixGebucht, and a failure is
        // released again.
        for (int i = 0; i < fa->FapCount(); ++i) {
            TFAPItem* p = fa->FapItems(i);
            TArbeitsplatz* ap = GetAP(p->IDPlae);
            if (!ap || p->IstFertig() || !p->IstFixiert() || p->Startdatum() == 0)
                continue;
            if (PlanePosVor(ap, p))
                fa->Zusatz |= zsFixGebucht;
            else
                ap->KapaFreigeben(p);
        }
    }

    // Sorted again, since booking the fixed positions may have moved starts.
    std::stable_sort(alle.begin(), alle.end(), nachStart);
    for (TFertAuft* fa : alle) {
        // Second pass: started, unfinished orders continue forward from their start.
        if (fa->IstGestartet() && !fa->IstFertig())
            FERTPlanenVor(fa, -1);
    }

    // Third pass: unstarted orders by priority, highest first, then due date and id, each planned
    // back from its due date.
    std::stable_sort(alle.begin(), alle.end(), [](const TFertAuft* a, const TFertAuft* b) {
        if (a->Prioritaet != b->Prioritaet)
            return a->Prioritaet > b->Prioritaet;
        if (a->AblDatum != b->AblDatum)
            return a->AblDatum < b->AblDatum;
        return TextVergleich(a->idFert, b->idFert) < 0;
    });
    for (TFertAuft* fa : alle) {
        if (fa->IstGestartet())
            continue;
        FERTPlanenZurueck(fa, -1);
        // A backward plan that starts now or later stands; one that would start in the past is
        // released and planned forward from now instead.
        if (StartPunkt(fa) >= Clock::Now())
            continue;
        FAFreigeben(fa);
        if (fa->FapCount() == 0) {
            // An order without positions starts today at time 0.
            fa->PlStartDatum = int(std::floor(Clock::Date()));
            fa->PLStartzeit = 0;
        } else {
            JetztAlsKapa(fa, fa->PlStartDatum, fa->PLStartzeit);
        }
        // If forward planning fails as well, the order is flagged zsNichtGeplant and left
        // unbooked.
        if (!FERTPlanenVor(fa, -1)) {
            fa->Zusatz |= zsNichtGeplant;
            FAFreigeben(fa);
        }
    }
    Zeitpunkt = Clock::Now();
}

// ---- the roster chart ---------------------------------------------------------------

TRotationsErgebnis TdmPlanen::AddRotation(const TRotationsBuchung& aRotation, TFAPAdditional* aAdditional,
                                          const QString& aIDPlae)
{
    TRotationsErgebnis ergebnis;
    const TDateTime s = aRotation.Start;
    const TDateTime e = aRotation.Ende;
    // A rotation that ends before it starts gives an empty result.
    if (DurationToMSecs(e - s) < 0)
        return ergebnis;
    TArbeitsplatz* ap = GetAP(aIDPlae);
    if (!ap)
        return ergebnis;

    const int sd = int(std::floor(s));
    const int sz = TimeToSec(s);
    const int ed = int(std::floor(e));
    const int ez = TimeToSec(e);
    // The lead time in seconds is the span plus the rest time, rounded half to even: a span of
    // 0.25 day is 21600 s, and with 3600 s of rest the lead time is 25200.
    const int dlz = int(RoundHalfEven(double(aRotation.RuhezeitSek) + (e - s) * DateTimeConst::SecsPerDay));

    // Builds a fresh order from the rotation's span on each call, so the conflict case can start
    // over from the unplanned times.
    const auto neuerAuftrag = [&] {
        auto* fa = new TFertAuft(aRotation.Key, aIDPlae, QString(), 1, 0, 0, 'J', sd, sz, ed, ez, dlz, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, QString());
        fa->AddAdditional(aAdditional);
        return fa;
    };

    TFertAuft* fa = neuerAuftrag();
    // The listed duty types are booked at their span unchanged; every other type is planned
    // forward and may move.
    if (WirdUnveraendertGebucht(aRotation.Typ)) {
        ap->KapaBelegen(fa);
    } else if (!FERTPlanenVor(fa, -1)) {
        // Shown at its own span all the same, marked as a conflict.
        ap->KapaFreigeben(fa);
        delete fa;
        fa = neuerAuftrag();
        // Place 1 is set directly, without a search, so the order keeps its original span.
        fa->Platz = 1;
        ap->KapaBelegen(fa);
        ergebnis.Konflikt = true;
    }

    // A second rotation of the same key keeps the first one booked and owned.
    // The key is looked up once among those kept aside (GetFA's order: they
    // first, then the list), and its place there serves to store it.
    auto neu = FNeue.lower_bound(aRotation.Key);
    // lower_bound plus one key_comp test finds an exact match under the map's own ordering, and
    // neu stays a valid hint for the insertion below.
    const bool beiseite = neu != FNeue.end() && !FNeue.key_comp()(aRotation.Key, neu->first);
    if (TFertAuft* alt = beiseite ? neu->second : FFAList.Get(aRotation.Key)) {
        if (beiseite)
            neu = FNeue.erase(neu);
        else
            FFAList.Delete(FFAList.IndexOf(aRotation.Key));
        // The key is the current count padded to eight digits, "00000000", "00000001" and so on,
        // so replaced orders keep the order in which they arrived.
        FErsetzte.Add(QString::number(FErsetzte.Count()).rightJustified(8, QLatin1Char('0')), alt);
    }
    // Joins the list when it is next looked at, in one pass with the others.
    FNeue.emplace_hint(neu, aRotation.Key, fa);
    Modified = true;
    ergebnis.FA = fa;
    return ergebnis;
}

// ---- exchange -------------------------------------------------------------------------

QVariant TdmPlanen::ExportAlleAP() const
{
    // Without work places the result is an invalid QVariant, not an empty list.
    if (FAPList.IsEmpty())
        return {};
    QVariantList v;
    for (int i = 0; i < FAPList.Count(); ++i)
        v << FAPList.Objects(i)->CommaText();
    return v;
}

void TdmPlanen::ImportAlleAP(const QVariant& Value)
{
    ClearAlleAP();
    const QVariantList v = Value.toList();
    for (const QVariant& element : v) {
        const QString text = element.toString();
        if (text.isEmpty())
            continue;
        auto ap = std::make_unique<TArbeitsplatz>();
        ap->SetCommaText(text);
        // After the clear, an id is found only if an earlier entry of this same import had it.
        // That entry is removed, and alt deletes it at the end of the pass, so the last entry of
        // an id wins.
        std::unique_ptr<TArbeitsplatz> alt(GetAP(ap->IDPlae));
        if (alt)
            SetArbeitsplatz(ap->IDPlae, nullptr);
        // The id is copied before release hands the object over, since the order in which call
        // arguments are evaluated is unspecified.
        const QString id = ap->IDPlae;
        SetArbeitsplatz(id, ap.release());
    }
    Modified = true;
}

QVariant TdmPlanen::ExportAlleArmo() const
{
    if (FArmoList.IsEmpty())
        return {};
    QVariantList v;
    for (int i = 0; i < FArmoList.Count(); ++i)
        v << FArmoList.Objects(i)->CommaText();
    return v;
}

void TdmPlanen::importAlleArmo(const QVariant& Value)
{
    ClearAlleArmo();
    const QVariantList v = Value.toList();
    for (const QVariant& element : v) {
        const QString text = element.toString();
        if (text.isEmpty())
            continue;
        auto m = std::make_unique<TArmoModell>();
        m->SetCommaText(text);
        // After the clear, only a model stored by an earlier entry of this import is found, and
        // alt deletes it once the new one has been stored under the same id.
        std::unique_ptr<TArmoModell> alt(GetArbeitsmodell(m->idArmo));
        const QString id = m->idArmo;
        SetArbeitsmodell(id, m.release());
    }
    Modified = true;
}

QVariant TdmPlanen::ExportFA(int ADatum, int Typ)
{
    TStringObjectList<TFertAuft> gefunden(false);
    for (int a = 0; a < FAPList.Count(); ++a) {
        const TBelList& bel = FAPList.Objects(a)->Belegung;
        for (int p = 1; p <= bel.AnzPlatz(); ++p) {
            // Each place's occupancy is walked from its first entry for as long as entries start
            // on or before ADatum. Typ 0 takes orders starting on ADatum, Typ 1 those starting by
            // then, and any other value takes none.
            for (TBelItem* e = bel.First(p); e && e->Item.Startdatum <= ADatum; e = e->Next) {
                if (!e->Item.FAPItem)
                    continue;
                TFertAuft* fa = GetFA(e->Item.FAPItem->idFert);
                if (!fa)
                    continue;
                if ((Typ == 0 && fa->Startdatum() == ADatum) || (Typ == 1 && fa->Startdatum() <= ADatum))
                    gefunden.Add(fa->idFert, fa);
            }
        }
    }
    if (gefunden.IsEmpty())
        return {};
    QVariantList v;
    for (int i = 0; i < gefunden.Count(); ++i)
        v << gefunden.Objects(i)->TransferField();
    return v;
}

void TdmPlanen::ImportFA(const QVariant& V)
{
    // An empty or invalid variant imports nothing and leaves Modified unchanged.
    if (V.isNull() || !V.isValid())
        return;
    const QVariantList v = V.toList();
    for (const QVariant& element : v) {
        auto fa = std::make_unique<TFertAuft>(QString());
        fa->SetTransferField(element);
        if (TFertAuft* alt = GetFA(fa->idFert)) {
            // The order read replaces the stored one and its bookings.
            for (int i = 0; i < FAPList.Count(); ++i)
                FAPList.Objects(i)->Belegung.DeleteItems(BuchbareTeile(alt));
            // Auftraege merges the orders kept aside first, so an old order found in FNeue is also
            // removed from the list before it is deleted.
            SetFertAuft(alt->idFert, nullptr);
            delete alt;
        }
        TFertAuft* neu = fa.release();
        SetFertAuft(neu->idFert, neu);
        // An order marked zsNichtGeplant is stored but not booked.
        if (!(neu->Zusatz & zsNichtGeplant))
            FABelegen(neu);
    }
    Modified = true;
}

QVariant TdmPlanen::ExportUpdate(TDateTime ADatum) const
{
    QVariantList v;
    for (int i = 0; i < FArmoList.Count(); ++i) {
        // Only items stamped after ADatum are sent, each as a pair of the tag "Armo", "AP" or "FA"
        // and its text, the form ImportUpdate reads.
        if (FArmoList.Objects(i)->DTStamp > ADatum)
            v << QVariant(QVariantList{QStringLiteral("Armo"), FArmoList.Objects(i)->CommaText()});
    }
    for (int i = 0; i < FAPList.Count(); ++i) {
        if (FAPList.Objects(i)->DTStamp > ADatum)
            v << QVariant(QVariantList{QStringLiteral("AP"), FAPList.Objects(i)->CommaText()});
    }
    const TStringObjectList<TFertAuft>& liste = Auftraege();
    for (int i = 0; i < liste.Count(); ++i) {
        if (liste.Objects(i)->DTStamp > ADatum)
            v << QVariant(QVariantList{QStringLiteral("FA"), liste.Objects(i)->TransferField()});
    }
    // If nothing is newer, the result is an invalid QVariant.
    if (v.isEmpty())
        return {};
    return v;
}

void TdmPlanen::ImportUpdate(const QVariant& V)
{
    // Only a list is read; any other variant is ignored.
    if (V.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList v = V.toList();
    // Zeitpunkt moves forward to the newest stamp read and never moves back.
    const auto neuerZeitpunkt = [this](TDateTime stamp) {
        if (stamp > Zeitpunkt)
            Zeitpunkt = stamp;
    };
    for (const QVariant& element : v) {
        const QVariantList paar = element.toList();
        // Pairs with fewer than two items are skipped, and so are unknown tags.
        if (paar.size() < 2)
            continue;
        const QString tag = paar.at(0).toString();
        if (tag == QLatin1String("Armo")) {
            auto m = std::make_unique<TArmoModell>();
            m->SetCommaText(paar.at(1).toString());
            neuerZeitpunkt(m->DTStamp);
            // A known item is updated in place through Assign, so pointers to it held elsewhere
            // stay valid; a new item is stored.
            if (TArmoModell* alt = GetArbeitsmodell(m->idArmo))
                alt->Assign(*m);
            else
                SetArbeitsmodell(m->idArmo, m.release());
        } else if (tag == QLatin1String("AP")) {
            auto ap = std::make_unique<TArbeitsplatz>();
            ap->SetCommaText(paar.at(1).toString());
            neuerZeitpunkt(ap->DTStamp);
            if (TArbeitsplatz* alt = GetAP(ap->IDPlae)) {
                alt->Assign(*ap);
            } else {
                const QString id = ap->IDPlae;
                SetArbeitsplatz(id, ap.release());
            }
        } else if (tag == QLatin1String("FA")) {
            auto fa = std::make_unique<TFertAuft>(QString());
            fa->SetTransferField(paar.at(1));
            neuerZeitpunkt(fa->DTStamp);
            if (TFertAuft* alt = GetFA(fa->idFert)) {
                // An existing order is released before Assign and booked again after it, so its
                // occupancy follows the new spans.
                FAFreigeben(alt);
                alt->Assign(*fa);
                FABelegen(alt);
            } else {
                TFertAuft* neu = fa.release();
                SetFertAuft(neu->idFert, neu);
                FABelegen(neu);
            }
        }
    }
    // An empty list leaves Modified as it was.
    if (!v.isEmpty())
        Modified = true;
}
