/*
 * Builds the modal "Flug-Analyse" dialog around one TFlugAnalFrame and keeps one instance for the
 * run in a guarded function-local pointer. Instance creates it on first call. ShowFlugAnalyse may
 * load a leg into the frame, then runs the dialog modally.
 */
#include "reports/Fenster/FlAnalForm.h"

#include "core/DateTime.h"
#include "reports/Fenster/FlugAnalFrame.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<TFlugAnalForm>& Fenster()
{
    // The QPointer turns null when the dialog is destroyed, for example with its parent, so
    // Instance then builds a new one.
    static QPointer<TFlugAnalForm> form;
    return form;
}

}   // namespace

TFlugAnalForm::TFlugAnalForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Flug-Analyse"));
    auto* layout = new QVBoxLayout(this);
    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p = new QVBoxLayout(panel2);
    p->setContentsMargins(0, 0, 0, 0);
    m_frame = new TFlugAnalFrame(panel2);
    p->addWidget(m_frame);
    layout->addWidget(panel2, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    unten->addWidget(close);
    layout->addLayout(unten);
    connect(close, &QPushButton::clicked, this, &TFlugAnalForm::reject);

    // The explicit handler call makes sure both airport panels get today's date even if setDate
    // emits no change signal.
    m_frame->DateTimePicker1()->setDate(ToQDate(Clock::Date()));
    m_frame->DateTimePicker1Change();
}

TFlugAnalForm* TFlugAnalForm::Instance(QWidget* parent)
{
    // The parent only counts on creation; later calls ignore it.
    if (!Fenster())
        Fenster() = new TFlugAnalForm(parent);
    return Fenster();
}

void TFlugAnalForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_frame->setFocus();
}

void ShowFlugAnalyse(QWidget* aParent, const TFlugbuchitem* aFlug)
{
    TFlugAnalForm* form = TFlugAnalForm::Instance(aParent);
    if (aFlug)
        form->FlugAnalFrame()->SetFlug(*aFlug);
    form->exec();
}
