/*
 * Each setter stores its one field and calls Refresh without comparing it to the old value, so
 * setting the same value again still refreshes the window.
 */
#include "core/ProgressViewModel.h"

TProgressViewModel::TProgressViewModel(QObject* parent) : TViewModelBase(parent) { }

void TProgressViewModel::SetMax(int value)
{
    Fmax = value;
    Refresh();
}

void TProgressViewModel::SetWait(bool value)
{
    FWait = value;
    // SetWait overwrites Style, while SetStyle leaves Wait as it was.
    FStyle = value ? StyleRunning : StyleNormal;
    Refresh();
}

void TProgressViewModel::SetDetail(const QString& value)
{
    FDetail = value;
    Refresh();
}

void TProgressViewModel::SetMin(int value)
{
    Fmin = value;
    Refresh();
}

void TProgressViewModel::SetTitel(const QString& value)
{
    Ftitel = value;
    Refresh();
}

void TProgressViewModel::SetPposition(int value)
{
    Fposition = value;
    Refresh();
}

void TProgressViewModel::SetStyle(int value)
{
    FStyle = value;
    Refresh();
}

void TProgressViewModel::SetVisible(bool value)
{
    FVisible = value;
    Refresh();
}

void TProgressViewModel::Reset()
{
    // Reset goes through the setters, so it refreshes once per field, six times in all.
    SetMin(0);
    SetPposition(0);
    SetMax(100);
    SetTitel(QString());
    SetDetail(QString());
    SetStyle(StyleNormal);
}
