#pragma once
// Adapters that show objects to grids and list controls: one row per object,
// one column per Qt property of the object type ("fields"). An adapter has a
// current item (ItemIndex), is active or not (an inactive one shows no rows),
// and buffers an edit of the current row until Post, which Cancel drops.
//
//   TObjectBindSourceAdapter   one object (a model's own adapter)
//   TEnumerableBindSourceAdapter<T>   a list (EnumerableBindSourceAdapter.h)
//
// A grid (QTableView) takes the adapter as its model. TAdapterBindSource is
// what a view holds to reach a model's adapter; it forgets an adapter whose
// model went.
//
// Nothing here raises into Qt: setData reports a value that does not fit by
// returning false.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QPointer>

class TAdapterBindSource;

class TBindSourceAdapter : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class TState { Inactive, Browse, Edit };

    explicit TBindSourceAdapter(QObject* owner = nullptr);
    ~TBindSourceAdapter() override;

    // The objects shown; ItemAt gives nullptr for an object that is gone.
    virtual int ItemCount() const = 0;
    virtual QObject* ItemAt(int index) const = 0;
    virtual const QMetaObject* ObjectType() const = 0;

    const QList<QMetaProperty>& Fields() const { return m_fields; }
    int FieldIndex(const QString& name) const;   // -1 when there is none

    int ItemIndex() const { return m_itemIndex; }
    // Moving posts a pending edit first; -1 means no current item.
    void SetItemIndex(int index);
    int ItemIndexOffset() const { return m_itemIndexOffset; }
    void SetItemIndexOffset(int offset) { m_itemIndexOffset = offset; }
    // The object at ItemIndex + ItemIndexOffset, or nullptr.
    virtual QObject* CurrentObject() const;

    bool Active() const { return m_state != TState::Inactive; }
    void SetActive(bool active);
    virtual bool CanActivate() const { return true; }
    TState State() const { return m_state; }

    bool AllowModify() const { return m_allowModify; }
    void SetAllowModify(bool allow) { m_allowModify = allow; }
    virtual bool CanModify() const { return m_allowModify; }

    // Puts the current row into edit state (when modifying is allowed or forced).
    virtual void Edit(bool force = false);
    // Drops the pending edit.
    virtual void Cancel();
    // Writes the pending edit into the current object; false (and the edit
    // kept) when a value does not fit its property.
    bool Post();
    // The value a cell shows: the pending one while the row is being edited.
    QVariant FieldValue(int row, int column) const;
    // Tells the attached controls that the values may have changed.
    void Refresh();

    const QList<QPointer<TAdapterBindSource>>& BindSources() const { return m_bindSources; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void ItemIndexChanged(int index);
    void StateChanged();

protected:
    // One field per property of the type, the plain QObject's own left out.
    void SetFields(const QMetaObject* type);
    // The base edit of the adapter, without what subclasses add.
    void BaseEdit(bool force);
    void DropEdit();
    // For a new snapshot: deactivates, lets fill() replace the items, puts the
    // current index back into range and reactivates, as one model reset.
    template<class Fill>
    void ReplaceItems(Fill fill)
    {
        const int oldIndex = m_itemIndex;
        beginResetModel();
        const bool wasActive = Active();
        SetStateQuietly(TState::Inactive);
        fill();
        if (m_itemIndex >= ItemCount())
            m_itemIndex = ItemCount() - 1;
        if (wasActive)
            Activate();
        endResetModel();
        if (m_itemIndex != oldIndex)
            Q_EMIT ItemIndexChanged(m_itemIndex);
    }

private:
    friend class TAdapterBindSource;
    void Attach(TAdapterBindSource* source);
    void Detach(TAdapterBindSource* source);
    void Activate();
    void SetStateQuietly(TState state) { m_state = state; }

    QList<QMetaProperty> m_fields;
    QList<QPointer<TAdapterBindSource>> m_bindSources;
    QHash<int, QVariant> m_pending;   // column -> value, for the current row
    TState m_state = TState::Inactive;
    int m_itemIndex = -1;
    int m_itemIndexOffset = 0;
    bool m_allowModify = true;
};

// The adapter of a single object, typed with the object's own class and not owning it.
class TObjectBindSourceAdapter : public TBindSourceAdapter {
    Q_OBJECT
public:
    TObjectBindSourceAdapter(QObject* owner, QObject* object);

    int ItemCount() const override { return m_object ? 1 : 0; }
    QObject* ItemAt(int index) const override { return index == 0 ? m_object.data() : nullptr; }
    const QMetaObject* ObjectType() const override { return m_type; }

private:
    QPointer<QObject> m_object;
    const QMetaObject* m_type;
};

// What a view holds to show a model's adapter; it passes the adapter on to
// its grid and forgets it when the adapter goes with its model.
class TAdapterBindSource : public QObject {
    Q_OBJECT
public:
    explicit TAdapterBindSource(QObject* parent = nullptr);
    ~TAdapterBindSource() override;

    TBindSourceAdapter* Adapter() const { return m_adapter.data(); }
    void SetAdapter(TBindSourceAdapter* adapter);

    bool Active() const { return m_adapter && m_adapter->Active(); }
    void SetActive(bool active);
    bool Editing() const { return m_adapter && m_adapter->State() == TBindSourceAdapter::TState::Edit; }
    void Edit();
    void Cancel();
    bool Post();

private:
    QPointer<TBindSourceAdapter> m_adapter;
};
