#include "import/ImportEinsatzplan.h"

#include "import/RosterRebuild.h"

#include "core/Aktuell.h"
#include "core/DateTime.h"
#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"
#include "core/SqlTransaction.h"
#include "model/DataPriv.h"
#include "model/Einsatzplan.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcImportEinsatzplan, "quarn.import.einsatzplan")

namespace {

qint64 Ms(TDateTime t)
{
    return DurationToMSecs(t);
}

} // namespace

TImportEinsatzplan::TImportEinsatzplan() = default;

TImportEinsatzplan::~TImportEinsatzplan() = default;

TImpFlug* TImportEinsatzplan::Add(std::unique_ptr<TImpFlug> item)
{
    FImpFlights.push_back(std::move(item));
    return FImpFlights.back().get();
}

bool TImportEinsatzplan::Abgleichen(const TImpFlug& item)
{
    return DataPriv()->AbgleichFlug(item);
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
    const auto gespeichert = TEinsatzplan::AlleFluegeVonBis(FVonBis.UTCStartdatum(), FVonBis.UTCEnddatum(), false);
    const TDateTime heute = Clock::Date();
    for (int i = 0; i < gespeichert->Count(); ++i) {
        const TFlugbuchitem* alt = gespeichert->GetFlug(i);
        if (alt->Typ != 1 || DateOf(alt->SchichtDatum) >= heute)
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
    const TImpFlug* vorher = nullptr;
    for (const auto& item : FImpFlights) {
        if (!IsFreiTyp(item->Typ))
            item->KorrigiereDatum(vorher);
        vorher = item.get();
    }
}

bool TImportEinsatzplan::Save()
{
    if (FImpFlights.empty())
        return true;

    Sortieren();
    FVonBis.SetUTCStartdatum(DateOf(FImpFlights.front()->SchichtDatum));
    FVonBis.SetUTCEnddatum(DateOf(FImpFlights.back()->SchichtDatum));

    const TDateTime vorherGeaendert = Aktuell().LastModified();
    try {
        // The stored legs are read before anything is deleted: the planned
        // times of flown legs come from them.
        GeflogeneZeitenUebernehmen();
        DatumKorrigieren();

        TSqlTransaction ta(DataPriv()->Connection());
        if (!TEinsatzplan::LoescheAutoEinsaetzeVonBis(FVonBis.UTCStartdatum(), FVonBis.UTCEnddatum()))
            throw EModelException(QStringLiteral("Die automatischen Einträge des Zeitraums ließen sich nicht löschen."));
        for (const auto& item : FImpFlights)
            Abgleichen(*item);
        Aktuell().SetLastModified(FImpFlights.front()->Plan()->UTCStart());
        if (!RosterRebuild::Rotationen(Aktuell().LastModified()))
            throw EModelException(QStringLiteral("Die Umläufe ließen sich nicht neu aufbauen."));
        ta.Commit();
        return true;
    } catch (const std::exception& e) {
        // Nothing was stored; the changed day noted on the way is no longer true.
        Aktuell().SetLastModified(0);
        if (vorherGeaendert > 0)
            Aktuell().SetLastModified(vorherGeaendert);
        qCWarning(lcImportEinsatzplan) << "Dienstplan nicht gespeichert:" << e.what();
        TDialogService::Meldung(QStringLiteral("Der Dienstplan wurde nicht gespeichert, das Flugbuch ist unverändert.\n")
                                    + QString::fromUtf8(e.what()),
                                QStringLiteral("Import"));
        return false;
    }
}
