#pragma once
// Esc closes the window or menu it is pressed in, and only that one. A key
// held down repeats: without this filter the repeats of an Esc that has just
// closed a window go on to the next window or menu and close it the moment it
// shows, so that to the user windows and menus no longer open while tabs and
// buttons still work. The main window installs one on the application; it
// swallows every repeated press of Esc, a fresh press still closes.
//
// Under X a held key comes as a release and a press of the same moment, and
// Qt marks only some of these presses as repeats: a press at the very
// millisecond of the last release counts as a repeat too (no hand is that fast).

#include <QObject>

class QKeyEvent;

class TEscSperre : public QObject {
    Q_OBJECT
public:
    // Filters the application's events while it lives.
    explicit TEscSperre(QObject* parent = nullptr);
    ~TEscSperre() override;

    // Whether a press of Esc is a repeat of a key held down.
    bool Wiederholung(const QKeyEvent& aTaste) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint64 m_losgelassen = 0;   // when Esc was last released; 0 unknown
};
