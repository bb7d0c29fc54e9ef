/*
 * Builds the statistics dialog: a date-range frame over tabs for the month grid, an optional month
 * chart with hidden extra pages, the worker's totals and three bar charts. A start passes the
 * range to the view model, which is made on first use, and restarts the background TFlugCalcThread
 * for whole-logbook totals. It then fills the month chart, runs Calc, lays out the grid and writes
 * one column per month plus the total and the nightstop rows. Last it sizes the columns and fills
 * the charts. Worker results come through queued signals and count only from the current worker.
 * ShowFlugGesamt keeps one dialog per owner.
 */
#include "reports/Fenster/FlugGesamtForm.h"

#include "Framework/DeutscheAnzeige.h"
#include "Framework/WarteCursor.h"
#include "Framework/Zellbreite.h"
#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "model/FlugStat.h"
#include "reports/FlugCalcThread.h"
#include "reports/GesamtStatistikViewModel.h"
#include "reports/Fenster/FlugStdFrame.h"
#include "reports/Fenster/FrameFluege.h"
#include "reports/Fenster/MonatsChartSeite.h"
#include "reports/Fenster/Statframe.h"
#include "reports/Fenster/Zeitraumframe.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The titles of the grid rows, by index. Row 0 carries the month headers, rows 12 and 14 stay
// blank, row 5 is the BZW68 row, and nightstop places follow from row 16.
const char* const StdZeilen[16] = {"",         "Flugzeit incl. SIM", "PIC",        "Simulator", "BZW", "BZW68",
                                   "Landungen", "Flüge",              "davon DH",   "davon LVO", "Ø Std/Flug",
                                   "LSW",       "",                   "verlorene Nächte", "", "Nightstop"};

QString Zeit(double minuten)
{
    // Minutes are rounded to a whole number before formatting, so 90.6 becomes 91.
    return MinToStr(static_cast<int>(std::nearbyint(minuten)));
}

}   // namespace

// ---------------------------------------------------------------- TFlugGesamtForm

TFlugGesamtForm::TFlugGesamtForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Flugbuch Gesamtauswertung"));
    DeutscheZahlen(this);
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    m_zeitraum = new TZeitraumframe(this);
    m_zeitraum->setObjectName(QStringLiteral("Zeitraum"));
    layout->addWidget(m_zeitraum);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages, 1);

    m_stdGrid = new QTableWidget(m_pages);
    m_stdGrid->setObjectName(QStringLiteral("StdGrid"));
    m_stdGrid->horizontalHeader()->hide();
    m_stdGrid->verticalHeader()->hide();
    m_stdGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pages->addTab(m_stdGrid, QStringLiteral("Flugstunden"));

    // Neu may return nullptr; then a centred label takes the "Einsätze" tab, and m_tabSheet1
    // points at it.
    m_eGantt = TMonatsChartSeite::Neu(m_pages);
    if (m_eGantt) {
        m_tabSheet1 = m_eGantt;
    } else {
        auto* fehlt = new QLabel(QStringLiteral("Die Monatsübersicht ist in diesem Programm nicht verfügbar."), m_pages);
        fehlt->setAlignment(Qt::AlignCenter);
        m_tabSheet1 = fehlt;
    }
    m_pages->addTab(m_tabSheet1, QStringLiteral("Einsätze"));
    if (m_eGantt) {
        // The "Nightstops" tab is an empty page that stays hidden. "Detailansicht" stays hidden
        // until the chart emits DetailAngezeigt, which shows and selects it, and it stays visible
        // after that.
        const int ns = m_pages->addTab(new QWidget(m_pages), QStringLiteral("Nightstops"));
        m_pages->setTabVisible(ns, false);
        QWidget* detail = m_eGantt->Detailseite();
        const int d = m_pages->addTab(detail, QStringLiteral("Detailansicht"));
        m_pages->setTabVisible(d, false);
        connect(m_eGantt, &TMonatsChartSeite::DetailAngezeigt, this, [this, detail] {
            m_pages->setTabVisible(m_pages->indexOf(detail), true);
            m_pages->setCurrentWidget(detail);
        });
    }

    auto* gesamt = new QWidget(m_pages);
    m_tabGesamt = gesamt;
    auto* g = new QVBoxLayout(gesamt);
    m_checkNight = new QCheckBox(QStringLiteral("incl. Nachtflugzeitberechnung. Hinweis: längere Rechenzeit"), gesamt);
    m_progress = new QLabel(gesamt);
    m_progress->setObjectName(QStringLiteral("labelprogress"));
    m_statFrame = new TStatframe(gesamt);
    g->addWidget(m_checkNight);
    g->addWidget(m_progress);
    g->addWidget(m_statFrame, 1);
    m_pages->addTab(gesamt, QStringLiteral("Gesamtauswertung"));

    m_flugStdFrame = new TFlugStdFrame(m_pages);
    m_pages->addTab(m_flugStdFrame, QStringLiteral("Flugstunden"));
    m_fluegeFrame = new TFrameFluege(m_pages);
    m_pages->addTab(m_fluegeFrame, QStringLiteral("Flüge"));
    m_kzFrame = new TFrameFluege(m_pages);
    m_pages->addTab(m_kzFrame, QStringLiteral("Kennzeichen"));
    ResetCharts();

    connect(m_zeitraum, &TZeitraumframe::StartClicked, this, &TFlugGesamtForm::StartButtonClick);
    connect(m_zeitraum, &TZeitraumframe::SchliessenClicked, this, &QDialog::reject);
    connect(m_pages, &QTabWidget::currentChanged, this, &TFlugGesamtForm::PageControl1Change);
    // The explicit call sets the date selection for the start page whether or not a change signal
    // fires.
    m_pages->setCurrentWidget(gesamt);
    PageControl1Change();
}

TFlugGesamtForm::~TFlugGesamtForm()
{
    // The worker writes into this window; it ends before the window does.
    if (m_worker) {
        // requestInterruption only sets a flag; wait then blocks until the thread's run returns.
        m_worker->requestInterruption();
        m_worker->wait();
    }
}

QWidget* TFlugGesamtForm::TabStd() const
{
    return m_stdGrid;
}

QWidget* TFlugGesamtForm::TabFlugStd() const
{
    return m_flugStdFrame;
}

QWidget* TFlugGesamtForm::TabFluege() const
{
    return m_fluegeFrame;
}

QWidget* TFlugGesamtForm::TabKZ() const
{
    return m_kzFrame;
}

TGesamtStatistikViewModel* TFlugGesamtForm::ViewModel()
{
    // The view model is made once, owned by the window, and keeps its state from one start to the
    // next.
    if (!fViewModel)
        fViewModel = new TGesamtStatistikViewModel(this);
    return fViewModel;
}

void TFlugGesamtForm::PageControl1Change()
{
    // The totals and the charts cover the whole logbook or follow the last start.
    QWidget* w = m_pages->currentWidget();
    // For example, switching to "Flüge" hides the date fields, and going back to the month table
    // shows them again.
    if (w == m_tabGesamt || w == m_flugStdFrame || w == m_fluegeFrame || w == m_kzFrame)
        m_zeitraum->hideDateSelection();
    else
        m_zeitraum->ShowDateselection();
}

QString TFlugGesamtForm::MonatsName(TDateTime aDate)
{
    // The program's German month abbreviations, whatever the machine's locale.
    return FormatDateTime(QStringLiteral("mmmyy"), aDate);
}

QColor TFlugGesamtForm::LswFarbe(double aLZW)
{
    // Above 92 gives red, above 89 up to 92 gives RGB(200, 0, 50), and 89 or less gives an invalid
    // colour, so 92 exactly is still the dark shade.
    if (aLZW > 92)
        return QColor(Qt::red);
    if (aLZW > 89)
        return QColor(200, 0, 50);
    return QColor();
}

void TFlugGesamtForm::StartButtonClick()
{
    TGesamtStatistikViewModel* vm = ViewModel();
    vm->SetVon(m_zeitraum->Vondate());
    vm->SetBis(m_zeitraum->Bisdate());
    // The totals cover the whole logbook whatever the range: the worker counts
    // them on its own connection while the pages below are built, and they
    // are shown when the window is back in its event loop.
    StarteWorker();
    // The hourglass while the figures are worked out and shown, not over the message.
    std::optional<TWarteCursor> warten(std::in_place);
    // The charts are cleared before the calculation, so after a failure they are empty while the
    // grid keeps the previous start's contents.
    ResetCharts();
    try {
        vm->InitWerte();
        // The month chart is fed after InitWerte and before Calc.
        if (m_eGantt)
            m_eGantt->Zeige(*vm);
        vm->Calc();
    } catch (const EQuarnException& e) {
        warten.reset();
        TDialogService::Meldung(e.Message(), windowTitle());
        return;
    }
    // The grid is laid out before ShowMonate fills it; the charts come after the grid.
    ResetStdGrid();
    ShowMonate(vm->Anzmonat());
    ShowJahresChart();
    ShowFluegeChart();
    ShowKZChart();
}

void TFlugGesamtForm::ResetCharts()
{
    m_flugStdFrame->Reset();
    m_fluegeFrame->Reset();
    m_kzFrame->Reset();
}

void TFlugGesamtForm::ShowJahresChart()
{
    TGesamtStatistikViewModel* vm = ViewModel();
    // Index 0 is skipped, and the loop is bounded by both JahreAnzahl and the list's count. Years
    // without flight time get no bar, and Flugzeit is divided by 60 for the chart.
    for (int i = 1; i < TGesamtStatistikViewModel::JahreAnzahl && i < vm->FlugJahrStCount(); ++i) {
        const TFlugStat& j = vm->FlugJahrSt(i);
        if (j.Flugzeit > 0)
            m_flugStdFrame->AddJahr(QString::number(j.Jahr), j.Flugzeit / 60, j.BZW68);
    }
}

void TFlugGesamtForm::ShowFluegeChart()
{
    bool erster = true;
    for (const auto& [code, f] : ViewModel()->FluegeListe()) {
        // std::exchange returns the old flag and clears it, so only the first entry of the list is
        // skipped.
        if (!std::exchange(erster, false))
            m_fluegeFrame->Add(code, f.Anz, f.Ldg);
    }
}

void TFlugGesamtForm::ShowKZChart()
{
    bool erster = true;
    for (const auto& [code, f] : ViewModel()->KZListe()) {
        if (!std::exchange(erster, false))
            m_kzFrame->Add(code, f.Anz, f.Ldg);
    }
}

void TFlugGesamtForm::ResetStdGrid()
{
    TGesamtStatistikViewModel* vm = ViewModel();
    // clear drops the items but keeps the sizes. Resetting to 16 rows removes the previous start's
    // nightstop rows, and two months give four columns: titles, "Gesamt", and one per month.
    m_stdGrid->clear();
    m_stdGrid->setRowCount(16);
    m_stdGrid->setColumnCount(vm->Anzmonat() + 2);
    m_stdGrid->setColumnWidth(0, 110);
    m_stdGrid->setColumnWidth(1, 60);
    for (int r = 0; r < 16; ++r)
        m_stdGrid->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(StdZeilen[r])));
    m_stdGrid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Gesamt")));
    // Month i goes into column i + 1.
    for (int i = 1; i <= vm->Anzmonat(); ++i)
        m_stdGrid->setItem(0, i + 1, new QTableWidgetItem(MonatsName(vm->FlugSt(i).Date())));
    // The BZW68 row follows the display setting, and SpaltenBreiten does not measure it while it
    // is hidden.
    m_stdGrid->setRowHidden(5, !Einstellungen().Anzeige.BZW68);
}

void TFlugGesamtForm::ShowMonat(int aCol, const TFlugStat& s)
{
    const auto setze = [this, aCol](int r, const QString& text) {
        // Texts equal to "0" or "00:00" are written as empty cells, so a month without landings
        // shows a blank.
        m_stdGrid->setItem(r, aCol, new QTableWidgetItem(text == QLatin1String("0") || text == QLatin1String("00:00")
                                                             ? QString()
                                                             : text));
    };
    setze(1, Zeit(s.Flugzeit));
    setze(2, Zeit(s.Pic));
    setze(3, Zeit(s.Simtime));
    setze(4, FloatF(s.BZW));
    setze(5, FloatF(s.BZW68));
    setze(6, QString::number(s.Landung));
    setze(7, QString::number(s.AnzFluege));
    setze(8, QString::number(s.DH));
    setze(9, QString::number(s.LVO));
    // With no flights the average cell stays empty.
    setze(10, s.AnzFluege != 0 ? Zeit(s.Durchschnitt()) : QString());
    setze(11, FloatF(s.LZW));
    setze(13, QString::number(s.AnzNaechte));
    // setze always stores an item, even an empty one, so item() here finds one.
    if (s.BZW > s.BZW68)
        m_stdGrid->item(5, aCol)->setForeground(Qt::red);
    if (const QColor c = LswFarbe(s.LZW); c.isValid())
        m_stdGrid->item(11, aCol)->setForeground(c);
}

void TFlugGesamtForm::ShowMonate(int n)
{
    TGesamtStatistikViewModel* vm = ViewModel();
    TFlugStat& gesamt = vm->FlugGesStat();
    // Each month is added into the view model's FlugGesStat and written to column i + 1; the sum
    // then fills column 1.
    for (int i = 1; i <= n; ++i) {
        gesamt.AddValues(vm->FlugSt(i));
        ShowMonat(i + 1, vm->FlugSt(i));
    }
    ShowMonat(1, gesamt);
    int r = 16;
    // Each nightstop place gets its own row from 16 on. Ort(0) goes into the "Gesamt" column and
    // Ort(k) into month k's column, limited by both n and AnzM. Zero counts stay blank.
    for (const auto& [ort, ns] : vm->NSListe()) {
        if (m_stdGrid->rowCount() <= r)
            m_stdGrid->setRowCount(r + 1);
        m_stdGrid->setItem(r, 0, new QTableWidgetItem(ort));
        m_stdGrid->setItem(r, 1, new QTableWidgetItem(QString::number(ns.Ort(0))));
        for (int k = 1; k <= n && k <= ns.AnzM(); ++k)
            if (ns.Ort(k) != 0)
                m_stdGrid->setItem(r, k + 1, new QTableWidgetItem(QString::number(ns.Ort(k))));
        ++r;
    }
    SpaltenBreiten();
}

void TFlugGesamtForm::SpaltenBreiten()
{
    // The laid-out widths are the least; over decades the totals run to five
    // digits of hours and credits ("23323:56", "29474,12"), which must not
    // end in "...". Every row counts, not only those in view.
    // The cells differ in text and colour only, so a text needs the same
    // width in every cell: each one is laid out once (over 30 years some
    // 1,800 texts in 34,000 cells, most of them empty nightstops).
    m_stdGrid->ensurePolished();
    QHash<QString, int> breiten;
    for (int c = 0; c < m_stdGrid->columnCount(); ++c) {
        // The widths start at 110, 60 or the default section size, and only grow.
        int breite = c == 0 ? 110 : c == 1 ? 60 : m_stdGrid->horizontalHeader()->defaultSectionSize();
        for (int r = 0; r < m_stdGrid->rowCount(); ++r) {
            const QTableWidgetItem* item = m_stdGrid->item(r, c);
            const QString text = item ? item->text() : QString();
            // Empty cells and hidden rows, such as BZW68 when switched off, are not measured.
            if (text.isEmpty() || m_stdGrid->isRowHidden(r))
                continue;
            auto it = breiten.constFind(text);
            if (it == breiten.cend())
                it = breiten.insert(text, Zellbreite(m_stdGrid, m_stdGrid->model()->index(r, c)));
            breite = std::max(breite, *it);
        }
        m_stdGrid->setColumnWidth(c, breite);
    }
}

void TFlugGesamtForm::StarteWorker()
{
    // One pass at a time writes into the grid: a running one stops first.
    if (m_worker) {
        m_worker->requestInterruption();
        m_worker->wait();
        // The QPointer turns null with the delete. Signals still queued from the old thread are
        // ignored through the sender check in WorkerFertig and WorkerAbbruch.
        delete m_worker;
    }
    m_statFrame->reset();
    m_progress->clear();
    // The thread is this window's child. The progress label is only shown when the night
    // calculation is on.
    auto* t = new TFlugCalcThread(m_checkNight->isChecked(), this);
    m_worker = t;
    m_progress->setVisible(t->CalcNight());
    // Queued connections run these slots in the window's thread, so the widgets are only touched
    // there. Fortschritt(3, 120) shows "3-120".
    connect(t, &TFlugCalcThread::Fortschritt, this,
            [this](int lauf, int ges) { m_progress->setText(QStringLiteral("%1-%2").arg(lauf).arg(ges)); },
            Qt::QueuedConnection);
    connect(t, &TFlugCalcThread::Fertig, this, &TFlugGesamtForm::WorkerFertig, Qt::QueuedConnection);
    connect(t, &TFlugCalcThread::Abbruch, this, &TFlugGesamtForm::WorkerAbbruch, Qt::QueuedConnection);
    t->start();
}

void TFlugGesamtForm::WorkerFertig(const TFlugCalcErgebnis& aErgebnis)
{
    // Results from a thread that is no longer m_worker are dropped.
    if (sender() != m_worker)
        return;
    m_progress->clear();
    m_statFrame->ShowTotals(aErgebnis.FlugSt, aErgebnis.JahrFlug);
}

void TFlugGesamtForm::WorkerAbbruch(const QString& aGrund)
{
    if (sender() != m_worker)
        return;
    m_statFrame->reset();
    // The reason is shown even when the night calculation, and so the progress label, was off.
    m_progress->setVisible(true);
    m_progress->setText(QStringLiteral("Abbruch: ") + aGrund);
}

void ShowFlugGesamt(QWidget* aOwner)
{
    // Only direct children are searched, so each owner gets one statistics window, made on the
    // first call.
    auto* form = aOwner->findChild<TFlugGesamtForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!form) {
        form = new TFlugGesamtForm(aOwner);
        const TDateTime heute = Clock::Date();
        // The first range runs from 1 January of the previous year to today.
        form->Zeitraum()->SetZeitraum(EncodeDate(YearOf(heute) - 1, 1, 1), heute);
    }
    form->exec();
}
