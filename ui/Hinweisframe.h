#pragma once
// The notices tab of the main window: six rounded panels that show the
// notices of HinweisListe through the notice panels view model. The view
// model's panels are bound by name to the panel controls (text, height,
// visibility, the landings' hint); SetHinweise rebuilds all six from the
// list, so a panel without notices is hidden.
//
// Layout at design size (1037 x 661): birthdays top left, due dates,
// messages and request deadlines in the middle column, duties at the right
// edge; a resize keeps the duty panel 30 pixels from the right edge and the
// landings and request panels 30 pixels above the bottom.
//
// Registered as "HinweisFrame"; the frame owns its view model.

#include "Framework/MyFrameView.h"
#include "ui/HinweisViewModel.h"

class QPushButton;
class THinweisListe;
class THTMLPanel;

class THinweisframe : public TMyFrameView<THinweisViewModel> {
    Q_OBJECT
public:
    explicit THinweisframe(QObject* owner = nullptr);

    // Hands every notice of the list to its panel (tailsign notices are not shown).
    void SetHinweise(const THinweisListe& liste);

    THTMLPanel* GeburtstagPanel() const { return m_geburtstag; }
    THTMLPanel* LandungPanel() const { return m_landung; }
    THTMLPanel* MeldungPanel() const { return m_meldung; }
    THTMLPanel* Requestpanel() const { return m_request; }
    THTMLPanel* EinsatzPanel() const { return m_einsatz; }
    THTMLPanel* TerminPanel() const { return m_termin; }
    QPushButton* BtnGoTermine() const { return m_btnGoTermine; }

protected:
    void SetupView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearPanel(THTMLPanel* panel, bool mirror);
    void sPanel1Resize();
    void BtnGoTermineClick();

    QWidget* m_sPanel1 = nullptr;
    THTMLPanel* m_geburtstag = nullptr;
    THTMLPanel* m_landung = nullptr;
    THTMLPanel* m_meldung = nullptr;
    THTMLPanel* m_request = nullptr;
    THTMLPanel* m_einsatz = nullptr;
    THTMLPanel* m_termin = nullptr;
    QPushButton* m_btnGoTermine = nullptr;
};
