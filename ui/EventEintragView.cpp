/*
 * Builds the entry window in code: fifteen type buttons on the left, the date, time and text
 * fields in the middle, and the entry list on the right. A button's id is its list position, and
 * the duty type is that position plus 2, so SetupView, WaehleTyp and RadioGroup1Click convert
 * between the two. Text and time edits write straight into the view model's buffer, while date
 * edits go through CheckBis/CheckVon and then show the other end. FSetzt stops the resulting
 * setDate from triggering the other handler again. Switching the type first saves what is pending
 * under the old type, then reloads.
 */
#include "ui/EventEintragView.h"

#include "Framework/DeutscheAnzeige.h"
#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

QUARN_REGISTER_VIEW(TEventEintragView, "EventEntragView")

namespace {

// Builds a day value with no time of day from a QDate.
TDateTime AusDatum(const QDate& d)
{
    return EncodeDate(d.year(), d.month(), d.day());
}

// Seconds and milliseconds are dropped, matching the HH:mm display.
TDateTime AusZeit(const QTime& t)
{
    return EncodeTime(t.hour(), t.minute(), 0, 0);
}

}   // namespace

TEventEintragView::TEventEintragView(QObject* owner) : TMyFormView<TEventEintragViewModel>(owner)
{
    setWindowTitle(QStringLiteral("Flugbuch Eintrag"));
    resize(1057, 509);
    auto* haupt = new QHBoxLayout(this);
    auto* links = new QVBoxLayout;
    haupt->addLayout(links);
    auto* typ = new QGroupBox(QStringLiteral("Typ"), this);
    auto* typLayout = new QVBoxLayout(typ);
    auto* gruppe = new QButtonGroup(this);
    const char* const namen[] = {"Urlaub", "SIM", "Emergency", "Dienstlich", "OFF", "Teilzeit", "Medical", "Sonst",
                                 "Geburtstag", "Krank", "unbezahlt", "Stby/Res", "Ausbildung", "sond. Urlaub", "Ortstag"};
    for (int i = 0; i < int(std::size(namen)); ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(namen[i]), typ);
        // Object names run Typ2, Typ3 and so on, so each name carries its duty type; for example,
        // the first button, id 0, is Typ2.
        r->setObjectName(QStringLiteral("Typ%1").arg(i + 2));
        typLayout->addWidget(r);
        // The id is the list position, which RadioGroup1Click receives and turns back into a type
        // by adding 2.
        gruppe->addButton(r, i);
        FTypen.push_back(r);
    }
    connect(gruppe, &QButtonGroup::idClicked, this, &TEventEintragView::RadioGroup1Click);
    links->addWidget(typ);

    auto* felder = new QVBoxLayout;
    haupt->addLayout(felder);
    // A label's "&" marks the letter that takes the user to its field (Alt
    // and the letter); without a field to go to it would show as "&".
    auto* labelVon = new QLabel(QStringLiteral("&Von"), this);
    felder->addWidget(labelVon);
    VonDate = new QDateEdit(this);
    VonDate->setObjectName(QStringLiteral("VonDate"));
    VonDate->setCalendarPopup(true);
    DeutschesDatumsfeld(VonDate);
    labelVon->setBuddy(VonDate);
    felder->addWidget(VonDate);
    LabelBis = new QLabel(QStringLiteral("Bis"), this);
    felder->addWidget(LabelBis);
    BisDate = new QDateEdit(this);
    BisDate->setObjectName(QStringLiteral("BisDate"));
    BisDate->setCalendarPopup(true);
    DeutschesDatumsfeld(BisDate);
    felder->addWidget(BisDate);
    VonTime = new QTimeEdit(this);
    VonTime->setObjectName(QStringLiteral("VonTime"));
    BisTime = new QTimeEdit(this);
    BisTime->setObjectName(QStringLiteral("BisTime"));
    // Hours and minutes as on a German machine, whatever this one's locale.
    for (QTimeEdit* t : {VonTime, BisTime}) {
        t->setLocale(GermanLocale());
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    }
    felder->addWidget(VonTime);
    felder->addWidget(BisTime);
    // LabelJahr and LabelName get their text, with its "&", in SichtbarNachTyp, which also decides
    // whether they are shown.
    LabelJahr = new QLabel(this);
    felder->addWidget(LabelJahr);
    EditJahr = new QLineEdit(this);
    EditJahr->setObjectName(QStringLiteral("EditJahr"));
    // The same field holds a year or a short code depending on the type, and it is capped at six
    // characters.
    EditJahr->setMaxLength(6);
    LabelJahr->setBuddy(EditJahr);
    felder->addWidget(EditJahr);
    LabelName = new QLabel(this);
    felder->addWidget(LabelName);
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    LabelName->setBuddy(EditName);
    felder->addWidget(EditName);
    auto* eintragen = new QPushButton(QStringLiteral("Eintragen"), this);
    eintragen->setObjectName(QStringLiteral("ButtonEinfuegen"));
    auto* loeschen = new QPushButton(QStringLiteral("Löschen"), this);
    loeschen->setObjectName(QStringLiteral("ButtonLoeschen"));
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    felder->addWidget(eintragen);
    felder->addWidget(loeschen);
    felder->addWidget(schliessen);
    felder->addStretch();
    connect(eintragen, &QPushButton::clicked, this, &TEventEintragView::ButtonEinfuegenClick);
    connect(loeschen, &QPushButton::clicked, this, &TEventEintragView::ButtonLoeschenClick);
    // Schließen only accepts the dialog; no save is started here.
    connect(schliessen, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // With stretch factor 1, the list takes the spare width while the two left columns keep their
    // size.
    haupt->addWidget(ListBox, 1);

    // The fields write into the view model's buffer at every change; a
    // changed first or last day moves the other one at once.
    connect(VonDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // FSetzt is true while code sets a date. This keeps the handler from reacting to the date
        // it just set, so the two date handlers do not bounce off each other.
        if (FSetzt || !ViewModel())
            return;
        // CheckBis stores the new first day in the buffer and returns the buffer's last day, which
        // the other field then shows.
        const TDateTime bis = ViewModel()->CheckBis(AusDatum(d));
        FSetzt = true;
        BisDate->setDate(ToQDate(bis));
        FSetzt = false;
    });
    connect(BisDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (FSetzt || !ViewModel())
            return;
        const TDateTime von = ViewModel()->CheckVon(AusDatum(d));
        FSetzt = true;
        VonDate->setDate(ToQDate(von));
        FSetzt = false;
    });
    // Times, Jahr and Name go straight into the buffer with no cross-check.
    connect(VonTime, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        if (ViewModel())
            ViewModel()->Event()->SetVonTime(AusZeit(t));
    });
    connect(BisTime, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        if (ViewModel())
            ViewModel()->Event()->SetBisTime(AusZeit(t));
    });
    connect(EditJahr, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (ViewModel())
            ViewModel()->Event()->SetJahr(t);
    });
    connect(EditName, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (ViewModel())
            ViewModel()->Event()->SetName(t);
    });
}

void TEventEintragView::SetupView()
{
    // Type 2 selects the first button; a type below 2 or past the list leaves no button checked.
    const int typ = ViewModel()->Typ();
    if (typ >= 2 && typ - 2 < int(FTypen.size()))
        FTypen[size_t(typ - 2)]->setChecked(true);
    // Unless ManualDate is set, the first day starts at today. The last day is then made equal to
    // the first day, so any preset last day is overwritten.
    if (!ManualDate)
        ViewModel()->Event()->SetVonDate(Clock::Date());
    ViewModel()->Event()->SetBisDate(ViewModel()->Event()->VonDate());
    SichtbarNachTyp(typ);
    // NachPuffer must follow the buffer change so the date fields show it; the list is filled from
    // what the view model already holds.
    NachPuffer();
    ZeigeListe();
}

void TEventEintragView::WaehleTyp(int aTyp)
{
    // Out-of-range types are ignored; with fifteen buttons only types 2 to 16 are accepted, so 1
    // or 17 does nothing.
    if (aTyp < 2 || aTyp - 2 >= int(FTypen.size()))
        return;
    // setChecked does not emit idClicked, so the click handler is called directly.
    FTypen[size_t(aTyp - 2)]->setChecked(true);
    RadioGroup1Click(aTyp - 2);
}

void TEventEintragView::RadioGroup1Click(int aIndex)
{
    // This saves the old type's pending changes while fTyp still names that type, so the reload
    // after the save reads the old type's entries.
    ViewModel()->Abspeichern();
    const int typ = aIndex + 2;
    SichtbarNachTyp(typ);
    ViewModel()->EinlesenTyp(typ);
    NachPuffer();
    ZeigeListe();
}

void TEventEintragView::SichtbarNachTyp(int aTyp)
{
    // Every optional control is hidden first, so each case lists only what it shows and nothing
    // from the previous type stays visible.
    for (QWidget* w : std::initializer_list<QWidget*>{BisDate, LabelBis, VonTime, BisTime, EditJahr, EditName, LabelJahr, LabelName})
        w->setVisible(false);
    auto zeige = [](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws)
            w->setVisible(true);
    };
    switch (aTyp) {
    // Day types need a range of days and no times or texts.
    case etUrlaub: case etOff: case etTeilzeit: case etKrank: case etUnbezUrlaub: case etSonderurlaub: case etOrtstag:
        zeige({BisDate, LabelBis});
        break;
    case etSimulator: case etAusbildung:
        zeige({VonTime, BisTime, EditJahr, EditName, LabelJahr, LabelName});
        LabelJahr->setText(QStringLiteral("&Kürzel"));
        LabelName->setText(QStringLiteral("&Ort"));
        break;
    case etEmergency: case etMedical:
        zeige({VonTime, BisTime, EditName, LabelName});
        LabelName->setText(QStringLiteral("&Ort"));
        break;
    case etDienstlich: case etSonstiges: case etReserve:
        zeige({VonTime, BisTime, EditJahr, EditName, LabelJahr, LabelName});
        LabelJahr->setText(QStringLiteral("&Kürzel"));
        LabelName->setText(QStringLiteral("&Notiz"));
        break;
    // This is the birthday type: Jahr holds the year and Name the name.
    case etUnbenannt:
        zeige({EditJahr, EditName, LabelJahr, LabelName});
        LabelJahr->setText(QStringLiteral("&Jahrgang"));
        LabelName->setText(QStringLiteral("&Name"));
        break;
    // Any other type shows only the first day.
    default:
        break;
    }
}

void TEventEintragView::NachPuffer()
{
    // FSetzt keeps the dateChanged handlers from calling CheckBis/CheckVon while the fields are
    // loaded from the buffer.
    FSetzt = true;
    TEintrag* e = ViewModel()->Event();
    VonDate->setDate(ToQDate(e->VonDate()));
    BisDate->setDate(ToQDate(e->BisDate()));
    FSetzt = false;
}

void TEventEintragView::ZeigeListe()
{
    // The list is rebuilt from scratch each time, so a row index matches the list position that
    // Loeschen expects.
    ListBox->clear();
    TEventListe* liste = ViewModel()->EventListe();
    for (int i = 0; i < liste->Count(); ++i)
        ListBox->addItem(liste->Eintrag(i)->DisplayText());
}

void TEventEintragView::ButtonEinfuegenClick()
{
    ViewModel()->Einfuegen();
    ZeigeListe();
}

void TEventEintragView::ButtonLoeschenClick()
{
    // currentRow is -1 when nothing is selected, and Loeschen ignores that value.
    ViewModel()->Loeschen(ListBox->currentRow());
    ZeigeListe();
}

void TEventEintragView::FormClose(TCloseAction& action)
{
    // The close is never refused; pending changes are saved whatever the action.
    Q_UNUSED(action);
    ViewModel()->Abspeichern();
}
