#pragma once
// The view registry and factory. Each view unit registers its class under a
// name when the program starts; code that wants a view asks for it by name:
//
//   auto* vm = new TProgressViewModel;
//   auto view = CreateView<TProgressViewModel>("ProgressView", nullptr, vm, true);
//   view->ExecuteModal([](int result) { ... });   // or, for the progress view, vm->SetVisible(true)
//   // the window goes with the last reference to `view`, and the view model with it
//
// Names are found without regard to letter case ("einsatzplanframe" finds
// "EinsatzplanFrame"); registering a name again replaces the earlier class.
// A form view is handed out behind a proxy: the proxy's last reference frees
// the window unless the window went first (closed by the user), so a window
// is never freed twice. A frame view belongs to its container.
//
// When creating fails and the view model was handed over, it is freed before
// the error reaches the caller, exactly once.

#include "core/MyView.h"
#include "core/QuarnException.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

class EViewFactoryError : public EQuarnException {
public:
    explicit EViewFactoryError(QString message) : EQuarnException(std::move(message)) { }
};
// No view is registered under the name.
class EViewNotRegistered : public EViewFactoryError {
public:
    using EViewFactoryError::EViewFactoryError;
};
// A class registered as a view that is none.
class EViewInterfaceMissing : public EViewFactoryError {
public:
    using EViewFactoryError::EViewFactoryError;
};
// The registered view does not take the view model type asked for.
class EViewCastError : public EViewFactoryError {
public:
    using EViewFactoryError::EViewFactoryError;
};
// A view used against its rules (InitView without a view model, or twice).
class EViewUsageError : public EViewFactoryError {
public:
    using EViewFactoryError::EViewFactoryError;
};

// A registered class: its name, how to make one with an owner, and which view
// interfaces it has.
struct TViewClass {
    QString ClassName;
    std::function<QObject*(QObject* owner)> Create;
    bool IsView = false;
    bool IsFrameView = false;
};

template<class V>
TViewClass ViewClassOf()
{
    TViewClass c;
    if constexpr (std::is_base_of_v<QObject, V>)
        c.ClassName = QString::fromLatin1(V::staticMetaObject.className());
    else
        c.ClassName = QString::fromLatin1(typeid(V).name());
    if constexpr (std::is_constructible_v<V, QObject*>)
        c.Create = [](QObject* owner) -> QObject* { return new V(owner); };
    else if constexpr (std::is_default_constructible_v<V> && std::is_base_of_v<QObject, V>)
        c.Create = [](QObject*) -> QObject* { return new V(); };
    c.IsView = std::is_base_of_v<IMyView, V>;
    c.IsFrameView = std::is_base_of_v<IMyFrameView, V>;
    return c;
}

// Raise EViewInterfaceMissing ("View class %s must implement the IMyView
// interface") for a class without the view interface.
void RegisterView(const TViewClass& aClass, const QString& aName);
void RegisterFrameView(const TViewClass& aClass, const QString& aName);
template<class V>
void RegisterView(const QString& aName)
{
    RegisterView(ViewClassOf<V>(), aName);
}
template<class V>
void RegisterFrameView(const QString& aName)
{
    RegisterFrameView(ViewClassOf<V>(), aName);
}
// The class registered under the name (any letter case), or nullptr.
const TViewClass* FindViewClass(const QString& aName);
void UnregisterView(const QString& aName);
QStringList RegisteredViewNames();

// Registers a view class while the program starts, from the view's own unit:
//   QUARN_REGISTER_VIEW(TProgressView, "ProgressView")
#define QUARN_REGISTER_VIEW_CAT2(a, b) a##b
#define QUARN_REGISTER_VIEW_CAT(a, b) QUARN_REGISTER_VIEW_CAT2(a, b)
#define QUARN_REGISTER_VIEW(Class, Name)                                                          \
    static_assert(std::is_base_of_v<IMyView, Class>, #Class " must implement IMyView");         \
    namespace {                                                                                   \
    const bool QUARN_REGISTER_VIEW_CAT(quarnViewRegistered_, __LINE__) =                          \
        (RegisterView<Class>(QStringLiteral(Name)), true);                                        \
    }
#define QUARN_REGISTER_FRAME_VIEW(Class, Name)                                                    \
    static_assert(std::is_base_of_v<IMyFrameView, Class>, #Class " must implement IMyFrameView"); \
    namespace {                                                                                   \
    const bool QUARN_REGISTER_VIEW_CAT(quarnFrameRegistered_, __LINE__) =                         \
        (RegisterFrameView<Class>(QStringLiteral(Name)), true);                                   \
    }

namespace ViewFactoryDetail {
// The registered class; raises EViewNotRegistered with the form or frame message.
TViewClass Lookup(const QString& aName, bool frame);
[[noreturn]] void CastFailed(const QString& aName, const TViewClass& cls, const char* viewModelType);
}

// Stands for a form view towards the caller. Its last reference frees the
// window when the window is still there; calls to a window that is gone do
// nothing.
template<class T>
class TMyViewProxy final : public IMyViewOf<T> {
public:
    // Watches the view's destruction, so that the proxy knows when it is gone.
    class TViewFreeListener {
    public:
        explicit TViewFreeListener(IMyViewOf<T>* aView)
            : FActualView(aView), FActualViewObject(dynamic_cast<QObject*>(aView)), FIsComponent(FActualViewObject)
        { }
        ~TViewFreeListener()
        {
            IMyViewOf<T>* view = ActualView();
            FActualView = nullptr;
            if (!view)
                return;
            if (FIsComponent)
                delete FActualViewObject.data();
            else
                view->Free();
        }
        TViewFreeListener(const TViewFreeListener&) = delete;
        TViewFreeListener& operator=(const TViewFreeListener&) = delete;

        // nullptr once the view has been destroyed.
        IMyViewOf<T>* ActualView() const { return FIsComponent && !FActualViewObject ? nullptr : FActualView; }

    private:
        IMyViewOf<T>* FActualView;
        QPointer<QObject> FActualViewObject;
        bool FIsComponent;
    };

    explicit TMyViewProxy(IMyViewOf<T>* aActualView)
    {
        if (!aActualView)
            throw EViewUsageError(QStringLiteral("Proxy ohne View"));
        FViewFreeListener = std::make_unique<TViewFreeListener>(aActualView);
    }

    void ExecuteModal(const TModalResultProc& resultProc = {}) override
    {
        if (IMyViewOf<T>* view = ActualView())
            view->ExecuteModal(resultProc);
    }
    void InitView(T* viewModel, bool ownsViewModel) override
    {
        if (IMyViewOf<T>* view = ActualView())
            view->InitView(viewModel, ownsViewModel);
    }
    // Frees the window now; the proxy stays behind as an empty shell.
    void Free() override { FViewFreeListener.reset(); }

    IMyViewOf<T>* ActualView() const { return FViewFreeListener ? FViewFreeListener->ActualView() : nullptr; }

private:
    std::unique_ptr<TViewFreeListener> FViewFreeListener;
};

// Makes the form view registered under the name, with aOwner as its owner
// (a window, or none), and gives it the view model.
template<class T>
[[nodiscard]] std::shared_ptr<IMyViewOf<T>> CreateView(const QString& aViewName, QObject* aOwner, T* aViewModel,
                                                       bool aOwnsViewModel)
{
    static_assert(std::is_base_of_v<QObject, T>, "view models are model objects");
    const QPointer<QObject> viewModel(aViewModel);
    std::shared_ptr<IMyViewOf<T>> proxy;
    try {
        const TViewClass cls = ViewFactoryDetail::Lookup(aViewName, false);
        QObject* instance = cls.Create ? cls.Create(aOwner) : nullptr;
        auto* view = dynamic_cast<IMyViewOf<T>*>(instance);
        if (!view) {
            delete instance;
            ViewFactoryDetail::CastFailed(aViewName, cls, T::staticMetaObject.className());
        }
        proxy = std::make_shared<TMyViewProxy<T>>(view);
        proxy->InitView(aViewModel, aOwnsViewModel);
        return proxy;
    } catch (...) {
        // The view may have taken the view model already and freed it with itself.
        proxy.reset();
        if (aOwnsViewModel && viewModel)
            delete viewModel.data();
        throw;
    }
}

// Makes the frame view registered under the name inside aParent, which owns it.
template<class T>
IMyFrameViewOf<T>* CreateFrameView(const QString& aViewName, QObject* aParent, T* aViewModel, bool aOwnsViewModel)
{
    static_assert(std::is_base_of_v<QObject, T>, "view models are model objects");
    const QPointer<QObject> viewModel(aViewModel);
    QPointer<QObject> instance;
    try {
        const TViewClass cls = ViewFactoryDetail::Lookup(aViewName, true);
        instance = cls.Create ? cls.Create(aParent) : nullptr;
        auto* view = dynamic_cast<IMyFrameViewOf<T>*>(instance.data());
        if (!view)
            ViewFactoryDetail::CastFailed(aViewName, cls, T::staticMetaObject.className());
        view->SetMyParent(aParent);
        view->InitView(aViewModel, aOwnsViewModel);
        return view;
    } catch (...) {
        delete instance.data();
        if (aOwnsViewModel && viewModel)
            delete viewModel.data();
        throw;
    }
}
