/*
 * Holds the list adapter's behaviour that does not depend on the item type. Edits run only while
 * the snapshot has items, cancelling also reaches the attached bind sources, and a row is
 * refreshed in the views when its item is destroyed.
 */
#include "core/EnumerableBindSourceAdapter.h"

TBaseEnumerableBindSourceAdapter::TBaseEnumerableBindSourceAdapter(QObject* owner) : TBindSourceAdapter(owner) { }

void TBaseEnumerableBindSourceAdapter::FillFields(const QMetaObject* type)
{
    SetFields(type);
}

void TBaseEnumerableBindSourceAdapter::Cancel()
{
    for (const auto& source : BindSources()) {
        if (source && source->Editing())
            source->Cancel();
    }
    DropEdit();
}

void TBaseEnumerableBindSourceAdapter::Edit(bool force)
{
    if (ItemCount() == 0)
        return;
    BaseEdit(force);
}

bool TBaseEnumerableBindSourceAdapter::CanModify() const
{
    return ItemCount() > 0 && AllowModify();
}

void TBaseEnumerableBindSourceAdapter::WatchItems(const QList<QObject*>& items)
{
    for (const auto& c : std::as_const(FWatches))
        QObject::disconnect(c);
    FWatches.clear();
    for (int row = 0; row < items.size(); ++row) {
        QObject* item = items.at(row);
        if (!item)
            continue;
        // The row is captured when the watch is made. Each call disconnects the old watches first,
        // so rows keep matching the current snapshot. The last column is clamped at 0 for a type
        // with no columns.
        FWatches.append(connect(item, &QObject::destroyed, this, [this, row] {
            if (row < rowCount())
                Q_EMIT dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
        }));
    }
}
