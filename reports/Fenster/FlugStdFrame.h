#pragma once
// The chart "Flugstunden pro Jahr" of the total-statistics window: per year
// of the logbook a bar of flight hours ("Flugstd") beside one of the BZW68
// credit ("BZW68"). A dragged rectangle zooms in, the right button out.
//
//   AddJahr("2025", 812.5, 790)   a group "2025" of the bars 812.5 and 790

#include <QWidget>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QValueAxis;

class TFlugStdFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFlugStdFrame(QWidget* parent = nullptr);

    // Empties both series.
    void Reset();
    void AddJahr(const QString& aJahr, double aFlugstd, double aBZW68);
    void SetFarbe(const QColor& aFarbe);

    QChart* Chart() const { return m_chart; }
    QBarSet* BzwSeries() const { return m_bzw; }
    QBarSet* FlugstdSerie() const { return m_flugstd; }
    QStringList Jahre() const;

private:
    void Achsen();

    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QBarSeries* m_series = nullptr;
    QBarSet* m_bzw = nullptr;
    QBarSet* m_flugstd = nullptr;
    QBarCategoryAxis* m_x = nullptr;
    QValueAxis* m_y = nullptr;
};
