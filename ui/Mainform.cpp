#include "ui/Mainform.h"

#include "Framework/SkinManager.h"
#include "core/Aktuell.h"
#include "core/Einstellungen.h"
#include "core/DialogService.h"
#include "core/Einstellungsdatei.h"
#include "core/Pfade.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "import/BuchungImport.h"
#include "import/IcalImport.h"
#include "import/ImpAPIDutyplan.h"
#include "import/LLEGImport.h"
#include "model/FlugbuchService.h"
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
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

// Hands each file to its import under a progress view.
void MitFortschritt(const QString& titel, const QStringList& files, const std::function<void(const QString&)>& je)
{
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
        vm->SetDetail(QFileInfo(file).fileName());
        je(file);
        vm->SetPposition(vm->Pposition() + 1);
    }
    vm->SetVisible(false);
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
    resize(1024, 700);

    // Until the main window gets its full menu, the roster import is reached here.
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei"));
    QAction* ical = datei->addAction(QStringLiteral("Import ICAL..."));
    ical->setObjectName(QStringLiteral("EinlesenICAL"));
    connect(ical, &QAction::triggered, this, &TMainform::EinlesenICAL);
    struct TImportBefehl {
        const char* text;
        const char* name;
        void (TMainform::*befehl)();
    };
    const TImportBefehl importe[] = {
        {"Dutyplan Einlesen", "EinlesenDutyplaene", &TMainform::EinlesenDutyplaene},
        {"LLEG einlesen", "EinlesenLLEG", &TMainform::EinlesenLLEG},
        {"Buchungen einlesen", "EinlesenBuchung", &TMainform::EinlesenBuchung},
    };
    for (const TImportBefehl& i : importe) {
        QAction* a = datei->addAction(QString::fromUtf8(i.text));
        a->setObjectName(QString::fromLatin1(i.name));
        connect(a, &QAction::triggered, this, i.befehl);
    }

    m_main = new TMainViewModel(this);
    BefehlsMenues();
    // The skin chosen in the settings; an unknown or empty name keeps Qt's own look.
    TSkinManager::Anwenden(Einstellungen().Einstell.Skin);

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

void TMainform::EinlesenDutyplaene()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Bdfl, QStringLiteral("Dutyplan|dutyplan*.json"));
    if (files.isEmpty())
        return;
    try {
        // Each roster is merged and its rotations rebuilt by the import; a
        // file that cannot be read has been named.
        MitFortschritt(QStringLiteral("Dutyplan einlesen"), files, [](const QString& f) { ImportAPIDutyplanFile(f); });
        TFlugbuchService::Neuaufbau(false);
        TDialogService::Meldung(QStringLiteral("Dutyplan einlesen"), QStringLiteral("Import"));
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Dutyplan einlesen"));
    }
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
    datei->addSeparator();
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
