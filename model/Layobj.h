#pragma once
// One file of the layover folder, described by its name:
//
//   "DUS170127.html"  isHTML, IATA "DUS", Datum 27.01.2017 (from the name)
//   "DUS200315.html"  isHTML, IATA "DUS", Datum 15.03.2020 (from the name)
//   "jfk.json"        isJson, IATA "JFK", Datum the day the file was last written
//   "LayAll.json"     isJson, IATA "LAY" (the destinations index registers like one)
//
// An HTML name takes its date from the six digits after the code (the year
// being 2000 + yy; an impossible date gives 0); any other name asks the
// file, which must exist (EQuarnException otherwise).

#include "core/DateTime.h"

#include <QString>

class TLayobj {
public:
    explicit TLayobj(const QString& aName = QString());

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& aName) { FFileName = aName; }
    bool Outdated() const { return FOutdated; }
    void SetOutdated(bool v) { FOutdated = v; }
    QString IATA() const;
    void SetIATA(const QString& v) { FIATA = v; }
    TDateTime Datum() const;
    const QString& Path() const { return FPath; }
    void SetPath(const QString& v) { FPath = v; }

    bool isHTML() const { return FFileName.contains(QLatin1String("html")); }
    bool isJson() const { return FFileName.contains(QLatin1String("json")); }

    // The file in the layover folder.
    QString FullName() const;

private:
    QString FFileName;
    QString FIATA;
    QString FPath;
    bool FOutdated = false;
};

// Whether a text may name a layover file: exactly three capital letters A-Z.
bool IstLayoverCode(const QString& aCode);
