#pragma once
// Reading and writing the whole settings file "Zodavi.ini": the profile part
// ([Pilot], [PUFB], the history sections, [Termine], the [Start] totals) and
// every other section, in the file's order.

class TIniFile;

// Reads the settings file of the program folder; a missing file yields every
// default. False when the file exists but cannot be read (after a message).
bool LadeEinstellungen();
// Writes every key of every section; false (after a message) when the file
// cannot be written.
bool SpeicherEinstellungen();

void LadeProfilEinstellungen(const TIniFile& ini);
void SpeicherProfilEinstellungen(TIniFile& ini);
