#pragma once
// The main window. From top to bottom: the toolbar ("Mainpanel") with the
// month selector and the progress panel, the roster chart ("Panel1"), a
// splitter and the tabs ("Pagecontrol"):
//
//   Profil | Flugbuch | (Ergebnis) | (Detail) | Airport-Liste | Spesen | Hinweis | (sTabSheet1)
//
// The tabs in brackets are hidden; "Detail" comes forward with the first
// rotation shown there. The profile, airport and expense frames are made
// when their tab is first shown.
//
// Its creation runs in a fixed order, each step timed (Startschritte()) and
// the status texts sent on the bus:
//   "Lade Layout..."  skin, placement, backup folder
//   "Lade Einsatzplan..."  the roster chart
//   "Lade Flüge..."  the logbook of the current month; the notices view
//   "Check Flugbuch..."  the notice checks Termine, Landung, Geburtstag,
//                        Tailsign, Einsatz (in this order)
//   "Fertig!"  tip of the day (shown as soon as the window is on screen); the
//              profile tab when name, personnel number or aircraft type is missing
//   "Fertig!"
// One second after it is first shown the start timer closes the start
// picture and, when [Start] NextCheckUpdate is due, asks the update server
// without blocking (no answer within 15 s counts as -1); whatever the answer
// short of "newer", the layover check message follows.
//
// Closing: unsaved logbook edits are asked for, a backup is offered when the
// last one that worked is more than 7 days old, the window's picture is kept
// as "start.bmp" for the next start picture (deleted when the window is not
// on screen), then placement and settings are written.
//
// The calendar menu of the month field: five decades before, the ten years
// around the current day's year (Y-4 to Y+5) and four decades after; for
// 2020 the first decade reads "1966..1975", the year items "  2016".
//
// Commands whose windows come from other parts of the program are in the
// menus and each goes through one function of its own below (ActOnlineExecute,
// ActGlobusExecute, ZeigeUpdateFenster, ZeigeLayover); until one is wired it
// says "... ist noch nicht verfügbar.".

#include "core/DateTime.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QLabel;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class TDetailframe;
class TFlugbuchframe;
class THinweisframe;
class TLOAirportFrame;
class TFrameEinsatzplan;
class TUmlObj;
class TFormImport;
class TFormXLSImport;
class TMainViewModel;
class TSpesenFrame;
class TProfilframe;
class TUpdate;
class TWUKForm;
class TListForm;
class TFormTipDay;
enum class TImportMenue;

// One timed step of the start.
struct TStartschritt {
    QString Name;
    qint64 Mikrosekunden = 0;
};

class TMainform : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainform(QWidget* parent = nullptr);
    ~TMainform() override;

    QTabWidget* Tabs() const { return m_tabs; }
    TFlugbuchframe* Flugbuch() const { return m_flugbuch; }
    // The roster chart above the tabs; nullptr when it could not be made.
    TFrameEinsatzplan* Einsatzplan() const { return m_einsatzplan; }
    // The detail tab; nullptr until the first rotation was shown.
    TDetailframe* Detail() const { return m_detail; }
    // The frames made on first display; nullptr before.
    TSpesenFrame* Spesenframe() const { return m_spesen; }
    TProfilframe* ProfilFrame() const { return m_profil; }
    // The tab pages by their names ("TabProfil", "TabFlugbuch", ...).
    QWidget* Seite(const QString& aName) const;
    // The creation's steps and the start timer's, in the order they ran.
    const QList<TStartschritt>& Startschritte() const { return m_schritte; }
    // The closing sequence has begun.
    bool AppisClosing() const { return m_appisClosing; }

    // Shows the rotation on the detail tab (TDetailMessage), made on first use.
    void ZeigeDetail(TUmlObj* aUml);
    // The start picture to close with the first timer tick (not owned).
    void SetStartbild(QWidget* startbild) { m_startbild = startbild; }
    // Brings the window forward: restored when minimised, raised otherwise.
    void BringToFront();

    // ---- menus and buttons that follow the company of today's profile
    void ConfigProgramforProfil();

    // ---- month selector
    QLineEdit* MonatEdit() const { return m_monatEdit; }
    void MonatLinksButtonClick();
    void MonatRechtsButtonClick();
    void MonatNow();
    // Builds the calendar pop-up anew around the current day's year.
    QMenu* BuildCalendarMenu();
    QMenu* KalenderMenu() const { return m_kalender; }

    // ---- navigation
    void ActProfilExecute();
    void ActTermineExecute();
    void ActFlugbuchbearbeitenExecute();
    void ActSpesenExecute();
    void ActKontooeffnenExecute();
    void ActAirpListExecute();
    // Shows the notice list in the "Hinweis" tab and brings the tab forward.
    void ActHinweisExecute();
    THinweisframe* Hinweisframe() const { return m_hinweisframe; }
    TLOAirportFrame* LOAFrame() const { return m_loaFrame; }

    // ---- imports (ui/MainformImporte.cpp; their menu entries come from
    // ImportMenue() in ui/Importregister.h, and every command that reads
    // files runs through the main view model's Einlesen)
    // "Textdatei (*.txt)": a file is chosen, nothing is read ("fertig").
    void ActSonstExecute();
    // The windows of the other-logbook and spreadsheet take-overs, made once
    // and shown modally.
    void ImportExterneDatenbanken();
    void ImportExterneDatenbankenAlle();   // the file chooser starts with all files
    void ImportExcel();
    // Writes "Flugbuch.txt" into the program folder.
    void ExportFlugbuchText();

    // ---- export
    // The export button's caption "Export" + CR + the type's name and its
    // picture; a type outside 0..6 changes nothing. Shown with the stored
    // type, a type not available here (Outlook, Text, ICloud, Live) shows as
    // "ICAL", the type the export window then opens with.
    void SetExportTyp(int aTyp);
    QToolButton* ExportButton() const { return m_buttonExport; }
    // aTyp >= 0 (a menu entry) sets the button and [Export] Typ first.
    void ActFlugOutlookExecute(int aTyp);

    // The window "Zodavi drucken", the rotation chosen in it when given.
    void DruckUmlauf(TUmlObj* aUml);

    // ---- backup
    // "Flugbuch sichern": asks first, then packs the logbook and the settings
    // into the day's archive in [Speichern] Pfad (the "Backup" folder when
    // empty). Also offered when the window closes more than 7 days after
    // the last backup that worked.
    void ActSichernExecute();
    // "Flugbuch wiederherstellen": asks for one archive in [Speichern] Pfad,
    // then whether it may replace the logbook (naming the archive's day).
    void ActRestoreExecute();

    // ---- update check
    // Asks the update server when today is not before aDatum and calls back
    // with 1 (newer, handled: the question asked), 0 (nothing newer) or -1 (not
    // due, no answer within 15 s, or an error); sets [Start] NextCheckUpdate.
    // Never blocks: the callback comes from the event loop (at once when not due).
    void CheckUpdate(TDateTime aDatum, std::function<void(int)> aFertig = {});
    // "Update suchen": the check with today, its outcome shown.
    void ActupdateExecute();
    // Where the update file lives; empty: the settings' update host. For tests.
    void SetUpdateBasis(const QString& aBasis) { m_updateBasis = aBasis; }
    // How long an answer may take; 15 s unless a test says otherwise.
    void SetUpdateWartezeit(int aMs) { m_updateWartezeit = aMs; }

    // ---- windows other parts of the program bring (one line each to wire)
    void ActOnlineExecute();
    void ActGlobusExecute();
    void ZeigeUpdateFenster(TUpdate& aUpdate);
    void ZeigeLayover(const QString& aName);
    // The commands whose windows are not part of the program yet say so.
    static void NochNichtVerfuegbar(const QString& aWas);

    TMainViewModel* MainViewModel() const { return m_main; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <typename F>
    void Schritt(const char* aName, F&& aSchritt);
    void SendInfo(const QString& aText);
    // Runs the rebuild a write left waiting (with progress).
    void NeuaufbauNachholen();
    void ErzeugeEinsatzplan();
    void RestorePlacement();
    void SavePlacement();
    void GlobaltimerTimer();
    void Abonnieren();
    void Toolbar();
    void TabsAnlegen();
    void Menues();
    void PagecontrolChange();
    // Makes the tab current; the page-change handler runs only when asked.
    void Aktivieren(QWidget* aSeite, bool aSeitenwechsel);
    void ZeigeFormImport(int filter);
    // The import entries of one menu from the list of importers, each with
    // its handler (ui/MainformImporte.cpp): the main view model's command of
    // that name, or a window of the main window's own; an entry without one
    // is disabled.
    void ImportMenues(TImportMenue aMenue, QMenu* aZiel);
    std::function<void()> ImportHandler(const QString& aName);
    void Pruefungen();
    QAction* Befehl(QMenu* aMenu, const QString& aText, const QString& aName, std::function<void()> aBefehl);
    void CalendarMonthClick(int aJahr, int aMonat);

    QTabWidget* m_tabs = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_panel1 = nullptr;
    QWidget* m_tabProfil = nullptr;
    QWidget* m_tabFlugbuch = nullptr;
    QWidget* m_tabErgebnis = nullptr;
    QWidget* m_tabAirport = nullptr;
    QWidget* m_tabSpesen = nullptr;
    QWidget* m_tabHinweis = nullptr;
    QWidget* m_tabSheet1 = nullptr;
    TFlugbuchframe* m_flugbuch = nullptr;
    TFrameEinsatzplan* m_einsatzplan = nullptr;
    TDetailframe* m_detail = nullptr;
    THinweisframe* m_hinweisframe = nullptr;
    TLOAirportFrame* m_loaFrame = nullptr;
    TSpesenFrame* m_spesen = nullptr;
    TProfilframe* m_profil = nullptr;
    TMainViewModel* m_main = nullptr;
    TFormImport* m_formImport = nullptr;
    TFormXLSImport* m_formXLSImport = nullptr;
    // Dialogs made on first use and shown again with what they held.
    QPointer<TWUKForm> m_wuk;
    QPointer<TListForm> m_delaycodes;
    QPointer<TFormTipDay> m_tipDay;

    // toolbar
    QWidget* m_mainpanel = nullptr;
    QToolButton* m_buttonCRA = nullptr;
    QToolButton* m_buttonExport = nullptr;
    QToolButton* m_buttonPDFIcal = nullptr;
    QLineEdit* m_monatEdit = nullptr;
    QWidget* m_panelProgress = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progressbar = nullptr;
    QMenu* m_kalender = nullptr;
    QAction* m_actTipOfTheDay = nullptr;

    QTimer* m_globaltimer = nullptr;
    QWidget* m_startbild = nullptr;
    bool m_placementRestored = false;
    bool m_tippBeimZeigen = false;   // the tip of the day waits for the first show
    bool m_appisClosing = false;
    bool m_termineEntered = false;
    bool m_dontAlert = false;
    bool m_ohneSeitenwechsel = false;
    QList<TStartschritt> m_schritte;

    QString m_updateBasis;
    int m_updateWartezeit = 15000;

    int fIdDetail = 0;
    int fIdDruck = 0;
    int fIdLayover = 0;
    int fIdHint = 0;
    int fIdLayScan = 0;
    int fIDMainShow = 0;
    int fIDLOAShow = 0;
};
