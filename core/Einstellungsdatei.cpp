/*
 * Loads and saves the settings file in the program folder through one TIniFile image per call. The
 * profile part comes first: the current [Pilot] values, the [PUFB] factor, the numbered History
 * sections, then dates and start totals. Every other section follows through the Einstellungen
 * functions. Loading fills ProfilStatus, ProfilHistorie and the settings. Saving writes the same
 * values back into the image, and the disk changes only at UpdateFile. An exception inside the
 * profile part is reported, and the other sections still load or save.
 */
#include "core/Einstellungsdatei.h"

#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/IniFile.h"
#include "core/Pfade.h"
#include "core/Profil.h"

#include <QRegularExpression>

namespace {

QString HistorySection(int i) { return QStringLiteral("History%1").arg(i); }

QString SettingsFile() { return Pfade().Programm + SettingsFileName(); }

void LadeHistorie(const TIniFile& ini)
{
    ProfilHistorie().Clear();
    // Reading stops at the first section whose Datum is missing or below 1 (a missing key reads
    // the default 0), so entries after a gap in the numbering are never read.
    for (int i = 0;; ++i) {
        const QString sec = HistorySection(i);
        const TDateTime datum = ini.ReadDate(sec, QStringLiteral("Datum"), 0);
        if (datum < 1)
            break;
        if (datum <= 1)
            continue;   // a day 1 entry is no date: skipped, the next section still counts
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Muster = ini.ReadString(sec, QStringLiteral("Muster"), QString());
        p->Position = ini.ReadString(sec, QStringLiteral("Position"), QString());
        p->Homebase = ini.ReadString(sec, QStringLiteral("Homebase"), QString());
        p->Firma = ini.ReadString(sec, QStringLiteral("Firma"), QString());
        // Older type designations are mapped on reading: B733 is kept as B737 and A310 as A300, so
        // the next save writes the new names.
        if (p->Muster == QLatin1String("B733"))
            p->Muster = QStringLiteral("B737");
        else if (p->Muster == QLatin1String("A310"))
            p->Muster = QStringLiteral("A300");
        ProfilHistorie().Add(std::move(p));
    }
    CheckCondorAlt();
}

void SpeicherHistorie(TIniFile& ini)
{
    // History0 to History10 always go; sections beyond them as well, so that a
    // shortened history cannot bring deleted entries back on the next start.
    static const QRegularExpression historyName(QStringLiteral("^History(\\d+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i <= 10; ++i)
        ini.EraseSection(HistorySection(i));
    // The pattern ignores case, so a stale section spelled history12 or HISTORY3 is erased too.
    for (const QString& sec : ini.ReadSections())
        if (historyName.match(sec).hasMatch())
            ini.EraseSection(sec);
    const TProfilHistorie& h = ProfilHistorie();
    // Entries are renumbered from 0 in list order, so a day 1 entry skipped on reading leaves no
    // gap here.
    for (int i = 0; i < h.Count(); ++i) {
        const TProfil* p = h.Items(i);
        const QString sec = HistorySection(i);
        ini.WriteDate(sec, QStringLiteral("Datum"), p->Datum);
        ini.WriteString(sec, QStringLiteral("Muster"), p->Muster);
        ini.WriteString(sec, QStringLiteral("Position"), p->Position);
        ini.WriteString(sec, QStringLiteral("Homebase"), p->Homebase);
        ini.WriteString(sec, QStringLiteral("Firma"), p->Firma);
    }
}

}   // namespace

void LadeProfilEinstellungen(const TIniFile& ini)
{
    TProfilStatus& s = ProfilStatus();
    const QString pilot = QStringLiteral("Pilot");
    s.AktMuster = ini.ReadString(pilot, QStringLiteral("Muster"), QStringLiteral("A320"));
    s.AktPosition = ini.ReadString(pilot, QStringLiteral("Position"), QStringLiteral("FO"));
    s.AktHomebase = ini.ReadString(pilot, QStringLiteral("Homebase"), QStringLiteral("FRA"));
    s.AktFirma = ini.ReadString(pilot, QStringLiteral("Firma"), QStringLiteral("LH"));
    s.AktLICNr = ini.ReadString(pilot, QStringLiteral("LICNr"), QString());
    s.AktKurzfaktor = ini.ReadFloat(QStringLiteral("PUFB"), QStringLiteral("Kurzfaktor"), 1.1);
    LadeHistorie(ini);
    LadeTermineUndStartwerte(ini);
}

void SpeicherProfilEinstellungen(TIniFile& ini)
{
    const TProfilStatus& s = ProfilStatus();
    const QString pilot = QStringLiteral("Pilot");
    ini.WriteString(pilot, QStringLiteral("Muster"), s.AktMuster);
    ini.WriteString(pilot, QStringLiteral("Position"), s.AktPosition);
    ini.WriteString(pilot, QStringLiteral("Homebase"), s.AktHomebase);
    ini.WriteString(pilot, QStringLiteral("Firma"), s.AktFirma);
    ini.WriteString(pilot, QStringLiteral("LICNr"), s.AktLICNr);
    ini.WriteFloat(QStringLiteral("PUFB"), QStringLiteral("Kurzfaktor"), s.AktKurzfaktor);
    SpeicherHistorie(ini);
    SpeicherTermineUndStartwerte(ini);
}

bool LadeEinstellungen()
{
    const TIniFile ini(SettingsFile());
    // An unreadable file stops loading before anything is changed, so every setting keeps the
    // value it had.
    if (!ini.IsReadable()) {
        TDialogService::Meldung(QStringLiteral("Konnte ini-Datei nicht erzeugen"), QStringLiteral("Initialisierung"));
        return false;
    }
    // An exception leaves ProfilStatus and the history as far as they got; the other sections are
    // still read.
    try {
        LadeProfilEinstellungen(ini);
    } catch (const std::exception&) {
        TDialogService::Meldung(QStringLiteral("Fehler Profil-Einlesen"), QStringLiteral("Lade-Einstellungen"));
    }
    LadeUebrigeEinstellungen(ini);
    return true;
}

bool SpeicherEinstellungen()
{
    TIniFile ini(SettingsFile());
    if (!ini.IsReadable()) {
        // Writing over a file that could not be read would lose its other sections.
        TDialogService::Meldung(QStringLiteral("Konnte ini-Datei nicht erzeugen"), QStringLiteral("Initialisierung"));
        return false;
    }
    try {
        // A failed profile save does not stop the other sections, and the file is still updated
        // with whatever the profile part wrote before the exception.
        SpeicherProfilEinstellungen(ini);
    } catch (const std::exception&) {
        TDialogService::Meldung(QStringLiteral("Fehler Profil-Speichern"), QStringLiteral("Speicher-Einstellung"));
    }
    SpeicherUebrigeEinstellungen(ini);
    // Every write so far went into the in-memory image; only here is the file itself written.
    if (!ini.UpdateFile()) {
        TDialogService::Meldung(QStringLiteral("Konnte ini-Datei nicht erzeugen"), QStringLiteral("Initialisierung"));
        return false;
    }
    return true;
}
