#pragma once
// The progress window ("ProgressView"): a small tool window with a bold
// title, a detail line and a bar, following a TProgressViewModel through
// bindings. It is not shown modally: the view model's Visible shows it.
//
// Its close box only hides it. The operation that drives the view model
// keeps using it until the operation's view reference ends, and only then
// do the window and the view model go; a window the user has closed stays
// hidden for the rest of the operation.

#include "Framework/MyFormView.h"
#include "core/ProgressViewModel.h"

class QLabel;
class TProgressBar;

class TProgressView : public TMyFormView<TProgressViewModel> {
    Q_OBJECT
    // 1 makes the bar run, anything else normal; lets the window repaint.
    Q_PROPERTY(int PStyle READ PStyle WRITE SetPStyle)
public:
    explicit TProgressView(QObject* owner = nullptr);

    int PStyle() const { return fPStyle; }
    void SetPStyle(int value);

    QLabel* LabelTitel() const { return m_labelTitel; }
    QLabel* LabelDetail() const { return m_labelDetail; }
    TProgressBar* Progressbar() const { return m_progressbar; }
    // True once the user has closed the window.
    bool ClosedByUser() const { return m_closedByUser; }

    void setVisible(bool visible) override;

protected:
    void SetupView() override;
    void FormClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;

private:
    void CenterOnMainScreen();

    QLabel* m_labelTitel = nullptr;
    QLabel* m_labelDetail = nullptr;
    TProgressBar* m_progressbar = nullptr;
    int fPStyle = 0;   // never written: nothing reads the style back
    bool m_closedByUser = false;
    bool m_centered = false;
};
