#pragma once
// The base of the form views: separate windows that show a view model.
//
//   class TCrewForm : public TMyFormView<TCrewViewModel> {
//       Q_OBJECT
//   public:
//       explicit TCrewForm(QObject* owner = nullptr);
//   protected:
//       void SetupView() override { ViewModel()->BindProperty("Name", ui.Name, "text"); ... }
//   };
//   QUARN_REGISTER_VIEW(TCrewForm, "CrewView")      // in TCrewForm's .cpp
//
// Closing the window (close box, accept, reject, done) frees it once the
// event loop is back, unless FormClose changes the action; a view that owns
// its view model frees the view model first, before its controls go.

#include "core/MyView.h"
#include "core/ViewFactory.h"

#include <QDialog>
#include <QPointer>

// What closing a window does.
enum class TCloseAction {
    None,       // the window stays open
    Hide,       // hidden, kept
    Free,       // hidden and freed (the default)
    Minimize    // minimised instead of closed
};

// The part of the form views that does not depend on the view-model type.
class TMyFormViewBase : public QDialog {
    Q_OBJECT
public:
    // A window owner makes the form a window of its own; a form whose owner
    // is no widget goes when the owner goes.
    explicit TMyFormViewBase(QObject* owner = nullptr);
    ~TMyFormViewBase() override;

    void done(int result) override;

protected:
    // Binds the controls to the view model; runs once, from InitView.
    virtual void SetupView() { }
    // The form's own close handling; it may change the action.
    virtual void FormClose(TCloseAction& action) { Q_UNUSED(action); }
    // Shows the form modally and hands the modal result to resultProc.
    void ExecuteModalBase(const TModalResultProc& resultProc);

private:
    bool FInModal = false;
    bool FFreeAfterModal = false;
    bool FClosing = false;
};

template<class T>
class TMyFormView : public TMyFormViewBase, public IMyViewOf<T> {
public:
    explicit TMyFormView(QObject* owner = nullptr) : TMyFormViewBase(owner) { }
    ~TMyFormView() override
    {
        if (FOwnsViewModel) {
            T* viewModel = FViewModel.data();
            FViewModel = nullptr;
            delete viewModel;
        }
    }

    // Once, with a view model.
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
    void ExecuteModal(const TModalResultProc& resultProc = {}) override { ExecuteModalBase(resultProc); }
    void Free() override { delete this; }

    T* ViewModel() const { return FViewModel.data(); }
    bool OwnsViewModel() const { return FOwnsViewModel; }

private:
    QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }

    QPointer<T> FViewModel;
    bool FOwnsViewModel = false;
};
