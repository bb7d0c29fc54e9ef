#pragma once
// A small airport panel: codes, name, city, country, position, the zone's
// offsets to UTC, today's sunrise and sunset, and the exchange rate of the
// country's currency. The airport page shows the chosen airport with it.
//
// Until the flight-analysis window brings the program's full airport frame,
// this one stands in for it with the same two calls (made with an owner,
// SetAirport with an IATA code); an unknown code shows the empty airport.

#include <QFrame>
#include <QString>

class QLabel;

class TAirportKurzFrame : public QFrame {
    Q_OBJECT
public:
    explicit TAirportKurzFrame(QWidget* owner = nullptr);

    void SetAirport(const QString& iata);
    const QString& Airport() const { return m_iata; }
    // The text of a field: "Code", "Name", "Stadt", "Land", "Position",
    // "UTC", "Sonne", "Waehrung"; empty for another name.
    QString Feld(const QString& name) const;

private:
    QString m_iata;
    QLabel* m_code = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_stadt = nullptr;
    QLabel* m_land = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_utc = nullptr;
    QLabel* m_sonne = nullptr;
    QLabel* m_waehrung = nullptr;
};
