#pragma once
// The detail tab of the main window: one rotation or duty day by day
// (TDetailGridModel holds the rows), with its number or duty word, UTC start
// and end, briefing time, BZW68 total and allowance total above the grid.
// The main window makes it on the first TDetailMessage and fills it from
// every one; it only displays.
//
// The rows are a picture of the rotation taken when it was given. Where the
// frame follows the logbook (SetFolgtFlugbuch), every reload message (a
// rebuild after an import or a saved logbook, a restored backup) finds the
// rotation again in the logbook now in place (TFlugbuchService::FindeEinsatz)
// and shows it anew; when the logbook no longer holds it, the frame empties:
// no rows, every value label "---", and it stays so until the next rotation
// is given.

#include "model/FlugbuchService.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QTableView;
class TBaseUmlObj;
class TDetailGridModel;
class TReloadAbo;

class TDetailframe : public QWidget {
    Q_OBJECT
public:
    explicit TDetailframe(QWidget* parent = nullptr);
    ~TDetailframe() override;

    // The rotation is not owned; it is read only while this runs.
    void setUmlObj(const TBaseUmlObj* aUml);
    // Reads the rotation shown anew from the logbook on every reload message.
    void SetFolgtFlugbuch(bool aFolgt);
    // The rotation shown as the logbook holds it now; nothing when it holds it no more.
    void NeuLesen();

    TDetailGridModel* Model() const { return FModel; }
    QTableView* Detailgrid() const { return FGrid; }
    QLabel* UmlNrLabel() const { return FUmlNr; }
    QLabel* Kopflabel() const { return FKopf; }
    QLabel* BZWLabel() const { return FBZW; }
    QLabel* Spesenlabel() const { return FSpesen; }
    QLabel* BriefLabel() const { return FBrief; }

private:
    void BesetzeTitel();
    void Zeige(const TBaseUmlObj* aUml);

    // What finds the rotation shown again; none while nothing is shown.
    std::optional<TEinsatzKennung> FKennung;
    std::unique_ptr<TReloadAbo> FReload;

    TDetailGridModel* FModel = nullptr;
    QTableView* FGrid = nullptr;
    QLabel* FUmlNr = nullptr;
    QLabel* FKopf = nullptr;
    QLabel* FBZW = nullptr;
    QLabel* FSpesen = nullptr;
    QLabel* FBrief = nullptr;
};
