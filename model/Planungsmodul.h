#pragma once
// Holds TdmPlanen, the planning data module.
//
// The planning data module of one chart window: its work places (one chart
// row each), work models and orders, and the planning of orders into the work
// places' lanes. No widgets and no database: a window fills it from scratch on
// every reload (ClearAlleAP, ClearAlleFertAuftAdditional, ClearAlleFertAuft,
// then the work places and orders anew).
//
// The roster month chart books each rotation through AddRotation: a fixed
// order on "Flugbuch", lane 1, from its local start for its duration plus
// the rest time after it. With 86400 s a day that plan succeeds exactly when
// lane 1 is free for the whole span; otherwise the rotation is booked at its
// own span anyway and reported as a conflict:
//
//   rotation A 10.03. 06:00-18:00, rest 12 h  -> booked 10.03. 06:00 .. 11.03. 06:00
//   rotation B 10.03. 22:00-11.03. 04:00      -> inside A's rest: conflict, booked
//                                                at 10.03. 22:00 .. 11.03. 04:00
//   leave   (types 2, 6, 7, 9, 11, 12, 13, 15, 16) is booked unchanged, never a conflict
//
// Ownership: the module owns its work places, work models and orders; an
// order owns its positions; nothing here owns an Additional object (see
// ClearAlleFertAuftAdditional). Replacing or removing a list entry never
// frees the object it held.
//
// Exchange: ExportAlleAP/ExportAlleArmo give a list of text forms (an invalid
// variant when empty), ExportFA the orders of a day as variant forms,
// ExportUpdate the changes since a time as ("Armo"|"AP"|"FA", form) pairs;
// the imports read them back.

#include "core/DateTime.h"
#include "model/Arbeitsplatz.h"
#include "model/FertAuft.h"
#include "model/StringObjectList.h"

#include <QString>
#include <QVariant>

#include <map>

// One rotation or duty to be booked on the roster chart.
struct TRotationsBuchung {
    QString Key;             // the rotation's key: the id of its order
    TDateTime Start = 0;     // display span, local time
    TDateTime Ende = 0;
    int RuhezeitSek = 0;     // the rest time after it, seconds
    int Typ = 1;             // duty type (core/EinsatzTyp.h)
};

struct TRotationsErgebnis {
    // The stored order; nil when nothing was booked (end before start, or no
    // such work place): the caller keeps its Additional then.
    TFertAuft* FA = nullptr;
    // The span was not free: booked at the rotation's own span all the same.
    bool Konflikt = false;
};

class TdmPlanen {
public:
    // Zeitpunkt = now.
    TdmPlanen();
    // Frees work models, work places and orders; not the Additional objects.
    ~TdmPlanen();
    TdmPlanen(const TdmPlanen&) = delete;
    TdmPlanen& operator=(const TdmPlanen&) = delete;

    TStringObjectList<TArbeitsplatz>& APList() { return FAPList; }
    TStringObjectList<TArmoModell>& ArmoList() { return FArmoList; }
    TStringObjectList<TFertAuft>& FAList() { return Auftraege(); }
    const TStringObjectList<TArbeitsplatz>& APList() const { return FAPList; }
    const TStringObjectList<TArmoModell>& ArmoList() const { return FArmoList; }
    const TStringObjectList<TFertAuft>& FAList() const { return Auftraege(); }

    TDateTime Zeitpunkt = 0;   // planning time; the chart's now line
    bool Modified = false;

    // ---- lists ----
    bool AddAP(TArbeitsplatz* aAP);
    bool AddArmo(TArmoModell* aArmo);
    bool AddFA(TFertAuft* aFA);
    bool AddFAP(TFAPItem* AFAP);
    TArbeitsplatz* GetAP(const QString& aidPlae) const;
    TArbeitsplatz* GetArbeitsplatz(const QString& aidPlae) const { return GetAP(aidPlae); }
    TArmoModell* GetArbeitsmodell(const QString& AIDArmo) const;
    TFertAuft* GetFA(const QString& aidFert) const;
    TFertAuft* GetFertAuft(const QString& idFert) const { return GetFA(idFert); }
    TFAPItem* GetFAP(const QString& aidFert, int aPos) const;
    TFAPItem* GetFertAuftPos(const QString& idFert, int aPos) const { return GetFAP(idFert, aPos); }
    void SetArbeitsmodell(const QString& AIDArmo, TArmoModell* Value);
    void SetArbeitsplatz(const QString& aidPlae, TArbeitsplatz* Value);
    void SetFertAuft(const QString& idFert, TFertAuft* Value);
    void SetFertAuftPos(const QString& idFert, int aPos, TFAPItem* Value);
    void ClearAlleAP();
    void ClearAlleArmo();
    void ClearAlleFertAuft();
    // Frees the Additional object of every order and position; the orders stay.
    void ClearAlleFertAuftAdditional();

    // ---- planning ----
    bool FABelegen(TFertAuft* FA);
    bool FAFreigeben(TFertAuft* FA);
    // fixpos: index of a position already planned, -1 for none.
    bool FERTPlanenVor(TFertAuft* FA, int fixpos);
    bool FERTPlanenVor(const QString& AFertID, int fixpos);
    bool FERTPlanenZurueck(TFertAuft* FA, int fixpos);
    bool FERTPlanenZurueck(const QString& AFertID, int fixpos);
    void NeuPlanen();

    bool PlanePosVor(TArbeitsplatz* AP, TFAPItem* FAP);
    bool PlanePosZurueck(TArbeitsplatz* AP, TFAPItem* FAP);
    // From index from on, finished positions lose their lane; the index of
    // the first position with a lane (the last one too), -1 when none.
    int FindFixPos(TFertAuft* FA, int from);

    // Books one rotation of the roster chart on the work place aIDPlae
    // (see above); the order is stored under its key and aAdditional attached.
    TRotationsErgebnis AddRotation(const TRotationsBuchung& aRotation, TFAPAdditional* aAdditional,
                                   const QString& aIDPlae = QStringLiteral("Flugbuch"));

    // ---- exchange ----
    QVariant ExportAlleAP() const;
    void ImportAlleAP(const QVariant& Value);
    QVariant ExportAlleArmo() const;
    void importAlleArmo(const QVariant& Value);
    // Typ 0: the orders starting on ADatum; 1: those starting on or before it.
    QVariant ExportFA(int ADatum, int Typ);
    void ImportFA(const QVariant& V);
    QVariant ExportUpdate(TDateTime ADatum) const;
    void ImportUpdate(const QVariant& V);

private:
    // The effective start of the order's first position (or its own) as capacity time.
    void JetztAlsKapa(TFertAuft* FA, int& datum, int& zeit) const;
    TArbeitsplatz* ErsterPlatz(TFertAuft* FA) const;

    TStringObjectList<TArbeitsplatz> FAPList{true};
    TStringObjectList<TArmoModell> FArmoList{true};
    // The orders, with those of new keys that AddRotation kept aside.
    TStringObjectList<TFertAuft>& Auftraege() const;
    // Every order: those of the list, those kept aside and those displaced.
    template<class F>
    void JederAuftrag(F aTue);

    mutable TStringObjectList<TFertAuft> FFAList{true};
    // Orders of keys new to FFAList booked by AddRotation, owned here until
    // the orders are next looked at as a list (Auftraege): a chart books
    // thousands of rotations, and each stored in the sorted list at once
    // shifted every entry after it. GetFA finds them here meanwhile; no key
    // is in both.
    // The order of QString::compare(a, b, Qt::CaseInsensitive).
    struct TSchluesselVor {
        bool operator()(const QString& a, const QString& b) const;
    };
    mutable std::map<QString, TFertAuft*, TSchluesselVor> FNeue;
    // Orders that a rotation of the same key displaced from FFAList: still
    // booked, freed with the orders.
    TStringObjectList<TFertAuft> FErsetzte{true};
};
