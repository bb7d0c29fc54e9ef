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
// A row whose file is a portal HTML page is also loaded into the embedded
// browser on a tab that is not shown, once per page: showing the same page
// again loads nothing, an activation of the window loads it anew.

#include "Framework/MyFormView.h"
#include "ui/LayoverViewModel.h"

#include <QUrl>

#include <functional>

class QLabel;
class QTableView;
class QTabWidget;
class QWebEngineView;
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
    // The path last loaded into the browser; empty after an activation.
    QString LastLayover() const { return lastlayover; }
    // The browser's tab (not shown) and, once a page was loaded, the browser.
    QWidget* BrowserTab() const { return FBrowserTab; }
    QWebEngineView* Browser() const { return FBrowser; }
    // Instead of the embedded browser, aLaden gets the pages to load (a
    // test, or a program run without the browser's engine).
    void SetBrowserLaden(std::function<void(const QUrl&)> aLaden) { FBrowserLaden = std::move(aLaden); }

protected:
    void SetupView() override;
    bool event(QEvent* e) override;

private:
    void Aktiviert();
    void ZeileWaehlen();
    void Navigieren(const QString& aPfad);

    bool FLeerGemeldet = false;
    QString lastlayover;
    QWidget* FBrowserTab = nullptr;
    QWebEngineView* FBrowser = nullptr;
    std::function<void(const QUrl&)> FBrowserLaden;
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
