#pragma once
// The portal password, typed by the crew member for each sign-in (a fixed
// and a variable part together) and never stored, logged or kept after use.
// The masking choice is the setting [Passwort] verdeckt.

#include <QString>

// The typed password, or an empty text when the box was cancelled or left
// empty (both a failed sign-in to the callers).
QString AskPortalPassword();
