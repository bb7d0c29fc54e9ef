/*
 * Presents objects as a table model. ItemAt supplies one object per row, and SetFields turns the
 * Qt properties of the type and its bases other than QObject into columns. The adapter moves
 * between Inactive, Browse and Edit. setData only buffers converted values in m_pending for the
 * current row; FieldValue shows them over the real property values, Post writes them through
 * WriteBoundProperty and DropEdit discards them. TObjectBindSourceAdapter supplies a single
 * object, and TAdapterBindSource forwards view commands to an adapter that records it in
 * m_bindSources.
 */
#include "core/BindSourceAdapter.h"

#include "core/BindingExpression.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcAdapter, "quarn.binding.adapter", QtWarningMsg)
}

// ---------------------------------------------------------------- TBindSourceAdapter

TBindSourceAdapter::TBindSourceAdapter(QObject* owner) : QAbstractTableModel(owner) { }

TBindSourceAdapter::~TBindSourceAdapter() = default;

void TBindSourceAdapter::SetFields(const QMetaObject* type)
{
    // A reset is needed because the columns change. Pending values are keyed by column index and
    // would point at the wrong fields afterwards.
    beginResetModel();
    m_fields.clear();
    if (type) {
        // Starts after QObject's own properties, so objectName is never a column; the remaining
        // properties keep their meta-object order.
        for (int i = QObject::staticMetaObject.propertyCount(); i < type->propertyCount(); ++i)
            m_fields.append(type->property(i));
    }
    m_pending.clear();
    endResetModel();
}

int TBindSourceAdapter::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // Case is ignored and the first match wins.
        if (QString::fromLatin1(m_fields.at(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QObject* TBindSourceAdapter::CurrentObject() const
{
    // The offset shifts only which object is returned; the row index itself stays in m_itemIndex.
    const int index = m_itemIndex + m_itemIndexOffset;
    if (m_itemIndex < 0 || index >= ItemCount())
        return nullptr;
    return ItemAt(index);
}

void TBindSourceAdapter::SetItemIndex(int index)
{
    // Out-of-range indexes are clamped: with 5 items, 9 becomes 4 and -3 becomes 0. With no items,
    // every index becomes -1.
    if (index < -1 || index >= ItemCount())
        index = ItemCount() > 0 ? qBound(0, index, ItemCount() - 1) : -1;
    if (index == m_itemIndex)
        return;
    // A pending edit is posted before moving. If a value does not fit, the edit is dropped rather
    // than carried to the new row.
    if (m_state == TState::Edit && !Post())
        DropEdit();
    m_itemIndex = index;
    Q_EMIT ItemIndexChanged(m_itemIndex);
}

void TBindSourceAdapter::Activate()
{
    m_state = TState::Browse;
    // Activating picks the first item when none is current.
    if (m_itemIndex < 0 && ItemCount() > 0)
        m_itemIndex = 0;
}

void TBindSourceAdapter::SetActive(bool active)
{
    if (active == Active() || (active && !CanActivate()))
        return;
    // The old index is kept because Activate may move it from -1 to 0, and that move needs its own
    // signal after the reset.
    const int oldIndex = m_itemIndex;
    beginResetModel();
    if (active) {
        Activate();
    } else {
        m_pending.clear();
        m_state = TState::Inactive;
    }
    endResetModel();
    Q_EMIT StateChanged();
    if (m_itemIndex != oldIndex)
        Q_EMIT ItemIndexChanged(m_itemIndex);
}

void TBindSourceAdapter::BaseEdit(bool force)
{
    // Only a browsing adapter with a current object enters Edit; force skips only the CanModify
    // check.
    if (m_state != TState::Browse || !(force || CanModify()) || !CurrentObject())
        return;
    m_state = TState::Edit;
    Q_EMIT StateChanged();
}

void TBindSourceAdapter::Edit(bool force)
{
    BaseEdit(force);
}

void TBindSourceAdapter::DropEdit()
{
    const bool hadPending = !m_pending.isEmpty();
    m_pending.clear();
    if (m_state == TState::Edit) {
        m_state = TState::Browse;
        Q_EMIT StateChanged();
    }
    // The row is repainted from the real properties only when something was buffered.
    if (hadPending && m_itemIndex >= 0 && m_itemIndex < rowCount())
        Q_EMIT dataChanged(index(m_itemIndex, 0), index(m_itemIndex, columnCount() - 1));
}

void TBindSourceAdapter::Cancel()
{
    DropEdit();
}

bool TBindSourceAdapter::Post()
{
    if (m_state != TState::Edit)
        return true;
    QObject* current = CurrentObject();
    if (current) {
        // Each pending column is written in turn. On the first failure the adapter stays in Edit
        // with all pending values kept, though earlier columns may already have been written.
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            try {
                WriteBoundProperty(current, QString::fromLatin1(m_fields.at(it.key()).name()), it.value());
            } catch (const EBindingError& e) {
                qCWarning(lcAdapter) << e.what();
                return false;
            }
        }
    }
    // With no current object, the pending values are discarded and the post still succeeds.
    m_pending.clear();
    m_state = TState::Browse;
    Q_EMIT StateChanged();
    if (m_itemIndex >= 0 && m_itemIndex < rowCount())
        Q_EMIT dataChanged(index(m_itemIndex, 0), index(m_itemIndex, columnCount() - 1));
    return true;
}

QVariant TBindSourceAdapter::FieldValue(int row, int column) const
{
    if (column < 0 || column >= m_fields.size() || row < 0 || row >= ItemCount())
        return {};
    // Pending values show only in the edited row.
    if (m_state == TState::Edit && row == m_itemIndex && m_pending.contains(column))
        return m_pending.value(column);
    const QObject* item = ItemAt(row);
    if (!item)
        return {};
    return m_fields.at(column).read(item);
}

void TBindSourceAdapter::Refresh()
{
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TBindSourceAdapter::Attach(TAdapterBindSource* source)
{
    if (!m_bindSources.contains(source))
        m_bindSources.append(source);
}

void TBindSourceAdapter::Detach(TAdapterBindSource* source)
{
    m_bindSources.removeAll(source);
    // Also removes entries whose source was destroyed, since their QPointers have become null.
    m_bindSources.removeAll(nullptr);
}

int TBindSourceAdapter::rowCount(const QModelIndex& parent) const
{
    // An inactive adapter shows no rows, whatever ItemCount says.
    return parent.isValid() || !Active() ? 0 : ItemCount();
}

int TBindSourceAdapter::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant TBindSourceAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = FieldValue(index.row(), index.column());
    // An object held in a property has nothing a cell could show.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return {};
    return value;
}

bool TBindSourceAdapter::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Editing a cell in another row first moves the current row there, which posts any edit of the
    // old row. If the move does not land on that row, the edit is refused.
    if (index.row() != m_itemIndex)
        SetItemIndex(index.row());
    if (index.row() != m_itemIndex)
        return false;
    // Edit may decline when the adapter is read-only or not browsing; setData then reports
    // failure.
    Edit();
    if (m_state != TState::Edit)
        return false;
    // Try the conversion now, so that the grid hears of a value that does not fit.
    QVariant converted = value;
    const QMetaType type = m_fields.at(index.column()).metaType();
    // An invalid value is stored as it is; when posted, ConvertTo turns it into the default value
    // of the property type.
    if (value.isValid() && value.metaType() != type && !converted.convert(type))
        return false;
    m_pending.insert(index.column(), converted);
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant TBindSourceAdapter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_fields.size() ? QString::fromLatin1(m_fields.at(section).name()) : QVariant();
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

Qt::ItemFlags TBindSourceAdapter::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // A cell is editable only when modifying is allowed, its property is writable and the row's
    // object still exists.
    if (CanModify() && index.column() < m_fields.size() && m_fields.at(index.column()).isWritable()
        && ItemAt(index.row()))
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------- TObjectBindSourceAdapter

TObjectBindSourceAdapter::TObjectBindSourceAdapter(QObject* owner, QObject* object)
    : TBindSourceAdapter(owner), m_object(object), m_type(object ? object->metaObject() : &QObject::staticMetaObject)
{
    // With no object, the type falls back to QObject, which gives no fields.
    SetFields(m_type);
}

// ---------------------------------------------------------------- TAdapterBindSource

TAdapterBindSource::TAdapterBindSource(QObject* parent) : QObject(parent) { }

TAdapterBindSource::~TAdapterBindSource()
{
    // Removes itself so the adapter's list keeps no entry for a destroyed source.
    if (m_adapter)
        m_adapter->Detach(this);
}

void TAdapterBindSource::SetAdapter(TBindSourceAdapter* adapter)
{
    if (m_adapter == adapter)
        return;
    // The old adapter forgets this source before the new one records it.
    if (m_adapter)
        m_adapter->Detach(this);
    m_adapter = adapter;
    if (m_adapter)
        m_adapter->Attach(this);
}

void TAdapterBindSource::SetActive(bool active)
{
    if (m_adapter)
        m_adapter->SetActive(active);
}

void TAdapterBindSource::Edit()
{
    if (m_adapter)
        m_adapter->Edit();
}

void TAdapterBindSource::Cancel()
{
    // Cancel drops only an edit that is in progress.
    if (m_adapter && Editing())
        m_adapter->DropEdit();
}

bool TAdapterBindSource::Post()
{
    // Without an adapter there is nothing to write, so posting succeeds.
    return !m_adapter || m_adapter->Post();
}
