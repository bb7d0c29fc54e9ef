#include "reports/Fenster/SelectCalendarForm.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TSelectCalendarForm::TSelectCalendarForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Outlook - Kalender"));
    setObjectName(QStringLiteral("SelectCalendarForm"));
    m_baum = new QTreeWidget(this);
    m_baum->setHeaderHidden(true);
    auto* kalender = new QLabel(QStringLiteral("Kalender"), this);
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_baum, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(kalender);
    lay->addWidget(m_baum);
    lay->addWidget(schliessen, 0, Qt::AlignRight);
    resize(360, 420);
}

TSelectCalendarForm::~TSelectCalendarForm() = default;

void TSelectCalendarForm::SetKalender(const QStringList& zeilen)
{
    m_baum->clear();
    const QIcon ablage = style()->standardIcon(QStyle::SP_DriveHDIcon);
    const QIcon kalender = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    QTreeWidgetItem* eltern = nullptr;
    for (const QString& z : zeilen) {
        const qsizetype tab = z.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            eltern = new QTreeWidgetItem(m_baum, QStringList{z});
            eltern->setIcon(0, ablage);
            eltern->setExpanded(true);
            continue;
        }
        if (!eltern)
            continue;
        auto* kind = new QTreeWidgetItem(eltern, QStringList{z.split(QLatin1Char('\t')).value(1)});
        kind->setIcon(0, kalender);
        eltern->setExpanded(true);
    }
}

void TSelectCalendarForm::SetSelected(const QString& auswahl)
{
    const qsizetype tab = auswahl.indexOf(QLatin1Char('\t'));
    const QString oben = tab < 0 ? auswahl : auswahl.left(tab);
    const QString unten = tab < 0 ? QString() : auswahl.mid(tab + 1);
    for (int i = 0; i < m_baum->topLevelItemCount(); ++i) {
        QTreeWidgetItem* e = m_baum->topLevelItem(i);
        if (e->text(0) != oben)
            continue;
        if (unten.isEmpty()) {
            m_baum->setCurrentItem(e);
            return;
        }
        for (int j = 0; j < e->childCount(); ++j) {
            if (e->child(j)->text(0) == unten) {
                m_baum->setCurrentItem(e->child(j));
                return;
            }
        }
    }
}

QString TSelectCalendarForm::GetSelected() const
{
    const QTreeWidgetItem* w = m_baum->currentItem();
    if (!w)
        return {};
    if (const QTreeWidgetItem* e = w->parent())
        return e->text(0) + QLatin1Char('\t') + w->text(0);
    return w->text(0);
}
