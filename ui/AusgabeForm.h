#pragma once
// The dialog of one expense or income: date, text, country, the amount in
// the country's currency and in euro, and the rate between them.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TAusgabenViewModel;

// The dialog of one expense or income.
class TAusgabeForm : public QDialog {
    Q_OBJECT
public:
    TAusgabeForm(QWidget* parent, TAusgabenViewModel& aViewModel);
    void SetDefaultText(const QStringList& aWeitere);
    void GetData();

private:
    void LandComboChange();
    TAusgabenViewModel& FVm;
    QDateEdit* Datum = nullptr;
    QComboBox* TextCombo = nullptr;
    QComboBox* LandCombo = nullptr;
    QLineEdit* EditBetrag = nullptr;
    QLineEdit* EditEuro = nullptr;
    QLabel* Kurslabel = nullptr;
};
