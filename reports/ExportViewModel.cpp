#include "reports/ExportViewModel.h"

#include "core/Aktuell.h"
#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Einsatzplan.h"
#include "model/UmlObj.h"
#include "model/UmlaufList.h"
#include "reports/ExcelExport.h"
#include "reports/ICALExport.h"

#include <QDate>

TExportViewModel::TExportViewModel(QObject* parent) : TViewModelBase(parent) {}

TExportViewModel::~TExportViewModel() = default;

bool TExportViewModel::IsTypeExported(int typ)
{
    const auto& e = Einstellungen().Export;
    switch (typ) {
    case etEinsatz: return e.Flug || e.Schicht;
    case etSimulator:
    case etAusbildung: return e.Sim;
    case etEmergency:
    case etDienstlich:
    case etMedical: return e.Dienst;
    case etOff:
    case etOrtstag: return e.OFF;
    case etSonstiges: return e.Sonst;
    case etUnbenannt: return e.Geb;
    case etReserve: return e.SBRES;
    case etUrlaub:
    case etTeilzeit:
    case etKrank:
    case etUnbezUrlaub:
    case etSonderurlaub:
    case etKurzarbeit: return e.UTK;
    default: return false;
    }
}

void TExportViewModel::SetexpVondate(TDateTime value)
{
    if (value == FVondate)
        return;
    FVondate = value;
    Q_EMIT Changed();
}

void TExportViewModel::SetexpBisdate(TDateTime value)
{
    if (value == FBisdate)
        return;
    FBisdate = value;
    Q_EMIT Changed();
}

void TExportViewModel::Reset()
{
    SetexpVondate(StartOfTheMonth(Aktuell().AktDay()));
    SetexpBisdate(EndOfTheMonth(Aktuell().AktDay()));
}

std::unique_ptr<TCustomExport> TExportViewModel::CreateExporter() const
{
    const int typ = Einstellungen().Export.Typ;
    if (FFactory)
        return FFactory(typ);
    if (typ == ZielICAL)
        return std::make_unique<TICALExport>();
    if (typ == ZielExcel)
        return std::make_unique<TExcelExport>();
    return nullptr;
}

void TExportViewModel::Info(const QString& text) const
{
    if (FDoOnInfo)
        FDoOnInfo(text);
}

bool TExportViewModel::ExportCal(TExportParam param)
{
    FFehler.clear();
    FExportInterface = CreateExporter();
    if (!FExportInterface)
        return false;
    TCustomExport& exp = *FExportInterface;
    const int typ = Einstellungen().Export.Typ;
    try {
        std::unique_ptr<TUmlaufList> liste = TEinsatzplan::AlleEinsaetzeVonBis(FVondate, FBisdate + 1);
        exp.SetOnInfo(FDoOnInfo);
        if (liste->Count() > 0) {
            param.von = std::min(param.von, liste->ListeStart());
            param.bis = std::max(param.bis, liste->ListeEnde());
        }
        exp.SetParameter(param);
        Info(QStringLiteral("Connecting..."));
        if (!exp.Connect()) {
            Info(QStringLiteral("not Connected!!!"));
            FFehler = QStringLiteral("Keine Verbindung zum Kalender.");
            return false;
        }
        Info(QStringLiteral("Lösche alte Einträge..."));
        exp.Loeschen();
        Info(QStringLiteral("Alte Einträge gelöscht"));
        const bool nurLoeschen =
            Einstellungen().Export.NurLoesch && (typ == ZielOutlook || typ == ZielGoogle);
        if (!nurLoeschen) {
            Info(QStringLiteral("Transfer gestartet..."));
            GetCrews();
            try {
                ExportNow(*liste);
            } catch (...) {
                ResetCrews();
                throw;
            }
            ResetCrews();
            Info(QStringLiteral("Transfer abschliessen..."));
            exp.Save();
        }
        Info(QStringLiteral("Disconnect..."));
        exp.Disconnect();
    } catch (const std::exception& e) {
        FFehler = QStringLiteral("Der Export ist fehlgeschlagen: ") + QString::fromUtf8(e.what());
        Info(FFehler);
        return false;
    }
    if (auto* ical = dynamic_cast<TICALExport*>(&exp); ical && !ical->Fehler().isEmpty()) {
        FFehler = ical->Fehler();
        return false;
    }
    return true;
}

void TExportViewModel::ExportNow(TUmlaufList& list)
{
    for (TUmlObj* uml : *list.Items()) {
        if (!IsTypeExported(uml->Typ))
            continue;
        TExportItem item;
        item.typ = uml->Typ;
        item.SetLTStart(uml->Datum()->LTStart());
        item.SetLTEnde(uml->Datum()->LTEnde());
        item.UmlObj = uml;
        FExportInterface->ExportIt(item);
    }
    if (!IsTypeExported(etUnbenannt) || !DataPriv())
        return;
    for (TDateTime tag = DateOf(FVondate); tag <= DateOf(FBisdate); tag += 1) {
        if (!DataPriv()->IsGeburtstag(tag))
            continue;
        QString text = DataPriv()->GetGeburtstag(tag);
        while (!text.isEmpty()) {
            const QString zeile = SplitToken(text, QLatin1Char('\r'));
            if (zeile.isEmpty())
                continue;
            TExportItem item;
            item.typ = etUnbenannt;
            item.SetLTStart(tag);
            item.SetLTEnde(tag + 1439.0 / 1440.0);
            item.asubject = zeile;
            FExportInterface->ExportIt(item);
        }
    }
}

void TExportViewModel::GetCrews()
{
    TDataCrew* crew = DataCrew();
    if (!crew)
        return;
    crew->GetPreloadRange(FSavedSD, FSavedED);
    FCrewsGeladen = true;
    const QDate von = ToQDate(FVondate - 6);
    const QDate bis = ToQDate(FBisdate + 6).addMonths(1);
    crew->PreloadCrewlisten(FromQDate(QDate(von.year(), von.month(), 1)), FromQDate(QDate(bis.year(), bis.month(), 1)));
}

void TExportViewModel::ResetCrews()
{
    if (!FCrewsGeladen)
        return;
    FCrewsGeladen = false;
    if (TDataCrew* crew = DataCrew())
        crew->PreloadCrewlisten(FSavedSD, FSavedED);
    FSavedSD = 0;
    FSavedED = 0;
}
