#pragma once
// The "Airport-Liste" tab of the main window: on the left the airports that
// have operating information, grouped, with letter tabs above, a choice of
// sort and a type filter; on the right the chosen airport: its general data
// and type marks, runways with approach minima, alternates, the remark
// sections and a map.
//
// The main window creates the page when the tab is first entered, calls
// FrameEnter every time the tab is shown and FocusIATAAirport when another
// part of the program asks for an airport. The list of airports is built on
// first entry and kept for the run.
//
// Each list item carries its record, so that selecting works under every
// sort, the "Qualification" one too (whose keys are mark, "-" and IATA code).

#include <QString>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;
class TAirportKurzFrame;
class TLOA;
class TRadioGroup;

class TLOAirportFrame : public QWidget {
    Q_OBJECT
public:
    // Until the full airport frame of the flight analysis comes, the small one.
    using TAirportFrame = TAirportKurzFrame;

    explicit TLOAirportFrame(QWidget* parent = nullptr);

    TAirportFrame* AirpFrame = nullptr;   // made on first entry
    QString SortKey;                      // sort key name in use
    TLOA* AktLOA = nullptr;               // the record shown

    void FrameEnter();
    // A code of four letters sorts by ICAO, of three by IATA; selects the
    // first entry whose IATA code, ICAO code or name is the code.
    void FocusIATAAirport(const QString& code);

    // The map page of a position: the service's "maps" page centred on it.
    static QString KartenAdresse(double lat, double lon);

    // ---- controls, for the tests
    QTabBar* Tabshortcut() const { return m_tabshortcut; }
    QTreeWidget* LoaView() const { return m_loaView; }
    TRadioGroup* RadioGroup1() const { return m_radioGroup1; }
    QComboBox* Filtercombo() const { return m_filtercombo; }
    QTabWidget* Pages() const { return m_pages; }
    QTableWidget* Qualgrid() const { return m_qualgrid; }
    QTableWidget* RWYGrid() const { return m_rwyGrid; }
    QTableWidget* Altergrid() const { return m_altergrid; }
    QPushButton* Layoverbutton() const { return m_layoverbutton; }
    // The memo of "OPS", "ATC", "RST" or "RMK".
    QPlainTextEdit* Memo(const QString& name) const;
    bool TabSichtbar(const QString& caption) const;
    // The selected list entry; nullptr for none.
    QTreeWidgetItem* AktItem() const;
    const QString& KartenUrl() const { return m_kartenUrl; }

    void RadioGroup1Click();
    void TabshortcutChange(int index);
    void FiltercomboChange();
    void AlterGridClick(int row);
    void LayoverbuttonClick();

private:
    void FillLoaView();
    void FillShortcuts();
    void LoaViewSelectItem(QTreeWidgetItem* item);
    void ZeigeLOA();
    void FillQualgrid();
    void FillRWYGrid();
    void FillAltergrid();
    void FillMemos();
    void ZeigeKarte();
    // Selects the first entry for which the test holds.
    template<class F>
    bool WaehleErstes(F test);

    QTabBar* m_tabshortcut = nullptr;
    QTreeWidget* m_loaView = nullptr;
    TRadioGroup* m_radioGroup1 = nullptr;
    QComboBox* m_filtercombo = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_qualTab = nullptr;
    QTableWidget* m_qualgrid = nullptr;
    QTableWidget* m_rwyGrid = nullptr;
    QTableWidget* m_altergrid = nullptr;
    QPushButton* m_layoverbutton = nullptr;
    QPlainTextEdit* m_memos[4] = {};
    QWidget* m_grafikTab = nullptr;
    QWebEngineView* m_googlewb = nullptr;
    QString m_kartenUrl;
    bool m_fuelleShortcuts = false;
};
