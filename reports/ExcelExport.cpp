#include "reports/ExcelExport.h"

#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "model/BaseFDZRZ.h"
#include "model/BaseSchicht.h"
#include "model/BaseUmlObj.h"
#include "model/CrewList.h"
#include "model/Flugbuchitem.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

QString Datum(TDateTime t)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), t);
}

QString Zeit(TDateTime t)
{
    return FormatDateTime(QStringLiteral("hh:nn"), t);
}

// Hours and minutes of a length in days, beyond 24 hours too.
QString Dauer(double tage)
{
    const qint64 min = std::llround(tage * 1440.0);
    return QStringLiteral("%1:%2").arg(min / 60, 2, 10, QLatin1Char('0')).arg(min % 60, 2, 10, QLatin1Char('0'));
}

// "1 Tag", "4 Tage".
QString TageText(int tage)
{
    return QStringLiteral("%1 %2").arg(tage).arg(tage == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"));
}

}   // namespace

void TExcelExport::SetParameter(const TExportParam& param)
{
    TCustomExport::SetParameter(param);
    const QFileInfo fi(FParam.fname);
    FParam.fname = fi.completeBaseName() + QStringLiteral(".xlsx");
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
    // Newest first; a rotation of the same start keeps its place after the
    // one fed before it, so that two on one day are both there.
    auto pos = std::find_if(FUmlaeufe.begin(), FUmlaeufe.end(), [&](const TUmlaufZeilen& u) { return u.von < z.von; });
    FUmlaeufe.insert(pos, std::move(z));
}

void TExcelExport::ExportSchicht(TExportItem& item, TBaseSchicht& schicht, TUmlaufZeilen& z)
{
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;
    CalcFDZRZSchicht(item.UmlObj, &schicht, &mtv, &lba);
    QString label = QStringLiteral("Pickup");
    QString text;
    if (schicht.nr == 0 && Einstellungen().Export.Pickup) {
        label = QStringLiteral("Briefing");
        const TFlugbuchitem* erster = schicht.FirstFlug();
        text = erster ? CheckInText(erster->CheckIn()) : QString();
        if (text.isEmpty())
            text = Zeit(mtv.Briefing().LTStart());
    }
    const QString tag = Datum(schicht.Datum()->LTStart());
    z.zeilen.push_back({QStringLiteral("Schicht"),
                        {item.UmlObj->UmlNr, tag, text, label, Dauer(mtv.FDZ().Diff()), Dauer(mtv.RZ().Diff()),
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
    const QString tag = Datum(item.LTStart());
    const bool ist = f.Ist()->UTCStart() != 0 || f.Ist()->UTCEnde() != 0;
    z.zeilen.push_back({QStringLiteral("Flug"),
                        {item.UmlObj->UmlNr, tag, f.FlugNr(), f.Von, f.Nach, Zeit(f.Plan()->UTCStart()),
                         Zeit(f.Plan()->UTCEnde()), f.Muster, f.FormatBuchung(),
                         ist ? Zeit(f.Ist()->UTCStart()) : QString(), ist ? Zeit(f.Ist()->UTCEnde()) : QString(),
                         f.Gelandet, f.BZW(), f.KZ, zusatz, f.OnlyBemerkung(), f.Leg}});
    z.zeilen.push_back({QStringLiteral("Flug2"),
                        {tag, f.FlugNr(), f.Von, f.Nach, Zeit(f.Plan()->UTCStart()), Zeit(f.Plan()->UTCEnde()),
                         f.Muster, f.FormatBuchung(), f.KZ, f.OnlyBemerkung(),
                         QString(Zeit(f.Plan()->UTCStart()) + QStringLiteral(" - ") + Zeit(f.Plan()->UTCEnde()))}});
    item.Crewlist = f.CrewListe();
    if (!item.Crewlist)
        return;
    const TDateTime heute = Clock::Date();
    for (const TCrew* c : *item.Crewlist->Items())
        z.zeilen.push_back({QStringLiteral("crew"),
                            {f.FlugNr(), Datum(f.SchichtDatum), f.Von, c->Fkt, c->Vorname, c->Name,
                             AlterText(c->Einstellung, c->Geburtstag, heute), c->Fkt, c->Position}});
}

namespace {

void Zelle(lxw_worksheet* ws, int zeile, int spalte, const QVariant& v, lxw_format* fmt = nullptr)
{
    if (v.typeId() == QMetaType::QString) {
        const QByteArray b = v.toString().toUtf8();
        if (!b.isEmpty())
            worksheet_write_string(ws, zeile, spalte, b.constData(), fmt);
    } else {
        worksheet_write_number(ws, zeile, spalte, v.toDouble(), fmt);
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
    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb)
        throw EQuarnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(datei));
    lxw_format* fett = workbook_add_format(wb);
    format_set_bold(fett);
    if (smartphone) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Smartphone");
        worksheet_set_column(ws, 0, 0, 48, nullptr);
        int r = 0;
        for (const TUmlaufZeilen& u : FUmlaeufe) {
            for (const TZeile& z : u.zeilen) {
                const QVariantList& w = z.werte;
                QString text;
                lxw_format* fmt = nullptr;
                if (z.tabelle == QStringLiteral("Zodavi")) {
                    text = w[1].toString() + QStringLiteral(" - ") + w[2].toString() + QLatin1Char(' ') + w[4].toString()
                           + QStringLiteral(" (") + w[3].toString() + QLatin1Char(')');
                    fmt = fett;
                } else if (z.tabelle == QStringLiteral("Schicht")) {
                    text = w[1].toString() + QLatin1Char(' ') + w[3].toString()
                           + (w[2].toString().isEmpty() ? QString() : QLatin1Char(' ') + w[2].toString());
                } else if (z.tabelle == QStringLiteral("Flug2")) {
                    text = w[1].toString() + QLatin1Char(' ') + w[2].toString() + QLatin1Char('-') + w[3].toString()
                           + QLatin1Char(' ') + w[10].toString() + QLatin1Char(' ') + w[6].toString();
                } else if (z.tabelle == QStringLiteral("crew")) {
                    text = QStringLiteral("   ") + w[3].toString() + QLatin1Char(' ') + w[4].toString() + QLatin1Char(' ')
                           + w[5].toString() + QLatin1Char(' ') + w[6].toString();
                } else {
                    continue;
                }
                Zelle(ws, r++, 0, text.trimmed().isEmpty() ? QVariant(QString()) : QVariant(text.trimmed()), fmt);
            }
            ++r;   // an empty line between rotations
        }
    } else {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Flugbuch");
        const char* kopf[] = {"Art", "Datum", "Flugnr", "Von", "Nach", "Plan ab", "Plan an", "Ist ab", "Ist an",
                              "Muster", "KZ", "Zusatz", "Buchung", "Landung", "BZW", "Bemerkung"};
        for (int s = 0; s < int(std::size(kopf)); ++s)
            worksheet_write_string(ws, 0, s, kopf[s], fett);
        int r = 1;
        for (const TUmlaufZeilen& u : FUmlaeufe) {
            for (const TZeile& z : u.zeilen) {
                const QVariantList& w = z.werte;
                QVariantList zeile;
                if (z.tabelle == QStringLiteral("Zodavi"))
                    zeile = {QStringLiteral("Umlauf"), w[1], w[0], w[4], QString(QStringLiteral("bis ") + w[2].toString()),
                             TageText(w[3].toInt())};
                else if (z.tabelle == QStringLiteral("Schicht"))
                    zeile = {QStringLiteral("Schicht"), w[1], w[3], w[2], QString(), QString(QStringLiteral("FDZ ") + w[4].toString()),
                             QString(QStringLiteral("RZ ") + w[5].toString()), QString(), QString(), QString(), QString(),
                             QString(), QString(), w[6]};
                else if (z.tabelle == QStringLiteral("Flug"))
                    zeile = {QStringLiteral("Flug"), w[1], w[2], w[3], w[4], w[5], w[6], w[9], w[10], w[7], w[13],
                             w[14], w[8], w[11], w[12], w[15]};
                else
                    continue;
                for (int s = 0; s < zeile.size(); ++s)
                    Zelle(ws, r, s, zeile[s], z.tabelle == QStringLiteral("Zodavi") ? fett : nullptr);
                ++r;
            }
        }
    }
    const lxw_error fehler = workbook_close(wb);
    if (fehler != LXW_NO_ERROR || !(QFile::remove(datei) || !QFile::exists(datei)) || !QFile::rename(temp, datei)) {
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
