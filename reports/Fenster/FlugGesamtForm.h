#pragma once
// The window "Flugbuch Gesamtauswertung": for a date range the month table
// of hours, credits, landings, flights and nightstops, and the totals of the
// whole logbook that the statistics worker computes on its own thread.
//
//   ShowFlugGesamt(mainWindow)    first: range 1 January of last year to today;
//                                 later: the same window, range and results as left
//
//   month table of 30.03.-02.04.2025: columns "Gesamt", "Mrz25", "Apr25"
//   LSW 90.5 in a month: the cell RGB(200, 0, 50); above 92 red
//
// Pages: "Flugstunden" (the month table), "Einsätze" (the month chart),
// "Gesamtauswertung" (the worker's totals), then the charts "Flugstunden"
// (hours and BZW68 per year), "Flüge" (per destination) and "Kennzeichen"
// (per registration). The charts show the first code of their list no bar:
//
//   FluegeListe "" 2/1, JFK 5/3, MUC 2/2   bars JFK (Landungen 3, Flüge 2)
//                                          and MUC (2, 0)
//
// A start while a pass runs stops that pass first; a pass that fails shows
// "Abbruch" and its reason under the grid, which keeps only the start values.
// Closing the window leaves a running pass alone (its totals are there when
// the window is opened again); freeing the window stops it and waits for it.

#include "core/DateTime.h"
#include "reports/FlugCalcThread.h"
#include "reports/Fenster/Zeitraumframe.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TFlugStat;
class TFlugStdFrame;
class TFrameFluege;
class TGesamtStatistikViewModel;
class TMonatsChartSeite;
class TStatframe;

class TFlugGesamtForm : public QDialog {
    Q_OBJECT
public:
    explicit TFlugGesamtForm(QWidget* parent = nullptr);
    ~TFlugGesamtForm() override;

    TGesamtStatistikViewModel* ViewModel();
    // The range: the date-range frame at the top, whose "Start" runs the
    // statistics and whose "&Schliessen" closes the window.
    TZeitraumframe* Zeitraum() const { return m_zeitraum; }
    QTabWidget* PageControl1() const { return m_pages; }
    QTableWidget* StdGrid() const { return m_stdGrid; }
    TStatframe* StatFrame() const { return m_statFrame; }
    QCheckBox* Checknight() const { return m_checkNight; }
    QLabel* Labelprogress() const { return m_progress; }
    TFlugCalcThread* Worker() const { return m_worker; }
    TFlugStdFrame* FlugStdFrame() const { return m_flugStdFrame; }
    TFrameFluege* FluegeFrame() const { return m_fluegeFrame; }
    TFrameFluege* KZFrame() const { return m_kzFrame; }
    // The month chart; nullptr when the program has none (see MonatsChartSeite.h).
    TMonatsChartSeite* EGantt() const { return m_eGantt; }
    QWidget* TabStd() const;
    QWidget* TabSheet1() const { return m_tabSheet1; }
    QWidget* TabGesamt() const { return m_tabGesamt; }
    QWidget* TabFlugStd() const;
    QWidget* TabFluege() const;
    QWidget* TabKZ() const;

    void StartButtonClick();
    void PageControl1Change();

    // The German month abbreviation and the two-digit year: "Mrz25", "Mai25".
    static QString MonatsName(TDateTime aDate);
    // The colour of the LSW cell, invalid for the normal one.
    static QColor LswFarbe(double aLZW);

private:
    void ResetCharts();
    void ShowJahresChart();
    void ShowFluegeChart();
    void ShowKZChart();
    void ResetStdGrid();
    void ShowMonate(int n);
    void ShowMonat(int aCol, const TFlugStat& aStat);
    void SpaltenBreiten();
    void StarteWorker();
    void WorkerFertig(const TFlugCalcErgebnis& aErgebnis);
    void WorkerAbbruch(const QString& aGrund);

    TGesamtStatistikViewModel* fViewModel = nullptr;
    TZeitraumframe* m_zeitraum = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_stdGrid = nullptr;
    TStatframe* m_statFrame = nullptr;
    QCheckBox* m_checkNight = nullptr;
    QLabel* m_progress = nullptr;
    QPointer<TFlugCalcThread> m_worker;
    QWidget* m_tabSheet1 = nullptr;
    QWidget* m_tabGesamt = nullptr;
    TMonatsChartSeite* m_eGantt = nullptr;
    TFlugStdFrame* m_flugStdFrame = nullptr;
    TFrameFluege* m_fluegeFrame = nullptr;
    TFrameFluege* m_kzFrame = nullptr;
};

// Opens the statistics window of aOwner modally. The window is made on first
// use as aOwner's child, with the range 1 January of last year to today, and
// kept until aOwner goes: opened again, it shows the range, the page and the
// results last chosen.
void ShowFlugGesamt(QWidget* aOwner);
