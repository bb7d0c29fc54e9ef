/*
 * Builds the sign-in window as one borderless browser that fills the dialog and shows no context
 * menu; SetupView then ties the browser's titles to the view model, lets the model's Schliessen
 * signal accept the dialog, and loads the model's URL.
 */
#include "ui/OAuthLoginForm.h"

#include <QVBoxLayout>
#include <QWebEngineView>

QUARN_REGISTER_VIEW(TOAuthLoginForm, "OAuthLoginView")

TOAuthLoginForm::TOAuthLoginForm(QObject* owner) : TMyFormView<TOAuthLoginViewModel>(owner)
{
    setWindowTitle(QStringLiteral("OAuth Web-Login"));
    resize(800, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FBrowser = new QWebEngineView(this);
    FBrowser->setObjectName(QStringLiteral("WebBrowser"));
    FBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(FBrowser);
}

void TOAuthLoginForm::SetupView()
{
    TOAuthLoginViewModel* vm = ViewModel();
    connect(FBrowser, &QWebEngineView::titleChanged, vm, &TOAuthLoginViewModel::TitelGeaendert);
    connect(vm, &TOAuthLoginViewModel::Schliessen, this, &QDialog::accept);
    // The URL is loaded only after both connections exist, so no title of the first page is
    // missed.
    FBrowser->setUrl(QUrl(vm->Url()));
}
