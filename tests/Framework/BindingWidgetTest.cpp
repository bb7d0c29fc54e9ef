// Model properties bound to real widgets: into a label, both ways with a line
// edit and a spin box, and a model list in a grid while the list changes.
#include "core/BaseModelList.h"
#include "core/BindExpression.h"
#include "core/DateTime.h"
#include "core/ViewModelBase.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Test view model whose three properties all notify through the one Changed signal; each setter
// writes its field before calling Refresh, so anything Refresh pushes out already sees the new
// value.
class TLegViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY Changed)
    Q_PROPERTY(int Landungen READ Landungen WRITE SetLandungen NOTIFY Changed)
    Q_PROPERTY(double Start READ Start WRITE SetStart NOTIFY Changed)
public:
    // With no arguments the leg starts with an empty name, 0 landings and Start 0, which the time
    // binding below shows as "00:00".
    explicit TLegViewModel(const QString& name = QString(), int landungen = 0)
        : m_name(name), m_landungen(landungen) { }
    QString Name() const { return m_name; }
    int Landungen() const { return m_landungen; }
    double Start() const { return m_start; }
    void SetName(const QString& v)
    {
        m_name = v;
        Refresh();
    }
    void SetLandungen(int v)
    {
        m_landungen = v;
        Refresh();
    }
    void SetStart(double v)
    {
        m_start = v;
        Refresh();
    }

private:
    QString m_name;
    int m_landungen = 0;
    double m_start = 0;
};

// Empty subclass that gives the list template a concrete item type for the grid tests.
class TLegList : public TBaseModelList<TLegViewModel> { };

// Reads the text the grid's model hands out for a cell rather than anything painted; an empty or
// invalid value comes back as an empty string.
QString Shown(QTableView& grid, int row, int column)
{
    return grid.model()->data(grid.model()->index(row, column)).toString();
}

} // namespace

TEST(BindingWidget, ModelToLabelAndBackFromLineEditAndSpinBox)
{
    TLegViewModel vm(QStringLiteral("LH 400"), 1);
    QWidget form;
    auto* label = new QLabel(&form);
    auto* edit = new QLineEdit(&form);
    auto* spin = new QSpinBox(&form);
    auto* zeit = new QLabel(&form);
    form.show();

    // One-way bindings into labels: the label and the time stay empty until the model's next
    // Refresh, while the two-way expressions below fill their widgets as soon as they are
    // activated.
    vm.BindProperty(QStringLiteral("Name"), label, QStringLiteral("text"));
    vm.BindPropertyDatetime(QStringLiteral("Start"), zeit, QStringLiteral("text"), QStringLiteral("hh:nn"));
    // The returned expressions are held by unique_ptr and freed at the end of the test; they copy
    // model to widget on SetActive(true) and widget to model on edits.
    std::unique_ptr<TBindExpression> nameBinding(vm.BindExpression(edit, QStringLiteral("text"), QStringLiteral("Name")));
    std::unique_ptr<TBindExpression> landBinding(vm.BindExpression(spin, QStringLiteral("value"), QStringLiteral("Landungen")));
    nameBinding->SetActive(true);
    landBinding->SetActive(true);
    EXPECT_EQ(edit->text(), QStringLiteral("LH 400"));
    EXPECT_EQ(spin->value(), 1);
    EXPECT_TRUE(label->text().isEmpty()) << "one-way bindings wait for the first Refresh";

    // Pushes to the one-way bindings; Start 0 formatted with "hh:nn" gives "00:00".
    vm.Refresh();
    EXPECT_EQ(label->text(), QStringLiteral("LH 400"));
    EXPECT_EQ(zeit->text(), QStringLiteral("00:00"));

    edit->clear();
    // Each keystroke is written back into Name, and because SetName calls Refresh the label
    // follows the edit.
    QTest::keyClicks(edit, QStringLiteral("LH 401"));
    EXPECT_EQ(vm.Name(), QStringLiteral("LH 401"));
    EXPECT_EQ(label->text(), QStringLiteral("LH 401")) << "typing went through the model to the label";

    spin->setFocus();
    // Key_Up steps the spin box from 1 to 2, and the value binding writes that into Landungen.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(vm.Landungen(), 2);

    vm.SetName(QStringLiteral("LH 402"));
    // Only the time part reaches the label, because the format is "hh:nn": 08:10 shows as "08:10"
    // whatever the date.
    vm.SetStart(EncodeDate(2024, 6, 15) + EncodeTime(8, 10, 0, 0));
    EXPECT_EQ(edit->text(), QStringLiteral("LH 402"));
    EXPECT_EQ(label->text(), QStringLiteral("LH 402"));
    EXPECT_EQ(zeit->text(), QStringLiteral("08:10"));
}

TEST(BindingWidget, ALabelThatWentIsLeftAloneAndTheModelCanGoBeforeItsControls)
{
    auto vm = std::make_unique<TLegViewModel>(QStringLiteral("a"));
    auto label = std::make_unique<QLabel>();
    auto gone = std::make_unique<QLabel>();
    vm->BindProperty(QStringLiteral("Name"), label.get(), QStringLiteral("text"));
    vm->BindProperty(QStringLiteral("Name"), gone.get(), QStringLiteral("text"));
    // The label is destroyed while still bound; the next SetName must skip it and update only the
    // remaining label.
    gone.reset();
    vm->SetName(QStringLiteral("b"));
    EXPECT_EQ(label->text(), QStringLiteral("b"));
    // The model goes first; the label it was bound to keeps working and takes text set directly.
    vm.reset();
    label->setText(QStringLiteral("bleibt"));
    EXPECT_EQ(label->text(), QStringLiteral("bleibt"));
}

TEST(BindingWidget, AGridOverAListThatShrinksEmptiesAndGoes)
{
    auto list = std::make_unique<TLegList>();
    // QPointer turns null when the list frees a leg, so the test can check that Remove deletes the
    // item.
    QList<QPointer<TLegViewModel>> legs;
    for (int i = 1; i <= 3; ++i) {
        auto* leg = new TLegViewModel(QStringLiteral("Leg %1").arg(i), i);
        list->Add(leg);
        legs << leg;
    }
    // The adapter belongs to the list: when the list is reset, the grid's model and the bind
    // source's adapter both become null.
    auto* adapter = list->EnumerableAdapter();
    TAdapterBindSource source;
    source.SetAdapter(adapter);
    source.SetActive(true);

    QTableView grid;
    grid.setModel(source.Adapter());
    grid.resize(400, 200);
    grid.show();
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(Shown(grid, 2, 0), QStringLiteral("Leg 3"));
    // Selects the last row so that Reload has to move the current item: after one of three legs is
    // removed, row 1 (legs[1]) is current.
    adapter->SetItemIndex(2);

    // Shrunk: the freed leg's row shows nothing until the owner reloads.
    list->Remove(legs.at(2));
    ASSERT_TRUE(legs.at(2).isNull());
    // The row count is only re-read on Reload, so the grid still reports 3 rows, and the freed
    // leg's row yields empty text.
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_TRUE(Shown(grid, 2, 0).isEmpty());
    EXPECT_FALSE(grid.grab().isNull());   // paints every row, the freed one included
    adapter->Reload();
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(adapter->Current(), legs.at(1).data());

    // Emptied.
    list->Clear();
    EXPECT_FALSE(grid.grab().isNull());
    adapter->Reload();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // On an empty list Reload leaves no current item.
    EXPECT_EQ(adapter->Current(), nullptr);

    // Gone, adapter and all: the grid and the bind source let go of it.
    list->Add(new TLegViewModel(QStringLiteral("Leg 9"), 9));
    adapter->Reload();
    ASSERT_EQ(grid.model()->rowCount(), 1);
    list.reset();
    EXPECT_EQ(grid.model(), nullptr);
    EXPECT_EQ(source.Adapter(), nullptr);
    EXPECT_FALSE(source.Active());
    EXPECT_FALSE(grid.grab().isNull());
}

TEST(BindingWidget, EditingACellInTheGridWritesTheItemOnPost)
{
    TLegList list;
    auto* leg = new TLegViewModel(QStringLiteral("Leg 1"), 1);
    list.Add(leg);
    auto* adapter = list.EnumerableAdapter();
    // Here the adapter is the grid's model directly, with no bind source in between, so it has to
    // be activated itself.
    adapter->SetActive(true);
    QTableView grid;
    grid.setModel(adapter);
    grid.show();

    // The column is looked up by property name, not by position.
    const QModelIndex cell = adapter->index(0, adapter->FieldIndex(QStringLiteral("Landungen")));
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    // The delegate chose a QSpinBox editor for the int column; it lives as a child of the viewport
    // only while editing.
    auto* editor = grid.viewport()->findChild<QSpinBox*>();
    ASSERT_NE(editor, nullptr);
    editor->setValue(3);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the delegate commits from a queued call
    EXPECT_EQ(grid.model()->data(cell).toInt(), 3);
    // The commit wrote into the adapter's buffered row: the grid shows 3, but the item keeps 1
    // until Post copies the value across.
    EXPECT_EQ(leg->Landungen(), 1) << "pending until posted";
    EXPECT_TRUE(adapter->Post());
    EXPECT_EQ(leg->Landungen(), 3);
}

#include "BindingWidgetTest.moc"
