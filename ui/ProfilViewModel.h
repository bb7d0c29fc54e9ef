#pragma once
// The profile page: personnel numbers and name, the career history (from
// which day on for which company, home base, position and aircraft type)
// and the qualification dates, each coloured by how soon it runs out.
//
//   today 10.06.2024:   09.06.2024 red (run out), 10.06.2024 and 09.07.2024
//                       yellow (within a month), 11.08.2024 normal, none struck out
//   PkNr "12345" -> "0012345";  "abcdefg" -> "ABCDEFG"
//
// A career change or deletion ends with a rotation rebuild from the day it
// changed, through the main view model's Flugbuchreset.

#include "core/DateTime.h"
#include "core/ViewModelBase.h"

#include <QString>
#include <QStringList>

#include <array>

class TMainViewModel;
class TProfil;

enum class TTerminFarbe { Leer, Abgelaufen, Bald, Normal };

class TProfilViewModel : public TViewModelBase {
    Q_OBJECT
public:
    explicit TProfilViewModel(QObject* parent = nullptr) : TViewModelBase(parent) { }

    // The model that rebuilds the rotations after a career change; not owned.
    void SetMainViewModel(TMainViewModel* aMain) { FMain = aMain; }

    static TTerminFarbe TerminFarbe(TDateTime aDatum, TDateTime aHeute);
    static QString NormalisierePkNr(const QString& aPkNr);

    // The twelve qualification dates of [Termine], in the page's order:
    // LIC, REF, SIM, Medical, EM1, ZUP, EHilfe, CRM, LC1, LC2, EMCRM, LPR.
    static constexpr int AnzahlTermine = 12;
    static const std::array<const char*, AnzahlTermine>& TerminNamen();
    static TDateTime& Termin(int i);

    // Leaving the personnel number: padded, upper case, first and last
    // name from the crew table (both empty when it is not there).
    void PkNrVerlassen();

    // The history rows: date, position, type, home base, company.
    static QList<QStringList> Karriere();

    enum class TAenderung { Firma, Position, Muster };
    // Takes over the current company and home base, position or type from
    // aDatum on, writes the settings and rebuilds from the changed day;
    // a captain is asked whether the PIC times are to be filled in.
    void Uebernehmen(TAenderung aWas, TDateTime aDatum);
    // Deletes the history entry of that row; nothing for none.
    void Loeschen(int aIndex);

private:
    void Neuaufbau();

    TMainViewModel* FMain = nullptr;
};
