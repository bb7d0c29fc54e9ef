#pragma once
// The window "Einstellungen" (view "EinstellView"): pages "CRA",
// "Programm" and "Farben/Layout", OK and Cancel. A skin chosen in the box is
// applied at once and stays applied on Cancel; everything else is stored
// only by OK.

#include "Framework/MyFormView.h"
#include "ui/EinstellViewModel.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TEinstellView : public TMyFormView<TEinstellViewModel> {
    Q_OBJECT
public:
    explicit TEinstellView(QObject* owner = nullptr);

    QTabWidget* Seiten() const { return PageControl; }
    // The values the controls hold now.
    TEinstellWerte Werte() const;
    int Farbe(int i) const { return FFarben[size_t(i)]; }
    void SetFarbe(int i, int winColor);
    // "Reset Default Layout".
    void ResetLayout();
    // OK.
    void BtnOkClick();

protected:
    void SetupView() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ZeigeWerte();
    void FuelleSkins();

    QTabWidget* PageControl = nullptr;
    QLineEdit* PKEdit = nullptr;
    QRadioButton* RadioEbase2Go = nullptr;
    QRadioButton* RadioLHIntern = nullptr;
    QRadioButton* RadioOpenAPI = nullptr;
    QCheckBox* CheckLangCrew = nullptr;
    QCheckBox* checkboxHinweis = nullptr;
    QCheckBox* Checkboxstartbild = nullptr;
    QCheckBox* CheckboxTermin = nullptr;
    QCheckBox* CheckboxGeburtstag = nullptr;
    QCheckBox* CheckboxRequesttermine = nullptr;
    QCheckBox* CheckboxLandung = nullptr;
    QCheckBox* CheckboxUpdate = nullptr;
    QComboBox* sComboBox1 = nullptr;
    QCheckBox* checkskin = nullptr;
    std::array<QPushButton*, TEinstellWerte::AnzahlFarben> FPicker{};
    std::array<int, TEinstellWerte::AnzahlFarben> FFarben{};
    bool FFuellt = false;
};
