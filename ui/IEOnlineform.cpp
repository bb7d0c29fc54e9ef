/*
 * Builds the "Crewportal" dialog and connects its controls to a TOnlineViewModel that is created
 * on first use. ViewModel() builds the browser access, the token store, two authenticators, the
 * network manager and the API access in one go, and installs the callback through which the model
 * reports list changes to ViewModelNotify. Showing the window defers Aktivieren, which recolours
 * the window and resets the model. AnmeldenClick runs the model synchronously with the controls
 * disabled and then resets it. Each list item carries its job's UID, progress and picture name in
 * user roles, which the progress delegate, UpdateListItem and BildName read. Sicher turns an
 * EQuarnException from the model into a message box.
 */
#include "ui/IEOnlineform.h"

#include "Framework/SkinFarben.h"
#include "Framework/SkinManager.h"
#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "online/OnlineWeb.h"
#include "online/OpenAPIToDo.h"
#include "online/TokenStore.h"
#include "online/Web/IEWebBase.h"
#include "ui/EinstellViewModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QSplitter>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// UpdateListItem matches items to jobs through cRolleUID, the delegate draws its bar from
// cRolleProgress, and BildName returns cRolleBild.
constexpr int cRolleUID = Qt::UserRole;
constexpr int cRolleProgress = Qt::UserRole + 1;
constexpr int cRolleBild = Qt::UserRole + 2;

// The three pictures of a job, drawn once.
QIcon Bild(const QString& name)
{
    // The table is built on the first call and then kept. Each picture is a transparent 16×16
    // pixmap with a 12-pixel disc at (2,2). A name not in the table gives a null QIcon.
    static const QHash<QString, QIcon> bilder = [] {
        QHash<QString, QIcon> h;
        const std::pair<const char*, QColor> farben[] = {
            {"aktiv", QColor(0x2f, 0x6f, 0xc0)}, {"ok", QColor(0x2e, 0x9e, 0x44)}, {"fault", QColor(0xc8, 0x2a, 0x2a)}};
        for (const auto& [n, farbe] : farben) {
            QPixmap p(16, 16);
            p.fill(Qt::transparent);
            QPainter maler(&p);
            maler.setRenderHint(QPainter::Antialiasing);
            maler.setBrush(farbe);
            maler.setPen(Qt::NoPen);
            maler.drawEllipse(2, 2, 12, 12);
            h.insert(QString::fromLatin1(n), QIcon(p));
        }
        return h;
    }();
    return bilder.value(name);
}

// Paints the job's progress bar under its text.
class TFortschrittDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each row is 14 pixels taller than the default so the bar fits below the text. Because the
    // list uses uniform item sizes, every row gets this height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(s.height() + 14);
        return s;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        // The default painting gets the row minus those 14 pixels, so text and icon stay above the
        // bar. For a row at y 0 with height 54, the text fills y 0 to 39. The bar spans y 41 to
        // 50, starts 24 pixels in, past the icon, and ends 6 pixels before the right edge.
        o.rect.setHeight(o.rect.height() - 14);
        QStyledItemDelegate::paint(painter, o, index);
        QStyleOptionProgressBar bar;
        bar.rect = QRect(option.rect.left() + 24, option.rect.bottom() - 12, option.rect.width() - 30, 10);
        bar.minimum = 0;
        bar.maximum = 100;
        // An item that has no progress role gives an invalid QVariant, so the bar shows 0.
        bar.progress = index.data(cRolleProgress).toInt();
        bar.text = QStringLiteral("%1%").arg(bar.progress);
        bar.textVisible = false;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
    }
};

// No exception of the model crosses the event loop: it is shown instead.
template<class F>
void Sicher(F&& f)
{
    // Only EQuarnException is caught and shown, under the caption "CRA Online". Any other
    // exception leaves Sicher as it came.
    try {
        f();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("CRA Online"));
    }
}

} // namespace

TIEOnlineform::TIEOnlineform(QWidget* parent, IWebInterface* web)
    : QDialog(parent)
    , m_web(web)
{
    setWindowTitle(QStringLiteral("Crewportal"));
    setObjectName(QStringLiteral("IEOnlineform"));
    // The guard keeps ApplySkinColors from using the list and the labels while they are still
    // null.
    connect(&TSkinMelder::Instanz(), &TSkinMelder::Angewendet, this, [this] {
        if (m_liste)
            ApplySkinColors();
    });
    resize(1100, 760);

    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    haupt->addLayout(oben);

    auto box = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    // In the order of TOnlineOption.
    m_optionen = {box("CheckEinsatzAkt", QStringLiteral("Einsatzplan")),
                  box("CheckEinsatzPrior", QStringLiteral("Einsatzplan Vormonat")),
                  box("CheckEinsatzNext", QStringLiteral("Einsatzplan nächster Monat")),
                  box("CheckNext", QStringLiteral("Update VOR Zodavi")),
                  box("CheckLast", QStringLiteral("Update NACH Zodavi")),
                  box("CheckDaten", QStringLiteral("Datenblatt")),
                  box("CheckRequest", QStringLiteral("Requesttermine")),
                  box("CheckLayover", QStringLiteral("Layoverinfo")),
                  box("CheckLOA", QStringLiteral("LOA")),
                  box("CheckMyDocuments", QStringLiteral("MyDocuments"))};
    // The LOA box stays in the list, which keeps the indices in step with TOnlineOption, but it is
    // hidden. It is still enabled, disabled and unticked like every other box.
    Option(oLOA)->setVisible(false);

    auto* panelEinstell = new QGroupBox(QStringLiteral("Einsatzplan +/1 Monat, Crewlist, LLEG"), this);
    panelEinstell->setObjectName(QStringLiteral("PanelEinstell"));
    auto* pe = new QVBoxLayout(panelEinstell);
    auto* panelOpenAPI = new QWidget(panelEinstell);
    panelOpenAPI->setObjectName(QStringLiteral("PanelOpenAPI"));
    auto* po = new QVBoxLayout(panelOpenAPI);
    po->setContentsMargins(0, 0, 0, 0);
    po->addWidget(Option(oEinsatzAkt));
    po->addWidget(Option(oEinsatzPrior));
    po->addWidget(Option(oEinsatzNext));
    po->addWidget(Option(oLast));
    m_detailLast = new QLabel(panelOpenAPI);
    m_detailLast->setObjectName(QStringLiteral("LabelDetailLast"));
    po->addWidget(m_detailLast);
    po->addWidget(Option(oNext));
    m_detailNext = new QLabel(panelOpenAPI);
    m_detailNext->setObjectName(QStringLiteral("LabelDetailNext"));
    po->addWidget(m_detailNext);
    pe->addWidget(panelOpenAPI);
    oben->addWidget(panelEinstell);

    m_panelCRA = new QGroupBox(QStringLiteral("Crewportal only"), this);
    m_panelCRA->setObjectName(QStringLiteral("PanelCRA"));
    auto* pc = new QVBoxLayout(m_panelCRA);
    pc->addWidget(Option(oRequest));
    pc->addWidget(Option(oDaten));
    pc->addWidget(Option(oLayover));
    pc->addWidget(Option(oMyDocuments));
    pc->addWidget(Option(oLOA));
    oben->addWidget(m_panelCRA);

    auto* sliderBox = new QVBoxLayout;
    sliderBox->addWidget(new QLabel(QStringLiteral("New OpenAPI"), this));
    auto* sl = new QHBoxLayout;
    sl->addWidget(new QLabel(QStringLiteral("OFF"), this));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider_OpenAPI"));
    m_slider->setRange(0, 1);
    m_slider->setFixedWidth(48);
    sl->addWidget(m_slider);
    sl->addWidget(new QLabel(QStringLiteral("On"), this));
    sliderBox->addLayout(sl);
    m_einstellung = new QPushButton(QStringLiteral("Einstellung"), this);
    m_einstellung->setObjectName(QStringLiteral("EinstellBtn"));
    m_schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    m_schliessen->setObjectName(QStringLiteral("sButton2"));
    sliderBox->addWidget(m_einstellung);
    sliderBox->addWidget(m_schliessen);
    sliderBox->addStretch();
    oben->addLayout(sliderBox);
    oben->addStretch();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* links = new QWidget(splitter);
    auto* ll = new QVBoxLayout(links);
    m_kopf = new QLabel(QStringLiteral("<b>Aufgaben</b>"), links);
    m_kopf->setObjectName(QStringLiteral("Header"));
    ll->addWidget(m_kopf);
    m_liste = new QListWidget(links);
    m_liste->setObjectName(QStringLiteral("ToDoList"));
    m_liste->setItemDelegate(new TFortschrittDelegate(m_liste));
    m_liste->setUniformItemSizes(true);
    ll->addWidget(m_liste);
    m_footer = new QLabel(QStringLiteral("erledigt: 0/0<br>fehlgeschlagen: 0"), links);
    m_footer->setObjectName(QStringLiteral("Footer"));
    m_footer->setTextFormat(Qt::RichText);
    ll->addWidget(m_footer);
    m_anmelden = new QPushButton(QStringLiteral("Anmelden"), links);
    m_anmelden->setObjectName(QStringLiteral("Anmeldenbutton"));
    ll->addWidget(m_anmelden);
    m_progress = new QLabel(links);
    m_progress->setObjectName(QStringLiteral("LabelProgress"));
    m_progress->setTextFormat(Qt::PlainText);
    ll->addWidget(m_progress);
    splitter->addWidget(links);
    // A browser is embedded only when no browser access is given; ViewModel() then wraps m_browser
    // in its own TIEWebBase. When an access is given, m_browser stays null and Browser() returns
    // null.
    if (!m_web) {
        m_browser = new QWebEngineView(splitter);
        m_browser->setObjectName(QStringLiteral("EmbeddedWB1"));
        m_browser->setContextMenuPolicy(Qt::NoContextMenu);
        splitter->addWidget(m_browser);
        splitter->setStretchFactor(1, 1);
    }
    haupt->addWidget(splitter, 1);

    // The box's index is cast to the TOnlineOption handed to SetOption, so the order of m_optionen
    // decides which option each box controls. Toggles caused by ResetView unticking the boxes also
    // reach the model.
    for (int i = 0; i < m_optionen.size(); ++i)
        connect(m_optionen[i], &QCheckBox::toggled, this,
                [this, i](bool an) { Sicher([&] { ViewModel()->SetOption(static_cast<TOnlineOption>(i), an); }); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        // Position 1 writes 5 into Online.Via and position 0 writes cViaPortal. The model is then
        // reset so that its list follows the new setting.
        Einstellungen().Online.Via = v == 1 ? 5 : cViaPortal;
        Sicher([this] { ViewModel()->Reset(); });
    });
    connect(m_anmelden, &QPushButton::clicked, this, &TIEOnlineform::AnmeldenClick);
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_einstellung, &QPushButton::clicked, this, &TIEOnlineform::Einstellung);

    // The id is kept so the destructor can end the subscription. Until then, every
    // TProgressMessage sets the progress label's text and hides the label when the message asks
    // for it.
    m_idLayScan = TMyMessageManager::Instance().SubscribeToMessage<TProgressMessage>(
        [this](const QObject*, TProgressMessage& m) {
            m_progress->setText(m.Text());
            m_progress->setVisible(!m.Hide());
        });
}

TIEOnlineform::~TIEOnlineform()
{
    // Unsubscribing first keeps a progress message from reaching labels that are being torn down.
    TMyMessageManager::Instance().Unsubscribe<TProgressMessage>(m_idLayScan);
    if (m_viewModel) {
        // With OnNotify cleared, anything the model announces during InformRebuild no longer calls
        // ViewModelNotify on this window while it is being destroyed.
        m_viewModel->OnNotify = nullptr;
        Sicher([this] { m_viewModel->InformRebuild(); });
    }
    m_viewModel.reset();
}

TOnlineViewModel* TIEOnlineform::ViewModel()
{
    // Everything is built only once, so CrewAuthProd and CrewAuthProdNew return the same
    // authenticators on every call, even before the window is shown.
    if (!m_viewModel) {
        if (!m_web) {
            // m_eigenerWeb owns the access it creates; m_web only points to it, or to the access
            // the caller passed in.
            m_eigenerWeb = std::make_unique<TIEWebBase>(m_browser);
            m_web = m_eigenerWeb.get();
        }
        // A window over a given browser access (the tests') keeps its tokens in memory.
        if (m_eigenerWeb)
            m_tokens = std::make_unique<TKeychainTokenStore>();
        else
            m_tokens = std::make_unique<TSpeicherTokenStore>();
        // CrewAuthProd keeps its tokens in memory: the store's entries
        // belong to the authenticator the crew API uses.
        m_authProd = TOAuth2AuthenticatorLH::AusEinstellungen(false, nullptr);
        // Only m_auth gets the window's token store, and it is the authenticator m_zugang uses.
        // m_authProd gets no store. Both open sign-in pages in the system browser through
        // QDesktopServices.
        m_auth = TOAuth2AuthenticatorLH::AusEinstellungen(true, m_tokens.get());
        for (TOAuth2AuthenticatorLH* a : {m_authProd.get(), m_auth.get()})
            a->BrowserOeffnen = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
        m_netz = std::make_unique<QNetworkAccessManager>();
        m_zugang = std::make_unique<TApiZugang>();
        m_zugang->Netz = m_netz.get();
        m_zugang->Auth = m_auth.get();
        m_zugang->Base = OnlineWeb::ApiBaseURL();
        m_viewModel = std::make_unique<TOnlineViewModel>(m_web, m_zugang.get());
        // The callback captures this; the destructor clears it before the window goes.
        m_viewModel->OnNotify = [this](TToDoItem* job, TToDoAction action) { ViewModelNotify(job, action); };
    }
    return m_viewModel.get();
}

TOAuth2AuthenticatorLH* TIEOnlineform::CrewAuthProd()
{
    // This call is made for its side effect: it makes sure the authenticators exist.
    ViewModel();
    return m_authProd.get();
}

TOAuth2AuthenticatorLH* TIEOnlineform::CrewAuthProdNew()
{
    ViewModel();
    return m_auth.get();
}

// QList::value returns nullptr for an index outside the list instead of reading past its end.
QCheckBox* TIEOnlineform::Option(TOnlineOption option) const { return m_optionen.value(static_cast<int>(option)); }

QPushButton* TIEOnlineform::Knopf(const QString& text) const
{
    // Returns the first child button whose text matches exactly, for example "Schließen", or
    // nullptr if none does.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// A null item gives an empty name.
QString TIEOnlineform::BildName(const QListWidgetItem* item) { return item ? item->data(cRolleBild).toString() : QString(); }

void TIEOnlineform::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // After the window is up: the reset waits for the browser's blank page.
    if (!e->spontaneous())
        QTimer::singleShot(0, this, &TIEOnlineform::Aktivieren);
}

void TIEOnlineform::Aktivieren()
{
    // During a run this does nothing, so a return from Einstellung or a second show cannot reset
    // the list under a running job.
    if (ViewModel()->Laeuft())
        return;
    ApplySkinColors();
    Sicher([this] { ViewModel()->Reset(); });
}

void TIEOnlineform::ApplySkinColors()
{
    // The item colours are also stored in m_itemGrund and m_itemSchrift, so items that Decorate
    // creates later get the same colours.
    const TSkinFarben skin = TSkinFarben::Von(this);
    // A skin's style sheet paints labels and lists itself, so the colours
    // are set as style sheets of these widgets, which take precedence.
    const QString flaeche = QStringLiteral("background-color: %1; color: %2;");
    for (QLabel* l : {m_kopf, m_footer})
        l->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(flaeche.arg(skin.Mischung().name(), skin.GlobalFont.name())));
    m_liste->setStyleSheet(QStringLiteral("QListWidget { %1 }").arg(flaeche.arg(skin.Global.name(), skin.GlobalFont.name())));
    m_itemGrund = skin.Global;
    m_itemSchrift = skin.GlobalFont;
    // Items that already exist are recoloured here because item colours are not covered by the
    // list's style sheet.
    for (int i = 0; i < m_liste->count(); ++i) {
        m_liste->item(i)->setBackground(m_itemGrund);
        m_liste->item(i)->setForeground(m_itemSchrift);
    }
}

void TIEOnlineform::done(int r)
{
    // Every way of closing goes through done, whether "Schließen" (reject), Esc or accept, so the
    // run is always told to stop.
    if (m_viewModel)
        m_viewModel->Stop();
    QDialog::done(r);
}

void TIEOnlineform::Einstellung()
{
    auto* vm = new TEinstellViewModel;
    try {
        auto view = CreateView<TEinstellViewModel>(QStringLiteral("EinstellView"), this, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Einstellungen"));
    }
    // Whether the settings dialog closed normally or failed, Aktivieren then recolours the window
    // and resets the list, unless a run is in progress.
    Aktivieren();
}

void TIEOnlineform::SetLaufend(bool laufend)
{
    // "Schließen" is the only button left enabled, so a run can still be stopped.
    for (QCheckBox* c : m_optionen)
        c->setEnabled(!laufend);
    m_slider->setEnabled(!laufend);
    m_einstellung->setEnabled(!laufend);
    m_anmelden->setEnabled(!laufend);
    // Re-enabling ends in ResetView, which sets the "Crewportal only" boxes from the connection
    // type.
    if (!laufend)
        ResetView();
}

void TIEOnlineform::AnmeldenClick()
{
    TOnlineViewModel* vm = ViewModel();
    // A click that arrives during a run, for example through processEvents in UpdateListItem,
    // returns here.
    if (vm->Laeuft())
        return;
    SetLaufend(true);
    bool ok = false;
    // If Lauf throws, ok stays false, so the box says "Abbruch" followed by Abbruchgrund.
    Sicher([&] { ok = vm->Lauf(); });
    // A broken-off run names its reason below "Abbruch".
    TDialogService::Meldung(ok ? QStringLiteral("Übertragung abgeschlossen")
                               : QStringLiteral("Abbruch\n\n") + vm->Abbruchgrund(),
                            QStringLiteral("CRA Online"));
    // Reset comes before SetLaufend(false), whose ResetView then unticks the boxes against the
    // fresh list.
    Sicher([vm] { vm->Reset(); });
    SetLaufend(false);
}

void TIEOnlineform::ViewModelNotify(TToDoItem* job, TToDoAction action)
{
    switch (action) {
    case cmAddToDo:
    case cmDeleteToDo:
        // A duty plan announces a month of rotations at once: the list is
        // drawn once when they are in, not once per job.
        if (!m_neuLaden) {
            m_neuLaden = true;
            QTimer::singleShot(0, this, [this] {
                // The flag is checked again because UpdateListItem may already have reloaded and
                // cleared it.
                if (m_neuLaden)
                    ReloadList();
            });
        }
        break;
    case cmSetProgress:
        UpdateListItem(job);
        break;
    case cmReset:
        ResetView();
        break;
    }
    // The footer is refreshed after every notification, including those whose reload is still
    // pending.
    m_footer->setText(ViewModel()->FooterText());
}

void TIEOnlineform::Decorate(QListWidgetItem* item, const TToDoItem* job)
{
    // Example: title "Datenblatt", no info, display text "Seite 1", status 2 and error "kein
    // Zugriff" give "Datenblatt" on the first line and "Seite 1  –  kein Zugriff" on the second,
    // with the "fault" picture.
    QString text = job->Titel();
    if (!job->Info().isEmpty())
        text += QStringLiteral("  ") + job->Info();
    // Two lines for every item (the list draws them all of one height): the
    // reason of a failure follows the display text.
    QString zeile2 = job->Anzeige();
    if (job->Status() == 2 && !job->Fehler().isEmpty())
        zeile2 += (zeile2.isEmpty() ? QString() : QStringLiteral("  –  ")) + job->Fehler();
    if (!zeile2.isEmpty())
        text += QLatin1Char('\n') + zeile2;
    item->setText(text);
    item->setToolTip(job->Fehler());
    item->setData(cRolleUID, job->UID());
    item->setData(cRolleProgress, job->Progress());
    // Status 1 maps to "ok", status 2 to "fault", and any other value to "aktiv".
    const QString bild = job->Status() == 1 ? QStringLiteral("ok")
                         : job->Status() == 2 ? QStringLiteral("fault")
                                              : QStringLiteral("aktiv");
    item->setData(cRolleBild, bild);
    item->setIcon(Bild(bild));
    // The flags leave out ItemIsUserCheckable, so the check state set below is shown but cannot be
    // changed by the user.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The colour stays invalid until ApplySkinColors has run; until then items keep the list's own
    // colours.
    if (m_itemGrund.isValid()) {
        item->setBackground(m_itemGrund);
        item->setForeground(m_itemSchrift);
    }
    item->setData(Qt::CheckStateRole, job->Erledigt() ? Qt::Checked : Qt::Unchecked);
}

void TIEOnlineform::ReloadList()
{
    m_neuLaden = false;
    // Updates are switched off while rebuilding, so the list is repainted once rather than once
    // per item.
    m_liste->setUpdatesEnabled(false);
    m_liste->clear();
    TToDoListe& liste = ViewModel()->ToDoListe();
    for (int i = 0; i < liste.Count(); ++i) {
        auto* item = new QListWidgetItem;
        Decorate(item, liste.Item(i));
        m_liste->addItem(item);
    }
    m_liste->setUpdatesEnabled(true);
    m_footer->setText(ViewModel()->FooterText());
}

void TIEOnlineform::UpdateListItem(TToDoItem* job)
{
    if (!job)
        return;
    // A pending reload is done first so that the job's item exists before it is searched for.
    if (m_neuLaden)
        ReloadList();
    const QString uid = job->UID();
    for (int i = 0; i < m_liste->count(); ++i) {
        QListWidgetItem* item = m_liste->item(i);
        if (item->data(cRolleUID).toString() == uid) {
            Decorate(item, job);
            // Making the item current selects the running job and scrolls it into view.
            m_liste->setCurrentItem(item);
            break;
        }
    }
    // The run executes inside AnmeldenClick's call, so without this the list would not repaint
    // until the run ends.
    QCoreApplication::processEvents();
}

void TIEOnlineform::ResetView()
{
    const bool api = OnlineWeb::ConnectionType() == 5;
    {
        // The blocker keeps valueChanged from firing, which would rewrite Online.Via and reset the
        // model again.
        const QSignalBlocker b(m_slider);
        m_slider->setValue(api ? 1 : 0);
    }
    // Unticking runs each box's handler, so its jobs leave the list.
    for (QCheckBox* c : m_optionen)
        c->setChecked(false);
    m_anmelden->setEnabled(true);
    m_detailNext->setText(api ? QStringLiteral("Crewlist") : QStringLiteral("Crewlist, Buchungszahlen"));
    m_detailLast->setText(api ? QStringLiteral("Crewlist, LLEG") : QStringLiteral("Crewlist, LLEG, Delaycode"));
    m_panelCRA->setEnabled(!api);
    // These four boxes are enabled only on the portal connection and only when no run is in
    // progress.
    for (TOnlineOption o : {oRequest, oDaten, oLayover, oMyDocuments})
        Option(o)->setEnabled(!api && !ViewModel()->Laeuft());
}

void ShowCrewportal(QWidget* parent)
{
    // The dialog lives on the stack and exec blocks until it closes; done stops any run, and the
    // destructor runs on return.
    TIEOnlineform f(parent);
    f.exec();
}
