#pragma once
// The sign-in jobs, always the first job of an online run:
//   TAnmeldenCRAWWW   the portal's own form: personnel number and the typed
//                     password, only into a page of the configured portal or
//                     gateway host, as JSON literals into the fields' values;
//   TAnmeldeneBase2Go the gateway's page, where the crew member signs in, then
//                     the portal through the gateway's single sign-on;
//   TAnmeldenOpenAPI  the OAuth2 page; the code comes to the local listener.
//                     Signed in only when that code came (a token held from
//                     an earlier sign-in does not count). A host or the
//                     client id missing from the settings fails it at once:
//                     "Die Adresse der Crew-API ist nicht eingestellt
//                     (Einstellungen, [Hosts] API)."
// A stop of the browser (closing the window) ends every wait as failed.
// The form script and the check of the page's host are the browser
// access's (online/Web/IEWebBase.h).

#include "online/ToDoItem.h"

#include <QJsonObject>

class TIEWebBase;
class TOAuth2AuthenticatorLH;

class TAnmeldenBase : public TToDoItem {
public:
    TAnmeldenBase();
    bool Execute(IWebInterface* web) override;
    virtual bool Anmelden() = 0;
    virtual bool Abmelden() { return false; }

protected:
    IWebInterface* FWeb = nullptr;
    TIEWebBase* Browser() const;
};

class TAnmeldenCRAWWW : public TAnmeldenBase {
public:
    TAnmeldenCRAWWW();
    bool Anmelden() override;
    // Fills and sends the portal's form (the browser access's, see
    // TIEWebBase::LoginCrewportal); a page without a password field sends
    // nothing and counts as signed in. False, with the reason, when the
    // password was cancelled or the page is not ours.
    bool Login(const QString& user);
};

class TAnmeldeneBase2Go : public TAnmeldenBase {
public:
    TAnmeldeneBase2Go();
    bool Anmelden() override;
    bool Abmelden() override;
    bool LoginPageLoaded = false, CrewportalLoaded = false;
};

class TAnmeldenOpenAPI : public TAnmeldenBase {
public:
    explicit TAnmeldenOpenAPI(TOAuth2AuthenticatorLH* oauth);
    bool Anmelden() override;
    bool Abmelden() override;

private:
    TOAuth2AuthenticatorLH* FOauth;
    bool FFinalOAuth = false;
};
