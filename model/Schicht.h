#pragma once
// The duty day of a stored rotation. Rotations read from the logbook make
// their days as TSchicht; besides the day itself it can point to the duty and
// rest time calculator last filled for it.

#include "model/BaseSchicht.h"

class TBaseFDZRZ;

class TSchicht : public TBaseSchicht {
    Q_OBJECT
public:
    explicit TSchicht(QObject* parent = nullptr);

    // Not owned: whoever makes the calculator frees it and clears this
    // field first. nullptr after construction.
    TBaseFDZRZ* FDZRZ = nullptr;
};
