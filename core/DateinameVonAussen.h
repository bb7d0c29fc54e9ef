#pragma once
// The one rule for file names made from outside data: a name taken from a
// file, an archive, a page, a server or an imported roster (a flight number,
// a station) is only a name. It is split at "\" and "/" alike; parts that
// are empty, "." or ".." are dropped, control characters removed, blanks
// around a part trimmed. A name keeps its last part, a folder path all of
// them as folders. Nothing made so can leave the folder it is put in, and
// no write fails for a folder that is not there.
//
//   DateinameVonAussen("LH4/../")        -> "LH4"
//   DateinameVonAussen("../x")           -> "x"
//   DateinameVonAussen("..\\Crew\\a.pdf")  -> "a.pdf"
//   DateinameVonAussen("..")             -> ""   (no name left)
//   OrdnerVonAussen("../../etc\\x")      -> {"etc", "x"}

#include <QString>
#include <QStringList>

QString DateinameVonAussen(const QString& text);
QStringList OrdnerVonAussen(const QString& text);
