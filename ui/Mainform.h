#pragma once
// The main window. For now it holds the title, the tabs of the logbook, the
// roster chart, the airport list and the notices, and a menu "Datei" with the
// imports of rosters (iCal, duty-plan PDF, crew-API duty plan, BDFL text),
// crew lists, the BLZ68 credit table, leg logs, booking figures, saved
// portal pages and logbook texts, the take-overs of other logbooks and the text export. It prints the
// rotation the chart asks for and shows it on the detail tab; the chart's
// layover command says it is not available yet; it shows the hints views ask for (a day's
// birthdays). It backs up and restores the logbook, offers a backup when it
// closes more than a week after the last one, restores its stored placement
// and writes placement and settings when it closes.

#include <QMainWindow>

#include <functional>

class QTabWidget;
class QTimer;
class TDetailframe;
class TFlugbuchframe;
struct TSeitenImportErgebnis;
class THinweisframe;
class TLOAirportFrame;
class TFrameEinsatzplan;
class TUmlObj;
class TFormImport;
class TFormXLSImport;
class TMainViewModel;
class TSpesenFrame;
class TProfilframe;

class TMainform : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainform(QWidget* parent = nullptr);
    ~TMainform() override;

    QTabWidget* Tabs() const { return m_tabs; }
    TFlugbuchframe* Flugbuch() const { return m_flugbuch; }
    // The roster chart's tab; nullptr when it could not be made.
    TFrameEinsatzplan* Einsatzplan() const { return m_einsatzplan; }
    // The detail tab; nullptr until the first rotation was shown.
    TDetailframe* Detail() const { return m_detail; }
    // Shows the rotation on the detail tab (TDetailMessage), made on first use.
    void ZeigeDetail(TUmlObj* aUml);
    // The start picture to close with the first timer tick (not owned).
    void SetStartbild(QWidget* startbild) { m_startbild = startbild; }
    // Brings the window forward: restored when minimised, raised otherwise.
    void BringToFront();
    // Asks for iCal roster files in the "bdfl" folder, imports them under a
    // progress view, then rebuilds the rotations from the earliest changed day.
    void EinlesenICAL();
    // The same for crew-API duty plans ("bdfl", each merged and rebuilt as
    // it is read), leg logs ("LLEG") and booking figures of the current day
    // ("Buchung"); files whose figures were not taken over are named at the end.
    void EinlesenDutyplaene();
    void EinlesenLLEG();
    void EinlesenBuchung();
    // Saved portal pages: data sheets ("bdfl") into the settings, delay
    // pages ("Delay") into their legs, airport operating information ("LOA")
    // into the common database; the duty-plan import above also takes saved
    // duty-plan pages (dutyplan*.html). Each file's trouble is named at the
    // end, a broken page stores nothing.
    void EinlesenDatenblaetter();
    void EinlesenDelay();
    void EinlesenLOA();

    // ---- notices
    THinweisframe* Hinweisframe() const { return m_hinweisframe; }
    // Shows the notice list in the "Hinweis" tab and brings the tab forward.
    void ActHinweisExecute();
    // ---- airport operating information (made when the tab is first entered)
    TLOAirportFrame* LOAFrame() const { return m_loaFrame; }
    void ActAirpListExecute();
    // The window "Zodavi drucken", the rotation chosen in it when given.
    void DruckUmlauf(TUmlObj* aUml);
    // Asks for duty-plan PDFs (or iCal rosters) in the program folder and
    // imports them, then rebuilds the rotations.
    void EinlesenNetLine();
    // Asks for crew-list PDFs in the "Crew" folder, stores their crews,
    // says "Fertig" and rebuilds the rotations.
    void EinlesenCrewListenPDF();
    // Asks for BLZ68 credit-table PDFs in the program folder and stores their rows.
    void EinlesenBLZ68();
    // The file imports of the menu "Datei": each asks for files through the
    // dialog service, reads them under a progress view and rebuilds the
    // rotations from the earliest changed day.
    void EinlesenBDFL();
    void EinlesenText();
    void EinlesenOFFBlock();
    void EinlesenCSV();
    void EinlesenCrewlisten();
    // The windows of the other-logbook and spreadsheet take-overs, made once
    // and shown modally.
    void ImportExterneDatenbanken();
    void ImportExterneDatenbankenAlle();   // the file chooser starts with all files
    void ImportExcel();
    // Writes "Flugbuch.txt" into the program folder.
    void ExportFlugbuchText();

    // "Flugbuch sichern": asks first, then packs the logbook and the settings
    // into the day's archive in [Speichern] Pfad (the "Backup" folder when
    // empty). Also offered when the window closes more than 7 days after
    // the last backup that worked.
    void ActSichernExecute();
    // "Flugbuch wiederherstellen": asks for one archive in [Speichern] Pfad.
    void ActRestoreExecute();
    // The commands whose windows are not part of the program yet say so.
    static void NochNichtVerfuegbar(const QString& aWas);

    TMainViewModel* MainViewModel() const { return m_main; }
    // The "Spesen" and "Profil" tabs, made and shown on first use.
    void ZeigeSpesen();
    void ZeigeProfil();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SeitenEinlesen(const QString& titel, const QString& ordner, const QString& filter,
                        TSeitenImportErgebnis (*import)(const QString&));
    // Runs the routine for every file under a progress view captioned aTitel.
    static void EinlesenDateien(const QString& aTitel, const QStringList& aFiles,
                                const std::function<void(const QString&)>& aRoutine);
    // A duty-plan PDF by its name, any other file as an iCal roster.
    static void EinlesenDienstplan(const QString& aFile);
    // Runs the rebuild a write left waiting (with progress).
    void NeuaufbauNachholen();
    void ErzeugeEinsatzplan();
    void RestorePlacement();
    void OnStartTimer();
    void TabsAnlegen();
    void PagecontrolChange();
    void ZeigeFormImport(int filter);
    void EinlesenDateien(const QString& pfad, const QString& filter, const QString& titel,
                         const std::function<void(const QString&)>& import);
    // The menus of the main view model's commands, the settings, entries
    // and reference windows.
    void BefehlsMenues();

    QTabWidget* m_tabs = nullptr;
    TFlugbuchframe* m_flugbuch = nullptr;
    TFrameEinsatzplan* m_einsatzplan = nullptr;
    TDetailframe* m_detail = nullptr;
    QTimer* m_startTimer = nullptr;
    QWidget* m_startbild = nullptr;
    QWidget* m_tabHinweis = nullptr;
    THinweisframe* m_hinweisframe = nullptr;
    QWidget* m_tabAirport = nullptr;
    TLOAirportFrame* m_loaFrame = nullptr;
    int m_idLOAShow = 0;
    bool m_placementRestored = false;
    int m_subDruck = 0;
    int m_subDetail = 0;
    int m_subLayover = 0;
    int m_subHint = 0;
    TFormImport* m_formImport = nullptr;
    TFormXLSImport* m_formXLSImport = nullptr;
    TMainViewModel* m_main = nullptr;
    TSpesenFrame* m_spesen = nullptr;
    TProfilframe* m_profil = nullptr;
};
