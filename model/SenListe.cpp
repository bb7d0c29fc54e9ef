/*
 * Builds and runs the seniority-list statements on the personal database. Abfrage turns a filter
 * into statement lines and bound parameters. Lade runs them and returns the column names with the
 * rows, and Auswahl gives the choices for the filter boxes. Suche steps through rows already
 * loaded, and the look-ups by personnel number read one member. Every read goes through
 * Verbindung, which throws ESqlError when the personal database is not open.
 */
#include "model/SenListe.h"

#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "model/DataPriv.h"

#include <QSqlRecord>

namespace {

QSqlDatabase Verbindung()
{
    TDataPriv* priv = DataPriv();
    if (!priv || !priv->IsConnected())
        throw ESqlError(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet."));
    return priv->Connection();
}

// Cabin members have negative ranks and cockpit members positive ones, so a rank of 0 appears in
// neither list.
QString Rang(TSenModus m)
{
    return m == TSenModus::Kabine ? QStringLiteral("WHERE (SenRang<0)") : QStringLiteral("WHERE (SenRang>0)");
}

}   // namespace

TSenAbfrage TSenListe::Abfrage(const TSenFilter& f)
{
    const bool kabine = f.Modus == TSenModus::Kabine;
    TSenAbfrage a;
    // Only the cabin select carries Kurs, so column positions differ between the modes; readers go
    // by the names in Spalten, not by position.
    a.Zeilen << (kabine ? QStringLiteral("SELECT SenRang, Kurs, PkNr, Name, Vorname, Firma, Fkt, Flotte, Geburtstag, SenDatum1, SenDatum2")
                        : QStringLiteral("SELECT SenRang, PkNr, Name, Vorname, Firma, Fkt, Flotte, Geburtstag, SenDatum1,SenDatum2"))
             << QStringLiteral("FROM crew") << Rang(f.Modus);
    if (!f.Firma.isEmpty()) {
        a.Zeilen << QStringLiteral("AND (Firma = :FirmaName)");
        a.Parameter.append({QStringLiteral("FirmaName"), f.Firma});
    }
    if (!f.Fkt.isEmpty()) {
        // The function is a LIKE pattern: any function not rewritten below is matched as given, so
        // a % or _ in it acts as a wildcard.
        a.Zeilen << QStringLiteral("AND (Fkt LIKE :FktName)");
        QString fkt = f.Fkt;
        if (fkt.startsWith(QLatin1Char('C')))
            fkt = QStringLiteral("C%");
        else if (fkt == QStringLiteral("PUR"))
            fkt = QStringLiteral("P%");
        a.Parameter.append({QStringLiteral("FktName"), fkt});
    }
    if (!f.Flotte.isEmpty()) {
        a.Zeilen << QStringLiteral("AND (Flotte = :FlotteName)");
        a.Parameter.append({QStringLiteral("FlotteName"), f.Flotte});
    }
    switch (f.Sortierung) {
    case TSenSortierung::Name: a.Zeilen << QStringLiteral("ORDER BY Name, Vorname"); break;
    case TSenSortierung::Geburtstag: a.Zeilen << QStringLiteral("ORDER BY Geburtstag"); break;
    case TSenSortierung::PkNr: a.Zeilen << QStringLiteral("ORDER BY PkNr"); break;
    case TSenSortierung::SenRang:
        a.Zeilen << (kabine ? QStringLiteral("ORDER BY SenRang DESC") : QStringLiteral("ORDER BY SenRang"));
        break;
    }
    return a;
}

TSenErgebnis TSenListe::Lade(const TSenFilter& aFilter)
{
    const TSenAbfrage a = Abfrage(aFilter);
    // The lines are joined with newlines into one statement, and each filter value is bound under
    // its own name.
    TSqlQuery q(Verbindung(), a.Zeilen.join(QLatin1Char('\n')));
    for (const auto& p : a.Parameter)
        q.Bind(p.first, p.second);
    q.Exec();
    TSenErgebnis e;
    const QSqlRecord r = q.Record();
    // The column names are taken from the result, so Spalten follows the select of the chosen
    // mode.
    for (int i = 0; i < r.count(); ++i)
        e.Spalten << r.fieldName(i);
    while (q.Next()) {
        QVariantList zeile;
        // Each row holds one value per column, in the order of Spalten.
        for (int i = 0; i < e.Spalten.size(); ++i)
            zeile << q.Value(i);
        e.Zeilen << zeile;
    }
    return e;
}

QStringList TSenListe::Auswahl(TSenModus aModus, const QString& aSpalte)
{
    // The column goes into the statement: only the three offered.
    static const QStringList spalten{QStringLiteral("Fkt"), QStringLiteral("Flotte"), QStringLiteral("Firma")};
    if (!spalten.contains(aSpalte))
        throw ESqlError(QStringLiteral("Keine Auswahlspalte der Senioritätsliste: %1").arg(aSpalte));
    TSqlQuery q(Verbindung(), {QStringLiteral("SELECT DISTINCT %1").arg(aSpalte), QStringLiteral("FROM crew Crew"), Rang(aModus)});
    q.Exec();
    // Alle leads the list; TSenFilter takes empty text for that choice.
    QStringList result{QStringLiteral("Alle")};
    while (q.Next())
        result << q.Value(0).toString();
    return result;
}

int TSenListe::Suche(const TSenErgebnis& aListe, int aAb, const QString& aText)
{
    // A column missing from the result gives index -1 and is skipped by the match.
    const int nName = int(aListe.Spalten.indexOf(QStringLiteral("Name")));
    const int nVorname = int(aListe.Spalten.indexOf(QStringLiteral("Vorname")));
    const int nPkNr = int(aListe.Spalten.indexOf(QStringLiteral("PkNr")));
    auto passt = [&](int i) {
        const QVariantList& z = aListe.Zeilen.at(i);
        for (int s : {nName, nVorname, nPkNr}) {
            if (s >= 0 && z.value(s).toString().contains(aText, Qt::CaseSensitive))
                return true;
        }
        return false;
    };
    const int n = int(aListe.Zeilen.size());
    if (n == 0)
        return -1;
    // Example with five rows, current row 3 and a match only in row 1: row 4 is checked, then the
    // wrap from row 0 finds row 1. From current row 0 no wrap is made.
    for (int i = aAb + 1; i < n; ++i) {
        if (passt(i))
            return i;
    }
    if (aAb > 0) {
        for (int i = 0; i < n; ++i) {
            if (passt(i))
                return i;
        }
    }
    // When nothing matches, the result is the last row.
    return n - 1;
}

bool TSenListe::GetCrewDatenByPkNr(const QString& aPkNr, TCrewDaten& d)
{
    // Cleared first, so a personnel number without a row leaves the names and the function empty.
    d.Vorname.clear();
    d.Name.clear();
    d.Fkt.clear();
    TSqlQuery q(Verbindung(), {QStringLiteral("SELECT PkNr, Name, Vorname, Fkt, Sendatum1, Sendatum2, Kurs FROM crew"),
                               QStringLiteral("WHERE PkNr=:pPkNr")});
    q.Bind(QStringLiteral("pPkNr"), aPkNr.toUpper());
    q.Exec();
    if (!q.Next())
        return false;
    d.Vorname = q.Value(QStringLiteral("Vorname")).toString();
    d.Name = q.Value(QStringLiteral("Name")).toString();
    d.Fkt = q.Value(QStringLiteral("Fkt")).toString();
    const QVariant s1 = q.Value(QStringLiteral("Sendatum1"));
    const QVariant s2 = q.Value(QStringLiteral("Sendatum2"));
    // A null or empty date gives 0 and is not converted.
    d.Sendatum1 = s1.isNull() || s1.toString().isEmpty() ? 0 : SqlStorage::ToDateTime(s1);
    d.Sendatum2 = s2.isNull() || s2.toString().isEmpty() ? 0 : SqlStorage::ToDateTime(s2);
    d.Kurs = q.Value(QStringLiteral("Kurs")).toString();
    return true;
}

void TSenListe::GetCrewByPkNr(const QString& aPkNr, QString& aVorname, QString& aName, QString& aFkt)
{
    TCrewDaten d;
    // The found flag is dropped; an unknown number yields empty texts.
    GetCrewDatenByPkNr(aPkNr, d);
    aVorname = d.Vorname;
    aName = d.Name;
    aFkt = d.Fkt;
}
