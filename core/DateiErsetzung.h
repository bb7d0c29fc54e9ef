#pragma once
// Replacing several files as one step that a killed program cannot leave
// half done. What is to happen is written to a journal (complete or not at
// all) before the first file moves; every move is a rename within the
// program folder; the journal goes when every file is in place. A start
// that finds a journal finishes the replacement when every new file still
// lies at its own name or already at its target, and otherwise puts the old
// files back, before anything else uses them.
//
//   TDateiErsetzung e(ErsetzungsOrdner());          // "…/temp/ersetzung/"
//   e.Ersetze(".../temp/quarnpers.s3db", ".../Data/quarnpers.s3db");
//   e.Ersetze(".../temp/Zodavi.ini", ".../Zodavi.ini");
//   e.Ausfuehren();     // true: every target holds its new file
//
// A caller that must try the new files before the old ones may go puts them
// in place with Einsetzen instead: the old targets and the journal stay
// until Bestaetigen drops them or Zuruecknehmen puts the old files back.
// A program killed in between leaves the journal: the next start finishes
// the replacement as it finishes one killed in the middle.
//
//   in the folder while it runs:
//     ersetzung.json   {"Dateien": [{"Neu": …, "Ziel": …, "Alt": "…/alt-1", "ZielDa": true}, …]}
//     alt-1, alt-2 …   the old targets, deleted once the journal is gone
//
// Per file the old target is renamed to its "alt" name first, then the new
// file to the target; so a new file that is no longer at its own name is at
// its target, and an "alt" file that exists holds the old target.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDateiErsetzung {
public:
    explicit TDateiErsetzung(QString ordner);

    // Notes that ziel is to be replaced by neu (which must exist).
    void Ersetze(const QString& neu, const QString& ziel);

    // Replaces every target noted. A replacement left over in the folder is
    // finished or undone first (Nachholen). On a failure the files moved so
    // far are put back and the result is false; Fehler() names the target
    // that could not be replaced.
    bool Ausfuehren();
    QString Fehler() const { return m_fehler; }

    // Ausfuehren without the end: on true every target holds its new file,
    // and the old ones wait in the folder (the journal with them) for one of
    // the two below.
    bool Einsetzen();
    // The new files stay; the old ones and the journal go.
    void Bestaetigen();
    // Every old file back at its target, every new one back at its own
    // name; true when all are as they were before Einsetzen. On false the
    // journal stays for the next start to finish or undo.
    bool Zuruecknehmen();

    enum class TNachgeholt {
        Nichts,            // no journal: nothing was left over
        Abgeschlossen,     // every target holds its new file
        Zurueckgenommen,   // every target is as it was before
        Offen,             // neither could be done; the journal stays
    };
    // Finishes or undoes a replacement a killed program left in the folder.
    static TNachgeholt Nachholen(const QString& ordner);
    // Whether a replacement is left over in the folder.
    static bool Offen(const QString& ordner);

    // Called after every rename of Ausfuehren with the number of renames
    // done so far: a test ends the process there.
    static void SetSchrittHook(std::function<void(int)> hook);

    struct TDatei {
        QString Neu;
        QString Ziel;
        QString Alt;
        bool ZielDa = false;
    };

private:
    QString m_ordner;
    std::vector<TDatei> m_dateien;
    QString m_fehler;
    bool m_eingesetzt = false;   // Einsetzen done, neither confirmed nor undone
};
