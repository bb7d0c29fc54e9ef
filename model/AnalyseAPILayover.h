#pragma once
// The texts of a destination document that other parts of the program read
// (arrival, departure, hotel) go into table layinfo:
//
//   entries "arrival_LH" (twice), "departure_LH", "accommodation_LH"
//     -> "Ankunft" pos 1 (the second entry's text), "Abflug" pos 2,
//        "Übernachtung" pos 3
//
// Positions count every entry of the three categories, in that order; of
// several entries of one category the last one stays. The station's rows
// are replaced as a whole, so a category the document dropped goes. A file
// that cannot be read, or is no complete document, raises EQuarnException
// and leaves the rows as they were.

#include "core/RepositoryLayover.h"

#include <QList>

class TLayobj;
class TAPILayover;

class TAnalyseAPILayover {
public:
    // The sections of a loaded document.
    static QList<TRepositoryLayover::TLaySection> Sections(const TAPILayover& aDoc);
    // Loads the file of aLayobj from the layover folder and stores its
    // sections under the file's station. False when the database refused.
    bool Analyse(const TLayobj& aLayobj);
};
