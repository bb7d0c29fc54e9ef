#include "ui/Mainform.h"

#include "Framework/SkinManager.h"
#include "core/Aktuell.h"
#include "core/DetailMessage.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Einstellungen.h"
#include "core/DialogService.h"
#include "core/Einstellungsdatei.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "import/BuchungImport.h"
#include "import/IcalImport.h"
#include "import/ImpAPIDutyplan.h"
#include "import/LLEGImport.h"
#include "import/BCRLPDFEinlesen.h"
#include "model/Checks.h"
#include "import/ImpBlz68.h"
#include "import/NetLinePDF.h"
#include "model/FlugbuchService.h"
#include "online/SeitenImport.h"
#include "model/MPG.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/Hinweis.h"
#include "import/BDFL.h"
#include "import/Einlesen.h"
#include "import/FremdFlugbuch.h"
#include "import/IcalImport.h"
#include "import/ImpCSV.h"
#include "import/ImpOFFBlock.h"
#include "import/ImpTxt.h"
#include "model/FlugbuchService.h"
#include "ui/FormImport.h"
#include "ui/FormXLSImport.h"
#include "model/UmlObj.h"
#include "reports/Fenster/ExportForm.h"
#include "reports/Fenster/FlAnalForm.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/Fenster/Flugbuchdruckform.h"
#include "reports/Fenster/Steuerform.h"
#include "ui/AirTypeForm.h"
#include "ui/CrewForm.h"
#include "ui/Detailframe.h"
#include "ui/FlugbuchOeffner.h"
#include "ui/Flugbuchframe.h"
#include "ui/Hinweisframe.h"
#include "ui/LOAirportFrame.h"

#include <QApplication>
#include <QVBoxLayout>
#include "reports/DruckUmlaufViewModel.h"
#include "ui/EinsatzPlanViewModel.h"
#include "ui/Flugbuchframe.h"
#include "ui/FrameEinsatzplan.h"
#include "ui/BLZ68Form.h"
#include "ui/Delayframe.h"
#include "ui/ListForm.h"
#include "ui/Flugbuchframe.h"
#include "ui/FormTipDay.h"
#include "ui/MainViewModel.h"
#include "ui/Profilframe.h"
#include "ui/Spesenframe.h"
#include "ui/WUKForm.h"

#include <QCloseEvent>
#include <QCursor>
#include <QToolTip>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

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

TMainform::TMainform(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quarnlog"));
    setObjectName(QStringLiteral("Mainform"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    setCentralWidget(m_tabs);
    // A write whose rebuild never ran (the program was ended between the
    // two) left its day stored: the rotations are brought up to date before
    // anything shows them.
    NeuaufbauNachholen();
    m_flugbuch = new TFlugbuchframe(m_tabs);
    m_tabs->addTab(m_flugbuch, QStringLiteral("Flugbuch"));
    m_flugbuch->Flugbucheinlesen();
    ErzeugeEinsatzplan();
    resize(1024, 700);
    TabsAnlegen();
    connect(m_tabs, &QTabWidget::currentChanged, this, &TMainform::PagecontrolChange);

    // Until the main window gets its full menu, the imports are reached here.
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei"));
    auto eintrag = [this, datei](const QString& text, const char* name, void (TMainform::*befehl)()) {
        QAction* a = datei->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, befehl);
        return a;
    };
    eintrag(QStringLiteral("Import ICAL..."), "EinlesenICAL", &TMainform::EinlesenICAL);
    eintrag(QStringLiteral("Condor/CIB/CLH/GWI/LHI/AeroLogic PDF-Pläne einlesen"), "EinlesenNetLine",
            &TMainform::EinlesenNetLine)
        ->setShortcut(QKeySequence(Qt::Key_F5));
    eintrag(QStringLiteral("Crewlisten (PDF) einlesen"), "EinlesenCrewListenPDF", &TMainform::EinlesenCrewListenPDF);
    eintrag(QStringLiteral("BLZ68 einlesen"), "EinlesenBLZ68", &TMainform::EinlesenBLZ68);
    eintrag(QStringLiteral("Dutyplan Einlesen"), "EinlesenDutyplaene", &TMainform::EinlesenDutyplaene);
    eintrag(QStringLiteral("LLEG einlesen"), "EinlesenLLEG", &TMainform::EinlesenLLEG);
    eintrag(QStringLiteral("Buchungen einlesen"), "EinlesenBuchung", &TMainform::EinlesenBuchung);
    eintrag(QStringLiteral("Datenblatt einlesen"), "EinlesenDatenblaetter", &TMainform::EinlesenDatenblaetter);
    eintrag(QStringLiteral("Delays einlesen"), "EinlesenDelay", &TMainform::EinlesenDelay);
    eintrag(QStringLiteral("ListOfAirport einlesen"), "EinlesenLOA", &TMainform::EinlesenLOA);
    struct TEintrag {
        const char* text;
        const char* name;
        void (TMainform::*slot)();
    };
    for (const TEintrag& e : {TEintrag{"Import BDFL...", "EinlesenBDFL", &TMainform::EinlesenBDFL},
                              TEintrag{"Import Textdatei...", "EinlesenText", &TMainform::EinlesenText},
                              TEintrag{"Import OFF-Block...", "EinlesenOFFBlock", &TMainform::EinlesenOFFBlock},
                              TEintrag{"Import CSV...", "EinlesenCSV", &TMainform::EinlesenCSV},
                              TEintrag{"Crewliste einlesen...", "EinlesenCrewlisten", &TMainform::EinlesenCrewlisten},
                              TEintrag{"Import externe Datenbanken...", "ImportExterneDatenbanken",
                                       &TMainform::ImportExterneDatenbanken},
                              TEintrag{"Import externe Datenbanken (alle Dateien)...", "ImportExterneDatenbankenAlle",
                                       &TMainform::ImportExterneDatenbankenAlle},
                              TEintrag{"Exceldatei (*.xls; *.cvs)", "ImportExcel", &TMainform::ImportExcel},
                              TEintrag{"Flugbuch als Text exportieren", "ExportFlugbuchText",
                                       &TMainform::ExportFlugbuchText}}) {
        QAction* a = datei->addAction(QString::fromUtf8(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        connect(a, &QAction::triggered, this, e.slot);
    }

    // The windows the logbook grid opens.
    FlugbuchOeffner().Crew = [](const TCrewOeffnen& c) {
        return ShowCrewView(c.Owner, c.Flug, c.NachFlug, c.Flug ? c.Flug->CrewListe() : nullptr);
    };
    FlugbuchOeffner().FlugAnalyse = [](TFlugbuchitem* aFlug, QWidget* aOwner) { ShowFlugAnalyse(aOwner, aFlug); };
    FlugbuchOeffner().MusterAnlegen = [](const QString& aMuster, QWidget* aOwner) { ShowAirTypeForm(aMuster, aOwner); };

    // The roster chart's menu: print a rotation; the layover window is
    // not part of the program yet.
    auto& bus = TMyMessageManager::Instance();
    m_subDruck = bus.SubscribeToMessage<TDruckMessage>([this](const QObject*, TDruckMessage& m) {
        DruckUmlauf(m.Zodavi());
    });
    // The detail tab is made when the first rotation is to be shown.
    m_subDetail = bus.SubscribeToMessage<TDetailMessage>(
        [this](const QObject*, TDetailMessage& m) { ZeigeDetail(m.Zodavi()); });
    m_subLayover = bus.SubscribeToMessage<TLayoverMessage>([](const QObject*, TLayoverMessage& m) {
        if (m.State() == TLayoverState::ly_Show && !FindViewClass(QStringLiteral("LayoverView")))
            TDialogService::Meldung(QStringLiteral("Die Layoverinformation ist noch nicht verfügbar."),
                                    QStringLiteral("Layover"));
    });

    // A hint asked for by a view (the roster chart's birthdays of a day).
    m_subHint = bus.SubscribeToMessage<THintMessage>([](const QObject*, THintMessage& m) {
        if (m.HideHint())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), m.Hint(), qobject_cast<QWidget*>(m.Control()));
    });
    m_main = new TMainViewModel(this);
    BefehlsMenues();
    // The skin chosen in the settings; an unknown or empty name keeps Qt's own look.
    TSkinManager::Anwenden(Einstellungen().Einstell.Skin);

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(1000);
    connect(m_startTimer, &QTimer::timeout, this, &TMainform::OnStartTimer);
}

TMainform::~TMainform()
{
    auto& bus = TMyMessageManager::Instance();
    bus.Unsubscribe<TDruckMessage>(m_subDruck);
    bus.Unsubscribe<TDetailMessage>(m_subDetail);
    bus.Unsubscribe<TLayoverMessage>(m_subLayover);
    bus.Unsubscribe<THintMessage>(m_subHint);
    bus.Unsubscribe<TLOAShowMessage>(m_idLOAShow);
}

void TMainform::DruckUmlauf(TUmlObj* aUml)
{
    try {
        auto* vm = new TDruckUmlaufViewModel;
        if (aUml)
            vm->UmlaufWaehlen(*aUml);
        auto view = CreateView<TDruckUmlaufViewModel>(QStringLiteral("UmlaufDruck"), nullptr, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Zodavi drucken"));
    }
}

void TMainform::ErzeugeEinsatzplan()
{
    auto* seite = new QWidget(m_tabs);
    seite->setObjectName(QStringLiteral("EinsatzplanSeite"));
    m_tabs->addTab(seite, QStringLiteral("Einsatzplan"));
    try {
        auto* frame = CreateFrameView<TEinsatzPlanViewModel>(QStringLiteral("EinsatzPlanFrame"), seite,
                                                             new TEinsatzPlanViewModel, true);
        m_einsatzplan = dynamic_cast<TFrameEinsatzplan*>(frame);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Einsatzplan"));
    }
}

void TMainform::ZeigeDetail(TUmlObj* aUml)
{
    if (!m_detail) {
        m_detail = new TDetailframe(m_tabs);
        m_tabs->addTab(m_detail, QStringLiteral("Detail"));
    }
    m_detail->setUmlObj(aUml);
    m_tabs->setCurrentWidget(m_detail);
}

void TMainform::NeuaufbauNachholen()
{
    try {
        if (TFlugbuchService::OffenerNeuaufbau() > 0)
            TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Einsätze"));
    }
}

void TMainform::RestorePlacement()
{
    const TMainFormPos pos = LoadMainFormPos();
    if (pos.HasRect && pos.Rect.width() > 0 && pos.Rect.height() > 0) {
        // Keep the window reachable when the stored place lies off every screen.
        bool visible = false;
        for (const QScreen* s : QGuiApplication::screens())
            visible = visible || s->availableGeometry().intersects(pos.Rect);
        if (visible)
            setGeometry(pos.Rect);
        else
            resize(pos.Rect.size());
    }
    if (pos.ShowCmd == 3)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainform::showEvent(QShowEvent* event)
{
    if (!m_placementRestored) {
        m_placementRestored = true;
        RestorePlacement();
        m_startTimer->start();
    }
    QMainWindow::showEvent(event);
}

void TMainform::OnStartTimer()
{
    if (m_startbild) {
        m_startbild->close();
        m_startbild->deleteLater();
        m_startbild = nullptr;
    }
}

void TMainform::BringToFront()
{
    if (isMinimized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TMainform::closeEvent(QCloseEvent* event)
{
    // Unsaved logbook edits are asked for before the window goes.
    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(this, Aktuell().AktDay());
    if (Clock::Date() - Einstellungen().Speichern.Datum > 7)
        ActSichernExecute();
    const int showCmd = isMaximized() ? 3 : 1;
    SaveMainFormPos(normalGeometry(), 0, showCmd);
    SpeicherEinstellungen();
    QMainWindow::closeEvent(event);
}

void TMainform::EinlesenDateien(const QString& aTitel, const QStringList& aFiles,
                                const std::function<void(const QString&)>& aRoutine)
{
    if (!aFiles.isEmpty())
        MitFortschritt(aTitel, aFiles, aRoutine);
}

void TMainform::EinlesenDienstplan(const QString& aFile)
{
    if (IsPDF(aFile))
        ImportNetLinePDF(aFile);
    else
        ImportIcalFile(aFile);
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
        // crew-API file that cannot be read has been named by its import.
        MitFortschritt(QStringLiteral("Dutyplan einlesen"), files, [&](const QString& f) {
            if (f.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
                ImportAPIDutyplanFile(f);
                return;
            }
            const TSeitenImportErgebnis e = ImportDutyplanSeite(f);
            if (!e.Gespeichert && !e.Meldung.isEmpty())
                nicht << e.Meldung;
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
                               TSeitenImportErgebnis (*import)(const QString&))
{
    const QStringList files = TDialogService::OpenDialog(ordner, filter);
    if (files.isEmpty())
        return;
    int uebernommen = 0;
    QStringList nicht;
    MitFortschritt(titel, files, [&](const QString& f) {
        const TSeitenImportErgebnis e = import(f);
        if (e.Gespeichert)
            ++uebernommen;
        else if (!e.Meldung.isEmpty())
            nicht << e.Meldung;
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
            const TLLEGImportErgebnis e = ImportLLEGFile(f);
            if (e.Gespeichert)
                ++uebernommen;
            else
                nicht << e.Meldung;
            for (const QString& h : e.Hinweise)
                nicht << QFileInfo(f).fileName() + QStringLiteral(", ") + h;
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
            if (::EinlesenBuchung(f))
                ++uebernommen;
            else
                nicht << QFileInfo(f).fileName() + QStringLiteral(": keine Buchungszahlen übernommen.");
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

// ---- the airport and notices tabs, the checks at creation and the tab change

void TMainform::TabsAnlegen()
{
    m_tabAirport = new QWidget(m_tabs);
    m_tabAirport->setObjectName(QStringLiteral("TabAirport"));
    m_tabs->addTab(m_tabAirport, QStringLiteral("Airport-Liste"));
    m_idLOAShow = TMyMessageManager::Instance().SubscribeToMessage<TLOAShowMessage>(
        [this](const QObject*, TLOAShowMessage& m) {
            ActAirpListExecute();
            if (m_loaFrame)
                m_loaFrame->FocusIATAAirport(m.ICAO());
        });
    m_tabHinweis = new QWidget(m_tabs);
    m_tabHinweis->setObjectName(QStringLiteral("Tabhinweis"));
    m_tabs->addTab(m_tabHinweis, QStringLiteral("Hinweis"));
    // The view model subscribes to the check messages, so it exists before they are sent.
    m_hinweisframe = dynamic_cast<THinweisframe*>(
        CreateFrameView<THinweisViewModel>(QStringLiteral("HinweisFrame"), m_tabHinweis, new THinweisViewModel, true));
    m_tabs->setCurrentWidget(m_flugbuch);
    // The request deadlines of the notices come from the deadline table.
    TChecks::SetRequestQuelle([](TDateTime monat) -> std::optional<TRequestTermine> {
        if (!MPG().GetRequesttermine(monat))
            return std::nullopt;
        return TRequestTermine{MPG().ReqMonth(), MPG().Streichschlusstext(), MPG().Fixpunkt(), MPG().Requestschluss()};
    });
    try {
        auto& bus = TMyMessageManager::Instance();
        for (TCheckTyp typ : {TCheckTyp::Termine, TCheckTyp::Landung, TCheckTyp::Geburtstag, TCheckTyp::Tailsign,
                              TCheckTyp::Einsatz})
            bus.Send<TCheckMessage>(this, typ);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Hinweise"));
    }
    if (m_tabs->currentWidget() == m_flugbuch && HinweisListe().Count() > 0 && Einstellungen().Einstell.Hinweis)
        ActHinweisExecute();
}

void TMainform::ActHinweisExecute()
{
    if (m_hinweisframe)
        m_hinweisframe->SetHinweise(HinweisListe());
    if (m_tabs->currentWidget() != m_tabHinweis)
        m_tabs->setCurrentWidget(m_tabHinweis);
}

void TMainform::ActAirpListExecute()
{
    if (m_tabs->currentWidget() != m_tabAirport)
        m_tabs->setCurrentWidget(m_tabAirport);   // runs the page change
    else
        PagecontrolChange();
}

void TMainform::PagecontrolChange()
{
    if (m_tabHinweis && m_tabs->currentWidget() == m_tabHinweis && m_hinweisframe)
        m_hinweisframe->SetHinweise(HinweisListe());
    if (m_tabAirport && m_tabs->currentWidget() == m_tabAirport) {
        if (!m_loaFrame) {
            m_loaFrame = new TLOAirportFrame(m_tabAirport);
            auto* layout = new QVBoxLayout(m_tabAirport);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_loaFrame);
        }
        m_loaFrame->FrameEnter();
    }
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
        EinlesenDateien(titel, files, [](const QString& file) { ImportBCRLPDF(file, false); });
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
        EinlesenDateien(QStringLiteral("Datenblatt einlesen"), files, &ImportBLZ68PDF);
        TDialogService::Meldung(QStringLiteral("Fertig"), QStringLiteral("BLZ68 einlesen"));
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("BLZ68 einlesen"));
    }
}

void TMainform::EinlesenBDFL()
{
    EinlesenDateien(Pfade().Bdfl, QStringLiteral("BDFL Datei|*.txt"), QStringLiteral("BDFL Import"),
                    [](const QString& f) { ImportBDFLFile(f); });
}

void TMainform::EinlesenText()
{
    EinlesenDateien(Pfade().Programm, QStringLiteral("Textdatei|*.txt"), QStringLiteral("Import"),
                    [](const QString& f) { TImpTxt::CreateIt()->Import(f); });
}

void TMainform::EinlesenOFFBlock()
{
    EinlesenDateien(Pfade().Programm, QStringLiteral("OFF-Block Datei|*.txt"), QStringLiteral("Import"),
                    [](const QString& f) { TImpOFFBlock::CreateIt()->Import(f); });
}

void TMainform::EinlesenCSV()
{
    EinlesenDateien(Pfade().Programm, QStringLiteral("CSV Datei|*.csv"), QStringLiteral("Import"),
                    [](const QString& f) { TImpCSV::CreateIt()->Import(f); });
}

void TMainform::EinlesenCrewlisten()
{
    EinlesenDateien(Pfade().Crew, QStringLiteral("Crewliste|*.txt"), QStringLiteral("Crewliste"), [](const QString& f) {
        const QString name = QFileInfo(f).fileName();
        const bool ok = name.contains(QLatin1String("SIM"), Qt::CaseInsensitive) ? EinlesenSimCrewliste(f)
                                                                                 : EinlesenCrewliste(f, true);
        if (!ok)
            TDialogService::Meldung(QStringLiteral("Aus %1 wurde keine Crew übernommen.").arg(name),
                                    QStringLiteral("Crewliste"));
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

void TMainform::ExportFlugbuchText()
{
    const QString file = QDir(Pfade().Programm).filePath(QStringLiteral("Flugbuch.txt"));
    QString fehler;
    if (ExportFlugdatText(file, &fehler))
        TDialogService::Meldung(QStringLiteral("Das Flugbuch wurde nach %1 geschrieben.").arg(file),
                                QStringLiteral("Export"));
    else
        TDialogService::Meldung(fehler, QStringLiteral("Export"));
}

void TMainform::BefehlsMenues()
{
    auto eintrag = [this](QMenu* menu, const QString& text, const char* name, auto befehl) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, befehl);
        return a;
    };
    QMenu* datei = menuBar()->findChild<QMenu*>(QStringLiteral("Datei"));
    QMenu* importe = datei->addMenu(QStringLiteral("Weitere Importe"));
    importe->setObjectName(QStringLiteral("WeitereImporte"));
    for (const TImportBefehl& b : ImportBefehle()) {
        const QString name = QString::fromLatin1(b.Name);
        // The commands above keep their own entries.
        if (findChild<QAction*>(name))
            continue;
        eintrag(importe, b.Titel, b.Name, [this, name] { m_main->Einlesen(name); });
    }
    QMenu* export_ = datei->addMenu(QStringLiteral("Export"));
    export_->setObjectName(QStringLiteral("Export"));
    // Each entry opens the window "Export nach..." with its kind chosen.
    const struct {
        const char* text;
        int typ;
    } exporte[] = {{"Flugbuch nach Outlook exportieren...", 0}, {"Flugbuch in den Google Kalender exportieren...", 2},
                   {"Flugbuch nach Microsoft Live exportieren...", 6}, {"Flugbuch nach ICLOUD exportieren...", 5},
                   {"Flugbuch als ICalendar exportieren...", 1}, {"Flugbuch nach Excel exportieren...", 3}};
    for (const auto& e : exporte)
        export_->addAction(QString::fromUtf8(e.text), this, [this, typ = e.typ] { ShowExportView(this, typ); });
    eintrag(datei, QStringLiteral("Flugbuch drucken..."), "ActFlugbuchDruck", [this] { ShowFlugbuchDruck(this); });
    eintrag(datei, QStringLiteral("Steuerberechnung..."), "ActSteuer", [this] { ShowSteuerberechnung(this); });
    datei->addSeparator();
    eintrag(datei, QStringLiteral("Flugbuch sichern"), "ActSichern", [this] { ActSichernExecute(); });
    eintrag(datei, QStringLiteral("Flugbuch wiederherstellen"), "ActRestore", [this] { ActRestoreExecute(); });
    eintrag(datei, QStringLiteral("Zodavi drucken..."), "UmlaufDruck", [this] { DruckUmlauf(nullptr); });
    eintrag(datei, QStringLiteral("Flugbuch prüfen"), "FlugbuchPruefen", [this] { m_main->FlugbuchPruefen(); });
    eintrag(datei, QStringLiteral("Version History..."), "ShowHistory", [this] { m_main->ShowHistory(); });

    QMenu* eintraege = menuBar()->addMenu(QStringLiteral("Eintrag"));
    eintrag(eintraege, QStringLiteral("Urlaub / Termine..."), "ShowAddEvent", [this] { m_main->ShowAddEvent(0); });
    eintrag(eintraege, QStringLiteral("Geburtstage..."), "ShowAddBirthday", [this] { m_main->ShowAddEvent(8); });
    eintrag(eintraege, QStringLiteral("Spesenkonto"), "ZeigeSpesen", [this] { ZeigeSpesen(); });
    eintrag(eintraege, QStringLiteral("Profil"), "ZeigeProfil", [this] { ZeigeProfil(); });

    QMenu* einstellungen = menuBar()->addMenu(QStringLiteral("Einstellungen"));
    eintrag(einstellungen, QStringLiteral("CRA-Verbindung"), "EinstellungCRA", [this] { m_main->Einstellung(0); });
    eintrag(einstellungen, QStringLiteral("Programm"), "EinstellungProgramm", [this] { m_main->Einstellung(1); });
    eintrag(einstellungen, QStringLiteral("Farbe/Layout"), "EinstellungFarben", [this] { m_main->Einstellung(2); });

    QMenu* airport = menuBar()->addMenu(QStringLiteral("Airport"));
    eintrag(airport, QStringLiteral("Layover-Info"), "ShowNextLayover", [this] { m_main->ShowNextLayover(); });
    eintrag(airport, QStringLiteral("Airport-Liste"), "ActAirpList", [this] { ActAirpListExecute(); });

    QMenu* online = menuBar()->addMenu(QStringLiteral("Online"));
    eintrag(online, QStringLiteral("GO-Online CRA"), "ActOnline",
            [] { NochNichtVerfuegbar(QStringLiteral("Das Online-Fenster")); });

    QMenu* statistik = menuBar()->addMenu(QStringLiteral("Statistik"));
    eintrag(statistik, QStringLiteral("gesamt Flugstunden"), "ActStatistik", [this] { ShowFlugGesamt(this); });
    eintrag(statistik, QStringLiteral("Erde"), "ActGlobus", [] { NochNichtVerfuegbar(QStringLiteral("Der Globus")); });

    QMenu* extras = menuBar()->addMenu(QStringLiteral("Extras"));
    eintrag(extras, QStringLiteral("Währungsrechner"), "Waehrungsrechner", [this] {
        TWUKForm f(this);
        f.exec();
    });
    eintrag(extras, QStringLiteral("Delaycodes"), "Delaycodes", [this] {
        TListForm f(this);
        f.exec();
    });
    eintrag(extras, QStringLiteral("BLZ 68"), "BLZ68", [this] {
        TBLZ68Form f(this);
        f.exec();
    });
    eintrag(extras, QStringLiteral("Tipp des Tages"), "TippDesTages", [this] {
        TFormTipDay f(this);
        if (!f.TipList.isEmpty())
            f.exec();
    });
}

void TMainform::ZeigeSpesen()
{
    if (!m_spesen) {
        m_spesen = new TSpesenFrame(m_tabs);
        m_spesen->SetMainViewModel(m_main);
        m_tabs->addTab(m_spesen, QStringLiteral("Spesen"));
    }
    m_tabs->setCurrentWidget(m_spesen);
    m_spesen->CheckAktiv();
}

void TMainform::ZeigeProfil()
{
    try {
        if (!m_profil) {
            auto* vm = new TProfilViewModel;
            vm->SetMainViewModel(m_main);
            auto* seite = new QWidget(m_tabs);
            m_tabs->addTab(seite, QStringLiteral("Profil"));
            m_profil = dynamic_cast<TProfilframe*>(CreateFrameView<TProfilViewModel>(QStringLiteral("ProfilFrame"), seite, vm, true));
        }
        m_tabs->setCurrentWidget(m_profil->parentWidget());
        m_profil->SetDaten();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Profil"));
    }
}

void TMainform::NochNichtVerfuegbar(const QString& aWas)
{
    TDialogService::Meldung(aWas + QStringLiteral(" ist noch nicht verfügbar."), QStringLiteral("Quarnlog"));
}

void TMainform::ActSichernExecute()
{
    // Unsaved logbook edits go into the backup too.
    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(this, Aktuell().AktDay());
    if (!TDialogService::JaNein(QStringLiteral("Soll das Flugbuch gesichert werden ?"), QStringLiteral("Flugbuch sichern")))
        return;
    TEinstellungen& e = Einstellungen();
    if (e.Speichern.Pfad.isEmpty())
        e.Speichern.Pfad = Pfade().Backup;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_main->FlugbuchSichern(e.Speichern.Pfad);
    QApplication::restoreOverrideCursor();
}

void TMainform::ActRestoreExecute()
{
    const QString pfad = Einstellungen().Speichern.Pfad.isEmpty() ? Pfade().Backup : Einstellungen().Speichern.Pfad;
    const QStringList archiv = TDialogService::OpenDialog(pfad, QStringLiteral("Datenbank-Sicherung|Backup*.qv"));
    if (archiv.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_main->FlugbuchWiederherstellen(archiv.first());
    QApplication::restoreOverrideCursor();
}
