#pragma once
// The window "Aircraft": the aircraft register of the common database
// (registration, type, owner, status, first flight, validity) in a grid
// with shortcut letters, the fields of the chosen row above it, and the
// registrations still without a type under "nicht zugeordnet".
//
// Editing goes by buttons: "Neu" and "Bearbeiten" start it, "Speichern"
// stores, "Abbruch" drops it. A save the database refuses keeps the row in
// editing with what was typed and says why. Leaving the window always asks
// the notices to check the registrations again.
//
//   ShowAircraftForm(mainWindow)    opens the one window of the run modally

#include <QDialog>
#include <QString>

#include <memory>

class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableView;
class TAircraftTabelle;
class TRadioGroup;

class TAircraftform : public QDialog {
    Q_OBJECT
public:
    explicit TAircraftform(QWidget* parent = nullptr);
    ~TAircraftform() override;

    // The activation steps: letters, rows, registrations without a type.
    void Aktivieren();
    // Lets the rows go and asks the notices to check the registrations.
    void Deaktivieren();
    TAircraftTabelle* Tabelle() const { return m_tabelle.get(); }
    int AktuelleZeile() const;
    void WaehleZeile(int aZeile);

    // The window of the run, made on first use.
    static TAircraftform* Instance(QWidget* parent = nullptr);

    // Controls, for tests.
    QPushButton* Knopf(const QString& text) const;
    QLineEdit* Feld(const QString& name) const;
    QListWidget* OhneTyp() const { return m_ohneTyp; }
    QTabBar* Buchstaben() const { return m_buchstaben; }

    // Moves to the row of the registration, asking first to keep an edit.
    void ZeigeTailsign(const QString& aTailsign);

protected:
    void done(int r) override;

private:
    void Buchstabenleiste();
    void ZeigeZeile();
    void Knoepfe();
    void Neu();
    void Bearbeiten();
    void Speichern();
    void Abbruch();
    void Loeschen();
    void Suchen();
    // Copies the fields into the row being edited.
    void Uebernehmen();
    bool Editierbar() const;

    std::unique_ptr<TAircraftTabelle> m_tabelle;
    bool m_laden = false;
    QTabBar* m_buchstaben = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_tailsign = nullptr;
    QLineEdit* m_type = nullptr;
    QLineEdit* m_owner = nullptr;
    TRadioGroup* m_status = nullptr;
    QDateEdit* m_erstflug = nullptr;
    QDateEdit* m_von = nullptr;
    QDateEdit* m_bis = nullptr;
    QListWidget* m_ohneTyp = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_bearbeiten = nullptr;
    QPushButton* m_loeschen = nullptr;
    QPushButton* m_abbruch = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_suchen = nullptr;
};

// Opens the aircraft window of the run modally.
void ShowAircraftForm(QWidget* aParent = nullptr);
