/*
 * Builds a grid of labels that later code finds again by object name through Label, plus a date
 * picker. SetAirport looks the code up, and an unknown code empties the grid and drops the
 * airport. SetDat stores the day and recomputes the time zones and sun times through ShowZeitzonen
 * and SetSunRiseSet. The picker and m_dat are kept in step in both directions, with a signal
 * blocker so neither side loops.
 */
#include "reports/Fenster/AirpFrame.h"

#include "Framework/DeutscheAnzeige.h"
#include "core/Airport.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/TimezoneList.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

namespace {

// Passed to SetSunRiseSet instead of an offset when the zone is unknown; SetSunRiseSet hides the
// local times on exactly this value.
constexpr double KeinOffset = -100;

void Fett(QLabel* l, bool fett)
{
    QFont f = l->font();
    f.setBold(fett);
    l->setFont(f);
}

}   // namespace

TAirportFrame::TAirportFrame(QWidget* parent) : QFrame(parent)
{
    auto* raster = new QGridLayout(this);
    int zeile = 0;
    // Seven rows, each a caption in column 0 and a value label spanning columns 1–2, named so
    // Label and Leeren can find it.
    for (const auto& [titel, name] : {std::pair{"IATA", "LabelIATA"}, std::pair{"ICAO", "LabelICAO"}, std::pair{"Name", "LabelName"},
                                      std::pair{"Stadt", "LabelStadt"}, std::pair{"Land", "LabelLand"},
                                      std::pair{"Latitude", "LabelLat"}, std::pair{"Longitude", "LabelLon"}}) {
        raster->addWidget(new QLabel(QString::fromLatin1(titel), this), zeile, 0);
        raster->addWidget(NeuesLabel(QString::fromLatin1(name)), zeile, 1, 1, 2);
        ++zeile;
    }
    // The currency labels are created hidden and nothing here shows them.
    raster->addWidget(NeuesLabel(QStringLiteral("LabelEuroIn"), QStringLiteral("1 EUR = ")), zeile, 0, 1, 2);
    raster->addWidget(NeuesLabel(QStringLiteral("LabelInEuro"), QStringLiteral("= 1 EUR")), zeile++, 2);
    Label(QStringLiteral("LabelEuroIn"))->hide();
    Label(QStringLiteral("LabelInEuro"))->hide();

    // Grouping the offsets in one panel lets Leeren and ShowZeitzonen hide them all at once.
    m_panelUTC = new QFrame(this);
    m_panelUTC->setObjectName(QStringLiteral("PanelUTC"));
    auto* utc = new QGridLayout(m_panelUTC);
    utc->setContentsMargins(0, 0, 0, 0);
    utc->addWidget(new QLabel(QStringLiteral("UTC Zeitzonen diff."), m_panelUTC), 0, 0, 1, 2);
    auto* so = new QLabel(QStringLiteral("Sommer"), m_panelUTC);
    so->setObjectName(QStringLiteral("Labelso"));
    auto* wi = new QLabel(QStringLiteral("Winter"), m_panelUTC);
    wi->setObjectName(QStringLiteral("LabelWi"));
    utc->addWidget(wi, 1, 0);
    utc->addWidget(NeuesLabel(QStringLiteral("LabelWinter")), 1, 1);
    utc->addWidget(so, 2, 0);
    utc->addWidget(NeuesLabel(QStringLiteral("LabelSommer")), 2, 1);
    utc->addWidget(NeuesLabel(QStringLiteral("LabelZeitraum"), QStringLiteral("-NV-")), 3, 0, 1, 2);
    raster->addWidget(m_panelUTC, zeile++, 0, 1, 3);

    raster->addWidget(new QLabel(QStringLiteral("Sunrise"), this), zeile, 0);
    raster->addWidget(NeuesLabel(QStringLiteral("LabelSunrise"), QStringLiteral("00:00 UTC")), zeile, 1);
    raster->addWidget(NeuesLabel(QStringLiteral("LabelSunriseLT"), QStringLiteral("00:00 LT")), zeile++, 2);
    raster->addWidget(new QLabel(QStringLiteral("Sunset"), this), zeile, 0);
    // Label looks up by exact object name, so "LAbelSunset" must be spelled the same way here, in
    // Leeren and in SetSunRiseSet.
    raster->addWidget(NeuesLabel(QStringLiteral("LAbelSunset"), QStringLiteral("00:00 UTC")), zeile, 1);
    raster->addWidget(NeuesLabel(QStringLiteral("LabelSunsetLT"), QStringLiteral("00:00 LT")), zeile++, 2);
    m_picker = new QDateEdit(this);
    m_picker->setObjectName(QStringLiteral("DateTimePicker1"));
    m_picker->setCalendarPopup(true);
    DeutschesDatumsfeld(m_picker);
    raster->addWidget(m_picker, zeile, 0, 1, 3);
    // A date picked by the user reaches SetDat through DateTimePicker1Change.
    connect(m_picker, &QDateEdit::dateChanged, this, &TAirportFrame::DateTimePicker1Change);
}

QLabel* TAirportFrame::NeuesLabel(const QString& name, const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
}

QLabel* TAirportFrame::Label(const QString& name) const
{
    // findChild searches recursively, so the labels inside the UTC panel are found too; an unknown
    // name gives nullptr.
    return findChild<QLabel*>(name);
}

void TAirportFrame::SetAirport(const QString& aIata)
{
    try {
        // GetAirport may throw EQuarnException, which is turned into the unknown airport.
        m_airport = TAirport::GetAirport(aIata);
    } catch (const EQuarnException&) {
        // A row whose zone is unknown shows like an airport not in the table.
        m_airport = TAirport::UnknownAirport();
    }
    if (m_airport->IATA.isEmpty()) {
        // An unknown code shows nothing: neither the airport of before nor a
        // place at 0/0 that a calculation could take for a real one.
        m_airport = nullptr;
        Leeren();
        // With m_airport null, ShowZeitzonen returns at once, so only the date and the picker
        // change.
        SetDat(Clock::Date());
        return;
    }
    // The date is set before the data so the zone and sun labels match the new airport.
    SetDat(Clock::Date());
    ShowAirportDaten();
}

void TAirportFrame::Leeren()
{
    for (const char* name : {"LabelIATA", "LabelICAO", "LabelName", "LabelStadt", "LabelLand", "LabelLat", "LabelLon",
                             "LabelSunrise", "LAbelSunset", "LabelSunriseLT", "LabelSunsetLT"})
        if (QLabel* l = Label(QString::fromLatin1(name)))
            l->clear();
    m_panelUTC->hide();
}

void TAirportFrame::SetDat(TDateTime value)
{
    // The time of day is dropped; m_dat is always midnight.
    m_dat = DateOf(value);
    ShowZeitzonen();
    // Setting the picker under a QSignalBlocker keeps dateChanged from calling back into SetDat.
    if (FromQDate(m_picker->date()) != m_dat) {
        const QSignalBlocker block(m_picker);
        m_picker->setDate(ToQDate(m_dat));
    }
}

void TAirportFrame::DateTimePicker1Change()
{
    const TDateTime d = FromQDate(m_picker->date());
    // Skips the recomputation when the picker only echoes the date already shown.
    if (d != m_dat)
        SetDat(d);
}

void TAirportFrame::ShowZeitzonen()
{
    if (!m_airport)
        return;
    const double winter = m_airport->UTCDiffWinter();
    const double sommer = m_airport->UTCDiffSommer();
    // With no known winter offset, the panel and the local times are hidden, but the UTC sun times
    // are still shown.
    if (winter == UnknownUTCDiff) {
        m_panelUTC->hide();
        SetSunRiseSet(KeinOffset);
        return;
    }
    m_panelUTC->show();
    Label(QStringLiteral("LabelWinter"))->setText(StdToStr(winter));
    Label(QStringLiteral("LabelSommer"))->setText(StdToStr(sommer));
    // A zone that keeps one offset all year has no summer time to show.
    const bool umstellung = sommer != UnknownUTCDiff && sommer != winter;
    if (umstellung) {
        const QString zeitraum = TimezoneList().GetPeriode(m_airport->Timezone(), m_dat);
        Label(QStringLiteral("LabelZeitraum"))->setText(zeitraum);
    } else
        Label(QStringLiteral("LabelZeitraum"))->setText(QStringLiteral("keine Umstellung"));
    Label(QStringLiteral("LabelSommer"))->setVisible(umstellung);
    Label(QStringLiteral("Labelso"))->setVisible(umstellung);
    // The bold offset is the one in force; JFK in December is winter, so the local times use -5.
    const bool istWinter = !umstellung || TimezoneList().isWinter(m_airport->Timezone(), m_dat);
    Fett(Label(QStringLiteral("LabelWinter")), istWinter);
    Fett(Label(QStringLiteral("LabelWi")), istWinter);
    Fett(Label(QStringLiteral("LabelSommer")), !istWinter);
    Fett(Label(QStringLiteral("Labelso")), !istWinter);
    SetSunRiseSet(istWinter ? winter : sommer);
}

void TAirportFrame::SetSunRiseSet(double aUTCDiff)
{
    // Computed with offset 0, i.e. in UTC; the local time adds aUTCDiff/24 days, so 11:30 UTC at
    // -5 reads 06:30 LT.
    const TDateTime auf = m_airport->Sunrise(m_dat, 0);
    const TDateTime unter = m_airport->SunSet(m_dat, 0);
    QLabel* utcAuf = Label(QStringLiteral("LabelSunrise"));
    QLabel* utcUnter = Label(QStringLiteral("LAbelSunset"));
    QLabel* ltAuf = Label(QStringLiteral("LabelSunriseLT"));
    QLabel* ltUnter = Label(QStringLiteral("LabelSunsetLT"));
    utcAuf->setText(FormatDateTime(QStringLiteral("hh:nn"), auf) + QStringLiteral(" UTC"));
    utcUnter->setText(FormatDateTime(QStringLiteral("hh:nn"), unter) + QStringLiteral(" UTC"));
    const bool lt = aUTCDiff != KeinOffset;
    ltAuf->setVisible(lt);
    ltUnter->setVisible(lt);
    if (lt) {
        ltAuf->setText(FormatDateTime(QStringLiteral("hh:nn"), auf + aUTCDiff / 24) + QStringLiteral(" LT"));
        ltUnter->setText(FormatDateTime(QStringLiteral("hh:nn"), unter + aUTCDiff / 24) + QStringLiteral(" LT"));
    }
    // A sun time of exactly 0 is read as no sunrise or sunset, and "Nie" then overrides all four
    // labels.
    if (auf == 0 || unter == 0) {
        for (QLabel* l : {utcAuf, utcUnter, ltAuf, ltUnter})
            l->setText(QStringLiteral("Nie"));
    }
}

void TAirportFrame::ShowAirportDaten()
{
    // Only called with a known airport, so m_airport is not null here.
    Label(QStringLiteral("LabelIATA"))->setText(m_airport->IATA);
    Label(QStringLiteral("LabelICAO"))->setText(m_airport->ICAO);
    Label(QStringLiteral("LabelName"))->setText(m_airport->Name);
    Label(QStringLiteral("LabelStadt"))->setText(m_airport->Stadt);
    Label(QStringLiteral("LabelLand"))->setText(m_airport->Land);
    Label(QStringLiteral("LabelLat"))->setText(LatToStr(m_airport->Lat()));
    Label(QStringLiteral("LabelLon"))->setText(LonToStr(m_airport->Lon()));
}
