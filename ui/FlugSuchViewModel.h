#pragma once
// Finds logbook legs in table flugdat by flight number, departure,
// destination, registration, aircraft type, deadhead mark, missing type,
// remark text and crew member, for the form "Flugbuch suchen".
//
// Empty texts and false marks are not used. Every criterion but the remark
// is a condition of the statement, with bound values:
//
//   FlugNr "7"     (D2.FlugNr = 'LH007') OR (D2.FlugNr LIKE '%7%')
//   FlugNr "0123"  LH123;  "12" LH012;  "LH400" as typed   (the prefix is the
//                  current profile's airline code)
//   KZ "aib"       UPPER(D2.KZ) LIKE '%aib%'
//   CrewName "MÜL" finds "Müller": letter case never counts, "Ü" and "ü" alike
//   CrewName "mül" a crew member's last name, first name or personnel number
//                  containing it; the leg is listed once per member found,
//                  with his name in CRName
//   Bemerkung      read rows whose remark contains it, letter case aside
//
//   vm.SetFlugNr("7"); vm.SuchFluege();  vm.FlugList()->Count() ...
//
// Nothing found: "Keine Übereinstimmung" (caption "Suchen"). Database errors
// reach the caller.

#include "core/BaseModelList.h"
#include "core/ViewModelBase.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// A leg found, with the crew member through whom it was found.
class TSuchFlug : public TFlugbuchitem {
    Q_OBJECT
    Q_PROPERTY(QString CRName MEMBER CRName NOTIFY Changed)
public:
    explicit TSuchFlug(QObject* parent = nullptr) : TFlugbuchitem(parent) { }
    // First name, a blank, last name; empty for a search without crew name.
    QString CRName;
};

class TSuchFlugList : public TBaseModelList<TSuchFlug> {
    Q_OBJECT
public:
    explicit TSuchFlugList(QObject* parent = nullptr) : TBaseModelList(parent) { }
    TSuchFlug* NewItem() override;
    TSuchFlug* GetFlug(int idx) const;   // nullptr outside the list
};

class TFlugSuchViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Bemerkung READ Bemerkung WRITE SetBemerkung NOTIFY Changed)
    Q_PROPERTY(QString CrewName READ CrewName WRITE SetCrewName NOTIFY Changed)
    Q_PROPERTY(bool DH READ DH WRITE SetDH NOTIFY Changed)
    Q_PROPERTY(TSuchFlugList* FlugList READ FlugList NOTIFY Changed)
    Q_PROPERTY(QString FlugNr READ FlugNr WRITE SetFlugNr NOTIFY Changed)
    Q_PROPERTY(QString KZ READ KZ WRITE SetKZ NOTIFY Changed)
    Q_PROPERTY(bool LeereMuster READ LeereMuster WRITE SetLeereMuster NOTIFY Changed)
    Q_PROPERTY(QString Muster READ Muster WRITE SetMuster NOTIFY Changed)
    Q_PROPERTY(QString Nach READ Nach WRITE SetNach NOTIFY Changed)
    Q_PROPERTY(QString Von READ Von WRITE SetVon NOTIFY Changed)
public:
    explicit TFlugSuchViewModel(QObject* parent = nullptr);
    ~TFlugSuchViewModel() override;

    const QString& Bemerkung() const { return FBemerkung; }
    void SetBemerkung(const QString& v) { FBemerkung = v; }
    const QString& CrewName() const { return FCrewName; }
    void SetCrewName(const QString& v) { FCrewName = v; }
    bool DH() const { return FDH; }
    void SetDH(bool v) { FDH = v; }
    TSuchFlugList* FlugList() const { return FFluglist.get(); }
    const QString& FlugNr() const { return FFlugNr; }
    void SetFlugNr(const QString& v) { FFlugNr = v; }
    const QString& KZ() const { return FKZ; }
    void SetKZ(const QString& v) { FKZ = v; }
    bool LeereMuster() const { return FLeereMuster; }
    void SetLeereMuster(bool v) { FLeereMuster = v; }
    const QString& Muster() const { return FMuster; }
    void SetMuster(const QString& v) { FMuster = v; }
    const QString& Nach() const { return FNach; }
    void SetNach(const QString& v) { FNach = v; }
    const QString& Von() const { return FVon; }
    void SetVon(const QString& v) { FVon = v; }

    // Empties the result.
    void Clear();
    // Runs the search into FlugList.
    void SuchFluege();

    // The criteria as they stand, and their statement.
    TFlugSuche Suche() const;
    TSuchAbfrage Abfrage() const;
    // A typed flight number as stored: digits padded to three, a leading "0"
    // of four characters dropped, the airline code in front.
    static QString NormalisiereFlugNr(const QString& aText);

private:
    QString FBemerkung;
    QString FCrewName;
    bool FDH = false;
    std::unique_ptr<TSuchFlugList> FFluglist;
    QString FFlugNr;
    QString FKZ;
    bool FLeereMuster = false;
    QString FMuster;
    QString FNach;
    QString FVon;
};
