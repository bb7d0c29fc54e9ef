#pragma once
// The progress dialog of a printer run: "Printing Page 3 of 5" and the
// button "Cancel Printing". While it is shown no other window of the program
// takes input, so no other command can start in the middle of a print run.

#include "reports/DruckFenster.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

class TfPrintingQuery : public QDialog, public IPrintingProgress {
    Q_OBJECT
public:
    explicit TfPrintingQuery(QWidget* parent = nullptr);

    void SetOnCancel(std::function<void()> onCancel) { FOnCancel = std::move(onCancel); }

    void SetMax(int max) override;
    void SetProgress(int prog) override;
    void Zeigen() override { show(); }
    void Verbergen() override { hide(); }

    QLabel* lProgress() const { return m_lProgress; }
    QLabel* lMax() const { return m_lMax; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

    // Escape does not close the dialog; only its button cancels.
    void reject() override { }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CancelBtnClick();

    QLabel* m_lProgress = nullptr;
    QLabel* m_lMax = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    std::function<void()> FOnCancel;
};
