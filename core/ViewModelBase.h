#pragma once
// The base of the view models: what a view shows and the commands it offers,
// with no widget in sight. Views bind their controls to its properties.

#include "core/ModelBase.h"

class TViewModelBase : public TModelBase {
    Q_OBJECT
public:
    explicit TViewModelBase(QObject* parent = nullptr) : TModelBase(parent) { }
};
