#include "ui/Mainform.h"

#include "core/Aktuell.h"
#include "core/DetailMessage.h"
#include "core/DialogService.h"
#include "core/Einstellungsdatei.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "import/IcalImport.h"
#include "model/FlugbuchService.h"
#include "model/UmlObj.h"
#include "ui/Detailframe.h"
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

    // Until the main window gets its full menu, the roster import is reached here.
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei"));
    QAction* ical = datei->addAction(QStringLiteral("Import ICAL..."));
    ical->setObjectName(QStringLiteral("EinlesenICAL"));
    connect(ical, &QAction::triggered, this, &TMainform::EinlesenICAL);

    // The detail tab is made when the first rotation is to be shown.
    m_detailAbo = TMyMessageManager::Instance().SubscribeToMessage<TDetailMessage>(
        [this](const QObject*, TDetailMessage& m) { ZeigeDetail(m.Zodavi()); });

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(1000);
    connect(m_startTimer, &QTimer::timeout, this, &TMainform::OnStartTimer);
}

TMainform::~TMainform()
{
    TMyMessageManager::Instance().Unsubscribe<TDetailMessage>(m_detailAbo);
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
    const int showCmd = isMaximized() ? 3 : 1;
    SaveMainFormPos(normalGeometry(), 0, showCmd);
    SpeicherEinstellungen();
    QMainWindow::closeEvent(event);
}

void TMainform::EinlesenICAL()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Bdfl, QStringLiteral("ICAL Datei|*.ics"));
    try {
        if (!files.isEmpty()) {
            auto* vm = new TProgressViewModel;
            std::shared_ptr<IMyViewOf<TProgressViewModel>> view;
            std::unique_ptr<TProgressViewModel> own;
            if (FindViewClass(QStringLiteral("ProgressView")))
                view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
            else
                own.reset(vm);
            vm->SetTitel(QStringLiteral("Netline ICAL Einlesen"));
            vm->SetMax(int(files.size()));
            vm->SetVisible(true);
            for (const QString& file : files) {
                ImportIcalFile(file);
                vm->SetDetail(QFileInfo(file).fileName());
                vm->SetPposition(vm->Pposition() + 1);
            }
            vm->SetVisible(false);
        }
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("ICAL Import"));
    }
}
