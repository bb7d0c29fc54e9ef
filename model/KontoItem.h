#pragma once
// One entry of the expense account (table kontoeuro of the personal
// database): an allowance entered for a flight rotation (Auto), or an expense
// or income entered by hand, in euro with the amount in the currency paid
// beside it.
//
//   hotel in New York, 110.00 USD paid, 120.00 EUR:
//     Betrag 110.00  CoAlpha "USD"  BetragEuro -120.00
//     Soll -120.00   haben 0        inEuro 110 / 120 = 0.9167 (dollars per euro)
//   allowance of the rotation FRA-JFK-FRA of 10.01.2024:
//     Auto  Text "Spesen FRA-JFK-FRA"  Detail "10.01.2024 - 13.01.2024"
//     BetragEuro 96.00  Numcode 978  Waehrung "EURO"  CoAlpha "€"  Betrag empty
//
// Ticking an entry off against the bank statement (Abgleich) sets
// AbgleichEuro to its BetragEuro; GesamtEuro and AbgleichGesamtEuro are the
// running sums the list works out (TKontoList::Calc).

#include "core/DateTime.h"
#include "core/ModelBase.h"

#include <QString>

class TKontoItem : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(double Betrag MEMBER Betrag NOTIFY Changed)
    Q_PROPERTY(double Datum MEMBER Datum NOTIFY Changed)
    Q_PROPERTY(int Lauf MEMBER Lauf NOTIFY Changed)
    Q_PROPERTY(bool Auto MEMBER Auto NOTIFY Changed)
    Q_PROPERTY(int Numcode MEMBER Numcode NOTIFY Changed)
    Q_PROPERTY(QString Text MEMBER Text NOTIFY Changed)
    Q_PROPERTY(QString Detail MEMBER Detail NOTIFY Changed)
    Q_PROPERTY(QString CoAlpha MEMBER CoAlpha NOTIFY Changed)
    Q_PROPERTY(QString Waehrung MEMBER Waehrung NOTIFY Changed)
    Q_PROPERTY(QString Land MEMBER Land NOTIFY Changed)
    Q_PROPERTY(double BetragEuro MEMBER BetragEuro NOTIFY Changed)
    Q_PROPERTY(bool Abgleich MEMBER Abgleich NOTIFY Changed)
    Q_PROPERTY(double AbgleichEuro MEMBER AbgleichEuro NOTIFY Changed)
    Q_PROPERTY(double inEuro MEMBER inEuro NOTIFY Changed)
    Q_PROPERTY(double GesamtEuro MEMBER GesamtEuro NOTIFY Changed)
    Q_PROPERTY(double AbgleichGesamtEuro MEMBER AbgleichGesamtEuro NOTIFY Changed)
    Q_PROPERTY(double Soll MEMBER Soll NOTIFY Changed)
    Q_PROPERTY(double haben MEMBER haben NOTIFY Changed)
    Q_PROPERTY(bool Modified MEMBER Modified NOTIFY Changed)
    Q_PROPERTY(bool Deleted MEMBER Deleted NOTIFY Changed)
    Q_PROPERTY(bool Show MEMBER Show NOTIFY Changed)
    Q_PROPERTY(int row MEMBER row NOTIFY Changed)
public:
    explicit TKontoItem(QObject* parent = nullptr);

    double Betrag = 0;             // amount in the entry's currency
    TDateTime Datum = 0;           // booking date
    int Lauf = 0;                  // key of the row; 0 until it is stored
    bool Auto = false;             // an allowance entered for a rotation
    int Numcode = 0;               // numeric currency code (978 euro)
    QString Text;                  // description (100 characters are stored)
    QString Detail;                // second line of the description
    QString CoAlpha;               // currency code or sign
    QString Waehrung;              // currency name
    QString Land;                  // country chosen for a hand entry; not stored
    double BetragEuro = 0;         // negative: expense (debit); else income or allowance (credit)
    bool Abgleich = false;         // reconciled
    double AbgleichEuro = 0;       // BetragEuro while reconciled, else 0
    double inEuro = 0;             // units of the currency per euro; 0 without a euro amount
    double GesamtEuro = 0;         // account balance after this entry
    double AbgleichGesamtEuro = 0; // reconciled amounts up to this entry
    double Soll = 0;               // the euro amount when it is negative, else 0
    double haben = 0;              // the euro amount when it is 0 or more, else 0
    bool Modified = false;         // changed in the view
    bool Deleted = false;          // marked deleted in the view
    bool Show = false;             // shown in the view
    int row = 0;                   // grid row of the entry's first line

    // Copies the entry's own values (not Auto, the running sums, Soll,
    // haben or the view flags) from another entry. Any other source, none
    // included, raises EModelException.
    void Assign(const QObject* Source);

    // Soll and haben from BetragEuro.
    void SetzeSollHaben();
    // inEuro := |Betrag / BetragEuro|; unchanged while BetragEuro is 0.
    void BerechneInEuro();
};
