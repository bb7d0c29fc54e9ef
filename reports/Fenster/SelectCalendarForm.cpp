/*
 * Lists mail stores and their calendars as a two-level tree built from text lines. A line without
 * a tab starts a new store, and a line with a tab adds a calendar under the most recent store.
 * SetSelected takes, and GetSelected returns, the same form: "store" or "store<tab>calendar". A
 * double click or "Schließen" accepts the dialog. Icons come from the shared pictures, with style
 * icons and a drawn tick used where a file is missing.
 */
#include "reports/Fenster/SelectCalendarForm.h"

#include "Framework/Bilder.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A shared picture, or the style's one where its files are missing.
QIcon BildOder(const char* name, QStyle::StandardPixmap ersatz, const QStyle* style)
{
    const QIcon bild = TBilder::Bild(QString::fromLatin1(name));
    return bild.isNull() ? style->standardIcon(ersatz) : bild;
}

// The picture of the choice where its file is missing: a green tick.
QIcon Haken()
{
    QIcon icon;
    for (int groesse : {16, 32}) {
        QPixmap p(groesse, groesse);
        p.fill(Qt::transparent);
        QPainter maler(&p);
        maler.setRenderHint(QPainter::Antialiasing);
        // The tick is drawn in 16-unit coordinates and scaled, so the 32-pixel copy has the same
        // shape.
        maler.scale(groesse / 16.0, groesse / 16.0);
        maler.setPen(QPen(QColor(0x2e, 0x9e, 0x44), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        maler.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
        maler.end();
        icon.addPixmap(p);
    }
    return icon;
}

// The node's own picture, and the picture of the choice while it is selected.
QIcon Knotenbild(const QIcon& eigenes, const QIcon& gewaehlt)
{
    QIcon icon;
    for (int groesse : {16, 32}) {
        // The node's own picture is used in the Normal mode and the tick in the Selected mode, so
        // only the selected row shows the tick.
        icon.addPixmap(eigenes.pixmap(groesse), QIcon::Normal);
        icon.addPixmap(gewaehlt.pixmap(groesse), QIcon::Selected);
    }
    return icon;
}

}   // namespace

TSelectCalendarForm::TSelectCalendarForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Outlook - Kalender"));
    setObjectName(QStringLiteral("SelectCalendarForm"));
    m_baum = new QTreeWidget(this);
    m_baum->setHeaderHidden(true);
    // The labels get object names, so Beschriftung can find them.
    auto beschriftung = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* kopf = new QGridLayout;
    kopf->addWidget(beschriftung("LabelVersion", "Version"), 0, 0);
    kopf->addWidget(beschriftung("LabelOffice", "Office"), 0, 1);
    kopf->addWidget(beschriftung("LabelMachine", "Machine"), 1, 0, 1, 2);
    auto* kalender = beschriftung("LabelKalender", "Kalender");
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_baum, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(kopf);
    lay->addWidget(kalender);
    lay->addWidget(m_baum);
    lay->addWidget(schliessen, 0, Qt::AlignRight);
    resize(360, 420);
}

TSelectCalendarForm::~TSelectCalendarForm() = default;

QLabel* TSelectCalendarForm::Beschriftung(const QString& aName) const
{
    // Looks a child label up by object name; returns nullptr when no label has that name.
    return findChild<QLabel*>(aName);
}

void TSelectCalendarForm::SetKalender(const QStringList& zeilen)
{
    m_baum->clear();
    QIcon gewaehlt = TBilder::Bild(QStringLiteral("KalenderGewaehlt"));
    if (gewaehlt.isNull())
        gewaehlt = Haken();
    const QIcon ablage = Knotenbild(BildOder("Ablage", QStyle::SP_DriveHDIcon, style()), gewaehlt);
    const QIcon kalender = Knotenbild(BildOder("Kalender", QStyle::SP_FileDialogDetailedView, style()), gewaehlt);
    QTreeWidgetItem* eltern = nullptr;
    for (const QString& z : zeilen) {
        const qsizetype tab = z.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            // A line without a tab becomes a new store, and the calendars that follow go under it.
            eltern = new QTreeWidgetItem(m_baum, QStringList{z});
            eltern->setIcon(0, ablage);
            eltern->setExpanded(true);
            continue;
        }
        // Calendar lines that come before any store line are dropped.
        if (!eltern)
            continue;
        // Only the text after the first tab is kept; "X\tTermine\tY" gives "Termine". The text
        // before the tab is not compared with the store's name.
        auto* kind = new QTreeWidgetItem(eltern, QStringList{z.split(QLatin1Char('\t')).value(1)});
        kind->setIcon(0, kalender);
        eltern->setExpanded(true);
    }
}

void TSelectCalendarForm::SetSelected(const QString& auswahl)
{
    const qsizetype tab = auswahl.indexOf(QLatin1Char('\t'));
    // Splits at the first tab only.
    const QString oben = tab < 0 ? auswahl : auswahl.left(tab);
    const QString unten = tab < 0 ? QString() : auswahl.mid(tab + 1);
    for (int i = 0; i < m_baum->topLevelItemCount(); ++i) {
        QTreeWidgetItem* e = m_baum->topLevelItem(i);
        if (e->text(0) != oben)
            continue;
        // With no calendar part, the store itself becomes the selection.
        if (unten.isEmpty()) {
            m_baum->setCurrentItem(e);
            return;
        }
        for (int j = 0; j < e->childCount(); ++j) {
            // The first child with the same text wins. When no store or calendar matches, the
            // current selection stays as it was.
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
    // A calendar is returned as "store<tab>calendar", the same form SetSelected takes.
    if (const QTreeWidgetItem* e = w->parent())
        return e->text(0) + QLatin1Char('\t') + w->text(0);
    return w->text(0);
}
