#pragma once
// What the window "Layover-Info" shows: the present layover documents
// (TLayoverListe) and, for the current row, station, exchange rate and
// times.
//
//   SetLayover("jfk")   the row of JFK is current; an unknown code makes
//                       the first row current
//   AktLayFile()        "<Layover folder>/JFK.json"; the station's waiting
//                       file is analysed first, IATA becomes "JFK New York JFK",
//                       EuroWaehr "1 EUR = 1,08 USD", TimeDiff "-6 Std."
//   HBTime / LTTime     "14:05 HB" / "08:05 LT"
// Without a row AktLayFile is empty and nothing else changes.

#include "core/DateTime.h"
#include "core/ViewModelBase.h"

#include <QString>

class QAbstractItemModel;
class TLayoverListe;

class TLayoverViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString IATA READ IATA NOTIFY Changed)
    Q_PROPERTY(QString InEuro READ InEuro NOTIFY Changed)
    Q_PROPERTY(QString EuroWaehr READ EuroWaehr NOTIFY Changed)
    Q_PROPERTY(QString WaehrEuro READ WaehrEuro NOTIFY Changed)
    Q_PROPERTY(bool VisibleLabel READ VisibleLabel NOTIFY Changed)
    Q_PROPERTY(QString HBTime READ HBTime NOTIFY Changed)
    Q_PROPERTY(QString LTTime READ LTTime NOTIFY Changed)
    Q_PROPERTY(QString TimeDiff READ TimeDiff NOTIFY Changed)
public:
    explicit TLayoverViewModel(QObject* parent = nullptr);
    ~TLayoverViewModel() override;

    // The rows for the grid (owned by the view model).
    QAbstractItemModel* LayQry() const;
    TLayoverListe* Liste() const { return FLayQry; }
    int AktZeile() const { return FAktZeile; }
    void SetAktZeile(int row);
    int Zeilen() const;

    void SetLayover(const QString& S);
    void Sort(int idx);
    // Reads the rows again (a scan may have found new files); the current
    // station stays current where it still has a row.
    void Neu();

    QString AktLayFile();
    QString JSONLayFile() const;
    QString AktIATACode() const;

    const QString& IATA() const { return FIATA; }
    const QString& InEuro() const { return fInEuro; }
    const QString& EuroWaehr() const { return fEuroWaehr; }
    const QString& WaehrEuro() const { return fWaehrEuro; }
    bool VisibleLabel() const { return !fInEuro.isEmpty(); }
    QString HBTime() const;
    QString LTTime() const;
    QString TimeDiff() const;
    double TimeDiffStunden() const { return fTimeDiff; }

    // The stylesheet line of the portal's pages, before "</head>" when it is
    // not there yet; a file without "</head>" is left alone.
    static void InsertCssLink(const QString& aFile);
    static QString CssLinkZeile();

private:
    TLayoverListe* FLayQry;
    int FAktZeile = -1;
    QString FIATA;
    QString fInEuro;
    QString fEuroWaehr;
    QString fWaehrEuro;
    double fTimeDiff = 0;
};
