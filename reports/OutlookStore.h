#pragma once
// A calendar store shaped like the desktop mail program's object model that
// the Outlook export drives: a session with stores, folders, item
// collections restricted by a filter text, and appointments. No such
// program exists on this platform; the export works against this interface
// and is wired to a real store where one exists (tests bring an in-memory one).
//
//   session.Stores()            the top-level folders, each with Folders()
//   folder.Restrict(filter)     "([Start] >= \"01.03.21 12:00 am\") AND ([Start] <= \"01.04.21 12:00 am\")"
//   items.Item(i), Delete(i)    index from 1, as the object model counts

#include "core/DateTime.h"

#include <QList>
#include <QString>

#include <memory>

// One appointment as written and read.
struct TOutlookTermin {
    TDateTime Start = 0;
    TDateTime End = 0;
    QString Subject, Body, Categories;
    bool ReminderSet = true;
    bool AllDayEvent = false;
    int BusyStatus = 2;   // free 0, busy 2, out of office 3
};

class IOutlookItems {
public:
    virtual ~IOutlookItems() = default;
    virtual int Count() const = 0;
    // The appointment at index (1..Count), or none for an item of another kind.
    virtual const TOutlookTermin* Item(int index) const = 0;
    // Throws EQuarnException when the store refuses.
    virtual void Delete(int index) = 0;
};

class IOutlookFolder {
public:
    virtual ~IOutlookFolder() = default;
    virtual QString Name() const = 0;
    virtual QString EntryID() const = 0;
    virtual int DefaultItemType() const = 0;   // 1: appointments
    virtual QList<IOutlookFolder*> Folders() const = 0;
    virtual std::unique_ptr<IOutlookItems> Restrict(const QString& filter) = 0;
    virtual void Add(const TOutlookTermin& termin) = 0;
};

class IOutlookSession {
public:
    virtual ~IOutlookSession() = default;
    virtual bool Connected() const = 0;
    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    virtual QString Version() const = 0;
    virtual QString Machine() const = 0;
    virtual bool NewSession() const = 0;
    virtual IOutlookFolder* DefaultCalendar() = 0;   // none without one
    virtual QList<IOutlookFolder*> Stores() = 0;
};
