/*
 * Listens on the message bus for layover messages and keeps the layover folder's files registered
 * with the layover repository. A scan marks every row not present and registers each readable
 * file. Files that wait stay in FList, and files the repository calls outdated are deleted. When a
 * station is updated, its waiting file leaves the list and is analysed as JSON or as HTML, or
 * deleted for any other kind. FScanRunning and FScanDone decide whether a check scans again.
 */
#include "online/PendingLayover.h"

#include "core/Datacom.h"
#include "core/DialogService.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "core/RepositoryLayover.h"
#include "model/AnalyseAPILayover.h"
#include "model/StammdatenService.h"
#include "online/DateiWeb.h"
#include "online/HTMLLayoverAnalyzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Clears a flag when the scan ends, also by an exception.
class TFlagScope {
public:
    explicit TFlagScope(bool& f) : m_f(f) { m_f = true; }
    ~TFlagScope() { m_f = false; }

private:
    bool& m_f;
};

}   // namespace

TPendingLayover::TPendingLayover(TMyMessageManager* aBus)
    : FBus(aBus ? aBus : &TMyMessageManager::Instance())
{
    // The lambda captures this; the destructor's Unsubscribe with the stored id keeps the bus from
    // calling a destroyed object.
    FSubscription = FBus->SubscribeToMessage<TLayoverMessage>(
        [this](const QObject* sender, TLayoverMessage& m) { OnLayoverMessage(sender, m); });
}

TPendingLayover::~TPendingLayover()
{
    FBus->Unsubscribe<TLayoverMessage>(FSubscription);
}

void TPendingLayover::Add(std::unique_ptr<TLayobj> aLayObj)
{
    // A null object is ignored; duplicates for one station are kept, and the lookups find the
    // first.
    if (aLayObj)
        FList.push_back(std::move(aLayObj));
}

bool TPendingLayover::isPending(const QString& aIATA) const
{
    return std::any_of(FList.begin(), FList.end(), [&](const auto& o) { return o->IATA() == aIATA; });
}

void TPendingLayover::StorePending(const QString& aIATA)
{
    const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& o) { return o->IATA() == aIATA; });
    if (it == FList.end())
        return;
    // Out of the list first: a file that cannot be analysed is reported once,
    // not at every read of its station.
    std::unique_ptr<TLayobj> obj = std::move(*it);
    FList.erase(it);
    AnalyseFile(*obj);
}

void TPendingLayover::OnLayoverMessage(const QObject*, TLayoverMessage& aMsg)
{
    try {
        switch (aMsg.State()) {
        case TLayoverState::ly_Reset:
            FScanDone = false;
            break;
        case TLayoverState::ly_Check:
            // Skipped while a scan runs, and after a finished scan until ly_Reset clears
            // FScanDone.
            if (!FScanDone && !FScanRunning)
                CheckLayoverfiles();
            break;
        case TLayoverState::ly_update:
            if (isPending(aMsg.Name()))
                StorePending(aMsg.Name());
            break;
        case TLayoverState::ly_Show:
            break;
        }
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Layover"));
    }
}

void TPendingLayover::CheckLayoverfiles()
{
    if (FScanRunning)
        return;
    {
        TFlagScope laeuft(FScanRunning);
        FBus->Send<TProgressMessage>(nullptr, QStringLiteral("Layover Scanning..."), 0, 0);
        // The writes of a scan reach the file together: a commit each would
        // cost a sync of the file each.
        TStammdatenTransaktion ta;
        // Rows are marked not present first, so rows whose files are gone stay marked after the
        // scan.
        if (TRepositoryLayover* repo = RepositoryLayover())
            repo->ResetVorhanden();
        // Waiting objects of an earlier scan are dropped, and the scan rebuilds the list.
        FList.clear();
        ScanFiles(QStringLiteral("*.json"));
        ta.Commit();
    }
    // Sent after the scope, so the progress reset and FScanDone happen only when the scan finished
    // without an exception.
    FBus->Send<TProgressMessage>(nullptr, QString(), 0, 0);
    FScanDone = true;
}

bool TPendingLayover::IstLayoverDatei(const QString& aPath)
{
    const QFileInfo info(aPath);
    return info.isFile() && !info.isSymLink() && info.isReadable();
}

void TPendingLayover::ScanFiles(const QString& aPattern)
{
    const QDir dir(Pfade().Layover);
    // The empty path is tested on its own, since a QDir of an empty path is the current folder.
    if (Pfade().Layover.isEmpty() || !dir.exists())
        return;
    const QStringList namen = dir.entryList({aPattern}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name);
    for (const QString& name : namen) {
        if (!IstLayoverDatei(dir.filePath(name)))
            continue;
        auto obj = std::make_unique<TLayobj>(name);
        // Registered files wait in the list; an unregistered outdated file is deleted, and any
        // other file is left untouched.
        if (RegisterFile(*obj)) {
            Add(std::move(obj));
        } else if (obj->Outdated()) {
            QFile datei(dir.filePath(name));
            if (!datei.remove())
                throw EQuarnException(QStringLiteral("Die veraltete Layover-Datei \"%1\" kann nicht gelöscht werden: %2")
                                          .arg(name, datei.errorString()));
        }
    }
}

bool TPendingLayover::RegisterFile(TLayobj& aLayObj)
{
    TDatacom* dc = TDatacom::Instance();
    TRepositoryLayover* repo = RepositoryLayover();
    // Without a connection or a repository nothing registers and outdated stays false, so no file
    // is deleted either.
    if (!dc || !dc->IsConnected() || !repo)
        return false;
    bool outdated = false;
    const bool r = repo->RegisterFile(aLayObj.FileName(), aLayObj.IATA(), aLayObj.Datum(), outdated);
    aLayObj.SetOutdated(outdated);
    return r;
}

void TPendingLayover::AnalyseFile(const TLayobj& aLayObj)
{
    // The analysis's writes reach the file together, like a scan's.
    TStammdatenTransaktion ta;
    if (aLayObj.isJson()) {
        TAnalyseAPILayover analyse;
        if (analyse.Analyse(aLayObj))
            StoreLayover(aLayObj.IATA(), aLayObj);
    } else if (aLayObj.isHTML()) {
        THtmlLayoverAnalyzer analyzer;
        analyzer.Parse(aLayObj.FullName());
        // The station comes from the parsed page, not from the file name; a page without one
        // stores nothing.
        if (!analyzer.IATA().isEmpty())
            StoreLayover(analyzer.IATA(), aLayObj);
    } else {
        QFile::remove(aLayObj.FullName());
    }
    ta.Commit();
}

void TPendingLayover::StoreLayover(const QString& aIATA, const TLayobj& aLayObj)
{
    TRepositoryLayover* repo = RepositoryLayover();
    // A blank station code stores nothing.
    if (!repo || aIATA.trimmed().isEmpty())
        return;
    repo->StoreLayover(aIATA, aLayObj.FileName(), aLayObj.Datum());
}
