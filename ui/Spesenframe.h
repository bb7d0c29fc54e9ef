#pragma once
// The "Spesen" tab: the expense account in a grid of two rows per entry,
// the buttons for expenses and income, deletion, the calculator and the
// switch that hides reconciled entries; while the account is not active,
// only its start date and the button that activates it.

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TAusgabenViewModel;
class TMainViewModel;
class TSpesenViewModel;

class TSpesenFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSpesenFrame(QWidget* parent = nullptr);
    ~TSpesenFrame() override;

    // The rebuild after activation runs through it; not owned.
    void SetMainViewModel(TMainViewModel* aMain) { FMain = aMain; }
    TSpesenViewModel* ViewModel();
    QTableWidget* KontoGrid() const { return FGrid; }

    void CheckAktiv();
    void ResetSpesen();
    void LadeSpesen();
    void AktivButtonClick();

private:
    void SchreibeZeilen(int aAb);
    void ZelleGeklickt(int aRow, int aCol);
    void ZelleGeaendert(int aRow, int aCol);
    bool OnEditKontoItem(TAusgabenViewModel& aVm);

    std::unique_ptr<TSpesenViewModel> FViewModel;
    TMainViewModel* FMain = nullptr;
    QTableWidget* FGrid = nullptr;
    QCheckBox* CheckAbgleich = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* KontoDateEdit = nullptr;
    QPushButton* AktivButton = nullptr;
    bool FSchreibt = false;
};
