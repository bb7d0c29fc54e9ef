#pragma once
// The view model of the logbook month: it holds the legs of the month shown
// while the user edits them in the logbook grid, knows whether they are
// unsaved, saves them in one transaction followed by the quiet rotation
// rebuild, asks before unsaved edits could be lost, and completes a new leg
// from the latest flight with the same number.
//
// What the grid uses:
//
//   vm->BindProperty("AktDay", frame, "AktDay");    // follows the global day
//   vm->BindProperty("Modified", saveButton, "enabled");
//   vm->SetOnRebuild([this](TDateTime) { Flugbucheinlesen(); });
//   vm->SetOnSave([this] { end the cell edit, wait cursor });
//   for (TFlugbuchitem* leg : *vm->FlugList()->Items()) ...   // edit in place
//   vm->SetModified(true);                           // after every change
//   vm->Save();                                      // the "Speichern" button
//
// FlugList() belongs to the view model and is replaced whenever the month is
// read again: on a month change, on every reload message (a rebuild, also the
// one after Save) and after a save that no rebuild followed. A view keeps no
// pointer to it or to its legs beyond that moment; it re-reads in OnRebuild
// and on the notification of AktDay.
//
// Unsaved edits are asked for before they could be lost:
//   the global day moves to another month   "Flugbuch speichern (R)"
//   TCheckUpdatesPending on the bus          "Flugbuch speichern (U)"
//     (a rebuild, a chart reload, a backup, the main window closing)
// with the text "Flugbuch ist noch nicht gespeichert! " CR "Jetzt Speichern ?";
// "Ja" saves, "Nein" drops the edits. A TCheckUpdatesPending that says
// TUngespeichert::Verwerfen (a restored backup) drops them without asking.
//
// Saving replaces exactly the rows that were read for editing (the month's
// legs and those of the last day before it that the month shows): they are
// deleted and every leg of the list is written, all in one transaction.
// Rows the month does not show (type -1) stay untouched. When anything of it
// fails the stored rows stay as they were, the edits stay in memory and
// unsaved, and the user is told why.
//
// The touch list of the month (TFrameFlugbuch) fills its rows through
// DecorateListItem and finds a row's leg again through GetFlugFromListItem:
// a row names its leg by the day of the month of its duty day and its caption,
// so the first leg of that day with that caption answers (of two equal
// captions on one day, the first; legs of the day before the month, which
// the list holds too, never answer). Its leg page is reached through
// FEViewModel, which the touch list sets; AktFlug is that page's leg.
//
// GUI thread only. The bus calls the listeners synchronously, so a save
// started by TCheckUpdatesPending has finished when the sender goes on.

#include "core/DateTime.h"
#include "core/Farben.h"
#include "model/FlugList.h"
#include "model/FlugbuchService.h"
#include "ui/AktuellViewModel.h"
#include "ui/FlugEntryViewModel.h"
#include "ui/SmoothListBoxItem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TCheckUpdatesPending;


class TFlugbuchViewModel : public TAktuellViewModel {
    Q_OBJECT
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified NOTIFY Changed)
    Q_PROPERTY(TFlugList* FlugList READ FlugList NOTIFY Changed)
    Q_PROPERTY(TFlugbuchitem* AktFlug READ AktFlug WRITE SetAktFlug NOTIFY Changed)
public:
    using TOnSave = std::function<void()>;

    explicit TFlugbuchViewModel(QObject* parent = nullptr);
    ~TFlugbuchViewModel() override;

    // The legs of the month shown, ordered by day and leg; read on the first
    // call (the month of the global current day). Never nullptr: a month that
    // cannot be read is reported and held as an empty list.
    TFlugList* FlugList();
    // The first day of the month FlugList holds; 0 while none is read.
    TDateTime FlugListMonat() const { return FListeMonat; }

    bool Modified() const { return FModified; }
    void SetModified(bool value);

    // Called first by Save.
    const TOnSave& OnSave() const { return FOnSave; }
    void SetOnSave(TOnSave value) { FOnSave = std::move(value); }

    // Asks before unsaved edits are lost ("(R)"), reads the skin colours
    // again and reads the legs of the month of aDate.
    void AktMonthChanged(TDateTime aDate);

    // Writes the legs of FlugList in place of the rows read for them, in one
    // transaction; a leg without number (Leg -1) is numbered within its duty
    // day first. Then the rotations are rebuilt quietly, whose reload message
    // reads the month again. True when saved; false when the save failed
    // (the user has been told; edits and Modified stay).
    bool Save();
    // Deletes the rows read for editing (see above) and returns true; nothing
    // else of the month is touched. ESqlError when the database refuses.
    bool LoescheFluegeImMonat();

    // Departure, arrival and planned times of the latest stored flight with
    // that number, when Von is empty or equals its departure; true then.
    // Otherwise, and on any error, false with the arguments unchanged.
    bool CompleteFlug(const QString& FlugNr, QString& Von, QString& Nach, TDateTime& Ab, TDateTime& An);

    // Opens the flight search ("FlugSuch") modally over a new view model it owns.
    void Suchen();

    // The leg page of the touch list; set by the touch list, not owned.
    QPointer<TFlugEntryViewModel> FEViewModel;
    // The leg page's working copy; nullptr without a page. Setting it shows
    // a copy of the leg on the page.
    TFlugbuchitem* AktFlug() const;
    void SetAktFlug(TFlugbuchitem* value);

    // Fills a row of the touch list from a leg: caption, indent 50, height,
    // notes and info of the leg's decorator (on StartColor), category the day
    // of the month of its duty day.
    void DecorateListItem(TSmoothListBoxItem& FI, const TFlugbuchitem& aFlug) const;
    // The first leg of FlugList of the row's day with the row's caption;
    // nullptr when there is none.
    TFlugbuchitem* GetFlugFromListItem(const TSmoothListBoxItem& FI);
    // Whether the leg's duty day lies in the month FlugList holds (the list
    // also holds the last day of the month before).
    bool IstImMonat(const TFlugbuchitem& aFlug) const;

    // The skin colours of the month (Windows colour values), read on every
    // month change.
    TColor fontnormcolor = clBlack;   // global font
    TColor daycolor = clWhite;        // global
    TColor flugcolor = clWhite;       // active edit
    TColor fontflugcolor = clBlack;   // active edit font
    TColor StartColor = clWhite;      // mix(global, active edit, 125)
    TColor EndColor = clWhite;        // global

protected:
    // Reads the month of aDate, then lets the view re-read (OnRebuild).
    void DoReload(TDateTime aDate) override;

private:
    void CheckUpdatesPending(const QObject* sender, TCheckUpdatesPending& message);
    // Asks with the caption; "Ja" saves, "Nein" drops. A save that fails
    // leaves the edits unsaved.
    void FrageSpeichern(const QString& aTitel, const QString& aBeiFehler);
    // Save with the last sentence of the failure message.
    bool SpeichernUndMelden(const QString& aBeiFehler);
    void FarbenAktualisieren();
    // Reads the legs of the month of aDate and the keys of their rows; the
    // current profile stays as it was.
    void LadeMonat(TDateTime aDate);

    std::unique_ptr<TFlugList> FFlugList;
    QList<TZeilenSchluessel> FGeleseneZeilen;   // the rows read for editing
    TDateTime FListeMonat = 0;
    int FLadungen = 0;   // counts the reads, so a nested reload is not repeated
    bool FMonatswechsel = false;   // a month change is being handled
    TOnSave FOnSave;
    bool FModified = false;
    int fsubid = 0;
};
