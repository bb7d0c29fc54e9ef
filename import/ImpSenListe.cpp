/*
 * Turns a seniority list or the CLH master data into TSenEintrag values and hands them to the
 * logbook service. Importiere reads the file, and LiesSenListe cuts each record with Felder, fills
 * it with the layout's builder (Cockpit, Kabine or Stammdaten) and checks it with PruefeFelder.
 * Problems are gathered as reasons per record rather than thrown; only an unreadable date throws,
 * and Daten catches that. Nothing is stored until the whole file is read and fewer than half its
 * records were refused.
 */
#include "import/ImpSenListe.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "import/TextDatei.h"
#include "model/Fortschritt.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The fields of a record cut from the left; the last one takes the rest.
QStringList Felder(const QString& aSatz, QChar aSep, int aAnzahl)
{
    // Always gives exactly aAnzahl fields. Once the separator runs out, every later field is
    // empty, so "a;b" with 3 gives "a", "b", "", and the builders may read f.at(9) on any record.
    // No separator is searched for the last field, so with 10 fields the tenth keeps "x;y;z"
    // whole.
    QStringList r;
    QString rest = aSatz;
    for (int i = 0; i < aAnzahl; ++i) {
        const qsizetype p = i + 1 < aAnzahl ? rest.indexOf(aSep) : -1;
        if (p < 0) {
            r << rest.trimmed();
            rest.clear();
        } else {
            r << rest.left(p).trimmed();
            rest = rest.mid(p + 1);
        }
    }
    return r;
}

// For text such as "12a" this notes a reason and returns 0, and that reason alone gets the record
// refused.
int Rang(const QString& aText, QStringList& aGruende)
{
    bool ok = false;
    const int r = aText.toInt(&ok);
    if (!ok)
        aGruende << QStringLiteral("\"%1\" ist kein gültiger Rang").arg(aText);
    return r;
}

bool HatZiffer(const QString& aText)
{
    return std::any_of(aText.cbegin(), aText.cend(), [](QChar c) { return c.isDigit(); });
}

bool HatBuchstaben(const QString& aText)
{
    return std::any_of(aText.cbegin(), aText.cend(), [](QChar c) { return c.isLetter(); });
}

// A record read one field off (a running number in front) puts a first
// name where the personnel number belongs and a personnel number where the
// birthday does: such values are refused rather than stored.
void PruefeFelder(const TSenEintrag& e, QStringList& aGruende)
{
    // Catches a list read one field off, where a first name such as "ANNA" lands in the personnel
    // number.
    if (e.PkNr.isEmpty())
        aGruende << QStringLiteral("die Personalnummer fehlt");
    else if (!HatZiffer(e.PkNr))
        aGruende << QStringLiteral("die Personalnummer \"%1\" hat keine Ziffer").arg(e.PkNr.toUpper());
    for (const auto& [spalte, wert] : e.Spalten) {
        if (spalte == QLatin1String("Name") && !HatBuchstaben(wert.toString()))
            aGruende << QStringLiteral("der Name \"%1\" hat keinen Buchstaben").arg(wert.toString());
        // Dates are compared as day numbers, so a birthday of today passes. A birthday Daten could
        // not read has no entry in Spalten and is not checked.
        if (spalte == QLatin1String("Geburtstag") && wert.toDouble() > Clock::Date())
            aGruende << QStringLiteral("der Geburtstag %1 liegt in der Zukunft")
                            .arg(FormatDateTime(QStringLiteral("dd.mm.yyyy"), wert.toDouble()));
    }
}

// The dates of aSpalten from the fields at aAb on; the first that cannot
// be read ends them.
void Daten(TSenEintrag& e, const QStringList& f, int aAb, const QStringList& aSpalten)
{
    // Felder pads f, so only the date conversion can fail. A birthday "unbekannt" leaves all three
    // Cockpit dates out, and the record is still kept.
    for (int i = 0; i < aSpalten.size(); ++i) {
        try {
            e.Spalten.append({aSpalten.at(i), SenDatumToDate(f.at(aAb + i))});
        } catch (const EQuarnConvertError&) {
            return;
        }
    }
}

TSenEintrag Cockpit(const QStringList& f, QStringList& aGruende)
{
    TSenEintrag e;
    e.PkNr = f.at(3);
    e.Spalten = {{"SenRang", Rang(f.at(0), aGruende)}, {"Name", f.at(1).toUpper()}, {"Vorname", f.at(2).toUpper()}};
    Daten(e, f, 4, {"Geburtstag", "SenDatum1", "SenDatum2"});
    // An empty company field becomes "LH". The function is the last of the 10 fields, so it also
    // takes anything after it.
    e.Spalten.append({"Firma", f.at(7).isEmpty() ? QStringLiteral("LH") : f.at(7)});
    e.Spalten.append({"Flotte", f.at(8)});
    e.Spalten.append({"Fkt", f.at(9)});
    return e;
}

TSenEintrag Kabine(const QStringList& f, QStringList& aGruende)
{
    TSenEintrag e;
    e.PkNr = f.at(3);
    // The rank is stored negated, so 7 becomes -7; an unreadable rank gives 0 either way.
    e.Spalten = {{"SenRang", -Rang(f.at(0), aGruende)}, {"Name", f.at(1).toUpper()}, {"Vorname", f.at(2).toUpper()},
                 {"Firma", f.at(4)}};
    Daten(e, f, 5, {"Geburtstag", "SenDatum1"});
    QString fkt = f.at(8);
    const QString flotte = f.at(9);
    // "PUR" replaces the function, then "FB" is appended: function "PU" with fleet "PUR FB" gives
    // "PURFB", and with "A340 FB" it gives "PUFB".
    if (flotte.contains(QLatin1String("PUR")))
        fkt = QStringLiteral("PUR");
    if (flotte.contains(QLatin1String("FB")))
        fkt += QStringLiteral("FB");
    e.Spalten.append({"Kurs", f.at(7)});
    e.Spalten.append({"Fkt", fkt});
    e.Spalten.append({"Flotte", flotte});
    return e;
}

TSenEintrag Stammdaten(const QStringList& f, QStringList& aGruende)
{
    TSenEintrag e;
    // Of the 13 fields, the personnel number is at 8 and the birthday at 11. Names are kept as
    // written, and the company is always "CLH".
    e.PkNr = f.at(8);
    e.Spalten = {{"SenRang", Rang(f.at(0), aGruende)}, {"Name", f.at(2)}, {"Vorname", f.at(3)},
                 {"Fkt", f.at(6)}, {"Flotte", f.at(7)}, {"Firma", QStringLiteral("CLH")}};
    Daten(e, f, 11, {"Geburtstag"});
    return e;
}

TImportErgebnis Importiere(const QString& fileName, TSenListeArt aArt, TSenLoeschen aLoeschen)
{
    TImportErgebnis r;
    r.Titel = aArt == TSenListeArt::StammdatenCLH ? QStringLiteral("CLH Stammdaten einlesen")
                                                  : QStringLiteral("Senliste Einlesen");
    const QString name = QFileInfo(fileName).fileName();
    // The seniority lists' progress goes line by line.
    TFortschritt fortschritt(aArt != TSenListeArt::StammdatenCLH);
    if (fortschritt) {
        fortschritt->SetTitel(QStringLiteral("Senliste einlesen"));
        fortschritt->SetMax(100);
        fortschritt->SetPposition(0);
        fortschritt->SetVisible(true);
        TFortschritt::Verarbeiten();
    }
    const TTextDateiInhalt t = TTextDatei::Lies(fileName);
    if (!t.Ok) {
        r.Melde(t.Fehler);
        return r;
    }
    std::function<void(int)> gelesen;
    if (fortschritt) {
        const int zeilen = int(t.Zeilen.size());
        fortschritt->SetMax(zeilen);
        gelesen = [&fortschritt, zeilen, prozent = -1](int zeile) mutable {
            fortschritt->SetPposition(zeile);
            // The window draws itself at every hundredth of the list.
            if (zeile * 100 / std::max(zeilen, 1) != prozent) {
                prozent = zeile * 100 / std::max(zeilen, 1);
                TFortschritt::Verarbeiten();
            }
        };
    }
    const TSenListeGelesen g = LiesSenListe(t.Zeilen, aArt, gelesen);
    // A layout error stops the import before anything is written.
    if (!g.Fehler.isEmpty()) {
        r.Melde(name + QStringLiteral(" wurde nicht eingelesen, gespeichert bleibt alles wie zuvor.\n") + g.Fehler);
        return r;
    }
    if (g.Eintraege.empty()) {
        r.Melde(name + QStringLiteral(": keine Mitglieder gefunden, gespeichert bleibt alles wie zuvor."));
        return r;
    }
    const TSchreibErgebnis e = TFlugbuchService::SpeichereSenListe(g.Eintraege, aLoeschen);
    if (!e.Gespeichert) {
        r.Melde(name + QStringLiteral(" wurde nicht gespeichert, gespeichert bleibt alles wie zuvor.\n") + e.Fehler);
        return r;
    }
    // Uebernommen is set only after a successful store. Refused records then come as a message
    // while the others count as taken.
    r.Uebernommen = int(g.Eintraege.size());
    if (!g.Abgewiesen.isEmpty())
        r.Melde(name
                + QStringLiteral(": %1 von %2 Sätzen abgewiesen, die übrigen gespeichert:\n").arg(g.Abgewiesen.size()).arg(g.Saetze)
                + g.Abgewiesen.join(QLatin1Char('\n')));
    return r;
}

}   // namespace

TDateTime SenDatumToDate(const QString& aText)
{
    const QString t = aText.trimmed();
    bool okT = false, okM = false, okJ = false;
    // Positions are fixed. "05.03.70" gives day 5, month 3, year 70; "5.3.70" fails because "5."
    // is no number; and "05.03.1970" takes its year from "70".
    const int tag = t.mid(0, 2).toInt(&okT);
    const int monat = t.mid(3, 2).toInt(&okM);
    int jahr = t.right(2).toInt(&okJ);
    if (t.size() < 5 || !okT || !okM || !okJ)
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(t));
    // 40 becomes 2040, 41 becomes 1941.
    jahr += jahr <= 40 ? 2000 : 1900;
    return EncodeDate(jahr, monat, tag);
}

TSenListeGelesen LiesSenListe(const QStringList& aZeilen, TSenListeArt aArt, const std::function<void(int)>& aGelesen)
{
    TSenListeGelesen r;
    // Only the master data waits for a heading. The heading line and every line before it are
    // skipped.
    const QChar sep = aArt == TSenListeArt::StammdatenCLH ? QLatin1Char(',') : QLatin1Char(';');
    bool kopfGefunden = aArt != TSenListeArt::StammdatenCLH;
    int nr = 0;
    int zeileNr = 0;
    for (const QString& zeile : aZeilen) {
        for (const QString& satz : zeile.split(QLatin1Char('\n'))) {
            // nr counts every record, the heading and blank ones included, so "Satz n" is the
            // record's position in the file.
            ++nr;
            if (!kopfGefunden) {
                kopfGefunden = satz.startsWith(QLatin1String("ID"));
                continue;
            }
            // A record whose first ten characters are blank is passed over and not counted in
            // Saetze.
            if (satz.left(10).trimmed().isEmpty())
                continue;
            ++r.Saetze;
            QStringList gruende;
            TSenEintrag e;
            switch (aArt) {
            case TSenListeArt::Cockpit: e = Cockpit(Felder(satz, sep, 10), gruende); break;
            case TSenListeArt::Kabine: e = Kabine(Felder(satz, sep, 10), gruende); break;
            case TSenListeArt::StammdatenCLH: e = Stammdaten(Felder(satz, sep, 13), gruende); break;
            }
            PruefeFelder(e, gruende);
            if (gruende.isEmpty())
                r.Eintraege.push_back(std::move(e));
            else
                r.Abgewiesen << QStringLiteral("Satz %1: %2.").arg(nr).arg(gruende.join(QStringLiteral(", ")));
        }
        // Called once per input line, not per record, so a one-line file holding many records
        // moves the progress by one.
        if (aGelesen)
            aGelesen(++zeileNr);
    }
    // When most records do not fit, the file is of another layout (a
    // running number in front shifts every field): nothing of it is stored.
    if (!r.Abgewiesen.isEmpty() && 2 * r.Abgewiesen.size() >= r.Saetze) {
        // 6 refused records of 12 make this an error, 5 of 12 do not. Clearing Eintraege makes
        // Importiere report the error instead of storing the accepted part.
        r.Fehler = QStringLiteral("%1 von %2 Sätzen passen nicht zu den Feldern der Liste "
                                  "(steht vor jedem Satz eine laufende Nummer?):\n")
                       .arg(r.Abgewiesen.size())
                       .arg(r.Saetze)
                   + r.Abgewiesen.join(QLatin1Char('\n'));
        r.Eintraege.clear();
    }
    return r;
}

TImportErgebnis ImportSenListeCOC(const QString& fileName)
{
    return Importiere(fileName, TSenListeArt::Cockpit, TSenLoeschen::Cockpit);
}

TImportErgebnis ImportSenListeCAB(const QString& fileName)
{
    return Importiere(fileName, TSenListeArt::Kabine, TSenLoeschen::Kabine);
}

TImportErgebnis ImportStammdatenCLH(const QString& fileName)
{
    return Importiere(fileName, TSenListeArt::StammdatenCLH, TSenLoeschen::Nichts);
}
