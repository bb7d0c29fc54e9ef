#pragma once
// The view model of the leg page beside the touch list: the leg shown and a
// working copy of it that the page's controls bind to.
//
//   TFlugEntryViewModel vm;            // an empty leg to start with
//   vm.SetAktFlug(leg);                // shows a copy of leg; bindings run
//   ... the page edits vm.AktFlug() ...
//   vm.Save();                         // the copy goes back into leg
//
// The shown leg belongs to its list (the logbook month), which may be read
// again at any time; a leg that has gone is never written to.

#include "core/ViewModelBase.h"
#include "model/Flugbuchitem.h"

#include <QPointer>

#include <memory>


class TFlugEntryViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(TFlugbuchitem* AktFlug READ AktFlug WRITE SetAktFlug NOTIFY Changed)
public:
    // The working copy is aFlug itself when given (then owned), else a new empty leg.
    explicit TFlugEntryViewModel(std::unique_ptr<TFlugbuchitem> aFlug = nullptr, QObject* parent = nullptr);
    ~TFlugEntryViewModel() override;

    // The working copy; never nullptr.
    TFlugbuchitem* AktFlug() const { return FAktFlug.get(); }
    // Shows Value: a fresh copy of it becomes the working copy. None gives an empty one.
    void SetAktFlug(TFlugbuchitem* Value);
    // The leg shown; nullptr before one was set and once it has gone.
    TFlugbuchitem* OrgFlug() const { return FOrgFlug.data(); }

    // Copies the working copy back into the leg shown; false when there is none.
    bool Save();
    bool CanSave() const { return true; }

private:
    QPointer<TFlugbuchitem> FOrgFlug;   // not owned
    std::unique_ptr<TFlugbuchitem> FAktFlug;
};
