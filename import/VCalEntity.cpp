/*
 * Adds the named event or to-do fields to a vCalendar object. Reading goes through ApplyProperty,
 * which lets the base class take VERSION and X-FMA-STATE and then hands the line to the member
 * that PropertyOf finds for its name. GetRaw fills the line buffer from the set properties in a
 * fixed order before the base class wraps it in BEGIN and END. Nested blocks inside an entity are
 * skipped.
 */
#include "import/VCalEntity.h"

TVCalEntity::TVCalEntity(TVType kind)
{
    // The kind is fixed here, so GetRaw writes BEGIN and END with it.
    VType().SetEntityType(kind);
}

TVCalEntity::~TVCalEntity() = default;

void TVCalEntity::ClearFields()
{
    for (TVProperty* p : std::initializer_list<TVProperty*>{&VDCreated, &VCompleted, &VDescription,
             &VDue, &VDtEnd, &VLastModified, &VLocation, &VPriority, &VRRule, &VDtStart, &VDTStamp,
             &VSummary, &VUID, &VAAlarm, &VCategories, &VClass, &VStatus, &VIrmcLUID, &VAlertShown})
        p->Clear();
    // These text fields and VDCreated, VDue and VLastModified are reset here but not written by
    // GetRaw.
    for (QString* s : {&VAttach, &VAttendee, &VExRule, &VRelatedTo, &VURL, &VDAlarm, &VExDate,
             &VMAlarm, &VPAlarm, &VRDate, &VResources})
        s->clear();
    VRNum = 0;
    VSequence = 0;
    VTransp = 0;
}

void TVCalEntity::Clear()
{
    TVBaseObj::Clear();
    ClearFields();
}

// Only set properties are written, in this order, and the buffer is cleared first so each call
// starts from nothing.
QStringList TVCalEntity::GetRaw()
{
    FLines.clear();
    for (const TVProperty* p : std::initializer_list<const TVProperty*>{&VDtStart, &VDtEnd, &VSummary,
             &VLocation, &VDescription, &VCompleted, &VAAlarm, &VCategories, &VPriority, &VStatus,
             &VClass, &VIrmcLUID, &VAlertShown, &VDTStamp, &VUID, &VRRule})
        if (p->IsSet())
            FLines << p->GetEncodedText();
    return TVBaseObj::GetRaw();
}

TVCalProperty* TVCalEntity::PropertyOf(const QString& keyword)
{
    const int index = IndexOfKeyword(keyword, VCalEntPropertyKeywords(), int(VCalEntPropertyKeywords().size()) - 1);
    // Names outside the keyword list have no member and are ignored.
    if (index < 0)
        return nullptr;
    switch (VCalEntPropertyType(index)) {
    case VCalEntPropertyType::tprCompleted: return &VCompleted;
    case VCalEntPropertyType::tprDescription: return &VDescription;
    case VCalEntPropertyType::tprDtEnd: return &VDtEnd;
    case VCalEntPropertyType::tprLocation: return &VLocation;
    case VCalEntPropertyType::tprPriority: return &VPriority;
    case VCalEntPropertyType::tprRRule: return &VRRule;
    case VCalEntPropertyType::tprDtStart: return &VDtStart;
    case VCalEntPropertyType::tprSummary: return &VSummary;
    case VCalEntPropertyType::tprUid: return &VUID;
    case VCalEntPropertyType::tprAAlarm: return &VAAlarm;
    case VCalEntPropertyType::tprCategories: return &VCategories;
    case VCalEntPropertyType::tprClass: return &VClass;
    case VCalEntPropertyType::tprStatus: return &VStatus;
    case VCalEntPropertyType::tprIrmcLuid: return &VIrmcLUID;
    case VCalEntPropertyType::tprAlertShown: return &VAlertShown;
    case VCalEntPropertyType::tprDTStamp: return &VDTStamp;
    default: return nullptr;
    }
}

void TVCalEntity::ApplyProperty(TVProperty& property)
{
    TVBaseObj::ApplyProperty(property);
    // A name the base class handled and also found here is applied to both.
    if (TVCalProperty* target = PropertyOf(property.GetPropertyName()))
        target->AssignLine(property);
}

std::unique_ptr<TVBaseObj> TVCalEntity::CreateChild(const QString&)
{
    return nullptr;
}
