/*
 * Reads an aircraft register worksheet into TAircraft periods, one per airframe and operator, and
 * stores them in the shared database. Spalten finds the columns by the headers in row 3.
 * LiesAircraft then walks the rows from 4 onwards. A row with a C/N starts an airframe's period,
 * and a later row with only an operator ends that period and starts the next. MapAircraftType,
 * AircraftDate and AircraftStatus turn the cells into type code, dates and status.
 * EinlesenAircraft refuses sheets without C/N and registration columns and reports the number of
 * periods stored.
 */
#include "import/ImpAircraft.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/StammdatenService.h"

#include <QFileInfo>

#include <optional>

namespace {

// This is the end date of any period that no later row ends.
TDateTime Ende()
{
    return EncodeDate(2100, 1, 1);
}

// Each field is a column number. It stays 0 when no header matched, and Zelle then yields an empty
// text.
struct TSpalten {
    int CN = 0, FF = 0, Reg = 0, Operator = 0, Typ = 0, Status = 0, DD = 0;
};

TSpalten Spalten(const TArbeitsmappe& m)
{
    TSpalten s;
    // Only columns 1 to 11 of row 3 are searched, compared in upper case. When two headers match
    // the same field, the later column wins.
    for (int c = 1; c <= 11; ++c) {
        const QString t = m.Text(3, c).toUpper();
        if (t == QLatin1String("C/N"))
            s.CN = c;
        else if (t == QLatin1String("F/F"))
            s.FF = c;
        else if (t.startsWith(QLatin1String("REGI")))
            s.Reg = c;
        else if (t == QLatin1String("OPERATOR"))
            s.Operator = c;
        else if (t == QLatin1String("TYPE"))
            s.Typ = c;
        else if (t == QLatin1String("ST"))
            s.Status = c;
        else if (t == QLatin1String("D/D") || t == QLatin1String("DEL/DATE"))
            s.DD = c;
    }
    // Without an OPERATOR header, the operator is taken from the column right of the registration.
    if (s.Operator == 0 && s.Reg > 0)
        s.Operator = s.Reg + 1;
    return s;
}

QString Zelle(const TArbeitsmappe& m, int z, int c)
{
    return c > 0 ? m.Text(z, c) : QString();
}

void Merke(std::vector<TAircraft>& r, const TAircraft& a)
{
    // A period is kept only if it has a start date and a registration beginning with "D-".
    if (a.von != 0 && a.Tailsign.startsWith(QLatin1String("D-")))
        r.push_back(a);
}

}   // namespace

// The family is the upper-cased file name. Examples: "AIRBUS-330.XLS" with type "330-343" gives
// "A333". "BOEING-737.XLS" with "800" gives "B738". "BAE..." with "RJ100" gives "RJ1H", and with
// "146-200" it gives "B462". The DC-8 family always takes the type from the last header row, and
// an empty type stays empty.
QString MapAircraftType(const QString& aFamilie, const QString& aTyp, const QString& aKopfTyp)
{
    const QString& f = aFamilie;
    if (f.startsWith(QLatin1String("DC-8")))
        return aKopfTyp;
    if (aTyp.isEmpty())
        return aTyp;
    QString r = aTyp;
    r.remove(QLatin1Char('*'));
    auto ab = [&](const char* s) { return f.startsWith(QLatin1String(s)); };
    if (ab("AIRBUS-320") || ab("AIRBUS-300"))
        return QStringLiteral("A") + r.left(3);
    if (ab("AIRBUS-330"))
        return r.size() >= 5 ? QString(QStringLiteral("A") + r.left(2) + r.at(4)) : QString(QStringLiteral("A") + r.left(3));
    // This needs the exact name; another 727 file name falls through to the plain type.
    if (f == QLatin1String("BOEING-727.XLS"))
        return aTyp.startsWith(QLatin1Char('1')) ? QStringLiteral("B721")
               : aTyp.startsWith(QLatin1Char('2')) ? QStringLiteral("B722")
                                                   : QStringLiteral("B727");
    for (const char* b : {"737", "747", "757", "767"}) {
        if (f.startsWith(QStringLiteral("BOEING-") + QLatin1String(b)))
            return QStringLiteral("B") + QLatin1String(b).left(2) + aTyp.left(1);
    }
    if (ab("BOEING-777"))
        return aTyp.startsWith(QLatin1Char('8')) ? QStringLiteral("B787") : QStringLiteral("B777");
    if (ab("EMBRAER"))
        return QStringLiteral("E") + r.left(3);
    if (ab("CANADAIR"))
        return QStringLiteral("CRJ") + r.left(1);
    if (ab("ATR"))
        return QStringLiteral("AT") + r.left(2);
    if (ab("BAE")) {
        const QString t = r.trimmed();
        if (t.startsWith(QLatin1Char('R')))
            return t.contains(QLatin1String("100")) ? QStringLiteral("RJ1H")
                   : t.contains(QLatin1String("70")) ? QStringLiteral("RJ70")
                                                     : QStringLiteral("RJ85");
        return t.contains(QLatin1String("100")) ? QStringLiteral("B461")
               : t.contains(QLatin1String("200")) ? QStringLiteral("B462")
                                                  : QStringLiteral("B463");
    }
    return r;
}

// Examples: "s85" becomes "01.01.85", "03.85" becomes "01.03.85", and "00.03.85" becomes
// "01.03.85". Text that still does not parse gives 0.
TDateTime AircraftDate(const QString& aText)
{
    QString t = aText.trimmed();
    if (t.startsWith(QLatin1Char('s')))
        t.remove(QLatin1Char('s'));
    if (t.startsWith(QLatin1Char('r')))
        t.remove(QLatin1Char('r'));
    if (t.size() == 2)
        t.prepend(QStringLiteral("01.01."));
    if (t.size() == 5)
        t.prepend(QStringLiteral("01."));
    if (t.size() > 3 && t.at(2) != QLatin1Char('.'))
        t.insert(3, QLatin1Char('.'));
    if (t.startsWith(QLatin1String("00")))
        t.replace(QLatin1String("00."), QLatin1String("01."));
    TDateTime d = 0;
    return TryStrToDate(t, d) ? d : 0;
}

// Everything other than these four codes, including an empty cell, is 1. Only status 1 keeps a
// period open for a later change of operator.
int AircraftStatus(const QString& aText)
{
    if (aText == QLatin1String("C"))
        return 0;
    if (aText == QLatin1String("SCR"))
        return 2;
    if (aText == QLatin1String("STD"))
        return 4;
    if (aText == QLatin1String("W/O"))
        return 5;
    return 1;
}

std::vector<TAircraft> LiesAircraft(const TArbeitsmappe& m, const QString& aFamilie)
{
    std::vector<TAircraft> r;
    const TSpalten s = Spalten(m);
    std::optional<TAircraft> offen;
    QString kopfTyp;
    QString letzterFF;
    for (int z = 4; z <= m.Zeilen(); ++z) {
        const QString cn = Zelle(m, z, s.CN);
        const QString reg = Zelle(m, z, s.Reg).trimmed();
        const QString op = Zelle(m, z, s.Operator).trimmed();
        QString typ = Zelle(m, z, s.Typ).trimmed();
        const QString dd = Zelle(m, z, s.DD);
        const QString st = Zelle(m, z, s.Status);
        QString ff = Zelle(m, z, s.FF);
        // A new airframe has its own first flight or none, never the one above.
        if (ff.isEmpty() && cn.isEmpty())
            ff = letzterFF;
        letzterFF = ff;
        // A row with neither C/N nor operator but text in column 3 is a header. Its text, without
        // dashes, is the type for the DC-8 family from then on.
        if (cn.isEmpty() && op.isEmpty() && !m.Text(z, 3).isEmpty())
            kopfTyp = m.Text(z, 3).trimmed().remove(QLatin1Char('-'));
        typ = MapAircraftType(aFamilie, typ, kopfTyp);
        if (!cn.isEmpty()) {
            // A new airframe ends the period still open above it at Ende.
            if (offen) {
                offen->bis = Ende();
                Merke(r, *offen);
                offen.reset();
            }
            TAircraft a;
            a.Tailsign = reg;
            a.AType = typ;
            a.Owner = op;
            a.erstflug = ff.isEmpty() ? 0 : AircraftDate(ff);
            a.von = AircraftDate(dd);
            if (a.von == 0)
                a.von = a.erstflug;
            if (a.erstflug == 0)
                a.erstflug = a.von;
            a.Status = AircraftStatus(st);
            // A period that is closed by its status is stored at once with end Ende and is never
            // continued.
            if (a.Status != 1) {
                a.bis = Ende();
                Merke(r, a);
            } else
                offen = a;
        } else if (!op.isEmpty() && offen) {
            const TDateTime neu = AircraftDate(dd);
            offen->bis = neu != 0 ? neu - 1 : Ende();
            Merke(r, *offen);
            if (!reg.isEmpty())
                offen->Tailsign = reg;
            offen->von = neu;
            offen->Owner = op;
            offen->Status = AircraftStatus(st);
            if (offen->Status != 1) {
                offen->bis = Ende();
                Merke(r, *offen);
                offen.reset();
            }
        }
    }
    // The last open period runs to Ende.
    if (offen) {
        offen->bis = Ende();
        Merke(r, *offen);
    }
    return r;
}

TImportErgebnis EinlesenAircraft(const QString& fileName)
{
    TImportErgebnis r;
    r.Titel = QStringLiteral("Aircraft einlesen");
    const QString name = QFileInfo(fileName).fileName();
    TArbeitsmappe m;
    if (!m.Oeffne(fileName)) {
        r.Melde(m.Fehler());
        return r;
    }
    const TSpalten s = Spalten(m);
    if (s.CN == 0 || s.Reg == 0) {
        r.Melde(name + QStringLiteral(" ist kein Flugzeugregister (Spalten \"C/N\" und \"REGI...\" in Zeile 3 fehlen)."));
        return r;
    }
    // The sheet is read before the database is checked, so an unconnected database stores nothing.
    const std::vector<TAircraft> liste = LiesAircraft(m, name.toUpper());
    if (!TStammdatenService::Verbunden()) {
        r.Melde(name + QStringLiteral(": die gemeinsame Datenbank ist nicht geöffnet."));
        return r;
    }
    try {
        TStammdatenService::SpeichereAircraft(liste);
    } catch (const EQuarnException& e) {
        r.Melde(name + QStringLiteral(" wurde nicht gespeichert, das Flugzeugregister ist unverändert.\n") + e.Message());
        return r;
    }
    // This counts every period passed to the store.
    r.Uebernommen = int(liste.size());
    return r;
}
