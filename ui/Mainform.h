#pragma once
// The main window. For now it holds the title, the empty tab area that the
// logbook and roster views will fill and a menu "Datei" with the imports of
// rosters (iCal and duty-plan PDF), crew-list PDFs and the BLZ68 credit
// table; it restores its stored placement and writes placement and settings
// when it closes.

#include <QMainWindow>

#include <functional>

class QTabWidget;
class QTimer;
class TFlugbuchframe;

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
    // Asks for duty-plan PDFs (or iCal rosters) in the program folder and
    // imports them, then rebuilds the rotations.
    void EinlesenNetLine();
    // Asks for crew-list PDFs in the "Crew" folder, stores their crews,
    // says "Fertig" and rebuilds the rotations.
    void EinlesenCrewListenPDF();
    // Asks for BLZ68 credit-table PDFs in the program folder and stores their rows.
    void EinlesenBLZ68();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the routine for every file under a progress view captioned aTitel.
    static void EinlesenDateien(const QString& aTitel, const QStringList& aFiles,
                                const std::function<void(const QString&)>& aRoutine);
    // A duty-plan PDF by its name, any other file as an iCal roster.
    static void EinlesenDienstplan(const QString& aFile);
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
