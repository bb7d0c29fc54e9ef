#pragma once
// The shared pictures of the windows: PNG files in the folder "bilder" of the
// program folder, each in 16 pixels (menus, small buttons, trees) and in 32
// pixels (toolbar buttons), under the name a window asks for:
//
//   bilder/16/Sichern.png, bilder/32/Sichern.png  ->  Bild("Sichern")
//
// The import and export list keeps its numbers, because the export button
// and the import button name their picture by number:
//
//   0 Outlook  1 Google  2 Live  3 ICloud  4 ICal  5 Excel  6 Text
//   11 ImportICal  24 ImportPDF              (other numbers have none)
//
// A picture whose files are missing is a null icon: its button keeps its
// text and nothing else changes.

#include <QIcon>
#include <QString>

class TBilder {
public:
    TBilder() = delete;

    // The folder of the pictures, with a trailing "/".
    static QString Ordner();
    static QIcon Bild(const QString& aName);
    // The name in the import and export list; empty for a number without one.
    static QString ImpExpName(int aIndex);
    static QIcon ImpExp(int aIndex);
};
