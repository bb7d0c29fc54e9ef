#pragma once
// The owning list of rotations, as the roster-plan queries hand them out and
// the roster chart draws them, with the local span they cover:
//
//   rotations 14.03. 06:35-15.03. 14:10 UTC and 20.03. 05:00-20.03. 12:00 UTC
//   ListeStart 14.03. 07:35, ListeEnde 20.03. 13:00 (Central European time)
//   an empty list: both 0

#include "core/BaseModelList.h"
#include "model/UmlObj.h"

// The rotation list as queries hand it out.
class IUmlaufList {
public:
    using TComparer = IBaseModelList<TUmlObj>::TComparer;
    virtual ~IUmlaufList() = default;

    virtual TEnumerable<TUmlObj>* GetEnumerable() const = 0;
    virtual bool Contains(const TUmlObj* aItem) const = 0;
    virtual int Count() const = 0;
    virtual void Sort(const TComparer& Compare) = 0;
    virtual void Sort() = 0;
    virtual bool Add(TUmlObj* aItem) = 0;
    virtual bool Delete(const TUmlObj* aItem) = 0;
    virtual bool Remove(const TUmlObj* aItem) = 0;
    virtual TUmlObj* NewItem() = 0;
    virtual bool OwnsObject() const = 0;
    virtual void SetOwnsObject(bool value) = 0;

    virtual TDateTime ListeStart() const = 0;
    virtual TDateTime ListeEnde() const = 0;
};

class TUmlaufList : public TBaseModelList<TUmlObj>, public IUmlaufList {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY Changed)
    Q_PROPERTY(double ListeStart READ ListeStart NOTIFY Changed)
    Q_PROPERTY(double ListeEnde READ ListeEnde NOTIFY Changed)
public:
    using TComparer = IUmlaufList::TComparer;

    explicit TUmlaufList(QObject* parent = nullptr);

    // A new empty rotation (art 0), appended.
    TUmlObj* NewItem() override;
    // The earliest local start of the rotations; 0 for an empty list.
    TDateTime ListeStart() const override;
    // The latest local end of the rotations; 0 for an empty list.
    TDateTime ListeEnde() const override;
    // The rotation at the index (from 0); nullptr outside the list.
    TUmlObj* GetUml(int idx) const;

    TEnumerable<TUmlObj>* GetEnumerable() const override { return TBaseModelList::GetEnumerable(); }
    bool Contains(const TUmlObj* aItem) const override { return TBaseModelList::Contains(aItem); }
    int Count() const override { return TBaseModelList::Count(); }
    void Sort(const TComparer& Compare) override { TBaseModelList::Sort(Compare); }
    void Sort() override { TBaseModelList::Sort(); }
    bool Add(TUmlObj* aItem) override { return TBaseModelList::Add(aItem); }
    bool Delete(const TUmlObj* aItem) override { return TBaseModelList::Delete(aItem); }
    bool Remove(const TUmlObj* aItem) override { return TBaseModelList::Remove(aItem); }
    bool OwnsObject() const override { return TBaseModelList::OwnsObject(); }
    void SetOwnsObject(bool value) override { TBaseModelList::SetOwnsObject(value); }
};
