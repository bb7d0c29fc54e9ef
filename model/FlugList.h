#pragma once
// An ordered list of logbook legs that owns and frees them unless its
// ownership is switched off (SetOwnsObject(false)), as for a list that only
// refers to legs owned by the duty days of rotations.
//
//   TFlugList list;
//   list.NewItem()->SetFlugNr("LH400");
//   list.FirstFlug(), list.LastFlug()   // nullptr for an empty list
//   list.GetFlug(5)                     // nullptr past the end

#include "core/BaseModelList.h"
#include "model/Flugbuchitem.h"

// The leg list as duty days, rotations and queries hand it out.
class IFlugList {
public:
    using TComparer = IBaseModelList<TFlugbuchitem>::TComparer;
    virtual ~IFlugList() = default;

    virtual TEnumerable<TFlugbuchitem>* GetEnumerable() const = 0;
    virtual bool Contains(const TFlugbuchitem* aItem) const = 0;
    virtual int Count() const = 0;
    virtual void Sort(const TComparer& Compare) = 0;
    virtual void Sort() = 0;
    virtual bool Add(TFlugbuchitem* aItem) = 0;
    virtual bool Delete(const TFlugbuchitem* aItem) = 0;
    virtual bool Remove(const TFlugbuchitem* aItem) = 0;
    virtual TFlugbuchitem* NewItem() = 0;
    virtual bool OwnsObject() const = 0;
    virtual void SetOwnsObject(bool value) = 0;

    virtual TFlugbuchitem* FirstFlug() const = 0;
    virtual TFlugbuchitem* LastFlug() const = 0;
    virtual TFlugbuchitem* GetFlug(int idx) const = 0;
};

class TFlugList : public TBaseModelList<TFlugbuchitem>, public IFlugList {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY Changed)
    Q_PROPERTY(TFlugbuchitem* FirstFlug READ FirstFlug NOTIFY Changed)
    Q_PROPERTY(TFlugbuchitem* LastFlug READ LastFlug NOTIFY Changed)
public:
    using TComparer = IFlugList::TComparer;

    explicit TFlugList(QObject* parent = nullptr);

    // A new empty leg, appended.
    TFlugbuchitem* NewItem() override;

    TFlugbuchitem* FirstFlug() const override { return FItems->First(); }
    TFlugbuchitem* LastFlug() const override { return FItems->Last(); }
    // The leg at the index (from 0); nullptr outside the list.
    TFlugbuchitem* GetFlug(int idx) const override;

    // The operations of the list, for the interface.
    TEnumerable<TFlugbuchitem>* GetEnumerable() const override { return TBaseModelList::GetEnumerable(); }
    bool Contains(const TFlugbuchitem* aItem) const override { return TBaseModelList::Contains(aItem); }
    int Count() const override { return TBaseModelList::Count(); }
    void Sort(const TComparer& Compare) override { TBaseModelList::Sort(Compare); }
    void Sort() override { TBaseModelList::Sort(); }
    bool Add(TFlugbuchitem* aItem) override { return TBaseModelList::Add(aItem); }
    bool Delete(const TFlugbuchitem* aItem) override { return TBaseModelList::Delete(aItem); }
    bool Remove(const TFlugbuchitem* aItem) override { return TBaseModelList::Remove(aItem); }
    bool OwnsObject() const override { return TBaseModelList::OwnsObject(); }
    void SetOwnsObject(bool value) override { TBaseModelList::SetOwnsObject(value); }
};
