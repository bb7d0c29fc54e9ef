/*
 * Shows the progress of a printer run through the progress interface. The page loop calls SetMax
 * once, then SetProgress for each page. SetProgress handles pending events, so a click on the
 * cancel button is delivered during the loop and passed on to the callback set by SetOnCancel.
 * Each time the dialog is shown, it is centred on its screen.
 */
#include "reports/Fenster/PrintingQuery.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfPrintingQuery::TfPrintingQuery(QWidget* parent) : QDialog(parent)
{
    // A fixed frame without any of the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowModality(Qt::ApplicationModal);

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(QStringLiteral("Printing Page "), this));
    m_lProgress = new QLabel(this);
    m_lProgress->setObjectName(QStringLiteral("lProgress"));
    zeile->addWidget(m_lProgress);
    zeile->addWidget(new QLabel(QStringLiteral("of"), this));
    m_lMax = new QLabel(this);
    m_lMax->setObjectName(QStringLiteral("lMax"));
    zeile->addWidget(m_lMax);
    zeile->addStretch(1);

    m_cancelBtn = new QPushButton(QStringLiteral("Cancel Printing"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_cancelBtn, &QPushButton::clicked, this, &TfPrintingQuery::CancelBtnClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zeile);
    layout->addWidget(m_cancelBtn, 0, Qt::AlignHCenter);
    // The dialog keeps the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfPrintingQuery::SetMax(int max)
{
    m_lMax->setText(QString::number(max));
}

void TfPrintingQuery::SetProgress(int prog)
{
    m_lProgress->setText(QString::number(prog));
    // The page loop runs on this thread: here the cancel button is seen.
    QCoreApplication::processEvents();
}

void TfPrintingQuery::CancelBtnClick()
{
    // Without a callback, a click does nothing.
    if (FOnCancel)
        FOnCancel();
}

void TfPrintingQuery::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The frame geometry is known only once the window is shown, so centring happens after the
    // base handler.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->geometry().center());
        move(r.topLeft());
    }
}
