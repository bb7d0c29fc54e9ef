#pragma once
// The one place where the roster imports hand over to the rotation rebuild,
// so that the merge and the rebuild it ends with stay one step.

#include "core/DateTime.h"

namespace RosterRebuild {
// Rebuilds the rotations from the day on, with progress. True when they
// were rebuilt, or when a rebuild is running already (it is not started
// twice; the changed day stays noted for the next one); false when the
// rebuild failed (it has told the user).
bool Rotationen(TDateTime ab);
}
