/*
 * Draws a horizontal stacked bar chart with one category per code. Each bar is a landed part and a
 * not-landed part, so the whole bar is the number of legs. Add appends one category and one value
 * to each set and never rescales. Reset clears the data and returns the count axis to its fixed 0
 * to 60.
 */
#include "reports/Fenster/FrameFluege.h"

#include "Framework/DeutscheAnzeige.h"
#include "core/FormatSettings.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

TFrameFluege::TFrameFluege(QWidget* parent) : QWidget(parent)
{
    m_chart = new QChart();
    // Axis figures in the German form ("1.500"), not the machine's.
    m_chart->setLocale(GermanLocale());
    m_chart->setLocalizeNumbers(true);
    DeutscheZahlen(this);
    m_chart->setTitle(QStringLiteral("Flüge und Landungen"));
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_series = new QHorizontalStackedBarSeries(m_chart);
    m_ldg = new QBarSet(QStringLiteral("Landungen"));
    m_fluege = new QBarSet(QStringLiteral("Flüge"));
    m_series->append(m_ldg);
    m_series->append(m_fluege);
    m_chart->addSeries(m_series);
    m_codes = new QBarCategoryAxis(m_chart);
    m_anzahl = new QValueAxis(m_chart);
    // A fixed range that Add does not change; only Reset sets it again.
    m_anzahl->setRange(0, 60);
    m_anzahl->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_codes, Qt::AlignLeft);
    m_chart->addAxis(m_anzahl, Qt::AlignBottom);
    m_series->attachAxis(m_codes);
    m_series->attachAxis(m_anzahl);
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRubberBand(QChartView::RectangleRubberBand);
    // A pointing hand over the chart signals that it can be dragged to zoom.
    m_view->setCursor(Qt::PointingHandCursor);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_view);
}

void TFrameFluege::Reset()
{
    m_ldg->remove(0, m_ldg->count());
    m_fluege->remove(0, m_fluege->count());
    m_codes->clear();
    m_chart->zoomReset();
    // Brings the axis back to 0 to 60 after the zoom reset.
    m_anzahl->setRange(0, 60);
}

void TFrameFluege::Add(const QString& aCode, int aAnz, int aLdg)
{
    m_codes->append(aCode);
    m_ldg->append(aLdg);
    // Only the part not landed is stored, so the two parts stacked give aAnz. Add("FRA", 4, 4)
    // gives Flüge 0, and an aLdg above aAnz gives a negative value.
    m_fluege->append(aAnz - aLdg);
}

void TFrameFluege::SetFarbe(const QColor& aFarbe)
{
    m_chart->setBackgroundBrush(aFarbe);
}

QStringList TFrameFluege::Codes() const
{
    return m_codes->categories();
}
