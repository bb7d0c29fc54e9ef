#pragma once
// The destinations index of the layover service ("LayAll.json"): one header
// per element of "response", in array order; other keys are ignored.
//
//   {"response":[{"code":"DUS","_id":"5a1b","updateDate":"2024-06-01T08:00:00.000Z"}]}
//     -> IATA "DUS", ID "5a1b", UDate 01.06.2024 08:00 (local time)
//
// An empty file leaves the list empty; a text that is no JSON object, or an
// object without a "response" array, too.

#include "core/BaseModelList.h"
#include "core/DateTime.h"
#include "core/ModelBase.h"

#include <QString>

class TJSonLayHeader : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(QString IATA MEMBER IATA NOTIFY Changed)
    Q_PROPERTY(QString ID MEMBER ID NOTIFY Changed)
    Q_PROPERTY(double UDate MEMBER UDate NOTIFY Changed)
public:
    explicit TJSonLayHeader(QObject* parent = nullptr) : TModelBase(parent) { }

    QString IATA;
    QString ID;
    TDateTime UDate = 0;
};

class TJSonLayoverList : public TBaseModelList<TJSonLayHeader> {
    Q_OBJECT
public:
    explicit TJSonLayoverList(QObject* parent = nullptr) : TBaseModelList<TJSonLayHeader>(parent) { }

    TJSonLayHeader* NewItem() override;
    TJSonLayHeader* Item(int i) const { return Items()->Items(i); }

    // False when the file cannot be read.
    bool LoadFromFile(const QString& aFilename);
    // False when the text is no JSON object (nothing is added then).
    bool LoadJson(const QString& aText);
};
