#pragma once
// The booking figures of a flight: seats and passengers booked in the classes
// F (first), C (business), E (premium economy) and M (economy). A leg keeps
// them in its remark segment "BS(" as raw text, which TBuchung reads and
// writes:
//
//   new form   NeuF/0/8//C/20/30//E/0/0//M/150/200//   booked/seats per class
//              -> Format() "C(20)M(150)Frei(68)"
//   older form 4/30/150FR20   booked F/C/M, 20 economy seats still free
//              -> RawData() "NeuF/4/4//C/30/30//E/0/0//M/150/170//"
//   older form 12/150 -> C 12, M 150;  150 -> M 150
//
// Raw texts are read leniently: unknown class letters are skipped, figures
// that are no whole numbers count 0, missing parts leave their classes at 0.
// Reading the older form and writing RawData again converts it to the new one.
//
// Setters only emit Changed: a leg re-reads its booking on every access, also
// on worker threads, so running the bindings (Refresh) is left to the view
// model that shows the figures, on the user-interface thread.

#include "core/ModelBase.h"

#include <QString>

// One booking class.
class TBuchungClass : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(int Total READ Total WRITE SetTotal NOTIFY Changed)
    Q_PROPERTY(int Booked READ Booked WRITE SetBooked NOTIFY Changed)
    Q_PROPERTY(int Frei READ Frei WRITE SetFrei NOTIFY Changed)
public:
    explicit TBuchungClass(QObject* parent = nullptr);

    int Total() const { return FTotal; }
    void SetTotal(int value);
    int Booked() const { return FBooked; }
    // A class without seats takes the booked number as its seats.
    void SetBooked(int value);
    // Seats minus booked; negative when overbooked.
    int Frei() const { return FTotal - FBooked; }
    // Sets the seats so that the given number stays free.
    void SetFrei(int value);

    void Reset();
    // "booked/seats//", such as "20/30//".
    QString ToRaw() const;

private:
    int FTotal = 0;
    int FBooked = 0;
};

class TBuchung : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(QString RawData READ RawData WRITE SetRawData NOTIFY Changed)
    Q_PROPERTY(QString Format READ Format NOTIFY Changed)
    Q_PROPERTY(int Frei READ Frei NOTIFY Changed)
    Q_PROPERTY(TBuchungClass* FirstClass READ FirstClass CONSTANT)
    Q_PROPERTY(TBuchungClass* ComfortClass READ ComfortClass CONSTANT)
    Q_PROPERTY(TBuchungClass* PrimEcoClass READ PrimEcoClass CONSTANT)
    Q_PROPERTY(TBuchungClass* EcoClass READ EcoClass CONSTANT)
public:
    explicit TBuchung(QObject* parent = nullptr);
    ~TBuchung() override;

    // All figures 0.
    void clear();
    // Copies the figures of another booking by way of its raw text; any other
    // source is ignored.
    void Assign(const QObject* Source);

    // The new raw form of the current figures.
    QString RawData() const;
    // Replaces all figures by those read from the text (either form).
    void SetRawData(const QString& value);

    // "C(20)M(150)Frei(60)": the booked classes, then the free seats when
    // there are any in all classes together; empty when nothing is booked.
    QString Format() const;
    // Free seats of all classes together.
    int Frei() const;

    TBuchungClass* FirstClass() const { return FFirstClass; }
    TBuchungClass* ComfortClass() const { return FComfortClass; }
    TBuchungClass* PrimEcoClass() const { return FPrimEcoClass; }
    TBuchungClass* EcoClass() const { return FEcoClass; }

private:
    void ReadNeueForm(QString text);
    void ReadAlteForm(QString text);
    // The class of a letter F, C, E or M (upper case only); nullptr for any other.
    TBuchungClass* ClassOf(const QString& letter) const;
    void Reset();

    // Children of this object: they go with it.
    TBuchungClass* FFirstClass;
    TBuchungClass* FComfortClass;
    TBuchungClass* FPrimEcoClass;
    TBuchungClass* FEcoClass;
};
