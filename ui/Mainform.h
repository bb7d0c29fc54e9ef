#pragma once
// The main window. For now it holds the title, the tabs of the logbook and
// the roster chart and a menu "Datei" with the iCal roster import. It prints
// the rotation the chart asks for and says that the chart's detail and
// layover commands are not available yet; it shows the hints views ask
// for (a day's birthdays). It restores its stored placement
// and writes placement and settings when it closes.

#include <QMainWindow>

class QTabWidget;
class QTimer;
class TFlugbuchframe;
class TFrameEinsatzplan;
class TUmlObj;

class TMainform : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainform(QWidget* parent = nullptr);
    ~TMainform() override;

    QTabWidget* Tabs() const { return m_tabs; }
    TFlugbuchframe* Flugbuch() const { return m_flugbuch; }
    // The roster chart's tab; nullptr when it could not be made.
    TFrameEinsatzplan* Einsatzplan() const { return m_einsatzplan; }
    // The start picture to close with the first timer tick (not owned).
    void SetStartbild(QWidget* startbild) { m_startbild = startbild; }
    // Brings the window forward: restored when minimised, raised otherwise.
    void BringToFront();
    // Asks for iCal roster files in the "bdfl" folder, imports them under a
    // progress view, then rebuilds the rotations from the earliest changed day.
    void EinlesenICAL();
    // The window "Zodavi drucken", the rotation chosen in it when given.
    void DruckUmlauf(TUmlObj* aUml);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the rebuild a write left waiting (with progress).
    void NeuaufbauNachholen();
    void ErzeugeEinsatzplan();
    void RestorePlacement();
    void OnStartTimer();

    QTabWidget* m_tabs = nullptr;
    TFlugbuchframe* m_flugbuch = nullptr;
    TFrameEinsatzplan* m_einsatzplan = nullptr;
    QTimer* m_startTimer = nullptr;
    QWidget* m_startbild = nullptr;
    bool m_placementRestored = false;
    int m_subDruck = 0;
    int m_subDetail = 0;
    int m_subLayover = 0;
    int m_subHint = 0;
};
