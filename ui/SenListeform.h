#pragma once
// The window "Senioritätsliste": the seniority list of the cockpit (mode 0)
// or cabin (mode 1) crews with filters by company, fleet and function, four
// sort orders and a search by name or personnel number.
//
//   ShowSenListe(mainWindow, 1)     the cabin list, "Senioritätsliste Kabine"
//
// The cabin list names its company column "Area" and its fleet column
// "Muster", and hides the second seniority date.

#include <QDialog>

#include "model/SenListe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class TRadioGroup;

class TSenListeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSenListeForm(QWidget* parent = nullptr);

    // The mode (0 cockpit, 1 cabin), kept in the window's tag.
    void SetModus(int aModus) { m_modus = aModus; }
    int Modus() const { return m_modus; }

    // Caption, labels, choices and list for the mode; every filter "Alle".
    void Aktivieren();
    // Queries the list again for the chosen filters and order.
    void Abfragen();
    // Moves to the next row matching the search text.
    void Suchen();

    const TSenErgebnis& Liste() const { return m_liste; }
    int Abfragen_Anzahl() const { return m_abfragen; }
    int AktuelleZeile() const;

    QComboBox* FirmaCombo() const { return m_firma; }
    QComboBox* FlotteCombo() const { return m_flotte; }
    QComboBox* FktCombo() const { return m_fkt; }
    TRadioGroup* SortRadio() const { return m_sort; }
    QLineEdit* SuchEdit() const { return m_such; }
    QLabel* FirmaLabel() const { return m_firmaLabel; }
    QLabel* FlotteLabel() const { return m_flotteLabel; }
    QTableView* Grid() const { return m_grid; }
    QStandardItemModel* GridModell() const { return m_modell; }

private:
    void Auswahl(QComboBox* c, int& status);
    TSenFilter Filter() const;

    int m_modus = 0;
    int FktStatus = 0;
    int FlotteStatus = 0;
    int FirmaStatus = 0;
    int SortStatus = 0;
    int m_abfragen = 0;
    bool m_laden = false;
    TSenErgebnis m_liste;
    TRadioGroup* m_sort = nullptr;
    QComboBox* m_firma = nullptr;
    QComboBox* m_flotte = nullptr;
    QComboBox* m_fkt = nullptr;
    QLabel* m_firmaLabel = nullptr;
    QLabel* m_flotteLabel = nullptr;
    QLineEdit* m_such = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_modell = nullptr;
};

// Shows the seniority list of the mode (0 cockpit, 1 cabin) modally.
void ShowSenListe(QWidget* aParent, int aModus);
