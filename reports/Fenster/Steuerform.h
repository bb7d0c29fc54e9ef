#pragma once
// The wizard "Steuerberechnung": year, distances and further training on
// three pages, "Fertig" writes the two workbooks of the tax evaluation.
// Made once and kept, so the entries stay from one evaluation to the next;
// only the year is set again (to the previous year) whenever it is shown.
//
// The fields are taken into the view model when "Fertig" is pressed and
// shown from it when the wizard opens.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
class TSteuernViewModel;

class TSteuerform : public QDialog {
    Q_OBJECT
public:
    explicit TSteuerform(QWidget* parent = nullptr);
    ~TSteuerform() override;

    TSteuernViewModel* ViewModel() const { return m_vm; }
    QComboBox* ComboJahr() const { return m_comboJahr; }
    QSpinBox* KM1Edit() const { return m_km1; }
    QSpinBox* KM2Edit() const { return m_km2; }
    QLineEdit* zOrt() const { return m_zOrt; }
    QCheckBox* CheckFahrtSim() const { return m_checkSim; }
    QCheckBox* CheckFahrtEM() const { return m_checkEM; }
    QLineEdit* EditWeiter() const { return m_editWeiter; }
    QTimeEdit* Time1Hin() const { return m_time1Hin; }
    QTimeEdit* Time1Rueck() const { return m_time1Rueck; }
    QTimeEdit* Time2Hin() const { return m_time2Hin; }
    QTimeEdit* Time2Rueck() const { return m_time2Rueck; }
    QCheckBox* CheckBox1() const { return m_checkBox1; }
    QPushButton* backbtn() const { return m_back; }
    QPushButton* Vorbtn() const { return m_vor; }
    QPushButton* fertigbtn() const { return m_fertig; }
    // The page shown, from 1.
    int Seite() const;

    // The year list and the previous year chosen, page 1 shown.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ZeigeSeite(int aSeite);
    void Anzeigen();
    void Uebernehmen();
    void Fertig();

    TSteuernViewModel* m_vm = nullptr;
    QStackedWidget* m_seiten = nullptr;
    QComboBox* m_comboJahr = nullptr;
    QSpinBox* m_km1 = nullptr;
    QSpinBox* m_km2 = nullptr;
    QLineEdit* m_zOrt = nullptr;
    QCheckBox* m_checkSim = nullptr;
    QCheckBox* m_checkEM = nullptr;
    QLineEdit* m_editWeiter = nullptr;
    QTimeEdit* m_time1Hin = nullptr;
    QTimeEdit* m_time1Rueck = nullptr;
    QTimeEdit* m_time2Hin = nullptr;
    QTimeEdit* m_time2Rueck = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_vor = nullptr;
    QPushButton* m_fertig = nullptr;
};

// Shows the wizard (made on first use, owned by aParent) modally.
void ShowSteuerberechnung(QWidget* aParent);
