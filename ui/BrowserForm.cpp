/*
 * Info window registered as view "BrowserView", made of a title line, an embedded web view and a
 * bottom panel with a close button. SetupView hands the window to its view model as the navigator
 * and then asks the model to show its content. Navigate remembers the requested page in FSeite and
 * loads it into the web view.
 */
#include "ui/BrowserForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

QUARN_REGISTER_VIEW(TBrowserForm, "BrowserView")

TBrowserForm::TBrowserForm(QObject* owner) : TMyFormView<TBrowserViewmodel>(owner)
{
    setWindowTitle(QStringLiteral("Info"));
    resize(845, 529);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Hier werden die Veränderungen im Laufe der Versionen angezeigt."), this);
    label->setObjectName(QStringLiteral("LabelTitle"));
    label->setFixedHeight(41);
    layout->addWidget(label);
    EmbeddedWB1 = new QWebEngineView(this);
    EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
    layout->addWidget(EmbeddedWB1, 1);
    auto* unten = new QWidget(this);
    unten->setFixedHeight(59);
    layout->addWidget(unten);
    sButton1 = new QPushButton(QStringLiteral("Schließen"), unten);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    sButton1->resize(129, 39);
    sButton1->move(0, 10);
    // Closing with this button ends the dialog as rejected.
    connect(sButton1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TBrowserForm::SetupView()
{
    // The navigator is registered before ShowIt, so the view model can already navigate when it
    // shows its content.
    ViewModel()->SetiWeb(this);
    ViewModel()->ShowIt();
}

void TBrowserForm::Navigate(const QUrl& url)
{
    FSeite = url;
    EmbeddedWB1->setUrl(url);
}

void TBrowserForm::resizeEvent(QResizeEvent* event)
{
    TMyFormView<TBrowserViewmodel>::resizeEvent(event);
    // The button is kept centred horizontally; its vertical position set in the constructor stays
    // unchanged.
    sButton1->move(width() / 2 - sButton1->width() / 2, sButton1->y());
}
