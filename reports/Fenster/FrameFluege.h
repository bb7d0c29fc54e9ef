#pragma once
// The charts "Flüge und Landungen" of the total-statistics window, one per
// destination and one per registration: a horizontal bar per code, the
// legs landed ("Landungen") and those not landed ("Flüge") stacked, so the
// whole bar is the number of legs. The axis of counts runs from 0 to 60.
//
//   Add("JFK", 5, 3)   a bar "JFK": Landungen 3, Flüge 2

#include <QWidget>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QHorizontalStackedBarSeries;
class QValueAxis;

class TFrameFluege : public QWidget {
    Q_OBJECT
public:
    explicit TFrameFluege(QWidget* parent = nullptr);

    void Reset();
    void Add(const QString& aCode, int aAnz, int aLdg);
    void SetFarbe(const QColor& aFarbe);

    QChart* Chart() const { return m_chart; }
    QBarSet* LdgSerie() const { return m_ldg; }
    QBarSet* FlightSerie() const { return m_fluege; }
    QStringList Codes() const;

private:
    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QHorizontalStackedBarSeries* m_series = nullptr;
    QBarSet* m_ldg = nullptr;
    QBarSet* m_fluege = nullptr;
    QBarCategoryAxis* m_codes = nullptr;
    QValueAxis* m_anzahl = nullptr;
};
