/*
 * Draws a grouped bar chart with one category per year and two bars in it, and keeps the value
 * axis scaled to the tallest bar. The constructor builds the chart, series, axes and view once.
 * Reset empties both bar sets and the categories, and AddJahr appends one category and one value
 * to each set. Both then call Achsen, so the axis range always follows the data now in the chart.
 */
#include "reports/Fenster/FlugStdFrame.h"

#include "Framework/DeutscheAnzeige.h"
#include "core/FormatSettings.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

TFlugStdFrame::TFlugStdFrame(QWidget* parent) : QWidget(parent)
{
    m_chart = new QChart();
    // Axis figures in the German form ("1.500"), not the machine's.
    m_chart->setLocale(GermanLocale());
    // Makes the axis labels use the locale set on the line above.
    m_chart->setLocalizeNumbers(true);
    DeutscheZahlen(this);
    m_chart->setTitle(QStringLiteral("Flugstunden pro Jahr"));
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_series = new QBarSeries(m_chart);
    m_bzw = new QBarSet(QStringLiteral("BZW68"));
    m_flugstd = new QBarSet(QStringLiteral("Flugstd"));
    m_series->append(m_bzw);
    m_series->append(m_flugstd);
    m_chart->addSeries(m_series);
    m_x = new QBarCategoryAxis(m_chart);
    m_y = new QValueAxis(m_chart);
    m_y->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_x, Qt::AlignBottom);
    m_chart->addAxis(m_y, Qt::AlignLeft);
    // The series is attached only after both axes were added to the chart, as Qt Charts requires.
    m_series->attachAxis(m_x);
    m_series->attachAxis(m_y);
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    // A dragged rectangle zooms in; Reset undoes any zoom.
    m_view->setRubberBand(QChartView::RectangleRubberBand);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_view);
}

void TFlugStdFrame::Reset()
{
    // Removing from index 0 for the whole count empties the set, while the set stays in the
    // series.
    m_bzw->remove(0, m_bzw->count());
    m_flugstd->remove(0, m_flugstd->count());
    m_x->clear();
    // Without this, a zoom made on the old data would still apply to the new data.
    m_chart->zoomReset();
    // With empty sets the axis falls back to the range 0 to 1.
    Achsen();
}

void TFlugStdFrame::AddJahr(const QString& aJahr, double aFlugstd, double aBZW68)
{
    // The category and both sets grow together, so index i of each set belongs to the i-th year;
    // Achsen relies on the sets having the same length.
    m_x->append(aJahr);
    m_flugstd->append(aFlugstd);
    m_bzw->append(aBZW68);
    Achsen();
}

void TFlugStdFrame::SetFarbe(const QColor& aFarbe)
{
    m_chart->setBackgroundBrush(aFarbe);
}

QStringList TFlugStdFrame::Jahre() const
{
    return m_x->categories();
}

void TFlugStdFrame::Achsen()
{
    // Starting at 0 keeps the axis origin at 0 even if every value is negative.
    double max = 0;
    for (int i = 0; i < m_flugstd->count(); ++i)
        max = std::max({max, m_flugstd->at(i), m_bzw->at(i)});
    // Adds 10 % headroom, then rounds to nice ticks: a largest bar of 812.5 gives 893.75 before
    // rounding. When every value is 0, or there are none, the range is 0 to 1.
    m_y->setRange(0, max > 0 ? max * 1.1 : 1);
    m_y->applyNiceNumbers();
}
