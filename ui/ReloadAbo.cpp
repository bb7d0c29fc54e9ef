/*
 * Subscribes a reading function to TReloadMessage on the message manager for the object's
 * lifetime: the constructor stores the subscription id, and the destructor hands it back. Failures
 * of type EQuarnException or std::exception are shown in a dialog and go no further.
 */
#include "ui/ReloadAbo.h"

#include "core/DialogService.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/QuarnException.h"

#include <exception>

TReloadAbo::TReloadAbo(std::function<void()> aNeuLesen)
{
    FId = TMyMessageManager::Instance().SubscribeToMessage<TReloadMessage>(
        [neuLesen = std::move(aNeuLesen)](const QObject*, TReloadMessage&) {
            // Other exception types are not caught here.
            try {
                neuLesen();
            } catch (const EQuarnException& e) {
                TDialogService::Meldung(e.Message(), QStringLiteral("Fehler"));
            } catch (const std::exception& e) {
                TDialogService::Meldung(QString::fromUtf8(e.what()), QStringLiteral("Fehler"));
            }
        });
}

TReloadAbo::~TReloadAbo()
{
    TMyMessageManager::Instance().Unsubscribe<TReloadMessage>(FId);
}
