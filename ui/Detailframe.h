#pragma once
// The detail tab of the main window: one rotation or duty day by day
// (TDetailGridModel holds the rows), with its number or duty word, UTC start
// and end, briefing time, BZW68 total and allowance total above the grid.
// The main window makes it on the first TDetailMessage and fills it from
// every one; it only displays.

#include <QWidget>

class QLabel;
class QTableView;
class TBaseUmlObj;
class TDetailGridModel;

class TDetailframe : public QWidget {
    Q_OBJECT
public:
    explicit TDetailframe(QWidget* parent = nullptr);

    // The rotation is not owned; it is read only while this runs.
    void setUmlObj(const TBaseUmlObj* aUml);

    TDetailGridModel* Model() const { return FModel; }
    QTableView* Detailgrid() const { return FGrid; }
    QLabel* UmlNrLabel() const { return FUmlNr; }
    QLabel* Kopflabel() const { return FKopf; }
    QLabel* BZWLabel() const { return FBZW; }
    QLabel* Spesenlabel() const { return FSpesen; }
    QLabel* BriefLabel() const { return FBrief; }

private:
    void BesetzeTitel();

    TDetailGridModel* FModel = nullptr;
    QTableView* FGrid = nullptr;
    QLabel* FUmlNr = nullptr;
    QLabel* FKopf = nullptr;
    QLabel* FBZW = nullptr;
    QLabel* FSpesen = nullptr;
    QLabel* FBrief = nullptr;
};
