/*
 * Holds a working copy of one leg for editing and writes it back into the leg shown when Save is
 * called.
 */
#include "ui/FlugEntryViewModel.h"

#include "model/Flugbuchitem.h"

TFlugEntryViewModel::TFlugEntryViewModel(std::unique_ptr<TFlugbuchitem> aFlug, QObject* parent)
    : TViewModelBase(parent), FAktFlug(aFlug ? std::move(aFlug) : std::make_unique<TFlugbuchitem>())
{
}

TFlugEntryViewModel::~TFlugEntryViewModel() = default;

void TFlugEntryViewModel::SetAktFlug(TFlugbuchitem* Value)
{
    // QPointer becomes nullptr once the leg is destroyed, which makes Save return false.
    FOrgFlug = Value;
    auto kopie = std::make_unique<TFlugbuchitem>();
    if (Value)
        kopie->Assign(Value);
    // The bindings still read the old copy until Refresh has run them again.
    std::unique_ptr<TFlugbuchitem> alt = std::move(FAktFlug);
    FAktFlug = std::move(kopie);
    Refresh();
}

bool TFlugEntryViewModel::Save()
{
    if (!FOrgFlug)
        return false;
    FOrgFlug->Assign(FAktFlug.get());
    return true;
}
