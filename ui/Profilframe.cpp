/*
 * Builds the profile page from a grid of personal fields, career combos with their take-over
 * buttons and the career table, plus a side tab of date edits, and keeps them in step with
 * Einstellungen().User, ProfilStatus() and the view model. Typed values go out at once through the
 * signal handlers, while SetDaten and RefreshKarriere pull the stored values back in. FSetzt is
 * raised while the code fills widgets, so the handlers that would write a value back skip those
 * programmatic changes. A take-over or a delete goes through the view model and then reloads the
 * whole page with SetDaten, and a reload message does the same while the page is visible.
 */
#include "ui/Profilframe.h"

#include "Framework/DeutscheAnzeige.h"
#include "Framework/WarteCursor.h"
#include "Framework/SkinFarben.h"
#include "core/Einstellungen.h"
#include "core/Profil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

QUARN_REGISTER_FRAME_VIEW(TProfilframe, "ProfilFrame")

namespace {

// The minimum of every date edit here; a QDateEdit at its minimum shows its special value text, so
// this date stands for an empty date.
const QDate KeinDatum(1899, 12, 30);

// Stored dates below 1 count as empty: 0 gives KeinDatum and so a blank edit, and any other value
// is converted by ToQDate.
QDate AlsDatum(TDateTime d)
{
    return d < 1 ? KeinDatum : ToQDate(d);
}

// The inverse of AlsDatum: the blank date, or anything not after it, becomes 0, so an empty edit
// stores 0 again.
TDateTime AusDatum(const QDate& d)
{
    return d <= KeinDatum ? 0 : FromQDate(d);
}

// Every date edit of the page is made here, so all share the blank date as minimum and show it as
// the special text; a later setDate(KeinDatum) empties the field.
QDateEdit* DatumEdit(QWidget* parent)
{
    auto* e = new QDateEdit(parent);
    e->setMinimumDate(KeinDatum);
    e->setSpecialValueText(QStringLiteral("  .  .    "));
    e->setCalendarPopup(true);
    DeutschesDatumsfeld(e);
    return e;
}

}   // namespace

TProfilframe::TProfilframe(QObject* owner) : TMyFrameView<TProfilViewModel>(owner)
{
    setObjectName(QStringLiteral("Profilframe"));
    auto* haupt = new QHBoxLayout(this);
    auto* g = new QGridLayout;
    haupt->addLayout(g, 1);
    // Adds a label in column 0 and a named line edit in column 1 of the given row; the tooltip
    // carries the hint text.
    auto edit = [&](const char* name, const QString& label, const QString& hint, int row) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(hint);
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    EditPkNr = edit("EditPkNr", QStringLiteral("PkNr (Online)"), QStringLiteral("PkNr"), 0);
    EditCrewPkNr = edit("EditCrewPkNr", QStringLiteral("PkNr (Crewliste)"), QStringLiteral("CrewPkNr"), 1);
    EditVorname = edit("EditVorname", QStringLiteral("Vorname"), QStringLiteral("Vorname"), 2);
    EditName = edit("EditName", QStringLiteral("Nachname"), QStringLiteral("Nachname"), 3);

    ComboFirma = new QComboBox(this);
    DateFirma = DatumEdit(this);
    ComboHomebase = new QComboBox(this);
    ComboHomebase->setEditable(true);
    // Editable, so a homebase not in the list can be typed; the last, empty entry lets the
    // homebase be emptied.
    ComboHomebase->addItems({"FRA", "BKK", "BRE", "BRU", "BWN", "CGN", "DEL", "DUS", "FCO", "GYR", "HAM", "HAJ", "LGW", "MAN",
                             "MUC", "MXP", "NCL", "NUE", "STN", "STR", "SXF", "SZG", "TXL", "TYO", "TIP", "VIE", "WDH", "ZRH", ""});
    ComboPosition = new QComboBox(this);
    ComboPosition->addItems({"CPT", "SFO", "FO", "FE", "PU", "FB"});
    DatePosition = DatumEdit(this);
    ComboMuster = new QComboBox(this);
    DateMuster = DatumEdit(this);
    auto* btnFirma = new QPushButton(QStringLiteral("Übernehmen"), this);
    auto* btnPosition = new QPushButton(QStringLiteral("Übernehmen"), this);
    auto* btnMuster = new QPushButton(QStringLiteral("Übernehmen"), this);
    btnFirma->setObjectName(QStringLiteral("btnFirma"));
    btnPosition->setObjectName(QStringLiteral("btnPosition"));
    btnMuster->setObjectName(QStringLiteral("btnMuster"));
    // Rows 4 to 7. Homebase has no date or button, so its row holds just label and combo; after
    // the loop row is 8.
    int row = 4;
    for (auto [label, combo, datum, button] :
         {std::tuple<const char*, QComboBox*, QDateEdit*, QPushButton*>{"Firma", ComboFirma, DateFirma, btnFirma},
          {"Homebase", ComboHomebase, nullptr, nullptr},
          {"Position", ComboPosition, DatePosition, btnPosition},
          {"Muster", ComboMuster, DateMuster, btnMuster}}) {
        g->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        g->addWidget(combo, row, 1);
        if (datum) {
            g->addWidget(new QLabel(QStringLiteral("Ab"), this), row, 2);
            g->addWidget(datum, row, 3);
            g->addWidget(button, row, 4);
        }
        ++row;
    }
    // The Karriere label goes in row 8, the table in row 9 across all five columns, and the delete
    // button in row 10.
    g->addWidget(new QLabel(QStringLiteral("Karriere"), this), row++, 0);
    KarriereGrid = new QTableWidget(this);
    KarriereGrid->setObjectName(QStringLiteral("KarriereGrid"));
    KarriereGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Read-only and row-wise: a row is only selected, and its index goes to Loeschen.
    KarriereGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KarriereGrid->verticalHeader()->hide();
    g->addWidget(KarriereGrid, row++, 0, 1, 5);
    auto* loeschen = new QPushButton(QStringLiteral("Löschen"), this);
    loeschen->setObjectName(QStringLiteral("SpeedButton1"));
    loeschen->setFlat(true);
    g->addWidget(loeschen, row, 0);

    auto* seiten = new QTabWidget(this);
    seiten->setFixedWidth(250);
    haupt->addWidget(seiten);
    auto* termine = new QWidget;
    auto* tl = new QGridLayout(termine);
    EditLICNr = new QLineEdit(termine);
    EditLICNr->setObjectName(QStringLiteral("EditLICNr"));
    tl->addWidget(new QLabel(QStringLiteral("LizenzNr"), termine), 0, 0);
    tl->addWidget(EditLICNr, 0, 1);
    // Each date edit sits in row i + 1 below the licence number. The handler is skipped while
    // FSetzt is set, so filling the edits in SetDaten neither recolours them nor writes them back
    // one by one.
    for (int i = 0; i < TProfilViewModel::AnzahlTermine; ++i) {
        tl->addWidget(new QLabel(QString::fromUtf8(TProfilViewModel::TerminNamen()[size_t(i)]), termine), i + 1, 0);
        FTermine[size_t(i)] = DatumEdit(termine);
        tl->addWidget(FTermine[size_t(i)], i + 1, 1);
        connect(FTermine[size_t(i)], &QDateEdit::dateChanged, this, [this, i] {
            if (!FSetzt)
                DateLICVerfChange(i);
        });
    }
    // The stretch row below the last date keeps the dates at the top of the tab.
    tl->setRowStretch(TProfilViewModel::AnzahlTermine + 1, 1);
    seiten->addTab(termine, QStringLiteral("Termine"));

    // Personal values and the current profile follow every change at once.
    connect(EditPkNr, &QLineEdit::textEdited, this, [](const QString& t) { Einstellungen().User.PKNr = t; });
    connect(EditCrewPkNr, &QLineEdit::textEdited, this, [](const QString& t) { Einstellungen().User.CrewPKNr = t; });
    connect(EditVorname, &QLineEdit::textEdited, this, [](const QString& t) { Einstellungen().User.Vorname = t; });
    connect(EditName, &QLineEdit::textEdited, this, [](const QString& t) { Einstellungen().User.Name = t; });
    connect(EditLICNr, &QLineEdit::textEdited, this, [](const QString& t) { ProfilStatus().AktLICNr = t; });
    // Leaving either number field lets the view model act on the numbers. PkNr, Vorname and Name
    // are then shown again from the settings, since the call may have changed them; CrewPkNr is
    // not read back.
    for (QLineEdit* e : {EditPkNr, EditCrewPkNr}) {
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (!ViewModel())
                return;
            ViewModel()->PkNrVerlassen();
            EditPkNr->setText(Einstellungen().User.PKNr);
            EditVorname->setText(Einstellungen().User.Vorname);
            EditName->setText(Einstellungen().User.Name);
        });
    }
    // activated comes only from the user, so filling or selecting the combo in code never writes
    // ProfilStatus.
    connect(ComboPosition, &QComboBox::activated, this, [this] { ProfilStatus().AktPosition = ComboPosition->currentText(); });
    // currentTextChanged also fires for selections made in code and for typing in the editable
    // field, hence the FSetzt guard: typed text is stored as it is typed, but the index set in
    // RefreshKarriere is not.
    connect(ComboHomebase, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!FSetzt)
            ProfilStatus().AktHomebase = t;
    });
    // Muster and Firma store the code held as item data, not the displayed name; an index below 0
    // means no entry and stores nothing.
    connect(ComboMuster, &QComboBox::activated, this, [this] {
        const int i = ComboMuster->currentIndex();
        if (i >= 0)
            ProfilStatus().AktMuster = ComboMuster->itemData(i).toString();
    });
    connect(ComboFirma, &QComboBox::activated, this, [this] {
        const int i = ComboFirma->currentIndex();
        if (i >= 0)
            ProfilStatus().AktFirma = ComboFirma->itemData(i).toString();
    });
    // The wait cursor lives only in the inner block, so it is gone before SetDaten refills the
    // page; a blank date reaches Uebernehmen as 0 through AusDatum.
    auto uebernehmen = [this](TProfilViewModel::TAenderung was, QDateEdit* datum) {
        if (!ViewModel())
            return;
        {
            const TWarteCursor warten;
            ViewModel()->Uebernehmen(was, AusDatum(datum->date()));
        }
        SetDaten();
    };
    connect(btnFirma, &QPushButton::clicked, this, [=, this] { uebernehmen(TProfilViewModel::TAenderung::Firma, DateFirma); });
    connect(btnPosition, &QPushButton::clicked, this, [=, this] { uebernehmen(TProfilViewModel::TAenderung::Position, DatePosition); });
    connect(btnMuster, &QPushButton::clicked, this, [=, this] { uebernehmen(TProfilViewModel::TAenderung::Muster, DateMuster); });
    // Needs a selected row. The table rows are in the order of TProfilViewModel::Karriere(), so
    // the row index is passed on as it stands.
    connect(loeschen, &QPushButton::clicked, this, [this] {
        if (!ViewModel() || KarriereGrid->currentRow() < 0)
            return;
        {
            const TWarteCursor warten;
            ViewModel()->Loeschen(KarriereGrid->currentRow());
        }
        SetDaten();
    });
    // A restored backup brings its own profile and dates: the page on screen
    // shows them at once. Hidden, it reads them when it is shown.
    FReload = std::make_unique<TReloadAbo>([this] {
        if (isVisible())
            SetDaten();
    });
}

void TProfilframe::SetupView()
{
    // Each setup of the view shows the current settings and profile.
    SetDaten();
}

void TProfilframe::SetDaten()
{
    Calcnighttime = false;
    // Raised while the fields are filled, so the dateChanged handlers skip the writes and the
    // recolouring for now.
    FSetzt = true;
    const auto& u = Einstellungen().User;
    EditPkNr->setText(u.PKNr);
    EditCrewPkNr->setText(u.CrewPKNr);
    EditVorname->setText(u.Vorname);
    EditName->setText(u.Name);
    EditLICNr->setText(ProfilStatus().AktLICNr);
    for (int i = 0; i < TProfilViewModel::AnzahlTermine; ++i)
        FTermine[size_t(i)]->setDate(AlsDatum(TProfilViewModel::Termin(i)));
    // With FSetzt cleared, each date edit is coloured once and its value written back to
    // Termin(i), which is 0 for a blank edit.
    FSetzt = false;
    for (int i = 0; i < TProfilViewModel::AnzahlTermine; ++i)
        DateLICVerfChange(i);
    RefreshKarriere();
}

namespace {

// Selects the entry of a code. Refilling the list left its first entry
// selected, so a code the list does not name (a career on the B747-8, say)
// would show another type or company: it gets an entry of its own, shown
// by its code.
void WaehleCode(QComboBox* aCombo, const QString& aCode)
{
    // A code missing from the list is appended with the code as text and data: a code X the list
    // lacks becomes the last entry X and is selected. An empty code that matches nothing leaves
    // the selection as it is.
    int i = aCombo->findData(aCode);
    if (i < 0 && !aCode.isEmpty()) {
        aCombo->addItem(aCode, aCode);
        i = aCombo->count() - 1;
    }
    if (i >= 0)
        aCombo->setCurrentIndex(i);
}

}   // namespace

void TProfilframe::RefreshKarriere()
{
    // Guards the Homebase handler while it is selected below; Firma and Muster react only to
    // activated, so they can be refilled freely.
    FSetzt = true;
    ComboFirma->clear();
    // Entries without a name are left out of the lists.
    for (const TCodeName& a : Airlines()) {
        if (!a.Name.isEmpty())
            ComboFirma->addItem(a.Name, a.Code);
    }
    ComboMuster->clear();
    for (const TCodeName& m : FlugzeugTypen()) {
        if (!m.Name.isEmpty())
            ComboMuster->addItem(m.Name, m.Code);
    }
    // clear() also drops the header labels, so they are set again after each refill; every row
    // from Karriere() must have at least five entries.
    KarriereGrid->clear();
    KarriereGrid->setColumnCount(5);
    KarriereGrid->setHorizontalHeaderLabels({"Datum ab", "Pos", "Muster", "Homebase", "Firma"});
    const QList<QStringList> zeilen = TProfilViewModel::Karriere();
    KarriereGrid->setRowCount(int(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r) {
        for (int c = 0; c < 5; ++c)
            KarriereGrid->setItem(r, c, new QTableWidgetItem(zeilen.at(r).at(c)));
    }
    // The widths were made for 96 dpi and a narrow font: a wider font must
    // not cut "Homebase" or a date, so a column is never narrower than its
    // title and its texts.
    const int breiten[] = {120, 35, 50, 60, 70};
    // Scales the base widths to the screen. At 144 dpi dichte is 1.5, so the date column gets at
    // least 180 pixels, and more if its title or texts need it.
    const double dichte = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    for (int c = 0; c < 5; ++c) {
        KarriereGrid->resizeColumnToContents(c);
        const int inhalt = std::max(KarriereGrid->columnWidth(c), KarriereGrid->horizontalHeader()->sectionSizeHint(c));
        KarriereGrid->setColumnWidth(c, std::max(static_cast<int>(breiten[c] * dichte), inhalt));
    }
    // With an empty history the three date edits keep what they showed. A missing profile counts
    // as 0, so the company date is the later of the company and homebase dates, and blank if both
    // are missing.
    if (ProfilHistorie().Count() > 0) {
        auto tag = [](const TProfil* p) { return p ? DateOf(p->Datum) : TDateTime(0); };
        DateFirma->setDate(AlsDatum(std::max(tag(ProfilSeitFirma()), tag(ProfilSeitHomebase()))));
        DatePosition->setDate(AlsDatum(tag(ProfilSeitPosition())));
        DateMuster->setDate(AlsDatum(tag(ProfilSeitMuster())));
    }
    const TProfilStatus& s = ProfilStatus();
    // Position and homebase are found by their text; a text the list lacks leaves the current
    // selection.
    if (const int i = ComboPosition->findText(s.AktPosition); i >= 0)
        ComboPosition->setCurrentIndex(i);
    if (const int i = ComboHomebase->findText(s.AktHomebase); i >= 0)
        ComboHomebase->setCurrentIndex(i);
    WaehleCode(ComboMuster, s.AktMuster);
    WaehleCode(ComboFirma, s.AktFirma);
    // Lowered last, after every programmatic selection, so later user changes are stored again.
    FSetzt = false;
}

// Reads the edit's date, asks the view model how it stands against today and styles the edit to
// match; it stores the date only when FSetzt is clear.
void TProfilframe::DateLICVerfChange(int i)
{
    QDateEdit* e = FTermine[size_t(i)];
    const TDateTime d = AusDatum(e->date());
    const TSkinFarben skin = TSkinFarben::Von(this);
    QFont f = e->font();
    QColor farbe;
    // Leer is crossed out on the skin's global colour, Abgelaufen is red, Bald is yellow and
    // Normal takes the skin's edit colour.
    switch (TProfilViewModel::TerminFarbe(d, Clock::Date())) {
    case TTerminFarbe::Leer:
        f.setStrikeOut(true);
        farbe = skin.Global;
        break;
    case TTerminFarbe::Abgelaufen: farbe = Qt::red; break;
    case TTerminFarbe::Bald: farbe = Qt::yellow; break;
    case TTerminFarbe::Normal: farbe = skin.Edit; break;
    }
    // The font still carries the strike-out from an earlier call, so every other state must clear
    // it explicitly.
    if (TProfilViewModel::TerminFarbe(d, Clock::Date()) != TTerminFarbe::Leer)
        f.setStrikeOut(false);
    // The sheet first: setting one polishes the widget anew, font included.
    e->setStyleSheet(QStringLiteral("QDateEdit { background-color: %1; }").arg(farbe.name()));
    e->setFont(f);
    // The state is also kept on the edit as an int property, where other code can read it.
    e->setProperty("TerminFarbe", int(TProfilViewModel::TerminFarbe(d, Clock::Date())));
    if (!FSetzt)
        TProfilViewModel::Termin(i) = d;
}
