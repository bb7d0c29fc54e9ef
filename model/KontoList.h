#pragma once
// The expense account: its entries (TKontoList) with the running balance and
// the running sum of the reconciled amounts, and the routine that enters the
// allowances of the flight rotations (SpesenEintragen).
//
//   entries in date order     BetragEuro  Abgleich   GesamtEuro  AbgleichGesamtEuro
//   travel advance            +50.00      yes        50.00       50.00
//   hotel                     -20.00                 30.00       50.00
//   meals                      -5.25                 24.75       50.00
//
// Every amount is rounded commercially to cents (RoundKaufm) when it is
// stored and when it is summed.
//
// The account is active while [Spesen] Start holds a date: from that day on
// the allowance of every flight rotation is entered as an automatic entry
// (Auto) dated on the rotation's Central European start date. Entering them
// again replaces the automatic entries that are not reconciled; a reconciled
// one stays, and its start date gets no second one. Hand entries are never
// touched.

#include "core/BaseModelList.h"
#include "core/DateTime.h"
#include "model/KontoItem.h"

#include <QSqlRecord>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class TBaseUmlObj;
struct TFlugdatZeile;
struct TUmlZeile;

// The account list as its holders see it: the list operations and
// AddNewKontoItem.
class IKontoList {
public:
    using TComparer = IBaseModelList<TKontoItem>::TComparer;
    virtual ~IKontoList() = default;

    virtual TEnumerable<TKontoItem>* GetEnumerable() const = 0;
    virtual bool Contains(const TKontoItem* aItem) const = 0;
    virtual int Count() const = 0;
    virtual void Sort(const TComparer& Compare) = 0;
    virtual void Sort() = 0;
    virtual bool Add(TKontoItem* aItem) = 0;
    virtual bool Delete(const TKontoItem* aItem) = 0;
    virtual bool Remove(const TKontoItem* aItem) = 0;
    virtual TKontoItem* NewItem() = 0;
    virtual bool OwnsObject() const = 0;
    virtual void SetOwnsObject(bool value) = 0;

    virtual TKontoItem* AddNewKontoItem() = 0;
};

// The entries of the account, owned, in the order they were loaded (by
// date) followed by the ones added since.
class TKontoList : public TBaseModelList<TKontoItem>, public IKontoList {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY Changed)
public:
    using TComparer = IKontoList::TComparer;

    explicit TKontoList(QObject* parent = nullptr);

    // Replaces the content by every row of kontoeuro in date order, then
    // works out the running sums. ESqlError when the database refuses; the
    // list is unchanged then.
    void LoadKontoList();
    // Appends the entry, which the list owns from then on, and works out its
    // rate (inEuro) when it has a euro amount. ENilParamException "Spesen
    // nicht zugewiesen" for none, EDuplicateCrewException "Spesen in Liste
    // schon vorhanden" for an entry already in the list.
    void AddKontoItem(TKontoItem* aItem);
    // A new empty entry, appended.
    TKontoItem* AddNewKontoItem() override;
    TKontoItem* NewItem() override { return AddNewKontoItem(); }

    // The running balance (GesamtEuro) and the running sum of the reconciled
    // amounts (AbgleichGesamtEuro) of every entry in list order, hidden ones
    // included.
    void Calc();

    // Deletes the entry's row (by Lauf) and the entry (freed). ESqlError when
    // the database refuses: the entry stays then. False for none.
    bool Delete(const TKontoItem* aItem) override;

    // Stores the entry: the row of its date and Lauf is updated, or a new row
    // inserted, whose key the entry takes. The amounts are rounded to cents,
    // in the row and in the entry; an AbgleichEuro of 0 is stored empty.
    // Numcode and Land are not written; Text and Detail keep 100 characters.
    // ENilParamException for none; ESpesenException "Eintrag konnte nicht
    // gespeichert werden" when the database refuses (nothing written then).
    void SpeicherKontoItem(TKontoItem* aItem);

    // The texts of the hand entries that are expenses (aHaben false) or
    // income (aHaben true), sorted, each once (letter case ignored).
    QStringList GetAuswahlListe(bool aHaben) const;
    // The first entry whose row is aRow; nullptr when none.
    TKontoItem* GetKontoItemRow(int aRow) const;

    // Gives every entry shown in the account grid its row, two grid rows per
    // entry from aErsteZeile on, and Show true; reconciled entries are hidden
    // (Show false, row -1) while [Spesen] AbgleichAusblenden is set. The
    // running sums are not touched: they still include the hidden entries.
    // Gives the number of entries shown.
    int ZeilenVergeben(int aErsteZeile);

    // The list operations, for the interface.
    TEnumerable<TKontoItem>* GetEnumerable() const override { return TBaseModelList::GetEnumerable(); }
    bool Contains(const TKontoItem* aItem) const override { return TBaseModelList::Contains(aItem); }
    int Count() const override { return TBaseModelList::Count(); }
    void Sort(const TComparer& Compare) override { TBaseModelList::Sort(Compare); }
    void Sort() override { TBaseModelList::Sort(); }
    bool Add(TKontoItem* aItem) override { return TBaseModelList::Add(aItem); }
    bool Remove(const TKontoItem* aItem) override { return TBaseModelList::Remove(aItem); }
    bool OwnsObject() const override { return TBaseModelList::OwnsObject(); }
    void SetOwnsObject(bool value) override { TBaseModelList::SetOwnsObject(value); }
};

// ---------------------------------------------------------------- the allowances

// The account is active: [Spesen] Start holds a date.
bool IsSpesenkontoAktiv();

// A new entry from a row of kontoeuro (all columns, any letter case):
// Numcode and Land are not read; Soll or haben from BetragEuro.
std::unique_ptr<TKontoItem> LeseKontoItem(const QSqlRecord& ds);

// Deletes every entry dated before aStart, hand entries included (the
// account starts anew on that day). ESqlError when the database refuses.
void LoescheKontoVor(TDateTime aStart);

// Deletes every automatic entry dated aDate or later that is not reconciled.
// Stored Booleans count in every form (1/0, "Y"/"N", "True"/"False"); an
// empty one is false. ESqlError when the database refuses.
void LoescheAutoSpesen(TDateTime aDate);
// Whether a reconciled automatic entry is dated aDate.
bool IsAutoSpesenAbgeglichen(TDateTime aDate);

// The company allowance of one day of a rotation, in euro.
using TTagesSpesen = std::function<double(const TBaseUmlObj& aUmlauf, TDateTime aTag)>;

// Enters the allowances of the flight rotations (type 1) that start, in
// Central European time, on the first day of aDate's month or later, but not
// before [Spesen] Start; nothing while the account is inactive.
//
//   [Spesen] Start 10.01.2024, SpesenEintragen(20.01.2024)   from 01.01.2024 ... but not before 10.01.2024
//   rotation FRA-JFK-FRA 10.01. 10:00 UTC - 13.01. 03:30 UTC
//     -> Auto entry of 10.01.2024 "Spesen FRA-JFK-FRA", Detail "10.01.2024 - 13.01.2024",
//        BetragEuro = the allowances of 10.01. to 13.01. summed, Numcode 978, "EURO", "€"
//
// A rotation's days are paid with the profile valid at its own start date;
// the caller's current profile stays as it was. A rotation whose days give
// nothing gets no entry. The deletion of the old entries and the new ones
// are one transaction. A single entry that cannot be written is left out,
// the others are entered and the user is told which one is missing
// ("Spesen"). Any other error undoes everything and raises ESpesenException
// "Spesen konnten nicht eingetragen werden".
void SpesenEintragen(TDateTime aDate);
// The same, paying each day with aTagesSpesen.
void SpesenEintragen(TDateTime aDate, const TTagesSpesen& aTagesSpesen);
// SpesenEintragen from the account's start date on.
void SpesenEintragenAlle();
// The same with the legs taken from `flugdat`: every row of the table as it
// is stored now, in order of day and leg (a rebuild of everything that has
// just read and written them), instead of reading them again.
void SpesenEintragenAlle(std::span<const TFlugdatZeile* const> flugdat);
// The same with the rotations taken from `fluege` as well: the row of every
// flight rotation in flugbuch as SQLite gives it back, in any order (a
// rebuild of everything that has just written them all, and every other
// row it left in flugbuch is none).
void SpesenEintragenAlle(std::span<const TFlugdatZeile* const> flugdat, std::vector<TUmlZeile> fluege);
// The two above work the rotations out on several threads side by side when
// there are at least this many for each (100); the same entries come out.
// Returns the number before. For tests, which make small runs go side by side.
int SetSpesenAnteilMindestens(int n);
