#pragma once
// The window "Flugbuch drucken": the date range, the boxes that choose rows
// and columns, "Setup" for the printer and "Drucken". Made once and kept;
// every print reads the logbook again.
//
// The date range comes from the date-range frame at the top (its "Start"
// hidden, its "&Schliessen" closes the window), which keeps the from-date at
// or before the to-date: a range that ends before it starts never reaches
// the printout.
//
// With any crew-name box checked the crew module's preloaded range is set
// to the printed range and put back afterwards, also when the print dialog
// was cancelled.

#include "reports/Flugbuchdruck.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TMyPreview;
class TMyPreviewCanvas;
class TZeitraumframe;

class TFlugbuchdruckform : public QDialog {
    Q_OBJECT
public:
    explicit TFlugbuchdruckform(QWidget* parent = nullptr);
    ~TFlugbuchdruckform() override;

    TZeitraumframe* Zeitraum() const { return m_zeitraum; }
    QCheckBox* Flugcheckbox() const { return m_flug; }
    QCheckBox* SimCheckbox() const { return m_sim; }
    QCheckBox* Restcheckbox() const { return m_rest; }
    QCheckBox* DHCheckbox() const { return m_dh; }
    QCheckBox* PlanCheckbox() const { return m_plan; }
    QCheckBox* IstCheckbox() const { return m_ist; }
    QCheckBox* BZWCheckbox() const { return m_bzw; }
    QCheckBox* Landungcheckbox() const { return m_landung; }
    QCheckBox* PICCheckbox() const { return m_pic; }
    QCheckBox* BemerkCheckbox() const { return m_bemerk; }
    QCheckBox* CPTCheckbox() const { return m_cpt; }
    QCheckBox* SFOCheckbox() const { return m_sfo; }
    QCheckBox* FOCheckbox() const { return m_fo; }
    QCheckBox* PUCheckbox() const { return m_pu; }
    QCheckBox* PreviewCheckbox() const { return m_preview; }
    QPushButton* Druckbutton() const { return m_druckbutton; }
    QPushButton* BitBtn2() const { return m_setup; }
    TMyPreview* MyPreview() const { return m_myPreview; }
    const TFlugbuchDruck& Druck() const { return m_druck; }

    // The range chosen, whole days.
    void Zeitraum(TDateTime& aVon, TDateTime& aBis) const;
    void DruckbuttonClick();
    void BitBtn2Click();

private:
    TFlugbuchDruckAuswahl Auswahl() const;
    void PreloadCrews();
    void RestoreCrews();

    TZeitraumframe* m_zeitraum = nullptr;
    QCheckBox *m_flug, *m_sim, *m_rest, *m_dh, *m_plan, *m_ist, *m_bzw, *m_landung, *m_pic, *m_bemerk;
    QCheckBox *m_cpt, *m_sfo, *m_fo, *m_pu, *m_preview;
    QPushButton* m_druckbutton = nullptr;
    QPushButton* m_setup = nullptr;
    TMyPreview* m_myPreview = nullptr;
    TFlugbuchDruck m_druck;
    int m_seiten = 1;
    TDateTime SavedSD = 0;
    TDateTime SavedED = 0;
};

// Shows the window (made on first use, owned by aParent) modally.
void ShowFlugbuchDruck(QWidget* aParent);
