#pragma once
// A view that shows what is stored reads it again whenever the bus carries
// the reload message: after a rotation rebuild (an import, a saved logbook)
// and after a backup was restored. It holds one of these for as long as it
// lives:
//
//   FReload = std::make_unique<TReloadAbo>([this] { if (isVisible()) NeuLesen(); });
//
// A failure of the reading is shown to the user ("Fehler"); the sender of
// the message goes on. GUI thread only.

#include <QtGlobal>

#include <functional>

class TReloadAbo {
public:
    explicit TReloadAbo(std::function<void()> aNeuLesen);
    ~TReloadAbo();
    Q_DISABLE_COPY_MOVE(TReloadAbo)

private:
    int FId = 0;
};
