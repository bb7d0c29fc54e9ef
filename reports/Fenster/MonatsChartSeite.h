#pragma once
// The page "Einsätze" of the total-statistics window: the rotations of each
// month of the range on the roster chart's Gantt grid. The grid belongs to
// the user interface folder, which the report windows do not link: the page
// registers its maker here when the program (or a test) links it. Without
// one the window shows that the chart is not available.

#include "core/DateTime.h"

#include <QWidget>

#include <functional>

class TGesamtStatistikViewModel;

class TMonatsChartSeite : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Lays out one row per month of the range and places its rotations
    // (read by the view model); called on every start.
    virtual void Zeige(TGesamtStatistikViewModel& aViewModel) = 0;
    // The page "Detailansicht" that shows a rotation chosen in the chart.
    virtual QWidget* Detailseite() = 0;

    using TMacher = std::function<TMonatsChartSeite*(QWidget* parent)>;
    static void SetMacher(TMacher aMacher);
    // A new page; nullptr when no maker is registered.
    static TMonatsChartSeite* Neu(QWidget* parent);

Q_SIGNALS:
    // A rotation went to the detail page, which is to be shown now.
    void DetailAngezeigt();
};
