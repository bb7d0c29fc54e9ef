/*
 * Constructs the bindable span, either empty or copied from a TBasetime value.
 */
#include "model/BasetimeObject.h"

TBasetimeObject::TBasetimeObject(QObject* parent) : QObject(parent) { }

TBasetimeObject::TBasetimeObject(const TBasetime& value, QObject* parent) : QObject(parent)
{
    Assign(value);
}
