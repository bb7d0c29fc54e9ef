/*
 * Builds the layover jobs and either hands each to the window's job list with the window's notify
 * handler attached, or returns it unattached for a list that adds jobs itself. LayoverNotify and
 * LayoverFolgeJob map the same three notifications onto the same two job kinds.
 */
#include "online/LayoverJobs.h"

#include "online/LayoverToDo.h"

namespace {

bool Aufnehmen(TToDoListe& liste, std::unique_ptr<TToDoItem> job, const TToDoNotifyEvent& notify)
{
    // Set before Add so the job can raise notifications of its own once the list runs it.
    job->SetOnNotify(notify);
    return liste.Add(job);
}

}   // namespace

bool AddLayoverCheck(TToDoListe& aListe, const TToDoNotifyEvent& aNotify)
{
    return Aufnehmen(aListe, std::make_unique<TAPILayoverCheck>(), aNotify);
}

bool RemoveLayoverCheck(TToDoListe& aListe)
{
    // A temporary check is built only for its UID; whichever listed job has that UID is removed.
    return aListe.Remove(TAPILayoverCheck().UID());
}

bool AddLayover(TToDoListe& aListe, const QString& aText, const TToDoNotifyEvent& aNotify)
{
    if (aText.isEmpty())
        return false;
    auto job = std::make_unique<TLayoverToDo>();
    // This SetLayover cannot refuse, so any non-empty text yields a job.
    job->SetLayover(aText);
    return Aufnehmen(aListe, std::move(job), aNotify);
}

bool AddHtmlLayover(TToDoListe& aListe, const QString& aText, const TToDoNotifyEvent& aNotify)
{
    return AddLayover(aListe, aText, aNotify);
}

bool AddAPILayover(TToDoListe& aListe, const QString& aText, const TToDoNotifyEvent& aNotify)
{
    if (aText.isEmpty())
        return false;
    auto job = std::make_unique<TAPILayoverToDo>();
    if (!job->SetLayover(aText))
        return false;
    return Aufnehmen(aListe, std::move(job), aNotify);
}

bool LayoverNotify(TToDoListe& aListe, TToDoItem* aSender, TToDoNotification aAction, const TToDoNotifyEvent& aNotify)
{
    if (!aSender)
        return false;
    switch (aAction) {
    case cnAddLayover:
    case cnAddHtmlLayover:
        AddLayover(aListe, aSender->rest, aNotify);
        // True means handled, even when Add dropped the job as a duplicate.
        return true;
    case cnAddAPILayover:
        AddAPILayover(aListe, aSender->rest, aNotify);
        return true;
    default:
        return false;
    }
}

std::unique_ptr<TToDoItem> NeuerLayoverCheck()
{
    return std::make_unique<TAPILayoverCheck>();
}

std::unique_ptr<TToDoItem> LayoverFolgeJob(TToDoNotification aAction, const QString& aText)
{
    if (aText.isEmpty())
        return nullptr;
    switch (aAction) {
    case cnAddLayover:
    case cnAddHtmlLayover: {
        auto job = std::make_unique<TLayoverToDo>();
        job->SetLayover(aText);
        return job;
    }
    case cnAddAPILayover: {
        auto job = std::make_unique<TAPILayoverToDo>();
        if (!job->SetLayover(aText))
            return nullptr;
        return job;
    }
    default:
        return nullptr;
    }
}
