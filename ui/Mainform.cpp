#include "ui/Mainform.h"

#include "core/Aktuell.h"
#include "core/DialogService.h"
#include "core/Einstellungsdatei.h"
#include "core/Pfade.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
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
#include "ui/Flugbuchframe.h"

#include <QCloseEvent>
#include <QDir>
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

void TMainform::EinlesenDateien(const QString& pfad, const QString& filter, const QString& titel,
                                const std::function<void(const QString&)>& import)
{
    const QStringList files = TDialogService::OpenDialog(pfad, filter);
    try {
        if (!files.isEmpty()) {
            auto* vm = new TProgressViewModel;
            std::shared_ptr<IMyViewOf<TProgressViewModel>> view;
            std::unique_ptr<TProgressViewModel> own;
            if (FindViewClass(QStringLiteral("ProgressView")))
                view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
            else
                own.reset(vm);
            vm->SetTitel(titel);
            vm->SetMax(int(files.size()));
            vm->SetVisible(true);
            for (const QString& file : files) {
                import(file);
                vm->SetDetail(QFileInfo(file).fileName());
                vm->SetPposition(vm->Pposition() + 1);
            }
            vm->SetVisible(false);
        }
        TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), titel);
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
