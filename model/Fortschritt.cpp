/*
 * Creates the step's progress view model and, only on the application's thread when FindViewClass
 * knows "ProgressView", a window holding it; otherwise it keeps the unseen model itself.
 */
#include "model/Fortschritt.h"

#include <QThread>

TFortschritt::TFortschritt(bool zeigen)
{
    if (!zeigen)
        return;
    auto* vm = new TProgressViewModel;
    const bool guiThread = QCoreApplication::instance()
                           && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (guiThread && FindViewClass(QStringLiteral("ProgressView"))) {
        m_view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
    } else {
        m_own.reset(vm);
    }
    m_vm = vm;
}

TFortschritt::~TFortschritt()
{
    // The model lives on in m_own or the window, so hiding it here keeps a window from staying
    // open after the step.
    if (m_vm && m_vm->Visible())
        m_vm->SetVisible(false);
}
