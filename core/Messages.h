#pragma once
// The messages the parts of the program send each other on the bus
// (MyMessageManager.h). Each class is delivered to its own subscribers only:
// TCheckUpdatesPending derives from TReloadMessage but never reaches a
// TReloadMessage listener.
//
//   bus.Send<TCheckMessage>(this, TCheckTyp::Tailsign);        // re-check registrations
//   bus.Send<TProgressMessage>(nullptr, "Layover", 12, 10);    // shown as 10 of 10
//   bus.Send<TProgressMessage>(nullptr, "", 0, 0);             // hides the progress panel

#include "core/DateTime.h"
#include "core/MyMessageManager.h"

#include <QString>
#include <QStringList>

class QObject;

// Views read their data again from RebuildDate on.
class TReloadMessage : public TMyMessage {
public:
    explicit TReloadMessage(TDateTime aDate) : FRebuildDate(aDate) { }
    TDateTime RebuildDate() const { return FRebuildDate; }

private:
    TDateTime FRebuildDate;
};

// What a holder of unsaved logbook edits does with them on
// TCheckUpdatesPending: asks whether to save them ("Ja" saves), or drops them
// without a question.
enum class TUngespeichert { Fragen, Verwerfen };

// Whoever holds unsaved logbook edits saves them now; senders pass the
// current day. Verwerfen comes after a restore the user agreed to: the
// logbook the edits were made on is gone, and the question of the restore
// said they go with it.
class TCheckUpdatesPending : public TReloadMessage {
public:
    explicit TCheckUpdatesPending(TDateTime aDate, TUngespeichert aUngespeichert = TUngespeichert::Fragen)
        : TReloadMessage(aDate), FUngespeichert(aUngespeichert) { }
    TUngespeichert Ungespeichert() const { return FUngespeichert; }

private:
    TUngespeichert FUngespeichert;
};

enum class TLayoverState { ly_Reset, ly_Show, ly_Check, ly_update };

// Name: an airport's IATA code or a layover file name; empty for some states.
class TLayoverMessage : public TMyMessage {
public:
    TLayoverMessage(TLayoverState aState, const QString& aName) : fName(aName), fState(aState) { }
    TLayoverState State() const { return fState; }
    const QString& Name() const { return fName; }

private:
    QString fName;
    TLayoverState fState;
};

// A hint to show at a control, or to hide when there is none to show. The
// control is not owned.
class THintMessage : public TMyMessage {
public:
    THintMessage(QObject* aControl, const QString& aHint) : fControl(aControl), fHint(aHint) { }
    QObject* Control() const { return fControl; }
    const QString& Hint() const { return fHint; }
    bool HideHint() const { return fControl == nullptr || fHint.isEmpty(); }

private:
    QObject* fControl;
    QString fHint;
};

// Progress of a long run; a position beyond the total is shown as the total,
// and an empty text hides the display.
class TProgressMessage : public TMyMessage {
public:
    TProgressMessage(const QString& aText, int apos, int atotal);
    const QString& Text() const { return FText; }
    int pos() const { return FPos; }
    int total() const { return FTotal; }
    bool Hide() const { return FText.isEmpty(); }

private:
    QString FText;
    int FPos;
    int FTotal;
};

enum class TCheckTyp { Termine, Landung, Tailsign, Geburtstag, Einsatz };

// Run one check of the notices.
class TCheckMessage : public TMyMessage {
public:
    explicit TCheckMessage(TCheckTyp aTyp) : fCheckTyp(aTyp) { }
    TCheckTyp Typ() const { return fCheckTyp; }

private:
    TCheckTyp fCheckTyp;
};

enum class TShowTyp { sh_Termine, sh_Hinweis, sh_Flugbuch, sh_Aircraft };

// Bring a page of the main window forward.
class TMainShowMessage : public TMyMessage {
public:
    explicit TMainShowMessage(TShowTyp aTyp) : fShowTyp(aTyp) { }
    TShowTyp Typ() const { return fShowTyp; }

private:
    TShowTyp fShowTyp;
};

// A status text (start-up steps); nothing listens, but the steps stay
// observable on the bus.
class TInfoMessage : public TMyMessage {
public:
    explicit TInfoMessage(const QString& aText) : FText(aText) { }
    const QString& Text() const { return FText; }

private:
    QString FText;
};

// Asks for a choice among folders. The sender keeps the message
// (SendMessage by reference) and reads Selected afterwards. The message holds
// its own copy of the folder lines.
class TDirSelectMessage : public TMyMessage {
public:
    TDirSelectMessage(const QStringList& aDir, const QString& aSelected)
        : FDirs(aDir), FSelected(aSelected) { }
    const QStringList& Dirs() const { return FDirs; }
    void SetDirs(const QStringList& aDirs) { FDirs = aDirs; }
    const QString& Selected() const { return FSelected; }
    void SetSelected(const QString& aSelected) { FSelected = aSelected; }

private:
    QStringList FDirs;
    QString FSelected;
};

// Show the airport operating information of that airport.
class TLOAShowMessage : public TMyMessage {
public:
    explicit TLOAShowMessage(const QString& aICAO) : FICAO(aICAO) { }
    const QString& ICAO() const { return FICAO; }

private:
    QString FICAO;
};

// Registers the message classes the process-wide bus knows from its start
// (TCheckMessage and TLOAShowMessage are registered by their first subscriber).
void RegisterProgramMessageClasses(TMyMessageManager& bus);
