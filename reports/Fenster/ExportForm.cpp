/*
 * Builds the export window and registers it as "ExportView" for CreateView. Targets form an
 * exclusive button group whose ids are the target numbers. The option boxes come from the Optionen
 * table: each is tied through a member pointer to a flag of Einstellungen().Export. LoadOptions
 * copies the flags into the boxes while m_laden mutes their handlers, and each user toggle writes
 * all flags back through SaveOptions. SetupView links the attached view model to the date frame
 * and to DoInfo. Starten asks for the file, then runs ExportCal with a progress callback. Calendar
 * choices arrive as TDirSelectMessage through a subscription that the destructor ends.
 */
#include "reports/Fenster/ExportForm.h"

#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "reports/Fenster/SelectCalendarForm.h"
#include "reports/Fenster/Zeitraumframe.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The name must match the one ShowExportView passes to CreateView.
QUARN_REGISTER_VIEW(TExportForm, "ExportView")

namespace {

const QString Titel = QStringLiteral("Export nach...");

using Flags = std::decay_t<decltype(Einstellungen().Export)>;

// key is both the box's objectName and its key in m_optionen. tab indexes seiten (0 to 2), and
// flag is the setting the box mirrors.
struct TOption {
    const char* key;
    const char* caption;
    int tab;
    bool Flags::*flag;
};

// Rows appear in each tab in this order. The keys "Flug", "Schicht", "NurLoesch" and "NurUTC" are
// also looked up by name further down, where m_optionen.value would return null for a renamed key.
const TOption Optionen[] = {
    {"Flug", "Flug", 0, &Flags::Flug},
    {"Schicht", "Schicht", 0, &Flags::Schicht},
    {"Sim", "Simulator", 0, &Flags::Sim},
    {"SBRES", "SB/RES", 0, &Flags::SBRES},
    {"UTK", "Urlaub/Krank", 0, &Flags::UTK},
    {"OFF", "OFF", 0, &Flags::OFF},
    {"Geb", "Geburtstag", 0, &Flags::Geb},
    {"Dienst", "Dienstlich", 0, &Flags::Dienst},
    {"Sonst", "Sonstiges", 0, &Flags::Sonst},
    {"Pickup", "Briefing", 1, &Flags::Pickup},
    {"Crew", "Crew", 1, &Flags::Crew},
    {"Buchung", "Buchungen", 1, &Flags::Buchung},
    {"AnAb", "Ein/Ausreise", 1, &Flags::AnAb},
    {"Waehr", "Währung", 1, &Flags::Waehr},
    {"Hotel", "Hotel", 1, &Flags::Hotel},
    {"DPAnw", "Dienstlich als anwesend markieren", 2, &Flags::DPAnw},
    {"OFFAnw", "OFF, Urlaub, etc. als anwesend markieren", 2, &Flags::OFFAnw},
    {"NurLoesch", "Nur Löschen", 2, &Flags::NurLoesch},
    {"NurUTC", "Alle Zeiten in UTC", 2, &Flags::NurUTC},
};

}   // namespace

TExportForm::TExportForm(QObject* owner) : TMyFormView<TExportViewModel>(owner)
{
    setWindowTitle(Titel);
    setObjectName(QStringLiteral("ExportForm"));

    auto* zielZeile = new QHBoxLayout;
    m_ziele = new QButtonGroup(this);
    m_ziele->setExclusive(true);
    // An entry's index is its button id, the number passed to IstVerfuegbar and stored as
    // Export.Typ. The hint becomes the tooltip.
    const struct {
        const char* text;
        const char* hinweis;
    } ziele[] = {
        {"Outlook", "unter Linux nicht verfügbar"},
        {"ICAL", ""},
        {"Google", ""},
        {"Excel", ""},
        {"Text", ""},
        {"ICloud", ""},
        {"Live", ""},
    };
    // The count 7 is the length of ziele.
    for (int i = 0; i < 7; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(ziele[i].text));
        b->setObjectName(QString::fromUtf8(ziele[i].text));
        b->setCheckable(true);
        b->setEnabled(TExportViewModel::IstVerfuegbar(i));
        b->setToolTip(QString::fromUtf8(ziele[i].hinweis));
        m_ziele->addButton(b, i);
        zielZeile->addWidget(b);
    }
    // The two layouts of the workbook.
    auto* excelMenu = new QMenu(this);
    QAction* tabelle = excelMenu->addAction(QStringLiteral("Tabelle"));
    QAction* smartphone = excelMenu->addAction(QStringLiteral("für Smartphone"));
    tabelle->setCheckable(true);
    smartphone->setCheckable(true);
    auto* excelGruppe = new QActionGroup(excelMenu);
    excelGruppe->addAction(tabelle);
    excelGruppe->addAction(smartphone);
    // The layout is kept as a string: "Smartphone", or empty for the table.
    const bool istSmartphone = Einstellungen().Export.Excel == QStringLiteral("Smartphone");
    (istSmartphone ? smartphone : tabelle)->setChecked(true);
    connect(tabelle, &QAction::triggered, this, [] { Einstellungen().Export.Excel.clear(); });
    connect(smartphone, &QAction::triggered, this, [] { Einstellungen().Export.Excel = QStringLiteral("Smartphone"); });
    // Id 3 is "Excel" by the order of ziele, and every button in the group is a QToolButton. With
    // MenuButtonPopup, the main part still checks the target and the arrow opens the menu.
    auto* excelKnopf = static_cast<QToolButton*>(m_ziele->button(3));
    excelKnopf->setMenu(excelMenu);
    excelKnopf->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_ziele, &QButtonGroup::idClicked, this, &TExportForm::ZielGewaehlt);

    auto* rahmen = new QWidget(this);
    m_zeitraum = TZeitraumframe::CreateZeitraumframe(rahmen);

    // The options sit in a panel that opens collapsed.
    auto* einstellungenKnopf = new QToolButton(this);
    einstellungenKnopf->setText(QStringLiteral("Einstellungen"));
    einstellungenKnopf->setObjectName(QStringLiteral("Einstellungen"));
    einstellungenKnopf->setCheckable(true);
    einstellungenKnopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    einstellungenKnopf->setArrowType(Qt::RightArrow);
    m_einstellungenKnopf = einstellungenKnopf;
    auto* tabs = new QTabWidget(this);
    m_einstellungen = tabs;
    tabs->hide();
    connect(einstellungenKnopf, &QToolButton::toggled, this, [einstellungenKnopf, tabs](bool offen) {
        tabs->setVisible(offen);
        einstellungenKnopf->setArrowType(offen ? Qt::DownArrow : Qt::RightArrow);
    });
    // Each page is stored at tabs->count() before its addTab, so the pages get indices 0, 1 and 2,
    // matching TOption::tab.
    QFormLayout* seiten[3];
    for (const char* name : {"Auswahl", "Flug Zusatz", "Optionen"}) {
        auto* w = new QWidget(tabs);
        seiten[tabs->count()] = new QFormLayout(w);
        tabs->addTab(w, QString::fromUtf8(name));
    }
    // "Alles" and "Markierung" are not in Optionen, so SaveOptions never stores them.
    m_alles = new QCheckBox(QStringLiteral("Alles"), this);
    m_alles->setObjectName(QStringLiteral("Alles"));
    seiten[0]->addRow(m_alles);
    connect(m_alles, &QCheckBox::toggled, this, &TExportForm::AllesGeaendert);
    m_markierung = new QCheckBox(QStringLiteral("Markierung"), this);
    m_markierung->setObjectName(QStringLiteral("Markierung"));
    m_markierung->setChecked(true);
    seiten[2]->addRow(m_markierung);
    connect(m_markierung, &QCheckBox::toggled, this, &TExportForm::MarkierungGeaendert);
    for (const TOption& o : Optionen) {
        const QString caption = QString::fromUtf8(o.caption);
        // Presence options are recognised by their caption's ending. Their box gets no text; a
        // separate rich-text label carries the caption, is entered in m_marken and is watched by
        // eventFilter, so a click on it toggles the box.
        const bool markierung = caption.endsWith(QStringLiteral(" als anwesend markieren"));
        auto* c = new QCheckBox(markierung ? QString() : caption, this);
        c->setObjectName(QString::fromUtf8(o.key));
        if (markierung) {
            // "anwesend" stands out: it is what the option changes.
            auto* text = new QLabel(caption.toHtmlEscaped().replace(
                                        QStringLiteral("anwesend"),
                                        QStringLiteral("<b><span style=\"color:#800000\">anwesend</span></b>")),
                                    this);
            text->setTextFormat(Qt::RichText);
            text->installEventFilter(this);
            m_marken.insert(text, c);
            seiten[o.tab]->addRow(c, text);
        } else {
            seiten[o.tab]->addRow(c);
        }
        m_optionen.insert(QString::fromUtf8(o.key), c);
        // Muted while m_laden is set. Example: Flug on and Schicht off, and the user turns Flug
        // off; both are now off, so Schicht is set to on. Schicht's own handler then sees the two
        // differ, changes nothing and saves. Turning Schicht on while Flug is on turns Flug off.
        connect(c, &QCheckBox::toggled, this, [this, c](bool an) {
            if (m_laden)
                return;
            // Exactly one of "Flug" and "Schicht" is on.
            QCheckBox* flug = m_optionen.value(QStringLiteral("Flug"));
            QCheckBox* schicht = m_optionen.value(QStringLiteral("Schicht"));
            if ((c == flug || c == schicht) && flug->isChecked() == schicht->isChecked())
                (c == flug ? schicht : flug)->setChecked(!an);
            SaveOptions();
        });
    }
    // Hidden, but still loaded and saved with the others.
    m_optionen.value(QStringLiteral("NurUTC"))->hide();
    for (QCheckBox* c : {m_markierung, m_optionen.value(QStringLiteral("NurLoesch"))}) {
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
    }

    auto* verzeichnisse = new QWidget(tabs);
    auto* vl = new QFormLayout(verzeichnisse);
    m_dirIcal = new QLineEdit(verzeichnisse);
    m_dirIcal->setObjectName(QStringLiteral("DirIcal"));
    m_dirIcal->setPlaceholderText(QStringLiteral("ICAL-Verzeichnis"));
    m_dirExcel = new QLineEdit(verzeichnisse);
    m_dirExcel->setObjectName(QStringLiteral("DirExcel"));
    m_dirExcel->setPlaceholderText(QStringLiteral("Excel-Verzeichnis"));
    // Both folder rows work alike. The "..." dialog starts at StartOrdner of the field's text, and
    // a chosen folder is created with mkpath and taken only if it then exists. SaveDirs runs even
    // after a cancel.
    for (QLineEdit* e : {m_dirIcal, m_dirExcel}) {
        auto* zeile = new QHBoxLayout;
        auto* knopf = new QToolButton(verzeichnisse);
        knopf->setText(QStringLiteral("..."));
        zeile->addWidget(e);
        zeile->addWidget(knopf);
        vl->addRow(e == m_dirIcal ? QStringLiteral("ICAL") : QStringLiteral("Excel/Text"), zeile);
        (e == m_dirIcal ? m_dirIcalKnopf : m_dirExcelKnopf) = knopf;
        connect(knopf, &QToolButton::clicked, this, [this, e] {
            const QString start = TExportViewModel::StartOrdner(e->text());
            const QString d = TDialogService::OrdnerDialog(QStringLiteral("Export"), e->placeholderText(), start);
            if (!d.isEmpty()) {
                QDir().mkpath(d);
                if (QDir(d).exists())
                    e->setText(d);
            }
            SaveDirs();
        });
        // SaveDirs stores only folders that exist, so a typed path to a missing folder stays in
        // the field but not in the settings.
        connect(e, &QLineEdit::editingFinished, this, &TExportForm::SaveDirs);
    }
    // The calendars: Google is chosen from the account's list; the others
    // have no counterpart here.
    m_dirGoogle = new QLineEdit(verzeichnisse);
    m_dirGoogle->setObjectName(QStringLiteral("DirGoogle"));
    m_dirGoogle->setReadOnly(true);
    auto* googleZeile = new QHBoxLayout;
    auto* googleKnopf = new QToolButton(verzeichnisse);
    googleKnopf->setText(QStringLiteral("..."));
    m_dirGoogleKnopf = googleKnopf;
    googleZeile->addWidget(m_dirGoogle);
    googleZeile->addWidget(googleKnopf);
    vl->addRow(QStringLiteral("Google-Kal."), googleZeile);
    connect(googleKnopf, &QToolButton::clicked, this, &TExportForm::GoogleKalenderWaehlen);
    const struct {
        const char* name;
        const char* caption;
        QString wert;
    } fremde[] = {
        {"DirOutlook", "Outlook-Kal.", Einstellungen().Export.OutlKal},
        {"DirICloud", "ICloud-Kal.", Einstellungen().Export.ICloudKal},
        {"DirLive", "Live-Kal.", Einstellungen().Export.LiveKal},
    };
    // The values are copied once, and the fields are disabled, so nothing is written back from
    // them.
    for (const auto& f : fremde) {
        auto* e = new QLineEdit(f.wert, verzeichnisse);
        e->setObjectName(QString::fromUtf8(f.name));
        e->setEnabled(false);
        e->setToolTip(QStringLiteral("unter Linux nicht verfügbar"));
        vl->addRow(QString::fromUtf8(f.caption), e);
    }
    tabs->addTab(verzeichnisse, QStringLiteral("Verzeichnisse"));

    m_info = new QLabel(QStringLiteral("Information"), this);
    m_info->setObjectName(QStringLiteral("Information"));
    // A progress text wider than the window (the file's whole path) is cut
    // at the window's edge: the window keeps its size, and its buttons stay
    // under the pointer.
    m_info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    // Hidden, yet DoInfo appends every text to it.
    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    m_memo->hide();

    auto* howTo = new QPushButton(QStringLiteral("How to export"), this);
    connect(howTo, &QPushButton::clicked, this, [this] {
        // ViewModel() is null until a view model is attached.
        if (ViewModel())
            ViewModel()->ShowHowTo(this);
    });
    m_start = new QPushButton(QStringLiteral("Export Starten"), this);
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    connect(m_start, &QPushButton::clicked, this, &TExportForm::Starten);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    // The frame's own close button is hidden, but its signal still closes the window.
    connect(m_zeitraum, &TZeitraumframe::SchliessenClicked, this, &QDialog::reject);
    m_zeitraum->SchliessButton()->hide();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(howTo);
    knoepfe->addStretch();
    knoepfe->addWidget(m_start);
    knoepfe->addWidget(schliessen);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(zielZeile);
    lay->addWidget(rahmen);
    lay->addWidget(einstellungenKnopf);
    lay->addWidget(tabs);
    lay->addWidget(m_info);
    lay->addWidget(m_progress);
    lay->addWidget(m_memo);
    lay->addLayout(knoepfe);

    // A calendar choice of the view model is answered by the chooser.
    fIDDirSel = TMyMessageManager::Instance().SubscribeToMessage<TDirSelectMessage>(
        [this](const QObject*, TDirSelectMessage& m) {
            TSelectCalendarForm wahl(this);
            wahl.SetKalender(m.Dirs());
            wahl.SetSelected(m.Selected());
            if (wahl.exec() == QDialog::Accepted && !wahl.GetSelected().isEmpty())
                m.SetSelected(wahl.GetSelected());
        });

    // LoadOptions also applies the stored target through ZielGewaehlt.
    LoadOptions();
    LoadDirs();
}

TExportForm::~TExportForm()
{
    // Ends the subscription, whose handler captures this, before the window is gone.
    TMyMessageManager::Instance().Unsubscribe<TDirSelectMessage>(fIDDirSel);
}

// m_laden mutes the per-box handlers, so the Flug/Schicht rule is not applied while the eight duty
// kinds are set and Schicht is cleared. With an off, Flug and Schicht therefore both end off. One
// SaveOptions stores the result.
void TExportForm::AllesGeaendert(bool an)
{
    if (m_laden)
        return;
    m_laden = true;
    for (const char* key : {"Flug", "Sim", "SBRES", "UTK", "OFF", "Geb", "Dienst", "Sonst"})
        m_optionen.value(QString::fromLatin1(key))->setChecked(an);
    m_optionen.value(QStringLiteral("Schicht"))->setChecked(false);
    m_laden = false;
    SaveOptions();
}

// Each box cleared here runs its own handler, which saves; the final SaveOptions also covers
// switching on, when nothing is cleared.
void TExportForm::MarkierungGeaendert(bool an)
{
    for (auto it = m_marken.cbegin(); it != m_marken.cend(); ++it) {
        it.key()->setVisible(an);
        it.value()->setVisible(an);
        if (!an)
            it.value()->setChecked(false);
    }
    SaveOptions();
}

bool TExportForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the text of a presence option works like one on its box.
    if (event->type() == QEvent::MouseButtonRelease) {
        // qobject_cast yields null for anything that is not a label, and value(null) returns null,
        // so only the two caption labels pass. click() toggles the box and emits toggled, just
        // like a click on the box.
        if (QCheckBox* c = m_marken.value(qobject_cast<QLabel*>(watched)))
            c->click();
    }
    return TMyFormView<TExportViewModel>::eventFilter(watched, event);
}

void TExportForm::GoogleKalenderWaehlen()
{
    TExportViewModel* vm = ViewModel();
    if (!vm)
        return;
    // LoadDirs then runs in either case, so the field shows the stored calendar even after a
    // failure.
    if (!vm->SelectGoogleCal())
        TDialogService::Meldung(vm->Fehler(), Titel);
    LoadDirs();
}

QAbstractButton* TExportForm::ZielButton(int typ) const
{
    // The id is the target number; the result is null for an unknown id.
    return m_ziele->button(typ);
}

void TExportForm::SetupView()
{
    TExportViewModel* vm = ViewModel();
    // Does nothing until a view model is attached. Reset runs before the dates are copied into the
    // frame, and later frame changes are written back to the view model.
    if (!vm)
        return;
    vm->SetDoOnInfo([this](const QString& t) { DoInfo(t); });
    vm->Reset();
    m_zeitraum->SetVondate(vm->expVondate());
    m_zeitraum->SetBisdate(vm->expBisdate());
    connect(m_zeitraum, &TZeitraumframe::VondateChanged, this, [this] { ViewModel()->SetexpVondate(m_zeitraum->Vondate()); });
    connect(m_zeitraum, &TZeitraumframe::BisdateChanged, this, [this] { ViewModel()->SetexpBisdate(m_zeitraum->Bisdate()); });
}

void TExportForm::LoadOptions()
{
    // The handlers are muted so that loading neither applies the Flug/Schicht rule nor saves over
    // the flags being read.
    m_laden = true;
    auto& e = Einstellungen().Export;
    for (const TOption& o : Optionen)
        m_optionen.value(QString::fromUtf8(o.key))->setChecked(e.*o.flag);
    m_laden = false;
    // A stored target that is not available here opens as the iCalendar file.
    const int ziel = TExportViewModel::VerfuegbaresZiel(e.Typ);
    if (QAbstractButton* b = m_ziele->button(ziel))
        b->setChecked(true);
    // Called directly, because setChecked does not emit idClicked.
    ZielGewaehlt(ziel);
}

void TExportForm::SaveOptions()
{
    auto& e = Einstellungen().Export;
    // Every box is stored, hidden ones such as NurUTC included.
    for (const TOption& o : Optionen)
        e.*o.flag = m_optionen.value(QString::fromUtf8(o.key))->isChecked();
}

void TExportForm::LoadDirs()
{
    m_dirIcal->setText(Einstellungen().Path.ICAL);
    m_dirExcel->setText(Einstellungen().Path.Text);
    m_dirGoogle->setText(Einstellungen().Export.GoogleKal);
}

void TExportForm::SaveDirs()
{
    // Only folders that exist are stored. The Google calendar is not saved here.
    if (QDir(m_dirIcal->text()).exists())
        Einstellungen().Path.ICAL = m_dirIcal->text();
    if (QDir(m_dirExcel->text()).exists())
        Einstellungen().Path.Text = m_dirExcel->text();
}

void TExportForm::ZielGewaehlt(int typ)
{
    // "NurLoesch" is shown and enabled only for Outlook and Google. Ids above ZielText are not
    // stored as Export.Typ, though the box is still updated.
    const bool loeschbar = typ == TExportViewModel::ZielOutlook || typ == TExportViewModel::ZielGoogle;
    QCheckBox* nur = m_optionen.value(QStringLiteral("NurLoesch"));
    nur->setVisible(loeschbar);
    nur->setEnabled(loeschbar);
    if (typ >= 0 && typ <= TExportViewModel::ZielText)
        Einstellungen().Export.Typ = typ;
}

void TExportForm::DoInfo(const QString& text)
{
    // The memo keeps every text, while the label and its tooltip show the latest one.
    // processEvents lets the texts and the progress bar paint while the export call is still
    // running.
    m_memo->appendPlainText(text);
    m_info->setText(text);
    m_info->setToolTip(text);
    QCoreApplication::processEvents();
}

void TExportForm::Starten()
{
    TExportViewModel* vm = ViewModel();
    if (!vm)
        return;
    // A file target asks where to write first; cancelling ends here.
    const QString endung = TExportViewModel::Endung(Einstellungen().Export.Typ);
    // The file ending follows the stored target, with ".ics" when it is empty. The name built by
    // the date frame is passed to ExportDatei, which returns empty on cancel.
    const QString datei = vm->ExportDatei(m_zeitraum->CreateFilename(endung.isEmpty() ? QStringLiteral(".ics") : endung));
    if (datei.isEmpty())
        return;
    LoadDirs();
    // Disabled during the run, so that a second run cannot start inside processEvents.
    m_start->setEnabled(false);
    TExportParam p;
    p.von = vm->expVondate();
    p.bis = vm->expBisdate();
    p.fname = datei;
    p.Progress = [this](int pos, int max) {
        // The floor of 1 keeps the range non-empty: pos 0 with max 0 gives the range 0 to 1.
        m_progress->setRange(0, std::max(max, 1));
        m_progress->setValue(pos);
    };
    const bool ok = vm->ExportCal(p);
    m_start->setEnabled(true);
    // A failure without an error text shows no message.
    if (!ok && !vm->Fehler().isEmpty())
        TDialogService::Meldung(vm->Fehler(), Titel);
}

void ShowExportView(QWidget* parent, int typ)
{
    // The target is stored before the window exists, so that LoadOptions in its constructor
    // selects it.
    if (typ >= 0)
        Einstellungen().Export.Typ = typ;
    try {
        // Owned by the window it is opened from, so that it opens over it and
        // not somewhere behind it, where its modality would lock the program.
        auto view = CreateView<TExportViewModel>(QStringLiteral("ExportView"), parent, new TExportViewModel, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        // Errors from creating or running the window end up here as a message.
        TDialogService::Meldung(e.Message(), Titel);
    }
}
