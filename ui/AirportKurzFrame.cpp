/*
 * Shows an airport as a panel of read-only labels that SetAirport fills from the airport table,
 * the clock and the exchange rates. A failed lookup falls back to the unknown airport, which shows
 * only its own name, city and country. Errors while computing sun times or reading rates leave
 * just that line empty. Feld reads the text of a label back by a fixed ASCII name.
 */
#include "ui/AirportKurzFrame.h"

#include "core/Airport.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/TimezoneList.h"
#include "model/Wechselkurse.h"

#include <QFormLayout>
#include <QLabel>

#include <cmath>

namespace {

// Returns an empty string for offsets at or below UnknownUTCDiff. Otherwise it uses 4 significant
// digits and a decimal comma, with "+" for zero and above: 5.5 gives "+5,5", -3 gives "-3" and 0
// gives "+0".
QString Stunden(double h)
{
    if (h <= UnknownUTCDiff)
        return QString();
    return (h >= 0 ? QStringLiteral("+") : QString()) + QString::number(h, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Times of 0 or below show as "--:--" instead of a clock time.
QString Zeit(TDateTime t)
{
    return t > 0 ? FormatDateTime(QStringLiteral("hh:nn"), t) : QStringLiteral("--:--");
}

}   // namespace

TAirportKurzFrame::TAirportKurzFrame(QWidget* owner)
    : QFrame(owner)
{
    setObjectName(QStringLiteral("AirpFrame"));
    setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(this);
    auto feld = [&](const QString& titel, QLabel*& label) {
        label = new QLabel(this);
        // Names come from the airport table: shown as they are, never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(titel, label);
    };
    feld(QStringLiteral("IATA / ICAO"), m_code);
    feld(QStringLiteral("Name"), m_name);
    feld(QStringLiteral("Stadt"), m_stadt);
    feld(QStringLiteral("Land"), m_land);
    feld(QStringLiteral("Position"), m_position);
    feld(QStringLiteral("UTC Winter / Sommer"), m_utc);
    feld(QStringLiteral("Sonne heute (UTC)"), m_sonne);
    feld(QStringLiteral("Währung"), m_waehrung);
}

// The code is kept as given even when the airport is unknown, so Airport() returns what was asked
// for.
void TAirportKurzFrame::SetAirport(const QString& iata)
{
    m_iata = iata;
    const TAirport* a = TAirport::UnknownAirport();
    try {
        a = TAirport::GetAirport(iata);
    } catch (const EQuarnException&) {
        // A row with a zone the program does not know: shown as unknown.
    }
    // For the unknown airport, the code, position, sun and currency lines stay empty.
    const bool bekannt = a != TAirport::UnknownAirport();
    m_code->setText(bekannt ? a->IATA + QStringLiteral(" / ") + a->ICAO : QString());
    m_name->setText(a->Name);
    m_stadt->setText(a->Stadt);
    m_land->setText(a->Land);
    m_position->setText(bekannt ? LatToStr(a->Lat()) + QStringLiteral("  ") + LonToStr(a->Lon()) : QString());
    const QString winter = Stunden(a->UTCDiffWinter());
    // The summer offset appears only when the winter offset is known; otherwise the whole line is
    // empty.
    m_utc->setText(winter.isEmpty() ? QString() : winter + QStringLiteral(" / ") + Stunden(a->UTCDiffSommer()));
    QString sonne;
    if (bekannt) {
        try {
            const TDateTime heute = Clock::Date();
            sonne = Zeit(a->Sunrise(heute, 0)) + QStringLiteral(" - ") + Zeit(a->SunSet(heute, 0));
        } catch (const EQuarnException&) {
        }
    }
    m_sonne->setText(sonne);
    QString waehrung;
    if (bekannt) {
        try {
            const std::unique_ptr<TWUK> wuk = TWUK::GetActualWuk(a->IATA);
            // Both rate texts are shown on two lines, but only when the first one is non-empty.
            if (!wuk->EuroWaehrText().isEmpty())
                waehrung = wuk->EuroWaehrText() + QStringLiteral("\n") + wuk->WaehrEuroText();
        } catch (const EQuarnException&) {
            // No rates to be had: the panel shows the airport without them.
        }
    }
    m_waehrung->setText(waehrung);
}

// The names are fixed ASCII keys, "Waehrung" among them. Any other name returns an empty string.
QString TAirportKurzFrame::Feld(const QString& name) const
{
    const std::pair<const char*, QLabel*> felder[] = {
        {"Code", m_code}, {"Name", m_name},         {"Stadt", m_stadt}, {"Land", m_land},
        {"Position", m_position}, {"UTC", m_utc}, {"Sonne", m_sonne}, {"Waehrung", m_waehrung},
    };
    for (const auto& [n, label] : felder)
        if (name == QLatin1String(n))
            return label->text();
    return QString();
}
