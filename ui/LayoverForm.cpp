/*
 * Builds the "Layover-Info" window: a top panel with exchange-rate labels, a sort radio group and
 * a close button, and below it a fixed-width grid beside tabs holding the layover frame and a
 * hidden browser tab. SetupView binds the labels to view-model properties, asks for a layover
 * check, re-reads the rows and wires the grid, its header and the radio group. Every window
 * activation repeats the check and shows the current row through LayDBGridDblClick. That method
 * gets the row's file from the view model, loads HTML pages into the browser when the path
 * changed, and hands the view model to the frame. Selection flows from grid to view model through
 * currentRowChanged, and back through ZeileWaehlen with signals blocked.
 */
#include "ui/LayoverForm.h"

#include "Framework/WarteCursor.h"
#include "Framework/RadioGroup.h"
#include "core/DialogService.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "model/LayoverListe.h"
#include "ui/FrameJSONLayover.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

// ShowLayoverView creates the window by this name, so the two strings must stay equal.
QUARN_REGISTER_VIEW(TLayoverForm, "LayoverView")

TLayoverForm::TLayoverForm(QObject* owner) : TMyFormView<TLayoverViewModel>(owner)
{
    setWindowTitle(QStringLiteral("Layover-Info"));
    setObjectName(QStringLiteral("LayoverForm"));
    auto* haupt = new QVBoxLayout(this);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QHBoxLayout(panel1);
    FLabelWechsel = new QLabel(QStringLiteral("Wechselkurs"), panel1);
    FLabelWechsel->setObjectName(QStringLiteral("LabelWechsel"));
    FLabelIATA = new QLabel(panel1);
    FLabelIATA->setObjectName(QStringLiteral("LabelIATA"));
    FLabelIATA->setTextFormat(Qt::PlainText);
    FLabelInEuro = new QLabel(panel1);
    FLabelInEuro->setObjectName(QStringLiteral("LabelInEuro"));
    FLabelInEuro->setTextFormat(Qt::PlainText);
    pl->addWidget(FLabelWechsel);
    pl->addWidget(FLabelIATA);
    pl->addWidget(FLabelInEuro, 1);
    for (QLabel* l : {FLabelIATA, FLabelInEuro})
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Radio indexes 0, 1 and 2 stand for IATA, Name and Stadt; header clicks map to the same
    // indexes, and Sort receives ItemIndex unchanged.
    FSortRadio = new TRadioGroup(QStringLiteral("Sortieren"), {QStringLiteral("IATA"), QStringLiteral("Name"),
                                                               QStringLiteral("Stadt")}, panel1);
    FSortRadio->setObjectName(QStringLiteral("SortRadio"));
    FSortRadio->SetItemIndex(0);
    pl->addWidget(FSortRadio);
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), panel1);
    schliessen->setObjectName(QStringLiteral("sButton1"));
    // Closing goes through reject, which ends the modal run started by ExecuteModal.
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    pl->addWidget(schliessen);
    haupt->addWidget(panel1);

    auto* unten = new QHBoxLayout;
    FGrid = new QTableView(this);
    FGrid->setObjectName(QStringLiteral("LayDBGrid"));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->verticalHeader()->hide();
    // The width is the three column widths set in SetupView (48 + 82 + 85 = 215) plus 24, so 239
    // pixels; changing a column width needs this sum changed too.
    FGrid->setFixedWidth(48 + 82 + 85 + 24);
    unten->addWidget(FGrid);
    FTabs = new QTabWidget(this);
    FJSONLayover = new TFrameJSONLayover;
    FJSONLayover->setObjectName(QStringLiteral("FJSONLayover"));
    FTabs->addTab(FJSONLayover, QStringLiteral("Layover"));
    FTabs->widget(0)->setObjectName(QStringLiteral("TabJSONLayover"));
    // The browser's tab stays hidden; its browser is made with the first page.
    FBrowserTab = new QWidget;
    FBrowserTab->setObjectName(QStringLiteral("sTabSheet2"));
    auto* bl = new QVBoxLayout(FBrowserTab);
    bl->setContentsMargins(0, 0, 0, 0);
    FTabs->addTab(FBrowserTab, QStringLiteral("Seite"));
    // Tab index 1 is the browser tab, added second.
    FTabs->setTabVisible(1, false);
    FTabs->setCurrentIndex(0);
    unten->addWidget(FTabs, 1);
    haupt->addLayout(unten, 1);
    setWindowState(Qt::WindowMaximized);
}

void TLayoverForm::SetupView()
{
    TLayoverViewModel* vm = ViewModel();
    vm->BindProperty("VisibleLabel", FLabelWechsel, "visible");
    vm->BindProperty("VisibleLabel", FLabelIATA, "visible");
    vm->BindProperty("IATA", FLabelIATA, "text");
    vm->BindProperty("InEuro", FLabelInEuro, "text");
    // The check request comes before Neu, which re-reads the rows and keeps the current station
    // where it still has a row.
    TMyMessageManager::Instance().Send<TLayoverMessage>(this, TLayoverState::ly_Check, QString());
    vm->Neu();
    // setModel creates the grid's selection model, so this must come before connecting to
    // selectionModel() below.
    FGrid->setModel(vm->LayQry());
    // Every column is hidden except code, name and city.
    for (int c = 0; c < vm->LayQry()->columnCount(); ++c)
        FGrid->setColumnHidden(c, c != TLayoverListe::colIATA && c != TLayoverListe::colName
                                      && c != TLayoverListe::colStadt);
    FGrid->setColumnWidth(TLayoverListe::colIATA, 48);
    FGrid->setColumnWidth(TLayoverListe::colName, 82);
    FGrid->setColumnWidth(TLayoverListe::colStadt, 85);
    FGrid->horizontalHeader()->setSectionsClickable(true);
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // Name maps to 1 and city to 2; any other column, including the code, maps to 0.
        LayDBGridTitleClick(logical == TLayoverListe::colName ? 1 : logical == TLayoverListe::colStadt ? 2 : 0);
    });
    connect(FGrid, &QTableView::doubleClicked, this, [this] { LayDBGridDblClick(); });
    // SetAktZeile clamps an invalid row to 0, or to -1 on an empty list.
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { ViewModel()->SetAktZeile(i.row()); });
    connect(FSortRadio, &TRadioGroup::Click, this, [this] { SortRadioClick(); });
    ZeileWaehlen();
}

void TLayoverForm::ZeileWaehlen()
{
    const int row = ViewModel()->AktZeile();
    if (row >= 0) {
        // With signals blocked, selecting the row does not feed back into SetAktZeile. A row of -1
        // leaves the selection as it was.
        const QSignalBlocker b(FGrid->selectionModel());
        FGrid->selectRow(row);
        FGrid->setCurrentIndex(ViewModel()->LayQry()->index(row, TLayoverListe::colIATA));
    }
}

void TLayoverForm::SetLayover(const QString& S)
{
    ViewModel()->SetLayover(S);
    ZeileWaehlen();
}

bool TLayoverForm::event(QEvent* e)
{
    const bool r = TMyFormView<TLayoverViewModel>::event(e);
    // Activations that arrive before a view model is attached are ignored.
    if (e->type() == QEvent::WindowActivate && ViewModel())
        Aktiviert();
    return r;
}

void TLayoverForm::Aktiviert()
{
    TMyMessageManager::Instance().Send<TLayoverMessage>(this, TLayoverState::ly_Check, QString());
    // The page may have changed on disk meanwhile: it is loaded again.
    lastlayover.clear();
    // Closing the message box activates the window again: an empty list is
    // reported once, not at every activation.
    if (ViewModel()->Zeilen() == 0) {
        // An empty list already reported returns without a new message.
        if (FLeerGemeldet)
            return;
        FLeerGemeldet = true;
    } else {
        FLeerGemeldet = false;
    }
    LayDBGridDblClick();
}

void TLayoverForm::LayDBGridDblClick()
{
    TLayoverViewModel* vm = ViewModel();
    if (!vm)
        return;
    QString path;
    try {
        TWarteCursor warten;
        // Besides returning the path, AktLayFile fills the label texts and calls Refresh.
        path = vm->AktLayFile();
        // An empty path means there is no current row: the frame is hidden and the folder is named
        // in the message.
        if (path.isEmpty()) {
            FJSONLayover->hide();
            TDialogService::Meldung(QStringLiteral("Im Verzeichnis :\r") + Pfade().Layover
                                        + QStringLiteral("\rsind keine Layover vorhanden"),
                                    QStringLiteral("Layover"));
            return;
        }
        // Only paths containing "html" reach the browser, and only when they differ from the last
        // one. lastlayover is still updated for other files.
        if (path != lastlayover && path.contains(QLatin1String("html")))
            Navigieren(path);
        lastlayover = path;
        FJSONLayover->SetLayover(vm);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Layover"));
    }
}

void TLayoverForm::Navigieren(const QString& aPfad)
{
    const QUrl url = QUrl::fromLocalFile(aPfad);
    // An injected loader takes precedence, so the embedded browser is never created.
    if (FBrowserLaden) {
        FBrowserLaden(url);
        return;
    }
    // The browser is created on the first page and reused after that.
    if (!FBrowser) {
        FBrowser = new QWebEngineView(FBrowserTab);
        FBrowser->setObjectName(QStringLiteral("EmbeddedWB1"));
        FBrowserTab->layout()->addWidget(FBrowser);
    }
    FBrowser->setUrl(url);
}

void TLayoverForm::LayDBGridTitleClick(int aColumn)
{
    FSortRadio->SetItemIndex(aColumn);
    SortRadioClick();
}

void TLayoverForm::SortRadioClick()
{
    // Sort makes the first row current, so the selection jumps to the top.
    ViewModel()->Sort(FSortRadio->ItemIndex());
    ZeileWaehlen();
}

void ShowLayoverView(QWidget* parent, const QString& aIATA)
{
    try {
        auto* vm = new TLayoverViewModel;
        // With an empty code, the row chosen by the constructor stays current.
        if (!aIATA.isEmpty())
            vm->SetLayover(aIATA);
        auto view = CreateView<TLayoverViewModel>(QStringLiteral("LayoverView"), parent, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Layover-Info"));
    }
}
