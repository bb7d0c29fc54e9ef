#include "import/ImpSenListe.h"

#include "core/QuarnException.h"
#include "import/TextDatei.h"

#include <QFileInfo>

namespace {

// The fields of a record cut from the left; the last one takes the rest.
QStringList Felder(const QString& aSatz, QChar aSep, int aAnzahl)
{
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

int Rang(const QString& aText, int aSatz)
{
    bool ok = false;
    const int r = aText.toInt(&ok);
    if (!ok)
        throw EQuarnConvertError(QStringLiteral("Satz %1: \"%2\" ist kein gültiger Rang.").arg(aSatz).arg(aText));
    return r;
}

// The dates of aSpalten from the fields at aAb on; the first that cannot
// be read ends them.
void Daten(TSenEintrag& e, const QStringList& f, int aAb, const QStringList& aSpalten)
{
    for (int i = 0; i < aSpalten.size(); ++i) {
        try {
            e.Spalten.append({aSpalten.at(i), SenDatumToDate(f.at(aAb + i))});
        } catch (const EQuarnConvertError&) {
            return;
        }
    }
}

TSenEintrag Cockpit(const QStringList& f, int aSatz)
{
    TSenEintrag e;
    e.PkNr = f.at(3);
    e.Spalten = {{"SenRang", Rang(f.at(0), aSatz)}, {"Name", f.at(1).toUpper()}, {"Vorname", f.at(2).toUpper()}};
    Daten(e, f, 4, {"Geburtstag", "SenDatum1", "SenDatum2"});
    e.Spalten.append({"Firma", f.at(7).isEmpty() ? QStringLiteral("LH") : f.at(7)});
    e.Spalten.append({"Flotte", f.at(8)});
    e.Spalten.append({"Fkt", f.at(9)});
    return e;
}

TSenEintrag Kabine(const QStringList& f, int aSatz)
{
    TSenEintrag e;
    e.PkNr = f.at(3);
    e.Spalten = {{"SenRang", -Rang(f.at(0), aSatz)}, {"Name", f.at(1).toUpper()}, {"Vorname", f.at(2).toUpper()},
                 {"Firma", f.at(4)}};
    Daten(e, f, 5, {"Geburtstag", "SenDatum1"});
    QString fkt = f.at(8);
    const QString flotte = f.at(9);
    if (flotte.contains(QLatin1String("PUR")))
        fkt = QStringLiteral("PUR");
    if (flotte.contains(QLatin1String("FB")))
        fkt += QStringLiteral("FB");
    e.Spalten.append({"Kurs", f.at(7)});
    e.Spalten.append({"Fkt", fkt});
    e.Spalten.append({"Flotte", flotte});
    return e;
}

TSenEintrag Stammdaten(const QStringList& f, int aSatz)
{
    TSenEintrag e;
    e.PkNr = f.at(8);
    e.Spalten = {{"SenRang", Rang(f.at(0), aSatz)}, {"Name", f.at(2)}, {"Vorname", f.at(3)},
                 {"Fkt", f.at(6)}, {"Flotte", f.at(7)}, {"Firma", QStringLiteral("CLH")}};
    Daten(e, f, 11, {"Geburtstag"});
    return e;
}

QString Importiere(const QString& fileName, TSenListeArt aArt, TSenLoeschen aLoeschen)
{
    const QString name = QFileInfo(fileName).fileName();
    const TTextDateiInhalt t = TTextDatei::Lies(fileName);
    if (!t.Ok)
        return t.Fehler;
    const TSenListeGelesen g = LiesSenListe(t.Zeilen, aArt);
    if (!g.Fehler.isEmpty())
        return name + QStringLiteral(" wurde nicht eingelesen, gespeichert bleibt alles wie zuvor.\n") + g.Fehler;
    if (g.Eintraege.empty())
        return name + QStringLiteral(": keine Mitglieder gefunden, gespeichert bleibt alles wie zuvor.");
    const TSchreibErgebnis e = TFlugbuchService::SpeichereSenListe(g.Eintraege, aLoeschen);
    if (!e.Gespeichert)
        return name + QStringLiteral(" wurde nicht gespeichert, gespeichert bleibt alles wie zuvor.\n") + e.Fehler;
    return QString();
}

}   // namespace

TDateTime SenDatumToDate(const QString& aText)
{
    const QString t = aText.trimmed();
    bool okT = false, okM = false, okJ = false;
    const int tag = t.mid(0, 2).toInt(&okT);
    const int monat = t.mid(3, 2).toInt(&okM);
    int jahr = t.right(2).toInt(&okJ);
    if (t.size() < 5 || !okT || !okM || !okJ)
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(t));
    jahr += jahr <= 40 ? 2000 : 1900;
    return EncodeDate(jahr, monat, tag);
}

TSenListeGelesen LiesSenListe(const QStringList& aZeilen, TSenListeArt aArt)
{
    TSenListeGelesen r;
    const QChar sep = aArt == TSenListeArt::StammdatenCLH ? QLatin1Char(',') : QLatin1Char(';');
    bool kopfGefunden = aArt != TSenListeArt::StammdatenCLH;
    int nr = 0;
    try {
        for (const QString& zeile : aZeilen) {
            for (const QString& satz : zeile.split(QLatin1Char('\n'))) {
                ++nr;
                if (!kopfGefunden) {
                    kopfGefunden = satz.startsWith(QLatin1String("ID"));
                    continue;
                }
                if (satz.left(10).trimmed().isEmpty())
                    continue;
                switch (aArt) {
                case TSenListeArt::Cockpit: r.Eintraege.push_back(Cockpit(Felder(satz, sep, 10), nr)); break;
                case TSenListeArt::Kabine: r.Eintraege.push_back(Kabine(Felder(satz, sep, 10), nr)); break;
                case TSenListeArt::StammdatenCLH: r.Eintraege.push_back(Stammdaten(Felder(satz, sep, 13), nr)); break;
                }
            }
        }
    } catch (const EQuarnException& e) {
        r.Eintraege.clear();
        r.Fehler = e.Message();
    }
    return r;
}

QString ImportSenListeCOC(const QString& fileName)
{
    return Importiere(fileName, TSenListeArt::Cockpit, TSenLoeschen::Cockpit);
}

QString ImportSenListeCAB(const QString& fileName)
{
    return Importiere(fileName, TSenListeArt::Kabine, TSenLoeschen::Kabine);
}

QString ImportStammdatenCLH(const QString& fileName)
{
    return Importiere(fileName, TSenListeArt::StammdatenCLH, TSenLoeschen::Nichts);
}
