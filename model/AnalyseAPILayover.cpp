/*
 * Turns the arrival, departure and hotel entries of a destination document into layinfo sections
 * and hands them to the layover repository, which replaces the station's rows.
 */
#include "model/AnalyseAPILayover.h"

#include "core/Datacom.h"
#include "model/APILayover.h"
#include "model/Layobj.h"

QList<TRepositoryLayover::TLaySection> TAnalyseAPILayover::Sections(const TAPILayover& aDoc)
{
    static const struct {
        const char* Kategorie;
        const char* Section;
    } paare[] = {{"arrival_LH", "Ankunft"}, {"departure_LH", "Abflug"}, {"accommodation_LH", "Übernachtung"}};
    QList<TRepositoryLayover::TLaySection> r;
    // One counter runs across all categories: two arrival entries get 0 and 1, the departure entry
    // 2.
    int pos = 0;
    for (const auto& p : paare)
        for (const TEntryClass* e : aDoc.GetEntry(QString::fromUtf8(p.Kategorie)))
            r.append({QString::fromUtf8(p.Section), QString(), e->ToString(), pos++});
    return r;
}

bool TAnalyseAPILayover::Analyse(const TLayobj& aLayobj)
{
    const auto doc = TAPILayover::LoadFromFile(aLayobj.FullName());
    TRepositoryLayover* repo = RepositoryLayover();
    return repo && repo->ErsetzeLaySections(aLayobj.IATA(), Sections(*doc));
}
