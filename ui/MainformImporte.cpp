// The main window's import commands: the menus built from the list of
// importers (ui/Importregister.h) and the handlers of the commands the main
// window runs itself. A command of the list without a handler here runs
// through the main view model.

#include "ui/Mainform.h"

#include "core/DialogService.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "import/BCRLPDFEinlesen.h"
#include "import/BDFL.h"
#include "import/BuchungImport.h"
#include "import/Einlesen.h"
#include "import/IcalImport.h"
#include "import/ImpAPIDutyplan.h"
#include "import/ImpBlz68.h"
#include "import/ImpCSV.h"
#include "import/ImpOFFBlock.h"
#include "import/ImpTxt.h"
#include "import/LLEGImport.h"
#include "import/NetLinePDF.h"
#include "model/FlugbuchService.h"
#include "online/SeitenImport.h"
#include "ui/FormImport.h"
#include "ui/FormXLSImport.h"
#include "ui/Importregister.h"
#include "ui/MainViewModel.h"
#include "ui/Profilframe.h"

#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QMenu>

#include <functional>

namespace {

// Hands each file to its import under the main view model's progress view.
void MitFortschritt(const QString& titel, const QStringList& files, const std::function<void(const QString&)>& je)
{
    TMainViewModel::EinlesenDateien(titel, files, [&je](const QString& file) {
        je(file);
        return QString();
    });
}

// "n von m Dateien übernommen." and, one a line, what went wrong.
QString Zusammenfassung(int uebernommen, int dateien, const QStringList& nicht)
{
    QString text = QStringLiteral("%1 von %2 Dateien übernommen.").arg(uebernommen).arg(dateien);
    if (!nicht.isEmpty())
        text += QLatin1Char('\n') + nicht.join(QLatin1Char('\n'));
    return text;
}

}   // namespace

// ---------------------------------------------------------------- imports

void TMainform::EinlesenDateien(const QString& aTitel, const QStringList& aFiles,
                                const std::function<void(const QString&)>& aRoutine)
{
    if (!aFiles.isEmpty())
        MitFortschritt(aTitel, aFiles, aRoutine);
}

void TMainform::EinlesenDienstplan(const QString& aFile)
{
    if (IsPDF(aFile))
        ZeigeMeldungen(LiesNetLinePDF(aFile));
    else
        ZeigeMeldungen(LiesIcalFile(aFile));
}

void TMainform::EinlesenICAL()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Bdfl, QStringLiteral("ICAL Datei|*.ics"));
    try {
        EinlesenDateien(QStringLiteral("Netline ICAL Einlesen"), files, &TMainform::EinlesenDienstplan);
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("ICAL Import"));
    }
}

void TMainform::EinlesenDutyplaene()
{
    const QStringList files =
        TDialogService::OpenDialog(Pfade().Bdfl, QStringLiteral("Dutyplan|dutyplan*.json;dutyplan*.html"));
    if (files.isEmpty())
        return;
    QStringList nicht;
    try {
        // Each roster is merged and its rotations rebuilt by its import; a
        // crew-API file that cannot be read is named as it is read.
        MitFortschritt(QStringLiteral("Dutyplan einlesen"), files, [&](const QString& f) {
            if (f.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
                TImportErgebnis e;
                LiesAPIDutyplanFile(f, e);
                ZeigeMeldungen(e);
                return;
            }
            nicht << ImportDutyplanSeite(f).Texte();
        });
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        nicht << e.Message();
    }
    QString text = QStringLiteral("Dutyplan einlesen");
    if (!nicht.isEmpty())
        text += QLatin1Char('\n') + nicht.join(QLatin1Char('\n'));
    TDialogService::Meldung(text, QStringLiteral("Import"));
}

void TMainform::EinlesenDatenblaetter()
{
    SeitenEinlesen(QStringLiteral("Datenblatt einlesen"), Pfade().Bdfl, QStringLiteral("Datenblatt|BCDM*.htm*"),
                   &ImportDatenblattSeite);
}

void TMainform::EinlesenDelay()
{
    SeitenEinlesen(QStringLiteral("Delay einlesen"), Pfade().Delay, QStringLiteral("Delay|Delay*.htm"),
                   &ImportDelaySeite);
}

void TMainform::EinlesenLOA()
{
    SeitenEinlesen(QStringLiteral("LOA Einlesen"), Pfade().LOA, QStringLiteral("LOA|loa*.htm"), &ImportLOASeite);
}

void TMainform::SeitenEinlesen(const QString& titel, const QString& ordner, const QString& filter,
                               TImportErgebnis (*import)(const QString&))
{
    const QStringList files = TDialogService::OpenDialog(ordner, filter);
    if (files.isEmpty())
        return;
    int uebernommen = 0;
    QStringList nicht;
    MitFortschritt(titel, files, [&](const QString& f) {
        const TImportErgebnis e = import(f);
        uebernommen += e.Uebernommen;
        nicht << e.Texte();
    });
    try {
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        nicht << e.Message();
    }
    TDialogService::Meldung(Zusammenfassung(uebernommen, int(files.size()), nicht), titel);
}

void TMainform::EinlesenLLEG()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().LLEG, QStringLiteral("LLEG|LLEG*.txt;LLEG*.json"));
    if (files.isEmpty())
        return;
    int uebernommen = 0;
    QStringList nicht;
    try {
        MitFortschritt(QStringLiteral("LLEG Einlesen"), files, [&](const QString& f) {
            const TImportErgebnis e = ImportLLEGFile(f);
            uebernommen += e.Uebernommen;
            nicht << e.Texte();
        });
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        nicht << e.Message();
    }
    if (!nicht.isEmpty())
        TDialogService::Meldung(Zusammenfassung(uebernommen, int(files.size()), nicht), QStringLiteral("LLEG Einlesen"));
}

void TMainform::EinlesenBuchung()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Buchung, QStringLiteral("Buchung|buch*.txt"));
    if (files.isEmpty())
        return;
    int uebernommen = 0;
    QStringList nicht;
    MitFortschritt(QStringLiteral("Buchung einlesen"), files, [&](const QString& f) {
        try {
            const TImportErgebnis e = ::EinlesenBuchung(f);
            uebernommen += e.Uebernommen;
            nicht << e.Texte();
        } catch (const EQuarnException& e) {
            nicht << e.Message();
        }
    });
    try {
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        nicht << e.Message();
    }
    TDialogService::Meldung(Zusammenfassung(uebernommen, int(files.size()), nicht), QStringLiteral("Buchung einlesen"));
}

void TMainform::EinlesenNetLine()
{
    const QStringList files =
        TDialogService::OpenDialog(Pfade().Programm, QStringLiteral("Netline PDF|*.pdf|ICAL|*.ics"));
    try {
        EinlesenDateien(QStringLiteral("Netline (PDF) Einlesen"), files, &TMainform::EinlesenDienstplan);
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Dienstplan"));
    }
}

void TMainform::EinlesenCrewListenPDF()
{
    const QString titel = QStringLiteral("Crewliste einlesen");
    const QStringList files = TDialogService::OpenDialog(Pfade().Crew, QStringLiteral("Crewliste PDF|*.pdf"));
    try {
        EinlesenDateien(titel, files, [](const QString& file) {
            TImportErgebnis e;
            LiesBCRLPDF(file, false, e);
            ZeigeMeldungen(e);
        });
        TDialogService::Meldung(QStringLiteral("Fertig"), titel);
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), titel);
    }
}

void TMainform::EinlesenDateien(const QString& pfad, const QString& filter, const QString& titel,
                                const std::function<void(const QString&)>& import)
{
    const QStringList files = TDialogService::OpenDialog(pfad, filter);
    try {
        EinlesenDateien(titel, files, import);
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), titel);
    }
}

void TMainform::EinlesenBLZ68()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Programm, QStringLiteral("BLZ68|BLZ*.pdf"));
    try {
        EinlesenDateien(QStringLiteral("Datenblatt einlesen"), files,
                        [](const QString& f) { ZeigeMeldungen(LiesBLZ68PDF(f)); });
        TDialogService::Meldung(QStringLiteral("Fertig"), QStringLiteral("BLZ68 einlesen"));
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("BLZ68 einlesen"));
    }
}

void TMainform::EinlesenBDFL()
{
    EinlesenDateien(Pfade().Bdfl, QStringLiteral("BDFL Datei|*.txt"), QStringLiteral("BDFL Import"),
                    [](const QString& f) { ZeigeMeldungen(LiesBDFLFile(f)); });
}

void TMainform::EinlesenText()
{
    EinlesenDateien(Pfade().Programm, QStringLiteral("Textdatei|*.txt"), QStringLiteral("Import"),
                    [](const QString& f) { ZeigeMeldungen(TImpTxt::CreateIt()->Einlesen(f)); });
}

void TMainform::EinlesenOFFBlock()
{
    EinlesenDateien(Pfade().Programm, QStringLiteral("OFF-Block Datei|*.txt"), QStringLiteral("Import"),
                    [](const QString& f) { ZeigeMeldungen(TImpOFFBlock::CreateIt()->Einlesen(f)); });
}

void TMainform::EinlesenCSV()
{
    EinlesenDateien(Pfade().Programm, QStringLiteral("CSV Datei|*.csv"), QStringLiteral("Import"),
                    [](const QString& f) { ZeigeMeldungen(TImpCSV::CreateIt()->Einlesen(f)); });
}

void TMainform::EinlesenCrewlisten()
{
    EinlesenDateien(Pfade().Crew, QStringLiteral("Crewliste|*.txt"), QStringLiteral("Crewliste"), [](const QString& f) {
        const QString name = QFileInfo(f).fileName();
        ZeigeMeldungen(name.contains(QLatin1String("SIM"), Qt::CaseInsensitive) ? EinlesenSimCrewliste(f)
                                                                                : EinlesenCrewliste(f, true));
    });
}

void TMainform::ImportExterneDatenbanken()
{
    ZeigeFormImport(0);
}

void TMainform::ImportExterneDatenbankenAlle()
{
    ZeigeFormImport(1);
}

void TMainform::ZeigeFormImport(int filter)
{
    if (!m_formImport)
        m_formImport = new TFormImport(this);
    m_formImport->SetFilterIndex(filter);
    m_formImport->exec();
}

void TMainform::ImportExcel()
{
    if (!m_formXLSImport)
        m_formXLSImport = new TFormXLSImport(this);
    m_formXLSImport->exec();
}

void TMainform::ActSonstExecute()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Programm, QString());
    if (!files.isEmpty())
        TDialogService::Meldung(QStringLiteral("fertig"), QStringLiteral("Sonstiges einlesen"));
}

// ---------------------------------------------------------------- menus

std::function<void()> TMainform::ImportHandler(const QString& aName)
{
    using H = void (TMainform::*)();
    static const QHash<QString, H> eigene{
        {QStringLiteral("EinlesenICAL"), &TMainform::EinlesenICAL},
        {QStringLiteral("EinlesenNetLine"), &TMainform::EinlesenNetLine},
        {QStringLiteral("ImportExcel"), &TMainform::ImportExcel},
        {QStringLiteral("ActSonst"), &TMainform::ActSonstExecute},
        {QStringLiteral("ImportExterneDatenbankenAlle"), &TMainform::ImportExterneDatenbankenAlle},
        {QStringLiteral("ImportExterneDatenbanken"), &TMainform::ImportExterneDatenbanken},
        {QStringLiteral("EinlesenCrewListenPDF"), &TMainform::EinlesenCrewListenPDF},
        {QStringLiteral("EinlesenBDFL"), &TMainform::EinlesenBDFL},
        {QStringLiteral("EinlesenText"), &TMainform::EinlesenText},
        {QStringLiteral("EinlesenOFFBlock"), &TMainform::EinlesenOFFBlock},
        {QStringLiteral("EinlesenCSV"), &TMainform::EinlesenCSV},
        {QStringLiteral("EinlesenCrewlisten"), &TMainform::EinlesenCrewlisten},
        {QStringLiteral("EinlesenDutyplaene"), &TMainform::EinlesenDutyplaene},
        {QStringLiteral("EinlesenBuchung"), &TMainform::EinlesenBuchung},
        {QStringLiteral("EinlesenDelay"), &TMainform::EinlesenDelay},
        {QStringLiteral("EinlesenLLEG"), &TMainform::EinlesenLLEG},
        {QStringLiteral("EinlesenBLZ68"), &TMainform::EinlesenBLZ68},
        {QStringLiteral("EinlesenLOA"), &TMainform::EinlesenLOA},
    };
    // The data sheets change the profile's figures: its tab shows them anew.
    if (aName == QLatin1String("EinlesenDatenblaetter"))
        return [this] {
            EinlesenDatenblaetter();
            if (m_profil)
                m_profil->SetDaten();
        };
    if (const auto it = eigene.constFind(aName); it != eigene.constEnd())
        return [this, h = *it] { (this->*h)(); };
    if (FindImportBefehl(aName))
        return [this, aName] { m_main->Einlesen(aName); };
    return {};
}

void TMainform::ImportMenues(TImportMenue aMenue, QMenu* aZiel)
{
    for (const TImportMenueEintrag& e : ImportMenue()) {
        if (e.Menue != aMenue)
            continue;
        const QString name = QString::fromLatin1(e.Name);
        std::function<void()> handler = ImportHandler(name);
        const bool aktiv = bool(handler);
        QAction* a = Befehl(aZiel, QString::fromUtf8(e.Text), name, std::move(handler));
        if (!aktiv)
            a->setEnabled(false);
        if (e.Taste)
            a->setShortcut(QKeySequence(e.Taste));
    }
}
