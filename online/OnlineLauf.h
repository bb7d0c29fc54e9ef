#pragma once
// The online run without its window: it takes the next job the run has not
// taken yet (so a job added while the run walks the list, before or after the
// current one, runs exactly once), and a job whose reader or importer throws
// is marked failed with its reason while the run goes on. Only a failed
// sign-in (the list's first job, kinds 1 to 4) ends the run: "Abbruch".
//
// Summary of a list of 5 jobs with 3 finished, one of them failed:
// "erledigt: 3/5<br>Fehler: 1".

#include "online/ToDoItem.h"

class IWebInterface;

class TOnlineLauf {
public:
    explicit TOnlineLauf(TToDoListe& liste)
        : m_liste(liste)
    {
    }

    // Runs until no job is left, the sign-in failed or Stop was called.
    // False when the run was broken off.
    bool Run(IWebInterface* web);
    // Runs the list's first job when it is a sign-in job not run yet; true
    // when it succeeded and no stop came meanwhile. No sign-in job: false.
    bool Anmelden(IWebInterface* web);
    void Stop() { m_stop = true; }
    bool Gestoppt() const { return m_stop; }

    // "erledigt: <done>/<all><br>Fehler: <failed>"
    QString Zusammenfassung() const;

    static bool IstAnmeldung(const TToDoItem* job) { return job->Typ() >= 1 && job->Typ() <= 4; }

private:
    // Runs the job once; a reader's exception fails the job with its reason.
    bool Ausfuehren(TToDoItem* job, IWebInterface* web);

    TToDoListe& m_liste;
    bool m_stop = false;
};
