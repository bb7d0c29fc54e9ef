#pragma once
// The crew member's career as a history of dated profile entries, and the
// current-profile values that every company-, position-, type- or
// date-dependent rule reads.
//
//   history: 01.03.2010 LH FO A320 FRA
//            01.01.2015 LH FO B744 FRA
//   SetProfilDatum(10.06.2014) -> AktMuster "A320", AktLangstrecke false, AktBZWFaktor 1.15
//   SetProfilDatum(02.01.2015) -> AktMuster "B744", AktLangstrecke true
//
// Callers set the profile valid at the date in question with SetProfilDatum
// before reading any value. A computation that must not leave the values
// changed (for a past rotation, or on another thread) works inside a
// TProfilStatusScope, which gives the thread its own copy for its lifetime.

#include "core/DateTime.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TProfil {
public:
    TDateTime Datum = 0;   // first day on which the entry holds
    QString Muster;        // aircraft type code, e.g. "A320", "B744"
    QString Position;      // "CPT", "SFO", "FO", "FE", "PU", "FB"
    QString Homebase;      // IATA code
    QString Firma;         // company code, e.g. "LH", "CFG"
    bool condorAlt = false;

    // The whole day number, blank-padded to at least 6 characters; "999999"
    // for an entry without a date, so that it sorts after all dated ones.
    QString Key() const;
    static QString KeyOf(TDateTime datum);

    // Completes the empty fields from the profile valid at the entry's day and
    // inserts it; false (the entry is dropped) when that day already has one.
    static bool Add(std::unique_ptr<TProfil> profil);
    // Records a change of company (with home base), position or type from the
    // entry's day on: every entry of that day or later takes the new value.
    static void ApplyFirmaFromDatum(std::unique_ptr<TProfil> profil);
    static void ApplyPositionFromDatum(std::unique_ptr<TProfil> profil);
    static void ApplyMusterFromDatum(std::unique_ptr<TProfil> profil);
};

enum class TProfilFeld { Firma, Homebase, Muster, Position };

// The history, sorted by key; it owns its entries and ignores a second entry
// for a day already present.
class TProfilHistorie {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    TProfil* Items(int index) const { return m_items.at(static_cast<size_t>(index)).second.get(); }
    const QString& Keys(int index) const { return m_items.at(static_cast<size_t>(index)).first; }
    // Binary search; when not found, index is where the key would be inserted.
    bool Find(const QString& key, int& index) const;
    bool Find(QStringView key, int& index) const;
    // Inserts under the entry's key; nullptr (and the entry freed) when the key is present.
    TProfil* Add(std::unique_ptr<TProfil> profil);
    int IndexOf(const TProfil* profil) const;
    void Delete(int index);
    void Clear();
    // Counts the changes of the keys (adding, deleting, clearing), so that
    // a selection worked out before can tell whether it still holds.
    quint64 Stand() const { return m_stand; }

private:
    std::vector<std::pair<QString, std::unique_ptr<TProfil>>> m_items;
    quint64 m_stand = 0;
};

TProfilHistorie& ProfilHistorie();

// The current-profile values.
struct TProfilStatus {
    QString AktFirma = QStringLiteral("LH");
    QString AktHomebase = QStringLiteral("FRA");
    QString AktMuster = QStringLiteral("A320");
    QString AktPosition = QStringLiteral("FO");
    QString AktFirmenCode = QStringLiteral("LH");
    QString AktAirlineCode = QStringLiteral("LH");
    bool AktLangstrecke = false;
    int AktFreieTageBasis = 10;
    bool AktLHCockpit = true;
    double AktBZWFaktor = 1.15;
    double AktKurzfaktor = 1.1;
    const TProfil* AktProfil = nullptr;   // the entry selected last; not owned
    QString AktLICNr;
};

// The values this thread reads: the process-wide ones, or the copy of the
// innermost TProfilStatusScope of this thread.
TProfilStatus& ProfilStatus();

// Gives the current thread its own copy of the current-profile values until
// the scope ends; the values outside stay as they were.
class TProfilStatusScope {
public:
    TProfilStatusScope();   // starts from the values this thread reads now
    explicit TProfilStatusScope(const TProfilStatus& start);
    ~TProfilStatusScope();
    TProfilStatusScope(const TProfilStatusScope&) = delete;
    TProfilStatusScope& operator=(const TProfilStatusScope&) = delete;

private:
    TProfilStatus m_status;
    TProfilStatus* m_previous;
};

inline const QString& AktFirma() { return ProfilStatus().AktFirma; }
inline const QString& AktHomebase() { return ProfilStatus().AktHomebase; }
inline const QString& AktMuster() { return ProfilStatus().AktMuster; }
inline const QString& AktPosition() { return ProfilStatus().AktPosition; }
inline const QString& AktFirmenCode() { return ProfilStatus().AktFirmenCode; }
inline const QString& AktAirlineCode() { return ProfilStatus().AktAirlineCode; }
inline bool AktLangstrecke() { return ProfilStatus().AktLangstrecke; }
inline int AktFreieTageBasis() { return ProfilStatus().AktFreieTageBasis; }
inline bool AktLHCockpit() { return ProfilStatus().AktLHCockpit; }
inline double AktBZWFaktor() { return ProfilStatus().AktBZWFaktor; }
inline double AktKurzfaktor() { return ProfilStatus().AktKurzfaktor; }
inline const TProfil* AktProfil() { return ProfilStatus().AktProfil; }
inline const QString& AktLICNr() { return ProfilStatus().AktLICNr; }

// Selects the entry valid at the date and sets the current-profile values;
// a date before the first entry changes nothing.
void SetProfilDatum(TDateTime datum);
// Company and airline designator of AktFirma.
void SetAirlineCodes();
void CheckCondorAlt();

// The entry since which the newest value of the field holds; nullptr for an empty history.
const TProfil* ProfilSeit(TProfilFeld feld);
const TProfil* ProfilSeitFirma();
const TProfil* ProfilSeitHomebase();
const TProfil* ProfilSeitMuster();
const TProfil* ProfilSeitPosition();

bool IsProfilCpt();
bool IsLHKabine();
bool IsLHPurser();
bool IsLHFB();
bool IsCondor();
bool IsCIB();
bool IsGermanwings();
bool IsCityLine();
bool IsLufthansa();
bool IsLHI();
bool IsCargo();
bool IsDCS();
bool IsLHKabineOderKurzstrecke();
bool IsCondorAlt();

struct TCodeName {
    QString Code;
    QString Name;
};
// Aircraft types and companies offered on the profile page, in their order.
const QList<TCodeName>& FlugzeugTypen();
const QList<TCodeName>& Airlines();
