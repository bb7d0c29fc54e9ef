#pragma once
// The entry window of events and birthdays: the entries of one duty type,
// the edit buffer the window's fields are bound to, and the save with one
// rotation rebuild from the earliest changed day.
//
//   vm.EinlesenTyp(etUrlaub);
//   vm.Event()->SetVonDate(03.06.2024); vm.Event()->SetBisDate(05.06.2024);
//   vm.Einfuegen();        // three legs, one entry "**neu** 03.06.2024 - 05.06.2024"
//   vm.Abspeichern();      // written, rotations rebuilt from 03.06.2024 on
//
// A birthday (type 10) takes its year from the Jahr field: empty or no
// number is stored as 1000, "no year".

#include "core/ViewModelBase.h"
#include "model/EventEintrag.h"

#include <memory>

class TEventEintragViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int Typ READ Typ NOTIFY Changed)
    Q_PROPERTY(bool Modified READ Modified NOTIFY Changed)
public:
    explicit TEventEintragViewModel(QObject* parent = nullptr);
    ~TEventEintragViewModel() override;

    int Typ() const { return fTyp; }
    TEventListe* EventListe();
    TEintrag* Event() const { return FEvent.get(); }
    void SetEvent(std::unique_ptr<TEintrag> aEvent) { FEvent = std::move(aEvent); }
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }

    // Saves what is pending, then reads the entries of the type.
    void EinlesenTyp(int aTyp);
    // Adds a birthday or an event of the current type from the buffer.
    void Einfuegen();
    // Marks the entry for deletion at the next save; an entry never stored
    // is dropped from the list at once.
    void Loeschen(int aIndex);
    // Writes what is pending and rebuilds the rotations from the earliest
    // changed day (silently). A refused write is shown ("Flugbuch Eintrag")
    // and the entries stay as they were in the list.
    void Abspeichern();
    // The buffer's first (last) day; the other end follows when needed.
    TDateTime CheckBis(TDateTime avon);
    TDateTime CheckVon(TDateTime abis);

private:
    void NeuerGeburtstag();
    void NeuesEvent(int aTyp);

    int fTyp = 2;
    std::unique_ptr<TEventListe> FEventListe;
    std::unique_ptr<TEintrag> FEvent;
    bool FModified = false;
};
