// A held Esc closes one dialog, not the next: its repeats, marked as such or
// (under X) coming as a release and a press of the same moment, are
// swallowed; a fresh press closes.
#include "Framework/EscSperre.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

bool Esc(QWidget& w, QEvent::Type typ, quint64 zeit, bool wiederholt = false)
{
    QKeyEvent e(typ, Qt::Key_Escape, Qt::NoModifier, QString(), wiederholt);
    e.setTimestamp(zeit);
    QApplication::sendEvent(&w, &e);
    return w.isVisible();
}

TEST(EscSperre, RepeatsOfAHeldEscDoNotCloseTheNextDialog)
{
    TEscSperre sperre;
    QDialog dialog;
    dialog.show();
    struct Fall {
        const char* name;
        QEvent::Type typ;
        quint64 zeit;
        bool wiederholt;
        bool offen;
    };
    const Fall faelle[] = {
        {"marked repeat", QEvent::KeyPress, 500, true, true},
        {"release", QEvent::KeyRelease, 1000, false, true},
        {"press of the release's moment", QEvent::KeyPress, 1000, false, true},
        {"fresh press", QEvent::KeyPress, 1600, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Esc(dialog, f.typ, f.zeit, f.wiederholt), f.offen);
    }
    // Without a time (sent by a program) a press is never taken for a repeat.
    dialog.show();
    Esc(dialog, QEvent::KeyRelease, 0);
    EXPECT_FALSE(Esc(dialog, QEvent::KeyPress, 0));
}

}   // namespace
