#pragma once
// The main window. For now it holds the title, the empty tab area that the
// logbook and roster views will fill and a menu "Datei" with the iCal roster
// import; it restores its stored placement and writes placement and settings
// when it closes.

#include <QMainWindow>

class QTabWidget;
class QTimer;
class TDetailframe;
class TFlugbuchframe;
class TUmlObj;

class TMainform : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainform(QWidget* parent = nullptr);
    ~TMainform() override;

    QTabWidget* Tabs() const { return m_tabs; }
    TFlugbuchframe* Flugbuch() const { return m_flugbuch; }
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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the rebuild a write left waiting (with progress).
    void NeuaufbauNachholen();
    void RestorePlacement();
    void OnStartTimer();

    QTabWidget* m_tabs = nullptr;
    TFlugbuchframe* m_flugbuch = nullptr;
    TDetailframe* m_detail = nullptr;
    int m_detailAbo = 0;
    QTimer* m_startTimer = nullptr;
    QWidget* m_startbild = nullptr;
    bool m_placementRestored = false;
};
