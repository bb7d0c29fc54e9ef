#pragma once
// Where a personal document of the portal's list is kept: below the
// documents folder, in the subfolder of its `Folder`, under its `Name` with
// ".pdf" (added unless the name ends in exactly ".pdf"). Both come from the
// server and are only names (DateinameVonAussen, OrdnerVonAussen): every
// "\" and "/" part that is empty, "." or ".." is dropped, so nothing leaves
// the documents folder.
//
//   DokumentPfad("/p/MyDocuments", "Crew", "Lizenz")          -> "/p/MyDocuments/Crew/Lizenz.pdf"
//   DokumentPfad("/p/MyDocuments", "../../etc", "..\\x.PDF")  -> "/p/MyDocuments/etc/x.PDF.pdf"
//   DokumentPfad("/p/MyDocuments", "Crew", "..")              -> "" (no name left)

#include <QString>

QString DokumentPfad(const QString& dokumentOrdner, const QString& folder, const QString& name);
