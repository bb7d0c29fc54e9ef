/*
 * Keeps the dated history of profile entries (firm, homebase, type, position), sorted by a
 * six-place day key. From the entry in force on a given day, it derives the current-profile values
 * that other code reads through ProfilStatus. SetProfilDatum finds the newest entry dated on or
 * before the day, copies its fields into the status, and derives airline codes, the long-haul flag
 * and factors. A thread-local record of the last selection lets repeated calls for days in the
 * same history interval skip both the search and the recomputation. ProfilStatus returns a global
 * status unless a TProfilStatusScope on the thread supplies its own copy.
 */
#include "core/Profil.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// ---- history -------------------------------------------------------------

namespace {

// The key of a day, the number right-aligned in six places, written into
// `puffer` without making a string: a rebuild selects the profile of every leg.
QStringView KeyIn(TDateTime datum, char16_t (&puffer)[24])
{
    // Every day below 1 gets "999999", which sorts after the key of any real day of up to six
    // digits.
    if (datum < 1)
        return u"999999";
    // The fraction of the day is cut off, so all times of one day share a key.
    qint64 tag = static_cast<qint64>(std::trunc(datum));
    // pos runs down from the end; 24 places are more than the 19 digits a positive qint64 can
    // have.
    const qsizetype ende = std::size(puffer);
    qsizetype pos = ende;
    do {
        puffer[--pos] = static_cast<char16_t>(u'0' + tag % 10);
        tag /= 10;
    } while (tag > 0);
    // Padding with spaces to six places makes the keys compare as text in the order of their days.
    // For example, day 123 becomes "   123", which sorts before " 40000" because a space sorts
    // before a digit.
    while (ende - pos < 6)
        puffer[--pos] = u' ';
    return QStringView(puffer + pos, ende - pos);
}

}   // namespace

QString TProfil::KeyOf(TDateTime datum)
{
    char16_t puffer[24];
    // Copies the characters out, since the view points into this local buffer.
    return KeyIn(datum, puffer).toString();
}

QString TProfil::Key() const
{
    return KeyOf(Datum);
}

bool TProfilHistorie::Find(const QString& key, int& index) const
{
    return Find(QStringView(key), index);
}

bool TProfilHistorie::Find(QStringView key, int& index) const
{
    // Binary search over m_items, which Add keeps sorted by key. On a miss, index is the insert
    // position: keys "   100" and "   200" with "   150" give index 1 and false.
    auto it = std::lower_bound(m_items.begin(), m_items.end(), key,
                               [](const auto& item, QStringView k) { return QStringView(item.first).compare(k) < 0; });
    index = static_cast<int>(it - m_items.begin());
    return it != m_items.end() && QStringView(it->first) == key;
}

TProfil* TProfilHistorie::Add(std::unique_ptr<TProfil> profil)
{
    if (!profil)
        return nullptr;
    const QString key = profil->Key();
    int index = 0;
    // A second entry with the same day key is refused, and the passed profile is destroyed along
    // with its unique_ptr.
    if (Find(key, index))
        return nullptr;
    TProfil* raw = profil.get();
    m_items.insert(m_items.begin() + index, {key, std::move(profil)});
    // m_stand counts every change, so EintragAm's stored range is dropped once the history
    // changes.
    ++m_stand;
    return raw;
}

int TProfilHistorie::IndexOf(const TProfil* profil) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i) == profil)
            return i;
    // Compares pointers rather than contents; -1 when the entry is not in the history.
    return -1;
}

void TProfilHistorie::Delete(int index)
{
    const TProfil* removed = Items(index);
    // Only the status that ProfilStatus returns on this thread is cleared, so it never points at
    // the destroyed entry.
    if (ProfilStatus().AktProfil == removed)
        ProfilStatus().AktProfil = nullptr;
    m_items.erase(m_items.begin() + index);
    ++m_stand;
}

void TProfilHistorie::Clear()
{
    ProfilStatus().AktProfil = nullptr;
    m_items.clear();
    ++m_stand;
}

TProfilHistorie& ProfilHistorie()
{
    // One history for the process, created on first use.
    static TProfilHistorie historie;
    return historie;
}

// ---- current-profile values ---------------------------------------------

namespace {
TProfilStatus& GlobalStatus()
{
    static TProfilStatus status;
    return status;
}
// Null unless a TProfilStatusScope is alive on this thread; otherwise it points at the innermost
// scope's copy.
thread_local TProfilStatus* tScopeStatus = nullptr;
}

TProfilStatus& ProfilStatus()
{
    return tScopeStatus ? *tScopeStatus : GlobalStatus();
}

// Starts from a copy of the status in force, so a nested scope inherits the outer scope's values.
TProfilStatusScope::TProfilStatusScope()
    : TProfilStatusScope(ProfilStatus())
{
}

TProfilStatusScope::TProfilStatusScope(const TProfilStatus& start)
    : m_status(start), m_previous(tScopeStatus)
{
    tScopeStatus = &m_status;
}

TProfilStatusScope::~TProfilStatusScope()
{
    // Restores the outer scope, so scopes on one thread must end in reverse order of creation, as
    // locals do.
    tScopeStatus = m_previous;
}

void SetAirlineCodes()
{
    TProfilStatus& s = ProfilStatus();
    const QString& f = s.AktFirma;
    // Called for every leg of a long walk: the codes are shared, not made anew.
    auto set = [&s](const QString& firmenCode, const QString& airlineCode) {
        s.AktFirmenCode = firmenCode;
        s.AktAirlineCode = airlineCode;
    };
    static const QString LH = QStringLiteral("LH"), DE = QStringLiteral("DE"), FM = QStringLiteral("FM"),
                         U4 = QStringLiteral("4U"), SWR = QStringLiteral("SWR"), SR = QStringLiteral("SR"),
                         TCX = QStringLiteral("TCX"), DCS = QStringLiteral("DCS"), AB = QStringLiteral("AB");
    // For example, "RARO" gives the firm code "FM" and the airline code "LH", "SWR" gives "SWR"
    // and "SR", and any firm not listed gets "LH" for both.
    if (f == QLatin1String("LH"))
        set(LH, LH);
    else if (f == QLatin1String("CFG") || f == QLatin1String("CIB"))
        set(DE, DE);
    else if (f == QLatin1String("RARO"))
        set(FM, LH);
    else if (f == QLatin1String("GW"))
        set(U4, U4);
    else if (f == QLatin1String("CLH"))
        set(LH, LH);
    else if (f == QLatin1String("SWR"))
        set(SWR, SR);
    else if (f == QLatin1String("TCX"))
        set(TCX, TCX);
    else if (f == QLatin1String("DCS"))
        set(DCS, DCS);
    else if (f == QLatin1String("AB"))
        set(AB, AB);
    else
        set(LH, LH);
}

namespace {

// Equal texts; a text assigned from the other shares its characters, which
// spares comparing them.
bool Gleich(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool GleicherStatus(const TProfilStatus& a, const TProfilStatus& b)
{
    // Compares the status fields SetProfilDatum sets, so an early return there leaves none of them
    // different from a full run.
    return a.AktProfil == b.AktProfil && a.AktLangstrecke == b.AktLangstrecke && a.AktFreieTageBasis == b.AktFreieTageBasis
           && a.AktLHCockpit == b.AktLHCockpit && a.AktBZWFaktor == b.AktBZWFaktor && a.AktKurzfaktor == b.AktKurzfaktor
           && Gleich(a.AktFirma, b.AktFirma) && Gleich(a.AktHomebase, b.AktHomebase) && Gleich(a.AktMuster, b.AktMuster)
           && Gleich(a.AktPosition, b.AktPosition) && Gleich(a.AktFirmenCode, b.AktFirmenCode)
           && Gleich(a.AktAirlineCode, b.AktAirlineCode);
}

// The day of a key of six places (" 40238"); -1 for any other key.
qint64 TagDesSchluessels(const QString& key)
{
    // The length must be exactly six, so the key of a seven-digit day gives -1; "   123" trims to
    // "123" and gives 123.
    if (key.size() != 6)
        return -1;
    bool ok = false;
    const qint64 tag = QStringView(key).trimmed().toLongLong(&ok);
    return ok && tag >= 1 ? tag : -1;
}

// What the last selection on this thread worked out from what. A walk over
// thousands of legs selects the same entry again and again: when the entry
// and the period of the day are those of the last selection and the values
// still are what it gave, selecting again would write the same values.
struct TLetzteWahl {
    const TProfil* Profil = nullptr;
    // -1 never equals a real period, so the first call on a thread always computes in full.
    int Zeitraum = -1;
    QString Homebase, Firma, Muster, Position;   // the entry's fields then
    // The status as the last full selection left it; if anything has changed the status since, the
    // next call recomputes.
    TProfilStatus Ergebnis;
    // The days [TagVon, TagBis) whose keys lie between the same two keys of
    // the history as it stood at Stand, and the entry they select (-1: none,
    // the days lie before the first). Keys of six places sort as their days do.
    bool Bekannt = false;
    quint64 Stand = 0;
    qint64 TagVon = 0, TagBis = 0;
    int Index = -1;
};
// One record per thread, just as ProfilStatus can differ per thread.
thread_local TLetzteWahl tLetzte;

// The entry selected for the day: the newest dated on or before it.
int EintragAm(const TProfilHistorie& h, TDateTime datum, TLetzteWahl& letzte)
{
    // Days of six places and no more, whose keys sort as the numbers do.
    const qint64 tag = datum >= 1 && datum < 999999 ? static_cast<qint64>(std::trunc(datum)) : -1;
    // Served from the stored range: the history is unchanged and the day falls inside [TagVon,
    // TagBis).
    if (tag >= 1 && letzte.Bekannt && letzte.Stand == h.Stand() && tag >= letzte.TagVon && tag < letzte.TagBis)
        return letzte.Index;
    char16_t puffer[24];
    const QStringView key = KeyIn(datum, puffer);
    int index = 0;
    // On an exact match, index is that entry. Otherwise one less than the insert position is the
    // entry before, or -1 when the day precedes every entry.
    if (!h.Find(key, index))
        --index;   // the newest entry dated before the day
    letzte.Bekannt = false;
    if (tag >= 1) {
        // With entries on days 100 and 200, day 150 stores [100, 200) with index 0, and day 50
        // stores [1, 100) with index -1. After the last entry, the range ends at 999999.
        const qint64 von = index >= 0 ? TagDesSchluessels(h.Keys(index)) : 1;
        const qint64 bis = index + 1 < h.Count() ? TagDesSchluessels(h.Keys(index + 1)) : 999999;
        // A neighbouring key longer than six places gives -1 and leaves the range unknown, so no
        // range is stored.
        if (von >= 1 && bis >= 1) {
            letzte.Bekannt = true;
            letzte.Stand = h.Stand();
            letzte.TagVon = von;
            letzte.TagBis = bis;
            letzte.Index = index;
        }
    }
    return index;
}

}   // namespace

void SetProfilDatum(TDateTime datum)
{
    TProfilHistorie& h = ProfilHistorie();
    // With no entries, the status keeps whatever it held.
    if (h.Count() == 0)
        return;
    TLetzteWahl& letzte = tLetzte;
    const int index = EintragAm(h, datum, letzte);
    // A day before the first entry also leaves the status unchanged.
    if (index < 0)
        return;
    const TProfil* p = h.Items(index);

    static const TDateTime ab2008 = EncodeDate(2008, 1, 1);
    static const TDateTime abJuli2006 = EncodeDate(2006, 7, 1);
    // The periods of the day the factors below tell apart.
    const int zeitraum = datum >= ab2008 ? 2 : datum >= abJuli2006 ? 1 : 0;
    TProfilStatus& s = ProfilStatus();
    // Returns early when the same entry, with the same field texts and in the same period, was
    // applied last and the status still equals what that call produced.
    if (letzte.Profil == p && letzte.Zeitraum == zeitraum && Gleich(letzte.Homebase, p->Homebase)
        && Gleich(letzte.Firma, p->Firma) && Gleich(letzte.Muster, p->Muster) && Gleich(letzte.Position, p->Position)
        && GleicherStatus(s, letzte.Ergebnis))
        return;

    s.AktProfil = p;
    s.AktHomebase = p->Homebase;
    s.AktFirma = p->Firma;
    s.AktMuster = p->Muster;
    s.AktPosition = p->Position;
    SetAirlineCodes();

    static const QStringList langstrecke = {
        QStringLiteral("A33"), QStringLiteral("A34"), QStringLiteral("A35"), QStringLiteral("A38"), QStringLiteral("MD1"),
        QStringLiteral("B74"), QStringLiteral("B77"), QStringLiteral("B75"), QStringLiteral("B76")};
    // The first three letters of the type decide: "B744" gives "B74", which is listed, while
    // "A320" gives "A32", which is not.
    s.AktLangstrecke = langstrecke.contains(QStringView(s.AktMuster).left(3));

    // AktKurzfaktor is set only for firm LH with position FB or PU; in every other case it keeps
    // its previous value.
    if (IsLufthansa()) {
        if (IsLHFB())
            s.AktKurzfaktor = 1.1;
        else if (IsLHPurser())
            s.AktKurzfaktor = 1.15;
    }

    // Tests the firm code, not the firm: CLH and unlisted firms get "LH" from SetAirlineCodes and
    // count, while RARO gets "FM" and does not.
    s.AktLHCockpit = s.AktFirmenCode == QLatin1String("LH") && s.AktPosition != QLatin1String("PU")
                     && s.AktPosition != QLatin1String("FB");

    // From ab2008 on, always 1.15. Before that, long haul gets 1.0, A300/A310 get 1.1, and other
    // types get 1.1 before abJuli2006 and 1.15 after. For example, an "A320" day between the two
    // bounds gets 1.15.
    if (datum >= ab2008)
        s.AktBZWFaktor = 1.15;
    else if (s.AktLangstrecke)
        s.AktBZWFaktor = 1.0;
    else if (s.AktMuster == QLatin1String("A300") || s.AktMuster == QLatin1String("A310"))
        s.AktBZWFaktor = 1.1;
    else
        s.AktBZWFaktor = datum < abJuli2006 ? 1.1 : 1.15;

    if (IsCondor()) {
        s.AktFreieTageBasis = 11;
        // For CFG and CIB this overrides whatever factor was chosen above, regardless of the day.
        s.AktBZWFaktor = 1.0;
    } else if (IsGermanwings()) {
        s.AktFreieTageBasis = 9;
    } else {
        s.AktFreieTageBasis = 10;
    }

    // Records the inputs and the result, so the next call with the same entry and period can
    // return early.
    letzte.Profil = p;
    letzte.Zeitraum = zeitraum;
    letzte.Homebase = p->Homebase;
    letzte.Firma = p->Firma;
    letzte.Muster = p->Muster;
    letzte.Position = p->Position;
    letzte.Ergebnis = s;
}

// ---- editing the history -------------------------------------------------

bool TProfil::Add(std::unique_ptr<TProfil> profil)
{
    if (!profil)
        return false;
    // Selects the entry in force on the new entry's day so its empty fields can be filled from it;
    // this also changes the current status.
    SetProfilDatum(profil->Datum);
    const TProfilStatus& s = ProfilStatus();
    if (profil->Firma.isEmpty())
        profil->Firma = s.AktFirma;
    if (profil->Homebase.isEmpty())
        profil->Homebase = s.AktHomebase;
    if (profil->Muster.isEmpty())
        profil->Muster = s.AktMuster;
    if (profil->Position.isEmpty())
        profil->Position = s.AktPosition;
    // False when an entry with the same day key already exists; the new profile is then dropped.
    return ProfilHistorie().Add(std::move(profil)) != nullptr;
}

namespace {
void ApplyFromDatum(std::unique_ptr<TProfil> profil, TProfilFeld feld)
{
    if (!profil)
        return;
    const qint64 tag = static_cast<qint64>(std::trunc(profil->Datum));
    TProfilHistorie& h = ProfilHistorie();
    for (int i = 0; i < h.Count(); ++i) {
        TProfil* e = h.Items(i);
        // Compares whole days, so an entry on the same day as the new one is updated too.
        if (static_cast<qint64>(std::trunc(e->Datum)) < tag)
            continue;
        switch (feld) {
        // Firma and Homebase are always copied together, whichever of the two was asked for.
        case TProfilFeld::Firma:
        case TProfilFeld::Homebase:
            e->Firma = profil->Firma;
            e->Homebase = profil->Homebase;
            break;
        case TProfilFeld::Position:
            e->Position = profil->Position;
            break;
        case TProfilFeld::Muster:
            e->Muster = profil->Muster;
            break;
        }
    }
    // Added after the updates; if an entry already has this day it was updated above, and Add then
    // refuses the new one.
    TProfil::Add(std::move(profil));
}

const QString& Feld(const TProfil* p, TProfilFeld feld)
{
    switch (feld) {
    case TProfilFeld::Firma: return p->Firma;
    case TProfilFeld::Homebase: return p->Homebase;
    case TProfilFeld::Muster: return p->Muster;
    case TProfilFeld::Position: break;
    }
    // Position is also the result for any value outside the four named cases.
    return p->Position;
}
}

void TProfil::ApplyFirmaFromDatum(std::unique_ptr<TProfil> profil)
{
    ApplyFromDatum(std::move(profil), TProfilFeld::Firma);
}

void TProfil::ApplyPositionFromDatum(std::unique_ptr<TProfil> profil)
{
    ApplyFromDatum(std::move(profil), TProfilFeld::Position);
}

void TProfil::ApplyMusterFromDatum(std::unique_ptr<TProfil> profil)
{
    ApplyFromDatum(std::move(profil), TProfilFeld::Muster);
}

const TProfil* ProfilSeit(TProfilFeld feld)
{
    const TProfilHistorie& h = ProfilHistorie();
    if (h.Count() == 0)
        return nullptr;
    int i = h.Count() - 1;
    // Walks back from the newest entry while the one before holds the same value. For example,
    // values A, B, B, B return the second entry, the first of the trailing run.
    while (i > 0 && Feld(h.Items(i - 1), feld) == Feld(h.Items(i), feld))
        --i;
    return h.Items(i);
}

const TProfil* ProfilSeitFirma() { return ProfilSeit(TProfilFeld::Firma); }
const TProfil* ProfilSeitHomebase() { return ProfilSeit(TProfilFeld::Homebase); }
const TProfil* ProfilSeitMuster() { return ProfilSeit(TProfilFeld::Muster); }
const TProfil* ProfilSeitPosition() { return ProfilSeit(TProfilFeld::Position); }

void CheckCondorAlt()
{
    static const TDateTime ab2005 = EncodeDate(2005, 1, 1);
    const TProfil* referenz = nullptr;
    TProfilHistorie& h = ProfilHistorie();
    for (int i = 0; i < h.Count(); ++i) {
        TProfil* e = h.Items(i);
        // Every flag is reset first, so each run recomputes all of them.
        e->condorAlt = false;
        if (e->Firma != QLatin1String("CFG") && e->Firma != QLatin1String("CIB"))
            continue;
        // CFG/CIB entries dated before ab2005 are marked and become the reference. Later ones are
        // marked only while their position equals that of the last such early entry. Entries of
        // other firms do not clear the reference.
        if (e->Datum < ab2005) {
            e->condorAlt = true;
            referenz = e;
        } else if (referenz && e->Position == referenz->Position) {
            e->condorAlt = true;
        }
    }
}

// ---- predicates ------------------------------------------------------------

namespace {
bool FirmaIs(const char* code) { return AktFirma() == QLatin1String(code); }
bool PositionIs(const char* code) { return AktPosition() == QLatin1String(code); }
}

bool IsProfilCpt() { return PositionIs("CPT"); }
bool IsLHKabine() { return FirmaIs("LH") && (PositionIs("PU") || PositionIs("FB")); }
bool IsLHPurser() { return FirmaIs("LH") && PositionIs("PU"); }
bool IsLHFB() { return FirmaIs("LH") && PositionIs("FB"); }
bool IsCondor() { return FirmaIs("CFG") || FirmaIs("CIB"); }
bool IsCIB() { return FirmaIs("CIB"); }
bool IsGermanwings() { return FirmaIs("GW"); }
bool IsCityLine() { return FirmaIs("CLH"); }
bool IsLufthansa() { return FirmaIs("LH") || FirmaIs("RARO"); }
bool IsLHI() { return FirmaIs("LHI"); }
bool IsCargo() { return FirmaIs("RARO"); }
bool IsDCS() { return FirmaIs("DCS"); }

bool IsLHKabineOderKurzstrecke()
{
    // Type codes must match exactly, so "A319" or "B738" do not count as short haul here.
    return FirmaIs("LH")
           && (PositionIs("PU") || PositionIs("FB") || AktMuster() == QLatin1String("A320")
               || AktMuster() == QLatin1String("B737"));
}

bool IsCondorAlt()
{
    // False when no entry is current.
    const TProfil* p = AktProfil();
    return p && p->condorAlt;
}

// ---- tables of the profile page -------------------------------------------

const QList<TCodeName>& FlugzeugTypen()
{
    // Codes paired with display names; the last entry has an empty code standing for any other
    // type.
    static const QList<TCodeName> typen = {
        {QStringLiteral("A380"), QStringLiteral("A380")},       {QStringLiteral("A350"), QStringLiteral("A350")},
        {QStringLiteral("A340"), QStringLiteral("A340")},       {QStringLiteral("A330"), QStringLiteral("A330")},
        {QStringLiteral("A320"), QStringLiteral("A319/20/21")}, {QStringLiteral("A300"), QStringLiteral("A300/A310")},
        {QStringLiteral("B744"), QStringLiteral("B747-400")},   {QStringLiteral("B747"), QStringLiteral("B747-200")},
        {QStringLiteral("B777"), QStringLiteral("B777")},       {QStringLiteral("B767"), QStringLiteral("B767")},
        {QStringLiteral("B757"), QStringLiteral("B757")},       {QStringLiteral("B737"), QStringLiteral("B737")},
        {QStringLiteral("B727"), QStringLiteral("B727")},       {QStringLiteral("B707"), QStringLiteral("B707")},
        {QStringLiteral("DC10"), QStringLiteral("DC10")},       {QStringLiteral("MD11"), QStringLiteral("MD11")},
        {QStringLiteral("CRJ"), QStringLiteral("CRJ")},         {QStringLiteral("AR8"), QStringLiteral("Avro")},
        {QStringLiteral("E145"), QStringLiteral("Embraer 145")}, {QStringLiteral("E170"), QStringLiteral("Embraer 170")},
        {QStringLiteral("E190"), QStringLiteral("Embraer 190")}, {QStringLiteral("PA42"), QStringLiteral("Beechcraft PA42")},
        {QStringLiteral("F33"), QStringLiteral("Bonanza F33")}, {QStringLiteral("B58"), QStringLiteral("Beech Baron B58")},
        {QStringLiteral("C56X"), QStringLiteral("C56X")},       {QString(), QStringLiteral("Sonstige")},
    };
    return typen;
}

const QList<TCodeName>& Airlines()
{
    // The firm codes the predicates above test plus a few more, ending with an empty code for any
    // other.
    static const QList<TCodeName> airlines = {
        {QStringLiteral("LH"), QStringLiteral("Lufthansa")},        {QStringLiteral("CFG"), QStringLiteral("Condor")},
        {QStringLiteral("RARO"), QStringLiteral("LH-Cargo")},       {QStringLiteral("CIB"), QStringLiteral("Condor-Berlin")},
        {QStringLiteral("GW"), QStringLiteral("Germanwings")},      {QStringLiteral("CLH"), QStringLiteral("CityLine")},
        {QStringLiteral("SWR"), QStringLiteral("Swiss")},           {QStringLiteral("LHI"), QStringLiteral("Lufthansa Italia")},
        {QStringLiteral("TCX"), QStringLiteral("Thomas Cook UK")},  {QStringLiteral("DCS"), QStringLiteral("DC Aviation")},
        {QStringLiteral("AB"), QStringLiteral("Air Berlin")},       {QStringLiteral("3S"), QStringLiteral("Aero Logic")},
        {QStringLiteral("8U"), QStringLiteral("Afriqiyah Airways")}, {QStringLiteral("SW"), QStringLiteral("Air Namibia")},
        {QString(), QStringLiteral("Sonstige")},
    };
    return airlines;
}
