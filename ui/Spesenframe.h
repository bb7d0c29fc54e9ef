#pragma once
// The "Spesen" tab: the expense account in a grid of two rows per entry,
// the buttons for expenses and income, deletion, the calculator and the
// switch that hides reconciled entries; while the account is not active,
// only its start date and the button that activates it.
//
// The grid is painted in the skin's colours (TAlphaCellPainter): the marker
// column and the titles as header cells, the first row of every entry on
// the active edit colour and its second row (the detail) on a light tint of
// the skin's global colour. Dragging the grid with the mouse held down, or
// a pan gesture, scrolls it by whole rows (TGridPan).
//
// The calculator ("Calculator") is one dialog for the life of the frame: it
// opens with the result taken over last time.

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TAlphaCellPainter;
class TAusgabenViewModel;
class TCalculatorDialog;
class TGridPan;
class TMainViewModel;
class TReloadAbo;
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
    TAlphaCellPainter* Painter() const { return FPainter; }
    TGridPan* Pan() const { return FPan; }
    // Made on first use, kept with the frame.
    TCalculatorDialog* sCalculator1();
    // Opens the calculator; true when its result was taken over.
    bool CalculatorButtonClick();

    void CheckAktiv();
    void ResetSpesen();
    void LadeSpesen();
    void AktivButtonClick();

private:
    void SchreibeZeilen(int aAb);
    void SpaltenAnTexte();
    void ZelleGeklickt(int aRow, int aCol);
    void ZelleGeaendert(int aRow, int aCol);
    bool OnEditKontoItem(TAusgabenViewModel& aVm);

    std::unique_ptr<TSpesenViewModel> FViewModel;
    std::unique_ptr<TReloadAbo> FReload;
    TMainViewModel* FMain = nullptr;
    QTableWidget* FGrid = nullptr;
    QCheckBox* CheckAbgleich = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* KontoDateEdit = nullptr;
    QPushButton* AktivButton = nullptr;
    TAlphaCellPainter* FPainter = nullptr;
    TGridPan* FPan = nullptr;
    TCalculatorDialog* FCalculator = nullptr;
    bool FSchreibt = false;
};
