/*
 * Builds the settings dialog with three tabs (online connection, program options, colours and
 * skin) and moves values between its widgets and TEinstellWerte. SetupView picks the tab, fills
 * the skin list and loads the colours. ZeigeWerte reads the stored options into the other widgets
 * on show and on activation, and OK collects everything through Werte and hands it to Uebernehmen.
 * Colours live in FFarben as Windows colour values, and each picker button shows its colour as
 * background. A skin chosen in the combo box is applied at once, except while FuelleSkins fills
 * it.
 */
#include "ui/EinstellView.h"

#include "Framework/SkinManager.h"
#include "core/Einstellungen.h"
#include "core/Farben.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

QUARN_REGISTER_VIEW(TEinstellView, "EinstellView")

namespace {

// Gives the box an object name, so the form can be found and driven by name, and appends it to the
// layout.
QCheckBox* Box(const char* name, const QString& text, QWidget* parent, QLayout* layout)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    layout->addWidget(c);
    return c;
}

}   // namespace

TEinstellView::TEinstellView(QObject* owner) : TMyFormView<TEinstellViewModel>(owner)
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    resize(554, 556);
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->tabBar()->setMinimumHeight(30);
    layout->addWidget(PageControl, 1);

    // Page 0: the connection of the online services.
    auto* tabOnline = new QWidget;
    tabOnline->setObjectName(QStringLiteral("TabOnline"));
    auto* lo = new QVBoxLayout(tabOnline);
    lo->addWidget(new QLabel(QStringLiteral("PkNr"), tabOnline));
    PKEdit = new QLineEdit(tabOnline);
    PKEdit->setObjectName(QStringLiteral("PKEdit"));
    PKEdit->setToolTip(QStringLiteral("PK Nr eintragen"));
    lo->addWidget(PKEdit);
    lo->addWidget(new QLabel(QStringLiteral("Verbindung über..."), tabOnline));
    RadioEbase2Go = new QRadioButton(QStringLiteral("eBase2Go"), tabOnline);
    RadioEbase2Go->setObjectName(QStringLiteral("RadioEbase2Go"));
    RadioLHIntern = new QRadioButton(QStringLiteral("LH-Intern (nur Management)"), tabOnline);
    RadioLHIntern->setObjectName(QStringLiteral("RadioLHIntern"));
    RadioOpenAPI = new QRadioButton(QStringLiteral("OpenAPI (neuer Zugang)"), tabOnline);
    RadioOpenAPI->setObjectName(QStringLiteral("RadioOpenAPI"));
    // Radio buttons with one parent are mutually exclusive by Qt's default, so exactly one
    // connection can be checked.
    for (QRadioButton* r : {RadioEbase2Go, RadioLHIntern, RadioOpenAPI})
        lo->addWidget(r);
    CheckLangCrew = Box("CheckLangCrew", QStringLiteral("Lange Crewlisten"), tabOnline, lo);
    // Hidden, yet still shown and collected with the other options, so its stored value survives
    // OK.
    CheckLangCrew->setVisible(false);
    lo->addStretch();
    PageControl->addTab(tabOnline, QStringLiteral("CRA"));

    // Page 1: start-up, notices and what runs by itself.
    auto* tabProgramm = new QWidget;
    tabProgramm->setObjectName(QStringLiteral("TabProgramm"));
    auto* lp = new QVBoxLayout(tabProgramm);
    // Each group box goes onto the program page, and its inner layout receives the check boxes.
    auto gruppe = [&](const QString& titel) {
        auto* g = new QGroupBox(titel, tabProgramm);
        lp->addWidget(g);
        return new QVBoxLayout(g);
    };
    QVBoxLayout* start = gruppe(QStringLiteral("Programmstart"));
    checkboxHinweis = Box("checkboxHinweis", QStringLiteral("Hinweise einblenden"), tabProgramm, start);
    Checkboxstartbild = Box("Checkboxstartbild", QStringLiteral("Startbild anzeigen"), tabProgramm, start);
    QVBoxLayout* hinweise = gruppe(QStringLiteral("Hinweise"));
    CheckboxTermin = Box("CheckboxTermin", QStringLiteral("Termine überprüfen"), tabProgramm, hinweise);
    CheckboxGeburtstag = Box("CheckboxGeburtstag", QStringLiteral("Geburtstage überprüfen"), tabProgramm, hinweise);
    CheckboxRequesttermine = Box("CheckboxRequesttermine", QStringLiteral("Requesttermine anzeigen"), tabProgramm, hinweise);
    QVBoxLayout* automatik = gruppe(QStringLiteral("Automatik"));
    CheckboxLandung = Box("CheckboxLandung", QStringLiteral("Landungen aus LLEG automatisch eintragen"), tabProgramm, automatik);
    CheckboxUpdate = Box("CheckboxUpdate", QStringLiteral("Nach Updates suchen"), tabProgramm, automatik);
    lp->addStretch();
    PageControl->addTab(tabProgramm, QStringLiteral("Programm"));

    // Page 2: the skin and the colours of the duty kinds.
    auto* tabFarben = new QWidget;
    tabFarben->setObjectName(QStringLiteral("TabFarben"));
    auto* lf = new QGridLayout(tabFarben);
    lf->addWidget(new QLabel(QStringLiteral("Layout auswählen"), tabFarben), 0, 0);
    sComboBox1 = new QComboBox(tabFarben);
    sComboBox1->setObjectName(QStringLiteral("sComboBox1"));
    lf->addWidget(sComboBox1, 0, 1);
    checkskin = new QCheckBox(QStringLiteral("Layout speichern"), tabFarben);
    checkskin->setObjectName(QStringLiteral("checkskin"));
    checkskin->setChecked(true);
    lf->addWidget(checkskin, 1, 0);
    auto* reset = new QPushButton(QStringLiteral("Reset Default Layout"), tabFarben);
    reset->setObjectName(QStringLiteral("resetbutton"));
    lf->addWidget(reset, 1, 1);
    connect(reset, &QPushButton::clicked, this, &TEinstellView::ResetLayout);
    // The loop indexes these names by colour number, so their order must match FarbNamen and the
    // Farben array, and AnzahlFarben must not exceed their 13 entries.
    static const char* const pickerNamen[] = {"CSUrlaub", "CSSim", "CSUmlauf", "CSSBRES", "CSUBUrlaub", "CSOFF", "CSLayover",
                                              "CSMED", "CSTeilzeit", "CSKrank", "CSEM", "CSSonstiges", "CSDienst"};
    for (int i = 0; i < TEinstellWerte::AnzahlFarben; ++i) {
        lf->addWidget(new QLabel(QString::fromUtf8(TEinstellViewModel::FarbNamen()[size_t(i)]), tabFarben), 2 + i, 0);
        auto* p = new QPushButton(tabFarben);
        p->setObjectName(QString::fromLatin1(pickerNamen[i]));
        lf->addWidget(p, 2 + i, 1);
        FPicker[size_t(i)] = p;
        // A cancelled colour dialog returns an invalid colour, which keeps the old one. A chosen
        // colour stays in FFarben until OK.
        connect(p, &QPushButton::clicked, this, [this, i] {
            const QColor c = QColorDialog::getColor(WinColorToQColor(FFarben[size_t(i)]), this);
            if (c.isValid())
                SetFarbe(i, int(QColorToWinColor(c)));
        });
    }
    PageControl->addTab(tabFarben, QStringLiteral("Farben/Layout"));
    connect(sComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // currentIndex is -1 while the box is cleared; FFuellt stops filling and preselection from
        // applying a skin.
        if (!FFuellt && sComboBox1->currentIndex() >= 0)
            TSkinManager::Anwenden(name);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TEinstellView::BtnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(QDialog::Rejected); });
}

void TEinstellView::SetupView()
{
    // The view model decides which tab opens first.
    PageControl->setCurrentIndex(ViewModel()->aTab());
    FuelleSkins();
    // Colours are loaded only here; ZeigeWerte leaves them alone, so picked colours survive a
    // change of window.
    const TEinstellWerte w = TEinstellViewModel::Lesen();
    for (int i = 0; i < TEinstellWerte::AnzahlFarben; ++i)
        SetFarbe(i, w.Farben[size_t(i)]);
    ZeigeWerte();
}

void TEinstellView::FuelleSkins()
{
    FFuellt = true;
    sComboBox1->clear();
    const QStringList namen = TSkinManager::Namen();
    if (namen.isEmpty()) {
        sComboBox1->addItem(QStringLiteral("No skins available"));
    } else {
        sComboBox1->addItems(namen);
        // The skin in use wins over the stored name. A name not in the list (indexOf -1) selects
        // the first skin.
        const QString aktuell = TSkinManager::Aktuell().isEmpty() ? Einstellungen().Einstell.Skin : TSkinManager::Aktuell();
        sComboBox1->setCurrentIndex(std::max(0, int(namen.indexOf(aktuell))));
    }
    FFuellt = false;
}

void TEinstellView::showEvent(QShowEvent* event)
{
    TMyFormView<TEinstellViewModel>::showEvent(event);
    ZeigeWerte();
}

void TEinstellView::changeEvent(QEvent* event)
{
    // Coming back from another window shows the stored options again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ZeigeWerte();
    TMyFormView<TEinstellViewModel>::changeEvent(event);
}

void TEinstellView::ZeigeWerte()
{
    const TEinstellWerte w = TEinstellViewModel::Lesen();
    PKEdit->setText(w.PKNr);
    // Via 3 is LH-Intern and 5 is OpenAPI; any other stored value shows eBase2Go, which Werte
    // writes back as 4.
    RadioLHIntern->setChecked(w.Via == 3);
    RadioOpenAPI->setChecked(w.Via == 5);
    RadioEbase2Go->setChecked(w.Via != 3 && w.Via != 5);
    CheckLangCrew->setChecked(w.LangCrew);
    checkboxHinweis->setChecked(w.Hinweis);
    Checkboxstartbild->setChecked(w.Startbild);
    CheckboxTermin->setChecked(w.Termine);
    CheckboxGeburtstag->setChecked(w.Geburtstag);
    CheckboxRequesttermine->setChecked(w.Request);
    CheckboxLandung->setChecked(w.AutoLandung);
    CheckboxUpdate->setChecked(w.AutoUpdate);
}

void TEinstellView::SetFarbe(int i, int winColor)
{
    FFarben[size_t(i)] = winColor;
    // QColor::name gives "#rrggbb" for the style sheet.
    FPicker[size_t(i)]->setStyleSheet(QStringLiteral("background-color: %1;").arg(WinColorToQColor(winColor).name()));
}

TEinstellWerte TEinstellView::Werte() const
{
    TEinstellWerte w;
    w.PKNr = PKEdit->text();
    // Only 3, 5 and 4 are written, whatever value was read.
    w.Via = RadioLHIntern->isChecked() ? 3 : RadioOpenAPI->isChecked() ? 5 : 4;
    w.LangCrew = CheckLangCrew->isChecked();
    w.Hinweis = checkboxHinweis->isChecked();
    w.Startbild = Checkboxstartbild->isChecked();
    w.Termine = CheckboxTermin->isChecked();
    w.Geburtstag = CheckboxGeburtstag->isChecked();
    w.Request = CheckboxRequesttermine->isChecked();
    w.AutoLandung = CheckboxLandung->isChecked();
    w.AutoUpdate = CheckboxUpdate->isChecked();
    w.Farben = FFarben;
    // Together with Skin, tells Uebernehmen whether the chosen skin is to be stored.
    w.LayoutSpeichern = checkskin->isChecked();
    w.Skin = sComboBox1->currentText();
    return w;
}

// The skin is applied now, but only when the reset skin is in the list. The default colours fill
// the pickers and are stored only by OK.
void TEinstellView::ResetLayout()
{
    // The stored skin name changes only by OK, so Cancel leaves it as it was.
    const int i = sComboBox1->findText(TEinstellViewModel::ResetSkin());
    if (i >= 0) {
        sComboBox1->setCurrentIndex(i);
        TSkinManager::Anwenden(TEinstellViewModel::ResetSkin());
    }
    const auto farben = TEinstellViewModel::ResetFarben();
    for (int k = 0; k < TEinstellWerte::AnzahlFarben; ++k)
        SetFarbe(k, farben[size_t(k)]);
}

void TEinstellView::BtnOkClick()
{
    // Values go to the view model before the dialog closes, so the widgets are still alive while
    // Werte reads them.
    TEinstellViewModel::Uebernehmen(Werte());
    done(QDialog::Accepted);
}
