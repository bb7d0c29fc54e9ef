/*
 * The currency converter dialog. Each time it becomes the active window it rebuilds the country
 * box from Laender, which collects the countries of the night stops from 90 days back to 30 days
 * ahead and picks the row for the current stay. Choosing a country loads its rate history from
 * KursQuelle into the chart and labels, and stores the newest rate in lastKurs. The two amount
 * fields convert through lastKurs: euro times rate, and currency divided by rate.
 */
#include "ui/WUKForm.h"

#include "core/FormatSettings.h"
#include "model/FlugbuchService.h"
#include "ui/KursQuelle.h"

#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QValueAxis>

#include <set>

namespace {

const QString Trennlinie = QStringLiteral("-------------------");

}   // namespace

TLaenderAuswahl TWUKForm::Laender(TDateTime aHeute)
{
    const TDateTime heute = DateOf(aHeute);
    // FRA is always in the set, so the home base's rate is offered even when the logbook cannot be
    // read.
    std::set<QString> orte{QStringLiteral("FRA")};
    QString aktuell;
    QString naechster;
    QString letzter;
    std::vector<TNachtstopp> tage;
    try {
        tage = TFlugbuchService::Nachtstopps(heute - 90, heute + 30);
    } catch (const std::exception&) {
        // Without the logbook the list starts with the home country alone.
    }
    for (const TNachtstopp& t : tage) {
        if (!t.Ort.isEmpty())
            orte.insert(t.Ort);
        // A stop from two days before to one day after today counts as current; with several, the
        // last in list order wins. The first stop after tomorrow becomes the next one, and the
        // last earlier stop with a place becomes the previous one. Example for today the 10th: a
        // stop on the 8th is current, one on the 12th is next, and one on the 7th is previous.
        if (t.Tag >= heute - 2 && t.Tag <= heute + 1)
            aktuell = t.Ort;
        else if (t.Tag > heute + 1 && naechster.isEmpty())
            naechster = t.Ort;
        else if (t.Tag < heute - 2 && !t.Ort.isEmpty())
            letzter = t.Ort;
    }
    // The current stay is preferred, then the next, then the previous; if all are empty, no place
    // matches below.
    const QString bevorzugt = !aktuell.isEmpty() ? aktuell : !naechster.isEmpty() ? naechster : letzter;

    TLaenderAuswahl a;
    QString gewaehlt;
    // The multiset sorts by display text and keeps duplicates, so two places with the same entry
    // text show it twice.
    std::multiset<QString> erste;
    for (const QString& ort : orte) {
        // Places without a usable rate are left out of the first part.
        if (const std::optional<TKurs> k = KursQuelle().AktuellerKurs(ort)) {
            erste.insert(k->Auswahl());
            if (ort == bevorzugt)
                gewaehlt = k->Auswahl();
        }
    }
    a.Eintraege = QStringList(erste.begin(), erste.end());
    // indexOf gives -1 when the preferred place had no rate or none was found, and the clamp then
    // selects the first entry.
    a.Gewaehlt = std::max(0, int(a.Eintraege.indexOf(gewaehlt)));
    a.Eintraege << Trennlinie;
    for (const TKurs& k : KursQuelle().AlleWaehrungen()) {
        if (!k.Land.isEmpty())
            a.Eintraege << k.Auswahl();
    }
    return a;
}

TWUKForm::TWUKForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wechselumrechnungskurse"));
    resize(792, 526);
    auto* g = new QGridLayout(this);
    ComboLand = new QComboBox(this);
    ComboLand->setObjectName(QStringLiteral("ComboLand"));
    g->addWidget(ComboLand, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Euro"), this), 1, 0);
    EditEuro = new QLineEdit(QStringLiteral("1,00"), this);
    EditEuro->setObjectName(QStringLiteral("EditEuro"));
    g->addWidget(EditEuro, 1, 1);
    LabelWaehrung = new QLabel(this);
    g->addWidget(LabelWaehrung, 1, 2);
    EditCurr = new QLineEdit(this);
    EditCurr->setObjectName(QStringLiteral("EditCurr"));
    g->addWidget(EditCurr, 1, 3);
    LabelStand = new QLabel(this);
    LabelEuroIn = new QLabel(this);
    LabelInEuro = new QLabel(this);
    g->addWidget(LabelStand, 2, 0, 1, 2);
    g->addWidget(LabelEuroIn, 3, 0, 1, 4);
    g->addWidget(LabelInEuro, 4, 0, 1, 4);
    SerieKurs = new QLineSeries;
    SerieKurs->setName(QStringLiteral("Kurs"));
    FChart = new QChart;
    // The rates on the axis with a decimal comma, whatever the machine's locale.
    FChart->setLocale(GermanLocale());
    FChart->setLocalizeNumbers(true);
    FChart->addSeries(SerieKurs);
    FChart->setTitle(QStringLiteral("Wechselkurs"));
    FChart->legend()->hide();
    FChart->createDefaultAxes();
    auto* view = new QChartView(FChart, this);
    view->setRubberBand(QChartView::RectangleRubberBand);
    g->addWidget(view, 5, 0, 1, 4);
    g->setRowStretch(5, 1);

    connect(ComboLand, &QComboBox::activated, this, [this](int) {
        // The text before '[' is the country key, e.g. "USA [US-Dollar] USD" gives "USA".
        SetKurse(ComboLand->currentText().section(QLatin1Char('['), 0, 0).trimmed());
    });
    connect(EditEuro, &QLineEdit::editingFinished, this, &TWUKForm::EuroUmrechnen);
    connect(EditCurr, &QLineEdit::editingFinished, this, &TWUKForm::WaehrungUmrechnen);
    EditCurr->installEventFilter(this);
}

bool TWUKForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the currency field converts and goes no further (no default button).
    if (watched == EditCurr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            WaehrungUmrechnen();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TWUKForm::changeEvent(QEvent* event)
{
    // Rebuilding on every activation follows the day and the logbook, but it also resets the
    // selection and both amounts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        EinlesenLaender();
    QDialog::changeEvent(event);
}

void TWUKForm::EinlesenLaender()
{
    const TLaenderAuswahl a = Laender(Clock::Now());
    ComboLand->clear();
    ComboLand->addItems(a.Eintraege);
    ComboLand->setCurrentIndex(a.Gewaehlt);
    SetKurse(ComboLand->currentText().section(QLatin1Char('['), 0, 0).trimmed());
}

void TWUKForm::SetKurse(const QString& aCountry)
{
    SerieKurs->clear();
    FChart->setTitle(QStringLiteral("Wechselkurs"));
    // Starting at 1 means an empty history converts amounts 1:1.
    lastKurs = 1;
    const std::vector<TKurs> verlauf = KursQuelle().Verlauf(aCountry);
    if (!verlauf.empty())
        FChart->setTitle(QStringLiteral("Wechselkurs<br>1 Euro -> ") + verlauf.front().Waehrung);
    int x = 0;
    // The x value is the index in the history, not a date. Each pass overwrites the labels, so
    // they and lastKurs end with the last entry of the history.
    for (const TKurs& k : verlauf) {
        SerieKurs->append(x++, k.inEuro);
        LabelStand->setText(QStringLiteral("Stand:   ") +
                            FormatDateTime(QStringLiteral("mmm   yyyy"), EncodeDate(k.Jahr, k.Monat, 1)));
        LabelWaehrung->setText(k.Waehrung);
        LabelEuroIn->setText(QStringLiteral("1 Euro = ") + FloatF(k.inEuro) + QLatin1Char(' ') + k.Waehrung +
                             QStringLiteral(" (") + k.CoAlpha + QLatin1Char(')'));
        // Without this check, the reverse rate would divide by zero.
        if (k.inEuro != 0)
            LabelInEuro->setText(QStringLiteral("1 ") + k.Waehrung + QStringLiteral(" (") + k.CoAlpha + QStringLiteral(") = ") +
                                 FloatF(1 / k.inEuro) + QStringLiteral(" Euro"));
        lastKurs = k.inEuro;
    }
    // A rate of 0 converts nothing: the amounts are copied as for no rate.
    if (lastKurs == 0)
        lastKurs = 1;
    // The axes are copied first and removed before being recreated, so that their ranges fit the
    // new series.
    const auto achsen = FChart->axes();
    for (QAbstractAxis* a : achsen)
        FChart->removeAxis(a);
    FChart->createDefaultAxes();
    for (QAbstractAxis* a : FChart->axes(Qt::Vertical)) {
        if (auto* v = qobject_cast<QValueAxis*>(a))
            v->setLabelFormat(QStringLiteral("%.2f"));
    }
    // Resetting to 1,00 makes the currency field show the rate for one euro.
    EditEuro->setText(QStringLiteral("1,00"));
    EuroUmrechnen();
}

void TWUKForm::SetLand(const QString& aCountry)
{
    if (aCountry.isEmpty())
        return;
    for (int i = 0; i < ComboLand->count(); ++i) {
        // This uses the same key as the combo box handler; a country not in the box changes
        // nothing.
        if (ComboLand->itemText(i).section(QLatin1Char('['), 0, 0).trimmed() == aCountry) {
            ComboLand->setCurrentIndex(i);
            SetKurse(aCountry);
            return;
        }
    }
}

void TWUKForm::EuroUmrechnen()
{
    // Text that cannot be parsed counts as 0.
    EditCurr->setText(FloatF(StrToFloatDef(EditEuro->text().trimmed(), 0) * lastKurs));
}

void TWUKForm::WaehrungUmrechnen()
{
    // lastKurs is public, so it is checked here again before dividing.
    if (lastKurs == 0)
        return;
    EditEuro->setText(FloatF(StrToFloatDef(EditCurr->text().trimmed(), 0) / lastKurs));
}
