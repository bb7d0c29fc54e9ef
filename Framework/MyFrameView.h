#pragma once
// The base of the frame views: panels that show a view model inside a
// container of the main window, which owns them.
//
//   class THinweisframe : public TMyFrameView<THinweisViewModel> { ... };
//   QUARN_REGISTER_FRAME_VIEW(THinweisframe, "HinweisFrame")
//
//   auto* frame = CreateFrameView<THinweisViewModel>("HinweisFrame", tabPage, vm, true);

#include "core/MyView.h"
#include "core/ViewFactory.h"

#include <QFrame>
#include <QPointer>

class TMyFrameViewBase : public QFrame {
    Q_OBJECT
public:
    explicit TMyFrameViewBase(QObject* owner = nullptr);

protected:
    // Binds the controls to the view model; runs once, from InitView.
    virtual void SetupView() { }
    // A widget container becomes the parent, and the frame fills it.
    void PlaceInto(QObject* parent);
};

template<class T>
class TMyFrameView : public TMyFrameViewBase, public IMyFrameViewOf<T> {
public:
    explicit TMyFrameView(QObject* owner = nullptr) : TMyFrameViewBase(owner) { }
    ~TMyFrameView() override
    {
        if (FOwnsViewModel) {
            T* viewModel = FViewModel.data();
            FViewModel = nullptr;
            delete viewModel;
        }
    }

    void SetMyParent(QObject* aParent) override { PlaceInto(aParent); }
    void InitView(T* aViewModel, bool aOwnsViewModel) override
    {
        if (!aViewModel)
            throw EViewUsageError(QStringLiteral("%1: InitView ohne View-Model").arg(ClassName()));
        if (FViewModel)
            throw EViewUsageError(QStringLiteral("%1: InitView zum zweiten Mal").arg(ClassName()));
        FViewModel = aViewModel;
        FOwnsViewModel = aOwnsViewModel;
        SetupView();
    }
    void Free() override { delete this; }

    T* ViewModel() const { return FViewModel.data(); }
    bool OwnsViewModel() const { return FOwnsViewModel; }

private:
    QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }

    QPointer<T> FViewModel;
    bool FOwnsViewModel = false;
};
