#pragma once
// The progress window the rotation rebuild and the logbook check show while
// they work.

#include "core/ProgressViewModel.h"
#include "core/ViewFactory.h"

#include <QCoreApplication>

#include <memory>

// The progress window of a step, when the program has one and this thread
// may show it; otherwise only its view model, which nobody sees.
class TFortschritt {
public:
    explicit TFortschritt(bool zeigen);
    ~TFortschritt();
    TFortschritt(const TFortschritt&) = delete;
    TFortschritt& operator=(const TFortschritt&) = delete;
    explicit operator bool() const { return m_vm != nullptr; }
    TProgressViewModel* operator->() const { return m_vm; }

    // Lets the window draw itself; events that arrive then may call a
    // rebuild, which the running flag turns away.
    static void Verarbeiten() { QCoreApplication::processEvents(); }

private:
    std::shared_ptr<IMyViewOf<TProgressViewModel>> m_view;
    std::unique_ptr<TProgressViewModel> m_own;
    TProgressViewModel* m_vm = nullptr;
};
