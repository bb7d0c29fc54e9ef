#pragma once
// The delay codes as a tree: one root per category spanning its codes,
// each code a child "NN text".
//
//   codes 1, 2 and 5 of category "Passenger":  root "01-05 Passenger" with
//   "01 ...", "02 ...", "05 ..."; a code of another category gets its own root

#include <QTreeWidget>

class TDelayframe : public QTreeWidget {
    Q_OBJECT
public:
    explicit TDelayframe(QWidget* parent = nullptr);

    // Every code of the common database.
    void EinlesenDelays();
    void DelayEinfuegen(int aCode, const QString& aText, const QString& aCategory);
};
