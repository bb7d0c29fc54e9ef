/*
 * An application-wide event filter that lets only the first Escape press through. It swallows
 * Escape presses and shortcut overrides that are auto-repeats, or that carry the same timestamp as
 * the last Escape release. Releases are only recorded and always pass through.
 */
#include "Framework/EscSperre.h"

#include <QCoreApplication>
#include <QKeyEvent>

// Nothing is filtered if no application object exists yet when this is made.
TEscSperre::TEscSperre(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TEscSperre::~TEscSperre()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TEscSperre::Wiederholung(const QKeyEvent& aTaste) const
{
    // A zero timestamp never counts as a match, so events that carry no time are not taken for
    // repeats.
    return aTaste.isAutoRepeat() || (aTaste.timestamp() != 0 && aTaste.timestamp() == m_losgelassen);
}

bool TEscSperre::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type typ = event->type();
    // ShortcutOverride is filtered too, because shortcuts see Escape through it before the key
    // press.
    if (typ == QEvent::KeyRelease || typ == QEvent::KeyPress || typ == QEvent::ShortcutOverride) {
        auto* taste = static_cast<QKeyEvent*>(event);
        if (taste->key() == Qt::Key_Escape) {
            if (typ == QEvent::KeyRelease) {
                m_losgelassen = taste->timestamp();
            } else if (Wiederholung(*taste)) {
                // An accepted override keeps the repeat from any shortcut as well.
                taste->accept();
                return true;
            }
        }
    }
    // Every other event goes on to the base filter.
    return QObject::eventFilter(watched, event);
}
