/*
 * Completes the progress message and the process-wide bus, whose first use registers the program's
 * message classes.
 */
#include "core/Messages.h"

#include "core/DetailMessage.h"
#include "core/ScaleMessage.h"

#include <algorithm>

TProgressMessage::TProgressMessage(const QString& aText, int apos, int atotal)
    : FText(aText), FPos(std::min(apos, atotal)), FTotal(atotal)
{
}

// The process-wide bus lives here, beside the program's messages, so that
// the bus itself knows none of them.
TMyMessageManager& TMyMessageManager::Instance()
{
    static TMyMessageManager bus;
    // The static initialiser runs the registration once, on the first call, after the bus itself
    // has been built.
    static const bool registered = (RegisterProgramMessageClasses(bus), true);
    Q_UNUSED(registered);
    return bus;
}

// Registering only adds the class with no subscriptions; other classes are registered by
// SubscribeToMessage.
void RegisterProgramMessageClasses(TMyMessageManager& bus)
{
    bus.RegisterMessageClass<TReloadMessage>();
    bus.RegisterMessageClass<TLayoverMessage>();
    bus.RegisterMessageClass<THintMessage>();
    bus.RegisterMessageClass<TProgressMessage>();
    bus.RegisterMessageClass<TCheckUpdatesPending>();
    bus.RegisterMessageClass<TMainShowMessage>();
    bus.RegisterMessageClass<TInfoMessage>();
    bus.RegisterMessageClass<TDirSelectMessage>();
    bus.RegisterMessageClass<TScaleMessage>();
    bus.RegisterMessageClass<TDetailMessage>();
    bus.RegisterMessageClass<TDruckMessage>();
}
