#pragma once
// What the window "OAuth Web-Login" (view "OAuthLoginView") works on: the
// authorization address it shows in its browser and the page titles it
// reports back. The authenticator decides from each title whether the
// sign-in is over; then the view model asks the window to close.
//
//   vm.Url()                       "https://login.example/dadivu/oauth/authorize?response_type=code&..."
//   vm.TitelGeaendert("Anmelden")  nothing
//   vm.TitelGeaendert("Success code=4711")  the window is asked to close
//   vm.TitelGeaendert("quarnlog")  (the listener's answer page) the same
//
// The window is made through the view factory, so that this folder links no
// widget and the tests put a scripted window in its place.

#include "core/ViewModelBase.h"

#include <QString>

#include <functional>

class TOAuthLoginViewModel : public TViewModelBase {
    Q_OBJECT
public:
    static constexpr const char* cViewName = "OAuthLoginView";

    explicit TOAuthLoginViewModel(QObject* parent = nullptr) : TViewModelBase(parent) { }

    const QString& Url() const { return FUrl; }
    void SetUrl(const QString& v) { FUrl = v; }

    // Answers whether the page of that title ends the sign-in.
    std::function<bool(const QString& titel)> OnTitel;

    // The window reports every new page title here.
    void TitelGeaendert(const QString& titel);
    bool SchliessenVerlangt() const { return FSchliessen; }

Q_SIGNALS:
    void Schliessen();

private:
    QString FUrl;
    bool FSchliessen = false;
};
