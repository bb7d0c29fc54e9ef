#pragma once
// The window "OAuth Web-Login" (view "OAuthLoginView"): the authorization
// page of the crew API in an embedded browser. Every page title goes to the
// view model; it closes the window once the sign-in is over (a code in the
// title, or the listener's answer page). Closing it by hand ends the sign-in
// without a code.

#include "Framework/MyFormView.h"
#include "online/OAuthLoginViewModel.h"

class QWebEngineView;

class TOAuthLoginForm : public TMyFormView<TOAuthLoginViewModel> {
    Q_OBJECT
public:
    explicit TOAuthLoginForm(QObject* owner = nullptr);

    QWebEngineView* Browser() const { return FBrowser; }

protected:
    void SetupView() override;

private:
    QWebEngineView* FBrowser = nullptr;
};
