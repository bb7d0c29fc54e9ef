#pragma once
// The window "Flugbuch suchen" (view "FlugSuch"): criteria above, the legs
// found below; a double click on a leg (or "GOTO") makes its day the current
// day of the views and closes the window.
//
// The edits take capitals only. "Suchen" is enabled while any edit holds
// text or any box is ticked. Showing the window and "Clear" empty all
// criteria. Errors of a search are shown, the window stays usable.

#include "Framework/MyFormView.h"
#include "ui/FlugSuchViewModel.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TBindExpression;

class TFlugsuchform : public TMyFormView<TFlugSuchViewModel> {
    Q_OBJECT
public:
    explicit TFlugsuchform(QObject* owner = nullptr);
    ~TFlugsuchform() override;

    QLineEdit* EditFlugNr() const { return m_editFlugNr; }
    QLineEdit* EditVon() const { return m_editVon; }
    QLineEdit* EditNach() const { return m_editNach; }
    QLineEdit* EditKZ() const { return m_editKZ; }
    QLineEdit* EditMuster() const { return m_editMuster; }
    QLineEdit* EditBemerkung() const { return m_editBemerkung; }
    QLineEdit* EditCrewName() const { return m_editCrewName; }
    QCheckBox* CheckDH() const { return m_checkDH; }
    QCheckBox* CheckMusterleer() const { return m_checkMusterleer; }
    QPushButton* Suchbutton() const { return m_suchbutton; }
    QPushButton* Clearbutton() const { return m_clearbutton; }
    QPushButton* GotoButton() const { return m_gotoButton; }
    QLabel* LabelAnzahl() const { return m_labelAnzahl; }
    QTableWidget* Suchgrid2() const { return m_suchgrid2; }

    void EditFlugNrChange();
    void SuchbuttonClick();
    void SuchgridDblClick();
    void ClearbuttonClick();
    void FormActivate();

protected:
    void SetupView() override;
    void FormClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* NeuesEdit(const QString& aName);
    void ResetGrid();
    void SchreibeZeile(const TSuchFlug& aFlug);
    void SetAnzahl(int aAnzahl);

    QLineEdit* m_editFlugNr = nullptr;
    QLineEdit* m_editVon = nullptr;
    QLineEdit* m_editNach = nullptr;
    QLineEdit* m_editKZ = nullptr;
    QLineEdit* m_editMuster = nullptr;
    QLineEdit* m_editBemerkung = nullptr;
    QLineEdit* m_editCrewName = nullptr;
    QCheckBox* m_checkDH = nullptr;
    QCheckBox* m_checkMusterleer = nullptr;
    QPushButton* m_suchbutton = nullptr;
    QPushButton* m_clearbutton = nullptr;
    QPushButton* m_gotoButton = nullptr;
    QLabel* m_labelGefunden = nullptr;
    QLabel* m_labelAnzahl = nullptr;
    QTableWidget* m_suchgrid2 = nullptr;
    QList<TBindExpression*> m_bindungen;   // owned
};
