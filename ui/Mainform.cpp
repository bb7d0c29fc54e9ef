#include "ui/Mainform.h"

#include "core/Aktuell.h"
#include "core/DetailMessage.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/DialogService.h"
#include "core/Einstellungsdatei.h"
#include "core/Pfade.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "import/IcalImport.h"
#include "model/FlugbuchService.h"
#include "reports/DruckUmlaufViewModel.h"
#include "ui/EinsatzPlanViewModel.h"
#include "ui/Flugbuchframe.h"
#include "ui/FrameEinsatzplan.h"

#include <QCloseEvent>
#include <QCursor>
#include <QToolTip>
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
    ErzeugeEinsatzplan();
    resize(1024, 700);

    // Until the main window gets its full menu, the roster import is reached here.
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei"));
    QAction* ical = datei->addAction(QStringLiteral("Import ICAL..."));
    ical->setObjectName(QStringLiteral("EinlesenICAL"));
    connect(ical, &QAction::triggered, this, &TMainform::EinlesenICAL);

    // The roster chart's menu: print a rotation; the detail tab and the
    // layover window are not part of the program yet.
    auto& bus = TMyMessageManager::Instance();
    m_subDruck = bus.SubscribeToMessage<TDruckMessage>([this](const QObject*, TDruckMessage& m) {
        DruckUmlauf(m.Zodavi());
    });
    m_subDetail = bus.SubscribeToMessage<TDetailMessage>([](const QObject*, TDetailMessage&) {
        TDialogService::Meldung(QStringLiteral("Die Umlaufdetails sind noch nicht verfügbar."),
                                QStringLiteral("Detail"));
    });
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
