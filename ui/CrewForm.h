#pragma once
// The window "Crew" of one logbook leg (registered as "CrewView"): the crew
// grid of TCrewViewModel with the labels of the leg and of the next leg.
// "&Bearbeiten" switches editing on; "&Speichern" stores the grid as the
// flight's crew and closes with OK, or says why it could not and keeps the
// edits; a click on a last-flown day makes it the current day and closes
// with OK. "Crew nächster Flug" closes with 6, "Crew Vorflug" with 7.
//
//   int r = ShowCrewView(grid, leg, nextLeg, leg->CrewListe());
//   r == TCrewForm::NaechsterFlug -> show the crew of the next leg

#include "Framework/MyFormView.h"
#include "ui/CrewViewModel.h"

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TCrewTabellenModell;

class TCrewForm : public TMyFormView<TCrewViewModel> {
    Q_OBJECT
public:
    enum { NaechsterFlug = 6, Vorflug = 7 };

    explicit TCrewForm(QObject* owner = nullptr);
    // An editor still open writes its text while the view model lives.
    ~TCrewForm() override;

    bool Bearbeiten() const { return m_bearbeiten; }
    void BearbeitenUmschalten();
    void Speichern();
    void Einfuegen();
    void Loeschen();
    // An empty row after the last one; its number.
    int ZeileAnhaengen();

    QTableView* Grid() const { return m_grid; }
    QPushButton* Knopf(const QString& text) const;
    QLabel* Label(const QString& name) const;

protected:
    void SetupView() override;

private:
    void FillGrid();
    void SpaltenAnTexte();
    void Groesse();
    void Beschriftungen();

    bool m_bearbeiten = false;
    TCrewTabellenModell* m_modell = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_bearbeitenKnopf = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_einfuegen = nullptr;
    QPushButton* m_loeschen = nullptr;
};

// Opens the crew window of a leg modally; the modal result (1 saved or a day
// chosen, 6 next flight, 7 previous flight, otherwise closed).
int ShowCrewView(QWidget* aParent, const TFlugbuchitem* aFlug, const TFlugbuchitem* aNachFlug, TCrewList* aCrewList);
