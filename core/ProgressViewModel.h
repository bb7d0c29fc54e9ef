#pragma once
// What the progress window shows: a bold title, a detail line and a bar.
// A long operation on the user-interface thread drives it; every setter
// refreshes the bindings at once, so the window follows step by step.
//
//   auto* vm = new TProgressViewModel;
//   auto view = CreateView<TProgressViewModel>("ProgressView", nullptr, vm, true);
//   vm->SetMax(count); vm->SetPposition(0);
//   vm->SetTitel("Flugbuch"); vm->SetDetail("Muster prüfen");
//   vm->SetVisible(true);
//   ... vm->SetPposition(i) ...
//   // `view` ends: the window goes, and the view model with it
//
// The view model stays valid for as long as `view` is held, even when the
// user closes the window on the way (the window then only hides).

#include "core/ViewModelBase.h"

#include <QString>

class TProgressViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int Max READ Max WRITE SetMax NOTIFY Changed)
    Q_PROPERTY(bool Wait READ Wait WRITE SetWait NOTIFY Changed)
    Q_PROPERTY(QString Detail READ Detail WRITE SetDetail NOTIFY Changed)
    Q_PROPERTY(int Min READ Min WRITE SetMin NOTIFY Changed)
    Q_PROPERTY(QString Titel READ Titel WRITE SetTitel NOTIFY Changed)
    Q_PROPERTY(int Pposition READ Pposition WRITE SetPposition NOTIFY Changed)
    Q_PROPERTY(int Style READ Style WRITE SetStyle NOTIFY Changed)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible NOTIFY Changed)
public:
    // Bar styles.
    static constexpr int StyleNormal = 0;
    static constexpr int StyleRunning = 1;   // no position, the bar runs ("busy")

    explicit TProgressViewModel(QObject* parent = nullptr);

    int Max() const { return Fmax; }
    bool Wait() const { return FWait; }
    QString Detail() const { return FDetail; }
    int Min() const { return Fmin; }
    QString Titel() const { return Ftitel; }
    int Pposition() const { return Fposition; }
    int Style() const { return FStyle; }
    bool Visible() const { return FVisible; }

    void SetMax(int value);
    // Switches the bar to running (true) or normal (false) as well.
    void SetWait(bool value);
    void SetDetail(const QString& value);
    void SetMin(int value);
    void SetTitel(const QString& value);
    void SetPposition(int value);
    void SetStyle(int value);
    void SetVisible(bool value);

    // Min 0, Pposition 0, Max 100, Titel and Detail empty, Style normal;
    // Visible and Wait stay as they are.
    void Reset();

private:
    int Fmax = 0;
    bool FWait = false;
    QString FDetail;
    int Fmin = 0;
    QString Ftitel;
    int Fposition = 0;
    int FStyle = StyleNormal;
    bool FVisible = false;
};
