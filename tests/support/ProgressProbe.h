#pragma once
// Stands in for the progress window: holds the view model it is given and
// hands every change of it to Gezeigt, where a test keeps what it needs.
//
//   class TMeineProbe : public TProgressProbeBasis {
//       void Gezeigt(const TProgressViewModel& vm) override { Titel = vm.Titel(); }
//   };
//   RegisterView<TMeineProbe>(QStringLiteral("ProgressView"));
#include "core/MyView.h"
#include "core/ProgressViewModel.h"

#include <QObject>

class TProgressProbeBasis : public QObject, public IMyViewOf<TProgressViewModel> {
public:
    explicit TProgressProbeBasis(QObject* owner = nullptr) : QObject(owner) { }
    ~TProgressProbeBasis() override
    {
        if (m_owns)
            delete m_vm;
    }
    void ExecuteModal(const TModalResultProc& = {}) override { }
    void Free() override { delete this; }
    void InitView(TProgressViewModel* vm, bool owns) override
    {
        m_vm = vm;
        m_owns = owns;
        QObject::connect(vm, &TModelBase::Changed, this, [this] { Gezeigt(*m_vm); });
    }

protected:
    virtual void Gezeigt(const TProgressViewModel& vm) = 0;

private:
    TProgressViewModel* m_vm = nullptr;
    bool m_owns = false;
};
