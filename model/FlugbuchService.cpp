#include "model/FlugbuchService.h"

#include "core/Aktuell.h"
#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/GanzerTag.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/FlugbuchZeilen.h"
#include "model/Flugbuchitem.h"
#include "model/LLEG.h"
#include "model/FlugbuchPruefung.h"
#include "model/Rebuild.h"
#include "model/BaseSchicht.h"
#include "model/UmlObj.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QThread>
#include <QSqlRecord>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

using FlugbuchZeilen::Frueher;
using FlugbuchZeilen::GespeicherterNeuaufbau;
using FlugbuchZeilen::LoescheZeile;
using FlugbuchZeilen::VormerkenNeuaufbau;

namespace {

const QString NichtGeoeffnet = QStringLiteral("Die persönliche Datenbank ist nicht geöffnet.");

std::function<void()>& VorNeuaufbauHook()
{
    static std::function<void()> hook;
    return hook;
}

TDataPriv* OffeneDatenbank()
{
    TDataPriv* priv = DataPriv();
    return priv && priv->IsConnected() ? priv : nullptr;
}

TDataPriv& Priv()
{
    TDataPriv* priv = OffeneDatenbank();
    if (!priv)
        throw ESqlError(NichtGeoeffnet);
    return *priv;
}

// The module of the run for a reader on any thread: a thread other than the
// program's main thread connects on its first read.
TDataPriv& PrivAufDiesemThread()
{
    TDataPriv* priv = DataPriv();
    const QCoreApplication* app = QCoreApplication::instance();
    if (priv && !priv->IsConnected() && app && QThread::currentThread() != app->thread())
        priv->Connection();
    return Priv();
}

QString Meldung(const std::exception& e)
{
    if (const auto* q = dynamic_cast<const EQuarnException*>(&e))
        return q->Message();
    return QString::fromUtf8(e.what());
}

// The day a merged leg changed: its duty day, or the day of its row.
TDateTime AbgleichTag(const TFlugbuchitem& f)
{
    if (f.SchichtDatum > 0)
        return f.SchichtDatum;
    return TDataPriv::SchluesselTag(f);
}

// Two legs of one roster that would be merged into the same row: the
// second would overwrite the first without a word. The message names the
// day; empty when every leg has a row of its own.
QString DoppelteZeile(const TDienstplanUebernahme& aPlan)
{
    std::map<std::pair<qint64, int>, const TFlugbuchitem*> zeilen;
    for (const TDienstplanEintrag& eintrag : aPlan.Eintraege) {
        const TFlugbuchitem& f = *eintrag.Flug;
        const TDateTime tag = TDataPriv::AbgleichSchluesselTag(f);
        if (f.Leg < 0 || tag == 0)
            continue;
        const auto [it, neu] = zeilen.emplace(std::pair{DurationToMSecs(tag), f.Leg}, &f);
        if (neu)
            continue;
        return QStringLiteral("Am %1 fallen zwei Einträge des Dienstplans auf dieselbe Zeile (Leg %2: %3 und %4).")
            .arg(FormatDateTime(QStringLiteral("dd.mm.yyyy"), tag))
            .arg(f.Leg)
            .arg(it->second->FlugNr(), f.FlugNr());
    }
    return {};
}

// A leg as a roster names it: the day of its row, flight number, departure.
QString Flugschluessel(TDateTime aTag, const QString& aFlugNr, const QString& aVon)
{
    return QString::number(DurationToMSecs(DateOf(aTag))) + QLatin1Char('|') + aFlugNr + QLatin1Char('|') + aVon;
}

QString Flugschluessel(const TFlugbuchitem& aFlug)
{
    return Flugschluessel(TDataPriv::AbgleichSchluesselTag(aFlug), aFlug.FlugNr(), aFlug.Von);
}

// The remarks of the automatic rows a roster's take-over deleted, by the
// leg each row held (of two rows of one leg the first counts): a leg the
// roster still holds takes over what was typed into its remark
// (TDataPriv::UebernimmGetipptes), the rest goes with its row.
QHash<QString, QString> GeloeschteBemerkungen(const QList<QSqlRecord>& aZeilen)
{
    using FlugbuchZeilen::Spalte;
    QHash<QString, QString> bemerkungen;
    for (const QSqlRecord& r : aZeilen) {
        const QString bemerkung = Spalte(r, "Bemerkung").toString();
        const QString schluessel = Flugschluessel(SqlStorage::ToDateTime(Spalte(r, "Tag")),
                                                  Spalte(r, "Flugnr").toString(), Spalte(r, "Von").toString());
        if (!bemerkung.isEmpty() && !bemerkungen.contains(schluessel))
            bemerkungen.insert(schluessel, bemerkung);
    }
    return bemerkungen;
}

void SchreibeCrew(TDataCrew& crew, const TDienstplanEintrag& e)
{
    const TFlugbuchitem& f = *e.Flug;
    const TDateTime datum = f.Plan()->UTCStartdatum();
    crew.DeleteFlugcrew(f.FlugNr(), f.Von, datum, false);
    crew.InsertFlugCrew(f.FlugNr(), f.Von, datum, QString(), QString(), QString(), f.AC, 0, QString(), false);
    int position = 0;
    for (const TCrewEintrag& c : e.Crew) {
        ++position;
        QString vorname = c.VorName;
        QString name = c.Name;
        QString fkt = c.Fkt;
        if (e.CrewErgaenzen)
            crew.FillUpCrewname(c.PkNr, vorname, name, fkt);
        crew.InsertCrew(c.PkNr, vorname, name, fkt, QString(), 0, 0, 0, 0);
        crew.InsertFlugCrew(f.FlugNr(), f.Von, datum, fkt, c.PkNr, c.Von, c.Nach, position, c.Platz, false);
    }
}

// The day of the stored leg a crew list belongs to: the list's own day, or
// the next one when only that day holds the leg from Von to Nach.
TDateTime CrewlistenTag(const QSqlDatabase& db, const TCrewlisteEintrag& l)
{
    const TDateTime tag = DateOf(l.Datum);
    TSqlQuery q(db, {QStringLiteral("select Tag from flugdat"), QStringLiteral("where (von = :pvon) and (nach = :pnach)"),
                     QStringLiteral("   and ((Tag = :pdat1) or (Tag = :pdat2))"), QStringLiteral("order by Tag")});
    q.Bind(QStringLiteral("pvon"), l.Von)
        .Bind(QStringLiteral("pnach"), l.Nach)
        .Bind(QStringLiteral("pdat1"), SqlStorage::Datum(tag))
        .Bind(QStringLiteral("pdat2"), SqlStorage::Datum(tag + 1));
    q.Exec();
    if (q.Next() && DateOf(SqlStorage::ToDateTime(q.Value(0))) > tag)
        return tag + 1;
    return tag;
}

QString Beschreibung(const TFlugbuchitem& f)
{
    return QStringLiteral("%1 am %2").arg(f.FlugNr().isEmpty() ? QStringLiteral("Eintrag") : f.FlugNr(),
                                          FormatDateTime(QStringLiteral("dd.mm.yyyy"), f.Plan()->LTStart()));
}

// What the body of a write gives back: the earliest day it changed (0 when
// none), or nothing when there was nothing to store; its transaction is
// undone then.
using TGeschrieben = std::optional<TDateTime>;

// The frame every write of the service shares, so that each one behaves
// alike: the logbook must be open, the write runs in one transaction, and
// any failure becomes the result's message with nothing stored and the
// result's other fields cleared. aSchreibe writes (the day to rebuild from
// included) and fills in the result's own fields.
template <typename TErgebnis, typename TSchreibe>
TErgebnis Schreibvorgang(TDataPriv* aPriv, TSchreibe&& aSchreibe)
{
    TErgebnis e;
    if (!aPriv) {
        e.Fehler = NichtGeoeffnet;
        return e;
    }
    try {
        const QSqlDatabase db = aPriv->Connection();
        TSqlTransaction ta(db);
        const TGeschrieben tag = aSchreibe(*aPriv, db, e);
        if (!tag)
            return e;
        ta.Commit();
        e.Gespeichert = true;
        e.ErsterTag = *tag;
    } catch (const std::exception& ex) {
        e = TErgebnis{};
        e.Fehler = Meldung(ex);
    }
    return e;
}

// The personal database for a write that needs the crew tables as well;
// nullptr unless both are open.
TDataPriv* OffenMitCrew()
{
    return TDataCrew::Instance() ? OffeneDatenbank() : nullptr;
}

// The figures of one stored leg: aFinde finds the leg and changes it
// (nullptr when the logbook does not hold it); the leg is written back
// whole, with the profile of its day.
template <typename TFinde>
TLegDatenErgebnis SchreibeLegDaten(TFinde&& aFinde)
{
    TLegDatenErgebnis e = Schreibvorgang<TLegDatenErgebnis>(
        OffeneDatenbank(), [&](TDataPriv& priv, const QSqlDatabase& db, TLegDatenErgebnis& r) -> TGeschrieben {
            TProfilStatusScope profil;
            TFlugbuchitem* f = aFinde(priv);
            if (!f)
                return std::nullopt;
            r.Gefunden = true;
            const TDateTime tag = priv.SchreibeFlug(*f);
            VormerkenNeuaufbau(db, tag);
            return tag;
        });
    // A leg that got no day in the logbook is not stored.
    if (e.ErsterTag <= 0)
        e.Gespeichert = false;
    return e;
}

}   // namespace

// ---------------------------------------------------------------- reading

QList<TZeilenSchluessel> TFlugbuchMonat::Schluessel() const
{
    QList<TZeilenSchluessel> result;
    result.reserve(qsizetype(Zeilen.size()));
    for (const TGelesenerFlug& z : Zeilen)
        result << z.Schluessel;
    return result;
}

bool TFlugbuchService::IstOffen()
{
    return OffeneDatenbank() != nullptr;
}

TFlugbuchMonat TFlugbuchService::LadeMonat(TDateTime aDate)
{
    TFlugbuchMonat m;
    m.Monat = StartOfTheMonth(aDate);
    // Reading selects the profile of every leg's day; the program's current
    // profile must not be left at the last one.
    TProfilStatusScope profil;
    Priv();
    std::vector<TZeilenSchluessel> schluessel;
    m.Fluege = TEinsatzplan::AlleFluegeVonBis(m.Monat, EndOfTheMonth(aDate), true, &schluessel);
    m.Zeilen.reserve(schluessel.size());
    for (int i = 0; i < m.Fluege->Count(); ++i)
        m.Zeilen.push_back({m.Fluege->GetFlug(i), schluessel.at(size_t(i))});
    return m;
}

std::unique_ptr<TFlugList> TFlugbuchService::FluegeVonBis(TDateTime aStart, TDateTime aEnde, bool aWithCrew)
{
    Priv();
    return TEinsatzplan::AlleFluegeVonBis(aStart, aEnde, aWithCrew);
}

std::unique_ptr<TCrewList> TFlugbuchService::CrewListe(const TFlugbuchitem* aVorFlug, const TFlugbuchitem& aFlug,
                                                      const TFlugbuchitem* aNachFlug)
{
    TDataCrew* crew = TDataCrew::Instance();
    if (!crew)
        return std::make_unique<TCrewList>();
    return crew->GetCrewlist(aVorFlug, aFlug, aNachFlug);
}

bool TFlugbuchService::LetzterFlug(const QString& aFlugNr, QString& aVon, QString& aNach, TDateTime& aAb,
                                   TDateTime& aAn)
{
    TSqlQuery q(Priv().Connection(),
                QStringLiteral("select Von, Nach, Ab, An from flugdat where (FlugNr = :pflugnr) order by Tag desc"));
    q.Bind(QStringLiteral("pflugnr"), aFlugNr);
    q.Exec();
    if (!q.Next())
        return false;
    aVon = q.Value(0).toString();
    aNach = q.Value(1).toString();
    aAb = SqlStorage::ToDateTime(q.Value(2));
    aAn = SqlStorage::ToDateTime(q.Value(3));
    return true;
}

// ---------------------------------------------------------------- the month's save

TSchreibErgebnis TFlugbuchService::SpeichereMonat(TFlugList& aFluege, const QList<TZeilenSchluessel>& aGelesen,
                                                  TDateTime aNeuaufbauAb)
{
    TDataPriv* priv = OffeneDatenbank();
    // Numbers given during an attempt that is undone are taken back with it:
    // kept, they would put a new leg onto the row of another one next time.
    struct TNeu {
        TFlugbuchitem* Leg;
        TDateTime SchichtDatum;
    };
    std::vector<TNeu> neue;
    for (TFlugbuchitem* leg : *aFluege.Items()) {
        if (leg->Leg < 0)
            neue.push_back({leg, leg->SchichtDatum});
    }
    const TSchreibErgebnis e = Schreibvorgang<TSchreibErgebnis>(
        priv, [&](TDataPriv& p, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
            TDateTime erster = LoescheZeilen(aGelesen);
            // The numbered legs first: numbering a new leg moves the later legs
            // of its day up, which must find them stored, not overwrite them.
            for (TFlugbuchitem* leg : *aFluege.Items()) {
                if (leg->Leg >= 0)
                    Frueher(erster, p.SchreibeFlug(*leg));
            }
            for (const TNeu& n : neue) {
                p.GetSetTagLeg(*n.Leg);
                Frueher(erster, p.SchreibeFlug(*n.Leg));
            }
            VormerkenNeuaufbau(db, aNeuaufbauAb);
            return erster;
        });
    if (priv && !e.Gespeichert) {
        for (const TNeu& n : neue) {
            n.Leg->Leg = -1;
            n.Leg->SchichtDatum = n.SchichtDatum;
        }
    }
    return e;
}

TDateTime TFlugbuchService::LoescheZeilen(const QList<TZeilenSchluessel>& aGelesen)
{
    const QSqlDatabase db = Priv().Connection();
    TSqlTransaction ta(db);
    TDateTime erster = 0;
    for (const TZeilenSchluessel& z : aGelesen)
        LoescheZeile(db, z, erster);
    ta.Commit();
    return erster;
}

// ---------------------------------------------------------------- an imported roster

bool TFlugbuchService::AbgleichFlug(const TFlugbuchitem& aFlug)
{
    return Priv().GleicheFlugAb(aFlug) > 0;
}

TUebernahmeErgebnis TFlugbuchService::UebernimmDienstplan(const TDienstplanUebernahme& aPlan)
{
    if (aPlan.Eintraege.empty()) {
        TUebernahmeErgebnis e;
        e.Gespeichert = true;
        return e;
    }
    return Schreibvorgang<TUebernahmeErgebnis>(
        OffeneDatenbank(), [&](TDataPriv& p, const QSqlDatabase& db, TUebernahmeErgebnis& e) -> TGeschrieben {
            e.Fehler = DoppelteZeile(aPlan);
            if (!e.Fehler.isEmpty())
                return std::nullopt;
            QList<QSqlRecord> geloescht;
            TDateTime erster = FlugbuchZeilen::LoescheAutomatische(db, aPlan.LoeschenVon, aPlan.LoeschenBis, &geloescht);
            QHash<QString, QString> vorher = GeloeschteBemerkungen(geloescht);
            TDataCrew* crew = TDataCrew::Instance();
            for (const TDienstplanEintrag& eintrag : aPlan.Eintraege) {
                const TFlugbuchitem& f = *eintrag.Flug;
                Frueher(erster, f.Plan()->UTCStart());
                const bool gespeichert = aPlan.Abgleich ? aPlan.Abgleich(f) : AbgleichFlug(f);
                if (!gespeichert) {
                    e.NichtGespeichert.push_back(&f);
                    continue;
                }
                // Deleted above, its row no longer tells the merge what the
                // crew member typed into it.
                if (const QString alt = vorher.take(Flugschluessel(f)); !alt.isEmpty())
                    p.UebernimmGetipptes(f, alt);
                Frueher(erster, AbgleichTag(f));
                if (eintrag.MitCrew) {
                    if (!crew)
                        throw ESqlError(QStringLiteral("Die Crew-Tabellen sind nicht geöffnet."));
                    SchreibeCrew(*crew, eintrag);
                }
            }
            VormerkenNeuaufbau(db, erster);
            return erster;
        });
}

TCrewlistenErgebnis TFlugbuchService::UebernimmCrewlisten(const std::vector<TCrewlisteEintrag>& aListen)
{
    return Schreibvorgang<TCrewlistenErgebnis>(
        OffeneDatenbank(), [&](TDataPriv&, const QSqlDatabase& db, TCrewlistenErgebnis& e) -> TGeschrieben {
            TDataCrew* crew = TDataCrew::Instance();
            if (!crew)
                throw ESqlError(QStringLiteral("Die Crew-Tabellen sind nicht geöffnet."));
            TDateTime erster = 0;
            for (const TCrewlisteEintrag& l : aListen) {
                const TDateTime tag = CrewlistenTag(db, l);
                crew->DeleteFlugcrew(l.FlugNr, l.Von, tag, false);
                crew->InsertFlugCrew(l.FlugNr, l.Von, tag, QString(), QString(), QString(), l.AC, 0, QString(), false);
                int position = 0;
                for (const TCrewEintrag& c : l.Crew) {
                    ++position;
                    crew->InsertCrew(c.PkNr, c.VorName, c.Name, c.Fkt, QString(), 0, 0, 0, 0);
                    crew->InsertFlugCrew(l.FlugNr, l.Von, tag, c.Fkt, c.PkNr, c.Von, c.Nach, position, QString(), false);
                }
                e.Tage.push_back(tag);
                Frueher(erster, tag);
            }
            VormerkenNeuaufbau(db, erster);
            return erster;
        });
}

// ---------------------------------------------------------------- figures of one flown leg

TLegDatenErgebnis TFlugbuchService::UebernimmLLEG(TLLEG& aLLEG)
{
    if (aLLEG.FlOUT < 0 || !aLLEG.isOK())
        return {};
    // The finder selects the profile of the leg's day; PrepareFlug needs it
    // (captain or not), the program's current profile stays as it was.
    return SchreibeLegDaten([&](TDataPriv& priv) { return aLLEG.PrepareFlug(priv.LLEGFinder()) ? aLLEG.Flug() : nullptr; });
}

TLegDatenErgebnis TFlugbuchService::SpeichereBuchung(const QString& aFlugNr, const QString& aVon, TDateTime aDatum,
                                                     const QString& aRawData)
{
    std::unique_ptr<TFlugbuchitem> f;
    return SchreibeLegDaten([&](TDataPriv& priv) {
        f = priv.LoadFlug(DateOf(aDatum), aFlugNr, aVon);
        if (f)
            f->SetBuchung(aRawData);
        return f.get();
    });
}

// ---------------------------------------------------------------- the crew of one leg

TSchreibErgebnis TFlugbuchService::SpeichereCrew(const TFlugbuchitem& aFlug, const QString& aAC,
                                                 const std::vector<TCrewEintrag>& aCrew)
{
    return Schreibvorgang<TSchreibErgebnis>(OffenMitCrew(), [&](TDataPriv&, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
        TDienstplanEintrag eintrag;
        TFlugbuchitem flug;
        flug.Assign(&aFlug);
        flug.AC = aAC;
        eintrag.Flug = &flug;
        eintrag.MitCrew = true;
        eintrag.Crew = aCrew;
        SchreibeCrew(*TDataCrew::Instance(), eintrag);
        const TDateTime tag = AbgleichTag(aFlug);
        VormerkenNeuaufbau(db, tag);
        return tag;
    });
}

TDateTime TFlugbuchService::LetztGeflogenAm(const QString& aPkNr, TDateTime aDatum)
{
    TDataCrew* crew = TDataCrew::Instance();
    if (!OffeneDatenbank() || !crew)
        return 0;
    return crew->LetztGeflogenAm(aPkNr, aDatum);
}

// ---------------------------------------------------------------- the roster chart

std::unique_ptr<TUmlaufList> TFlugbuchService::LadeEinsaetze(TDateTime aStart, TDateTime aEnde)
{
    Priv();
    return TEinsatzplan::AlleEinsaetzeVonBis(aStart, aEnde);
}

std::unique_ptr<TUmlaufFluege> TFlugbuchService::UmlaufFluege(const std::vector<const TUmlObj*>& aUmlaeufe)
{
    Priv();
    return std::make_unique<TUmlaufFluege>(aUmlaeufe);
}

namespace {

std::vector<TBeinKennung> BeineVon(const TBaseUmlObj& aUml)
{
    std::vector<TBeinKennung> beine;
    for (const TFlugbuchitem* f : *aUml.FlugList()->Items())
        if (!f->Layover)
            beine.push_back({f->Plan()->UTCStartdatum(), f->FlugNr(), f->Von});
    return beine;
}

// How many of aBeine the rotation holds.
int GemeinsameBeine(const TBaseUmlObj& aUml, const std::vector<TBeinKennung>& aBeine)
{
    int n = 0;
    for (const TBeinKennung& b : BeineVon(aUml))
        if (std::find(aBeine.begin(), aBeine.end(), b) != aBeine.end())
            ++n;
    return n;
}

}   // namespace

TEinsatzKennung TFlugbuchService::Kennung(const TBaseUmlObj& aUml)
{
    const TBasetimeObject* d = aUml.Datum();
    TEinsatzKennung k;
    // The key date as TUmlObj::SchluesselDatum gives it for a rotation of any kind.
    k.Schluessel = IsFreierTagLT(aUml.Typ, d->UTCStart(), d->UTCEnde()) ? d->LTStartdatum() : d->UTCStartdatum();
    k.Startzeit = d->UTCStartzeit();
    k.Typ = aUml.Typ;
    k.Start = d->UTCStart();
    k.Ende = d->UTCEnde();
    k.ErsterTag = d->LTStartdatum();
    if (k.Start > 0)
        k.Beine = BeineVon(aUml);
    return k;
}

std::unique_ptr<TUmlObj> TFlugbuchService::FindeEinsatz(const TEinsatzKennung& aKennung)
{
    if (aKennung.Start <= 0 || !IstOffen())
        return nullptr;
    auto uml = std::make_unique<TUmlObj>(aKennung.Schluessel, aKennung.Startzeit, 2);
    if (uml->Datum()->UTCStart() > 0 && uml->Typ == aKennung.Typ)
        return uml;
    // Its start moved: its first leg was cancelled or a leg came before it.
    // The rebuild may have numbered it anew (an imported roster's legs come
    // without number), so it is found by what the crew member sees of it:
    // its legs, or else its first duty day.
    const auto liste = TEinsatzplan::AlleEinsaetzeVonBis(DateOf(aKennung.Start) - 1, DateOf(aKennung.Ende) + 2);
    const TUmlObj* gefunden = nullptr;
    int meiste = 0;
    for (int i = 0; i < liste->Count(); ++i) {
        const TUmlObj* u = liste->GetUml(i);
        if (u->Typ != aKennung.Typ)
            continue;
        const int beine = GemeinsameBeine(*u, aKennung.Beine);
        if (beine > meiste) {
            gefunden = u;
            meiste = beine;
        }
    }
    for (int i = 0; !gefunden && i < liste->Count(); ++i) {
        const TUmlObj* u = liste->GetUml(i);
        if (u->Typ == aKennung.Typ && u->Datum()->LTStartdatum() <= aKennung.ErsterTag
            && aKennung.ErsterTag <= u->Datum()->LTEnddatum())
            gefunden = u;
    }
    if (!gefunden)
        return nullptr;
    return std::make_unique<TUmlObj>(gefunden->SchluesselDatum(), gefunden->Datum()->UTCStartzeit(), 2);
}

int TFlugbuchService::Anspruch(TDateTime aDate)
{
    return TEinsatzplan::GetAnspruch(aDate);
}

std::vector<int> TFlugbuchService::Ansprueche(TDateTime aVon, int aAnzahl)
{
    return TEinsatzplan::GetAnsprueche(aVon, aAnzahl);
}

int TFlugbuchService::FreieTage(TDateTime aDate)
{
    Priv();
    return TEinsatzplan::GetFreieTage(aDate);
}

double TFlugbuchService::BZWMonat(TDateTime aDate)
{
    Priv();
    return TEinsatzplan::GetBZW(aDate);
}

TSchreibErgebnis TFlugbuchService::LoescheEinsatz(TUmlObj& aUml)
{
    return Schreibvorgang<TSchreibErgebnis>(OffeneDatenbank(), [&](TDataPriv&, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
        if (!aUml.Loeschen())
            throw EModelException(QStringLiteral("Der Umlauf konnte nicht gelöscht werden."));
        const TDateTime tag = DateOf(aUml.Datum()->UTCStart());
        VormerkenNeuaufbau(db, tag);
        return tag;
    });
}

// ---------------------------------------------------------------- whole legs

std::vector<TFlugbuchZeile> TFlugbuchService::AlleZeilen()
{
    TDataPriv& priv = Priv();
    TProfilStatusScope profil;
    TSqlQuery q(priv.Connection(), QStringLiteral("select * from flugdat order by Tag,leg"));
    q.Exec();
    const TFlugdatLeser leser(priv, q);
    const int tag = leser.Spalte(QStringLiteral("Tag"));
    std::vector<TFlugbuchZeile> result;
    while (q.Next())
        result.push_back({leser.Lies(), DateOf(SqlStorage::ToDateTime(q.Value(tag)))});
    return result;
}

std::vector<TFlugbuchZeile> TFlugbuchService::DruckZeilen(TDateTime aBis, bool aFluege, bool aSimulator, bool aAndere)
{
    TDataPriv& priv = Priv();
    TProfilStatusScope profil;
    // A leg takes its type from the stored value rounded. The statement
    // passes over only rows whose value is stored as a whole number of a
    // type not chosen; any other value is decided below as the leg would
    // read it.
    QList<int> typen;
    if (aAndere) {
        if (!aFluege)
            typen << etEinsatz;
        if (!aSimulator)
            typen << etSimulator;
    } else {
        if (aFluege)
            typen << etEinsatz;
        if (aSimulator)
            typen << etSimulator;
    }
    QStringList platz;
    for (int i = 0; i < typen.size(); ++i)
        platz << QStringLiteral(":ptyp%1").arg(i);
    QString typWahl;
    if (aAndere)
        typWahl = typen.isEmpty() ? QString() : QStringLiteral(" and (typeof(Typ) <> 'integer' or Typ not in (%1))").arg(platz.join(QStringLiteral(", ")));
    else
        typWahl = typen.isEmpty() ? QStringLiteral(" and (typeof(Typ) <> 'integer')")
                                  : QStringLiteral(" and (typeof(Typ) <> 'integer' or Typ in (%1))").arg(platz.join(QStringLiteral(", ")));
    // The bound is the day after the last one wanted, so that a day stored
    // with a time ("2019-12-31 00:00:00") still falls inside; a row without
    // a day is read as AlleZeilen reads it.
    TSqlQuery q(priv.Connection(), QStringLiteral("select * from flugdat where ((Tag < :pgrenze) or (Tag is null))")
                                       + typWahl + QStringLiteral(" order by Tag,leg"));
    q.Bind(QStringLiteral("pgrenze"), SqlStorage::Datum(DateOf(aBis) + 2));
    for (int i = 0; i < typen.size(); ++i)
        q.Bind(platz.at(i), typen.at(i));
    q.ForwardOnly().Exec();
    const TFlugdatLeser leser(priv, q);
    const int tag = leser.Spalte(QStringLiteral("Tag"));
    const int typ = leser.Spalte(QStringLiteral("Typ"));
    std::vector<TFlugbuchZeile> result;
    while (q.Next()) {
        const int t = typ < 0 ? 0 : qRound(q.Value(typ).toDouble());
        if (!(t == etEinsatz ? aFluege : t == etSimulator ? aSimulator : aAndere))
            continue;
        result.push_back({leser.Lies(), DateOf(SqlStorage::ToDateTime(q.Value(tag)))});
    }
    return result;
}

void TFlugbuchService::StatistikFluege(
    const std::function<bool(const TFlugbuchitem* aVorher, const TFlugbuchitem& aFlug, int aLauf, int aGes)>& aLeg)
{
    TDataPriv& priv = PrivAufDiesemThread();
    TProfilStatusScope profil;
    const QSqlDatabase db = priv.Connection();
    // One read transaction: the count and the rows see the same logbook.
    TSqlTransaction ta(db);
    const QString wo = QStringLiteral(" from flugdat where Typ = 1 or Typ = 3 or Typ = 14");
    TSqlQuery n(db, QStringLiteral("select count(*)") + wo);
    n.Exec();
    const int ges = n.Next() ? n.Value(0).toInt() : 0;
    // Day and leg order: the dates of a leg are corrected against the leg
    // flown before it, which the table's own order does not give.
    TSqlQuery q(db, QStringLiteral("select *") + wo + QStringLiteral(" order by Tag, Leg"));
    q.ForwardOnly().Exec();
    const TFlugdatLeser leser(priv, q);
    std::unique_ptr<TFlugbuchitem> vorher;
    int lauf = 0;
    while (q.Next()) {
        std::unique_ptr<TFlugbuchitem> flug = leser.Lies();
        flug->KorrigiereDatum(vorher.get());
        if (!aLeg(vorher.get(), *flug, lauf, ges))
            break;
        ++lauf;
        vorher = std::move(flug);
    }
}

std::vector<TRoute> TFlugbuchService::Routen()
{
    TDataPriv& priv = PrivAufDiesemThread();
    // Deadheads are stored as "N"/"J" by old logbooks and as 0/1 by the
    // program: both spellings of "no" count, and they make one route.
    TSqlQuery q(priv.Connection(), {QStringLiteral("select Von, Nach, count(*) as Anzahl from flugdat"),
                                    QStringLiteral("where (Von <> Nach) and ((DH = :nein) or (DH = 0))"),
                                    QStringLiteral("group by Von, Nach order by Anzahl desc, Von, Nach")});
    q.Bind(QStringLiteral(":nein"), QStringLiteral("N"));
    q.ForwardOnly().Exec();
    std::vector<TRoute> routen;
    while (q.Next())
        routen.push_back({q.Value(0).toString(), q.Value(1).toString(), q.Value(2).toInt()});
    return routen;
}

QStringList TFlugbuchService::StatistikMuster()
{
    TDataPriv& priv = PrivAufDiesemThread();
    const auto lies = [&priv] {
        TSqlQuery q(priv.Connection(),
                    QStringLiteral("select distinct Muster from flugdat where (Typ = 1 or Typ = 3) "
                                   "and (DH = :nein or DH = 0) order by Muster"));
        q.Bind(QStringLiteral(":nein"), QStringLiteral("N"));
        q.Exec();
        QStringList muster;
        while (q.Next())
            muster << q.Value(0).toString();
        return muster;
    };
    QStringList muster = lies();
    if (muster.isEmpty()) {
        CheckMuster(false);
        muster = lies();
    }
    return muster;
}

TSchreibErgebnis TFlugbuchService::SpeichereFluege(const std::vector<TDienstplanEintrag>& aFluege)
{
    const TFlugbuchitem* aktuell = nullptr;
    TSchreibErgebnis e = Schreibvorgang<TSchreibErgebnis>(
        OffeneDatenbank(), [&](TDataPriv&, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
            TDateTime erster = 0;
            TDataCrew* crew = TDataCrew::Instance();
            TFlugSchreiber schreiber(db);
            for (const TDienstplanEintrag& eintrag : aFluege) {
                aktuell = eintrag.Flug;
                const TDateTime tag = schreiber.Schreibe(*eintrag.Flug);
                if (tag <= 0)
                    throw ESqlError(QStringLiteral("Der Flug hat keine Nummer im Tag."));
                Frueher(erster, tag);
                Frueher(erster, eintrag.Flug->Plan()->UTCStart());
                if (eintrag.MitCrew) {
                    if (!crew)
                        throw ESqlError(QStringLiteral("Die Crew-Tabellen sind nicht geöffnet."));
                    SchreibeCrew(*crew, eintrag);
                }
            }
            aktuell = nullptr;
            VormerkenNeuaufbau(db, erster);
            return erster;
        });
    // A failure while a flight was written names the flight.
    if (aktuell)
        e.Fehler = QStringLiteral("Flug : ") + Beschreibung(*aktuell) + QStringLiteral(": ") + e.Fehler;
    return e;
}

void TFlugbuchService::PruefeMuster(bool aProgress)
{
    Priv();
    CheckMuster(aProgress);
}

// ---------------------------------------------------------------- crew lists

bool TFlugbuchService::FindeFlug(TDateTime& aDatum, const QString& aFlugNr, const QString& aVon, const QString& aNach)
{
    Priv();
    TDataCrew* crew = TDataCrew::Instance();
    if (!crew)
        throw ESqlError(QStringLiteral("Die Crew-Tabellen sind nicht geöffnet."));
    TProfilStatusScope profil;
    return crew->RichtigerFlug(aDatum, aFlugNr, aVon, aNach);
}

QString TFlugbuchService::SimOrt(const QString& aFlugNr, TDateTime aDatum)
{
    return Priv().GetSimOrt(aFlugNr, aDatum);
}

TSchreibErgebnis TFlugbuchService::SchreibeCrewlisten(const std::vector<TCrewlisteFlug>& aFluege)
{
    return Schreibvorgang<TSchreibErgebnis>(OffenMitCrew(), [&](TDataPriv&, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
        TDataCrew* crew = TDataCrew::Instance();
        TDateTime erster = 0;
        for (const TCrewlisteFlug& f : aFluege) {
            crew->DeleteFlugcrew(f.FlugNr, f.Start, f.Datum, false);
            Frueher(erster, f.Datum);
            if (f.NurLoeschen)
                continue;
            crew->InsertFlugCrew(f.FlugNr, f.Start, f.Datum, QString(), QString(), f.Strecke, f.AC, 0, QString(), false);
            int position = 0;
            for (const TCrewEintrag& c : f.Crew) {
                if (c.PkNr.isEmpty())
                    continue;
                ++position;
                crew->InsertCrew(c.PkNr, c.VorName, c.Name, c.Fkt, QString(), 0, 0, 0, 0);
                crew->InsertFlugCrew(f.FlugNr, f.Start, f.Datum, c.Fkt, c.PkNr, c.Von, c.Nach, position, c.Platz, false);
            }
        }
        VormerkenNeuaufbau(db, erster);
        return erster;
    });
}

TSchreibErgebnis TFlugbuchService::SpeichereSenListe(const std::vector<TSenEintrag>& aListe, TSenLoeschen aLoeschen)
{
    // Column names go into the statement text, so only the crew table's own.
    static const QStringList spalten{"Vorname", "Name", "SenRang", "Fkt", "Flotte", "Firma", "Kurs",
                                     "Geburtstag", "SenDatum1", "SenDatum2"};
    static const QStringList datumSpalten{"Geburtstag", "SenDatum1", "SenDatum2"};
    return Schreibvorgang<TSchreibErgebnis>(OffeneDatenbank(), [&](TDataPriv&, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
        if (aLoeschen == TSenLoeschen::Cockpit)
            SqlExec(db, QStringLiteral("update crew set SenRang = NULL, SenDatum1 = NULL, SenDatum2 = NULL where SenRang > 0"));
        else if (aLoeschen == TSenLoeschen::Kabine)
            SqlExec(db, QStringLiteral("update crew set SenRang = NULL, Flotte = NULL, Geburtstag = NULL, SenDatum1 = NULL, "
                                       "SenDatum2 = NULL, Firma = NULL, Kurs = NULL where SenRang < 0"));
        for (const TSenEintrag& m : aListe) {
            const QString pkNr = m.PkNr.trimmed().toUpper();
            if (pkNr.isEmpty())
                continue;
            TSqlQuery such(db, QStringLiteral("select PkNr from crew where PkNr = :pPkNr"));
            such.Bind(QStringLiteral("pPkNr"), pkNr);
            such.Exec();
            if (!such.Next()) {
                TSqlQuery neu(db, QStringLiteral("insert into crew (PkNr) values (:pPkNr)"));
                neu.Bind(QStringLiteral("pPkNr"), pkNr);
                neu.Exec();
            }
            for (const auto& [spalte, wert] : m.Spalten) {
                if (!spalten.contains(spalte))
                    throw ESqlError(QStringLiteral("Unbekannte Spalte %1 der Crew-Tabelle.").arg(spalte));
                QVariant v = wert;
                if (datumSpalten.contains(spalte))
                    v = wert.toDouble() > 0 ? SqlStorage::Datum(wert.toDouble()) : QVariant();
                TSqlQuery w(db, QStringLiteral("update crew set %1 = :pWert where PkNr = :pPkNr").arg(spalte));
                w.Bind(QStringLiteral("pWert"), v).Bind(QStringLiteral("pPkNr"), pkNr);
                w.Exec();
            }
        }
        return 0;
    });
}

TLegDatenErgebnis TFlugbuchService::SpeichereDelay(const QString& aFlugNr, TDateTime aDatum, const QString& aDelay)
{
    std::unique_ptr<TFlugbuchitem> f;
    return SchreibeLegDaten([&](TDataPriv& priv) {
        f = priv.LoadFlug(DateOf(aDatum), aFlugNr, QString());
        if (f)
            f->SetDelay(aDelay);
        return f.get();
    });
}

// ---------------------------------------------------------------- the rebuild after a write

bool TFlugbuchService::HatZeilen()
{
    TDataPriv* priv = OffeneDatenbank();
    if (!priv)
        return false;
    TSqlQuery q(priv->Connection(), QStringLiteral("select exists (select 1 from flugdat)"));
    q.Exec();
    return q.Next() && q.Value(0).toInt() == 1;
}

TDateTime TFlugbuchService::OffenerNeuaufbau()
{
    TDataPriv* priv = OffeneDatenbank();
    if (!priv)
        return 0;
    try {
        return GespeicherterNeuaufbau(priv->Connection());
    } catch (const EQuarnException&) {
        return 0;
    }
}

bool TFlugbuchService::Neuaufbau(bool aSilent, TDateTime aAb)
{
    if (VorNeuaufbauHook())
        VorNeuaufbauHook()();
    TDateTime ab = OffenerNeuaufbau();
    Frueher(ab, aAb);
    Frueher(ab, Aktuell().LastModified());
    if (ab <= 0)
        return true;
    // A rebuild already under way (a save from one of its listeners) is not
    // started again; the day stays stored for the next one.
    if (RebuildLaeuft())
        return true;
    return RebuildEinsaetze(aSilent, ab);
}

void TFlugbuchService::NeuaufbauErledigt(TDateTime aStart)
{
    RebuildErledigt(aStart);
}

void TFlugbuchService::NeuaufbauVormerken(TDateTime aTag)
{
    // Day 1 is the earliest a stored day can be; RebuildStart gives a day
    // before day 0 for it, which is a rebuild of everything.
    VormerkenNeuaufbau(Priv().Connection(), aTag > 0 ? aTag : 1);
}

void TFlugbuchService::SetVorNeuaufbauHook(std::function<void()> aHook)
{
    VorNeuaufbauHook() = std::move(aHook);
}

// ---------------------------------------------------------------- the flight search

namespace {

// SQLite's LIKE ignores the case of ASCII letters only. The statement looks
// for a text with every other letter as a wildcard for one character (and
// "%" and "_" typed are wildcards there too); the rows found are then
// compared with the text itself, letter case aside for every letter.
QString Teil(const QString& text)
{
    QString t;
    t.reserve(text.size() + 2);
    t += QLatin1Char('%');
    for (const QChar c : text)
        t += c.unicode() < 0x80 ? c : QLatin1Char('_');
    t += QLatin1Char('%');
    return t;
}

bool Enthaelt(const QString& wert, const QString& gesucht)
{
    return wert.contains(gesucht, Qt::CaseInsensitive);
}

}   // namespace

QString TFlugbuchService::NormalisiereFlugNr(const QString& aText, const QString& aAirlineCode)
{
    QString t = aText;
    if (!t.isEmpty() && t.at(0).isDigit())
        t = t.rightJustified(3, QLatin1Char('0'));
    if (t.size() == 4 && t.at(0) == QLatin1Char('0'))
        t.remove(0, 1);
    if (!t.isEmpty() && t.at(0).isDigit())
        t.prepend(aAirlineCode);
    return t;
}

TSuchAbfrage TFlugbuchService::SuchAbfrage(const TFlugSuche& s)
{
    TSuchAbfrage a;
    QStringList& z = a.Zeilen;
    bool ersteBedingung = true;
    auto bedingung = [&](std::initializer_list<QString> zeilen) {
        if (!ersteBedingung)
            z << QStringLiteral("AND ");
        ersteBedingung = false;
        for (const QString& zeile : zeilen)
            z << zeile;
    };
    auto parameter = [&](const char* name, const QString& wert) {
        a.Parameter.append({QString::fromLatin1(name), QVariant(wert)});
    };

    if (!s.CrewName.isEmpty()) {
        z << QStringLiteral("SELECT d.Name, d.Vorname, d.PkNr AS CrewPkNr, D2.Tag, D2.Leg, D2.UmlNr, D2.Bez,D2.Flugnr, "
                            "D2.Von, D2.Nach, D2.Ab, D2.An, D2.IstAb, D2.IstAn,D2.DH, D2.Muster, D2.KZ, D2.Gelandet, "
                            "D2.LVO, D2.Spesen,D2.Typ, D2.Bemerkung, D2.PIC")
          << QStringLiteral("FROM crew d, flugcrew d1, flugdat D2") << QStringLiteral("WHERE")
          << QStringLiteral("((d.Name LIKE :Crew1)") << QStringLiteral(" OR(d.Vorname LIKE :Crew1)")
          << QStringLiteral(" OR(d.PkNr LIKE :Crew1))") << QStringLiteral("AND (d1.PkNr = d.PkNr)")
          << QStringLiteral("AND (D2.Tag = d1.Datum)") << QStringLiteral("AND (D2.Flugnr = d1.FlugNr)");
        ersteBedingung = false;
        parameter("Crew1", Teil(s.CrewName));
    } else {
        z << QStringLiteral("SELECT * FROM flugdat d2") << QStringLiteral("WHERE");
    }
    if (!s.FlugNr.isEmpty()) {
        bedingung({QStringLiteral("((D2.FlugNr = :PFlugNr)"), QStringLiteral("  OR (D2.FlugNr LIKE :P2FlugNr))")});
        parameter("PFlugNr", NormalisiereFlugNr(s.FlugNr, s.AirlineCode));
        parameter("P2FlugNr", Teil(s.FlugNr));
    }
    if (!s.Von.isEmpty()) {
        bedingung({QStringLiteral("(D2.Von = :PVon)")});
        parameter("PVon", s.Von);
    }
    if (!s.Nach.isEmpty()) {
        bedingung({QStringLiteral("(D2.Nach = :PNach)")});
        parameter("PNach", s.Nach);
    }
    if (!s.KZ.isEmpty()) {
        bedingung({QStringLiteral("(UPPER(D2.KZ) LIKE :PKZ)")});
        parameter("PKZ", Teil(s.KZ));
    }
    if (!s.Muster.isEmpty()) {
        bedingung({QStringLiteral("(UPPER(D2.MUSTER) LIKE :PMUSTER)")});
        parameter("PMUSTER", Teil(s.Muster));
    }
    // The mark is stored as 1; older files hold "Y" or "True".
    if (s.DH)
        bedingung({QStringLiteral("((D2.DH = 1) OR (UPPER(D2.DH) IN ('Y', 'TRUE')))")});
    if (s.LeereMuster) {
        bedingung({QStringLiteral("(D2.MUSTER = '') and (D2.Typ = :PTyp)")});
        a.Parameter.append({QStringLiteral("PTyp"), QVariant(int(etEinsatz))});
    }
    if (z.size() == 2)
        z.removeLast();   // no condition: all legs
    if (!s.CrewName.isEmpty())
        z << QStringLiteral("ORDER BY d2.Tag, D2.Leg");
    return a;
}

std::vector<TSuchTreffer> TFlugbuchService::SucheFluege(const TFlugSuche& s)
{
    TDataPriv& priv = Priv();
    const TSuchAbfrage abfrage = SuchAbfrage(s);
    TSqlQuery q(priv.Connection(), abfrage.Sql());
    for (const auto& p : abfrage.Parameter)
        q.Bind(p.first, p.second);
    q.Exec();

    const bool mitCrew = !s.CrewName.isEmpty();
    std::vector<TSuchTreffer> result;
    // Reading a leg may select the profile of its day; the program's
    // current profile stays as it was.
    TProfilStatusScope profil;
    while (q.Next()) {
        const QSqlRecord r = q.Record();
        if (mitCrew
            && !(Enthaelt(r.value(QStringLiteral("Name")).toString(), s.CrewName)
                 || Enthaelt(r.value(QStringLiteral("Vorname")).toString(), s.CrewName)
                 || Enthaelt(r.value(QStringLiteral("CrewPkNr")).toString(), s.CrewName)))
            continue;
        std::unique_ptr<TFlugbuchitem> leg = priv.ReadFlug(r);
        if (!s.FlugNr.isEmpty() && leg->FlugNr() != NormalisiereFlugNr(s.FlugNr, s.AirlineCode)
            && !Enthaelt(leg->FlugNr(), s.FlugNr))
            continue;
        if (!s.KZ.isEmpty() && !Enthaelt(r.value(QStringLiteral("KZ")).toString(), s.KZ))
            continue;
        if (!s.Muster.isEmpty() && !Enthaelt(r.value(QStringLiteral("Muster")).toString(), s.Muster))
            continue;
        if (!s.Bemerkung.isEmpty() && !leg->Bemerkung.contains(s.Bemerkung, Qt::CaseInsensitive))
            continue;
        TSuchTreffer t;
        if (mitCrew)
            t.CRName = r.value(QStringLiteral("Vorname")).toString() + QLatin1Char(' ')
                + r.value(QStringLiteral("Name")).toString();
        t.Flug = std::move(leg);
        result.push_back(std::move(t));
    }
    return result;
}

// ---------------------------------------------------------------- events and birthdays

std::vector<TEreignisZeile> TFlugbuchService::LadeTyp(int aTyp)
{
    TDataPriv& priv = Priv();
    TProfilStatusScope profil;
    std::vector<TEreignisZeile> zeilen;
    TSqlQuery q(priv.Connection(), {QStringLiteral("SELECT * FROM flugdat"), QStringLiteral("WHERE (Typ = :ptyp)"),
                                    QStringLiteral("ORDER BY Tag, Leg")});
    q.Bind(QStringLiteral("ptyp"), aTyp);
    q.Exec();
    const TFlugdatLeser leser(priv, q);
    const int tag = leser.Spalte(QStringLiteral("Tag"));
    const int leg = leser.Spalte(QStringLiteral("Leg"));
    while (q.Next()) {
        TEreignisZeile z;
        z.Flug = leser.Lies();
        z.Flug->KorrigiereDatum(nullptr);
        z.Schluessel.Tag = q.Value(tag);
        z.Schluessel.Leg = q.Value(leg);
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

TSchreibErgebnis TFlugbuchService::SpeichereEreignisse(const std::vector<TFlugbuchitem*>& aNeu,
                                                        const QList<TZeilenSchluessel>& aLoeschen)
{
    TDataPriv* priv = OffeneDatenbank();
    std::vector<std::pair<int, TDateTime>> vorher;
    for (const TFlugbuchitem* leg : aNeu)
        vorher.emplace_back(leg->Leg, leg->SchichtDatum);
    const TSchreibErgebnis e = Schreibvorgang<TSchreibErgebnis>(
        priv, [&](TDataPriv& p, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
            TDateTime erster = 0;
            for (const TZeilenSchluessel& z : aLoeschen)
                LoescheZeile(db, z, erster);
            for (TFlugbuchitem* leg : aNeu) {
                p.GetSetTagLeg(*leg);
                Frueher(erster, p.SchreibeFlug(*leg));
            }
            VormerkenNeuaufbau(db, erster);
            return erster;
        });
    if (priv && !e.Gespeichert) {
        for (size_t i = 0; i < aNeu.size(); ++i) {
            aNeu[i]->Leg = vorher[i].first;
            aNeu[i]->SchichtDatum = vorher[i].second;
        }
    }
    return e;
}

std::vector<TGeburtstagEintrag> TFlugbuchService::LadeGeburtstage()
{
    std::vector<TGeburtstagEintrag> liste;
    TSqlQuery q(Priv().Connection(), QStringLiteral("select Tag, Jahr, Name from geburtstag order by Tag, Name"));
    q.Exec();
    while (q.Next())
        liste.push_back({q.Value(0).toString(), q.Value(1).toInt(), q.Value(2).toString()});
    return liste;
}

TSchreibErgebnis TFlugbuchService::SpeichereGeburtstage(const std::vector<TGeburtstagEintrag>& aNeu,
                                                         const std::vector<TGeburtstagEintrag>& aLoeschen)
{
    return Schreibvorgang<TSchreibErgebnis>(OffeneDatenbank(), [&](TDataPriv&, const QSqlDatabase& db, TSchreibErgebnis&) -> TGeschrieben {
        for (const TGeburtstagEintrag& g : aLoeschen) {
            TSqlQuery q(db, {QStringLiteral("Delete from Geburtstag"),
                             QStringLiteral("where (Tag = :ptag) and (Jahr = :pjahr) and (Name = :pname)")});
            q.Bind(QStringLiteral("ptag"), g.Tag).Bind(QStringLiteral("pjahr"), g.Jahr).Bind(QStringLiteral("pname"), g.Name);
            q.Exec();
        }
        for (const TGeburtstagEintrag& g : aNeu) {
            TSqlQuery q(db, QStringLiteral("insert or ignore into geburtstag (Tag, Jahr, Name) values (:ptag, :pjahr, :pname)"));
            q.Bind(QStringLiteral("ptag"), g.Tag).Bind(QStringLiteral("pjahr"), g.Jahr).Bind(QStringLiteral("pname"), g.Name);
            q.Exec();
        }
        return 0;
    });
}

// ---------------------------------------------------------------- where the crew member stays

std::vector<TNachtstopp> TFlugbuchService::Nachtstopps(TDateTime aVon, TDateTime aBis)
{
    QList<QSqlRecord> umlaeufe;
    {
        TSqlQuery q(Priv().Connection(), {QStringLiteral("select * from flugbuch"),
                                          QStringLiteral("where (startdatum > :pstart) and (startdatum < :pende) and (typ=1)"),
                                          QStringLiteral("order by startdatum")});
        q.Bind(QStringLiteral("pstart"), SqlStorage::Datum(aVon)).Bind(QStringLiteral("pende"), SqlStorage::Datum(aBis));
        q.Exec();
        while (q.Next())
            umlaeufe << q.Record();
    }
    TProfilStatusScope profil;
    std::vector<TNachtstopp> tage;
    for (const QSqlRecord& r : std::as_const(umlaeufe)) {
        const TUmlObj uml(r, 2);
        for (const TBaseSchicht* tag : *uml.SchichtList()->Items())
            tage.push_back({DateOf(tag->Datum()->LTStartdatum()), tag->Nightstop()});
    }
    return tage;
}
