/*
 * Handles the outer calendar block: it keeps the entity kind at VCALENDAR across clears, reads
 * PRODID, writes its header lines into FLines before the base GetRaw runs, and creates an entity
 * for each event or to-do block.
 */
#include "import/VCalendar.h"

const QStringList& VCalendarKeywords()
{
    static const QStringList keywords{QStringLiteral("DAYLIGHT"), QStringLiteral("GEO"),
        QStringLiteral("PRODID"), QStringLiteral("TZ")};
    return keywords;
}

TVCalendar::TVCalendar()
{
    VType().SetEntityType(TVType::tenVCalendar);
}

TVCalendar::~TVCalendar() = default;

void TVCalendar::Clear()
{
    TVBaseObj::Clear();
    // The kind is set again after the base clear, as in the constructor.
    VType().SetEntityType(TVType::tenVCalendar);
    VProdID.clear();
}

QStringList TVCalendar::GetRaw()
{
    // Cleared on each call, so repeated writes do not repeat the header lines.
    FLines.clear();
    if (VVersion.isEmpty())
        FLines << QStringLiteral("VERSION:1.0");
    if (!VProdID.isEmpty())
        FLines << QStringLiteral("PRODID:") + VProdID;
    if (!VMethode.isEmpty())
        FLines << QStringLiteral("METHOD:") + VMethode;
    return TVBaseObj::GetRaw();
}

void TVCalendar::ApplyProperty(TVProperty& property)
{
    // Index 2 of the table is PRODID; the property is passed on to the base in every case.
    if (IndexOfKeyword(property.GetPropertyName(), VCalendarKeywords(), int(VCalendarKeywords().size()) - 1) == 2)
        VProdID = property.GetPropertyValue();
    TVBaseObj::ApplyProperty(property);
}

std::unique_ptr<TVBaseObj> TVCalendar::CreateChild(const QString& kind)
{
    // Both kinds give the same class, made with its default kind.
    if (kind.compare(VTypeKeyword(TVType::tenVEvent), Qt::CaseInsensitive) == 0
        || kind.compare(VTypeKeyword(TVType::tenVTodo), Qt::CaseInsensitive) == 0)
        return std::make_unique<TVCalEntity>();
    return nullptr;
}

TVCalEntity* TVCalendar::GetCalEntityByLuid(const QString& luid) const
{
    for (TVBaseObj* child : *this) {
        auto* entity = dynamic_cast<TVCalEntity*>(child);
        if (entity && entity->VIrmcLUID.GetPropertyValue() == luid)
            return entity;
    }
    return nullptr;
}

TVCalEntity* TVCalendar::GetCalEntityByItemIndex(int n) const
{
    // dynamic_cast gives none both for a child that is not an entity and for a missing child.
    return dynamic_cast<TVCalEntity*>(GetByItemIndex(n));
}
