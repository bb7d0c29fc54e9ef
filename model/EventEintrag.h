#pragma once
// The events of the logbook that are no flights (leave, simulator, medical,
// days off ...) and the birthdays, as the entry window lists them.
//
//   leave of 03.06. to 05.06.2024 entered:  three legs of type 2, one a day
//     (00:00 to 23:59 UTC), joined into one TEintrag:
//     DisplayText "**neu** 03.06.2024 - 05.06.2024", Status 1
//   a simulator duty (type 3) 08:00 to 12:00 with Kuerzel "sim1", Ort "FRA":
//     one leg, FlugNr "SIM1", Von and Nach "FRA":
//     "10.06.2024 : 08:00:00 - 12:00:00 Kürzel : SIM1 Ort : FRA"
//   a birthday on 24.12. without year:  Jahrgang 1000, "24.12 Anna : Jahrgang --"
//
// Status: 0 stored and unchanged, 1 new, 3 marked for deletion. Nothing
// reaches the database before TEventListe::Speichern; an entry that was
// never stored touches no row when it is deleted, and a stored leg is
// deleted by the key of the row it was read from.

#include "core/BaseModelList.h"
#include "core/DateTime.h"
#include "core/ModelBase.h"
#include "model/Einsatzplan.h"
#include "model/FlugbuchService.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TFlugbuchitem;

// What a save of the list writes.
struct TEreignisAenderung {
    std::vector<TFlugbuchitem*> NeueFluege;
    QList<TZeilenSchluessel> GeloeschteZeilen;
    std::vector<TGeburtstagEintrag> NeueGeburtstage;
    std::vector<TGeburtstagEintrag> GeloeschteGeburtstage;
};

class TBaseEintrag : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(int Status READ Status WRITE SetStatus NOTIFY Changed)
    Q_PROPERTY(QString Jahr READ Jahr WRITE SetJahr NOTIFY Changed)
    Q_PROPERTY(double BisDate READ BisDate WRITE SetBisDate NOTIFY Changed)
    Q_PROPERTY(double VonDate READ VonDate WRITE SetVonDate NOTIFY Changed)
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY Changed)
    Q_PROPERTY(double BisTime READ BisTime WRITE SetBisTime NOTIFY Changed)
    Q_PROPERTY(double VonTime READ VonTime WRITE SetVonTime NOTIFY Changed)
    Q_PROPERTY(QString DisplayText READ DisplayText NOTIFY Changed)
public:
    enum { stGespeichert = 0, stNeu = 1, stGeloescht = 3 };

    explicit TBaseEintrag(QObject* parent = nullptr) : TModelBase(parent) { }

    int Status() const { return FStatus; }
    void SetStatus(int v) { FStatus = v; }
    const QString& Jahr() const { return FJahr; }
    void SetJahr(const QString& v) { FJahr = v; }
    TDateTime BisDate() const { return FBisDate; }
    // A last day before the first moves the first day to it, and the other way round.
    void SetBisDate(TDateTime v);
    TDateTime VonDate() const { return FVonDate; }
    void SetVonDate(TDateTime v);
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    TDateTime BisTime() const { return FBisTime; }
    void SetBisTime(TDateTime v) { FBisTime = v; }
    TDateTime VonTime() const { return FVonTime; }
    void SetVonTime(TDateTime v) { FVonTime = v; }

    virtual QString DisplayText() const { return QStringLiteral("*** Base undefined ***"); }
    // Adds what a save of the entry writes, by its status.
    virtual void Sammle(TEreignisAenderung& aAenderung) { Q_UNUSED(aAenderung); }

    int typ = 0;

protected:
    // "**neu** " or "**gelöscht** " by the status.
    QString Praefix() const;

    int FStatus = stGespeichert;
    QString FJahr;
    TDateTime FBisDate = 0;
    TDateTime FVonDate = 0;
    QString FName;
    TDateTime FBisTime = 0;
    TDateTime FVonTime = 0;
};

// One row of table geburtstag.
class TGeburtstag : public TBaseEintrag {
    Q_OBJECT
public:
    explicit TGeburtstag(QObject* parent = nullptr) : TBaseEintrag(parent) { }

    // Month and day of VonDate, "MMDD"; writing sets VonDate to that day of 2000.
    QString Day() const;
    void SetDay(const QString& value);
    // The year of birth; 1000 stands for none.
    int Jahrgang() const;
    void SetJahrgang(int value) { FJahr = QString::number(value); }

    QString DisplayText() const override;
    void Sammle(TEreignisAenderung& aAenderung) override;

private:
    TGeburtstagEintrag Zeile() const { return {Day(), Jahrgang(), FName}; }
};

// One event: legs of consecutive days (one for a timed event).
class TEintrag : public TBaseEintrag {
    Q_OBJECT
public:
    explicit TEintrag(QObject* parent = nullptr);
    ~TEintrag() override;

    TFlugbuchitem* First() const;
    TFlugbuchitem* Last() const;
    int Count() const { return int(fList.size()); }
    TFlugbuchitem* Flug(int i) const { return fList.at(size_t(i)).Flug.get(); }

    // Takes the leg; aSchluessel is the row it was read from (none for a new leg).
    void Add(std::unique_ptr<TFlugbuchitem> aFlug, std::optional<TZeilenSchluessel> aSchluessel = {});
    // The leg starts (UTC) the day before the first, on the last leg's end
    // day, or between them.
    bool CanJoin(const TFlugbuchitem& aFlug) const;

    QString DisplayText() const override;
    // New legs are written on status 1, stored legs deleted on status 3;
    // a stored leg is never written again.
    void Sammle(TEreignisAenderung& aAenderung) override;

    QString Text;

private:
    struct TLeg {
        std::unique_ptr<TFlugbuchitem> Flug;
        std::optional<TZeilenSchluessel> Schluessel;
    };
    std::vector<TLeg> fList;
};

class TEventListe : public TBaseModelList<TBaseEintrag> {
    Q_OBJECT
public:
    explicit TEventListe(QObject* parent = nullptr) : TBaseModelList<TBaseEintrag>(parent) { }

    TEintrag* AddNewEintrag();
    TGeburtstag* AddNewGeburtstag();
    TBaseEintrag* Eintrag(int i) const { return Items()->Items(i); }

    // Type 10 reads the birthdays, any other type the events of that type.
    void EinlesenTyp(int aTyp);
    void EinlesenGeburtstag();
    void EinlesenEvent(int aTyp);
    // A free day joins the first entry that can take it; any other leg
    // gets an entry of its own.
    void EventEintragen(std::unique_ptr<TFlugbuchitem> aFlug, int aStatus,
                        std::optional<TZeilenSchluessel> aSchluessel = {});

    // Writes the new entries and deletes the marked ones in one transaction
    // each for events and birthdays; the smallest VonDate of the entries
    // not unchanged, 0 when all are. EModelException with the reason when
    // the database refused (nothing of that kind stored then).
    TDateTime Speichern();
};
