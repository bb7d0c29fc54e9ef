/*
 * The main window: a toolbar with a month selector and a progress panel over a splitter that holds
 * the roster chart above a row of tabs, the menus, and the start sequence that builds all of this
 * and then checks the logbook. Commands and bus messages both end in the same handlers, and most
 * logbook work is handed to TMainViewModel. Pages are built lazily: PagecontrolChange creates a
 * page's frame the first time that page becomes current. Programmatic page switches go through
 * Aktivieren, which sets m_ohneSeitenwechsel so that the tab widget's own change signal does not
 * run the page handler a second time. The destructor undoes every bus subscription made in
 * Abonnieren, and it clears the static layover callback.
 */
#include "ui/Mainform.h"

#include "Framework/Bilder.h"
#include "Framework/EscSperre.h"
#include "Framework/WarteCursor.h"
#include "Framework/SkinManager.h"
#include "core/Aktuell.h"
#include "core/DetailMessage.h"
#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/Einstellungsdatei.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "import/Einlesen.h"
#include "model/Checks.h"
#include "model/FlugbuchService.h"
#include "model/Hinweis.h"
#include "model/MPG.h"
#include "model/FlugbuchPruefung.h"
#include "model/Rebuild.h"
#include "model/UmlObj.h"
#include "online/OnlineWeb.h"
#include "online/Update.h"
#include "reports/ExportViewModel.h"
#include "reports/Fenster/Earthform.h"
#include "reports/Fenster/ExportForm.h"
#include "reports/Fenster/FlAnalForm.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/Fenster/Flugbuchdruckform.h"
#include "reports/Fenster/Steuerform.h"
#include "ui/AirTypeForm.h"
#include "ui/Aircraftform.h"
#include "ui/BLZ68Form.h"
#include "ui/CrewForm.h"
#include "ui/Detailframe.h"
#include "ui/EinsatzPlanViewModel.h"
#include "ui/FlugSuchViewModel.h"
#include "ui/FlugbuchOeffner.h"
#include "ui/Flugbuchframe.h"
#include "ui/FormImport.h"
#include "ui/FormTipDay.h"
#include "ui/FormXLSImport.h"
#include "ui/FrameEinsatzplan.h"
#include "ui/HinweisViewModel.h"
#include "ui/IEOnlineform.h"
#include "ui/Hinweisframe.h"
#include "ui/ListForm.h"
#include "ui/LOAirportFrame.h"
#include "ui/LayoverForm.h"
#include "ui/Importregister.h"
#include "ui/MainViewModel.h"
#include "ui/ProfilViewModel.h"
#include "ui/Profilframe.h"
#include "ui/SenListeform.h"
#include "ui/Spesenframe.h"
#include "ui/UpdateForm.h"
#include "ui/WUKForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>
#include <memory>

// The category is set to warnings by default, so the start-step timings logged at info level
// appear only when this category is enabled.
Q_LOGGING_CATEGORY(lcMainform, "quarn.start.main", QtWarningMsg)

namespace {

// A page that fills itself with the one widget it holds.
void Fuellen(QWidget* seite, QWidget* inhalt)
{
    // An existing layout is reused, so a second call only adds another widget to the same column;
    // a new layout is made only for a bare page.
    auto* layout = seite->layout() ? static_cast<QVBoxLayout*>(seite->layout()) : new QVBoxLayout(seite);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inhalt);
}

// The same day of the month n months on, clipped to that month's end.
TDateTime MonateWeiter(TDateTime tag, int n)
{
    // Worked example: 31.01.2021 with n = 1 gives j = 2021, m = 1, d = 31 and index 24253; that
    // makes j 2021 and m 2, so erster is 01.02.2021. February has 28 days, so the result is
    // 28.02.2021 with the same time of day. With n = -1 the same day gives index 24251, which is
    // 01.12.2020 plus 30 days, so 31.12.2020.
    int j = 0, m = 0, d = 0;
    DecodeDate(tag, j, m, d);
    // The month count since year 0 lets a step of any size cross year ends. Integer division and
    // the remainder split it again, and that stays correct as long as the index is not negative.
    int index = j * 12 + (m - 1) + n;
    j = index / 12;
    m = index % 12 + 1;
    const TDateTime erster = EncodeDate(j, m, 1);
    // The day is clipped to the last day of the target month, and the time of day of the start
    // value is kept.
    return erster + std::min(d, DayOfTheMonth(EndOfTheMonth(erster))) - 1 + TimeOf(tag);
}

// The export types of the export button: name and picture of the import
// and export list.
struct TExportArt {
    const char* Name;
    int Bild;
};
// The position in this array is the export type: SetExportTyp and the export menu both index it
// with the stored type. For example, type 3 names Excel and uses picture 5.
constexpr TExportArt kExportArten[] = {{"Outlook", 0}, {"ICAL", 4}, {"Google", 1}, {"Excel", 5},
                                       {"Text", 6},    {"ICloud", 3}, {"Live", 2}};

// The pictures of the menu entries: an entry that does what a toolbar button
// does shows that button's picture; the imports show their kind of file from
// the import and export list.
struct TMenuBild {
    const char* Befehl;
    const char* Bild;
    int ImpExp;   // a number of the import and export list, or -1 for Bild
};
// The menus are searched for each Befehl name after they are built, and a name that has no action
// is skipped. An entry with ImpExp 0 or more takes its picture from the import and export list,
// and every other entry takes its named picture.
constexpr TMenuBild kMenuBilder[] = {
    {"ShowAddEvent", "Eintrag", -1},       {"ShowAddBirthday", "Geburtstag", -1},
    {"ActSuchen", "Suchen", -1},           {"ActSichern", "Sichern", -1},
    {"ActRestore", "Wiederherstellen", -1}, {"FlugbuchPruefen", "Pruefen", -1},
    {"ActFlugbuchDruck", "Drucken", -1},   {"UmlaufDruck", "Vorschau", -1},
    {"EinlesenICAL", nullptr, 11},         {"EinlesenNetLine", nullptr, 24},
    {"ImportExcel", nullptr, 5},           {"ActSonst", nullptr, 6},
    {"ExportFlugbuchText", nullptr, 6},    {"Actupdate", "Update", -1},
    {"ActEnde", "Beenden", -1},            {"ShowNextLayover", "Layover", -1},
    {"ActAirpList", "AirportListe", -1},   {"ActOnline", "Online", -1},
    {"ActStatistik", "Statistik", -1},     {"ActGlobus", "Globus", -1},
    {"Waehrungsrechner", "Wechselkurse", -1}, {"EinstellungCRA", "Einstellungen", -1},
    {"EinstellungProgramm", "Einstellungen", -1}, {"EinstellungFarben", "Einstellungen", -1},
    {"ShowHistory", "Neuigkeiten", -1},    {"ActTipOfTheDay", "Tipps", -1},
};

// A dialog made once, owned by the main window and shown again each time.
template <typename T>
T* Einmal(QPointer<T>& form, QWidget* owner)
{
    // The QPointer turns null when the dialog has been deleted, so a deleted dialog is made again
    // on its next use instead of being used after it is gone.
    if (!form)
        form = new T(owner);
    return form.data();
}

}   // namespace

// ---------------------------------------------------------------- creation

template <typename F>
void TMainform::Schritt(const char* aName, F&& aSchritt)
{
    // The time is measured in microseconds and kept in m_schritte in the order the steps ran. The
    // same steps, including the update check that runs later, are logged in milliseconds.
    QElapsedTimer uhr;
    uhr.start();
    aSchritt();
    const qint64 us = uhr.nsecsElapsed() / 1000;
    m_schritte.append(TStartschritt{QString::fromUtf8(aName), us});
    qCInfo(lcMainform).noquote() << "Startschritt" << aName << us / 1000.0 << "ms";
}

void TMainform::SendInfo(const QString& aText)
{
    // The text goes out on the message bus with this window as the sender. The window itself does
    // not show it.
    TMyMessageManager::Instance().Send<TInfoMessage>(this, aText);
}

TMainform::TMainform(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Mainform"));
    // A held Esc closes the window it was pressed in, not every one after it.
    new TEscSperre(this);
    // The view model and the bus handlers come first, so that every command
    // and every message finds them.
    m_main = new TMainViewModel(this);
    // Subscribing comes before the toolbar and the tabs are built. The handlers only reach the
    // widgets when a message arrives, and the start steps below already send messages.
    Abonnieren();
    Toolbar();
    TabsAnlegen();
    Menues();
    // The timer runs once, one second after the first showEvent starts it, and it then finishes
    // the start: it removes the start picture and runs the update check.
    m_globaltimer = new QTimer(this);
    m_globaltimer->setObjectName(QStringLiteral("Globaltimer"));
    m_globaltimer->setSingleShot(true);
    m_globaltimer->setInterval(1000);
    connect(m_globaltimer, &QTimer::timeout, this, &TMainform::GlobaltimerTimer);
    resize(1024, 700);

    // The windows the logbook grid opens.
    FlugbuchOeffner().Crew = [](const TCrewOeffnen& c) {
        // The crew window gets the flight's own crew list only when a flight is given. Without a
        // flight it gets no list.
        return ShowCrewView(c.Owner, c.Flug, c.NachFlug, c.Flug ? c.Flug->CrewListe() : nullptr);
    };
    FlugbuchOeffner().FlugAnalyse = [](TFlugbuchitem* aFlug, QWidget* aOwner) { ShowFlugAnalyse(aOwner, aFlug); };
    FlugbuchOeffner().MusterAnlegen = [](const QString& aMuster, QWidget* aOwner) { ShowAirTypeForm(aMuster, aOwner); };

    // The random generator is seeded from the current time in milliseconds, so each start draws a
    // different sequence.
    Schritt("Zufall", [this] {
        std::srand(unsigned(QDateTime::currentMSecsSinceEpoch()));
        m_appisClosing = false;
    });
    Schritt("Titel", [this] {
        setWindowTitle(QStringLiteral("Quarn-Log    Version : ") + TUpdate::cProgrammVersion
                       + QStringLiteral("    Flugbuch und Einsatzplan für Cockpit und Kabine"));
    });
    // The check runs before anything reads the logbook, so an unchecked database is repaired
    // before the roster and the grid load it.
    Schritt("Datenbankversion", [this] {
        if (m_main->DatenbankOhneVersion())
            m_main->FlugbuchPruefen();
    });
    SendInfo(QStringLiteral("Lade Layout..."));
    Schritt("Layout", [] {
        // Without a skin chosen (a first start) or with one whose file is
        // gone, the default skin: the first start looks like every later
        // one, and the settings offer the skin that is shown.
        TSkinManager::AnwendenOderStandard(Einstellungen().Einstell.Skin);
    });
    // This first placement runs before the window is shown, and showEvent runs it again on the
    // first show.
    Schritt("Platzierung", [this] { RestorePlacement(); });
    // Without a stored backup folder, the program's backup folder is stored, so the backup dialog
    // and the restore dialog both open there.
    Schritt("Sicherungsordner", [] {
        if (Einstellungen().Speichern.Pfad.isEmpty())
            Einstellungen().Speichern.Pfad = Pfade().Backup;
    });
    SendInfo(QStringLiteral("Lade Einsatzplan..."));
    // A write whose rebuild never ran (the program was ended between the
    // two) left its day stored: the rotations are brought up to date before
    // anything shows them.
    Schritt("Neuaufbau", [this] { NeuaufbauNachholen(); });
    // The roster chart is made in the upper splitter panel. A failure is shown as a box, and the
    // start goes on without the chart.
    Schritt("Einsatzplan", [this] { ErzeugeEinsatzplan(); });
    SendInfo(QStringLiteral("Lade Flüge..."));
    // The logbook grid is built at start and filled at once, unlike the other pages, which are
    // built when they are first shown.
    Schritt("Flugbuch", [this] {
        m_flugbuch = new TFlugbuchframe(m_tabFlugbuch);
        Fuellen(m_tabFlugbuch, m_flugbuch);
        m_flugbuch->Flugbucheinlesen();
    });
    Schritt("Hinweise", [this] {
        // The view model listens to the check messages, so it exists before they are sent.
        m_hinweisframe = dynamic_cast<THinweisframe*>(CreateFrameView<THinweisViewModel>(
            QStringLiteral("HinweisFrame"), m_tabHinweis, new THinweisViewModel, true));
    });
    // This comes before the checks and before the menus are shown, so the company-dependent
    // buttons and entries are set before the user sees them.
    Schritt("Profil", [this] { ConfigProgramforProfil(); });
    // The logbook page is made current without running the page handler, because the handler's
    // first real run comes at the end of the constructor.
    Aktivieren(m_tabFlugbuch, false);
    SendInfo(QStringLiteral("Check Flugbuch..."));
    Schritt("Pruefungen", [this] { Pruefungen(); });
    // From here on, alerts may be shown. The flag is cleared only after the start checks have sent
    // their messages.
    m_dontAlert = false;
    // The hints page opens at start only if the logbook page is still current, at least one hint
    // was found and the hint setting is on.
    if (m_tabs->currentWidget() == m_tabFlugbuch && HinweisListe().Count() > 0 && Einstellungen().Einstell.Hinweis)
        ActHinweisExecute();
    SendInfo(QStringLiteral("Fertig!"));
    Schritt("Tipp des Tages", [this] {
        if (!Einstellungen().TipOfTheDay.OnStart)
            return;
        // The tip dialog is made here so that its list can be read. An empty list disables the
        // menu entry, so the tip is never shown at start with nothing in it.
        TFormTipDay* tip = Einmal(m_tipDay, this);
        // Shown over the main window once that is on screen (showEvent), not
        // over an empty desktop before it.
        if (tip->TipList.isEmpty())
            m_actTipOfTheDay->setEnabled(false);
        else
            m_tippBeimZeigen = true;
    });
    // A profile that lacks the aircraft type, the personnel number or the name sends the user to
    // the profile page first. This again skips the handler, which runs in the next step.
    if (AktMuster().isEmpty() || Einstellungen().User.PKNr.isEmpty() || Einstellungen().User.Name.isEmpty())
        Aktivieren(m_tabProfil, false);
    SendInfo(QStringLiteral("Fertig!"));
    // Exactly one run of the handler for whichever page is current at the end, so that page's
    // frame is built and filled.
    Schritt("Seitenwechsel", [this] { PagecontrolChange(); });
}

TMainform::~TMainform()
{
    // Each id saved in Abonnieren is given back here, so no bus handler that captured this window
    // can run after it is gone.
    auto& bus = TMyMessageManager::Instance();
    bus.Unsubscribe<TDetailMessage>(fIdDetail);
    bus.Unsubscribe<TDruckMessage>(fIdDruck);
    bus.Unsubscribe<TLayoverMessage>(fIdLayover);
    // The layover callback captured this window. It is cleared so that a later ShowLayover cannot
    // reach a destroyed window.
    TMainViewModel::SetLayoverAnzeige({});
    bus.Unsubscribe<THintMessage>(fIdHint);
    bus.Unsubscribe<TProgressMessage>(fIdLayScan);
    bus.Unsubscribe<TMainShowMessage>(fIDMainShow);
    bus.Unsubscribe<TLOAShowMessage>(fIDLOAShow);
}

void TMainform::Abonnieren()
{
    auto& bus = TMyMessageManager::Instance();
    // Each subscription returns an id that the destructor needs for unsubscribing.
    fIdDetail = bus.SubscribeToMessage<TDetailMessage>([this](const QObject*, TDetailMessage& m) { ZeigeDetail(m.Zodavi()); });
    fIdDruck = bus.SubscribeToMessage<TDruckMessage>([this](const QObject*, TDruckMessage& m) { DruckUmlauf(m.Zodavi()); });
    fIdLayover = bus.SubscribeToMessage<TLayoverMessage>([this](const QObject*, TLayoverMessage& m) {
        // Only the show state opens the window. The layover message is also sent with ly_Check
        // after the update check, and this handler ignores that state.
        if (m.State() == TLayoverState::ly_Show)
            ZeigeLayover(m.Name());
    });
    TMainViewModel::SetLayoverAnzeige([this](const QString& aName) { ZeigeLayover(aName); });
    // A hint asked for by a view (the roster chart's birthdays of a day).
    fIdHint = bus.SubscribeToMessage<THintMessage>([](const QObject*, THintMessage& m) {
        if (m.HideHint())
            QToolTip::hideText();
        else if (!m.Hint().isEmpty())
            QToolTip::showText(QCursor::pos(), m.Hint(), qobject_cast<QWidget*>(m.Control()));
    });
    // A progress message drives the toolbar's progress panel: its caption, its maximum and its
    // position. A Hide flag hides the panel again, and each later message shows it once more.
    fIdLayScan = bus.SubscribeToMessage<TProgressMessage>([this](const QObject*, TProgressMessage& m) {
        m_progressText->setText(m.Text());
        m_progressbar->setMaximum(m.total());
        m_progressbar->setValue(m.pos());
        m_panelProgress->setVisible(!m.Hide());
    });
    // The due-date view opens the profile page with its handler. Hints and logbook only switch the
    // page. Aircraft does nothing.
    fIDMainShow = bus.SubscribeToMessage<TMainShowMessage>([this](const QObject*, TMainShowMessage& m) {
        switch (m.Typ()) {
        case TShowTyp::sh_Termine: ActTermineExecute(); break;
        case TShowTyp::sh_Hinweis: Aktivieren(m_tabHinweis, false); break;
        case TShowTyp::sh_Flugbuch: Aktivieren(m_tabFlugbuch, false); break;
        case TShowTyp::sh_Aircraft: break;
        }
    });
    // Activating the page runs PagecontrolChange, which builds the airport frame when it is
    // missing. So the frame exists by the time the check below runs, unless building it failed.
    fIDLOAShow = bus.SubscribeToMessage<TLOAShowMessage>([this](const QObject*, TLOAShowMessage& m) {
        Aktivieren(m_tabAirport, true);
        if (m_loaFrame)
            m_loaFrame->FocusIATAAirport(m.ICAO());
    });
}

void TMainform::Toolbar()
{
    auto* zentral = new QWidget(this);
    auto* spalte = new QVBoxLayout(zentral);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    m_mainpanel = new QWidget(zentral);
    m_mainpanel->setObjectName(QStringLiteral("Mainpanel"));
    // A narrow window cuts the toolbar off at the right instead of growing.
    m_mainpanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The buttons are laid out left to right. A stretch near the end pushes the Beenden button to
    // the right edge.
    auto* zeile = new QHBoxLayout(m_mainpanel);
    zeile->setContentsMargins(4, 2, 4, 2);
    // A picture of 32 pixels above the caption; without its picture file
    // the button shows its caption alone.
    auto knopf = [this, zeile](const char* name, const QString& text, const char* bild, std::function<void()> befehl) {
        // The minimum height of 44 leaves room for the 32-pixel picture above a caption line.
        auto* b = new QToolButton(m_mainpanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setMinimumHeight(44);
        // All as high as the highest: a button of one caption line would
        // otherwise cut the second line of its neighbours.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
        b->setIconSize(QSize(32, 32));
        b->setIcon(TBilder::Bild(QString::fromLatin1(bild)));
        // A button whose picture could not be loaded switches to text-only, so it does not keep
        // empty picture space.
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        connect(b, &QToolButton::clicked, this, std::move(befehl));
        zeile->addWidget(b);
        return b;
    };
    // The online button is kept in a member because ConfigProgramforProfil shows it only for a
    // Lufthansa profile.
    m_buttonCRA = knopf("ButtonCRA", QStringLiteral("GO-Online CRA"), "Online", [this] { ActOnlineExecute(); });
    knopf("ButtonStatistik", QStringLiteral("Statistik"), "Statistik", [this] { ShowFlugGesamt(this); });
    // -1 keeps the stored export type and opens the export window with it. The caption and the
    // picture of this button are changed later by SetExportTyp.
    m_buttonExport = knopf("ButtonExport", QStringLiteral("Export"), "Outlook", [this] { ActFlugOutlookExecute(-1); });
    knopf("ButtonWUK", QStringLiteral("Wechsel\nKurse"), "Wechselkurse", [this] { Einmal(m_wuk, this)->exec(); });
    knopf("ButtonSichern", QStringLiteral("Sichern"), "Sichern", [this] { ActSichernExecute(); });
    // The import run is looked up by name in the import register. The two names are also keys of
    // kMenuBilder, with pictures 11 and 24.
    m_buttonPDFIcal = knopf("ButtonPDFIcal", QStringLiteral("Import PDF/ICAL"), "ImportPDF", [this] {
        // The company of the profile decides (ConfigProgramforProfil).
        m_main->Einlesen(m_buttonPDFIcal->property("Ical").toBool() ? QStringLiteral("EinlesenICAL")
                                                                     : QStringLiteral("EinlesenNetLine"));
    });
    knopf("ButtonLayover", QStringLiteral("Layover"), "Layover", [this] { m_main->ShowNextLayover(); });
    knopf("ButtonGlobus", QStringLiteral("Flüge\nGlobus"), "Globus", [this] { ActGlobusExecute(); });
    // The button is made but hidden. On a click, an EQuarnException from the type check is shown
    // in a box titled Muster.
    knopf("ButtonPartner", QStringLiteral("Partner"), "Partner", [] {
        try {
            CheckMuster(true);
        } catch (const EQuarnException& e) {
            TDialogService::Meldung(e.Message(), QStringLiteral("Muster"));
        }
    })->setVisible(false);

    // The month selector.
    auto* monat = new QWidget(m_mainpanel);
    monat->setObjectName(QStringLiteral("sPanelMonat"));
    auto* mz = new QHBoxLayout(monat);
    mz->setContentsMargins(8, 0, 8, 0);
    mz->setSpacing(2);
    // Small pictures with the caption as the hint; the caption stays for a
    // program folder without pictures.
    auto kleinesBild = [](QToolButton* b, const char* bild) {
        // Only a button whose picture loaded drops its caption. Its caption then becomes the hint,
        // so the meaning stays reachable.
        b->setIcon(TBilder::Bild(QString::fromLatin1(bild)));
        if (!b->icon().isNull()) {
            b->setToolTip(b->text());
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    };
    // Month buttons connect straight to member functions of the window, and each of them changes
    // the current day held by Aktuell.
    auto monatsknopf = [this, monat, kleinesBild](const char* name, const QString& text, const char* bild,
                                                  void (TMainform::*befehl)()) {
        auto* b = new QToolButton(monat);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        kleinesBild(b, bild);
        connect(b, &QToolButton::clicked, this, befehl);
        return b;
    };
    mz->addWidget(monatsknopf("MonatLinksButton", QStringLiteral("<"), "MonatLinks", &TMainform::MonatLinksButtonClick));
    m_monatEdit = new QLineEdit(monat);
    m_monatEdit->setObjectName(QStringLiteral("MonatEdit"));
    m_monatEdit->setReadOnly(true);
    m_monatEdit->setAlignment(Qt::AlignCenter);
    m_monatEdit->setMinimumWidth(130);
    mz->addWidget(m_monatEdit);
    auto* rechtsKnopf = new QToolButton(monat);
    rechtsKnopf->setObjectName(QStringLiteral("MonatEditRightButton"));
    rechtsKnopf->setText(QStringLiteral("▾"));
    kleinesBild(rechtsKnopf, "MonatListe");
    // The calendar menu is rebuilt on each click, so the checked year and month always match the
    // current day.
    connect(rechtsKnopf, &QToolButton::clicked, this, [this] {
        QMenu* menu = BuildCalendarMenu();
        // The menu opens 120 pixels above the cursor so the current years lie near the pointer. It
        // is clamped at the top edge of the screen.
        QPoint p = QCursor::pos() - QPoint(0, 120);
        p.setY(std::max(0, p.y()));
        menu->popup(p);
    });
    mz->addWidget(rechtsKnopf);
    mz->addWidget(monatsknopf("MonatRechtsButton", QStringLiteral(">"), "MonatRechts", &TMainform::MonatRechtsButtonClick));
    mz->addWidget(monatsknopf("MonatNow", QStringLiteral("Heute"), "Heute", &TMainform::MonatNow));
    zeile->addWidget(monat);
    // The view model follows the current day; the field shows its month.
    auto zeigeMonat = [this] { m_monatEdit->setText(FormatDateTime(QStringLiteral("mmmm yyyy"), m_main->AktMonth())); };
    // The field is connected before the first SetAktMonth below, so a Changed signal from that
    // call already fills it.
    connect(m_main, &TMainViewModel::Changed, this, zeigeMonat);
    // The view model starts from the current day of Aktuell, not from 0, which would mean today.
    m_main->SetAktMonth(Aktuell().AktDay());

    // The progress panel starts hidden and is shown only by progress messages.
    m_panelProgress = new QWidget(m_mainpanel);
    m_panelProgress->setObjectName(QStringLiteral("PanelProgress"));
    auto* pz = new QHBoxLayout(m_panelProgress);
    pz->setContentsMargins(0, 0, 0, 0);
    m_progressText = new QLabel(m_panelProgress);
    m_progressbar = new QProgressBar(m_panelProgress);
    m_progressbar->setObjectName(QStringLiteral("Progressbar"));
    pz->addWidget(m_progressText);
    pz->addWidget(m_progressbar);
    m_panelProgress->setVisible(false);
    zeile->addWidget(m_panelProgress);
    zeile->addStretch(1);
    knopf("ButtonEnde", QStringLiteral("Beenden"), "Beenden", [this] { close(); });
    spalte->addWidget(m_mainpanel);

    // Neither panel can be dragged down to nothing. The chart keeps at least 100 pixels and the
    // tabs at least 90.
    m_splitter = new QSplitter(Qt::Vertical, zentral);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_panel1 = new QWidget(m_splitter);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setMinimumHeight(100);
    m_tabs = new QTabWidget(m_splitter);
    m_tabs->setObjectName(QStringLiteral("Pagecontrol"));
    m_tabs->setMinimumHeight(90);
    m_splitter->addWidget(m_panel1);
    m_splitter->addWidget(m_tabs);
    // The chart keeps its height when the window changes its size (it is
    // maximised only after its height was set); the tabs take the rest.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    spalte->addWidget(m_splitter, 1);
    setCentralWidget(zentral);
}

void TMainform::TabsAnlegen()
{
    // Each page is an empty widget that is filled later by Fuellen or a frame. The object name
    // lets Seite find it again.
    auto seite = [this](const char* name, const QString& titel) {
        auto* s = new QWidget(m_tabs);
        s->setObjectName(QString::fromLatin1(name));
        m_tabs->addTab(s, titel);
        return s;
    };
    m_tabProfil = seite("TabProfil", QStringLiteral("Profil"));
    m_tabFlugbuch = seite("TabFlugbuch", QStringLiteral("Flugbuch"));
    m_tabErgebnis = seite("TabErgebnis", QStringLiteral("Ergebnis"));
    m_tabAirport = seite("TabAirport", QStringLiteral("Airport-Liste"));
    m_tabSpesen = seite("TabSpesen", QStringLiteral("Spesen"));
    m_tabHinweis = seite("Tabhinweis", QStringLiteral("Hinweis"));
    m_tabSheet1 = seite("sTabSheet1", QStringLiteral("sTabSheet1"));
    // The result page and the spare page start hidden. PagecontrolChange shows the result page
    // when it becomes current.
    m_tabs->setTabVisible(m_tabs->indexOf(m_tabErgebnis), false);
    m_tabs->setTabVisible(m_tabs->indexOf(m_tabSheet1), false);
    // A change made through Aktivieren or ZeigeDetail raises m_ohneSeitenwechsel, so only a change
    // by the user or by Qt itself runs the page handler here.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (!m_ohneSeitenwechsel)
            PagecontrolChange();
    });
}

QWidget* TMainform::Seite(const QString& aName) const
{
    // This is a linear search by object name, and it returns nullptr when no page has that name.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->objectName() == aName)
            return m_tabs->widget(i);
    }
    return nullptr;
}

void TMainform::Aktivieren(QWidget* aSeite, bool aSeitenwechsel)
{
    // Qt signals currentChanged only on a real change, so the guard is raised only around an
    // actual switch.
    if (m_tabs->currentWidget() != aSeite) {
        m_ohneSeitenwechsel = true;
        m_tabs->setCurrentWidget(aSeite);
        m_ohneSeitenwechsel = false;
    }
    // With aSeitenwechsel set, the handler runs even when the page was already current, which
    // refreshes or builds its frame.
    if (aSeitenwechsel)
        PagecontrolChange();
}

void TMainform::Pruefungen()
{
    // The request deadlines of the notices come from the deadline table.
    TChecks::SetRequestQuelle([](TDateTime monat) -> std::optional<TRequestTermine> {
        // With no deadline entry for the month, the checks get no deadlines for it.
        if (!MPG().GetRequesttermine(monat))
            return std::nullopt;
        return TRequestTermine{MPG().ReqMonth(), MPG().Streichschlusstext(), MPG().Fixpunkt(), MPG().Requestschluss()};
    });
    try {
        auto& bus = TMyMessageManager::Instance();
        // The checks are sent in the order of the start list. An EQuarnException from any handler
        // ends the loop, so later checks do not run, and the message goes to one box.
        for (const TCheckTyp typ : THinweisViewModel::Startpruefungen)
            bus.Send<TCheckMessage>(this, typ);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Hinweise"));
    }
}

void TMainform::ConfigProgramforProfil()
{
    // The profile is evaluated for today, and the company and position queried below come from
    // that evaluation.
    SetProfilDatum(Clock::Date());
    // The entries carry the names of their commands: "ShowNextLayover" is the
    // layover entry, "EinlesenCLHStamm" the CLH master list.
    auto sichtbar = [this](const char* name, bool ja) {
        // Actions are found by object name. For a menu, Menues gave the same name to the menu's
        // own action, so hiding that name hides the whole menu, as for Online1 and Manuell1.
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setVisible(ja);
    };
    // Lufthansa profiles get the online button, the layover entry and the seniority lists. Every
    // other profile gets the PDF/ICAL import button instead.
    const bool lh = IsLufthansa();
    m_buttonCRA->setVisible(lh);
    for (const char* name : {"ShowNextLayover", "Online1", "BLZ681", "Manuell1", "MNU_SenCOCEinlesen", "MNU_SenCABEinlesen"})
        sichtbar(name, lh);
    if (lh) {
        m_buttonPDFIcal->setVisible(false);
        sichtbar("EinlesenCLHStamm", false);
    } else {
        if (AktFirma() == QLatin1String("CLH"))
            sichtbar("EinlesenCLHStamm", true);
        m_buttonPDFIcal->setVisible(true);
        // CFG and CIB import iCalendar files, and every other company imports NetLine. The picture
        // numbers 11 and 24 are the same as in kMenuBilder for EinlesenICAL and EinlesenNetLine.
        const bool ical = AktFirma() == QLatin1String("CFG") || AktFirma() == QLatin1String("CIB");
        m_buttonPDFIcal->setProperty("Ical", ical);
        m_buttonPDFIcal->setProperty("Bild", ical ? 11 : 24);
        m_buttonPDFIcal->setIcon(TBilder::ImpExp(ical ? 11 : 24));
        // For other companies, the logbook display settings 12 and 15 are set to 0.
        Einstellungen().Flubu[12] = 0;
        Einstellungen().Flubu[15] = 0;
    }
    // For company LH in position PU or FB, display setting 10 is set to 0 and the PIC display is
    // turned off.
    if (AktFirma() == QLatin1String("LH")
        && (AktPosition() == QLatin1String("PU") || AktPosition() == QLatin1String("FB"))) {
        Einstellungen().Flubu[10] = 0;
        Einstellungen().Anzeige.PIC = false;
    }
}

// ---------------------------------------------------------------- tabs

void TMainform::PagecontrolChange()
{
    // The flag is set when the profile page is shown. So the first page change after that,
    // including a new entry to the profile page, sends the due-date check once.
    if (m_termineEntered) {
        // Leaving the profile page checks the due dates again.
        m_termineEntered = false;
        try {
            TMyMessageManager::Instance().Send<TCheckMessage>(this, TCheckTyp::Termine);
        } catch (const EQuarnException& e) {
            TDialogService::Meldung(e.Message(), QStringLiteral("Hinweise"));
        }
    }
    QWidget* seite = m_tabs->currentWidget();
    // A hidden result tab or detail tab that becomes current is made visible, so the tab bar never
    // has a current page without a tab.
    if (seite == m_tabErgebnis || (m_detail && seite == m_detail))
        m_tabs->setTabVisible(m_tabs->indexOf(seite), true);
    if (seite == m_tabSpesen) {
        // The expenses frame is built on the first visit and then kept. Each visit runs
        // CheckAktiv.
        if (!m_spesen) {
            m_spesen = new TSpesenFrame(m_tabSpesen);
            m_spesen->SetMainViewModel(m_main);
            Fuellen(m_tabSpesen, m_spesen);
        }
        m_spesen->CheckAktiv();
    }
    if (seite == m_tabHinweis)
        ActHinweisExecute();
    if (seite == m_tabProfil) {
        try {
            // The profile frame is built on the first visit. If the view is not a TProfilframe,
            // the cast gives null and SetDaten is skipped, while the flag is still raised.
            if (!m_profil) {
                auto* vm = new TProfilViewModel;
                vm->SetMainViewModel(m_main);
                m_profil = dynamic_cast<TProfilframe*>(
                    CreateFrameView<TProfilViewModel>(QStringLiteral("ProfilFrame"), m_tabProfil, vm, true));
            }
            if (m_profil)
                m_profil->SetDaten();
        } catch (const EQuarnException& e) {
            TDialogService::Meldung(e.Message(), QStringLiteral("Profil"));
        }
        m_termineEntered = true;
    }
    if (seite == m_tabAirport) {
        // The airport frame is built on the first visit. FrameEnter runs on every visit, including
        // the one made by a TLOAShowMessage.
        if (!m_loaFrame) {
            m_loaFrame = new TLOAirportFrame(m_tabAirport);
            Fuellen(m_tabAirport, m_loaFrame);
        }
        m_loaFrame->FrameEnter();
    }
}

void TMainform::ActProfilExecute()
{
    Aktivieren(m_tabProfil, true);
}

void TMainform::ActTermineExecute()
{
    Aktivieren(m_tabProfil, true);
}

void TMainform::ActFlugbuchbearbeitenExecute()
{
    Aktivieren(m_tabFlugbuch, true);
}

void TMainform::ActSpesenExecute()
{
    Aktivieren(m_tabSpesen, true);
}

void TMainform::ActKontooeffnenExecute()
{
    // The expenses Start setting is set to 0 before the page handler runs, so CheckAktiv in
    // PagecontrolChange reads Start as 0.
    Einstellungen().Spesen.Start = 0;
    Aktivieren(m_tabSpesen, true);
}

void TMainform::ActAirpListExecute()
{
    Aktivieren(m_tabAirport, true);
}

void TMainform::ActHinweisExecute()
{
    if (m_hinweisframe)
        m_hinweisframe->SetHinweise(HinweisListe());
    Aktivieren(m_tabHinweis, false);
}

void TMainform::ZeigeDetail(TUmlObj* aUml)
{
    // A null rotation is ignored, and no tab is made or changed for it.
    if (!aUml)
        return;
    if (!m_detail) {
        m_detail = new TDetailframe(m_tabs);
        m_detail->setObjectName(QStringLiteral("TabDetail"));
        // What the tab shows goes with the logbook: after an import, a save or a restore.
        m_detail->SetFolgtFlugbuch(true);
        // The detail tab is made once and placed right after the result tab. Its insertion runs
        // with the guard raised, so the page handler does not run while it is half set up.
        m_ohneSeitenwechsel = true;
        m_tabs->insertTab(m_tabs->indexOf(m_tabErgebnis) + 1, m_detail, QStringLiteral("Detail"));
        m_ohneSeitenwechsel = false;
    }
    m_detail->setUmlObj(aUml);
    m_tabs->setTabVisible(m_tabs->indexOf(m_detail), true);
    // The detail tab opens without the page handler. It was already filled by setUmlObj above.
    Aktivieren(m_detail, false);
}

// ---------------------------------------------------------------- month selector

void TMainform::MonatLinksButtonClick()
{
    // Only the current day is moved. The month field follows through the view model's Changed
    // signal. 31.03 goes to 28.02 or 29.02.
    Aktuell().SetAktDay(MonateWeiter(Aktuell().AktDay(), -1));
}

void TMainform::MonatRechtsButtonClick()
{
    Aktuell().SetAktDay(MonateWeiter(Aktuell().AktDay(), 1));
}

void TMainform::MonatNow()
{
    Aktuell().SetAktDay(Clock::Date());
}

void TMainform::CalendarMonthClick(int aJahr, int aMonat)
{
    // A month picked from the calendar menu always starts at its first day.
    Aktuell().SetAktDay(EncodeDate(aJahr, aMonat, 1));
}

QMenu* TMainform::BuildCalendarMenu()
{
    // The previous menu is deleted before a new one is built, so only one calendar menu exists at
    // a time.
    delete m_kalender;
    m_kalender = new QMenu(this);
    m_kalender->setObjectName(QStringLiteral("Kalender"));
    int y = 0, m = 0, d = 0;
    DecodeDate(Aktuell().AktDay(), y, m, d);
    const QStringList& monate = FormatSettings().LongMonthNames;
    auto jahr = [&](QMenu* in, int j, const QString& titel) {
        QMenu* jm = in->addMenu(titel);
        jm->menuAction()->setData(j);
        for (int i = 1; i <= 12; ++i) {
            QAction* a = jm->addAction(monate.value(i - 1), this, [this, j, i] { CalendarMonthClick(j, i); });
            // The current month, and the current year further below, are checked and made the
            // default actions, so they stand out when the menu opens.
            if (j == y && i == m) {
                a->setCheckable(true);
                a->setChecked(true);
                jm->setDefaultAction(a);
            }
        }
        if (j == y) {
            jm->menuAction()->setCheckable(true);
            jm->menuAction()->setChecked(true);
            in->setDefaultAction(jm->menuAction());
        }
    };
    // A decade entry is a submenu of ten years, with a month submenu under each year.
    auto dekade = [&](int von) {
        QMenu* dm = m_kalender->addMenu(QStringLiteral("%1..%2").arg(von).arg(von + 9));
        for (int j = von; j <= von + 9; ++j)
            jahr(dm, j, QString::number(j));
    };
    // For 2021, the layout is decades 1967..1976 to 2007..2016, then the single years 2017..2026
    // at the top level, then decades 2027..2036 to 2057..2066.
    for (int von : {y - 54, y - 44, y - 34, y - 24, y - 14})
        dekade(von);
    // The two leading spaces set the single years apart from the decade entries in the same menu.
    for (int j = y - 4; j <= y + 5; ++j)
        jahr(m_kalender, j, QStringLiteral("  ") + QString::number(j));
    for (int von : {y + 6, y + 16, y + 26, y + 36})
        dekade(von);
    return m_kalender;
}

// ---------------------------------------------------------------- placement, timer, closing

void TMainform::RestorePlacement()
{
    // The chart height is applied first and the window rectangle after it.
    const TMainFormPos pos = LoadMainFormPos();
    // Only the chart's own height is given: the splitter, however high it is
    // now, hands every other pixel to the tabs, now and when the window grows.
    if (pos.PanelHeight > 0)
        m_splitter->setSizes({pos.PanelHeight, std::max(90, m_splitter->height() - pos.PanelHeight)});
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
    // The window is maximised when there is no usable stored rectangle or when the stored show
    // state is 3. A restored rectangle stays as the size the window returns to.
    if (!pos.HasRect || pos.Rect.width() == 0 || pos.ShowCmd == 3)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainform::SavePlacement()
{
    // 3 marks maximised and 1 normal, the values RestorePlacement compares with. normalGeometry
    // stores the restored rectangle even for a maximised window.
    const int showCmd = isMaximized() ? 3 : 1;
    SaveMainFormPos(normalGeometry(), m_panel1->height(), showCmd);
}

void TMainform::showEvent(QShowEvent* event)
{
    // The steps in this block run only on the first show. The export button is updated on every
    // show.
    if (!m_placementRestored) {
        m_placementRestored = true;
        // The placement runs again on the first show, so the tabs' share is computed from the
        // splitter's height at that point rather than the one it had in the constructor.
        RestorePlacement();
        // The timer starts only now, so its second counts from the first show and not from
        // construction.
        m_globaltimer->start();
        if (m_tippBeimZeigen) {
            m_tippBeimZeigen = false;
            // After the show event: the window is painted before the tip's modal loop begins.
            QTimer::singleShot(0, this, [this] {
                // The dialog is shown only if the window is still up and not closing when the
                // queued call runs.
                if (m_tipDay && isVisible() && !m_appisClosing)
                    m_tipDay->exec();
            });
        }
    }
    // A stored type that cannot be exported to here shows as the iCalendar file.
    SetExportTyp(TExportViewModel::VerfuegbaresZiel(Einstellungen().Export.Typ));
    QMainWindow::showEvent(event);
}

void TMainform::GlobaltimerTimer()
{
    // The timer is single-shot already. Stopping it keeps the start from repeating if it was
    // started again in the meantime.
    m_globaltimer->stop();
    // While the application shuts down, nothing is started.
    if (QCoreApplication::closingDown())
        return;
    Schritt("Startbild", [this] {
        if (m_startbild) {
            m_startbild->hide();
            m_startbild->deleteLater();
            m_startbild = nullptr;
        }
    });
    // A window that is closing keeps its start picture removed but skips the update check.
    if (m_appisClosing)
        return;
    QElapsedTimer uhr;
    uhr.start();
    QPointer<TMainform> self(this);
    // The update check is not due before the stored NextCheckUpdate day. QPointer drops the result
    // if the window is gone when the answer comes.
    CheckUpdate(Einstellungen().Start.NextCheckUpdate, [self, uhr](int ergebnis) {
        if (!self)
            return;
        const qint64 us = uhr.nsecsElapsed() / 1000;
        self->m_schritte.append(TStartschritt{QStringLiteral("Updatepruefung"), us});
        qCInfo(lcMainform).noquote() << "Startschritt Updatepruefung" << us / 1000.0 << "ms, Ergebnis" << ergebnis;
        // The layover check runs only when no new version was reported, meaning the result was 0
        // or -1.
        if (ergebnis < 1)
            TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString());
    });
}

void TMainform::BringToFront()
{
    // A minimised window is restored before it is raised and activated. A hidden window is shown.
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
    // The flag set here stops the queued tip dialog and the update check from starting while the
    // window closes.
    m_appisClosing = true;
    // Unsaved logbook edits are asked for before the window goes.
    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(this, Aktuell().AktDay());
    // More than seven days since the last successful backup offers a backup. With the last on
    // 01.03, a close on 09.03 is 8 days and asks. The user can still say no.
    if (Clock::Date() - Einstellungen().Speichern.Datum > 7)
        ActSichernExecute();
    // The next start shows this picture until its window is there.
    const QString bild = QDir(Pfade().Programm).filePath(QStringLiteral("start.bmp"));
    // The screenshot is taken only of a window that is visible and not minimised. Otherwise the
    // old picture is removed, so the next start does not show a stale one.
    if (isVisible() && !isMinimized())
        TDialogService::FormularSaveScreenShot(bild, winId());
    else
        QFile::remove(bild);
    // The placement is saved before the settings are written, so the stored position is part of
    // that write.
    SavePlacement();
    SpeicherEinstellungen();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------- roster chart, rebuild, print

void TMainform::ErzeugeEinsatzplan()
{
    try {
        // A view that is not a TFrameEinsatzplan leaves m_einsatzplan null.
        auto* frame = CreateFrameView<TEinsatzPlanViewModel>(QStringLiteral("EinsatzPlanFrame"), m_panel1,
                                                             new TEinsatzPlanViewModel, true);
        m_einsatzplan = dynamic_cast<TFrameEinsatzplan*>(frame);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Einsatzplan"));
    }
}

void TMainform::NeuaufbauNachholen()
{
    try {
        // Only a stored pending day starts the rebuild. A failure is shown as a box, and the start
        // goes on.
        if (TFlugbuchService::OffenerNeuaufbau() > 0)
            TFlugbuchService::Neuaufbau(false);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Einsätze"));
    }
}

void TMainform::DruckUmlauf(TUmlObj* aUml)
{
    // A null rotation comes from the menu entry, and the view model handles that case.
    m_main->DruckUmlauf(aUml);
}

// ---------------------------------------------------------------- export

void TMainform::ExportFlugbuchText()
{
    // The dialog starts in the program folder with Flugbuch.txt as the proposed name.
    QString file = TDialogService::SaveDialog(Pfade().Programm, QStringLiteral("Flugbuch|flug*.txt|Text-Datei|*.txt"),
                                              QStringLiteral("Flugbuch.txt"));
    if (file.isEmpty())
        return;
    // A name without an extension gets .txt, so Flugbuch becomes Flugbuch.txt. A name that has any
    // extension keeps it.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    QString fehler;
    // On failure, the exporter's error text is shown in place of the success note.
    if (ExportFlugdatText(file, &fehler))
        TDialogService::Meldung(QStringLiteral("Flugbuch exportiert"), QStringLiteral("Flugbuch"));
    else
        TDialogService::Meldung(fehler, QStringLiteral("Flugbuch"));
}

// ---------------------------------------------------------------- menus

QAction* TMainform::Befehl(QMenu* aMenu, const QString& aText, const QString& aName, std::function<void()> aBefehl)
{
    // The object name is what ConfigProgramforProfil, kMenuBilder and findChild use to find the
    // entry later.
    QAction* a = aMenu->addAction(aText);
    a->setObjectName(aName);
    // An empty command leaves the entry unconnected, so a click on it does nothing.
    if (aBefehl)
        connect(a, &QAction::triggered, this, std::move(aBefehl));
    return a;
}

void TMainform::Menues()
{
    auto menue = [this](const QString& titel, const char* name) {
        QMenu* m = menuBar()->addMenu(titel);
        m->setObjectName(QString::fromLatin1(name));
        // The menu's action gets the same name as the menu, so one findChild<QAction*> call can
        // hide a whole menu by that name.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // A UTF-8 conversion, needed for the umlauts in the German captions.
    auto L = [](const char* s) { return QString::fromUtf8(s); };

    QMenu* flugbuch = menue(QStringLiteral("Flugbuch"), "Flugbuch1");
    // 0 and 8 are positions in the entry window's type list: 0 is leave and 8 is birthdays.
    Befehl(flugbuch, L("Eintrag zufügen..."), L("ShowAddEvent"), [this] { m_main->ShowAddEvent(0); });
    Befehl(flugbuch, L("Geburtstag zufügen..."), L("ShowAddBirthday"), [this] { m_main->ShowAddEvent(8); });
    Befehl(flugbuch, L("Flugeintrag suchen"), L("ActSuchen"), [this] {
        try {
            // The search view is modal. A failure while it is made or run is shown as a box titled
            // Suchen.
            auto view = CreateView<TFlugSuchViewModel>(QStringLiteral("FlugSuch"), this, new TFlugSuchViewModel, true);
            view->ExecuteModal();
        } catch (const EQuarnException& e) {
            TDialogService::Meldung(e.Message(), QStringLiteral("Suchen"));
        }
    });
    flugbuch->addSeparator();
    Befehl(flugbuch, L("Flugbuch sichern"), L("ActSichern"), [this] { ActSichernExecute(); });
    Befehl(flugbuch, L("Flugbuch wiederherstellen"), L("ActRestore"), [this] { ActRestoreExecute(); });
    Befehl(flugbuch, L("Flugbuch überprüfen"), L("FlugbuchPruefen"), [this] { m_main->FlugbuchPruefen(); });
    flugbuch->addSeparator();
    Befehl(flugbuch, L("Flugbuch drucken..."), L("ActFlugbuchDruck"), [this] { ShowFlugbuchDruck(this); });
    Befehl(flugbuch, L("Zodavi drucken..."), L("UmlaufDruck"), [this] { DruckUmlauf(nullptr); });
    flugbuch->addSeparator();

    QMenu* importe = flugbuch->addMenu(L("Import"));
    importe->setObjectName(L("Import1"));
    ImportMenues(TImportMenue::Import, importe);
    QMenu* weitere = importe->addMenu(L("Weitere Importe"));
    weitere->setObjectName(L("WeitereImporte"));
    ImportMenues(TImportMenue::Weitere, weitere);

    QMenu* export_ = flugbuch->addMenu(L("Export"));
    export_->setObjectName(L("Export1"));
    const struct {
        const char* text;
        const char* name;
        int typ;
        bool aktiv;
    } exporte[] = {{"Flugbuch nach Outlook exportieren...", "ExportOutlook", 0, true},
                   {"Flugbuch in den Google Kalender exportieren...", "ExportGoogle", 2, true},
                   {"Flugbuch nach Microsoft Live exportieren...", "ExportLive", 6, false},
                   {"Flugbuch nach ICLOUD exportieren...", "ExportICloud", 5, false},
                   {"Flugbuch als ICalendar exportieren...", "ExportICal", 1, true},
                   {"Flugbuch nach Excel exportieren...", "ExportExcel", 3, true}};
    for (const auto& e : exporte) {
        // Each entry stores its type and opens the export window with it. The type doubles as the
        // index into kExportArten.
        QAction* a = Befehl(export_, L(e.text), L(e.name), [this, typ = e.typ] { ActFlugOutlookExecute(typ); });
        a->setData(e.typ);
        a->setEnabled(e.aktiv);
        // The picture comes from kExportArten at the entry's type. For example, the Excel entry's
        // type 3 gives picture 5, the same picture the export button shows for it.
        a->setIcon(TBilder::ImpExp(kExportArten[e.typ].Bild));
    }
    export_->addSeparator();
    Befehl(export_, L("Flugbuch als Text exportieren"), L("ExportFlugbuchText"), [this] { ExportFlugbuchText(); });
    flugbuch->addSeparator();
    Befehl(flugbuch, L("Update suchen"), L("Actupdate"), [this] { ActupdateExecute(); });
    Befehl(flugbuch, L("Beenden"), L("ActEnde"), [this] { close(); });

    QMenu* airport = menue(L("Airport"), "Airport1");
    Befehl(airport, L("Layover-Info"), L("ShowNextLayover"), [this] { m_main->ShowNextLayover(); });
    Befehl(airport, L("Airport-Liste"), L("ActAirpList"), [this] { ActAirpListExecute(); });

    QMenu* aircraft = menue(L("Aircraft"), "Aircraft1");
    Befehl(aircraft, L("Aircraft"), L("ActAircraft"), [this] { ShowAircraftForm(this); });
    Befehl(aircraft, L("Aircraft-Types"), L("ActAirTypes"), [this] { ShowAirTypeForm(QString(), this); });

    QMenu* spesen = menue(L("Spesen"), "Spesen1");
    Befehl(spesen, L("Konto eröffnen"), L("ActKontooeffnen"), [this] { ActKontooeffnenExecute(); });
    Befehl(spesen, L("Bearbeiten..."), L("ActSpesen"), [this] { ActSpesenExecute(); });

    QMenu* online = menue(L("Online"), "Online1");
    Befehl(online, L("GO-Online CRA"), L("ActOnline"), [this] { ActOnlineExecute(); });

    QMenu* statistik = menue(L("Statistik"), "Statistik1");
    Befehl(statistik, L("gesamt Flugstunden"), L("ActStatistik"), [this] { ShowFlugGesamt(this); });
    Befehl(statistik, L("Erde"), L("ActGlobus"), [this] { ActGlobusExecute(); });

    QMenu* extras = menue(L("Extras"), "Extras1");
    // Both entries are made without a command. The first is hidden, and the help contents entry
    // further below is disabled.
    Befehl(extras, L("Brutto-Netto Rechner"), L("BruttoNetto"), {})->setVisible(false);
    Befehl(extras, L("Steuerliche Auswertung"), L("ActSteuer"), [this] { ShowSteuerberechnung(this); });
    Befehl(extras, L("Flug Analyse"), L("ActFlugAnalyse"), [this] { ShowFlugAnalyse(this, nullptr); });
    Befehl(extras, L("Wechselkurse"), L("Waehrungsrechner"), [this] { Einmal(m_wuk, this)->exec(); });
    Befehl(extras, L("Delaycodes"), L("Delaycodes"), [this] { Einmal(m_delaycodes, this)->exec(); });
    Befehl(extras, L("BLZ 68"), L("BLZ681"), [this] {
        // The BLZ 68 dialog is built new on each call and lives only while it is shown, unlike the
        // dialogs that Einmal keeps.
        TBLZ68Form f(this);
        f.exec();
    });
    Befehl(extras, L("Senioritätsliste Cockpit"), L("MNU_SenCOCEinlesen"), [this] { ShowSenListe(this, 0); });
    Befehl(extras, L("Senioritätsliste Kabine"), L("MNU_SenCABEinlesen"), [this] { ShowSenListe(this, 1); });
    ImportMenues(TImportMenue::Extras, extras);
    // Hidden until a CLH profile shows it (ConfigProgramforProfil).
    findChild<QAction*>(L("EinlesenCLHStamm"))->setVisible(false);

    QMenu* einstellungen = menue(L("Einstellungen"), "Einstellungen1");
    Befehl(einstellungen, L("CRA-Verbindung"), L("EinstellungCRA"), [this] { m_main->Einstellung(0); });
    Befehl(einstellungen, L("Programm"), L("EinstellungProgramm"), [this] { m_main->Einstellung(1); });
    Befehl(einstellungen, L("Farben/Layout"), L("EinstellungFarben"), [this] { m_main->Einstellung(2); });

    QMenu* manuell = menue(L("Manuell"), "Manuell1");
    ImportMenues(TImportMenue::Manuell, manuell);

    QMenu* hilfe = menue(L("Hilfe"), "Hilfe1");
    Befehl(hilfe, L("Neuigkeiten"), L("ShowHistory"), [this] { m_main->ShowHistory(); });
    Befehl(hilfe, L("I&nhalt"), L("Inhalt"), {})->setEnabled(false);
    // The action is kept so that the constructor can disable it when there are no tips.
    m_actTipOfTheDay = Befehl(hilfe, L("Tipps"), L("ActTipOfTheDay"), [this] {
        TFormTipDay* tip = Einmal(m_tipDay, this);
        if (tip->TipList.isEmpty())
            TDialogService::Meldung(QStringLiteral("Es gibt keine Tipps: die Datei \"Tipps.qv\" fehlt im Programmordner "
                                                   "oder enthält keinen Tipp."),
                                    QStringLiteral("Tipps"));
        else
            tip->exec();
    });

    // The pictures are set after all menus exist, so entries from ImportMenues get theirs too.
    for (const TMenuBild& b : kMenuBilder) {
        if (QAction* a = menuBar()->findChild<QAction*>(QString::fromLatin1(b.Befehl)))
            a->setIcon(b.ImpExp >= 0 ? TBilder::ImpExp(b.ImpExp) : TBilder::Bild(QString::fromLatin1(b.Bild)));
    }

    // The navigation commands without a menu entry of their own.
    for (const auto& [name, befehl] :
         std::initializer_list<std::pair<const char*, void (TMainform::*)()>>{
             {"ActProfil", &TMainform::ActProfilExecute},
             {"ActTermine", &TMainform::ActTermineExecute},
             {"ActFlugbuchbearbeiten", &TMainform::ActFlugbuchbearbeitenExecute},
             {"ActHinweis", &TMainform::ActHinweisExecute}}) {
        // These actions belong to the window and sit in no menu. Their object names make them
        // reachable by name.
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, befehl);
        addAction(a);
    }
}

// ---------------------------------------------------------------- export

void TMainform::SetExportTyp(int aTyp)
{
    // A type outside the array is ignored, and the button keeps its caption and picture.
    if (aTyp < 0 || aTyp >= int(std::size(kExportArten)))
        return;
    // Type 3 gives the caption Export with Excel on a second line, and picture 5.
    m_buttonExport->setText(QStringLiteral("Export\n") + QString::fromLatin1(kExportArten[aTyp].Name));
    m_buttonExport->setProperty("Bild", kExportArten[aTyp].Bild);
    m_buttonExport->setIcon(TBilder::ImpExp(kExportArten[aTyp].Bild));
}

void TMainform::ActFlugOutlookExecute(int aTyp)
{
    // The menu passes a type, and the toolbar button passes -1, which keeps the stored type. The
    // type the user picked is stored even when the button shows the nearest available target.
    if (aTyp >= 0) {
        SetExportTyp(TExportViewModel::VerfuegbaresZiel(aTyp));
        Einstellungen().Export.Typ = aTyp;
    }
    // The export window reads the export type from the settings.
    ShowExportView(this);
}

// ---------------------------------------------------------------- windows of other parts

void TMainform::NochNichtVerfuegbar(const QString& aWas)
{
    // The box uses the caption Quarnlog. The text gets " ist noch nicht verfügbar." appended.
    TDialogService::Meldung(aWas + QStringLiteral(" ist noch nicht verfügbar."), QStringLiteral("Quarnlog"));
}

void TMainform::ActOnlineExecute()
{
    // The embedded browser is part of every build, so the gate of old (a
    // browser installed) always opens.
    ShowCrewportal(this);
}

void TMainform::ActGlobusExecute()
{
    ShowGlobus(this);
}

void TMainform::ZeigeUpdateFenster(TUpdate& aUpdate)
{
    // The window asks the same server again and fetches the file itself.
    Q_UNUSED(aUpdate);
    // Only m_updateBasis is passed on, and the checked TUpdate object is not used here.
    ShowUpdateView(this, m_updateBasis);
}

void TMainform::ZeigeLayover(const QString& aName)
{
    // A program built without the layover window says so instead.
    if (!RegisteredViewNames().contains(QStringLiteral("LayoverView"))) {
        NochNichtVerfuegbar(QStringLiteral("Die Layoverinformation"));
        return;
    }
    ShowLayoverView(this, aName);
}

// ---------------------------------------------------------------- update check

void TMainform::CheckUpdate(TDateTime aDatum, std::function<void(int)> aFertig)
{
    // A missing callback is allowed, and the results are then dropped.
    auto fertig = [aFertig](int ergebnis) {
        if (aFertig)
            aFertig(ergebnis);
    };
    const TDateTime heute = Clock::Date();
    // Before the due day, the result is -1 at once without any request, which is the same as a
    // failed check for the caller.
    if (heute < aDatum) {
        fertig(-1);
        return;
    }
    // The updater belongs to the window, and the answer handler deletes it once an answer or the
    // time limit has been seen.
    auto* update = new TUpdate(m_updateBasis, this);
    update->SetTimeoutMs(m_updateWartezeit);
    // The first of the answer and the time limit counts; the other is dropped.
    auto erledigt = std::make_shared<bool>(false);
    QPointer<TMainform> self(this);
    // The result codes are: 1 for a new version, 0 for the current one, and anything else for a
    // failed check.
    auto antwort = [self, update, erledigt, fertig, heute](int ergebnis) {
        // The shared flag lets only the first of the answer and the time limit through.
        if (*erledigt)
            return;
        *erledigt = true;
        // The updater is deleted later, not at once, so the handler can still read its version for
        // the dialog below.
        update->deleteLater();
        if (!self) {
            return;
        }
        TDateTime& naechste = Einstellungen().Start.NextCheckUpdate;
        // A download agreed to checks again in 5 days, and a refused one in 20. Up to date also
        // waits 20 days, and a failure tries again the next day.
        if (ergebnis == 1) {
            if (TDialogService::JaNein(QStringLiteral("Eine neue Version existiert.\r\rUpdate herunterladen und installieren?"),
                                       QStringLiteral("Update ") + update->Version().Programm)) {
                self->ZeigeUpdateFenster(*update);
                naechste = heute + 5;
            } else {
                naechste = heute + 20;
            }
        } else if (ergebnis == 0) {
            naechste = heute + 20;
        } else {
            // Every other value becomes -1, so the callback sees only -1, 0 or 1.
            ergebnis = -1;
            naechste = heute + 1;
        }
        fertig(ergebnis);
    };
    // Both timers belong to the updater, so neither fires after it has been deleted.
    QTimer::singleShot(m_updateWartezeit, update, [antwort] { antwort(-1); });
    // The answer may come at once (no update address): still from the event loop.
    QTimer::singleShot(0, update, [update, antwort] { update->CheckUpdateAvail(antwort); });
}

void TMainform::ActupdateExecute()
{
    // Today as the due day means a manual check is never skipped. Result 1 needs no text here
    // because CheckUpdate already asked about the download.
    CheckUpdate(Clock::Date(), [](int ergebnis) {
        if (ergebnis == 0) {
            TDialogService::Meldung(QStringLiteral("Sie nutzen die aktuellste Version."), QStringLiteral("Update"));
        } else if (ergebnis < 0) {
            // The update address comes from the online settings. An empty one falls back to a
            // pointer to the settings.
            const QString adresse = OnlineWeb::UpdateURL(QString());
            TDialogService::Meldung(QStringLiteral("automatische Update-Prüfung nicht möglich.\rVersuchen Sie es manuell unter\r")
                                        + (adresse.isEmpty() ? QStringLiteral("der in den Einstellungen eingetragenen Update-Adresse")
                                                             : adresse),
                                    QStringLiteral("Update"));
        }
    });
}

// ---------------------------------------------------------------- backup

void TMainform::ActSichernExecute()
{
    // Unsaved logbook edits go into the backup too.
    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(this, Aktuell().AktDay());
    // A refusal leaves the settings untouched, so the reminder at close stays due.
    if (!TDialogService::JaNein(QStringLiteral("Soll das Flugbuch gesichert werden ?"), QStringLiteral("Flugbuch sichern")))
        return;
    TEinstellungen& e = Einstellungen();
    const QString ordner = TDialogService::OrdnerDialog(QStringLiteral("Flugbuch sichern"),
                                                        QStringLiteral("Verzeichnis für die Sicherungdatei"),
                                                        e.Speichern.Pfad.isEmpty() ? Pfade().Backup : e.Speichern.Pfad);
    if (ordner.isEmpty())
        return;
    // The chosen folder is stored before the backup runs and is kept even if the backup fails.
    e.Speichern.Pfad = ordner;
    // The wait cursor lasts for the backup and ends when the method returns.
    const TWarteCursor warten;
    m_main->FlugbuchSichern(e.Speichern.Pfad);
}

void TMainform::ActRestoreExecute()
{
    // The dialog opens in the last backup folder, or in the program's backup folder when none is
    // stored.
    const QString pfad = Einstellungen().Speichern.Pfad.isEmpty() ? Pfade().Backup : Einstellungen().Speichern.Pfad;
    // Only the first selected file is restored.
    const QStringList archiv = TDialogService::OpenDialog(pfad, QStringLiteral("Datenbank-Sicherung|Backup*.qv"));
    // One wrong click must not cost the logbook: the choice is confirmed first.
    if (!archiv.isEmpty() && TMainViewModel::WiederherstellenFragen(archiv.first())) {
        // The choice is made: the hourglass only while the logbook is restored.
        const TWarteCursor warten;
        // Pending events are handled once before the restore blocks the event loop, so the wait
        // cursor can show.
        QCoreApplication::processEvents();
        // The open views hear of the restored logbook through the reload message.
        m_main->FlugbuchWiederherstellen(archiv.first());
    }
}
