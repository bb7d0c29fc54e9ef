/*
 * Base of the month view models. It stores its own copy of the current day and is bound to the
 * AktDay property of Aktuell(), so changes to the global day arrive through SetAktDay. It also
 * subscribes to reload messages on the bus and ends that subscription in the destructor.
 * Exceptions from both hooks are caught here and shown in a message box.
 */
#include "ui/AktuellViewModel.h"

#include "core/Aktuell.h"
#include "core/DialogService.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/QuarnException.h"

#include <exception>

TAktuellViewModel::TAktuellViewModel(QObject* parent) : TViewModelBase(parent), FAktDay(Aktuell().AktDay())
{
    CreateAdapter();
    BindToProperty(&Aktuell(), QStringLiteral("AktDay"), QStringLiteral("AktDay"));
    // The handler captures this, so FSubID is kept for the unsubscribe in the destructor.
    FSubID = TMyMessageManager::Instance().SubscribeToMessage<TReloadMessage>(
        [this](const QObject*, TReloadMessage& m) {
            // The sender (a rebuild, an import) goes on whatever this view does.
            try {
                DoReload(m.RebuildDate());
            } catch (const EQuarnException& e) {
                ZeigeFehler(e.Message());
            } catch (const std::exception& e) {
                ZeigeFehler(QString::fromUtf8(e.what()));
            }
        });
}

TAktuellViewModel::~TAktuellViewModel()
{
    TMyMessageManager::Instance().Unsubscribe<TReloadMessage>(FSubID);
}

void TAktuellViewModel::SetAktDay(TDateTime D)
{
    // The stored day is compared, not D, because the global day has already moved. A month change
    // is detected while FAktDay still holds the old day.
    if (FOnAktMonthChanged && !Aktuell().IsSameMonth(FAktDay)) {
        // Called from the global day's notification: whoever changed the day
        // must not be hit by this view's trouble.
        try {
            FOnAktMonthChanged(D);
        } catch (const EQuarnException& e) {
            ZeigeFehler(e.Message());
        } catch (const std::exception& e) {
            ZeigeFehler(QString::fromUtf8(e.what()));
        }
    }
    // The same day again causes no Refresh, so bindings are notified only on a real change.
    if (D != FAktDay) {
        FAktDay = D;
        Refresh();
    }
}

void TAktuellViewModel::DoReload(TDateTime aDate)
{
    if (FOnRebuild)
        FOnRebuild(aDate);
}

void TAktuellViewModel::ZeigeFehler(const QString& aText)
{
    TDialogService::Meldung(aText, QStringLiteral("Fehler"));
}
