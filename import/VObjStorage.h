#pragma once
// The top-level store of vCalendar objects, read from and written to a file.
//
// Reading: the file's bytes are decoded (a byte-order mark selects UTF-8 or
// UTF-16, UTF-8 is recognised without one, also when another writer folded a
// line inside a character's octets, everything else is Windows-1252),
// continuation lines (a blank in front) are joined to their line whole, and
// every BEGIN block the store knows (a VCALENDAR) becomes an object:
//
//   BEGIN:VCARD ... END:VCARD            skipped
//   BEGIN:VCALENDAR ... END:VCALENDAR    -> Items(0), a TVCalendar
//
// Writing: the objects' lines, each folded at 75 octets of UTF-8 (a
// continuation line is a blank and at most 74 octets), never inside a
// character, CR LF line ends, UTF-8 without a byte-order mark. An 80-character
// ASCII line is written as 75 characters and " " + 5, and reads back as the 80;
// a line of 40 "ü" (80 octets) as 37 "ü" (74 octets) and " " + 3 "ü".
// Files of earlier versions (Windows-1252, or UTF-8 with its mark) still read.
//
// A read replaces everything the store held, also when it fails, so nothing
// of one file is left over when the next is read.

#include "core/ObjectList.h"
#include "import/VBaseObj.h"

#include <QString>
#include <QStringList>

#include <memory>

// What a read found, for the caller to turn into its message.
enum class TVLoadResult {
    Ok,          // text with at least one object the store takes, every block closed
    Empty,       // no bytes, or only blank lines
    Binary,      // no text: NUL characters or a run of other control characters
    NoCalendar,  // text, but no block the store takes (no VCALENDAR)
    Truncated,   // a block runs to the end without its END line (the objects
                 // read so far are kept)
};

class TVObjStorage {
public:
    TVObjStorage();
    virtual ~TVObjStorage();
    TVObjStorage(const TVObjStorage&) = delete;
    TVObjStorage& operator=(const TVObjStorage&) = delete;

    int Count() const { return FObjects.Count(); }
    TVBaseObj* Items(int index) const { return FObjects.Items(index); }
    auto begin() const { return FObjects.begin(); }
    auto end() const { return FObjects.end(); }
    // Appends the object and numbers it with the next number; the store owns it.
    TVBaseObj* Add(std::unique_ptr<TVBaseObj> object);

    // Frees the objects, numbering back to 0, no lines.
    virtual void Clear();
    // The lines of every object, in order.
    virtual QStringList GetRaw();
    // Replaces the objects by the blocks of the lines; lines outside blocks
    // are ignored. Sets LoadResult (never Binary).
    virtual void SetRaw(const QStringList& lines);
    // "VCALENDAR" (any case) gives a calendar; other kinds none (skipped).
    virtual std::unique_ptr<TVBaseObj> CreateChild(const QString& kind);
    // Writes GetRaw folded; a file that cannot be written throws EQuarnException
    // and leaves an existing file as it was.
    virtual void SaveToFile(const QString& fileName);
    // Reads the file; see LoadResult. A missing or unreadable file throws
    // EQuarnException; a quoted-printable pair that is not hexadecimal or an
    // "X-FMA-STATE" that is no integer throws EQuarnConvertError, keeping the
    // objects read before it.
    virtual TVLoadResult LoadFromFile(const QString& fileName);

    // The result of the last read (Empty before any).
    TVLoadResult LoadResult() const { return FLoadResult; }

    // The lines as a file holds them: each line longer than 75 octets of
    // UTF-8 cut into lines of at most 75 octets, the continuation lines
    // beginning with a blank, a character never parted; empty lines and lines
    // of a single blank left out.
    static QStringList FoldLines(const QStringList& lines);
    // Physical lines joined to logical ones: each line that is not taken as a
    // continuation gets the continuation lines after it appended.
    static QStringList UnfoldTextLines(const QStringList& lines);
    // True for a text that holds a NUL character, or in which more than one
    // character in 20 is a control character other than tab, line and page
    // breaks and the end-of-file mark (^Z).
    static bool IsBinaryText(const QString& text);

private:
    TObjectList<TVBaseObj> FObjects;
    int FItemCounter = 0;
    QStringList FLines;
    TVLoadResult FLoadResult = TVLoadResult::Empty;
};
