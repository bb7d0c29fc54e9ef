#include "import/RosterRebuild.h"

#include "model/Rebuild.h"

namespace RosterRebuild {

bool Rotationen(TDateTime ab)
{
    // A rebuild already under way (a save from one of its listeners) is not
    // started again; the changed day stays noted for the next one.
    if (RebuildLaeuft())
        return true;
    return RebuildEinsaetze(false, ab);
}

}
