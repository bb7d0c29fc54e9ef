#pragma once
// The window "Flugbuch Eintrag" (view "EventEntragView"): a type list on the
// left, the fields the type needs, and the list of the entries of that type.
// Changes are saved when the type is switched and when the window closes.

#include "Framework/MyFormView.h"
#include "ui/EventEintragViewModel.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class TEventEintragView : public TMyFormView<TEventEintragViewModel> {
    Q_OBJECT
public:
    explicit TEventEintragView(QObject* owner = nullptr);

    bool ManualDate = false;

    // The list position of a duty type (type - 2).
    void WaehleTyp(int aTyp);
    void ButtonEinfuegenClick();
    void ButtonLoeschenClick();
    QListWidget* Liste() const { return ListBox; }

protected:
    void SetupView() override;
    void FormClose(TCloseAction& action) override;

private:
    void RadioGroup1Click(int aIndex);
    void SichtbarNachTyp(int aTyp);
    void NachPuffer();
    void ZeigeListe();

    std::vector<QRadioButton*> FTypen;
    QDateEdit* VonDate = nullptr;
    QDateEdit* BisDate = nullptr;
    QLabel* LabelBis = nullptr;
    QTimeEdit* VonTime = nullptr;
    QTimeEdit* BisTime = nullptr;
    QLineEdit* EditJahr = nullptr;
    QLineEdit* EditName = nullptr;
    QLabel* LabelJahr = nullptr;
    QLabel* LabelName = nullptr;
    QListWidget* ListBox = nullptr;
    bool FSetzt = false;
};
