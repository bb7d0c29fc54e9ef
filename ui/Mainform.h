#pragma once
// The main window. For now it holds the title, the empty tab area that the
// logbook and roster views will fill and a menu "Datei" with the file
// imports, the take-overs of other logbooks and the logbook text export; it restores its stored placement and writes placement and settings
// when it closes.

#include <QMainWindow>

#include <functional>

class QTabWidget;
class QTimer;
class TFlugbuchframe;
class TFormImport;
class TFormXLSImport;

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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the rebuild a write left waiting (with progress).
    void NeuaufbauNachholen();
    void RestorePlacement();
    void OnStartTimer();
    void ZeigeFormImport(int filter);
    void EinlesenDateien(const QString& pfad, const QString& filter, const QString& titel,
                         const std::function<void(const QString&)>& import);

    QTabWidget* m_tabs = nullptr;
    TFlugbuchframe* m_flugbuch = nullptr;
    QTimer* m_startTimer = nullptr;
    QWidget* m_startbild = nullptr;
    bool m_placementRestored = false;
    TFormImport* m_formImport = nullptr;
    TFormXLSImport* m_formXLSImport = nullptr;
};
