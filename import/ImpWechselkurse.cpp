/*
 * Reads monthly euro rates from a workbook grid and stores them in the common database.
 * LiesWechselkurse walks header row 3 from its first non-empty column up to the next empty one.
 * Each column whose header is a date gives one entry per currency row, from row 5 down to the
 * first empty country cell. EinlesenWechselkurse stores only when entries were found and the
 * database is connected.
 */
#include "import/ImpWechselkurse.h"

#include "core/QuarnException.h"
#include "model/StammdatenService.h"

#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int ErsteZeile = 5;
constexpr int KopfZeile = 3;
constexpr int MaxSpalte = 200;

}   // namespace

double WukKurs(const QString& aText)
{
    QString t = aText.trimmed();
    // Dots are removed as thousands separators before the German parse: "1.234,56" becomes
    // "1234,56", then 1234.56. Empty or unreadable text gives 0.
    t.remove(QLatin1Char('.'));
    bool ok = false;
    const double r = QLocale(QLocale::German).toDouble(t, &ok);
    return ok ? r : 0;
}

double WukKursMonat(double aKurs, const QString& aCoAlpha, int aJahr, int aMonat)
{
    if (aCoAlpha != QLatin1String("GHS"))
        return aKurs;
    // The cedi lost four zeros in July 2007; the rates up to March 2003 were
    // given in yet smaller units.
    const int monat = aJahr * 12 + aMonat;
    if (monat <= 2003 * 12 + 3)
        return aKurs / 10000;
    if (monat <= 2007 * 12 + 6)
        return aKurs / 10;
    return aKurs;
}

std::vector<TWukEintrag> LiesWechselkurse(const TArbeitsmappe& m)
{
    std::vector<TWukEintrag> r;
    int spalte = 1;
    // Skips leading empty headers; the loop below stops at the first empty header or at MaxSpalte.
    while (spalte <= MaxSpalte && m.Text(KopfZeile, spalte).trimmed().isEmpty())
        ++spalte;
    for (; spalte < MaxSpalte; ++spalte) {
        if (m.Text(KopfZeile, spalte).trimmed().isEmpty())
            break;
        TDateTime datum = 0;
        // A heading that is no date skips its column.
        if (!m.Datum(KopfZeile, spalte, datum))
            continue;
        const int jahr = YearOf(datum);
        const int monat = MonthOf(datum);
        for (int zeile = ErsteZeile; !m.Text(zeile, 1).trimmed().isEmpty(); ++zeile) {
            TWukEintrag w;
            w.Land = m.Text(zeile, 1).trimmed();
            w.Waehrung = m.Text(zeile, 2).trimmed();
            w.CoAlpha = m.Text(zeile, 3).trimmed();
            w.Numcode = m.Text(zeile, 4).trimmed().toInt();
            w.Jahr = jahr;
            w.Monat = monat;
            w.InEuro = WukKursMonat(WukKurs(m.Text(zeile, spalte)), w.CoAlpha, jahr, monat);
            // An empty or unreadable cell gives 0 and no entry.
            if (w.InEuro == 0)
                continue;
            if (w.Numcode == 978)
                w.Land = QStringLiteral("Europa");
            w.Land = w.Land.left(40);
            r.push_back(w);
        }
    }
    return r;
}

TImportErgebnis EinlesenWechselkurse(const QString& fileName)
{
    TImportErgebnis r;
    r.Titel = QStringLiteral("Wechselkurse Einlesen");
    const QString name = QFileInfo(fileName).fileName();
    TArbeitsmappe m;
    if (!m.Oeffne(fileName)) {
        r.Melde(m.Fehler());
        return r;
    }
    const std::vector<TWukEintrag> kurse = LiesWechselkurse(m);
    if (kurse.empty()) {
        r.Melde(name + QStringLiteral(": keine Wechselkurse gefunden (Monate in Zeile 3, Währungen ab Zeile 5)."));
        return r;
    }
    // Nothing is stored without entries or a connection, and if the store throws, Uebernommen
    // stays 0.
    if (!TStammdatenService::Verbunden()) {
        r.Melde(name + QStringLiteral(": die gemeinsame Datenbank ist nicht geöffnet."));
        return r;
    }
    try {
        TStammdatenService::SpeichereWechselkurse(kurse);
    } catch (const EQuarnException& e) {
        r.Melde(name + QStringLiteral(" wurde nicht gespeichert, die Wechselkurse sind unverändert.\n") + e.Message());
        return r;
    }
    r.Uebernommen = int(kurse.size());
    return r;
}
