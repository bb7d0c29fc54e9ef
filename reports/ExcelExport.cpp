#include "reports/ExcelExport.h"

#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/BaseFDZRZ.h"
#include "model/BaseSchicht.h"
#include "model/BaseUmlObj.h"
#include "model/CrewList.h"
#include "model/Flugbuchitem.h"
#include "reports/XlsxMappe.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

QDate Datum(TDateTime t)
{
    return ToQDate(DateOf(t));
}

// The clock time of a day fraction to the whole minute, as the logbook shows it.
QTime Zeit(TDateTime t)
{
    const qint64 min = std::llround((t - std::floor(t)) * 1440.0) % 1440;
    return QTime(int(min / 60), int(min % 60));
}

// A length in days to the whole minute, beyond 24 hours too.
double Dauer(double tage)
{
    return static_cast<double>(std::llround(tage * 1440.0)) / 1440.0;
}

// A value as a line of the smartphone layout shows it.
QString Text(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm"));
    default: return v.toString();
    }
}

// A credit as the logbook shows it: two decimals, rounded the way its grid
// rounds them, so that a column sums to what the logbook's month shows.
double Credit(double wert)
{
    return QString::number(wert, 'f', 2).toDouble();
}

// A credit is worked out with the profile of the leg's day, as the logbook does.
double BZWDesTages(const TFlugbuchitem& f)
{
    TProfilStatusScope profil;
    SetProfilDatum(f.Plan()->UTCStartdatum());
    return f.BZW();
}

}   // namespace

void TExcelExport::SetParameter(const TExportParam& param)
{
    TCustomExport::SetParameter(param);
    // The workbook's extension, in the folder a chosen name carries.
    const QFileInfo fi(FParam.fname);
    const QString name = fi.completeBaseName() + QStringLiteral(".xlsx");
    FParam.fname = fi.path() == QLatin1String(".") ? name : QDir(fi.path()).filePath(name);
}

QString TExcelExport::Dateiname() const
{
    QString ordner = Einstellungen().Path.Text;
    if (ordner.isEmpty())
        ordner = QDir(Pfade().Programm).filePath(QStringLiteral("export"));
    return QDir(ordner).filePath(FParam.fname);
}

QString TExcelExport::CheckInText(const QString& checkIn)
{
    QString t = checkIn.trimmed();
    static const QRegularExpression vierZiffern(QStringLiteral("^\\d{4}$"));
    if (vierZiffern.match(t).hasMatch())
        t.insert(2, QLatin1Char(':'));
    static const QRegularExpression uhrzeit(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    if (!uhrzeit.match(t).hasMatch() || t == QStringLiteral("00:00"))
        return {};
    return t;
}

QString TExcelExport::AlterText(TDateTime einstellung, TDateTime geburtstag, TDateTime heute)
{
    if (geburtstag == 0)
        return QStringLiteral("-/-");
    const auto jahre = [&](TDateTime seit) { return static_cast<int>(std::floor((heute - seit) / 365.25)); };
    return QStringLiteral("%1/%2").arg(einstellung == 0 ? QStringLiteral("-") : QString::number(jahre(einstellung)))
        .arg(jahre(geburtstag));
}

void TExcelExport::ExportIt(TExportItem& item)
{
    if (item.typ == etUnbenannt || !item.UmlObj)
        return;
    if (item.typ == etEinsatz || item.typ == etSimulator)
        ExportUmlauf(item);
}

void TExcelExport::ExportUmlauf(TExportItem& item)
{
    TBaseUmlObj& uml = *item.UmlObj;
    uml.GetAllCrews();
    TUmlaufZeilen z;
    z.von = uml.Datum()->LTStart();
    z.zeilen.push_back({QStringLiteral("Zodavi"),
                        {uml.UmlNr, Datum(uml.Datum()->LTStart()), Datum(uml.Datum()->LTEnde()), uml.Einsatztage(),
                         uml.Beschreibung()}});
    for (int i = 0; TBaseSchicht* s = uml.GetSchicht(i); ++i)
        if (!s->Layover())
            ExportSchicht(item, *s, z);
    // Oldest first, as the logbook runs; a rotation of the same start keeps
    // its place after the one fed before it, so that two on one day are both there.
    auto pos = std::find_if(FUmlaeufe.begin(), FUmlaeufe.end(), [&](const TUmlaufZeilen& u) { return u.von > z.von; });
    FUmlaeufe.insert(pos, std::move(z));
}

void TExcelExport::ExportSchicht(TExportItem& item, TBaseSchicht& schicht, TUmlaufZeilen& z)
{
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;
    CalcFDZRZSchicht(item.UmlObj, &schicht, &mtv, &lba);
    QString label = QStringLiteral("Pickup");
    QTime briefing;   // none on later duty days
    if (schicht.nr == 0 && Einstellungen().Export.Pickup) {
        label = QStringLiteral("Briefing");
        const TFlugbuchitem* erster = schicht.FirstFlug();
        const QString text = erster ? CheckInText(erster->CheckIn()) : QString();
        briefing = text.isEmpty() ? Zeit(mtv.Briefing().LTStart()) : QTime::fromString(text, QStringLiteral("hh:mm"));
    }
    const QDate tag = Datum(schicht.Datum()->LTStart());
    z.zeilen.push_back({QStringLiteral("Schicht"),
                        {item.UmlObj->UmlNr, tag, briefing, label, Dauer(mtv.FDZ().Diff()), Dauer(mtv.RZ().Diff()),
                         schicht.Legs()}});
    for (TFlugbuchitem* f : *schicht.Items()) {
        item.SetLTStartdatum(schicht.Datum()->LTStartdatum());
        ExportFlug(item, *f, z);
    }
}

void TExcelExport::ExportFlug(TExportItem& item, TFlugbuchitem& f, TUmlaufZeilen& z)
{
    QString zusatz;
    if (f.DH)
        zusatz = QStringLiteral("DH");
    if (f.Typ == etSimulator)
        zusatz = QStringLiteral("SIM");
    const QDate tag = Datum(item.LTStart());
    const bool ist = f.Ist()->UTCStart() != 0 || f.Ist()->UTCEnde() != 0;
    const QTime planAb = Zeit(f.Plan()->UTCStart());
    const QTime planAn = Zeit(f.Plan()->UTCEnde());
    const QString bemerkung = ZellText(f.OnlyBemerkung());
    z.zeilen.push_back({QStringLiteral("Flug"),
                        {item.UmlObj->UmlNr, tag, f.FlugNr(), f.Von, f.Nach, planAb, planAn, f.Muster, f.FormatBuchung(),
                         ist ? Zeit(f.Ist()->UTCStart()) : QTime(), ist ? Zeit(f.Ist()->UTCEnde()) : QTime(),
                         f.Gelandet, Credit(BZWDesTages(f)), f.KZ, zusatz, bemerkung, f.Leg}});
    z.zeilen.push_back({QStringLiteral("Flug2"),
                        {tag, f.FlugNr(), f.Von, f.Nach, planAb, planAn, f.Muster, f.FormatBuchung(), f.KZ, bemerkung,
                         QString(Text(planAb) + QStringLiteral(" - ") + Text(planAn))}});
    item.Crewlist = f.CrewListe();
    if (!item.Crewlist)
        return;
    const TDateTime heute = Clock::Date();
    for (const TCrew* c : *item.Crewlist->Items())
        z.zeilen.push_back({QStringLiteral("crew"),
                            {f.FlugNr(), Datum(f.SchichtDatum), f.Von, c->Fkt, c->Vorname, c->Name,
                             AlterText(c->Einstellung, c->Geburtstag, heute), c->Fkt, c->Position}});
}

QString TExcelExport::ZellText(const QString& text)
{
    // The remark's separator (character 6) parts what belongs apart; other
    // control characters have no place in a cell (nor in the sheet's XML).
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : t)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != BemerkungTrenner)
            c = QLatin1Char(' ');
    return Bemerkungsteile(t);
}

namespace {

// German formats for dates and clock times, as the tax workbooks use them.
constexpr const char* DatumsFormat = "dd.mm.yyyy";
constexpr const char* ZeitFormat = "hh:mm";

// One cell to write: the value and, for a number, the number format.
struct TZelle {
    QVariant wert;
    const char* format = nullptr;
};

// A text as a text cell, a date or a clock time as a number with its
// German format, any other number as a number; nothing for no value.
void Schreibe(lxw_worksheet* ws, TXlsxMappe& mappe, int zeile, int spalte, const TZelle& z, bool fett)
{
    const QVariant& v = z.wert;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return;
    case QMetaType::QString: {
        const QByteArray b = TExcelExport::ZellText(v.toString()).toUtf8();
        if (!b.isEmpty())
            worksheet_write_string(ws, zeile, spalte, b.constData(), fett ? mappe.Format(nullptr, true) : nullptr);
        return;
    }
    case QMetaType::QDate:
        if (v.toDate().isValid())
            worksheet_write_number(ws, zeile, spalte, FromQDate(v.toDate()),
                                   mappe.Format(z.format ? z.format : DatumsFormat, fett));
        return;
    case QMetaType::QTime:
        if (v.toTime().isValid())
            worksheet_write_number(ws, zeile, spalte, v.toTime().msecsSinceStartOfDay() / 86400000.0,
                                   mappe.Format(z.format ? z.format : ZeitFormat, fett));
        return;
    default:
        worksheet_write_number(ws, zeile, spalte, v.toDouble(),
                               z.format || fett ? mappe.Format(z.format, fett) : nullptr);
    }
}

}   // namespace

void TExcelExport::Save()
{
    const QString datei = Dateiname();
    if (!QDir().mkpath(QFileInfo(datei).absolutePath()))
        throw EQuarnException(QStringLiteral("Der Ordner für die Datei \"%1\" kann nicht angelegt werden.").arg(datei));
    const bool smartphone = Einstellungen().Export.Excel == QStringLiteral("Smartphone");
    // Written beside the target first, so that a failure leaves an older file whole.
    const QString temp = datei + QStringLiteral(".tmp");
    TXlsxMappe mappe(temp);
    if (!mappe.Offen())
        throw EQuarnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(datei));
    if (smartphone) {
        lxw_worksheet* ws = mappe.NeuesBlatt(QStringLiteral("Smartphone"));
        worksheet_set_column(ws, 0, 0, 48, nullptr);
        int r = 0;
        for (const TUmlaufZeilen& u : FUmlaeufe) {
            for (const TZeile& z : u.zeilen) {
                const QVariantList& w = z.werte;
                QString text;
                bool fett = false;
                if (z.tabelle == QStringLiteral("Zodavi")) {
                    text = Text(w[1]) + QStringLiteral(" - ") + Text(w[2]) + QLatin1Char(' ') + Text(w[4])
                           + QStringLiteral(" (") + Text(w[3]) + QLatin1Char(')');
                    fett = true;
                } else if (z.tabelle == QStringLiteral("Schicht")) {
                    text = Text(w[1]) + QLatin1Char(' ') + Text(w[3])
                           + (Text(w[2]).isEmpty() ? QString() : QLatin1Char(' ') + Text(w[2]));
                } else if (z.tabelle == QStringLiteral("Flug2")) {
                    text = Text(w[1]) + QLatin1Char(' ') + Text(w[2]) + QLatin1Char('-') + Text(w[3])
                           + QLatin1Char(' ') + Text(w[10]) + QLatin1Char(' ') + Text(w[6]);
                } else if (z.tabelle == QStringLiteral("crew")) {
                    text = QStringLiteral("   ") + Text(w[3]) + QLatin1Char(' ') + Text(w[4]) + QLatin1Char(' ')
                           + Text(w[5]) + QLatin1Char(' ') + Text(w[6]);
                } else {
                    continue;
                }
                Schreibe(ws, mappe, r++, 0, {text.trimmed()}, fett);
            }
            ++r;   // an empty line between rotations
        }
    } else {
        lxw_worksheet* ws = mappe.NeuesBlatt(QStringLiteral("Flugbuch"));
        const char* kopf[] = {"Art", "Datum", "Flugnr", "Von", "Nach", "Plan ab", "Plan an", "Ist ab", "Ist an",
                              "Muster", "KZ", "Zusatz", "Buchung", "Landung", "BZW", "Bemerkung"};
        for (int s = 0; s < int(std::size(kopf)); ++s)
            worksheet_write_string(ws, 0, s, kopf[s], mappe.Format(nullptr, true));
        // Lengths of duty and rest run past 24 hours; the credit shows two decimals.
        constexpr const char* FdzFormat = "\"FDZ \"[hh]:mm";
        constexpr const char* RzFormat = "\"RZ \"[hh]:mm";
        constexpr const char* BisFormat = "\"bis \"dd.mm.yyyy";
        // "1 Tag", "4 Tage": the day count stays a number.
        constexpr const char* TageFormat = "[=1]0\" Tag\";0\" Tage\"";
        constexpr const char* CreditFormat = "0.00";
        int r = 1;
        for (const TUmlaufZeilen& u : FUmlaeufe) {
            for (const TZeile& z : u.zeilen) {
                const QVariantList& w = z.werte;
                QList<TZelle> zeile;
                if (z.tabelle == QStringLiteral("Zodavi"))
                    zeile = {{QStringLiteral("Umlauf")}, {w[1]}, {w[0]}, {w[4]}, {w[2], BisFormat}, {w[3], TageFormat}};
                else if (z.tabelle == QStringLiteral("Schicht"))
                    zeile = {{QStringLiteral("Schicht")}, {w[1]}, {w[3]}, {w[2]}, {}, {w[4], FdzFormat}, {w[5], RzFormat},
                             {}, {}, {}, {}, {}, {}, {w[6]}};
                else if (z.tabelle == QStringLiteral("Flug"))
                    zeile = {{QStringLiteral("Flug")}, {w[1]}, {w[2]}, {w[3]}, {w[4]}, {w[5]}, {w[6]}, {w[9]}, {w[10]},
                             {w[7]}, {w[13]}, {w[14]}, {w[8]}, {w[11]}, {w[12], CreditFormat}, {w[15]}};
                else
                    continue;
                for (int s = 0; s < zeile.size(); ++s)
                    Schreibe(ws, mappe, r, s, zeile[s], z.tabelle == QStringLiteral("Zodavi"));
                ++r;
            }
        }
    }
    QString grund;
    if (!mappe.Schliessen(grund) || !(QFile::remove(datei) || !QFile::exists(datei)) || !QFile::rename(temp, datei)) {
        QFile::remove(temp);
        throw EQuarnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(datei));
    }
    FGeschrieben = true;
}

void TExcelExport::Disconnect()
{
    if (FGeschrieben)
        Info(QStringLiteral("Datei erzeugt: ") + Dateiname());
}
