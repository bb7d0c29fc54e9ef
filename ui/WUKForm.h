#pragma once
// The currency converter ("Wechselumrechnungskurse"): the countries of the
// night stops around today first (the one where the crew member stays
// chosen), then every country with rates; the rate's history as a chart;
// euro and currency amounts converted both ways at the newest rate.
//
//   no rotations around today:  first part only "FRA"'s country, chosen
//   a country without rates:    empty chart, lastKurs 1, amounts copied

#include "core/DateTime.h"

#include <QDialog>
#include <QStringList>

class QChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;

struct TLaenderAuswahl {
    QStringList Eintraege;
    int Gewaehlt = 0;
};

class TWUKForm : public QDialog {
    Q_OBJECT
public:
    explicit TWUKForm(QWidget* parent = nullptr);

    double lastKurs = 1;

    // The entries of the country box for the day aHeute.
    static TLaenderAuswahl Laender(TDateTime aHeute);
    void EinlesenLaender();
    void SetKurse(const QString& aCountry);
    void SetLand(const QString& aCountry);
    void EuroUmrechnen();
    void WaehrungUmrechnen();

    QComboBox* ComboLand = nullptr;
    QLineEdit* EditEuro = nullptr;
    QLineEdit* EditCurr = nullptr;
    QLabel* LabelStand = nullptr;
    QLabel* LabelWaehrung = nullptr;
    QLabel* LabelEuroIn = nullptr;
    QLabel* LabelInEuro = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QChart* FChart = nullptr;
    QLineSeries* SerieKurs = nullptr;
};
