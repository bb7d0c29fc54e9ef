/*
 * Defines the duty day's constructor, which only passes the parent on.
 */
#include "model/Schicht.h"

TSchicht::TSchicht(QObject* parent) : TBaseSchicht(parent) { }
