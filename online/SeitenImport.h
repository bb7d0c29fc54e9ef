#pragma once
// Saved portal pages chosen by the user: each runs its page parser without
// a browser and says in German what did not work. Nothing is shown here;
// the calling command shows the messages. A broken or foreign page stores
// nothing.
//
//   ImportDutyplanSeite("bdfl/dutyplan_2020_12.html")   roster merged, rotations rebuilt
//   ImportDelaySeite("Delay/Delay240702_LH400_FRA.htm") delay entries into LH400 of 02.07.2024
//   ImportDatenblattSeite("bdfl/BCDM_2025_03.html")     names and dates into the settings

#include <QString>

struct TSeitenImportErgebnis {
    bool Gespeichert = false;
    QString Meldung;   // why nothing was stored; empty when stored
};

TSeitenImportErgebnis ImportDutyplanSeite(const QString& aFileName);
TSeitenImportErgebnis ImportDelaySeite(const QString& aFileName);
TSeitenImportErgebnis ImportDatenblattSeite(const QString& aFileName);
// An airport operating-information page ("LOA/loaEDDF.htm") into the common database.
TSeitenImportErgebnis ImportLOASeite(const QString& aFileName);
