#pragma once
// The settings window "Einstellungen": the online connection, start-up and
// notice options, the skin and the colours of the duty kinds in the roster
// chart. The window reads the settings from memory into TEinstellWerte and
// hands them back on OK; Uebernehmen writes the whole settings file.
//
//   [Online] Via 2 read:  Via 4 shown (eBase2Go); OK stores 4
//   "Layout speichern" not ticked: OK keeps the stored skin name
//   ResetFarben then Cancel: nothing stored; then OK: the reset colours, SB 0

#include "core/ViewModelBase.h"

#include <QString>

#include <array>

struct TEinstellWerte {
    // The order of the colour pickers: Urlaub, Sim, Einsatz (Zodavi), SB,
    // UBUrlaub, OFF, Layover, MED, Teilzeit, Krank, EM, Sonstiges, DP.
    static constexpr int AnzahlFarben = 13;

    QString PKNr;                  // shown only
    int Via = 4;                   // 3 LH-Intern, 5 OpenAPI, 4 eBase2Go
    bool LangCrew = false;
    bool Hinweis = true, Startbild = true, Termine = true, Geburtstag = true, Request = true, AutoLandung = true,
         AutoUpdate = true;
    std::array<int, AnzahlFarben> Farben{};
    bool LayoutSpeichern = true;
    QString Skin;                  // the text of the skin box
};

class TEinstellViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int aTab READ aTab WRITE SetaTab)
public:
    explicit TEinstellViewModel(QObject* parent = nullptr) : TViewModelBase(parent) { }

    // 0 connection, 1 program, 2 colours and layout.
    int aTab() const { return FaTab; }
    void SetaTab(int v) { FaTab = v; }

    // The settings as the window shows them.
    static TEinstellWerte Lesen();
    static std::array<int, TEinstellWerte::AnzahlFarben> ResetFarben();
    static QString ResetSkin() { return QStringLiteral("Snow Leopard (internal)"); }
    static const std::array<const char*, TEinstellWerte::AnzahlFarben>& FarbNamen();
    // OK: takes the values (the personnel number stays as it is), writes
    // the settings file and asks for the duty notices again. False when
    // the file could not be written (the user has been told).
    static bool Uebernehmen(const TEinstellWerte& aWerte);

private:
    int FaTab = 0;
};
