/*
 * Lays out the radio buttons column by column in a grid and keeps them in an exclusive
 * QButtonGroup whose ids equal the item indexes, so checkedId serves as ItemIndex. A click on a
 * button becomes Click, and a button becoming checked becomes ItemIndexChanged.
 */
#include "Framework/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QGridLayout>

#include <algorithm>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : TRadioGroup(caption, items, 1, parent)
{
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int spalten, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    spalten = std::max(1, spalten);
    // Rows per column, rounded up: 7 items in 3 columns give 3 rows, filling the columns 3, 3 and
    // 1.
    const int proSpalte = std::max(1, int((items.size() + spalten - 1) / spalten));
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, i);
        layout->addWidget(button, i % proSpalte, i / proSpalte);
        m_buttons.append(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT Click(id); });
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT ItemIndexChanged(id);
    });
}

int TRadioGroup::ItemIndex() const
{
    // -1 while no button is checked.
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; letting go of it lets none be.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        // Emitted here because the idToggled handler reports only buttons that become checked.
        Q_EMIT ItemIndexChanged(-1);
    }
}
