#pragma once
// What code outside the windows knows of a view: it is made by name through
// the view factory (ViewFactory.h), takes its view model with InitView, and a
// form view is shown modally with ExecuteModal. No widget is named here, so
// view models and commands can open windows without depending on them.
//
//   form views   IMyView + IMyViewOf<T>            separate windows
//   frame views  IMyFrameView + IMyFrameViewOf<T>  panels placed into a container

#include <QObject>

#include <functional>

// Called with the modal result when a modal view closes.
using TModalResultProc = std::function<void(int modalResult)>;

class IMyView {
public:
    virtual ~IMyView() = default;
    // Shows the view modally; when it closes, calls resultProc (when given)
    // with the modal result.
    virtual void ExecuteModal(const TModalResultProc& resultProc = {}) = 0;
};

template<class T>
class IMyViewOf : public IMyView {
public:
    // Frees the object behind the interface.
    virtual void Free() = 0;
    // Gives the view its view model, once; with owns the view frees it when it goes.
    virtual void InitView(T* viewModel, bool ownsViewModel) = 0;
};

class IMyFrameView {
public:
    virtual ~IMyFrameView() = default;
    // Places the frame into the container, filling it.
    virtual void SetMyParent(QObject* parent) = 0;
};

template<class T>
class IMyFrameViewOf : public IMyFrameView {
public:
    virtual void InitView(T* viewModel, bool ownsViewModel) = 0;
    virtual void Free() = 0;
};
