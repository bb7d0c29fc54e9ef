/*
 * Builds the expense account tab: a toolbar, an activation panel shown until a start date is set,
 * and a QTableWidget with two rows per entry. CheckAktiv picks panel or grid from the settings;
 * ResetSpesen sets up columns and colours, LadeSpesen sizes the grid from the view model,
 * SchreibeZeilen fills cells from the entries and SpaltenAnTexte widens columns to their texts. A
 * grid row is the view model's row minus KopfZeilen. FSchreibt is set while the frame writes
 * cells, so cellChanged from its own writes is not taken as a user edit.
 */
#include "ui/Spesenframe.h"

#include "Framework/DeutscheAnzeige.h"
#include "ui/AusgabeForm.h"

#include "Framework/AlphaCellPainter.h"
#include "Framework/AlphaHeaderView.h"
#include "Framework/CalculatorDialog.h"
#include "Framework/GridPan.h"
#include "Framework/SkinFarben.h"
#include "Framework/SkinManager.h"
#include "Framework/Zellbreite.h"
#include "core/DateTime.h"
#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "model/FlugbuchService.h"
#include "model/KontoList.h"
#include "ui/AusgabenViewModel.h"
#include "ui/MainViewModel.h"
#include "ui/ReloadAbo.h"
#include "ui/SpesenViewModel.h"
#include "ui/TipBilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TDateTime AusDatum(const QDate& d)
{
    return FromQDate(d);
}

}   // namespace

TSpesenFrame::TSpesenFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpesenFrame"));
    auto* layout = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    layout->addLayout(oben);
    auto* rechner = new QPushButton(this);
    rechner->setObjectName(QStringLiteral("CalculatorButton"));
    rechner->setIcon(QIcon(QPixmap::fromImage(TTipBilder::Bild(QStringLiteral("calculator.png")))));
    rechner->setIconSize(QSize(24, 24));
    rechner->setToolTip(QStringLiteral("Calculator"));
    oben->addWidget(rechner);
    connect(rechner, &QPushButton::clicked, this, [this] { CalculatorButtonClick(); });
    auto* ausgaben = new QPushButton(QStringLiteral("Ausgaben"), this);
    ausgaben->setObjectName(QStringLiteral("BitBtn1"));
    auto* loeschen = new QPushButton(QStringLiteral("Löschen"), this);
    loeschen->setObjectName(QStringLiteral("Loeschbutton"));
    auto* einnahmen = new QPushButton(QStringLiteral("Einnahmen"), this);
    einnahmen->setObjectName(QStringLiteral("BitBtn2"));
    CheckAbgleich = new QCheckBox(QStringLiteral("Abgeglichene Spesen ausblenden"), this);
    CheckAbgleich->setObjectName(QStringLiteral("CheckAbgleich"));
    for (QWidget* w : std::initializer_list<QWidget*>{ausgaben, loeschen, einnahmen, CheckAbgleich})
        oben->addWidget(w);
    oben->addStretch();
    // Reloaded whether or not an entry was added.
    connect(ausgaben, &QPushButton::clicked, this, [this] {
        ViewModel()->AddNewKontoItem(true);
        LadeSpesen();
    });
    connect(einnahmen, &QPushButton::clicked, this, [this] {
        ViewModel()->AddNewKontoItem(false);
        LadeSpesen();
    });
    connect(loeschen, &QPushButton::clicked, this, [this] {
        const QList<QTableWidgetSelectionRange> auswahl = FGrid->selectedRanges();
        const int row = auswahl.isEmpty() ? FGrid->currentRow() : auswahl.first().topRow();
        // The entries' rows count the header row, as the marker column's click does.
        if (row >= 0 && ViewModel()->Loeschen(row + TSpesenViewModel::KopfZeilen))
            ResetSpesen();
    });
    connect(CheckAbgleich, &QCheckBox::toggled, this, [this](bool an) {
        // The choice is stored in the settings before the grid is reloaded.
        Einstellungen().Spesen.AbgleichAusblenden = an;
        LadeSpesen();
    });

    // This note, the date field and the activate button are shown only while the account is
    // inactive.
    Label1 = new QLabel(QStringLiteral("!!! Hinweis !!!\r\nBitte geben Sie ein Anfangsdatum für das Spesenkonto ein. \r\n"
                                       "quarnlog erzeugt automatisch alle Spesen ab diesem Zeitpunkt.\r\nAlte Daten werden gelöscht."),
                        this);
    layout->addWidget(Label1);
    auto* start = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("Startdatum"), this);
    start->addWidget(Label2);
    KontoDateEdit = new QDateEdit(this);
    KontoDateEdit->setObjectName(QStringLiteral("KontoDateEdit"));
    KontoDateEdit->setCalendarPopup(true);
    DeutschesDatumsfeld(KontoDateEdit);
    start->addWidget(KontoDateEdit);
    AktivButton = new QPushButton(QStringLiteral("Spesenkonto aktivieren"), this);
    AktivButton->setObjectName(QStringLiteral("AktivButton"));
    start->addWidget(AktivButton);
    start->addStretch();
    layout->addLayout(start);
    connect(AktivButton, &QPushButton::clicked, this, &TSpesenFrame::AktivButtonClick);

    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("KontoGrid"));
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(30);
    FGrid->setHorizontalHeader(new TAlphaHeaderView(Qt::Horizontal, FGrid));
    FGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    FPainter = new TAlphaCellPainter(FGrid);
    // The marker column stays fixed; rows are painted in alternating stripes.
    FPainter->FixedCols = 1;
    FPainter->evenodd = true;
    // A skin applied while the account is shown: its stripes take the new colours.
    connect(&TSkinMelder::Instanz(), &TSkinMelder::Angewendet, this, [this] {
        const TSkinFarben skin = TSkinFarben::Von(FGrid);
        FPainter->evencolor = QColorToWinColor(skin.Edit);
        FPainter->oddcolor = MixColors(QColorToWinColor(skin.Global), QColorToWinColor(skin.Edit), 80);
        FPainter->Initialize();
    });
    FPan = new TGridPan(FGrid);
    layout->addWidget(FGrid, 1);
    // A click handles deletion and ticking; a change handles typed edits.
    connect(FGrid, &QTableWidget::cellClicked, this, &TSpesenFrame::ZelleGeklickt);
    connect(FGrid, &QTableWidget::cellChanged, this, &TSpesenFrame::ZelleGeaendert);
    // A rebuild enters allowances, a restored backup brings another account:
    // the tab on screen shows what is stored now. Hidden, it reads on showing.
    FReload = std::make_unique<TReloadAbo>([this] {
        if (isVisible())
            CheckAktiv();
    });
}

TSpesenFrame::~TSpesenFrame() = default;

// Created on first use, with the entry dialog wired in as its callback.
TSpesenViewModel* TSpesenFrame::ViewModel()
{
    if (!FViewModel) {
        FViewModel = std::make_unique<TSpesenViewModel>();
        FViewModel->OnEditKontoItem = [this](TAusgabenViewModel& vm) { return OnEditKontoItem(vm); };
    }
    return FViewModel.get();
}

void TSpesenFrame::CheckAktiv()
{
    // A start of 0 means no account has been activated.
    const bool aktiv = Einstellungen().Spesen.Start != 0;
    FGrid->setVisible(aktiv);
    KontoDateEdit->setVisible(!aktiv);
    AktivButton->setVisible(!aktiv);
    Label1->setVisible(!aktiv);
    Label2->setVisible(!aktiv);
    if (aktiv)
        ResetSpesen();
    // Blocked so setting the box from the settings doesn't fire toggled, store the setting again
    // and reload.
    const QSignalBlocker block(CheckAbgleich);
    CheckAbgleich->setChecked(Einstellungen().Spesen.AbgleichAusblenden);
}

void TSpesenFrame::ResetSpesen()
{
    // Clearing fires cellChanged; FSchreibt keeps those from being taken as edits.
    FSchreibt = true;
    FGrid->clear();
    // Entry rows on the edit colour, detail rows on a tint of the global colour.
    const TSkinFarben skin = TSkinFarben::Von(FGrid);
    FPainter->evencolor = QColorToWinColor(skin.Edit);
    FPainter->oddcolor = MixColors(QColorToWinColor(skin.Global), QColorToWinColor(skin.Edit), 80);
    FPainter->Initialize();
    QFont schrift = FGrid->font();
    schrift.setPointSize(10);
    FGrid->setFont(schrift);
    FGrid->setColumnCount(TSpesenViewModel::AnzahlSpalten);
    QStringList koepfe;
    for (int c = 0; c < TSpesenViewModel::AnzahlSpalten; ++c)
        koepfe << TSpesenViewModel::Kopf(c);
    FGrid->setHorizontalHeaderLabels(koepfe);
    // 0 leaves the text column alone; it is stretched instead.
    const int breiten[] = {18, 80, 0, 80, 80, 80, 80, 40, 80, 80};
    for (int c = 0; c < TSpesenViewModel::AnzahlSpalten; ++c) {
        if (breiten[c] > 0)
            FGrid->setColumnWidth(c, breiten[c]);
    }
    FGrid->horizontalHeader()->setSectionResizeMode(TSpesenViewModel::spText, QHeaderView::Stretch);
    FSchreibt = false;
    LadeSpesen();
    // With 3 entries the grid has 6 rows, and row 4 is the first row of the last entry.
    if (FGrid->rowCount() >= 2)
        FGrid->setCurrentCell(FGrid->rowCount() - 2, TSpesenViewModel::spDatum);
}

void TSpesenFrame::LadeSpesen()
{
    const int anzahl = ViewModel()->LadeSpesen();
    FSchreibt = true;
    // Spans are dropped because SchreibeZeilen sets them again for each entry.
    FGrid->clearSpans();
    // The grid's own header is row "0": the entries start at its row 0.
    FGrid->setRowCount(2 * anzahl);
    FSchreibt = false;
    SchreibeZeilen(0);
}

// Entries whose second row lies before aAb are left as they are: with aAb 4, the entry on grid
// rows 2 and 3 is skipped and the one on rows 4 and 5 is rewritten. View model row 1 becomes grid
// row 0. Each entry's marker spans both rows, the detail takes date and text, and Betrag to
// Gesamt, seven columns, form one cell.
void TSpesenFrame::SchreibeZeilen(int aAb)
{
    FSchreibt = true;
    const int kopf = TSpesenViewModel::KopfZeilen;
    for (const TKontoItem* k : *ViewModel()->KontoListe()->Items()) {
        if (!k->Show || k->row < 0)
            continue;
        const int r = k->row - kopf;
        if (r + 1 < aAb)
            continue;
        if (FGrid->rowSpan(r, 0) != 2)
            FGrid->setSpan(r, 0, 2, 1);
        if (FGrid->columnSpan(r + 1, TSpesenViewModel::spDatum) != 2)
            FGrid->setSpan(r + 1, TSpesenViewModel::spDatum, 1, 2);
        if (FGrid->columnSpan(r + 1, TSpesenViewModel::spBetrag) != 7)
            FGrid->setSpan(r + 1, TSpesenViewModel::spBetrag, 1, 7);
        for (int c = 0; c < TSpesenViewModel::AnzahlSpalten; ++c) {
            auto* item = new QTableWidgetItem(TSpesenViewModel::Zelle(*k, c));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Editability is asked with the view model row, not the grid row.
            if (ViewModel()->IstEditierbar(k->row, c))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c >= TSpesenViewModel::spBetrag && c != TSpesenViewModel::spOk)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == TSpesenViewModel::spSoll)
                item->setForeground(Qt::red);
            if (c == TSpesenViewModel::spOk)
                item->setCheckState(k->Abgleich ? Qt::Checked : Qt::Unchecked);
            if (c == TSpesenViewModel::spVerorev && TSpesenViewModel::VerorevFett(*k)) {
                QFont f = FGrid->font();
                f.setBold(true);
                item->setFont(f);
            }
            FGrid->setItem(r, c, item);
        }
        // The detail row's only item, in the date cell, cannot be edited or selected.
        auto* detail = new QTableWidgetItem(TSpesenViewModel::Zelle(*k, TSpesenViewModel::spDatum, true));
        detail->setFlags(Qt::ItemIsEnabled);
        detail->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FGrid->setItem(r + 1, TSpesenViewModel::spDatum, detail);
    }
    FSchreibt = false;
    // Widths are checked after every write, so a new long amount widens its column.
    SpaltenAnTexte();
}

// From Datum onward, each column except the stretched text column takes the widest of its default,
// its title plus 9 pixels, and the texts of its single-column cells plus 6. Spanned cells such as
// the detail are skipped.
void TSpesenFrame::SpaltenAnTexte()
{
    // The widths were made for "Segoe UI" and amounts of a few hundred euro;
    // a wider font or 12.345,67 must not be cut to "12.345,…". A column is
    // never narrower than its title and the texts of the entries' first rows.
    const QFontMetrics titel(FGrid->horizontalHeader()->font());
    // The amounts stand 3 pixels in from the border on either side.
    constexpr int abstand = 2 * 3;
    constexpr int titelRand = 2 * 4 + 1;
    const int breiten[] = {18, 80, 0, 80, 80, 80, 80, 40, 80, 80};
    for (int c = TSpesenViewModel::spDatum; c < TSpesenViewModel::AnzahlSpalten; ++c) {
        if (breiten[c] == 0)
            continue;
        int breite = std::max(breiten[c], titel.horizontalAdvance(TSpesenViewModel::Kopf(c)) + titelRand);
        for (int r = 0; r < FGrid->rowCount(); ++r) {
            const QTableWidgetItem* item = FGrid->item(r, c);
            if (!item || item->text().isEmpty() || FGrid->columnSpan(r, c) != 1)
                continue;
            breite = std::max(breite, Zellbreite(FGrid, FGrid->model()->index(r, c)) + abstand);
        }
        if (FGrid->columnWidth(c) != breite)
            FGrid->setColumnWidth(c, breite);
    }
}

void TSpesenFrame::ZelleGeklickt(int aRow, int aCol)
{
    // The grid row becomes the view model's row.
    const int row = aRow + TSpesenViewModel::KopfZeilen;
    if (aCol == TSpesenViewModel::spMarke) {
        // A click in the marker column needs an entry in that row, then confirmation; a failed
        // delete is only reported, and the grid is rebuilt either way.
        if (!ViewModel()->KontoListe()->GetKontoItemRow(row))
            return;
        if (!TDialogService::JaNein(QStringLiteral("Möchten Sie diesen Eintrag löschen?"), QStringLiteral("Eintrag löschen")))
            return;
        try {
            ViewModel()->KontoListe()->Delete(ViewModel()->KontoListe()->GetKontoItemRow(row));
        } catch (const std::exception&) {
            TDialogService::Meldung(QStringLiteral("Der Eintrag konnte nicht gelöscht werden."), QStringLiteral("Eintrag löschen"));
        }
        ResetSpesen();
    } else if (aCol == TSpesenViewModel::spOk) {
        // The row is rewritten from the clicked entry on, since the balances of later entries
        // change too.
        if (ViewModel()->Abgleichen(row))
            SchreibeZeilen(aRow);
    }
}

void TSpesenFrame::ZelleGeaendert(int aRow, int aCol)
{
    if (FSchreibt)
        return;
    QTableWidgetItem* item = FGrid->item(aRow, aCol);
    // The Ok column's check state is handled by the click, not as text.
    if (!item || aCol == TSpesenViewModel::spOk)
        return;
    ViewModel()->ZelleBearbeitet(aRow + TSpesenViewModel::KopfZeilen, aCol, item->text());
    // Rewritten from the edited row on, because the balances below depend on it.
    SchreibeZeilen(aRow);
}

void TSpesenFrame::AktivButtonClick()
{
    const TDateTime start = AusDatum(KontoDateEdit->date());
    // The start date is stored before the question, so a No still activates the account.
    Einstellungen().Spesen.Start = start;
    if (TDialogService::JaNein(QStringLiteral("Spesen älter als ") + FormatDateTime(QStringLiteral("dd.mm.yy"), start) +
                                   QStringLiteral(" löschen"),
                               QStringLiteral("Spesenkonto"))) {
        try {
            // A failure here is only reported; the reset and activation still follow.
            LoescheKontoVor(start);
        } catch (const std::exception&) {
            TDialogService::Meldung(QStringLiteral("Die alten Spesen konnten nicht gelöscht werden."), QStringLiteral("Spesenkonto"));
        }
    }
    // Without a main view model, a temporary one performs the flight log reset.
    if (FMain) {
        FMain->Flugbuchreset(start);
    } else {
        TMainViewModel main;
        main.Flugbuchreset(start);
    }
    CheckAktiv();
}

TCalculatorDialog* TSpesenFrame::sCalculator1()
{
    // Created on first use and owned by the frame as its parent.
    if (!FCalculator)
        FCalculator = new TCalculatorDialog(this);
    return FCalculator;
}

bool TSpesenFrame::CalculatorButtonClick()
{
    return sCalculator1()->Execute();
}

bool TSpesenFrame::OnEditKontoItem(TAusgabenViewModel& aVm)
{
    TAusgabeForm dialog(this, aVm);
    dialog.SetDefaultText(ViewModel()->KontoListe()->GetAuswahlListe(false));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // GetData writes the dialog's fields into the view model before true is returned, so the
    // caller reads the entered entry.
    dialog.GetData();
    return true;
}
