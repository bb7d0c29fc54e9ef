#pragma once
// Reading the text files of the simple importers: a whole file as lines in
// its code page, times and quoted fields as those files write them.
//
//   Lies("plan.txt")          Windows-1252 without a mark; UTF-8 (with or
//                             without its mark) and UTF-16 with their marks
//   Uhrzeit("0830") = Uhrzeit("08:30") = 08:30;  Uhrzeit("8.30") throws
//   Felder("a;\"b;c\";d", ';')  -> "a", "b;c", "d"   ("" inside quotes is one ")
//
// Nothing here touches a database or the user; a file that cannot be used
// comes back as a German message naming it.

#include "core/DateTime.h"

#include <QString>
#include <QStringList>

struct TTextDateiInhalt {
    bool Ok = false;
    QString Fehler;      // why the file cannot be used, naming it
    QStringList Zeilen;  // without line ends; a last empty line dropped
};

class TTextDatei {
public:
    TTextDatei() = delete;

    // The lines of the file. Missing, unreadable, empty and binary files
    // (a zero byte outside UTF-16) give Ok false and a message.
    static TTextDateiInhalt Lies(const QString& fileName);
    // The same for bytes already read; name only for the message.
    static TTextDateiInhalt Zerlege(const QByteArray& bytes, const QString& name);

    // A time of day from four digits or "H:MM"/"HH:MM"; EQuarnConvertError
    // for anything else (StrToZeit takes a bad text for midnight).
    static TDateTime Uhrzeit(const QString& text);

    // The fields of one line, split at sep outside double quotes; quotes
    // around a field are dropped and a doubled quote inside is one.
    static QStringList Felder(const QString& line, QChar sep);
    // The rows of a whole separated text (CR LF, LF or CR between rows); a
    // quoted field may hold separators and line breaks. Empty rows dropped.
    static QList<QStringList> Tabelle(const QString& text, QChar sep);
};
