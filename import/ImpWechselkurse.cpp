#include "import/ImpWechselkurse.h"

#include "core/Datacom.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlTransaction.h"

#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int ErsteZeile = 5;
constexpr int KopfZeile = 3;
constexpr int MaxSpalte = 200;
constexpr double DMKurs = 1.95583;

void Speichere(const QSqlDatabase& db, const TWukEintrag& w)
{
    TSqlQuery q(db, QStringLiteral("select rowid from wuk where (CoAlpha = :pcoa) and (Jahr = :pjahr) and (Monat = :pmonat) "
                                   "and (Land = :pland)"));
    q.Bind(QStringLiteral("pcoa"), w.CoAlpha)
        .Bind(QStringLiteral("pjahr"), w.Jahr)
        .Bind(QStringLiteral("pmonat"), w.Monat)
        .Bind(QStringLiteral("pland"), w.Land);
    q.Exec();
    const bool da = q.Next();
    const QVariant rowid = da ? q.Value(0) : QVariant();
    TSqlQuery s(db, da ? QStringLiteral("update wuk set NumCode = :pnum, Jahr = :pjahr, Monat = :pmonat, Land = :pland, "
                                        "Waehrung = :pwae, CoAlpha = :pcoa, DEZ = 0, InEuro = :peuro, InDM = :pdm "
                                        "where rowid = :prowid")
                       : QStringLiteral("insert into wuk (NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, DEZ, InEuro, InDM) "
                                        "values (:pnum, :pjahr, :pmonat, :pland, :pwae, :pcoa, 0, :peuro, :pdm)"));
    s.Bind(QStringLiteral("pnum"), w.Numcode)
        .Bind(QStringLiteral("pjahr"), w.Jahr)
        .Bind(QStringLiteral("pmonat"), w.Monat)
        .Bind(QStringLiteral("pland"), w.Land)
        .Bind(QStringLiteral("pwae"), w.Waehrung)
        .Bind(QStringLiteral("pcoa"), w.CoAlpha)
        .Bind(QStringLiteral("peuro"), w.InEuro)
        .Bind(QStringLiteral("pdm"), w.InEuro / DMKurs);
    if (da)
        s.Bind(QStringLiteral("prowid"), rowid);
    s.Exec();
}

}   // namespace

double WukKurs(const QString& aText)
{
    QString t = aText.trimmed();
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

QString EinlesenWechselkurse(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    TArbeitsmappe m;
    if (!m.Oeffne(fileName))
        return m.Fehler();
    const std::vector<TWukEintrag> kurse = LiesWechselkurse(m);
    if (kurse.empty())
        return name + QStringLiteral(": keine Wechselkurse gefunden (Monate in Zeile 3, Währungen ab Zeile 5).");
    TDatacom* dc = TDatacom::Instance();
    if (!dc || !dc->IsConnected())
        return name + QStringLiteral(": die gemeinsame Datenbank ist nicht geöffnet.");
    try {
        const QSqlDatabase db = dc->Connection();
        TSqlTransaction ta(db);
        for (const TWukEintrag& w : kurse)
            Speichere(db, w);
        ta.Commit();
    } catch (const EQuarnException& e) {
        return name + QStringLiteral(" wurde nicht gespeichert, die Wechselkurse sind unverändert.\n") + e.Message();
    }
    return QString();
}
