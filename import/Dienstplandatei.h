#pragma once
// How large a roster file may be before it is read.
//
// A roster covers weeks. A month of the portal's iCalendar roster with the
// full crew of every flight in its descriptions is some 100 to 200 KB, a
// month of the crew API's duty plan with its links 50 to 150 KB, a saved
// duty-plan page of one month with the portal's own markup 20 to 300 KB, a
// month of the BDFL text roster 5 to 20 KB. The limits lie beyond a year of the
// fullest of them, so no real roster is ever refused; a larger file is no
// roster (or a damaged one). It is refused by its size alone, before a byte
// of it is read, so that neither the time nor the memory an import takes
// can grow with what a file holds: at the limit a file is read in about a
// second (the test build's measure; less in a release build), which is why
// reading has no progress or cancel of its own.
//
// What is stored is bounded by the number of entries: a month holds up to
// some 150 (days off, standbys and legs), a year of the busiest short-haul
// duty below 1,500. A roster of more than GrenzeEintraege entries is
// refused before anything is stored; up to it, storing takes about a
// second, and the rebuild that follows has its own progress.
//
//   Pruefe("juli.ics", GrenzeIcal)       -> ""   (some 150 KB)
//   Pruefe("riesig.ics", GrenzeIcal)     -> "Die Datei riesig.ics ist mit 120,5 MB
//                                            zu groß für einen Dienstplan (höchstens 4 MB). ..."
//   a file 1 KB over it                  -> "... ist mit 4.097 KB zu groß ... (höchstens 4.096 KB). ..."

#include <QString>

namespace Dienstplandatei {

constexpr qint64 MB = 1024 * 1024;
// iCalendar roster: 4 MB, two years of a month with full crew lists.
constexpr qint64 GrenzeIcal = 4 * MB;
// Crew-API duty plan (JSON): 2 MB, over a year of months with links. Its
// document is held whole while it is read (some 15 times its size).
constexpr qint64 GrenzeAPIDutyplan = 2 * MB;
// BDFL text roster: 1 MB, over four years of its months.
constexpr qint64 GrenzeBDFL = 1 * MB;

// Saved duty-plan page of the crew portal: 4 MB, over a dozen of its
// fullest months. Its document tree is held whole while it is read (some 35
// times its size).
constexpr qint64 GrenzeDutyplanSeite = 4 * MB;

// Entries of one roster file.
constexpr int GrenzeEintraege = 2000;

// A file's size and the limit it exceeds as the message names them, in one
// unit: MB when the size with one to three decimals shows above the limit,
// else KB with none to three, else bytes. Decimals are cut, never rounded
// up, so the size shown is never more than the file holds:
//   (24 MB, 4 MB)          -> "24,0 MB", "4 MB"
//   (4 MB + 16 KB, 4 MB)   -> "4,01 MB", "4 MB"
//   (4 MB + 1 KB, 4 MB)    -> "4.097 KB", "4.096 KB"
//   (4 MB + 1, 4 MB)       -> "4.194.305 Byte", "4.194.304 Byte"
struct TGroesseText {
    QString Groesse, Grenze;
};
TGroesseText GroesseText(qint64 groesse, qint64 grenze);

// Empty when the file may be read; otherwise the German message that it is
// larger than the limit, naming the file. Nothing of the file is read; a
// missing or empty file is left to the reader, which tells what it makes
// of it.
QString Pruefe(const QString& fileName, qint64 grenze);

// Empty for up to GrenzeEintraege entries read from the file; otherwise the
// German message that it holds too many, naming the file.
QString PruefeEintraege(const QString& fileName, qsizetype eintraege);

}   // namespace Dienstplandatei
