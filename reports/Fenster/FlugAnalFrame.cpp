/*
 * Builds the input and result panels for one flight leg and runs its analysis. Finishing a
 * departure or destination code passes it to the matching airport panel, and the date editor
 * pushes its date into both panels. BtnStartClick builds the leg with AnalyseFlug and checks both
 * codes against the panels' lookups. It then hands their coordinates and the flight level to the
 * single TFlugdaten object and runs CalcTime. ShowErgebnis writes the values into labels it finds
 * by object name. SetFlug fills the inputs from a logbook entry and then goes the same way.
 */
#include "reports/Fenster/FlugAnalFrame.h"

#include "Framework/DeutscheAnzeige.h"
#include "core/Airport.h"
#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "model/Flugbuchitem.h"
#include "reports/Fenster/AirpFrame.h"
#include "reports/Fluganalyse.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QValidator>

#include <utility>

namespace {

// Typed letters become capitals.
class TGross : public QValidator {
public:
    using QValidator::QValidator;
    // The input is upper-cased in place and never rejected, so "muc" is shown as "MUC".
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// "%.0n": whole numbers with the thousands separator.
QString Zahl(double x)
{
    // The locale rounds to no decimals and groups thousands, so 1234.6 gives "1.235" in German
    // format.
    return GermanLocale().toString(x, 'f', 0);
}

}   // namespace

// The analysis object is made once here and reused by every calculation for the frame's life.
TFlugAnalFrame::TFlugAnalFrame(QWidget* parent) : QFrame(parent), m_flugDaten(std::make_unique<TFlugdaten>())
{
    auto* layout = new QGridLayout(this);
    auto* eingabe = new QGroupBox(this);
    auto* e = new QGridLayout(eingabe);
    m_dep = new QLineEdit(eingabe);
    m_dep->setObjectName(QStringLiteral("EditDep"));
    m_dep->setValidator(new TGross(m_dep));
    m_dest = new QLineEdit(eingabe);
    m_dest->setObjectName(QStringLiteral("EditDest"));
    m_dest->setValidator(new TGross(m_dest));
    m_datum = new QDateEdit(eingabe);
    m_datum->setCalendarPopup(true);
    DeutschesDatumsfeld(m_datum);
    m_ab = new QTimeEdit(eingabe);
    m_ab->setDisplayFormat(QStringLiteral("HH:mm"));
    m_an = new QTimeEdit(eingabe);
    m_an->setDisplayFormat(QStringLiteral("HH:mm"));
    m_rollzeit = new QSpinBox(eingabe);
    // Taxi time runs from 0 to 600 minutes; the flight level below also runs from 0 to 600, in
    // steps of 10.
    m_rollzeit->setRange(0, 600);
    m_fl = new QSpinBox(eingabe);
    m_fl->setRange(0, 600);
    m_fl->setSingleStep(10);
    m_start = new QPushButton(QStringLiteral("Berechnen"), eingabe);
    e->addWidget(new QLabel(QStringLiteral("Abflug"), eingabe), 0, 0);
    e->addWidget(new QLabel(QStringLiteral("Ort"), eingabe), 1, 0);
    e->addWidget(m_dep, 1, 1);
    e->addWidget(new QLabel(QStringLiteral("Ankunft"), eingabe), 0, 2);
    e->addWidget(new QLabel(QStringLiteral("Ort"), eingabe), 1, 2);
    e->addWidget(m_dest, 1, 3);
    e->addWidget(new QLabel(QStringLiteral("Datum"), eingabe), 2, 0);
    e->addWidget(m_datum, 2, 1);
    e->addWidget(new QLabel(QStringLiteral("UTC"), eingabe), 3, 0);
    e->addWidget(m_ab, 3, 1);
    e->addWidget(new QLabel(QStringLiteral("UTC"), eingabe), 3, 2);
    e->addWidget(m_an, 3, 3);
    e->addWidget(new QLabel(QStringLiteral("Rollzeit/min"), eingabe), 4, 0);
    e->addWidget(m_rollzeit, 4, 1);
    e->addWidget(new QLabel(QStringLiteral("Flugfläche"), eingabe), 4, 2);
    e->addWidget(m_fl, 4, 3);
    e->addWidget(m_start, 5, 3);
    layout->addWidget(eingabe, 0, 0);

    auto* ergebnis = new QGroupBox(this);
    auto* r = new QGridLayout(ergebnis);
    r->addWidget(new QLabel(QStringLiteral("Distanz"), ergebnis), 0, 0);
    // Result labels get object names because ShowErgebnis finds them again through Label. The
    // names must match exactly, case included, for example "labeldistkm".
    r->addWidget(NeuesLabel(ergebnis, QStringLiteral("Labeldistnm")), 0, 1);
    r->addWidget(NeuesLabel(ergebnis, QStringLiteral("labeldistkm")), 0, 2);
    r->addWidget(new QLabel(QStringLiteral("Geschwindigkeit"), ergebnis), 1, 0);
    r->addWidget(NeuesLabel(ergebnis, QStringLiteral("labelgeschwnm")), 1, 1);
    r->addWidget(NeuesLabel(ergebnis, QStringLiteral("LabelGeschwkm")), 1, 2);
    r->addWidget(new QLabel(QStringLiteral("Flugzeit"), ergebnis), 2, 0);
    r->addWidget(NeuesLabel(ergebnis, QStringLiteral("LabelFlugzeit")), 2, 1);
    r->addWidget(new QLabel(QStringLiteral("-davon Nachts"), ergebnis), 3, 0);
    r->addWidget(NeuesLabel(ergebnis, QStringLiteral("LabelNighttime")), 3, 1);
    r->addWidget(NeuesLabel(ergebnis, QStringLiteral("LabelTTNN")), 4, 0, 1, 3);
    // Builds one hidden change-point panel. Its heading label is named by prefix, and its four
    // value labels by prefix plus Lat, Lon, Distnm and Zeit, for example "LabelTNLat".
    // ShowErgebnis overwrites the heading text and decides whether the panel is visible.
    auto wechsel = [this, ergebnis](const QString& panel, const QString& prefix, const QString& text) {
        auto* p = new QFrame(ergebnis);
        p->setObjectName(panel);
        auto* g = new QGridLayout(p);
        g->addWidget(NeuesLabel(p, prefix, text), 0, 0, 1, 2);
        int zeile = 1;
        for (const auto& [titel, name] : {std::pair{"Latitude", "Lat"}, std::pair{"Longitude", "Lon"},
                                          std::pair{"Distanz", "Distnm"}, std::pair{"Zeit", "Zeit"}}) {
            g->addWidget(new QLabel(QString::fromLatin1(titel), p), zeile, 0);
            // zeile++ puts Latitude on row 1 through Zeit on row 4, under the heading on row 0.
            g->addWidget(NeuesLabel(p, prefix + QString::fromLatin1(name)), zeile++, 1);
        }
        p->hide();
        return p;
    };
    m_panelTN = wechsel(QStringLiteral("PanelTN"), QStringLiteral("LabelTN"), QStringLiteral("Tag/Nacht"));
    m_panelNT = wechsel(QStringLiteral("PanelNT"), QStringLiteral("LabelNT"), QStringLiteral("Nacht/Tag"));
    r->addWidget(m_panelTN, 5, 0, 1, 3);
    r->addWidget(m_panelNT, 6, 0, 1, 3);
    layout->addWidget(ergebnis, 1, 0);

    auto* von = new QGroupBox(QStringLiteral("Abflug"), this);
    von->setObjectName(QStringLiteral("PanelVon"));
    auto* nach = new QGroupBox(QStringLiteral("Ankunft"), this);
    nach->setObjectName(QStringLiteral("PanelNach"));
    // Each airport group box spans both grid rows, in columns 1 and 2.
    m_airport1 = new TAirportFrame(von);
    m_airport2 = new TAirportFrame(nach);
    (new QGridLayout(von))->addWidget(m_airport1);
    (new QGridLayout(nach))->addWidget(m_airport2);
    layout->addWidget(von, 0, 1, 2, 1);
    layout->addWidget(nach, 0, 2, 2, 1);

    // Editing a code and pressing Enter or leaving the field hands the panel the code and the
    // currently chosen date.
    connect(m_dep, &QLineEdit::editingFinished, this, [this] {
        m_airport1->SetAirport(m_dep->text());
        m_airport1->SetDat(FromQDate(m_datum->date()));
    });
    connect(m_dest, &QLineEdit::editingFinished, this, [this] {
        m_airport2->SetAirport(m_dest->text());
        m_airport2->SetDat(FromQDate(m_datum->date()));
    });
    // Any date change re-dates both airport panels.
    connect(m_datum, &QDateEdit::dateChanged, this, &TFlugAnalFrame::DateTimePicker1Change);
    connect(m_start, &QPushButton::clicked, this, &TFlugAnalFrame::BtnStartClick);
}

TFlugAnalFrame::~TFlugAnalFrame() = default;

QLabel* TFlugAnalFrame::NeuesLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel* TFlugAnalFrame::Label(const QString& name) const
{
    // findChild searches all descendants, so it also finds the labels inside the two change-point
    // panels.
    return findChild<QLabel*>(name);
}

void TFlugAnalFrame::DateTimePicker1Change()
{
    // Each panel gets the date in its own date editor, then its change handler is called directly.
    for (TAirportFrame* a : {m_airport1, m_airport2}) {
        a->DateTimePicker1()->setDate(m_datum->date());
        a->DateTimePicker1Change();
    }
}

void TFlugAnalFrame::BtnStartClick()
{
    // Missing codes stop before any calculation, and the results shown before stay.
    if (m_dep->text().isEmpty() || m_dest->text().isEmpty()) {
        TDialogService::Meldung(QStringLiteral("Geben Sie bitte Abflug und Ankunft ein."), QStringLiteral("Analyse"));
        return;
    }
    // The leg is built before the airports are checked; it is only used once both airports are
    // known.
    const auto flug = AnalyseFlug(m_dep->text(), m_dest->text(), FromQDate(m_datum->date()), FromQTime(m_ab->time()),
                                  FromQTime(m_an->time()), m_rollzeit->value());
    // A code the airport table does not know is named, never flown from 0/0.
    const TAirport* a1 = m_airport1->Airport();
    const TAirport* a2 = m_airport2->Airport();
    // The ends are checked in order, so when both are unknown only the departure code is named.
    for (const auto& [a, code] : {std::pair{a1, m_dep->text()}, std::pair{a2, m_dest->text()}})
        if (!a || a->IATA.isEmpty()) {
            TDialogService::Meldung(QStringLiteral("Der Flughafen \"%1\" ist nicht bekannt.").arg(code),
                                    QStringLiteral("Flug-Analyse"));
            return;
        }
    // The coordinates come from what the airport panels last looked up, not from the code texts
    // themselves.
    m_flugDaten->SetAbflug(a1->Lat(), a1->Lon());
    m_flugDaten->SetZiel(a2->Lat(), a2->Lon());
    m_flugDaten->SetFL(m_fl->value());
    try {
        m_flugDaten->CalcTime(*flug);
    } catch (const EQuarnException& e) {
        // Polar day or night at an end: the results of before stay.
        TDialogService::Meldung(e.Message(), QStringLiteral("Flug-Analyse"));
        return;
    }
    // The labels are only rewritten after a successful calculation.
    ShowErgebnis();
}

void TFlugAnalFrame::SetFlug(const TFlugbuchitem& aFlug)
{
    // setText emits no editingFinished, so the airport panels are set directly further down.
    m_dep->setText(aFlug.Von);
    m_dest->setText(aFlug.Nach);
    const TBasetimeObject* p = aFlug.Aktuell();
    // A start date of zero or less counts as no date, and today's date is used.
    const TDateTime datum = p->UTCStartdatum() > 0 ? p->UTCStartdatum() : Clock::Date();
    {
        // Blocking dateChanged keeps the panels from being re-dated before they have their new
        // airports; DateTimePicker1Change then does it once.
        const QSignalBlocker block(m_datum);
        m_datum->setDate(ToQDate(datum));
    }
    m_ab->setTime(ToQTime(p->UTCStartzeit()));
    m_an->setTime(ToQTime(p->UTCEndzeit()));
    m_airport1->SetAirport(m_dep->text());
    m_airport2->SetAirport(m_dest->text());
    // Both panels show the day of the flight, not today.
    DateTimePicker1Change();
    // The calculation runs at once, so an unknown airport shows its message while the leg is
    // loaded.
    BtnStartClick();
}

void TFlugAnalFrame::ShowErgebnis()
{
    // Werte holds the results of the last CalcTime that succeeded.
    const TFlugAnalyseWerte& w = m_flugDaten->Werte();
    Label(QStringLiteral("Labeldistnm"))->setText(Zahl(w.distnm) + QStringLiteral(" nm"));
    Label(QStringLiteral("labeldistkm"))->setText(Zahl(w.distkm) + QStringLiteral(" km"));
    Label(QStringLiteral("labelgeschwnm"))->setText(Zahl(w.Geschwnm) + QStringLiteral(" kt"));
    Label(QStringLiteral("LabelGeschwkm"))->setText(Zahl(w.Geschwkm) + QStringLiteral(" km/h"));
    Label(QStringLiteral("LabelFlugzeit"))->setText(ZeitToStr(w.flugzeit));
    Label(QStringLiteral("LabelNighttime"))->setText(ZeitToStr(w.NightFlight));

    QString ttnn, tn, nt;
    const QString tagNacht = QStringLiteral("Tag/Nacht"), nachtTag = QStringLiteral("Nacht/Tag");
    // TT and NN give a one-line text and no panel. TN and NT use only panel TN. TNT and NTN use
    // both panels, with the first change in TN, so NTN heads panel TN "Nacht/Tag" and panel NT
    // "Tag/Nacht".
    switch (w.Typ) {
    case TagNachtTyp::TT: ttnn = QStringLiteral("Tagflug"); break;
    case TagNachtTyp::TN: tn = tagNacht; break;
    case TagNachtTyp::NN: ttnn = QStringLiteral("Nachtflug"); break;
    case TagNachtTyp::NT: tn = nachtTag; break;
    case TagNachtTyp::TNT: tn = tagNacht; nt = nachtTag; break;
    case TagNachtTyp::NTN: tn = nachtTag; nt = tagNacht; break;
    }
    Label(QStringLiteral("LabelTTNN"))->setText(ttnn);
    Label(QStringLiteral("LabelTN"))->setText(tn);
    Label(QStringLiteral("LabelNT"))->setText(nt);
    // Visibility follows the texts. For the six types handled, exactly one of LabelTTNN and panel
    // TN shows, and panel NT shows only for the three-phase types.
    Label(QStringLiteral("LabelTTNN"))->setVisible(!ttnn.isEmpty());
    m_panelTN->setVisible(!tn.isEmpty());
    m_panelNT->setVisible(!nt.isEmpty());

    // Every change-point value is written, even into hidden panels.
    Label(QStringLiteral("LabelTNLat"))->setText(LatToStr(w.lat3dg));
    Label(QStringLiteral("LabelTNLon"))->setText(LonToStr(w.lon3dg));
    Label(QStringLiteral("LabelTNDistnm"))->setText(Zahl(w.dist3nm) + QStringLiteral(" nm"));
    // Time3 shows as hours and minutes with " UTC" appended, for example "14:05 UTC".
    Label(QStringLiteral("LabelTNZeit"))->setText(FormatDateTime(QStringLiteral("hh:nn"), w.Time3) + QStringLiteral(" UTC"));
    Label(QStringLiteral("LabelNTLat"))->setText(LatToStr(w.lat4dg));
    Label(QStringLiteral("LabelNTLon"))->setText(LonToStr(w.lon4dg));
    Label(QStringLiteral("LabelNTDistnm"))->setText(Zahl(w.dist4nm) + QStringLiteral(" nm"));
    Label(QStringLiteral("LabelNTZeit"))->setText(FormatDateTime(QStringLiteral("hh:nn"), w.Time4) + QStringLiteral(" UTC"));
}
