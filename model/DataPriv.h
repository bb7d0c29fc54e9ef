#pragma once
// The personal database module of the run: the connection, tables,
// parameters and birthdays of TPrivDatabase (core/PrivDatabase.h), and the
// logbook legs of table flugdat.
//
// One instance lives from step 9 of the start to the end of the program:
//
//   TDataPriv dataPriv;                  // connects, completes the tables
//   DataPriv()->GetParamValue(...);

#include "core/PrivDatabase.h"

class TDataPriv : public TPrivDatabase {
    Q_OBJECT
public:
    explicit TDataPriv(const QString& fileName = QString(), QObject* parent = nullptr);
    ~TDataPriv() override;

    // The module of the run; nullptr while there is none.
    static TDataPriv* Instance();
};

// The module of the run (TDataPriv::Instance()).
TDataPriv* DataPriv();
