#pragma once
// A span of the time base (TBasetime) that views can bind to by property
// name: "AktFlug.Ist.UTCStart" follows a leg's actual period into its UTC
// start. The values and their rules are those of TBasetime; this class only
// publishes them as Qt properties.
//
// A leg's periods change through its own setters and imports, not through
// signals, so the properties carry no change notification: a view model runs
// its bindings again (Refresh) after it has changed a leg.

#include "core/Basetime.h"

#include <QObject>

class TBasetimeObject : public QObject, public TBasetime {
    Q_OBJECT
    Q_PROPERTY(double UTCStart READ UTCStart WRITE SetUTCStart)
    Q_PROPERTY(double UTCEnde READ UTCEnde WRITE SetUTCEnde)
    Q_PROPERTY(double UTCStartdatum READ UTCStartdatum WRITE SetUTCStartdatum)
    Q_PROPERTY(double UTCStartzeit READ UTCStartzeit WRITE SetUTCStartzeit)
    Q_PROPERTY(double UTCEnddatum READ UTCEnddatum WRITE SetUTCEnddatum)
    Q_PROPERTY(double UTCEndzeit READ UTCEndzeit WRITE SetUTCEndzeit)
    Q_PROPERTY(double LTStart READ LTStart WRITE SetLTStart)
    Q_PROPERTY(double LTEnde READ LTEnde WRITE SetLTEnde)
    Q_PROPERTY(double LTStartdatum READ LTStartdatum WRITE SetLTStartdatum)
    Q_PROPERTY(double LTStartzeit READ LTStartzeit WRITE SetLTStartzeit)
    Q_PROPERTY(double LTEnddatum READ LTEnddatum WRITE SetLTEnddatum)
    Q_PROPERTY(double LTEndzeit READ LTEndzeit WRITE SetLTEndzeit)
    Q_PROPERTY(double Diff READ Diff)
public:
    explicit TBasetimeObject(QObject* parent = nullptr);
    // A bindable copy of the span.
    explicit TBasetimeObject(const TBasetime& value, QObject* parent = nullptr);
};
