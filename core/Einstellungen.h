#pragma once
// Every setting of the settings file "Zodavi.ini", one process-wide value per
// key, grouped by section: [Einstell] Startbild is Einstellungen().Einstell.Startbild.
// The profile part ([Pilot], [PUFB] and the history) lives with the profile;
// LadeEinstellungen/SpeicherEinstellungen read and write the whole file.
//
// Defaults are what reading a missing key yields. Booleans are stored as 1/0,
// colours as Windows colour values in decimal, dates as "dd.mm.yyyy" and
// decimals with a comma ("1,1").

#include "core/DateTime.h"

#include <QString>

#include <array>

class TIniFile;

struct TEinstellungen {
    struct {
        TDateTime Medical = 0, LIC = 0, EHilfe = 0, ZUP = 0, CRM = 0, EMCRM = 0, LPR = 0, SIM = 0, REF = 0,
                  LC1 = 0, LC2 = 0, EM1 = 0, EM2 = 0;
    } Termine;
    struct {
        double Flugstd = 0, NachtFlugstd = 0, PIC = 0, Sim = 0;
        int Landungen = 0, NachtLand = 0, LVO = 0;
        TDateTime NextCheckUpdate = 0;   // default today
    } Start;
    struct {
        bool Nightstop = true, DEPDelay = true, ARRDelay = true, BZW = true;
    } Flugbuch;
    struct {
        QString PKNr, CrewPKNr, Name, Vorname;
    } User;
    struct {
        QString DFU;
        int Via = 4;
        bool AutoConnect = false, AutoDisconnect = false, LANconnect = false, WWAconnect = false;
        bool LangCrew = false;   // written, never read: every run starts with false
    } Online;
    // Hosts of the crew services and the OAuth2 client; the program knows
    // no host of its own, so an empty host leaves that service unreachable.
    struct {
        QString Portal, Gateway, PortalIntern, OAuth, API, Scope, Update;
        QString ClientId, ClientSecret;
        int CallbackPort = 23344;
    } Hosts;
    // The Google calendar: the program carries no registration of its own,
    // so key, client id and secret come from the settings alone; the
    // addresses are Google's public ones and can point elsewhere (tests).
    struct {
        QString ApiKey, ClientId, ClientSecret;
        int CallbackPort = 8888;
        QString AuthURL = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
        QString TokenURL = QStringLiteral("https://oauth2.googleapis.com/token");
        QString ApiURL = QStringLiteral("https://www.googleapis.com/calendar/v3");
    } Google;
    struct {
        TDateTime Datum = 0;   // last backup, default today
        QString Pfad;          // backup target folder; empty: the "Backup" folder
    } Speichern;
    struct {
        int Sim = 0x800000, Urlaub = 0xFF0000, Teilzeit = 0xFF0000, EM = 255, DP = 32896, SB = 39423,
            OFF = 12632256, MED = 255, Krank = 255, UBUrlaub = 0xFFFF, Sonstiges = 32896, Einsatz = 0x808000,
            Layover = 0x800000;
    } Farben;
    struct {
        bool Bemerkung = true, Crew = false, BZW68 = true, PIC = false, LSW = false, BZW = true, Muster = true,
             Buchung = true, Hotel = true;
    } Anzeige;
    struct {
        TDateTime Start = 0;   // start of the expense account; 0: none
        bool AbgleichAusblenden = false;
    } Spesen;
    struct {
        bool Umlaufbegrenzung = true;
        int Umlaufbreite = 8500, Umlaufhoehe = 5200, RandOben = 1000, RandLinks = 1000;
        bool MitCrew = true, CrewCompact = true, Details = true;
    } Druck;
    struct {
        int Steuerklasse = 1, Kinderfrei = 0;
    } Steuern;
    struct {
        QString SenderIP, IP;
    } Sync;
    struct {
        bool verdeckt = true;   // a password is not shown unless the crew member asks
    } Passwort;
    struct {
        bool Hinweis = true, Startbild = true, Termine = true, Geburtstag = true, AutoLandung = true,
             AutoUpdate = true, Request = true;
        QString Skin;
    } Einstell;
    struct {
        TDateTime LastCheck = 0;
    } MyDocument;
    struct {
        bool Sterne = true;
    } Erde;
    struct {
        bool Flug = true, Schicht = false, Sim = true, SBRES = true, UTK = true, OFF = true, Geb = true,
             Dienst = true, Sonst = true, DPAnw = true, OFFAnw = false, NurLoesch = false, NurUTC = false,
             Pickup = true, Crew = true, Buchung = true, AnAb = true, Waehr = true, Hotel = true;
        int Typ = 0;
        QString OutlKal, GoogleKal, ICloudKal, LiveKal, Excel;
    } Export;
    struct {
        QString ICAL, IPhone, Excel;   // full paths after reading
        QString Text;
    } Path;
    struct {
        bool OnStart = true;
        int NextTipp = 0;
    } TipOfTheDay;
    // Column widths of the logbook grid; stored values are not applied on
    // reading, so every run starts with 0 (the grid's default widths).
    std::array<int, 19> Flubu{};
};

// The process-wide settings.
TEinstellungen& Einstellungen();

// Reads [Termine] and the [Start] totals (part of the profile block).
void LadeTermineUndStartwerte(const TIniFile& ini);
void SpeicherTermineUndStartwerte(TIniFile& ini);
// Reads every section after the profile block, in the file's order, and the widths.
void LadeUebrigeEinstellungen(const TIniFile& ini);
// Writes every section after the profile block, in the file's order.
void SpeicherUebrigeEinstellungen(TIniFile& ini);

void LadeSpaltenbreiten(const TIniFile& ini);
void SpeicherSpaltenbreiten(TIniFile& ini);

// ".\export\" and other relative folders, expanded against the program folder.
QString ExpandProgrammPfad(const QString& path);
