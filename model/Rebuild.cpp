#include "model/Rebuild.h"

#include "model/Blz68.h"
#include "model/DataPriv.h"
#include "model/FlugbuchZeilen.h"
#include "model/Fortschritt.h"
#include "model/Hinweis.h"
#include "model/KontoList.h"
#include "model/UmlaufList.h"
#include "model/Zeilenbild.h"

#include "core/Aktuell.h"
#include "core/Basetime.h"
#include "core/Datacom.h"
#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/GanzerTag.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>


namespace {

bool gLaeuft = false;   // a rebuild runs
int gZaehler = 0;       // raised for every rotation number made while storing

// How far before the first rebuilt day the search for a certain rotation
// start looks at first; doubled while none is found.
constexpr int SuchFenster = 62;

QString MSekundenText(int plus = 0)
{
    const qint64 ms = DurationToMSecs(TimeOf(Clock::Now())) + plus;
    return QString::number(ms);
}

// The letters the n-th clash (from 0) appends to make a rotation number
// unique: "A" to "Z", then "AA" to "ZZ", "AAA" and so on, as the columns of
// a spreadsheet are named. The first 26 are the single letters numbers
// always had; after them the numbers stay letters, which every export and
// workbook can hold, and each count has its own text.
QString Zusatz(std::size_t n)
{
    QString text;
    for (++n; n > 0; n = (n - 1) / 26)
        text.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
    return text;
}

TDataPriv* Priv()
{
    return TDataPriv::Instance();
}

// The stored key of a leg's row, as read: the leg in memory may have been
// renumbered or moved to its duty day by the date correction.
struct TZeilenSchluessel {
    QVariant Tag;
    QVariant Leg;
    qsizetype Zeile = -1;   // the row in the check's image, when read from it
};

// The legs of a range in the order of day and leg, owned until a rotation
// takes them.
struct TBeine {
    std::vector<std::unique_ptr<TFlugbuchitem>> Legs;
    // The stored keys of the legs in the order read, found by the leg's
    // address through Index, which is sorted once all are read (a table of
    // twenty thousand legs grows no hash table row by row, and sorting the
    // pairs moves no keys).
    std::vector<TZeilenSchluessel> Schluessel;
    std::vector<std::pair<const TFlugbuchitem*, size_t>> Index;
    QList<TDateTime> RohTag;   // the stored day of each leg
    bool AusBild = false;      // read from the check's image (gBild)

    const TZeilenSchluessel* SchluesselVon(const TFlugbuchitem* leg) const
    {
        const auto it = std::lower_bound(Index.cbegin(), Index.cend(), leg,
                                         [](const auto& e, const TFlugbuchitem* l) { return std::less<>()(e.first, l); });
        return it != Index.cend() && it->first == leg ? &Schluessel[it->second] : nullptr;
    }
    void Merke(const TFlugbuchitem* leg, TZeilenSchluessel schluessel)
    {
        Index.push_back({leg, Schluessel.size()});
        Schluessel.push_back(std::move(schluessel));
    }
    void Ordne()
    {
        std::sort(Index.begin(), Index.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    }
};

// The image a running check hands to its rebuild (SetRebuildBild); nullptr
// at any other time.
TZeilenBild* gBild = nullptr;

// The places of the columns in a row kept.
const int zTag = TFlugdatZeile::Platz(QLatin1String("Tag"));
const int zUmlNr = TFlugdatZeile::Platz(QLatin1String("UmlNr"));
const int zLeg = TFlugdatZeile::Platz(QLatin1String("Leg"));
const int zTyp = TFlugdatZeile::Platz(QLatin1String("Typ"));
const int zBez = TFlugdatZeile::Platz(QLatin1String("Bez"));

// The filter of LadeBeine's query on a row kept: what SQLite compares there,
// compared the same way (a day or type stored in another form than the usual
// one compares as SQLite orders the storage classes).
bool PasstZuLadeBeine(const TFlugdatZeile& z, const QString& von, const QString& bis)
{
    const QVariant& tag = z.Werte[zTag];
    // Days are bound as text: a number sorts before any text, a blob after it.
    if (!TFlugdatZeile::IstText(tag))
        return false;
    const QString t = tag.toString();
    if (t < von || t > bis)
        return false;
    const QVariant& typ = z.Werte[zTyp];
    if (typ.isNull())   // NULL <> -1 is not true
        return false;
    if (TFlugdatZeile::IstZahl(typ) && typ.toDouble() == -1)
        return false;
    const QVariant& bez = z.Werte[zBez];
    return TFlugdatZeile::IstBlob(bez) || bez.isNull() || bez.toString() != QLatin1String("LAY");
}

// The legs from the day before ersterTag up to letzterTag, read as the
// roster-plan query reads them (without type -1, profile of the planned
// start, dates corrected against the leg before, reading ends at the first
// duty day after letzterTag), but without the generated layover rows: a
// rebuild of everything deletes them before it reads, so no rebuild may see
// them.
TBeine LadeBeine(TDataPriv& priv, TDateTime ersterTag, TDateTime letzterTag)
{
    TBeine result;
    if (gBild && ersterTag <= 1) {
        const auto [aenderungen, version] = BildStand(priv.Connection());
        if (aenderungen == gBild->Aenderungen && version == gBild->Version) {
            const QString von = SqlStorage::Datum(DateOf(ersterTag) - 1).toString();
            const QString bis = SqlStorage::Datum(DateOf(letzterTag) + 1).toString();
            TFlugbuchitem* vorher = nullptr;
            result.AusBild = true;
            for (size_t i = 0; i < gBild->Zeilen.size(); ++i) {
                const TFlugdatZeile& z = gBild->Zeilen[i];
                if (!PasstZuLadeBeine(z, von, bis))
                    continue;
                std::unique_ptr<TFlugbuchitem> f = priv.ReadFlug(z);
                SetProfilDatum(f->Plan()->UTCStartdatum());
                f->KorrigiereDatum(vorher);
                if (DateOf(f->SchichtDatum) > DateOf(letzterTag))
                    break;
                result.Merke(f.get(), {z.Werte[zTag], z.Werte[zLeg], static_cast<qsizetype>(i)});
                result.RohTag << z.Zeitwert(zTag);
                vorher = f.get();
                result.Legs.push_back(std::move(f));
            }
            result.Ordne();
            return result;
        }
    }
    TSqlQuery q(priv.Connection(),
                {QStringLiteral("SELECT * FROM flugdat"), QStringLiteral("WHERE"), QStringLiteral("(Typ <> -1)"),
                 QStringLiteral(" AND (Tag >= :Startdatum)"), QStringLiteral(" AND (Tag <=:Enddatum)"),
                 QStringLiteral(" AND (coalesce(Bez, '') <> 'LAY')"), QStringLiteral("ORDER BY Tag, Leg")});
    q.Bind(QStringLiteral("Startdatum"), SqlStorage::Datum(DateOf(ersterTag) - 1))
        .Bind(QStringLiteral("Enddatum"), SqlStorage::Datum(DateOf(letzterTag) + 1));
    q.ForwardOnly().Exec();
    const TFlugdatLeser leser(priv, q);
    const int iTag = leser.Spalte(QStringLiteral("Tag"));
    const int iLeg = leser.Spalte(QStringLiteral("Leg"));
    TFlugbuchitem* vorher = nullptr;
    while (q.Next()) {
        std::unique_ptr<TFlugbuchitem> f = leser.Lies();
        SetProfilDatum(f->Plan()->UTCStartdatum());
        f->KorrigiereDatum(vorher);
        if (DateOf(f->SchichtDatum) > DateOf(letzterTag))
            break;
        const QVariant tag = q.Value(iTag);
        result.Merke(f.get(), {tag, q.Value(iLeg)});
        result.RohTag << SqlStorage::ToDateTime(tag);
        vorher = f.get();
        result.Legs.push_back(std::move(f));
    }
    q.Finish();
    result.Ordne();
    return result;
}

// Whether the whole rebuild begins a new rotation with the leg whatever the
// rotation being built: every condition of GehoertZumUmlauf but the start
// base. Reads the current profile.
bool SichererAnfang(const TFlugbuchitem* leg, const TFlugbuchitem* previous)
{
    if (!previous)
        return true;
    if (leg->IsSameSchicht(previous))
        return false;
    if (!TypenVertraeglich(leg->Typ, previous->Typ))
        return true;
    const QString& hb = AktHomebase();
    if (leg->Von == hb || previous->Nach == hb)
        return true;
    return HoursBetween(previous->Plan()->LTStart(), leg->Plan()->LTStart()) >= 216;
}

// The numbers of the rotations of a list with their places in it, so that
// making a number unique does not walk the whole list for every rotation.
class TNummern {
public:
    // Room for the numbers of up to `anzahl` rotations: the table is not
    // built again as it grows (which hashes every number again).
    explicit TNummern(size_t anzahl) { m_stellen.reserve(anzahl); }

    // EindeutigeUmlNr of the candidate over the list indexed, the clashes
    // numbered from one moment's milliseconds.
    QString Eindeutig(const QString& candidate)
    {
        const auto it = m_stellen.find(candidate);
        if (it == m_stellen.end())
            return candidate;
        // Every row without a number (the days off of a career) clashes with
        // the first one and then walks the letters the rows before it took:
        // the walk of the last call from the same place is kept, so that each
        // call only adds its own step. Numbers added since come after every
        // place kept, so the kept steps still find the same places when the
        // walk begins at the same place. Walks from different places (a
        // doubled flight number between the days off) each keep their own.
        const QString ms = MSekundenText();
        qsizetype ab = it->second.Erste + 1;
        std::vector<TSchritt>& kette = m_ketten[ms][ab];
        TBuchstaben& buchstaben = m_buchstaben[ms];
        // The walk goes on from the letters of the clashes kept.
        std::size_t n = kette.size();
        if (!kette.empty())
            ab = kette.back().Stelle + 1;
        for (;; ++n) {
            if (n >= buchstaben.size())
                buchstaben.resize(n + 1, nullptr);
            const TStellen* f = buchstaben[n];
            if (!f) {
                const QString nummer = ms + Zusatz(n);
                const auto g = m_stellen.find(nummer);
                if (g == m_stellen.end())
                    return nummer;
                f = buchstaben[n] = &g->second;
            }
            const qsizetype stelle = f->Ab(ab);
            if (stelle < 0)
                return ms + Zusatz(n);
            kette.push_back({ab, stelle});
            ab = stelle + 1;
        }
    }
    void Add(const QString& nummer)
    {
        const auto [it, neu] = m_stellen.try_emplace(nummer, TStellen{m_anzahl, {}});
        if (!neu)
            it->second.Weitere.push_back(m_anzahl);
        ++m_anzahl;
    }

private:
    // The places of a number in increasing order; most numbers have one.
    struct TStellen {
        qsizetype Erste;
        std::vector<qsizetype> Weitere;
        // The first place from ab on, -1 when none.
        qsizetype Ab(qsizetype ab) const
        {
            if (Erste >= ab)
                return Erste;
            const auto it = std::lower_bound(Weitere.cbegin(), Weitere.cend(), ab);
            return it == Weitere.cend() ? -1 : *it;
        }
    };
    // One clash of a walk: from place Ab on, the letter's number was found at Stelle.
    struct TSchritt {
        qsizetype Ab;
        qsizetype Stelle;
    };
    // The places of every number; node-based, so that the places of a
    // letter's number can be kept by address (m_buchstaben).
    std::unordered_map<QString, TStellen> m_stellen;
    // By the milliseconds text: the places of its number with the letters
    // of each clash (Zusatz), once the walk has found that number (a walk
    // passes the same letters many times, and making the text and finding it
    // each time is most of its work).
    using TBuchstaben = std::vector<const TStellen*>;
    QHash<QString, TBuchstaben> m_buchstaben;
    // By the milliseconds text and the place after the candidate's first.
    QHash<QString, QHash<qsizetype, std::vector<TSchritt>>> m_ketten;
    qsizetype m_anzahl = 0;
};

// Takes a finished rotation instead of the list (see Gruppieren).
using TAbgabe = std::function<void(std::unique_ptr<TUmlObj>)>;

void Abschliessen(std::unique_ptr<TUmlObj>& uml, TUmlaufList& liste, TNummern& nummern, const TAbgabe& abgabe);

// The rotations built from the legs, and the first key date to replace.
struct TAufbau {
    TBeine Beine;
    std::unique_ptr<TUmlaufList> Liste;
    TDateTime Ab = 0;   // rotations with a key date from here on are stored
};

// Groups legs[from..] into rotations (legs before `from` only serve as the
// leg before). The rotations take the legs they hold; the others stay in
// `beine`. With `abgabe` every rotation goes there as soon as it is finished,
// in the order of the list, and the list stays empty; a rotation handed over
// may be freed once the next one is (its last leg is the leg before the
// next rotation's first).
std::unique_ptr<TUmlaufList> Gruppieren(TBeine& beine, size_t from, const TAbgabe& abgabe = {})
{
    auto liste = std::make_unique<TUmlaufList>();
    TNummern nummern(beine.Legs.size() - std::min(from, beine.Legs.size()));   // a rotation has a leg at least
    auto uml = std::make_unique<TUmlObj>();
    TFlugbuchitem* previous = from > 0 ? beine.Legs[from - 1].get() : nullptr;
    for (size_t i = from; i < beine.Legs.size(); ++i) {
        TFlugbuchitem* leg = beine.Legs[i].get();
        leg->KorrigiereDatum(previous);
        SetProfilDatum(leg->Plan()->UTCStartdatum());
        if (!GehoertZumUmlauf(leg, previous, *uml)) {
            Abschliessen(uml, *liste, nummern, abgabe);
            uml = std::make_unique<TUmlObj>();
        }
        if (uml->AddFlug(leg))
            beine.Legs[i].release();   // the rotation's duty day owns it now
        previous = leg;
    }
    Abschliessen(uml, *liste, nummern, abgabe);
    // Legs not taken are still owned here: the list of released slots keeps
    // only the pointers of legs that rotations own.
    return liste;
}

void Abschliessen(std::unique_ptr<TUmlObj>& uml, TUmlaufList& liste, TNummern& nummern, const TAbgabe& abgabe)
{
    if (uml->FlugList()->Count() == 0) {
        uml.reset();
        return;
    }
    const TFlugbuchitem* erster = uml->FlugList()->FirstFlug();
    TBasetimeObject* datum = uml->Datum();
    const TBasetimeObject* plan = erster->Plan();
    if (IsFreiTyp(uml->Typ)) {
        datum->SetGanzerTag(erster->SchichtDatum);
    } else if (IsGanzerTagLT(plan->UTCStart(), plan->UTCEnde())) {
        // A whole day begins at its local 00:00, which on the autumn switch
        // day has the UTC time of day of local 23:00 of that day.
        datum->SetUTCStart(plan->UTCStart());
        datum->SetUTCEnde(uml->LastSchicht()->LastFlug()->Aktuell()->UTCEnde());
    } else {
        datum->SetUTCStart(DateOf(erster->SchichtDatum) + erster->Plan()->UTCStartzeit());
        datum->SetUTCEnde(uml->LastSchicht()->LastFlug()->Aktuell()->UTCEnde());
    }
    uml->UmlNr = nummern.Eindeutig(erster->umlnr);
    // The credits follow the profile of the rotation's own start, not that
    // of the leg that happened to close it. The rest after the rotation is
    // not stored (whoever reads the rotation works it out again) and nothing
    // stored depends on it: the rotations built here go once they are
    // stored, so it is not worked out for them.
    SetProfilDatum(datum->UTCStartdatum());
    uml->CalcBZW();
    nummern.Add(uml->UmlNr);
    if (abgabe)
        abgabe(std::move(uml));
    else
        liste.Add(uml.release());
}

// The last day a rebuild reads: a year from today.
TDateTime VollEnde()
{
    return FromQDate(ToQDate(Clock::Date()).addYears(1));
}

// The legs, the rotations and the first key date to replace for a rebuild
// from the day `start` (above 0; a rebuild of everything groups and writes
// in one go in RebuildEinsaetze).
TAufbau Aufbauen(TDataPriv& priv, TDateTime start)
{
    const TDateTime ende = VollEnde();
    int fenster = SuchFenster;
    // The leg before the first regrouped leg lies two days or more before
    // this day; it moves back when a rotation reaching `start` began earlier.
    TDateTime grenze = start;
    for (;;) {
        // Beyond a few years without a certain start (or before the first
        // leg) the grouping simply begins with the first leg there is.
        const bool alles = fenster > 8 * 365;
        TAufbau a;
        a.Beine = LadeBeine(priv, alles ? 1 : start - fenster, ende);
        const auto& legs = a.Beine.Legs;

        // The last certain rotation start whose leg before lies two days or
        // more before `start` (a whole-day entry may be keyed by the day after).
        size_t from = 0;
        bool gefunden = alles;
        for (size_t i = legs.size(); !alles && i-- > 1;) {
            const TFlugbuchitem* p = legs[i - 1].get();
            if (a.Beine.RohTag[i - 1] < start - fenster)   // read only as the leg before
                break;
            if (DateOf(p->SchichtDatum) > grenze - 2)
                continue;
            SetProfilDatum(legs[i]->Plan()->UTCStartdatum());
            if (SichererAnfang(legs[i].get(), p)) {
                from = i;
                gefunden = true;
                break;
            }
        }
        if (!gefunden) {
            // Without legs before the window its first leg is the first of all.
            TSqlQuery q(priv.Connection(), {QStringLiteral("select count(*) from flugdat"),
                                            QStringLiteral("where (Typ <> -1) and (Tag < :pTag)"),
                                            QStringLiteral(" and (coalesce(Bez, '') <> 'LAY')")});
            q.Bind(QStringLiteral("pTag"), SqlStorage::Datum(start - fenster - 1));
            q.Exec();
            if (q.Next() && q.Value(0).toInt() == 0) {
                from = 0;
                gefunden = true;
            }
        }
        if (!gefunden) {
            fenster *= 2;
            continue;
        }
        const TDateTime vorTag = from > 0 ? DateOf(legs[from - 1]->SchichtDatum) : -1e9;
        a.Liste = Gruppieren(a.Beine, from);

        // Every rotation that reaches `start` is replaced whole, and so is a
        // stored one that reached it before.
        TDateTime ab = start;
        for (const TUmlObj* u : *a.Liste->Items()) {
            if (DateOf(u->Datum()->UTCEnde()) >= start || DateOf(u->Datum()->LTEnde()) >= start)
                ab = std::min(ab, u->SchluesselDatum());
        }
        {
            TSqlQuery q(priv.Connection(), {QStringLiteral("select min(Startdatum) from flugbuch"),
                                            QStringLiteral("where (Startdatum < :pstart) and (Enddatum >= :pstart)"),
                                            QStringLiteral(" and (typ <> -1)")});
            q.Bind(QStringLiteral("pstart"), SqlStorage::Datum(start));
            q.Exec();
            if (q.Next() && !q.Value(0).isNull())
                ab = std::min(ab, SqlStorage::ToDateTime(q.Value(0)));
        }
        // The rotations before `from` are keyed at most a day after their
        // last leg; they must all lie before the first key replaced.
        if (!alles && from > 0 && ab <= vorTag + 1) {
            // A wider window alone would find the same start again: look for
            // a certain start before the rotation that begins at `ab`.
            grenze = std::min(grenze, ab);
            fenster = std::max(fenster, static_cast<int>(start - grenze) + SuchFenster);
            continue;
        }
        a.Ab = ab;
        return a;
    }
}

// The rows SpeicherUmlaeufe writes, kept in the check's image as SQLite
// gives them back (Leg a REAL column, Typ an INTEGER one, the rest text or NULL).
struct TBildNachfuehrung {
    TZeilenBild* Bild = nullptr;
    std::vector<bool> Geloescht;            // by row of the image
    std::vector<TFlugdatZeile> Layover;    // the layover rows written
    // The days stored as text that hold a row: those of the image, distinct
    // and sorted (the image comes in the table's order, so this is one pass),
    // and those of the layover rows written.
    std::vector<QString> Tage;
    QSet<QString> TageNeu;
    bool HatTag(const QString& tag) const
    {
        return std::binary_search(Tage.cbegin(), Tage.cend(), tag) || TageNeu.contains(tag);
    }
};

void LayoverTagEintragen(TSqlQuery& gibt, TSqlQuery& ins, const QString& ort, const TUmlObj& uml, TDateTime tag,
                         TBildNachfuehrung& nach)
{
    const QVariant tagWert = SqlStorage::Datum(tag);
    bool vorhanden = false;
    if (nach.Bild) {
        // A day bound as text equals only a day stored as the same text.
        vorhanden = nach.HatTag(tagWert.toString());
    } else {
        gibt.Bind(QStringLiteral("pTag"), tagWert);
        gibt.Exec();
        vorhanden = gibt.Next();
        gibt.Finish();
    }
    if (vorhanden)
        return;
    // The whole local day, no longer than a row's two times of day can hold.
    TBasetime ganzerTag;
    ganzerTag.SetGanzerTag(tag);
    ins.Bind(QStringLiteral("pUmlnr"), uml.UmlNr);
    ins.Bind(QStringLiteral("pTag"), SqlStorage::Datum(tag));
    ins.Bind(QStringLiteral("pVon"), ort);
    ins.Bind(QStringLiteral("pNach"), ort);
    ins.Bind(QStringLiteral("pAb"), SqlStorage::Zeit(ganzerTag.UTCStartzeit()));
    ins.Bind(QStringLiteral("pAn"), SqlStorage::Zeit(ganzerTag.UTCEndzeit()));
    ins.Exec();
    if (nach.Bild) {
        TFlugdatZeile z;
        z.MitTyp = true;
        auto setze = [&z](const char* spalte, const QVariant& wert) { z.Werte[TFlugdatZeile::Platz(QLatin1String(spalte))] = wert; };
        setze("UmlNr", uml.UmlNr);
        setze("Tag", SqlStorage::Datum(tag).toString());
        setze("Leg", 0.0);
        setze("Typ", static_cast<qlonglong>(1));
        setze("Bez", QStringLiteral("LAY"));
        setze("Flugnr", QStringLiteral("LAY"));
        setze("Von", ort);
        setze("Nach", ort);
        setze("Ab", SqlStorage::Zeit(ganzerTag.UTCStartzeit()).toString());
        setze("An", SqlStorage::Zeit(ganzerTag.UTCEndzeit()).toString());
        nach.Layover.push_back(std::move(z));
        nach.TageNeu.insert(tagWert.toString());
    }
}

// The image as the table is once SpeicherUmlaeufe has written: the rows
// deleted go, the layover rows come in at their place in order of day (on a
// day that had no row).
void BildAbschliessen(TBildNachfuehrung& nach)
{
    if (!nach.Bild)
        return;
    // The days of the layover rows are texts, as are those compared with
    // them below; they are compared where they are.
    const auto text = &TFlugdatZeile::Text;
    std::stable_sort(nach.Layover.begin(), nach.Layover.end(), [text](const TFlugdatZeile& a, const TFlugdatZeile& b) {
        return text(a.Werte[zTag]) < text(b.Werte[zTag]);
    });
    // Moved as a whole: the rows keep their addresses.
    nach.Bild->Layover = std::move(nach.Layover);
    const std::vector<TFlugdatZeile>& alt = nach.Bild->Zeilen;
    const std::vector<TFlugdatZeile>& layover = nach.Bild->Layover;
    std::vector<const TFlugdatZeile*> reihe;
    reihe.reserve(alt.size() + layover.size());
    auto lay = layover.cbegin();
    for (size_t i = 0; i < alt.size(); ++i) {
        const QVariant& tag = alt[i].Werte[zTag];
        // SQLite orders NULL, numbers, texts, blobs.
        const bool blob = TFlugdatZeile::IstBlob(tag);
        while (lay != layover.cend() && (blob || (TFlugdatZeile::IstText(tag) && text(tag) > text(lay->Werte[zTag]))))
            reihe.push_back(&*lay++);
        if (!nach.Geloescht[i])
            reihe.push_back(&alt[i]);
    }
    while (lay != layover.cend())
        reihe.push_back(&*lay++);
    nach.Bild->Reihe = std::move(reihe);
    nach.Bild->Gespeichert = true;
}

// The new numbers of the legs' rows, by rowid, as a JSON object of
// "rowid": "number" members for one update of all of them: thousands of
// rows change their number in every rebuild of everything, and one
// statement for each costs more than the change itself. The members give
// their name and value without a JSON path to take them apart. A number
// that would need escaping in JSON is not taken (the caller writes it on
// its own), so that what is stored is the text bound, character for
// character.
class TNummernListe {
public:
    bool Dazu(qint64 rowId, const QString& nummer)
    {
        for (const QChar c : nummer) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u == u'"' || u == u'\\' || c.isSurrogate())
                return false;
        }
        m_text += m_text.isEmpty() ? QLatin1String("{\"") : QLatin1String(",\"");
        m_text += QString::number(rowId) + QLatin1String("\":\"") + nummer + QLatin1Char('"');
        return true;
    }
    bool Leer() const { return m_text.isEmpty(); }
    QString Text() const { return m_text + QLatin1Char('}'); }

private:
    QString m_text;
};

// Writes the rotations of one rebuild, one by one and in the order of the
// list they make: the old rows from `ab` on go first, then every rotation
// keyed from `ab` on is written with its layover rows and its number in its
// legs. One transaction: an error undoes all of it and passes on; nothing is
// stored unless Abschliessen is reached.
class TUmlaufSpeicher {
public:
    TUmlaufSpeicher(TDataPriv& priv, const TBeine& beine, TDateTime ab, std::vector<std::unique_ptr<THinweis>>& doppelte)
        : m_db(priv.Connection()),
          m_ta(m_db),
          m_beine(beine),
          m_ab(ab),
          m_abText(SqlStorage::Datum(ab).toString()),
          m_doppelte(doppelte),
          m_sel(m_db, {QStringLiteral("select Typ from flugbuch"), QStringLiteral("where (Startdatum =:psd) and (Startzeit =:pst)")}),
          m_ins(m_db, {QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit,"),
                       QStringLiteral(" Typ, Legs, Tage, BZWCOC, BZWCOC2)"),
                       QStringLiteral("values (:pStartdatum, :pStartzeit, :pUmlNr, :pEndDatum, :pEndZeit,"),
                       QStringLiteral(" :pTyp, :pLegs, :pTage, :pBZWCOC, :pBZWCOC2)")}),
          m_upd(m_db, {QStringLiteral("update flugdat set Umlnr = :pUmlnr"), QStringLiteral("where (Tag = :pTag) and (Leg = :pLeg)")}),
          m_updRowId(m_db, {QStringLiteral("update flugdat set Umlnr = :pUmlnr"), QStringLiteral("where rowid = :pRowId")}),
          // The member's name is a text: compared with the rowid it is
          // taken as the number it spells.
          m_updListe(m_db, {QStringLiteral("update flugdat set Umlnr = n.value"),
                            QStringLiteral("from json_each(:pNummern) as n where flugdat.rowid = n.key")}),
          m_gibt(m_db, {QStringLiteral("select 1 from flugdat"), QStringLiteral("Where Tag = :pTag")}),
          m_layIns(m_db, {QStringLiteral("insert into flugdat (Umlnr, Tag, Leg, Typ, Bez, Flugnr, Von, Nach, Ab, An)"),
                          QStringLiteral("values (:pUmlnr, :pTag, 0, 1, 'LAY', 'LAY', :pVon, :pNach, :pAb, :pAn)")})
    {
        if (beine.AusBild && gBild && zUmlNr >= 0) {
            m_nach.Bild = gBild;
            m_nach.Geloescht.assign(gBild->Zeilen.size(), false);
            // The layover rows the delete below removes: a day from the first one
            // on (text, or a blob, which sorts after every text), Bez exactly "LAY".
            // The texts are compared where they are, not copied for each row.
            const auto text = &TFlugdatZeile::Text;
            for (size_t i = 0; i < gBild->Zeilen.size(); ++i) {
                const QVariant& tag = gBild->Zeilen[i].Werte[zTag];
                const QVariant& bez = gBild->Zeilen[i].Werte[zBez];
                const bool tagText = TFlugdatZeile::IstText(tag);
                const bool abDa = (tagText && text(tag) >= m_abText) || TFlugdatZeile::IstBlob(tag);
                m_nach.Geloescht[i] = abDa && TFlugdatZeile::IstText(bez) && text(bez) == QLatin1String("LAY");
                if (!m_nach.Geloescht[i] && tagText && (m_nach.Tage.empty() || m_nach.Tage.back() != text(tag)))
                    m_nach.Tage.push_back(text(tag));
            }
            // Texts in an order of their own (not plain dates) are sorted here.
            if (!std::is_sorted(m_nach.Tage.cbegin(), m_nach.Tage.cend())) {
                std::sort(m_nach.Tage.begin(), m_nach.Tage.end());
                m_nach.Tage.erase(std::unique(m_nach.Tage.begin(), m_nach.Tage.end()), m_nach.Tage.end());
            }
        }
        MerkeFreieNummern();
        priv.DeleteUmlAb(ab);
        // The layover rows to go are known from the image (Geloescht): they
        // go by their rowids instead of a walk over the whole table for them,
        // unless the image lacks the rowid of one of them.
        bool nachRowId = m_nach.Bild != nullptr;
        QString rowIds;
        for (size_t i = 0; nachRowId && i < m_nach.Geloescht.size(); ++i) {
            if (!m_nach.Geloescht[i])
                continue;
            const qint64 rowId = m_nach.Bild->Zeilen[i].RowId;
            nachRowId = rowId >= 0;
            rowIds += rowIds.isEmpty() ? QLatin1Char('[') : QLatin1Char(',');
            rowIds += QString::number(rowId);
        }
        if (!nachRowId) {
            priv.DeleteLayoverAb(ab);
        } else if (!rowIds.isEmpty()) {
            TSqlQuery weg(m_db, {QStringLiteral("delete from flugdat"),
                                 QStringLiteral("where rowid in (select value from json_each(:pRowIds))")});
            weg.Bind(QStringLiteral("pRowIds"), QString(rowIds + QLatin1Char(']')));
            weg.Exec();
        }
        // The keys of the rows still stored from the first day written on, as
        // far as both are texts: a key looked up as text can equal no other.
        // Only a rotation whose key is among them asks the database for the
        // stored row (or one whose key would sort before that day, which the
        // written form of a date never does).
        TSqlQuery k(m_db, {QStringLiteral("select Startdatum, Startzeit from flugbuch"),
                           QStringLiteral("where (Startdatum >= :pab) and (typeof(Startdatum) = 'text') and (typeof(Startzeit) = 'text')")});
        k.Bind(QStringLiteral("pab"), m_abText);
        k.ForwardOnly().Exec();
        while (k.Next())
            m_belegt.insert({k.Value(0).toString(), k.Value(1).toString()});
    }

    void Speichere(TUmlObj& uml)
    {
        const TDateTime schluessel = uml.SchluesselDatum();
        if (schluessel < m_ab)
            return;
        // A whole day gets a number of its own; stored again on its day, it
        // keeps the number it had, which the chart, the detail and the
        // expense account name it by (a roster imported again rebuilds it).
        const bool freierTag = IsFreierTagLT(uml.Typ, uml.Datum()->UTCStart(), uml.Datum()->UTCEnde());
        if (freierTag)
            uml.UmlNr.clear();

        // Layover rows: whole local days at the outstation between two duty days.
        if (uml.Typ == etEinsatz) {
            const TSchichtList* tage = uml.SchichtList();
            for (int i = 0; i + 1 < tage->Count(); ++i) {
                const TBaseSchicht* frueher = uml.GetSchicht(i);
                const TBaseSchicht* spaeter = uml.GetSchicht(i + 1);
                const TDateTime ende = frueher->Datum()->LTEnddatum();
                const TDateTime anfang = spaeter->Datum()->LTStartdatum();
                if (anfang - ende <= 1.5 || spaeter->Count() == 0)
                    continue;
                const QString ns = frueher->Nightstop();
                if (ns.isEmpty() || ns != spaeter->FirstFlug()->Von)
                    continue;
                for (TDateTime tag = ende + 1; tag < anfang - 0.5; tag += 1)
                    LayoverTagEintragen(m_gibt, m_layIns, ns, uml, tag, m_nach);
            }
        }

        const QVariant psd = SqlStorage::Datum(schluessel);
        const QVariant pst = SqlStorage::Zeit(uml.Datum()->UTCStartzeit());
        std::pair<QString, QString> key{psd.toString(), pst.toString()};
        std::optional<QString> gespeichert;   // the type of the row stored under the key
        if (key.first < m_abText || m_belegt.contains(key)) {
            m_sel.Bind(QStringLiteral("psd"), psd);
            m_sel.Bind(QStringLiteral("pst"), pst);
            m_sel.Exec();
            if (m_sel.Next())
                gespeichert = m_sel.Value(0).toString();
            m_sel.Finish();
        }
        if (gespeichert) {
            auto hinweis = std::make_unique<THinweis>();
            hinweis->SetTitel(QStringLiteral("Doppelter Eintrag"));
            hinweis->SetDetail(QStringLiteral(" Datum :") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), uml.Datum()->UTCStartdatum())
                               + QLatin1Char(' ') + *gespeichert + QLatin1Char(' ') + QString::number(uml.Typ));
            hinweis->Categorie = THinweiscategorie::cat_Alarm;
            m_doppelte.push_back(std::move(hinweis));
            return;
        }

        if (freierTag) {
            const auto alt = m_freieNummern.constFind(FreiSchluessel(key.first, key.second, uml.Typ));
            if (alt != m_freieNummern.cend())
                uml.UmlNr = *alt;
        }
        if (uml.UmlNr.isEmpty() || uml.UmlNr == QLatin1String("0"))
            uml.UmlNr = MSekundenText(gZaehler++);
        int legs = 0;
        for (const TBaseSchicht* s : *uml.SchichtList()->Items())
            legs += s->Legs();
        m_ins.Bind(QStringLiteral("pStartdatum"), psd);
        m_ins.Bind(QStringLiteral("pStartzeit"), pst);
        const QVariant ped = SqlStorage::Datum(uml.Datum()->UTCEnddatum());
        const QVariant pez = SqlStorage::Zeit(uml.Datum()->UTCEndzeit());
        m_ins.Bind(QStringLiteral("pUmlNr"), uml.UmlNr);
        m_ins.Bind(QStringLiteral("pEndDatum"), ped);
        m_ins.Bind(QStringLiteral("pEndZeit"), pez);
        m_ins.Bind(QStringLiteral("pTyp"), uml.Typ);
        m_ins.Bind(QStringLiteral("pLegs"), legs);
        m_ins.Bind(QStringLiteral("pTage"), uml.Einsatztage());
        m_ins.Bind(QStringLiteral("pBZWCOC"), uml.UmlBZW);
        m_ins.Bind(QStringLiteral("pBZWCOC2"), uml.UmlBZW2);
        m_ins.Exec();
        m_belegt.insert(std::move(key));
        if (m_nach.Bild && uml.Typ == etEinsatz) {
            // As bound and stored: a real NaN is stored as NULL.
            const auto text = &TSqlQuery::Gebunden;
            auto zahl = [](double wert) { return std::isnan(wert) ? QVariant() : QVariant(wert); };
            m_nach.Bild->Fluege.push_back({text(uml.UmlNr), QVariant(static_cast<qlonglong>(uml.Typ)), text(psd), text(pst),
                                           text(ped), text(pez), QVariant(), zahl(uml.UmlBZW), zahl(uml.UmlBZW2)});
        }

        // The legs in memory keep their old number.
        for (const TFlugbuchitem* f : *uml.FlugList()->Items()) {
            if (f->umlnr == uml.UmlNr)
                continue;
            const TZeilenSchluessel* it = m_beine.SchluesselVon(f);
            if (!it)
                continue;
            TFlugdatZeile* zeile = m_nach.Bild && it->Zeile >= 0 ? &m_nach.Bild->Zeilen[static_cast<size_t>(it->Zeile)] : nullptr;
            // A row of the image is found by its rowid, without the index of
            // day and leg: the key is unique, so only the row itself has its
            // day and leg. A day or leg that is NULL matches no row by key,
            // so such a row is left to the key as before.
            if (zeile && zeile->RowId >= 0 && !it->Tag.isNull() && !it->Leg.isNull()) {
                // Written with the others in one statement before the
                // commit: nothing of this rebuild reads the number back
                // from the table before then.
                if (!m_nummern.Dazu(zeile->RowId, uml.UmlNr)) {
                    m_updRowId.Bind(QStringLiteral("pUmlnr"), uml.UmlNr);
                    m_updRowId.Bind(QStringLiteral("pRowId"), zeile->RowId);
                    m_updRowId.Exec();
                }
            } else {
                m_upd.Bind(QStringLiteral("pUmlnr"), uml.UmlNr);
                m_upd.Bind(QStringLiteral("pTag"), it->Tag);
                m_upd.Bind(QStringLiteral("pLeg"), it->Leg);
                m_upd.Exec();
            }
            if (zeile)
                zeile->Werte[zUmlNr] = uml.UmlNr;
        }
    }

    // Room for the keys of n more rotations: the table grows once.
    void Reserviere(qsizetype n) { m_belegt.reserve(m_belegt.size() + n); }

    void Abschliessen()
    {
        if (!m_nummern.Leer()) {
            m_updListe.Bind(QStringLiteral("pNummern"), m_nummern.Text());
            m_updListe.Exec();
            m_nummern = {};
        }
        BildAbschliessen(m_nach);
        m_ta.Commit();
    }

private:
    static QString FreiSchluessel(const QString& aDatum, const QString& aZeit, int aTyp)
    {
        return aDatum + QLatin1Char('|') + aZeit + QLatin1Char('|') + QString::number(aTyp);
    }

    // The numbers of the whole days about to be deleted, by day, time and type.
    void MerkeFreieNummern()
    {
        TSqlQuery q(m_db, {QStringLiteral("select Startdatum, Startzeit, Typ, UmlNr from flugbuch"),
                           QStringLiteral("where (Startdatum >= :pab) and (typeof(Startdatum) = 'text')"),
                           QStringLiteral("   and (typeof(Startzeit) = 'text') and (coalesce(UmlNr, '') <> '')")});
        q.Bind(QStringLiteral("pab"), m_abText);
        q.ForwardOnly().Exec();
        while (q.Next()) {
            const int typ = q.Value(2).toInt();
            // Any row a whole day of its type could have made.
            if (IsFreierTag(typ, 1439.0 / 1440.0))
                m_freieNummern.insert(FreiSchluessel(q.Value(0).toString(), q.Value(1).toString(), typ),
                                      q.Value(3).toString());
        }
    }

    QSqlDatabase m_db;
    TSqlTransaction m_ta;
    const TBeine& m_beine;
    const TDateTime m_ab;
    const QString m_abText;
    std::vector<std::unique_ptr<THinweis>>& m_doppelte;
    TBildNachfuehrung m_nach;
    TSqlQuery m_sel, m_ins, m_upd, m_updRowId, m_updListe, m_gibt, m_layIns;
    TNummernListe m_nummern;
    QSet<std::pair<QString, QString>> m_belegt;
    QHash<QString, QString> m_freieNummern;
};

// Writes everything of one rebuild from the rotations built (TUmlaufSpeicher).
void SpeicherUmlaeufe(TDataPriv& priv, const TAufbau& a, std::vector<std::unique_ptr<THinweis>>& doppelte)
{
    TUmlaufSpeicher speicher(priv, a.Beine, a.Ab, doppelte);
    speicher.Reserviere(a.Liste->Count());
    for (TUmlObj* uml : *a.Liste->Items())
        speicher.Speichere(*uml);
    speicher.Abschliessen();
}

// Sets the flag for the life of a rebuild, and clears it on every way out.
class TLaufMarke {
public:
    TLaufMarke() { gLaeuft = true; }
    ~TLaufMarke() { gLaeuft = false; }
};

}   // namespace

TDateTime RebuildStart(TDateTime aDate)
{
    return aDate > 0 ? StartOfTheMonth(FromQDate(ToQDate(aDate).addMonths(-1))) : 0;
}

bool RebuildLaeuft()
{
    return gLaeuft;
}

void SetRebuildBild(TZeilenBild* bild)
{
    gBild = bild;
}

void RebuildErledigt(TDateTime aStart)
{
    TDataPriv* priv = DataPriv();
    if (!priv || !priv->IsConnected())
        return;
    const QSqlDatabase db = priv->Connection();
    const TDateTime offen = FlugbuchZeilen::GespeicherterNeuaufbau(db);
    if (offen <= 0 || (aStart > 0 && RebuildStart(offen) < DateOf(aStart)))
        return;
    FlugbuchZeilen::LoescheNeuaufbau(db);
}

bool GehoertZumUmlauf(const TFlugbuchitem* leg, const TFlugbuchitem* previous, const TBaseUmlObj& uml)
{
    if (!previous)
        return leg->Typ == etEinsatz;
    if (leg->IsSameSchicht(previous))
        return true;
    if (!TypenVertraeglich(leg->Typ, previous->Typ))
        return false;
    const QString& hb = AktHomebase();
    if (leg->Von == hb || previous->Nach == hb)
        return false;
    if (HoursBetween(previous->Plan()->LTStart(), leg->Plan()->LTStart()) >= 216)
        return false;
    return leg->Von != uml.StartBase();
}

QString EindeutigeUmlNr(const QString& candidate, const TUmlaufList& list)
{
    QString result = candidate;
    std::size_t n = 0;
    for (const TUmlObj* u : *list.Items()) {
        if (u->UmlNr == result)
            result = MSekundenText() + Zusatz(n++);
    }
    return result;
}

bool RebuildEinsaetze(bool silent, TDateTime aDate)
{
    if (gLaeuft)
        return false;
    TLaufMarke marke;

    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(nullptr, Aktuell().AktDay());

    TDataPriv* priv = Priv();
    if (!priv || !priv->IsConnected())
        return false;

    TFortschritt fortschritt(!silent);
    if (fortschritt) {
        fortschritt->Reset();
        fortschritt->SetMax(100);
        fortschritt->SetPposition(0);
        fortschritt->SetTitel(QStringLiteral("Einsätze"));
        fortschritt->SetDetail(QStringLiteral("Alte Löschen"));
        fortschritt->SetVisible(true);
    }

    const TDateTime start = RebuildStart(aDate);

    // A rebuild of everything writes every rotation it builds: each is
    // written as soon as it is finished, while it is fresh in memory, and
    // freed. Otherwise the rotations built decide the first day replaced.
    const bool alles = start <= 0;
    if (fortschritt) {
        fortschritt->SetDetail(QStringLiteral("Erstellen"));
        fortschritt->SetPposition(20);
        TFortschritt::Verarbeiten();
    }
    // The step after building; inside the transaction no events are let
    // through (whatever they wrote would become part of it).
    auto speichernZeigen = [&fortschritt](bool ereignisse) {
        if (!fortschritt)
            return;
        fortschritt->SetDetail(QStringLiteral("Speichern"));
        fortschritt->SetPposition(60);
        if (ereignisse)
            TFortschritt::Verarbeiten();
    };
    TAufbau aufbau;
    if (!alles) {
        {
            const TBLZ68Lauf blz68;   // the credits of every leg
            const TDatacom::TMusterVorrat vorrat(TDatacom::Instance());
            aufbau = Aufbauen(*priv, start);
        }
        speichernZeigen(true);
    }
    // The notices go to the list only when what they report was stored.
    std::vector<std::unique_ptr<THinweis>> doppelte;
    try {
        // The rotations and the allowances derived from them are written as
        // one: when the allowances cannot be entered, the rotations stay as
        // they were too, and the next rebuild (LastModified is kept) does both.
        TSqlTransaction ta(priv->Connection());
        if (alles) {
            const TBLZ68Lauf blz68;   // the credits of every leg
            const TDatacom::TMusterVorrat vorrat(TDatacom::Instance());
            aufbau.Beine = LadeBeine(*priv, 1, VollEnde());
            TUmlaufSpeicher speicher(*priv, aufbau.Beine, 0, doppelte);
            speicher.Reserviere(static_cast<qsizetype>(aufbau.Beine.Legs.size()));
            // The last rotation written is kept until the next one is: the
            // grouping still compares the next leg with its last one. Every
            // leg is read before the first rotation is freed, so the address
            // of a freed leg is never that of a leg whose key is looked up.
            std::unique_ptr<TUmlObj> vorige;
            aufbau.Liste = Gruppieren(aufbau.Beine, 0, [&](std::unique_ptr<TUmlObj> uml) {
                speicher.Speichere(*uml);
                vorige = std::move(uml);
            });
            vorige.reset();
            speichernZeigen(false);
            speicher.Abschliessen();
        } else {
            SpeicherUmlaeufe(*priv, aufbau, doppelte);
        }
        // A rebuild waiting since a write is done with this one when it
        // covers its day; it is cleared only if all of this is stored.
        RebuildErledigt(start);
        SetProfilDatum(Clock::Date());
        if (fortschritt) {
            // No events are let through here: whatever they wrote would
            // become part of this transaction.
            fortschritt->SetPposition(80);
            fortschritt->SetDetail(QStringLiteral("Spesen Eintragen"));
        }
        if (IsSpesenkontoAktiv()) {
            // Every rotation stored from aufbau.Ab on is new; none stored
            // before it changed.
            if (aufbau.Ab > 0)
                SpesenEintragen(aufbau.Ab);
            else if (gBild && gBild->Gespeichert)
                SpesenEintragenAlle(gBild->Reihe, std::move(gBild->Fluege));   // as just written, not read again
            else
                SpesenEintragenAlle();
        }
        ta.Commit();
    } catch (const ESpesenException&) {
        SetProfilDatum(Clock::Date());
        throw;
    } catch (const EQuarnException& e) {
        SetProfilDatum(Clock::Date());
        TDialogService::Meldung(QStringLiteral("Die Einsätze konnten nicht gespeichert werden; "
                                               "die gespeicherten Einsätze bleiben unverändert.\r")
                                    + e.Message(),
                                QStringLiteral("Einsätze"));
        return false;
    }
    aufbau = TAufbau{};
    for (auto& h : doppelte)
        THinweis::AddToHinweisList(std::move(h));

    Aktuell().SetLastModified(0);

    if (fortschritt) {
        fortschritt->SetPposition(90);
        fortschritt->SetDetail(QStringLiteral("Refresh"));
        fortschritt->SetPposition(100);
        fortschritt->SetVisible(false);
    }
    gLaeuft = false;
    TMyMessageManager::Instance().Send<TReloadMessage>(nullptr, Aktuell().AktDay());
    return true;
}
