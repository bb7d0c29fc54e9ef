/*
 * Keeps the legs of one logbook month for editing and guards unsaved edits against being lost.
 * LadeMonat reads a month through TFlugbuchService and records the row keys and the first day of
 * that month. AktMonthChanged, the reload hook DoReload and the bus listener CheckUpdatesPending
 * each ask about unsaved edits first. Saving goes through SpeichernUndMelden, which writes, clears
 * Modified, starts the rebuild and reads the month again if no rebuild did. FLadungen counts the
 * reads so that a read already done by a nested save or rebuild is not repeated, and
 * FMonatswechsel marks a month change so that a reload inside it does not let the view re-read
 * early.
 */
#include "ui/FlugbuchViewModel.h"

#include "core/Aktuell.h"
#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "model/FlugbuchService.h"
#include "ui/EinsatzListBoxItem.h"
#include "ui/FlugSuchViewModel.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

const QString SpeichernTitel = QStringLiteral("Flugbuch speichern");

// Runs f; an error is shown instead of passing on, for callers that are bus
// listeners or hooks of the global day.
template<class F>
void Gemeldet(const QString& aTitel, F f)
{
    // Only EQuarnException and std::exception are turned into a message; any other exception
    // passes on to the caller.
    try {
        f();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), aTitel);
    } catch (const std::exception& e) {
        TDialogService::Meldung(QString::fromUtf8(e.what()), aTitel);
    }
}

}   // namespace

TFlugbuchViewModel::TFlugbuchViewModel(QObject* parent) : TAktuellViewModel(parent)
{
    // FMonatswechsel is restored to its earlier value rather than to false, so a nested month
    // change leaves the outer one marked. On an exception it is restored before the exception is
    // rethrown.
    SetOnAktMonthChanged([this](TDateTime aDate) {
        // The view is told of the new month by the notification of AktDay
        // that follows; a reload on the way must not make it read before.
        const bool vorher = FMonatswechsel;
        FMonatswechsel = true;
        try {
            AktMonthChanged(aDate);
        } catch (...) {
            FMonatswechsel = vorher;
            throw;
        }
        FMonatswechsel = vorher;
    });
    // The id is kept so that the destructor can unsubscribe exactly this listener.
    fsubid = TMyMessageManager::Instance().SubscribeToMessage<TCheckUpdatesPending>(
        this, &TFlugbuchViewModel::CheckUpdatesPending);
}

TFlugbuchViewModel::~TFlugbuchViewModel()
{
    // Unsubscribing comes first, so the bus can no longer call CheckUpdatesPending on this object
    // while it is torn down.
    TMyMessageManager::Instance().Unsubscribe<TCheckUpdatesPending>(fsubid);
    FFlugList.reset();
}

TFlugList* TFlugbuchViewModel::FlugList()
{
    // The first read takes the month of the global current day, not the view model's own AktDay.
    if (!FFlugList)
        LadeMonat(Aktuell().AktDay());
    return FFlugList.get();
}

void TFlugbuchViewModel::SetModified(bool value)
{
    // Refresh runs on every call, also with an unchanged value, so bound views are notified after
    // each edit; the grid's SetAktDay ignores the same day arriving again.
    FModified = value;
    Refresh();
}

void TFlugbuchViewModel::DoReload(TDateTime aDate)
{
    // The month is read first. The base DoReload, which lets the view re-read, is skipped during a
    // month change because the AktDay notification that follows tells the view.
    AktMonthChanged(aDate);
    if (!FMonatswechsel)
        TAktuellViewModel::DoReload(aDate);
}

void TFlugbuchViewModel::AktMonthChanged(TDateTime aDate)
{
    // This snapshot shows later whether a save in the dialog below has already read the month
    // again through its rebuild.
    const int ladungen = FLadungen;
    if (Modified()) {
        FrageSpeichern(QStringLiteral("Flugbuch speichern (R)"),
                       QStringLiteral("Die Änderungen von %1 sind verworfen.")
                           .arg(FormatDateTime(QStringLiteral("mmmm yyyy"), FListeMonat > 0 ? FListeMonat : AktDay())));
        // The other month is shown now; edits that could not be stored
        // cannot stay with it.
        if (Modified())
            SetModified(false);
    }
    // After the colours, the month is read unless a save has already read it. Example: ladungen is
    // 3, the save's rebuild reads the month of aDate, so FLadungen becomes 4 and FListeMonat
    // equals the start of aDate's month: no second read. If the rebuild read another month,
    // aDate's month is read.
    FarbenAktualisieren();
    // A save on the way has had the month read again by its rebuild.
    if (FLadungen == ladungen || !FFlugList || FListeMonat != StartOfTheMonth(aDate))
        LadeMonat(aDate);
}

void TFlugbuchViewModel::CheckUpdatesPending(const QObject*, TCheckUpdatesPending& message)
{
    // With nothing unsaved, no dialog is shown.
    if (!Modified())
        return;
    if (message.Ungespeichert() == TUngespeichert::Verwerfen) {
        SetModified(false);
        return;
    }
    // This runs as a bus listener, so a failure is shown here instead of reaching the sender.
    Gemeldet(SpeichernTitel, [this] {
        FrageSpeichern(QStringLiteral("Flugbuch speichern (U)"),
                       QStringLiteral("Die Änderungen sind nicht verloren; bitte erneut speichern."));
    });
}

void TFlugbuchViewModel::FrageSpeichern(const QString& aTitel, const QString& aBeiFehler)
{
    // The '\r' puts the question on a line of its own.
    const QString text = QStringLiteral("Flugbuch ist noch nicht gespeichert! ") + QLatin1Char('\r')
        + QStringLiteral("Jetzt Speichern ?");
    // A failed save returns before SetModified, so the edits stay unsaved. "Nein" only clears
    // Modified; the list keeps its legs until the month is read again.
    if (TDialogService::JaNein(text, aTitel))
        SpeichernUndMelden(aBeiFehler);
    else
        SetModified(false);
}

void TFlugbuchViewModel::FarbenAktualisieren()
{
    // Without a QGuiApplication there is no palette to read, and the colours keep their values.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The skin's colours reach the application palette through its style sheet.
    const QPalette p = QGuiApplication::palette();
    const TColor global = QColorToWinColor(p.color(QPalette::Active, QPalette::Window));
    const TColor edit = QColorToWinColor(p.color(QPalette::Active, QPalette::Base));
    fontnormcolor = QColorToWinColor(p.color(QPalette::Active, QPalette::WindowText));
    daycolor = global;
    flugcolor = edit;
    fontflugcolor = QColorToWinColor(p.color(QPalette::Active, QPalette::Text));
    // DecorateListItem passes StartColor to the row decorators.
    StartColor = MixColors(global, edit, 125);
    EndColor = global;
}

void TFlugbuchViewModel::LadeMonat(TDateTime aDate)
{
    TFlugbuchMonat monat;
    // While the logbook is not open, no read is attempted and the month is held as an empty list.
    if (TFlugbuchService::IstOffen()) {
        try {
            monat = TFlugbuchService::LadeMonat(aDate);
        } catch (const EQuarnException& e) {
            // After a read error an empty month is held, so FlugList still returns a list.
            monat = TFlugbuchMonat{};
            TDialogService::Meldung(QStringLiteral("Das Flugbuch von %1 konnte nicht gelesen werden:\n%2")
                                        .arg(FormatDateTime(QStringLiteral("mmmm yyyy"), StartOfTheMonth(aDate)),
                                             e.Message()),
                                    QStringLiteral("Flugbuch"));
        }
    }
    FFlugList = monat.Fluege ? std::move(monat.Fluege) : std::make_unique<TFlugList>();
    // Save and LoescheFluegeImMonat use these keys to replace or delete exactly these rows.
    FGeleseneZeilen = monat.Schluessel();
    FListeMonat = StartOfTheMonth(aDate);
    ++FLadungen;
}

bool TFlugbuchViewModel::LoescheFluegeImMonat()
{
    // Only a positive day from the service is passed on as the last modification.
    const TDateTime erster = TFlugbuchService::LoescheZeilen(FGeleseneZeilen);
    if (erster > 0)
        Aktuell().SetLastModified(erster);
    // Always true; a database error leaves as an exception.
    return true;
}

bool TFlugbuchViewModel::Save()
{
    return SpeichernUndMelden(QStringLiteral("Die Änderungen sind nicht verloren; bitte erneut speichern."));
}

bool TFlugbuchViewModel::SpeichernUndMelden(const QString& aBeiFehler)
{
    // OnSave runs first, so the grid can end its edit and the last typed text is in the list
    // before it is written.
    if (FOnSave)
        FOnSave();
    // From the month saved, also when the view has moved on to a later one.
    const TDateTime ab = std::min(FListeMonat, StartOfTheMonth(Aktuell().AktDay()));
    const TSchreibErgebnis e = TFlugbuchService::SpeichereMonat(*FlugList(), FGeleseneZeilen, ab);
    // The return comes before SetModified, so the edits and the Modified flag stay.
    if (!e.Gespeichert) {
        TDialogService::Meldung(QStringLiteral("Das Flugbuch konnte nicht gespeichert werden:\n%1\n\n%2")
                                    .arg(e.Fehler, aBeiFehler),
                                SpeichernTitel);
        return false;
    }
    SetModified(false);
    const int ladungen = FLadungen;
    // Neuaufbau's reload message reaches DoReload and LadeMonat, which raises FLadungen.
    Gemeldet(SpeichernTitel, [] { TFlugbuchService::Neuaufbau(true); });
    // No rebuild ran (one is running already, or none can): the month is
    // read again all the same, so that the rows held are those now stored.
    if (FLadungen == ladungen)
        Gemeldet(SpeichernTitel, [this] { DoReload(Aktuell().AktDay()); });
    // True means the rows were written, even when the rebuild or the reload after it failed and
    // was reported.
    return true;
}

bool TFlugbuchViewModel::CompleteFlug(const QString& FlugNr, QString& Von, QString& Nach, TDateTime& Ab,
                                      TDateTime& An)
{
    // Any exception ends in false, and the arguments are written only after every check has
    // passed.
    try {
        if (!TFlugbuchService::IstOffen())
            return false;
        QString von, nach;
        TDateTime ab = 0, an = 0;
        if (!TFlugbuchService::LetzterFlug(FlugNr, von, nach, ab, an))
            return false;
        // A departure the user has already given must match the stored one.
        if (!Von.isEmpty() && Von != von)
            return false;
        Von = von;
        Nach = nach;
        Ab = ab;
        An = an;
        return true;
    } catch (...) {
        return false;
    }
}

void TFlugbuchViewModel::Suchen()
{
    Gemeldet(QStringLiteral("Suchen"), [] {
        // ExecuteModal blocks until the search closes. An error while opening it is shown under
        // the caption "Suchen".
        auto view = CreateView<TFlugSuchViewModel>(QStringLiteral("FlugSuch"), nullptr, new TFlugSuchViewModel, true);
        view->ExecuteModal();
    });
}

TFlugbuchitem* TFlugbuchViewModel::AktFlug() const
{
    // The QPointer becomes null when the page's view model is destroyed, and the leg is then
    // nullptr.
    return FEViewModel ? FEViewModel->AktFlug() : nullptr;
}

void TFlugbuchViewModel::SetAktFlug(TFlugbuchitem* value)
{
    if (FEViewModel)
        FEViewModel->SetAktFlug(value);
}

void TFlugbuchViewModel::DecorateListItem(TSmoothListBoxItem& FI, const TFlugbuchitem& aFlug) const
{
    const std::shared_ptr<IEinsatzListBoxitem> deko = TEinsatzListBoxItemFactory::CreateDecorator(aFlug, StartColor);
    FI.Caption = deko->Caption();
    FI.Indent = 50;
    FI.Height = deko->Height();
    FI.Notes = deko->Note();
    // Example: a duty day of the 14th gives category 14, and GetFlugFromListItem matches rows on
    // that number.
    FI.CategoryID = DayOfTheMonth(aFlug.SchichtDatum);
    FI.Info = deko->Info();
}

TFlugbuchitem* TFlugbuchViewModel::GetFlugFromListItem(const TSmoothListBoxItem& FI)
{
    TFlugList* liste = FlugList();
    // This is a linear search in list order, so the first matching leg wins.
    for (TFlugbuchitem* f : *liste->Items()) {
        // The list also holds the last day of the month before, whose day
        // numbers are those of this month's last days.
        if (!IstImMonat(*f))
            continue;
        if (DayOfTheMonth(f->SchichtDatum) == FI.CategoryID && f->FormatCaption() == FI.Caption)
            return f;
    }
    return nullptr;
}

bool TFlugbuchViewModel::IstImMonat(const TFlugbuchitem& aFlug) const
{
    // While no month is read, FListeMonat is 0 and no leg counts as in the month.
    return FListeMonat > 0 && StartOfTheMonth(aFlug.SchichtDatum) == FListeMonat;
}
