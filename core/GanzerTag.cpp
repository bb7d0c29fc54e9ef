#include "core/GanzerTag.h"

#include "core/Basetime.h"
#include "core/EinsatzTyp.h"

namespace {

qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

// The time of day in milliseconds, for values on either side of 0.
qint64 TageszeitMs(TDateTime v)
{
    constexpr qint64 kMSecsPerDay = 86400000;
    return ((Ms(v) % kMSecsPerDay) + kMSecsPerDay) % kMSecsPerDay;
}

}   // namespace

TDateTime GanzerTagStart(TDateTime tag)
{
    TBasetime t;
    t.SetGanzerTag(tag);
    return t.UTCStart();
}

TDateTime GanzerTagEnde(TDateTime tag)
{
    TBasetime t;
    t.SetGanzerTag(tag);
    return t.UTCEnde();
}

bool GanzerTagAusZeiten(TBasetime& zeit, TDateTime tag, TDateTime ab, TDateTime an)
{
    TBasetime ganz;
    ganz.SetGanzerTag(tag);
    if (TageszeitMs(ganz.UTCStart()) != TageszeitMs(ab))
        return false;
    if (TageszeitMs(ganz.UTCEnde()) != TageszeitMs(an)) {
        // To the next local 00:00 instead of 23:59.
        const TDateTime mitternacht = LTToUTC(DateOf(tag) + 1);
        if (TageszeitMs(mitternacht) != TageszeitMs(an))
            return false;
        ganz.SetUTCEnde(mitternacht);
    }
    zeit.Assign(ganz);
    return true;
}

bool IsFreierTagLT(int typ, TDateTime aStart, TDateTime aEnde)
{
    if (IsFreiTyp(typ))
        return true;
    // A type that may fill a whole day, and does.
    return IsFreierTag(typ, 1439.0 / 1440.0) && IsGanzerTagLT(aStart, aEnde);
}
