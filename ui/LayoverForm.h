#pragma once
// The window "Layover-Info" (registered as "LayoverView"): the present
// layover documents with airport and city, sortable by code, name or city
// (radio group or column title), and the chosen station's document of the
// layover service. Showing and activating the window ask for a scan of the
// layover folder and show the current row again; a double-click shows the
// row. Without any present document:
//   "Im Verzeichnis :" CR <layover folder> CR "sind keine Layover vorhanden"
//
//   ShowLayoverView(mainWindow, "JFK");
//
// The portal's HTML pages are not shown here; their texts reach the program
// through table layinfo.

#include "Framework/MyFormView.h"
#include "ui/LayoverViewModel.h"

class QLabel;
class QTableView;
class QTabWidget;
class TFrameJSONLayover;
class TRadioGroup;

class TLayoverForm : public TMyFormView<TLayoverViewModel> {
    Q_OBJECT
public:
    explicit TLayoverForm(QObject* owner = nullptr);

    void SetLayover(const QString& S);
    void LayDBGridDblClick();
    void LayDBGridTitleClick(int aColumn);
    void SortRadioClick();

    QTableView* Grid() const { return FGrid; }
    TRadioGroup* SortRadio() const { return FSortRadio; }
    TFrameJSONLayover* JSONLayover() const { return FJSONLayover; }
    QLabel* LabelIATA() const { return FLabelIATA; }
    QLabel* LabelInEuro() const { return FLabelInEuro; }

protected:
    void SetupView() override;
    bool event(QEvent* e) override;

private:
    void Aktiviert();
    void ZeileWaehlen();

    bool FLeerGemeldet = false;
    QLabel* FLabelWechsel = nullptr;
    QLabel* FLabelIATA = nullptr;
    QLabel* FLabelInEuro = nullptr;
    TRadioGroup* FSortRadio = nullptr;
    QTableView* FGrid = nullptr;
    QTabWidget* FTabs = nullptr;
    TFrameJSONLayover* FJSONLayover = nullptr;
};

// Opens the window modally on the station (its first row for an empty or
// unknown code).
void ShowLayoverView(QWidget* parent, const QString& aIATA = QString());
