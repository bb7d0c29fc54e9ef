#pragma once
// The main window. For now it holds the title, the empty tab area that the
// logbook and roster views will fill and a menu "Datei" with the iCal roster,
// duty plan (crew-API files and saved pages), leg-log, booking-figure,
// data-sheet, delay-page and airport-page imports; it restores its
// stored placement and writes placement and settings when it closes.

#include <QMainWindow>

class QTabWidget;
class QTimer;
class TFlugbuchframe;
struct TSeitenImportErgebnis;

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
    // Saved portal pages: data sheets ("bdfl") into the settings, delay
    // pages ("Delay") into their legs, airport operating information ("LOA")
    // into the common database; the duty-plan import above also takes saved
    // duty-plan pages (dutyplan*.html). Each file's trouble is named at the
    // end, a broken page stores nothing.
    void EinlesenDatenblaetter();
    void EinlesenDelay();
    void EinlesenLOA();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SeitenEinlesen(const QString& titel, const QString& ordner, const QString& filter,
                        TSeitenImportErgebnis (*import)(const QString&));
    // Runs the rebuild a write left waiting (with progress).
    void NeuaufbauNachholen();
    void RestorePlacement();
    void OnStartTimer();

    QTabWidget* m_tabs = nullptr;
    TFlugbuchframe* m_flugbuch = nullptr;
    QTimer* m_startTimer = nullptr;
    QWidget* m_startbild = nullptr;
    bool m_placementRestored = false;
};
