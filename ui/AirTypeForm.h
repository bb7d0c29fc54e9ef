#pragma once
// The window "Aircraft Types": the aircraft types of the common database in
// a grid with shortcut letters, the fields of the chosen type below it, and
// OK and Cancel. One window for the whole run; its rows are read each time
// it opens.
//
//   ShowAirTypeForm("a350", parent)   stores A350, shows the window, and is
//                                     true after it closes when A350 exists
//   ShowAirTypeForm()                 shows the window; true
//   WaehleAirType(parent, typ)        the aircraft window's "Suchen": true on
//                                     OK, typ the type of the chosen row

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class TAircraftTabelle;
class TRadioGroup;

class TAirTypeForm : public QDialog {
    Q_OBJECT
public:
    explicit TAirTypeForm(QWidget* parent = nullptr);
    ~TAirTypeForm() override;

    // Reads the rows and the letters afresh.
    void Oeffnen();
    // Lets the rows go (and the connection with them); an edit is dropped.
    void Schliessen();
    TAircraftTabelle* Tabelle() const { return m_tabelle.get(); }
    // The type of the chosen row; empty when none.
    QString GewaehlterTyp() const;
    // The row chosen in the grid; -1 when none.
    int AktuelleZeile() const;
    void WaehleZeile(int aZeile);

    // The window of the run, made on first use.
    static TAirTypeForm* Instance(QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

    QTabBar* Buchstaben() const { return m_buchstaben; }
    QLineEdit* TypeEdit() const { return m_type; }

private:
    void Buchstabenleiste();
    void ZeigeZeile();
    void Bearbeitet(const QString& feld, const QVariant& wert);
    void Knoepfe();

    std::unique_ptr<TAircraftTabelle> m_tabelle;
    QString m_sortcol;
    bool m_laden = false;
    QTabBar* m_buchstaben = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_type = nullptr;
    QLineEdit* m_hersteller = nullptr;
    QLineEdit* m_modell = nullptr;
    QLineEdit* m_engines = nullptr;
    TRadioGroup* m_enginetyp = nullptr;
    TRadioGroup* m_aircrafttype = nullptr;
    TRadioGroup* m_weightclass = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_loeschen = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_abbruch = nullptr;
};

// Opens the type window modally; for a given type that type is added first.
// True when the given type exists afterwards (always true without one).
bool ShowAirTypeForm(const QString& aMuster = QString(), QWidget* aParent = nullptr);
// Opens the type window to choose a type: true on OK with aTyp set.
bool WaehleAirType(QWidget* aParent, QString& aTyp);
