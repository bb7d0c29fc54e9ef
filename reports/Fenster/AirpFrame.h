#pragma once
// A panel that shows one airport: codes, name, city, country, position, the
// UTC offsets of its zone in winter and summer (the one in force at the
// date in bold), and sunrise and sunset of the date in UTC and local time.
//
//   TAirportFrame f;  f.SetAirport("JFK");   today's sun times, -5 and -4 Std.
//   f.SetDat(21.12.2024)                     the sun times of that day
//
// An airport whose zone is not known (the marker offset -20) shows no
// offsets and no local times, never the marker as a time difference. A code
// the airport table does not hold empties the panel (Airport() is nullptr
// then); a day without sunrise or sunset reads "Nie".

#include "core/DateTime.h"

#include <QFrame>

class QDateEdit;
class QLabel;
class TAirport;

class TAirportFrame : public QFrame {
    Q_OBJECT
public:
    explicit TAirportFrame(QWidget* parent = nullptr);

    // Shows the airport of the IATA or ICAO code for today.
    void SetAirport(const QString& aIata);
    const TAirport* Airport() const { return m_airport; }
    TDateTime Dat() const { return m_dat; }
    void SetDat(TDateTime value);

    QLabel* Label(const QString& name) const;
    QWidget* PanelUTC() const { return m_panelUTC; }
    QDateEdit* DateTimePicker1() const { return m_picker; }
    void DateTimePicker1Change();

private:
    void ShowZeitzonen();
    void Leeren();
    void SetSunRiseSet(double aUTCDiff);
    void ShowAirportDaten();
    QLabel* NeuesLabel(const QString& name, const QString& text = QString());

    TDateTime m_dat = 0;
    const TAirport* m_airport = nullptr;
    QWidget* m_panelUTC = nullptr;
    QDateEdit* m_picker = nullptr;
};
