#include "import/ImportEinsatzplan.h"

#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcImportEinsatzplan, "quarn.import.einsatzplan")

namespace {

qint64 Ms(TDateTime t)
{
    return DurationToMSecs(t);
}

} // namespace

QString DienstSchluessel(const TFlugbuchitem& item)
{
    const QChar t(u'\x1f');
    return QString::number(Ms(DateOf(item.SchichtDatum))) + t + QString::number(item.Typ) + t + item.FlugNr() + t
         + item.Von + t + item.Nach + t + QString::number(Ms(item.Plan()->UTCStart())) + t
         + QString::number(Ms(item.Plan()->UTCEnde()));
}

void NotizenUebernehmen(TFlugbuchitem& behalten, const TFlugbuchitem& doppelt)
{
    if (behalten.CheckIn().isEmpty() && !doppelt.CheckIn().isEmpty())
        behalten.SetCheckIn(doppelt.CheckIn());
    if (behalten.CheckOut().isEmpty() && !doppelt.CheckOut().isEmpty())
        behalten.SetCheckOut(doppelt.CheckOut());
    if (behalten.Hotel().isEmpty() && !doppelt.Hotel().isEmpty())
        behalten.SetHotel(doppelt.Hotel());
}

TImportEinsatzplan::TImportEinsatzplan() = default;

TImportEinsatzplan::~TImportEinsatzplan() = default;

TImpFlug* TImportEinsatzplan::Add(std::unique_ptr<TImpFlug> item)
{
    FImpFlights.push_back(std::move(item));
    return FImpFlights.back().get();
}

bool TImportEinsatzplan::Abgleichen(const TImpFlug& item)
{
    return TFlugbuchService::AbgleichFlug(item);
}

void TImportEinsatzplan::Sortieren()
{
    // Stable, so that two items of one start keep the order of the source
    // and a second import of the same roster numbers them the same way.
    std::stable_sort(FImpFlights.begin(), FImpFlights.end(), [](const auto& a, const auto& b) {
        return Ms(a->Plan()->UTCStart()) < Ms(b->Plan()->UTCStart());
    });
}

void TImportEinsatzplan::GeflogeneZeitenUebernehmen()
{
    const auto gespeichert = TFlugbuchService::FluegeVonBis(FVonBis.UTCStartdatum(), FVonBis.UTCEnddatum(), false);
    const TDateTime heute = Clock::Date();
    for (int i = 0; i < gespeichert->Count(); ++i) {
        const TFlugbuchitem* alt = gespeichert->GetFlug(i);
        if (alt->Typ != etEinsatz || DateOf(alt->SchichtDatum) >= heute)
            continue;
        for (const auto& item : FImpFlights) {
            if (DateOf(item->SchichtDatum) > DateOf(alt->SchichtDatum))
                break;
            if (DateOf(item->SchichtDatum) < DateOf(alt->SchichtDatum))
                continue;
            if (item->FlugNr() == alt->FlugNr() && item->Von == alt->Von) {
                item->Plan()->SetUTCStart(alt->Plan()->UTCStart());
                item->Plan()->SetUTCEnde(alt->Plan()->UTCEnde());
                break;
            }
        }
    }
}

void TImportEinsatzplan::DatumKorrigieren()
{
    // Each leg against the leg before it. A whole day is none: starting at
    // local midnight it may lie between the two legs of a night, and the
    // return would join its day instead of its own duty.
    const TImpFlug* vorher = nullptr;
    std::vector<TFlugbuchitem*> folge;
    for (const auto& item : FImpFlights) {
        folge.push_back(item.get());
        if (IsFreiTyp(item->Typ))
            continue;
        if (GanztagsEintrag(*item)) {
            item->KorrigiereDatum(nullptr);
            continue;
        }
        item->KorrigiereDatum(vorher);
        vorher = item.get();
    }
    NummeriereLegs(folge);
}

bool TImportEinsatzplan::Speichern(TImportErgebnis& aErgebnis)
{
    if (FImpFlights.empty())
        return true;

    // A duty the roster names twice is one duty, not two legs.
    OhneDoppelteDienste(FImpFlights);
    Sortieren();
    FVonBis.SetUTCStartdatum(DateOf(FImpFlights.front()->SchichtDatum));
    FVonBis.SetUTCEnddatum(DateOf(FImpFlights.back()->SchichtDatum));

    QString fehler;
    try {
        // The stored legs are read before anything is deleted: the planned
        // times of flown legs come from them.
        GeflogeneZeitenUebernehmen();
        DatumKorrigieren();

        TDienstplanUebernahme plan;
        plan.LoeschenVon = FVonBis.UTCStartdatum();
        plan.LoeschenBis = FVonBis.UTCEnddatum();
        for (const auto& item : FImpFlights)
            plan.Eintraege.push_back({item.get(), false, {}});
        plan.Abgleich = [this](const TFlugbuchitem& f) { return Abgleichen(static_cast<const TImpFlug&>(f)); };
        const TUebernahmeErgebnis e = TFlugbuchService::UebernimmDienstplan(plan);
        if (!e.Gespeichert)
            fehler = e.Fehler;
        for (const TFlugbuchitem* f : e.NichtGespeichert)
            qCInfo(lcImportEinsatzplan) << "ohne Zeile:" << f->FlugNr() << f->SchichtDatum;
    } catch (const std::exception& e) {
        fehler = QString::fromUtf8(e.what());
    }
    if (!fehler.isEmpty()) {
        qCWarning(lcImportEinsatzplan) << "Dienstplan nicht gespeichert:" << fehler;
        aErgebnis.Melde(QStringLiteral("Der Dienstplan wurde nicht gespeichert, das Flugbuch ist unverändert.\n") + fehler,
                        QStringLiteral("Import"));
        return false;
    }
    // Stored: the rotations follow. Should this fail, the day stays noted
    // and the next rebuild (at the latest the next start) does it.
    try {
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        aErgebnis.Melde(e.Message(), QStringLiteral("Import"));
    }
    return true;
}

bool TImportEinsatzplan::Save()
{
    TImportErgebnis ergebnis;
    const bool ok = Speichern(ergebnis);
    ZeigeMeldungen(ergebnis);
    return ok;
}
