#include "model/FlugbuchPruefung.h"

#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/FlugbuchZeilen.h"
#include "model/Fortschritt.h"
#include "model/Rebuild.h"
#include "model/Zeilenbild.h"

#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "core/SqlTransaction.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

TDataPriv* Priv()
{
    return TDataPriv::Instance();
}

// The places of the columns in a row kept.
const int zTyp = TFlugdatZeile::Platz(QLatin1String("Typ"));
const int zLeg = TFlugdatZeile::Platz(QLatin1String("Leg"));
const int zMuster = TFlugdatZeile::Platz(QLatin1String("Muster"));
const int zPIC = TFlugdatZeile::Platz(QLatin1String("PIC"));

// The walks over a whole table: the row count first, for the progress bar.
int ZeilenZahl(const QSqlDatabase& db, const QString& tabelle)
{
    TSqlQuery q(db, QStringLiteral("select count(*) from ") + tabelle);
    q.Exec();
    return q.Next() ? q.Value(0).toInt() : 0;
}

void StarteFortschritt(TFortschritt& f, int max, int pos, const QString& titel, const QString& detail)
{
    if (!f)
        return;
    f->Reset();
    f->SetMax(max);
    f->SetPposition(pos);
    f->SetTitel(titel);
    f->SetDetail(detail);
    f->SetVisible(true);
}

bool IstFlugTyp(int typ)
{
    return typ == etEinsatz || typ == etSimulator || typ == etAusbildung;
}

// Whether compacting the file gives anything back: VACUUM writes the whole
// database anew, which takes longer than the rest of the check on a long
// logbook, while the free pages of a file that is used day by day are taken
// again by the next writes. Only a file with a good part of it free (after
// deleting many rows) is compacted.
bool BrauchtVerdichten(TDataPriv& priv)
{
    TSqlQuery q(priv.Connection(), QStringLiteral("select freelist_count, page_count from pragma_freelist_count, pragma_page_count"));
    q.Exec();
    if (!q.Next())
        return true;
    const qint64 frei = q.Value(0).toLongLong();
    const qint64 seiten = q.Value(1).toLongLong();
    return frei * 4 > seiten;
}

}   // namespace

QString ACNormieren(const QString& code)
{
    if (code.startsWith(QLatin1Char('3')))
        return QStringLiteral("A") + code;
    if (code.startsWith(QLatin1Char('7')))
        return QStringLiteral("B") + code;
    return {};
}

namespace {

// What FillPICZeiten and ClearPICZeiten need of a row, taken from the leg as
// read, before any date correction: the choice itself follows the profile
// chain of their own walk (PICWaehlen).
struct TPICZeile {
    QVariant Tag, Leg;
    TDateTime Datum = 0;     // planned UTC start date
    double Flugzeit = 0;     // block time of a leg that is no stand-by at the airport
    int Typ = 0;
    int PIC = 0;
    bool DH = false;
    bool Layover = false;
    bool SB = false;         // a flight number with "SB": stand-by at the airport for Lufthansa
    qsizetype Zeile = -1;    // the row in the check's image, -1 when none is kept
};

TPICZeile PICZeile(TFlugbuchitem& leg, const QVariant& tag, const QVariant& nr)
{
    TPICZeile z;
    z.Tag = tag;
    z.Leg = nr;
    z.Datum = leg.Plan()->UTCStartdatum();
    z.Typ = leg.Typ;
    z.PIC = leg.PIC;
    z.DH = leg.DH;
    z.Layover = leg.Layover;
    z.SB = leg.FlugNr().contains(QLatin1String("SB"));
    // The walk decides about the stand-by itself; the block time is that of
    // a leg that is none.
    const bool standby = leg.StandbyAirport;
    leg.StandbyAirport = false;
    z.Flugzeit = leg.Flugzeit();
    leg.StandbyAirport = standby;
    return z;
}

// The walk of CheckMuster; with `pic` it also keeps what the PIC walk needs
// of every row, so that the logbook check reads the table once for both, and
// with `bild` every row as read, with the new types written into it.
void MusterWalk(bool progress, std::vector<TPICZeile>* pic, TZeilenBild* bild, bool pruefung = false)
{
    TDataPriv& priv = *Priv();
    const TDatacom::TMusterVorrat vorrat(TDatacom::Instance());
    QSqlDatabase db = priv.Connection();
    TFortschritt f(progress);
    const int anzahl = ZeilenZahl(db, QStringLiteral("flugdat"));
    StarteFortschritt(f, anzahl, 0, QStringLiteral("Flugbuch"), QStringLiteral("Muster prüfen"));
    TSqlTransaction ta(db);
    // The check's first write: from here on its steps change legs, crews and
    // PIC times one transaction each, and only its closing rebuild of
    // everything makes the rotations fit them again. Should the program end
    // before that, the rebuild waits for the next start.
    if (pruefung)
        FlugbuchZeilen::VormerkenNeuaufbau(db, 1);
    TSqlQuery q(db, {QStringLiteral("select rowid, * from flugdat"), QStringLiteral("order by Tag,Leg")});
    q.ForwardOnly().Exec();
    const TFlugdatLeser leser(priv, q);
    const int iRowId = leser.Spalte(QStringLiteral("rowid"));
    const int iMuster = leser.Spalte(QStringLiteral("Muster"));
    const int iTag = leser.Spalte(QStringLiteral("Tag"));
    const int iLeg = leser.Spalte(QStringLiteral("Leg"));
    const std::vector<int> plaetze = bild ? TFlugdatZeile::Plaetze(q.Record()) : std::vector<int>();
    if (bild)
        bild->Zeilen.reserve(static_cast<size_t>(anzahl));   // room enough as a rule; it grows if not
    // Rows are changed only after the walk: a query must not write the rows it reads.
    struct TAenderung {
        QVariant Tag, Leg;
        QString Muster;
        qsizetype Zeile;
    };
    std::vector<TAenderung> aenderungen;
    std::unique_ptr<TFlugbuchitem> vorher;
    const TDateTime heute = Clock::Date();
    int n = 0;
    while (q.Next()) {
        if (f && ++n % 50 == 0)
            f->SetPposition(n);
        const QString gespeichert = q.Value(iMuster).toString();
        std::unique_ptr<TFlugbuchitem> leg;
        const qsizetype zeile = bild ? static_cast<qsizetype>(bild->Zeilen.size()) : -1;
        if (bild) {
            // The same leg from the same values, which are kept.
            TFlugdatZeile& kopie = bild->Zeilen.emplace_back();
            TFlugdatZeile::Aus(q, plaetze, kopie);
            kopie.RowId = q.Value(iRowId).toLongLong();
            leg = priv.ReadFlug(kopie);
        } else {
            leg = leser.Lies();
        }
        if (pic) {
            pic->push_back(PICZeile(*leg, q.Value(iTag), q.Value(iLeg)));
            pic->back().Zeile = zeile;
        }
        leg->KorrigiereDatum(vorher.get());
        if (IstFlugTyp(leg->Typ) && !leg->Layover && !leg->StandbyAirport && leg->Plan()->UTCStartdatum() <= heute) {
            const QString code = leg->AC.isEmpty() ? gespeichert : leg->AC;
            leg->Muster.clear();
            const QString muster = leg->FindMuster();
            QString neu = muster;
            if (neu.isEmpty())
                neu = ACNormieren(code);
            if (!neu.isEmpty() && neu != gespeichert)
                aenderungen.push_back({q.Value(iTag), q.Value(iLeg), neu, zeile});
        }
        vorher = std::move(leg);
    }
    q.Finish();
    TSqlQuery upd(db, {QStringLiteral("update flugdat set Muster = :pMuster"),
                       QStringLiteral("where (Tag = :pTag) and (Leg = :pLeg)")});
    for (const TAenderung& a : aenderungen) {
        upd.Bind(QStringLiteral("pMuster"), a.Muster).Bind(QStringLiteral("pTag"), a.Tag).Bind(QStringLiteral("pLeg"), a.Leg);
        upd.Exec();
        // Muster holds text: the row reads back the text written.
        if (bild && zMuster >= 0 && a.Zeile >= 0)
            bild->Zeilen[static_cast<size_t>(a.Zeile)].Werte[zMuster] = a.Muster;
    }
    ta.Commit();
}

}   // namespace

void CheckMuster(bool progress)
{
    MusterWalk(progress, nullptr, nullptr);
}

void CheckCrewFkt(bool progress)
{
    TDataPriv& priv = *Priv();
    TDataCrew* crew = TDataCrew::Instance();
    QSqlDatabase db = priv.Connection();
    TFortschritt f(progress);
    StarteFortschritt(f, ZeilenZahl(db, QStringLiteral("flugcrew")), 0, QStringLiteral("Crew"),
                      QStringLiteral("Fkt prüfen"));
    TSqlTransaction ta(db);
    struct TAenderung {
        QVariant FlugNr, Start, Datum, Position;
        QString Fkt;
    };
    std::vector<TAenderung> aenderungen;
    {
        TSqlQuery q(db, QStringLiteral("select * from flugcrew where (Position > 0) and (coalesce(Fkt, '') = '')"));
        q.ForwardOnly().Exec();
        int n = 0;
        while (q.Next()) {
            if (f && ++n % 50 == 0)
                f->SetPposition(n);
            std::unique_ptr<TCrew> c(TDataCrew::GetCrew(nullptr, nullptr, q));
            if (!c || c->Position <= 0 || !c->Fkt.isEmpty() || !crew)
                continue;
            QString vorname = c->Vorname, name = c->Name, fkt = c->Fkt;
            crew->FillUpCrewname(c->PkNr, vorname, name, fkt);
            if (!fkt.isEmpty())
                aenderungen.push_back({q.Value(QStringLiteral("FlugNr")), q.Value(QStringLiteral("Start")),
                                       q.Value(QStringLiteral("Datum")), q.Value(QStringLiteral("Position")), fkt});
        }
    }
    TSqlQuery upd(db, {QStringLiteral("update flugcrew set Fkt = :pFkt"),
                       QStringLiteral("where (FlugNr = :pFlugNr) and (Start = :pStart) and (Datum = :pDatum) and (Position = :pPosition)")});
    for (const TAenderung& a : aenderungen) {
        upd.Bind(QStringLiteral("pFkt"), a.Fkt.left(6))
            .Bind(QStringLiteral("pFlugNr"), a.FlugNr)
            .Bind(QStringLiteral("pStart"), a.Start)
            .Bind(QStringLiteral("pDatum"), a.Datum)
            .Bind(QStringLiteral("pPosition"), a.Position);
        upd.Exec();
    }
    ta.Commit();
}

namespace {

// The rows of the PIC walk, read in order of day and leg; the caller's
// profile stays as it was (reading a leg may select the profile of its day).
std::vector<TPICZeile> PICZeilenLesen()
{
    TDataPriv& priv = *Priv();
    const TProfilStatus profil = ProfilStatus();
    std::vector<TPICZeile> zeilen;
    {
        TSqlQuery q(priv.Connection(), {QStringLiteral("select * from flugdat"), QStringLiteral("order by Tag,Leg")});
        q.ForwardOnly().Exec();
        const TFlugdatLeser leser(priv, q);
        const int iTag = leser.Spalte(QStringLiteral("Tag"));
        const int iLeg = leser.Spalte(QStringLiteral("Leg"));
        while (q.Next()) {
            const std::unique_ptr<TFlugbuchitem> leg = leser.Lies();
            zeilen.push_back(PICZeile(*leg, q.Value(iTag), q.Value(iLeg)));
        }
    }
    ProfilStatus() = profil;
    return zeilen;
}

// The walk of FillPICZeiten and ClearPICZeiten over the rows: each row is
// taken with the profile the one before it selected (whether a flight
// number with "SB" is a stand-by at the airport depends on the company),
// then the profile of its own planned start is selected and the new PIC
// time asked for (-1: leave it). The changes are written in one transaction.
void PICWaehlen(const std::vector<TPICZeile>& zeilen, const std::function<int(const TPICZeile&, bool standby)>& neu,
                TZeilenBild* bild = nullptr)
{
    TDataPriv& priv = *Priv();
    QSqlDatabase db = priv.Connection();
    TSqlTransaction ta(db);
    TSqlQuery upd(db, {QStringLiteral("update flugdat set PIC = :pPIC"), QStringLiteral("where (Tag = :pTag) and (Leg = :pLeg)")});
    for (const TPICZeile& z : zeilen) {
        const bool standby = IsLufthansa() && z.SB && z.Typ != etSimulator && z.Typ != etAusbildung;
        SetProfilDatum(z.Datum);
        const int pic = neu(z, standby);
        if (pic < 0)
            continue;
        upd.Bind(QStringLiteral("pPIC"), pic).Bind(QStringLiteral("pTag"), z.Tag).Bind(QStringLiteral("pLeg"), z.Leg);
        upd.Exec();
        // PIC holds integers: the row reads back a 64-bit one.
        if (bild && zPIC >= 0 && z.Zeile >= 0)
            bild->Zeilen[static_cast<size_t>(z.Zeile)].Werte[zPIC] = QVariant(static_cast<qlonglong>(pic));
    }
    ta.Commit();
}

int FillPIC(const TPICZeile& z, bool standby)
{
    if (!IstFlugTyp(z.Typ) || AktPosition() != QLatin1String("CPT") || z.DH || z.Layover || standby || z.PIC != 0)
        return -1;
    return static_cast<int>(std::nearbyint(z.Flugzeit * 24 * 60));
}

}   // namespace

void FillPICZeiten()
{
    PICWaehlen(PICZeilenLesen(), FillPIC);
}

void ClearPICZeiten(TDateTime aDate)
{
    PICWaehlen(PICZeilenLesen(), [aDate](const TPICZeile& z, bool) {
        if (!IstFlugTyp(z.Typ) || AktPosition() == QLatin1String("CPT") || z.PIC == 0 || z.Datum < DateOf(aDate))
            return -1;
        return 0;
    });
}

namespace {

// The types of which a day has one row only: the second rows of a day are deleted.
constexpr int kEinmalTypen[] = {etOff, etTeilzeit, etKrank, etUnbezUrlaub, etSonderurlaub, etOrtstag, etKurzarbeit};

// The delete of the corrections: rows of type 0 or less, and the second rows
// of a day of the types above.
QString LoeschBedingung()
{
    QStringList einmal;
    for (const int t : kEinmalTypen)
        einmal << QStringLiteral("(typ=%1)").arg(t);
    return QStringLiteral("(Typ <= 0) or ((Leg>1) and (%1))").arg(einmal.join(QStringLiteral(" or ")));
}

// Whether the two statements below would find nothing in these rows: no row
// to delete and no "Sonstiges" row to look at. Only rows whose Typ is NULL or
// a number, and whose Leg is NULL or a number where it matters, are judged
// (numbers compare as numbers, NULL matches no condition); anything else
// is left to the statements.
bool NichtsZuKorrigieren(const std::vector<TFlugdatZeile>& zeilen)
{
    for (const TFlugdatZeile& z : zeilen) {
        const QVariant& typ = z.Werte[zTyp];
        if (typ.isNull())
            continue;
        if (!TFlugdatZeile::IstZahl(typ))
            return false;
        const double t = typ.toDouble();
        if (t <= 0 || t == static_cast<int>(etSonstiges))
            return false;
        if (std::find(std::cbegin(kEinmalTypen), std::cend(kEinmalTypen), t) != std::cend(kEinmalTypen)) {
            const QVariant& leg = z.Werte[zLeg];
            if (leg.isNull())
                continue;
            if (!TFlugdatZeile::IstZahl(leg) || leg.toDouble() > 1)
                return false;
        }
    }
    return true;
}

// KorrigiereEintraege; true when it deleted or changed a row. `bild`: the
// rows of flugdat as they are now, or nullptr; when they hold nothing to
// correct, the table is not read again.
bool Korrigieren(bool progress, const TZeilenBild* bild = nullptr)
{
    TDataPriv& priv = *Priv();
    QSqlDatabase db = priv.Connection();
    TFortschritt f(progress);
    if (bild && !bild->Zeilen.empty() && NichtsZuKorrigieren(bild->Zeilen)) {
        StarteFortschritt(f, static_cast<int>(bild->Zeilen.size()), 10, QStringLiteral("Flugbuch"),
                          QStringLiteral("Einträge korrigieren"));
        return false;
    }
    TSqlTransaction ta(db);
    SqlExec(db, QStringLiteral("delete from flugdat\nwhere ") + LoeschBedingung());
    bool geaendert = false;
    {
        TSqlQuery c(db, QStringLiteral("select changes()"));
        c.Exec();
        geaendert = !c.Next() || c.Value(0).toLongLong() != 0;
    }
    StarteFortschritt(f, ZeilenZahl(db, QStringLiteral("flugdat")), 10, QStringLiteral("Flugbuch"),
                      QStringLiteral("Einträge korrigieren"));
    struct TAenderung {
        QVariant Tag, Leg;
        int Typ;
    };
    std::vector<TAenderung> aenderungen;
    {
        TSqlQuery q(db, {QStringLiteral("select Tag, Leg, Flugnr from flugdat"), QStringLiteral("where Typ = %1").arg(static_cast<int>(etSonstiges)),
                         QStringLiteral("order by Tag,Leg")});
        q.ForwardOnly().Exec();
        int n = 0;
        while (q.Next()) {
            if (f && ++n % 50 == 0)
                f->SetPposition(n);
            const QString code = q.Value(2).toString();
            // A row made by hand without a code stays what it is: the
            // translation would give -1, and the next check would delete it.
            if (code.isEmpty())
                continue;
            const int typ = CodeToEinsatzTyp(code, TInputSource::Dutyplan);
            if (typ != etSonstiges && typ > 0)
                aenderungen.push_back({q.Value(0), q.Value(1), typ});
        }
    }
    TSqlQuery upd(db, {QStringLiteral("update flugdat set Typ = :pTyp"), QStringLiteral("where (Tag = :pTag) and (Leg = :pLeg)")});
    for (const TAenderung& a : aenderungen) {
        upd.Bind(QStringLiteral("pTyp"), a.Typ).Bind(QStringLiteral("pTag"), a.Tag).Bind(QStringLiteral("pLeg"), a.Leg);
        upd.Exec();
    }
    ta.Commit();
    return geaendert || !aenderungen.empty();
}

std::function<void(int)>& PruefungsHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void PruefungsSchritt(int schritt)
{
    if (PruefungsHook())
        PruefungsHook()(schritt);
}

// CheckDatabase; with `bild` the rows of flugdat as they are after the check
// (left empty when a step changed rows the image does not follow).
void Pruefen(TZeilenBild* bild)
{
    TDataPriv& priv = *Priv();
    // Every step asks the aircraft register; it does not change meanwhile.
    const TDatacom::TMusterVorrat vorrat(TDatacom::Instance());
    if (BrauchtVerdichten(priv))
        priv.Shrink();
    // CheckMuster and FillPICZeiten read the table once: the new types change
    // nothing the PIC times are worked out from.
    std::vector<TPICZeile> pic;
    // Commits of other connections from here on leave the image behind the table.
    const qint64 version = bild ? BildStand(priv.Connection()).second : -1;
    MusterWalk(true, &pic, bild, true);
    PruefungsSchritt(1);
    CheckCrewFkt(true);
    PruefungsSchritt(2);
    PICWaehlen(pic, FillPIC, bild);
    PruefungsSchritt(3);
    pic.clear();
    // The steps before change no row's type, leg or presence: unless another
    // connection wrote meanwhile, the image tells whether there is anything
    // to correct.
    const bool bildGilt = bild && version >= 0 && BildStand(priv.Connection()).second == version;
    const bool korrigiert = Korrigieren(true, bildGilt ? bild : nullptr);
    PruefungsSchritt(4);
    if (korrigiert && bild) {
        bild->Zeilen.clear();
        return;
    }
    if (bild)
        std::tie(bild->Aenderungen, bild->Version) = BildStand(priv.Connection());
}

}   // namespace

void SetPruefungsHook(std::function<void(int)> hook)
{
    PruefungsHook() = std::move(hook);
}

void KorrigiereEintraege(bool progress)
{
    Korrigieren(progress);
}

void CheckDatabase()
{
    Pruefen(nullptr);
}

namespace {

Q_LOGGING_CATEGORY(lcRebuild, "quarn.rebuild")

// For the life of the check, the connection keeps up to 64 MB of the file in
// memory instead of 2 MB: the check reads the whole of flugdat and then
// writes into most of its pages, which would otherwise be read from the
// file again. The size it had comes back afterwards, and with it the memory.
class TPruefungsCache {
public:
    explicit TPruefungsCache(TDataPriv& priv) : m_priv(priv)
    {
        try {
            m_vorher = m_priv.Cache();
            m_priv.SetCache(-65536);
            m_gesetzt = true;
        } catch (const ESqlError& e) {
            qCWarning(lcRebuild) << e.Message();   // the check runs with the cache as it is
        }
    }
    ~TPruefungsCache()
    {
        if (!m_gesetzt)
            return;
        try {
            m_priv.SetCache(m_vorher);
        } catch (const ESqlError& e) {
            qCWarning(lcRebuild) << e.Message();
        }
    }
    TPruefungsCache(const TPruefungsCache&) = delete;
    TPruefungsCache& operator=(const TPruefungsCache&) = delete;

private:
    TDataPriv& m_priv;
    int m_vorher = 0;
    bool m_gesetzt = false;
};

}   // namespace

bool FlugbuchPruefungAusfuehren()
{
    const TPruefungsCache cache(*Priv());
    TZeilenBild bild;
    Pruefen(&bild);
    {
        // The rebuild of everything reads the rows the check has just read
        // (when nothing else wrote meanwhile).
        struct TUebergabe {
            explicit TUebergabe(TZeilenBild* b) { SetRebuildBild(b->Aenderungen >= 0 ? b : nullptr); }
            ~TUebergabe() { SetRebuildBild(nullptr); }
        } uebergabe(&bild);
        if (!RebuildEinsaetze(false, 0))
            return false;
    }
    Priv()->SetVersion(1);
    return true;
}
