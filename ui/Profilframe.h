#pragma once
// The "Profil" tab (frame view "ProfilFrame"): personnel numbers and name,
// the career history with its three take-overs, the licence number and the
// qualification dates, each coloured by how soon it runs out. Every change
// goes straight into the settings and profile values.

#include "Framework/MyFrameView.h"
#include "ui/ProfilViewModel.h"
#include "ui/ReloadAbo.h"

#include <array>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

class TProfilframe : public TMyFrameView<TProfilViewModel> {
    Q_OBJECT
public:
    explicit TProfilframe(QObject* owner = nullptr);

    bool Calcnighttime = false;

    void SetDaten();
    void RefreshKarriere();
    QDateEdit* TerminEdit(int i) const { return FTermine[size_t(i)]; }
    QComboBox* Muster() const { return ComboMuster; }
    QComboBox* Firma() const { return ComboFirma; }
    QTableWidget* Karriere() const { return KarriereGrid; }
    // The colouring of one date edit, after its value changed.
    void DateLICVerfChange(int i);

protected:
    void SetupView() override;

private:
    QLineEdit* EditPkNr = nullptr;
    QLineEdit* EditCrewPkNr = nullptr;
    QLineEdit* EditVorname = nullptr;
    QLineEdit* EditName = nullptr;
    QComboBox* ComboFirma = nullptr;
    QDateEdit* DateFirma = nullptr;
    QComboBox* ComboHomebase = nullptr;
    QComboBox* ComboPosition = nullptr;
    QDateEdit* DatePosition = nullptr;
    QComboBox* ComboMuster = nullptr;
    QDateEdit* DateMuster = nullptr;
    QTableWidget* KarriereGrid = nullptr;
    QLineEdit* EditLICNr = nullptr;
    std::array<QDateEdit*, TProfilViewModel::AnzahlTermine> FTermine{};
    bool FSetzt = false;
    std::unique_ptr<TReloadAbo> FReload;
};
