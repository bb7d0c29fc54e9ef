#include "ui/Mainform.h"

#include "core/Aktuell.h"
#include "core/DialogService.h"
#include "core/Einstellungsdatei.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "import/BCRLPDFEinlesen.h"
#include "import/IcalImport.h"
#include "import/ImpBlz68.h"
#include "import/NetLinePDF.h"
#include "model/FlugbuchService.h"
#include "ui/Flugbuchframe.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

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
    resize(1024, 700);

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

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(1000);
    connect(m_startTimer, &QTimer::timeout, this, &TMainform::OnStartTimer);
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
    const int showCmd = isMaximized() ? 3 : 1;
    SaveMainFormPos(normalGeometry(), 0, showCmd);
    SpeicherEinstellungen();
    QMainWindow::closeEvent(event);
}

void TMainform::EinlesenDateien(const QString& aTitel, const QStringList& aFiles,
                                const std::function<void(const QString&)>& aRoutine)
{
    if (aFiles.isEmpty())
        return;
    auto* vm = new TProgressViewModel;
    std::shared_ptr<IMyViewOf<TProgressViewModel>> view;
    std::unique_ptr<TProgressViewModel> own;
    if (FindViewClass(QStringLiteral("ProgressView")))
        view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
    else
        own.reset(vm);
    vm->SetTitel(aTitel);
    vm->SetMax(int(aFiles.size()));
    vm->SetVisible(true);
    for (const QString& file : aFiles) {
        aRoutine(file);
        vm->SetDetail(QFileInfo(file).fileName());
        vm->SetPposition(vm->Pposition() + 1);
    }
    vm->SetVisible(false);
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
