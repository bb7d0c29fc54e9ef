#pragma once
// Keeps the files of the layover folder registered in table layover and
// analyses a destination's waiting file when someone asks for it. It hears
// TLayoverMessage only:
//
//   ly_Check   scans "*.json" of the folder, once until the next ly_Reset
//   ly_Reset   the next ly_Check scans again
//   ly_update  the waiting file of that station (if any) goes into layinfo
//
//   bus.Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString());
//   RepositoryLayover()->GetHotel("JFK")     analyses "JFK.json" first when it waits
//
// A scan marks every row not present, then registers each file: a file
// older than its row is deleted, one that is new or newer waits. The
// destinations index "LayAll.json" registers like a station, as "LAY".
//
// Which files count: regular files that can be read (the folder's top level
// only); links and folders are skipped. A scan or an analysis that fails is
// reported as a German message; a failed scan leaves the next ly_Check free
// to try again, a failed analysis leaves the station's texts as they were.
// GUI thread only, like the bus.

#include "model/Layobj.h"

#include <memory>
#include <vector>

class TMyMessageManager;
class TLayoverMessage;
class QObject;

class TPendingLayover {
public:
    // Subscribes to the bus (the program's when none is given).
    explicit TPendingLayover(TMyMessageManager* aBus = nullptr);
    ~TPendingLayover();
    TPendingLayover(const TPendingLayover&) = delete;
    TPendingLayover& operator=(const TPendingLayover&) = delete;

    void Add(std::unique_ptr<TLayobj> aLayObj);
    bool isPending(const QString& aIATA) const;
    void StorePending(const QString& aIATA);
    // Raises EQuarnException when a file vanishes or cannot be deleted.
    void CheckLayoverfiles();

    int Count() const { return static_cast<int>(FList.size()); }
    const TLayobj* Item(int i) const { return FList[static_cast<size_t>(i)].get(); }
    bool ScanDone() const { return FScanDone; }

    // Whether a directory entry counts as a layover file (see above).
    static bool IstLayoverDatei(const QString& aPath);

private:
    void OnLayoverMessage(const QObject* aSender, TLayoverMessage& aMsg);
    void ScanFiles(const QString& aPattern);
    bool RegisterFile(TLayobj& aLayObj);
    void AnalyseFile(const TLayobj& aLayObj);
    static void StoreLayover(const QString& aIATA, const TLayobj& aLayObj);

    TMyMessageManager* FBus;
    int FSubscription = 0;
    std::vector<std::unique_ptr<TLayobj>> FList;
    bool FScanRunning = false;
    bool FScanDone = false;
};
