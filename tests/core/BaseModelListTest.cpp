// The owning model list and its list adapter: finding, freeing and sorting
// items, and what the adapter shows after the list changed under it.
#include "core/BaseModelList.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A model item whose two properties are the adapter's columns, in declaration order: the adapter
// test expects two columns with "Name" first.
class TTestItem : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY Changed)
    Q_PROPERTY(int Nummer READ Nummer WRITE SetNummer NOTIFY Changed)
public:
    explicit TTestItem(const QString& name = QString(), int nummer = 0) : m_name(name), m_nummer(nummer) { }
    QString Name() const { return m_name; }
    int Nummer() const { return m_nummer; }
    // Each setter stores the value before calling Refresh, so Refresh already sees the new value.
    void SetName(const QString& v)
    {
        m_name = v;
        Refresh();
    }
    void SetNummer(int v)
    {
        m_nummer = v;
        Refresh();
    }

private:
    QString m_name;
    int m_nummer;
};

// A list that can make items. The base list's NewItem raises EAbstractError.
class TTestList : public TBaseModelList<TTestItem> {
public:
    using TBaseModelList<TTestItem>::TBaseModelList;
    TTestItem* NewItem() override
    {
        // Add takes the item into the list before it is returned, so Contains finds it at once and
        // an owning list frees it later.
        auto* item = new TTestItem;
        Add(item);
        return item;
    }
};

int ByNummer(const TTestItem* a, const TTestItem* b)
{
    // Negative, zero or positive by the difference of the numbers. Two items both numbered 5 give
    // 0, which the list treats as equal.
    return a->Nummer() - b->Nummer();
}

// A list of three items and guards that tell which of them are still alive.
struct ThreeItems {
    // Items "Leg 1" to "Leg 3" numbered 1 to 3. guards[i] holds item i + 1 and turns null once
    // that item is deleted.
    ThreeItems()
    {
        for (int i = 0; i < 3; ++i) {
            auto* item = new TTestItem(QStringLiteral("Leg %1").arg(i + 1), i + 1);
            list->Add(item);
            guards.append(QPointer<TTestItem>(item));
        }
    }
    // Held in a unique_ptr so a test can destroy the list midway with reset.
    std::unique_ptr<TTestList> list = std::make_unique<TTestList>();
    QList<QPointer<TTestItem>> guards;
};

QString Cell(const QAbstractItemModel* m, int row, const char* field)
{
    // Unchecked static_cast: m must really be a TBindSourceAdapter. It finds the column by field
    // name and returns the cell's data as text.
    const auto* a = static_cast<const TBindSourceAdapter*>(m);
    return m->data(m->index(row, a->FieldIndex(QString::fromLatin1(field)))).toString();
}

} // namespace

TEST(BaseModelList, DeleteAndRemoveTakeOutAndFreeTheFoundItemOnly)
{
    // Runs the same checks through Delete and through Remove.
    for (bool useDelete : {true, false}) {
        SCOPED_TRACE(useDelete ? "Delete" : "Remove");
        ThreeItems t;
        // Numbered 2 like the second item but a separate object. Without a comparer only the
        // identical pointer is found.
        TTestItem stranger(QStringLiteral("fremd"), 2);
        const bool removedStranger = useDelete ? t.list->Delete(&stranger) : t.list->Remove(&stranger);
        EXPECT_FALSE(removedStranger) << "identity, not equal content, for a list without comparer";
        EXPECT_EQ(t.list->Count(), 3);

        TTestItem* second = t.guards.at(1);
        EXPECT_TRUE(useDelete ? t.list->Delete(second) : t.list->Remove(second));
        EXPECT_EQ(t.list->Count(), 2);
        EXPECT_TRUE(t.guards.at(1).isNull()) << "an owning list frees what it takes out";
        EXPECT_FALSE(t.guards.at(0).isNull());
        EXPECT_FALSE(t.guards.at(2).isNull());
    }
}

TEST(BaseModelList, AListThatDoesNotOwnLeavesItsItemsAlive)
{
    ThreeItems t;
    // After the ownership switch, Remove, Clear and destroying the list each leave every item
    // alive.
    t.list->SetOwnsObject(false);
    EXPECT_FALSE(t.list->OwnsObject());
    t.list->Remove(t.guards.at(0));
    t.list->Clear();
    t.list.reset();
    for (const auto& g : t.guards)
        EXPECT_FALSE(g.isNull());
    // The list no longer frees them, so the test deletes them itself.
    qDeleteAll(QList<TTestItem*>{t.guards.at(0), t.guards.at(1), t.guards.at(2)});
}

TEST(BaseModelList, AnOwningListFreesItsItemsWhenItGoes)
{
    ThreeItems t;
    // Clear frees the items of an owning list, and so does destroying the list.
    t.list->Clear();
    EXPECT_EQ(t.list->Count(), 0);
    for (const auto& g : t.guards)
        EXPECT_TRUE(g.isNull());

    ThreeItems u;
    u.list.reset();
    for (const auto& g : u.guards)
        EXPECT_TRUE(g.isNull());
}

TEST(BaseModelList, AListWithComparerFindsAndFreesTheFirstEqualItem)
{
    // With a comparer, Contains and Remove go by equal number, not identity. a and b both equal
    // the probe, and the first in list order, a, is removed and freed. The probe itself is
    // untouched.
    TTestList list(ByNummer);
    auto* a = new TTestItem(QStringLiteral("a"), 5);
    auto* b = new TTestItem(QStringLiteral("b"), 5);
    list.Add(a);
    list.Add(b);
    QPointer<TTestItem> ga(a);
    QPointer<TTestItem> gb(b);

    TTestItem probe(QStringLiteral("probe"), 5);
    EXPECT_TRUE(list.Contains(&probe));
    EXPECT_TRUE(list.Remove(&probe));
    EXPECT_TRUE(ga.isNull()) << "the list's first equal item went, not the probe";
    EXPECT_FALSE(gb.isNull());
    EXPECT_EQ(probe.Name(), QStringLiteral("probe"));
    TTestItem other(QStringLiteral("other"), 6);
    EXPECT_FALSE(list.Delete(&other));
}

TEST(BaseModelList, SortsWithAGivenComparerOrItsOwn)
{
    // The list's own comparer orders by name. For n = 3, 1, 2 the names are "n1", "n3", "n2".
    // Sorting by number puts "n3" (1) first, and sorting by name puts "n1", numbered 3, first.
    TTestList list([](const TTestItem* a, const TTestItem* b) { return a->Name().compare(b->Name()); });
    for (int n : {3, 1, 2})
        list.Add(new TTestItem(QStringLiteral("n%1").arg(4 - n), n));
    list.Sort(ByNummer);
    EXPECT_EQ(list.Items()->First()->Nummer(), 1);
    EXPECT_EQ(list.Items()->Last()->Nummer(), 3);
    list.Sort();
    EXPECT_EQ(list.Items()->First()->Name(), QStringLiteral("n1"));
    EXPECT_EQ(list.Items()->First()->Nummer(), 3);
}

TEST(BaseModelList, NewItemOfAListThatMakesNoneRaises)
{
    TBaseModelList<TTestItem> plain;
    EXPECT_THROW(plain.NewItem(), EAbstractError);
    TTestList list;
    TTestItem* item = list.NewItem();
    EXPECT_TRUE(list.Contains(item));
}

TEST(EnumerableAdapter, ShowsTheListAsOfTheLastReload)
{
    ThreeItems t;
    // Each call returns the same adapter. It shows no rows while inactive, and activating it takes
    // a snapshot of three rows with row 0 current.
    auto* adapter = t.list->EnumerableAdapter();
    EXPECT_EQ(t.list->EnumerableAdapter(), adapter);
    EXPECT_EQ(adapter->ObjectType(), &TTestItem::staticMetaObject);
    ASSERT_EQ(adapter->columnCount(), 2);
    EXPECT_EQ(adapter->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(adapter->rowCount(), 0) << "inactive";
    adapter->SetActive(true);
    EXPECT_EQ(adapter->rowCount(), 3);
    EXPECT_EQ(adapter->ItemIndex(), 0);
    EXPECT_EQ(Cell(adapter, 2, "Name"), QStringLiteral("Leg 3"));

    // The list grows but the snapshot stays at three until Reload. Reload sends one modelReset and
    // keeps the adapter active.
    t.list->Add(new TTestItem(QStringLiteral("Leg 4"), 4));
    EXPECT_EQ(adapter->ItemCount(), 3);
    QSignalSpy reset(adapter, &QAbstractItemModel::modelReset);
    adapter->Reload();
    EXPECT_EQ(adapter->ItemCount(), 4);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_TRUE(adapter->Active());
}

TEST(EnumerableAdapter, NeverReachesAnItemTheListFreedBeforeTheReload)
{
    ThreeItems t;
    auto* adapter = t.list->EnumerableAdapter();
    adapter->SetActive(true);
    adapter->SetItemIndex(2);
    EXPECT_EQ(adapter->Current(), t.guards.at(2).data());

    QSignalSpy changed(adapter, &QAbstractItemModel::dataChanged);
    // Removing frees the item, but its row stays in the snapshot. ItemAt, Current, data and flags
    // then see nothing there, one dataChanged repaints the row, and the other rows still read.
    t.list->Remove(t.guards.at(2));   // freed; the snapshot still has its row
    EXPECT_EQ(adapter->rowCount(), 3);
    EXPECT_EQ(changed.count(), 1) << "the row of the freed item is repainted";
    EXPECT_EQ(adapter->ItemAt(2), nullptr);
    EXPECT_EQ(adapter->Current(), nullptr);
    EXPECT_FALSE(adapter->data(adapter->index(2, 0)).isValid());
    EXPECT_FALSE(adapter->flags(adapter->index(2, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(Cell(adapter, 1, "Name"), QStringLiteral("Leg 2"));
}

TEST(EnumerableAdapter, ReloadAfterTheListShrankOrEmptied)
{
    ThreeItems t;
    auto* adapter = t.list->EnumerableAdapter();
    adapter->SetActive(true);
    adapter->SetItemIndex(2);

    // After shrinking to one item, the out-of-range index 2 becomes the last row, 0. When the list
    // is empty, Reload gives −1 and no current item, and adding one item brings back index 0.
    t.list->Remove(t.guards.at(2));
    t.list->Remove(t.guards.at(1));
    adapter->Reload();
    EXPECT_EQ(adapter->rowCount(), 1);
    EXPECT_EQ(adapter->ItemIndex(), 0) << "the last item became current";
    EXPECT_EQ(adapter->Current(), t.guards.at(0).data());

    t.list->Clear();
    adapter->Reload();
    EXPECT_EQ(adapter->rowCount(), 0);
    EXPECT_EQ(adapter->ItemIndex(), -1);
    EXPECT_EQ(adapter->Current(), nullptr);

    t.list->Add(new TTestItem(QStringLiteral("neu"), 9));
    adapter->Reload();
    EXPECT_EQ(adapter->ItemIndex(), 0);
    EXPECT_EQ(adapter->Current()->Name(), QStringLiteral("neu"));
}

TEST(EnumerableAdapter, GoesWithItsListAndAForeignAdapterReadsNothingAfterwards)
{
    ThreeItems t;
    QPointer<TBindSourceAdapter> own(t.list->EnumerableAdapter());
    // An adapter the list does not own, made over the same items.
    TEnumerableBindSourceAdapter<TTestItem> foreign(nullptr, t.list->GetEnumerable());
    foreign.SetActive(true);
    ASSERT_EQ(foreign.rowCount(), 3);

    // The list's own adapter goes with the list. The foreign one loses its enumerable, keeps its
    // old row count with empty items, and only Reload brings it to 0 rows and index −1.
    t.list.reset();
    EXPECT_TRUE(own.isNull());
    EXPECT_EQ(foreign.GetEnumerable(), nullptr);
    EXPECT_EQ(foreign.rowCount(), 3) << "still the old snapshot ...";
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(foreign.ItemAt(row), nullptr) << "... whose items are all gone";
    foreign.Reload();
    EXPECT_EQ(foreign.rowCount(), 0);
    EXPECT_EQ(foreign.ItemIndex(), -1);
}

TEST(EnumerableAdapter, EditOnlyWithItemsAndCancelDropsThePendingEdit)
{
    TTestList empty;
    auto* none = empty.EnumerableAdapter();
    none->SetActive(true);
    // Modifying is allowed in principle, but with no items CanModify is false and Edit stays in
    // Browse.
    EXPECT_TRUE(none->AllowModify());
    EXPECT_FALSE(none->CanModify());
    none->Edit(true);
    EXPECT_EQ(none->State(), TBindSourceAdapter::TState::Browse);

    ThreeItems t;
    auto* adapter = t.list->EnumerableAdapter();
    TAdapterBindSource source;
    source.SetAdapter(adapter);
    source.SetActive(true);
    EXPECT_TRUE(adapter->CanModify());

    const int name = adapter->FieldIndex(QStringLiteral("Name"));
    // setData starts an edit through the bind source and makes that row current. The grid shows
    // the pending text while the item keeps "Leg 2" until Post, and Cancel drops the pending text.
    EXPECT_TRUE(adapter->setData(adapter->index(1, name), QStringLiteral("geändert")));
    EXPECT_TRUE(source.Editing());
    EXPECT_EQ(adapter->ItemIndex(), 1);
    EXPECT_EQ(Cell(adapter, 1, "Name"), QStringLiteral("geändert")) << "the grid shows the pending value";
    EXPECT_EQ(t.guards.at(1)->Name(), QStringLiteral("Leg 2"));
    adapter->Cancel();
    EXPECT_FALSE(source.Editing());
    EXPECT_EQ(Cell(adapter, 1, "Name"), QStringLiteral("Leg 2"));

    const int nummer = adapter->FieldIndex(QStringLiteral("Nummer"));
    // Text that does not convert to int is refused. "12" is accepted, and Post writes it into the
    // item.
    EXPECT_FALSE(adapter->setData(adapter->index(1, nummer), QStringLiteral("zwölf"))) << "does not fit an int";
    EXPECT_TRUE(adapter->setData(adapter->index(1, nummer), QStringLiteral("12")));
    EXPECT_TRUE(source.Post());
    EXPECT_EQ(t.guards.at(1)->Nummer(), 12);

    adapter->setData(adapter->index(0, name), QStringLiteral("verworfen"));
    // A pending edit is dropped by Reload, not posted: the item keeps its name and the state
    // returns to Browse.
    adapter->Reload();
    EXPECT_EQ(t.guards.at(0)->Name(), QStringLiteral("Leg 1")) << "Reload drops a pending edit";
    EXPECT_EQ(adapter->State(), TBindSourceAdapter::TState::Browse);
}

#include "BaseModelListTest.moc"
