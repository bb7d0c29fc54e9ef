#pragma once
// Orders (TFertAuft) and their positions (TFAPItem) of the planning engine
// (model/Planungsmodul.h). The roster chart makes one order per rotation: a fixed
// ('J') order on the work place "Flugbuch", lane 1, planned from the
// rotation's local start for its duration plus the rest time after it:
//
//   TFertAuft fa("L1234_45000", "Flugbuch", "", 1, 0, 0, 'J',
//                45000, 21600, 45000, 61200, 39600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
//   fa.Startdatum() == 45000, fa.Startzeit() == 21600   (06:00 planned)
//   fa.AblStatus = "A"; fa.IstStartdatum = 45000; fa.IstStartzeit = 25200;
//   fa.Startzeit() == 25200                              (07:00 actual, once started)
//
// Dates are whole day numbers, times seconds of the day (model/BelList.h);
// dlz, the throughput time, counts capacity seconds.
//
// The position text form (CommaText) holds 22 items: idFert, Pos, IDPlae,
// AblStatus, Platz, Ueberlapp, SplitKZ, Fixierung, the planned span (4),
// dlz, SollMenge, the actual span (4), IstMenge, Ausschuss, Zusatz and the
// date of DTStamp:
//
//   A,0,Flugbuch,,1,0,0,J,45000,21600,45000,61200,39600,"1,5",0,0,0,0,0,0,0,15.03.2023
//
// An order's variant form (TransferField) is a list: its own text form,
// AblDatum, Prioritaet, IDTeil, the number n of positions, the date of
// DTStamp, then the n positions' text forms.

#include "core/DateTime.h"
#include "model/StringObjectList.h"

#include <QString>
#include <QVariant>

// An object of the caller's attached to a position (the roster chart's
// rotation painter). The engine never frees one on its own:
// TdmPlanen::ClearAlleFertAuftAdditional does, when the window asks.
class TFAPAdditional {
public:
    virtual ~TFAPAdditional() = default;
};

// Planning marks (Zusatz). A release keeps zsBleibt only.
enum TZusatzBit : int {
    zsSpaet = 1,              // ends on or after the order's due date (position and order)
    zsFixVerschoben = 2,      // a fixed position could not keep its planned start
    zsStartVerschoben = 8,    // a started position planned away from its actual start (with 128)
    zsMarkiert = 16,          // the order is selected in the chart
    zsNichtGeplant = 32,      // the replanning run could not plan the order
    zsEndeJetzt = 64,         // a started position's past end moved to now
    zsUnterbrochen = 128,     // interrupted: see zsStartVerschoben; also the booking before it
    zsBleibt = 256,           // not set by the engine; survives a release
    zsFixGebucht = 512,       // the replanning run booked the order's fixed positions
};

class TFAPItem {
public:
    // Id and number; the three dlzAdd flags true, all else 0 or empty.
    TFAPItem(const QString& aidFert, int aPos);
    // Every field from its argument; the dlzAdd flags false.
    TFAPItem(const QString& aidFert, int aPos, const QString& aidPlae, const QString& aAblStatus, int aPlatz,
             int aUeberlapp, int aSplitKZ, char aFixierung, int aPlStartDatum, int aPLStartzeit, int aPlEndDatum,
             int aPlEndZeit, int adlz, double aSollMenge, int aIstStartdatum, int aIstStartzeit, int aIstEndDatum,
             int aIstEndZeit, double aIstMenge, double aAusschuss, int aZusatz);
    // The full form with overlap and split 0, Fixierung 'N', no actual values.
    TFAPItem(const QString& aidFert, int aPos, const QString& aidPlae, const QString& aAblStatus, int aPlatz,
             int aPlStartDatum, int aPLStartzeit, int aPlEndDatum, int aPlEndZeit, int adlz, int aZusatz);
    virtual ~TFAPItem() = default;
    TFAPItem(const TFAPItem&) = delete;
    TFAPItem& operator=(const TFAPItem&) = delete;

    QString idFert;
    int Pos = 0;
    QString IDPlae;
    QString AblStatus;   // "A" started, "E" finished, "U" interrupted (painter)
    int Platz = 0;       // lane, 1 upwards; 0 or less: not booked
    int Ueberlapp = 0;
    int SplitKZ = 0;
    char Fixierung = '\0';   // 'J' fixed, 'N' free
    int PlStartDatum = 0;
    int PLStartzeit = 0;
    int PlEndDatum = 0;
    int PlEndZeit = 0;
    int dlz = 0;
    int Nebenzt = 0;
    int Hauptzt = 0;
    double Bezmenge = 0;
    int Zwischzt = 0;
    int Zusatzzt = 0;
    bool dlzAddNebenzt = false;
    bool dlzAddZwischenzt = false;
    bool dlzAddZusatzzt = false;
    double SollMenge = 0;
    int IstStartdatum = 0;
    int IstStartzeit = 0;
    int IstEndDatum = 0;
    int IstEndZeit = 0;
    double IstMenge = 0;
    double Ausschuss = 0;
    int Zusatz = 0;
    TFAPAdditional* Additional = nullptr;   // not owned
    TDateTime DTStamp = 0;

    bool IstGestartet() const { return AblStatus.contains(QLatin1Char('A')); }
    bool IstFertig() const { return AblStatus.contains(QLatin1Char('E')); }
    bool IstFixiert() const { return Fixierung == 'J'; }

    // Effective span: the actual start once started ("A"), the actual end once
    // finished ("E"), else the planned values. Writing sets the planned value.
    int Startdatum() const { return IstGestartet() ? IstStartdatum : PlStartDatum; }
    int Startzeit() const { return IstGestartet() ? IstStartzeit : PLStartzeit; }
    int Enddatum() const { return IstFertig() ? IstEndDatum : PlEndDatum; }
    int Endzeit() const { return IstFertig() ? IstEndZeit : PlEndZeit; }
    void SetStartdatum(int value) { PlStartDatum = value; }
    void SetStartzeit(int value) { PLStartzeit = value; }
    void SetEnddatum(int value) { PlEndDatum = value; }
    void SetEndzeit(int value) { PlEndZeit = value; }

    void AddAdditional(TFAPAdditional* aObj);
    // Main time for the quantity plus the times whose flag is set; not stored.
    int Calcdlz();

    QString CommaText() const;
    // Throws EQuarnConvertError for too few items, a number or a date that does not read.
    void SetCommaText(const QString& value);
};

class TFertAuft : public TFAPItem {
public:
    explicit TFertAuft(const QString& idFert);
    TFertAuft(const QString& aidFert, const QString& aidPlae, const QString& aAblStatus, int aPlatz, int aUeberlapp,
              int aSplitKZ, char aFixierung, int aPlStartDatum, int aPLStartzeit, int aPlEndDatum, int aPlEndZeit,
              int adlz, double aSollMenge, int aIstStartdatum, int aIstStartzeit, int aIstEndDatum, int aIstEndZeit,
              double aIstMenge, double aAusschuss, int aZusatz, int aAblDatum, int aPrioritaet,
              const QString& aIDTeil);
    ~TFertAuft() override;

    int AblDatum = 0;   // due date; 0 none
    int Prioritaet = 0;
    QString IDTeil;

    // The positions under their numbers as text ("10" before "2"); nil until
    // the first is added. The order owns them.
    TStringObjectList<TFAPItem>* FapList() const { return FFapList; }
    int FapCount() const { return FFapList ? FFapList->Count() : 0; }
    TFAPItem* FapItems(int index) const { return FFapList->Objects(index); }

    // Stores the position under its number, replacing the one held there (not freed).
    bool AddFAP(TFAPItem* FAP);
    // Remove without freeing: false when the number is absent, true when
    // removed or when there is no list.
    bool DelFAP(int aPos);
    bool DelFAP(TFAPItem* FAP);
    TFAPItem* GetFAP(int aPos) const;
    void ClearAlleFAP();
    void ClearAlleFAPAdditional();
    // The fields of the text forms, order and positions (positions copied anew).
    void Assign(const TFertAuft& val);

    QVariant TransferField() const;
    void SetTransferField(const QVariant& value);

private:
    TStringObjectList<TFAPItem>* FFapList = nullptr;
};
