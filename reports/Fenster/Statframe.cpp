/*
 * Builds the totals table and the capacity bar below it, and keeps the editable start values in
 * step with Einstellungen().Start. reset lays out the fixed row captions and column 1 from the
 * settings. SetStartwert parses a typed start value, stores it and shows it again in normalised
 * form. ShowTotals writes one column per visible totals record from column 2 on. m_fuellt is
 * raised around every write the code makes itself, so ZelleGeaendert reacts only to cells the user
 * edited; any new programmatic cell write needs the same set-true, write, set-false bracket.
 */
#include "reports/Fenster/Statframe.h"

#include "Framework/DeutscheAnzeige.h"
#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "model/FlugStat.h"
#include "reports/FlugCalcThread.h"
#include "reports/GesamtStatistikViewModel.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Indexed by row and must hold exactly Zeilen entries; row 0 is the header row, so its caption is
// empty and columns 1 and 2 carry "Anfang" and "Gesamt" there instead.
const char* const Zeilentexte[TStatframe::Zeilen] = {
    "", "Flugstunden", "- davon Nacht", "- davon Sim", "- davon PIC", "- davon 12 Monate", "Landungen",
    "- davon Nacht", "- davon LVO", "- davon 12 Monate", "- davon 90 Tage", "- nächste LDG spätestens",
    "Erdumrundungen"};

QString Stunden(double h)
{
    // Hours are turned into whole minutes rounded to nearest before formatting, e.g. 1.26 h gives
    // 75.6 and then 76 minutes, so fractions of a minute never show.
    return MinToStr(static_cast<int>(std::nearbyint(h * 60)));
}

}   // namespace

TStatframe::TStatframe(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Statgrid"));
    DeutscheZahlen(this);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_kapa = new QProgressBar(this);
    m_kapa->setObjectName(QStringLiteral("FlugstdKapa"));
    m_kapa->setRange(0, Kapazitaet);
    m_kapa->setFormat(QStringLiteral("Flugstd. %v Std."));
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_kapa);
    // reset() runs after this connection but with m_fuellt raised, so building the grid does not
    // write anything back into the settings.
    connect(m_grid, &QTableWidget::itemChanged, this, &TStatframe::ZelleGeaendert);
    reset();
}

bool TStatframe::IstEditierbar(int aCol, int aRow)
{
    // Only column 1 takes edits: rows 1-4 are hour values and rows 6-8 are landing counts; rows 5
    // and 9 onwards and every other column get their edit flag removed in Zelle.
    return aCol == 1 && ((aRow >= 1 && aRow <= 4) || (aRow >= 6 && aRow <= 8));
}

void TStatframe::Zelle(int aCol, int aRow, const QString& aText, bool aFett, bool aMitte)
{
    // A fresh item replaces whatever stood in the cell, so calling this again on a cell also
    // resets its font and alignment.
    auto* item = new QTableWidgetItem(aText);
    if (!IstEditierbar(aCol, aRow))
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (aFett) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    // The header row is centred, value columns are right-aligned, and column 0 keeps the default
    // left alignment for its captions.
    if (aMitte)
        item->setTextAlignment(Qt::AlignCenter);
    else if (aCol > 0)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(aRow, aCol, item);
}

void TStatframe::reset()
{
    m_fuellt = true;
    m_grid->clear();
    m_grid->setRowCount(Zeilen);
    m_grid->setColumnCount(4);
    m_grid->setColumnWidth(0, 150);
    QFont f = m_grid->font();
    f.setPointSize(10);
    m_grid->setFont(f);
    for (int r = 0; r < Zeilen; ++r)
        Zelle(0, r, QString::fromUtf8(Zeilentexte[r]), r == 1 || r == 6);
    Zelle(1, 0, QStringLiteral("Anfang"), true, true);
    Zelle(2, 0, QStringLiteral("Gesamt"), true, true);
    const auto& s = Einstellungen().Start;
    Zelle(1, 1, Stunden(s.Flugstd));
    Zelle(1, 2, Stunden(s.NachtFlugstd));
    Zelle(1, 3, Stunden(s.Sim));
    Zelle(1, 4, Stunden(s.PIC));
    Zelle(1, 6, QString::number(s.Landungen));
    Zelle(1, 7, QString::number(s.NachtLand));
    Zelle(1, 8, QString::number(s.LVO));
    m_fuellt = false;
}

void TStatframe::SetCols(int aCols)
{
    m_grid->setColumnCount(aCols);
}

QString TStatframe::Text(int aCol, int aRow) const
{
    const QTableWidgetItem* item = m_grid->item(aRow, aCol);
    return item ? item->text() : QString();
}

void TStatframe::SetStartwert(int aRow, const QString& aText)
{
    if (!IstEditierbar(1, aRow))
        return;
    auto& s = Einstellungen().Start;
    QString anzeige;
    // Rows 1-4 are read as a time in minutes and stored as hours, e.g. "1234:30" gives 74070
    // minutes and 1234.5 hours; rows 6-8 are whole counts. Unparseable text stores 0 in either
    // case.
    if (aRow <= 4) {
        int minuten = 0;
        if (!StrToMinuten(aText, minuten))
            minuten = 0;
        const double stunden = minuten / 60.0;
        (aRow == 1 ? s.Flugstd : aRow == 2 ? s.NachtFlugstd : aRow == 3 ? s.Sim : s.PIC) = stunden;
        anzeige = MinToStr(minuten);
    } else {
        bool ok = false;
        int n = aText.trimmed().toInt(&ok);
        if (!ok)
            n = 0;
        (aRow == 6 ? s.Landungen : aRow == 7 ? s.NachtLand : s.LVO) = n;
        anzeige = QString::number(n);
    }
    // Zelle replaces the item, and without the guard that write could reach ZelleGeaendert and run
    // this method again.
    m_fuellt = true;
    Zelle(1, aRow, anzeige);
    m_fuellt = false;
}

void TStatframe::ZelleGeaendert(QTableWidgetItem* aItem)
{
    if (m_fuellt || !aItem)
        return;
    SetStartwert(aItem->row(), aItem->text());
}

void TStatframe::ShowTotals(const std::vector<TFlugGes>& aFlugSt, double aJahrFlugMinuten)
{
    m_fuellt = true;
    // Minutes are cut to whole hours, e.g. 1530.9 minutes gives 25 hours. The bar is capped at
    // Kapazitaet so it stays within its range, while the text keeps the true figure: 950 hours
    // shows a full bar and "Verfügbar -50 Std.".
    const int jahr = static_cast<int>(aJahrFlugMinuten) / 60;
    m_kapa->setValue(std::min(jahr, Kapazitaet));
    m_kapa->setFormat(QStringLiteral("Flugstd. %1 Std. (max Flugstd. %2 Std., Verfügbar %3 Std.)")
                          .arg(jahr)
                          .arg(Kapazitaet)
                          .arg(Kapazitaet - jahr));
    // Records that TFlugCalc::Sichtbar rejects are skipped without using up a column, so the
    // visible ones fill consecutive columns from 2.
    int c = 2;
    for (std::size_t i = 0; i < aFlugSt.size(); ++i) {
        if (!TFlugCalc::Sichtbar(aFlugSt[i]))
            continue;
        if (m_grid->columnCount() <= c)
            m_grid->setColumnCount(c + 1);
        const QStringList z = TFlugCalc::Spaltentexte(aFlugSt[i], i == 0);
        for (int r = 0; r < z.size(); ++r)
            Zelle(c, r, z.at(r), r == 0, r == 0);
        ++c;
    }
    // Drops any columns left from an earlier, longer call; with no visible record only columns 0
    // and 1 remain.
    m_grid->setColumnCount(c);
    m_fuellt = false;
}
