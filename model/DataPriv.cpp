#include "model/DataPriv.h"

TDataPriv::TDataPriv(const QString& fileName, QObject* parent) : TPrivDatabase(fileName, parent) { }

TDataPriv::~TDataPriv() = default;

TDataPriv* TDataPriv::Instance()
{
    return qobject_cast<TDataPriv*>(TPrivDatabase::Instance());
}

TDataPriv* DataPriv()
{
    return TDataPriv::Instance();
}
