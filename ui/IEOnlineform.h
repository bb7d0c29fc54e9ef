#pragma once
// The window "Crewportal": options on top, the job list "Aufgaben" with a
// progress bar and a picture per job ("aktiv", "ok", "fault"; a failed job
// shows its reason), the slider "New OpenAPI" and the embedded browser in
// which the crew member sees and answers the portal's pages.
//
//   ShowCrewportal(mainWindow)   opens it modally
//
// "Anmelden" runs the list once: the sign-in, then every job; the result is
// "Übertragung abgeschlossen" or "Abbruch" (only the sign-in decides) with,
// below it, why the sign-in failed ("Keine Verbindung zum Server cp.example
// (...)."), then the list starts afresh. During a run the options, the slider and
// "Einstellung" are disabled, so the list the run walks changes only by the
// jobs themselves; "Schließen" stops the run after the running job and
// ends every wait of the browser.

#include "ui/OnlineViewModel.h"

#include <QColor>
#include <QDialog>

#include <memory>

class IWebInterface;
class ITokenStore;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QNetworkAccessManager;
class QPushButton;
class QSlider;
class QWebEngineView;
class TIEWebBase;
class TOAuth2AuthenticatorLH;
struct TApiZugang;

class TIEOnlineform : public QDialog {
    Q_OBJECT
public:
    // With a browser access given (tests) the window shows no browser of its
    // own; without one it embeds the WebEngine browser.
    explicit TIEOnlineform(QWidget* parent = nullptr, IWebInterface* web = nullptr);
    ~TIEOnlineform() override;

    TOnlineViewModel* ViewModel();

    // Skin colours and a fresh list; never while a run is in progress.
    void Aktivieren();
    // Header and footer of the list in the blend of the skin's global and
    // edit colours, the list and its items in the global colours; again
    // whenever a skin is applied, during a run too.
    void ApplySkinColors();
    void AnmeldenClick();
    void ReloadList();
    void UpdateListItem(TToDoItem* job);
    void ResetView();

    // Controls, for tests.
    QCheckBox* Option(TOnlineOption option) const;
    QSlider* Slider() const { return m_slider; }
    QListWidget* ToDoList() const { return m_liste; }
    QLabel* Footer() const { return m_footer; }
    QLabel* LabelProgress() const { return m_progress; }
    QPushButton* Knopf(const QString& text) const;
    QWebEngineView* Browser() const { return m_browser; }
    QLabel* Header() const { return m_kopf; }
    // The two configured authenticators; the crew API and the sign-in use
    // CrewAuthProdNew, CrewAuthProd (the endpoints without "/dadivu") stands by.
    TOAuth2AuthenticatorLH* CrewAuthProd();
    TOAuth2AuthenticatorLH* CrewAuthProdNew();

    // The picture name an item shows ("aktiv", "ok" or "fault").
    static QString BildName(const QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void ViewModelNotify(TToDoItem* job, TToDoAction action);
    void Decorate(QListWidgetItem* item, const TToDoItem* job);
    void SetLaufend(bool laufend);
    void Einstellung();

    QWebEngineView* m_browser = nullptr;
    std::unique_ptr<TIEWebBase> m_eigenerWeb;
    IWebInterface* m_web = nullptr;
    std::unique_ptr<ITokenStore> m_tokens;
    std::unique_ptr<TOAuth2AuthenticatorLH> m_authProd;
    std::unique_ptr<TOAuth2AuthenticatorLH> m_auth;
    std::unique_ptr<QNetworkAccessManager> m_netz;
    std::unique_ptr<TApiZugang> m_zugang;
    std::unique_ptr<TOnlineViewModel> m_viewModel;
    int m_idLayScan = -1;
    bool m_neuLaden = false;

    QList<QCheckBox*> m_optionen;
    QSlider* m_slider = nullptr;
    QWidget* m_panelCRA = nullptr;
    QLabel* m_detailLast = nullptr;
    QLabel* m_detailNext = nullptr;
    QListWidget* m_liste = nullptr;
    QLabel* m_kopf = nullptr;
    QColor m_itemGrund, m_itemSchrift;
    QLabel* m_footer = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_anmelden = nullptr;
    QPushButton* m_einstellung = nullptr;
    QPushButton* m_schliessen = nullptr;
};

// Opens the window "Crewportal" modally.
void ShowCrewportal(QWidget* parent);
