#pragma once
// A rotation of the roster chart to show on the detail tab (TDetailMessage)
// or to print (TDruckMessage). The rotation is not owned: it belongs to the
// roster view model and lives while the send runs.
//
// TDruckMessage derives from TDetailMessage, yet the bus delivers by exact
// class: a print request never opens the detail tab.

#include "core/MyMessageManager.h"

class TUmlObj;   // a rotation of the duty model

class TDetailMessage : public TMyMessage {
public:
    explicit TDetailMessage(TUmlObj* aUml) : FUml(aUml) { }
    TUmlObj* Zodavi() const { return FUml; }

private:
    TUmlObj* FUml;
};

class TDruckMessage : public TDetailMessage {
public:
    using TDetailMessage::TDetailMessage;
};
