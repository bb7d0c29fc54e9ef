#pragma once
// The window "Zodavi drucken" (view "UmlaufDruck"): the user picks one
// rotation of the recent weeks, sets the frame size, the margins, the
// crew-list mode and the details line, and previews or prints the
// rotation sheet.
//
// "Drucken" always shows the preview first (three pages to scroll through);
// with "Vorschau" unchecked the sheet then goes to the printer, whose dialog
// offers the pages the layout needed. Sizes and margins are shown in
// centimetres and kept in [Druck] in hundredths of a millimetre as soon as
// an edit is left: 8,5 cm is stored as 8500.

#include "Framework/MyFormView.h"
#include "reports/DruckUmlaufViewModel.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class TAdapterBindSource;
class TMyPreview;
class TMyPreviewCanvas;
class TRadioGroup;

class TUmlaufdruckform : public TMyFormView<TDruckUmlaufViewModel> {
    Q_OBJECT
public:
    explicit TUmlaufdruckform(QObject* owner = nullptr);
    ~TUmlaufdruckform() override;

    QComboBox* UmlaufCombo() const { return m_umlaufCombo; }
    TRadioGroup* RadioCrew() const { return m_radioCrew; }
    QDoubleSpinBox* EditBreite() const { return m_editBreite; }
    QDoubleSpinBox* EditHoehe() const { return m_editHoehe; }
    QDoubleSpinBox* EditOben() const { return m_editOben; }
    QDoubleSpinBox* EditLinks() const { return m_editLinks; }
    QCheckBox* checkdetails() const { return m_checkdetails; }
    QCheckBox* Previewcheckbox() const { return m_previewcheckbox; }
    QPushButton* Druckbutton() const { return m_druckbutton; }
    QPushButton* BitBtn1() const { return m_bitBtn1; }
    QPushButton* sBitBtn1() const { return m_sBitBtn1; }
    TMyPreview* MyPreview() const { return m_myPreview; }
    TAdapterBindSource* UmlaufListBS() const { return m_umlaufListBS; }

    // The edits and the details box show the settings again.
    void FormActivate();
    void DruckbuttonClick();

protected:
    void SetupView() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QDoubleSpinBox* NeuesCmFeld(QWidget* parent);
    static void FeldVerlassen(const QDoubleSpinBox* feld, int& einstellung);
    void MyPreviewPaint(TMyPreviewCanvas& Canvas, int PageNumber);
    void BitBtn1Click();
    void ComboFolgtListe();

    QComboBox* m_umlaufCombo = nullptr;
    TRadioGroup* m_radioCrew = nullptr;
    QGroupBox* m_groupBox1 = nullptr;
    QDoubleSpinBox* m_editBreite = nullptr;
    QDoubleSpinBox* m_editHoehe = nullptr;
    QGroupBox* m_groupBox2 = nullptr;
    QDoubleSpinBox* m_editOben = nullptr;
    QDoubleSpinBox* m_editLinks = nullptr;
    QCheckBox* m_checkdetails = nullptr;
    QCheckBox* m_previewcheckbox = nullptr;
    QPushButton* m_druckbutton = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    QPushButton* m_sBitBtn1 = nullptr;
    TMyPreview* m_myPreview = nullptr;
    TAdapterBindSource* m_umlaufListBS = nullptr;
    bool m_comboFolgt = false;
    QString m_druckFehler;   // what went wrong while a page was laid out
};
