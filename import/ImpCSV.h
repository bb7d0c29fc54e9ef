#pragma once
// A ";"-separated record export with records ended by a pilcrow "¶"
// (assembled as the OFF-block file's, then split at ";" with double quotes):
//
//   15.06.2024;LH400;FRA;MUC;A320;D-AIBC;0800;0930;x;x;info;...;¶
//   fields: 0 date, 1 flight number and duty, 2 departure, 3 arrival, 4 type,
//   5 registration, 6 off, 7 on, 10 .. third-last info
//
// As with the OFF-block file, nothing is stored and the user is told so.

#include "import/ImpFlug.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TImpCSV : public IImportInterface {
public:
    static std::shared_ptr<IImportInterface> CreateIt();

    TImportErgebnis Einlesen(const QString& fileName) override;
    void Lies(const QStringList& lines);

    std::vector<std::unique_ptr<TImpFlug>> Fluege;
};
