#pragma once
// The window "Listen" with the tab "Delaycodes".

#include <QDialog>

class TDelayframe;

class TListForm : public QDialog {
    Q_OBJECT
public:
    explicit TListForm(QWidget* parent = nullptr);
    TDelayframe* Delayframe() const { return FDelayframe; }

private:
    TDelayframe* FDelayframe = nullptr;
};
