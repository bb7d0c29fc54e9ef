#pragma once
// The yearly tax evaluation: from the duties of one calendar year two
// workbooks for the tax return, the trips between home and work place
// (fahrten<Jahr>.xlsx) and the recalculation of the meal allowance
// (pauschale<Jahr>.xlsx), both in the program folder. Their sheets are named
// "Fahrten <Jahr>" and "Verpflegungspauschale <Jahr>"; dates and times are
// date and time cells (dd.mm.yyyy, hh:mm); amounts are written to the cent,
// distances as typed (12.3, not the 12.300000190734863 of single precision).
//
//   a rotation 30.12.2019-02.01.2020  -> listed in 2019 and in 2020, Tage 4 each time
//   Ort "MUC" and two of its days ending in MUC        -> Ziel2 2
//   simulator with SimIsWeiterbildung                  -> Ziel1 0, Bildung 1
//   ground duty "DP" with WBSymbols "XDPX;SEM"         -> further training (substring)
//   start 06:00 local, TimeHomeHin 1:30                -> Startdatum that day, Startzeit 04:30
//   start 01:00 local                                  -> the day before, 23:30
//   13:59 away on a day                                -> Stunden 13
//
// A duty that cannot be evaluated is named in the closing message instead
// of silently missing from a document that goes to the tax office. A
// workbook that cannot be written (open in another program) is said so;
// the other one is still written.

#include "core/ViewModelBase.h"
#include "core/DateTime.h"

#include <QString>
#include <QStringList>

#include <vector>

class TBaseUmlObj;
class TUmlaufList;

struct TSteuerFahrt {
    TDateTime Von = 0, Bis = 0;
    QString Typ;
    int Tage = 0, Ziel1 = 0, Ziel2 = 0, Bildung = 0;
};

struct TSteuerEinsatz {
    QString UmlNr;
    TDateTime Startdatum = 0, Startzeit = 0, Enddatum = 0, Endzeit = 0;
    QString Art;
    double Erhalten = 0;
    int Tage = 0;
};

struct TSteuerDetail {
    QString UmlNr;
    TDateTime Datum = 0;
    QString Land;
    int Stunden = 0;
    double Pauschale = 0;
    double Erhalten = 0;
    QString Ort;
};

// The three tables of one evaluation and where they go.
struct TSteuerReport {
    std::vector<TSteuerFahrt> Fahrten;     // by Von
    std::vector<TSteuerEinsatz> Einsatz;   // by Startdatum
    std::vector<TSteuerDetail> Detail;     // by UmlNr
    QString FahrtenFile;
    QString PauschaleFile;
    QStringList Fehler;                   // duties left out, with the reason
    void Reset();
    void SetFilenames(int aJahr);
};

class TSteuernViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int Jahr READ Jahr WRITE SetJahr NOTIFY Changed)
    Q_PROPERTY(QString Ort MEMBER Ort NOTIFY Changed)
    Q_PROPERTY(double KMHome MEMBER KMHome NOTIFY Changed)
    Q_PROPERTY(double KMOrt MEMBER KMOrt NOTIFY Changed)
    Q_PROPERTY(double TimeHomeHin MEMBER TimeHomeHin NOTIFY Changed)
    Q_PROPERTY(double TimeHomeBack MEMBER TimeHomeBack NOTIFY Changed)
    Q_PROPERTY(double TimeOrtHin MEMBER TimeOrtHin NOTIFY Changed)
    Q_PROPERTY(double TimeOrtBack MEMBER TimeOrtBack NOTIFY Changed)
    Q_PROPERTY(bool SimIsWeiterbildung MEMBER SimIsWeiterbildung NOTIFY Changed)
    Q_PROPERTY(bool EMIsWeiterbildung MEMBER EMIsWeiterbildung NOTIFY Changed)
    Q_PROPERTY(QString WBSymbols MEMBER WBSymbols NOTIFY Changed)
    Q_PROPERTY(bool DienstInPauschale MEMBER DienstInPauschale NOTIFY Changed)
public:
    explicit TSteuernViewModel(QObject* parent = nullptr);

    int Jahr() const { return m_jahr; }
    void SetJahr(int aJahr) { m_jahr = aJahr; }
    QString Ort;
    float KMHome = 0;
    float KMOrt = 0;
    TDateTime TimeHomeHin = 0;
    TDateTime TimeHomeBack = 0;
    TDateTime TimeOrtHin = 0;
    TDateTime TimeOrtBack = 0;
    bool SimIsWeiterbildung = false;
    bool EMIsWeiterbildung = false;
    QString WBSymbols;
    bool DienstInPauschale = true;

    const TSteuerReport& Report() const { return m_report; }

    void Reset();
    // Reads the year's duties, fills the tables, writes both workbooks and
    // tells the user where they are (and what is missing).
    void Auswerten();
    // The tables from the given duties, without files.
    void Berechne(const TUmlaufList& aEinsaetze);

    bool IsWeiterbildung(const TBaseUmlObj& aUml) const;
    static QString TypText(int aTyp);

private:
    void CalcFahrten(const TUmlaufList& aEinsaetze);
    void CalcPauschale(const TUmlaufList& aEinsaetze);
    double CalcTage(const TBaseUmlObj& aUml, const QString& aUmlNr);
    bool SchreibeFahrten(QString& aFehler) const;
    bool SchreibePauschale(QString& aFehler) const;

    int m_jahr = 0;
    TSteuerReport m_report;
};
