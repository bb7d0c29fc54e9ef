#pragma once
// A framed group of radio buttons with one chosen item, bindable by its
// index like any other control property:
//
//   auto* crew = new TRadioGroup(QStringLiteral("Crewlisten"), {"ohne", "kompakt", "komplett"}, form);
//   vm->BindProperty("PrintCrewSelection", crew, "ItemIndex");
//   connect(crew, &TRadioGroup::Click, ...);    // the user chose an item
//
// ItemIndex is -1 while no item is chosen; setting it does not count as a click.
// With several columns the items fill them one after the other, each column
// as many as the first (six items in three columns: 1 2 | 3 4 | 5 6).

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex NOTIFY ItemIndexChanged)
public:
    explicit TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    TRadioGroup(const QString& caption, const QStringList& items, int spalten, QWidget* parent);

    int ItemIndex() const;
    // An index outside the items chooses none.
    void SetItemIndex(int index);
    int Count() const { return int(m_buttons.size()); }
    QRadioButton* Button(int index) const { return m_buttons.value(index); }

Q_SIGNALS:
    void ItemIndexChanged(int index);
    // The user chose the item.
    void Click(int index);

private:
    QButtonGroup* m_group = nullptr;
    QList<QRadioButton*> m_buttons;
};
