#pragma once
// A rotation as the print dialog offers it, and the list of them. An entry
// is known by the text the dialog's combo box shows (Display): two
// rotations with the same start, route and end are one entry.
//
//   FRA-JFK-JFK-FRA from 10.01.2024 10:00 to 13.01.2024 03:30 UTC
//   Display  "10.01.2024 10:00:00 - FRA-JFK-JFK-FRA - 13.01.2024 03:30:00"
//
// The list keeps its entries in the order they were added; it is never
// sorted. Contains, Delete and Remove find an entry by its Display text.

#include "core/BaseModelList.h"
#include "model/UmlObj.h"

#include <QString>

class TDruckUml : public TUmlObj {
    Q_OBJECT
    Q_PROPERTY(QString Display READ Display NOTIFY Changed)
public:
    // An empty rotation; fill it with Assign.
    explicit TDruckUml(QObject* parent = nullptr);

    QString Display() const { return DisplayText(*this); }

    // The Display text of any rotation: UTC start date and time, route,
    // UTC end date and time.
    static QString DisplayText(const TBaseUmlObj& aUml);
};

// Orders two entries by their Display texts, character code by character
// code; 0 means the same entry.
struct TDruckUmlComparer {
    int operator()(const TDruckUml* Left, const TDruckUml* Right) const { return Compare(Left, Right); }
    static int Compare(const TDruckUml* Left, const TDruckUml* Right);
};

class TDruckUmlList : public TBaseModelList<TDruckUml> {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY Changed)
public:
    explicit TDruckUmlList(QObject* parent = nullptr);
    int Count() const { return TBaseModelList::Count(); }
    // The index of the first entry with the same Display text; -1 when none.
    int IndexOf(const TDruckUml* aItem) const { return FItems->IndexOf(aItem); }
    TDruckUml* GetUml(int idx) const;
};
