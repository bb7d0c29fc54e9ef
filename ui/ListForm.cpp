/*
 * Shows the delay codes in the single tab of a dialog, reading them in while the window is built.
 */
#include "ui/ListForm.h"

#include "ui/Delayframe.h"

#include <QTabWidget>
#include <QVBoxLayout>

TListForm::TListForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Listen"));
    resize(700, 600);
    auto* layout = new QVBoxLayout(this);
    auto* seiten = new QTabWidget(this);
    layout->addWidget(seiten);
    FDelayframe = new TDelayframe(seiten);
    seiten->addTab(FDelayframe, QStringLiteral("Delaycodes"));
    FDelayframe->EinlesenDelays();
}
