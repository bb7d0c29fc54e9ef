/*
 * Runs the jobs of a to-do list against a web interface one at a time, with a leading sign-in job
 * that can be run on its own first. Ausfuehren wraps each job and turns exceptions into the job's
 * error message.
 */
#include "online/OnlineLauf.h"

#include "core/QuarnException.h"

bool TOnlineLauf::Ausfuehren(TToDoItem* job, IWebInterface* web)
{
    job->SetGestartet();
    bool ok = false;
    try {
        ok = job->Execute(web);
    } catch (const EQuarnException& e) {
        job->SetFehler(e.Message());
    } catch (const std::exception& e) {
        job->SetFehler(QString::fromLocal8Bit(e.what()));
    }
    // A job that failed without marking itself done gets status 2, which Zusammenfassung counts as
    // an error.
    if (!ok && !job->Erledigt()) {
        job->SetStatus(2);
        job->SetProgress(100);
    }
    return ok;
}

bool TOnlineLauf::Anmelden(IWebInterface* web)
{
    m_stop = false;
    TToDoItem* job = m_liste.Count() > 0 ? m_liste.Item(0) : nullptr;
    if (!job || !IstAnmeldung(job) || job->Gestartet())
        return false;
    return Ausfuehren(job, web) && !m_stop;
}

bool TOnlineLauf::Run(IWebInterface* web)
{
    while (!m_stop) {
        TToDoItem* job = m_liste.NaechsterOffener();
        if (!job)
            return true;
        // A failed sign-in job ends the run with false; any other failure moves on to the next
        // open job.
        if (!Ausfuehren(job, web) && IstAnmeldung(job))
            return false;
    }
    return false;
}

QString TOnlineLauf::Zusammenfassung() const
{
    int erledigt = 0, fehler = 0;
    for (int i = 0; i < m_liste.Count(); ++i) {
        const TToDoItem* j = m_liste.Item(i);
        erledigt += j->Erledigt() ? 1 : 0;
        fehler += j->Status() == 2 ? 1 : 0;
    }
    return QStringLiteral("erledigt: %1/%2<br>Fehler: %3").arg(erledigt).arg(m_liste.Count()).arg(fehler);
}
