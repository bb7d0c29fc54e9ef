/*
 * Moves the settings between the in-memory settings object and the window's value set. Lesen
 * copies them out and Uebernehmen copies them back, then writes the file. Both walk the colours
 * through FarbFelder, so the picker order, FarbNamen and ResetFarben must all keep that same
 * order.
 */
#include "ui/EinstellViewModel.h"

#include "core/Einstellungen.h"
#include "core/Einstellungsdatei.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"

namespace {

// The colour settings in the order of the pickers.
std::array<int*, TEinstellWerte::AnzahlFarben> FarbFelder()
{
    // These are pointers into the live settings object, so writing through them changes the
    // settings at once. The list must hold exactly AnzahlFarben entries.
    auto& f = Einstellungen().Farben;
    return {&f.Urlaub, &f.Sim, &f.Einsatz, &f.SB, &f.UBUrlaub, &f.OFF, &f.Layover,
            &f.MED, &f.Teilzeit, &f.Krank, &f.EM, &f.Sonstiges, &f.DP};
}

}   // namespace

const std::array<const char*, TEinstellWerte::AnzahlFarben>& TEinstellViewModel::FarbNamen()
{
    static const std::array<const char*, TEinstellWerte::AnzahlFarben> namen{
        "Urlaub", "Simulator", "Zodavi", "SB/RES", "Unbez. Urlaub", "OFF", "Layover",
        "Medical", "Teilzeit", "Krank", "EM", "Sonstiges", "Dienstlich"};
    return namen;
}

std::array<int, TEinstellWerte::AnzahlFarben> TEinstellViewModel::ResetFarben()
{
    // SB/RES goes back to black, not to the settings file's default.
    return {0xFF0000, 0x800000, 0x808000, 0, 0xFFFF, 0xC0C0C0, 0x800000, 255, 0xFF0000, 255, 255, 0x8080, 0x8080};
}

TEinstellWerte TEinstellViewModel::Lesen()
{
    const TEinstellungen& s = Einstellungen();
    TEinstellWerte w;
    w.PKNr = s.User.PKNr;
    w.Via = (s.Online.Via == 3 || s.Online.Via == 5) ? s.Online.Via : 4;
    w.LangCrew = s.Online.LangCrew;
    w.Hinweis = s.Einstell.Hinweis;
    w.Startbild = s.Einstell.Startbild;
    w.Termine = s.Einstell.Termine;
    w.Geburtstag = s.Einstell.Geburtstag;
    w.Request = s.Einstell.Request;
    w.AutoLandung = s.Einstell.AutoLandung;
    w.AutoUpdate = s.Einstell.AutoUpdate;
    const auto felder = FarbFelder();
    // The copy goes by position: index i of Farben is the field at index i of FarbFelder.
    for (int i = 0; i < TEinstellWerte::AnzahlFarben; ++i)
        w.Farben[size_t(i)] = *felder[size_t(i)];
    w.Skin = s.Einstell.Skin;
    return w;
}

bool TEinstellViewModel::Uebernehmen(const TEinstellWerte& aWerte)
{
    TEinstellungen& s = Einstellungen();
    // This is the same clamp as in Lesen, so a Via value the window never offers cannot reach the
    // file.
    s.Online.Via = (aWerte.Via == 3 || aWerte.Via == 5) ? aWerte.Via : 4;
    // The LAN and auto-connect flags are forced to these values on every OK, whatever they held
    // before.
    s.Online.LANconnect = true;
    s.Online.AutoConnect = false;
    s.Online.AutoDisconnect = false;
    s.Online.LangCrew = aWerte.LangCrew;
    s.Einstell.Hinweis = aWerte.Hinweis;
    s.Einstell.Startbild = aWerte.Startbild;
    s.Einstell.Termine = aWerte.Termine;
    s.Einstell.Geburtstag = aWerte.Geburtstag;
    s.Einstell.Request = aWerte.Request;
    s.Einstell.AutoLandung = aWerte.AutoLandung;
    s.Einstell.AutoUpdate = aWerte.AutoUpdate;
    const auto felder = FarbFelder();
    for (int i = 0; i < TEinstellWerte::AnzahlFarben; ++i)
        *felder[size_t(i)] = aWerte.Farben[size_t(i)];
    if (aWerte.LayoutSpeichern)
        s.Einstell.Skin = aWerte.Skin;
    // The check message is sent even when the write failed, because the settings in memory have
    // changed either way.
    const bool ok = SpeicherEinstellungen();
    TMyMessageManager::Instance().Send<TCheckMessage>(nullptr, TCheckTyp::Einsatz);
    return ok;
}
