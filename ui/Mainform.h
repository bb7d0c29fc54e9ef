#pragma once
// The main window. For now it holds the title, the empty tab area that the
// logbook and roster views will fill and a menu "Datei" with the iCal roster,
// crew-API duty plan, leg-log and booking-figure imports; it restores its
// stored placement and writes placement and settings when it closes.

#include <QMainWindow>

class QTabWidget;
class QTimer;
class TFlugbuchframe;
class TMainViewModel;
class TSpesenFrame;
class TProfilframe;

class TMainform : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainform(QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    TFlugbuchframe* Flugbuch() const { return m_flugbuch; }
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

    TMainViewModel* MainViewModel() const { return m_main; }
    // The "Spesen" and "Profil" tabs, made and shown on first use.
    void ZeigeSpesen();
    void ZeigeProfil();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the rebuild a write left waiting (with progress).
    void NeuaufbauNachholen();
    void RestorePlacement();
    void OnStartTimer();
    // The menus of the main view model's commands, the settings, entries
    // and reference windows.
    void BefehlsMenues();

    QTabWidget* m_tabs = nullptr;
    TFlugbuchframe* m_flugbuch = nullptr;
    QTimer* m_startTimer = nullptr;
    QWidget* m_startbild = nullptr;
    bool m_placementRestored = false;
    TMainViewModel* m_main = nullptr;
    TSpesenFrame* m_spesen = nullptr;
    TProfilframe* m_profil = nullptr;
};
