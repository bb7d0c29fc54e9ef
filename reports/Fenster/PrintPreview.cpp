/*
 * Shows one rendered page at a time for the print engine, through the preview-window interface.
 * The scroll bar value is the page number, and the zoom list index picks a density from
 * ZoomDichten. Both changes update PreCanvas, then call Neuzeichnen, which paints only while the
 * window is visible and swaps the label's pixmap. The two buttons end exec with mrOk or mrAbort,
 * and ShowModal turns that into a bool. The print button starts hidden.
 */
#include "reports/Fenster/PrintPreview.h"

#include "core/DialogService.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TPrintPreview::TPrintPreview(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* leiste = new QHBoxLayout(panel);

    m_bPrint = new QPushButton(QStringLiteral("&Print"), panel);
    m_bPrint->setObjectName(QStringLiteral("bPrint"));
    // Hidden at start; the owner can show it through bPrint().
    m_bPrint->setVisible(false);
    m_bPrint->setAutoDefault(false);
    connect(m_bPrint, &QPushButton::clicked, this, [this] { done(mrOk); });

    auto* label3 = new QLabel(QStringLiteral("ZOOM Faktor"), panel);
    label3->setObjectName(QStringLiteral("Label3"));
    m_cbZoom = new QComboBox(panel);
    m_cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // The item index is the index into ZoomDichten; ZoomChange ignores any index outside that
    // table.
    m_cbZoom->addItems({QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%")});

    auto* label1 = new QLabel(QStringLiteral("Seiten"), panel);
    label1->setObjectName(QStringLiteral("Label1"));
    m_scroll = new QScrollBar(Qt::Horizontal, panel);
    m_scroll->setObjectName(QStringLiteral("Scroll"));
    // Pages count from 1; the range stays 1 to 1 until SetPageCount.
    m_scroll->setRange(1, 1);
    m_scroll->setValue(1);
    m_scroll->setPageStep(1);
    m_scroll->setMinimumWidth(200);
    m_lPageCount = new QLabel(panel);
    m_lPageCount->setObjectName(QStringLiteral("lPageCount"));

    m_bQuit = new QPushButton(QStringLiteral("&Schliessen"), panel);
    m_bQuit->setObjectName(QStringLiteral("bQuit"));
    m_bQuit->setAutoDefault(false);
    connect(m_bQuit, &QPushButton::clicked, this, [this] { done(mrAbort); });

    leiste->addWidget(m_bPrint);
    leiste->addWidget(label3);
    leiste->addWidget(m_cbZoom);
    leiste->addSpacing(16);
    leiste->addWidget(label1);
    leiste->addWidget(m_scroll);
    leiste->addWidget(m_lPageCount);
    leiste->addStretch(1);
    leiste->addWidget(m_bQuit);

    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    // A page narrower than the box stands in its middle, a wider one at its left edge.
    m_scrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Created without a parent; setWidget makes the scroll area its owner.
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("Image1"));
    m_scrollBox->setWidget(m_image);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(m_scrollBox, 1);

    connect(m_scroll, &QScrollBar::valueChanged, this, &TPrintPreview::ScrollChange);
    connect(m_cbZoom, &QComboBox::currentIndexChanged, this, &TPrintPreview::ZoomChange);
}

void TPrintPreview::SetPageCount(int count)
{
    // The maximum never drops below 1. A count of 0 leaves the bar at 1 to 1 while the label shows
    // 0.
    m_scroll->setMaximum(std::max(count, m_scroll->minimum()));
    m_lPageCount->setText(QString::number(count));
}

void TPrintPreview::SetScrollPosition(int page)
{
    // setValue clamps to the range, so the page passed on is read back: with 3 pages, asking for
    // page 5 gives 3. If the value changes, ScrollChange also fires and repaints.
    m_scroll->setValue(page);
    PreCanvas.SetPageNumber(m_scroll->value());
}

void TPrintPreview::SetZoomIndex(int index)
{
    // Setting the index it already has emits no signal, so the handler is called directly.
    if (m_cbZoom->currentIndex() == index)
        ZoomChange(index);   // a new bitmap all the same
    else
        m_cbZoom->setCurrentIndex(index);
}

void TPrintPreview::BildschirmGroesse()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s)
        resize(s->size().width() - 3, s->size().height() - 3);
}

QRect TPrintPreview::Rahmen() const
{
    // The position of the frame and the size of the client area, which is the same pair SetRahmen
    // applies, so saving and restoring gives the same window.
    return QRect(pos(), size());
}

void TPrintPreview::SetRahmen(const QRect& rahmen)
{
    move(rahmen.topLeft());
    resize(rahmen.size());
}

bool TPrintPreview::ShowModal()
{
    // Escape or closing the window also returns false, because a rejected dialog gives 0.
    return exec() == mrOk;
}

void TPrintPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first paint happens here, because Neuzeichnen does nothing while the window is hidden.
    Neuzeichnen();
}

void TPrintPreview::ScrollChange(int position)
{
    PreCanvas.SetPageNumber(position);
    Neuzeichnen();
}

void TPrintPreview::ZoomChange(int index)
{
    // -1 arrives when the list has no current item.
    if (index < 0 || index >= static_cast<int>(TVorschauSeite::ZoomDichten.size()))
        return;
    PreCanvas.SetZoom(TVorschauSeite::ZoomDichten[static_cast<size_t>(index)]);
    Neuzeichnen();
}

void TPrintPreview::Neuzeichnen()
{
    // Pages are painted only for a window that shows them.
    if (!isVisible())
        return;
    // No error of the owner's paint callback may leave through the event loop.
    try {
        PreCanvas.Zeichnen();
    } catch (const std::exception& e) {
        TDialogService::Meldung(QStringLiteral("Die Seite kann nicht gezeigt werden: ") + QString::fromUtf8(e.what()),
                                QStringLiteral("Print Preview"));
    }
    // Runs after a caught error too, showing whatever image the canvas then holds.
    m_image->setPixmap(QPixmap::fromImage(PreCanvas.Bild()));
    m_image->adjustSize();
}
