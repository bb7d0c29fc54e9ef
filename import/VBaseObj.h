#pragma once
// A BEGIN/END object of a vCalendar text with its properties and the objects
// nested in it; the calendar, its events and to-dos derive from it.
//
//   BEGIN:VCALENDAR            <- kind (first line)
//   VERSION:2.0                <- read by every object
//   BEGIN:VEVENT               <- nested block: CreateChild("VEVENT") makes the
//   SUMMARY:LH400: FRA-JFK        child, which reads the block through SetRaw;
//   END:VEVENT                    without a child the block is skipped
//   END:VCALENDAR              <- ends the object; lines after it are ignored
//
// Blocks close on the first raw line beginning with "END:" and the block's
// value, exactly as written ("END:vevent" does not close "BEGIN:VEVENT"). A
// block whose END line is missing runs to the end of the lines; the object
// then reports IsTruncated, so that a cut-off file can be told from a whole one.

#include "core/ObjectList.h"
#include "import/VProperty.h"

#include <QString>
#include <QStringList>

#include <memory>

class TVBaseObj {
public:
    // No children, ItemIndex -1, kind not set, VFmaState 3.
    TVBaseObj();
    virtual ~TVBaseObj();
    TVBaseObj(const TVBaseObj&) = delete;
    TVBaseObj& operator=(const TVBaseObj&) = delete;

    TVBaseObj* Owner() const { return FOwner; }
    // The number the parent gave it; -1 until added.
    int ItemIndex() const { return FItemIndex; }

    TVCalCharSet CalCharSet() const { return FCalCharSet; }
    void SetCalCharSet(TVCalCharSet value) { FCalCharSet = value; }
    // The character set of the topmost owner.
    TVCalCharSet OutputCharSet() const;

    TVEntityType& VType() { return FVType; }
    const TVEntityType& VType() const { return FVType; }

    QString VVersion;
    QString VMethode;    // written by the calendar
    int VFmaState = 3;   // "X-FMA-STATE"

    // Children in the order they were added.
    int Count() const { return FChildren.Count(); }
    TVBaseObj* Items(int index) const { return FChildren.Items(index); }
    auto begin() const { return FChildren.begin(); }
    auto end() const { return FChildren.end(); }
    // Appends the child, numbers it with the next number and becomes its owner.
    TVBaseObj* Add(std::unique_ptr<TVBaseObj> child);
    // The first child numbered n, or none.
    TVBaseObj* GetByItemIndex(int n) const;

    // Frees the children; ItemIndex and the numbering back to 0, kind not set,
    // no version, VFmaState 3, no lines.
    virtual void Clear();
    // The object as text lines: BEGIN, VERSION when set, the property lines a
    // subclass put into the line buffer, X-FMA-STATE when not 3, the children,
    // END. The result also replaces the line buffer.
    virtual QStringList GetRaw();
    // Replaces everything the object held by what the lines say.
    virtual void SetRaw(const QStringList& lines);
    // One parsed property line: "VERSION" and "X-FMA-STATE" here (a state that
    // is no integer throws EQuarnConvertError), other names in subclasses.
    virtual void ApplyProperty(TVProperty& property);
    // The object for a nested block of the given kind, or none to skip it.
    virtual std::unique_ptr<TVBaseObj> CreateChild(const QString& kind);

    // True when the block this object was read from, or a block nested in
    // it, ran to the end of the lines without its END line.
    bool IsTruncated() const { return FTruncated; }

protected:
    // Takes a child just read from a nested block (already marked when cut
    // off): adds it. A reader that needs each child only once overrides this
    // and lets it go, so that a calendar of many events is never held whole.
    virtual void ChildGelesen(std::unique_ptr<TVBaseObj> child) { Add(std::move(child)); }

    QStringList FLines;   // line buffer: property lines of a subclass, the text after GetRaw

private:
    friend class TVObjStorage;   // numbers its top-level objects and marks cut-off ones

    TVBaseObj* FOwner = nullptr;
    int FItemIndex = -1;
    int FItemCounter = 0;
    TVCalCharSet FCalCharSet = TVCalCharSet::tecNone;
    TVEntityType FVType;
    TObjectList<TVBaseObj> FChildren;
    bool FTruncated = false;
};

// The lines of a text: CR LF, LF and CR each end a line; a final line break
// adds no empty line.
QStringList SplitTextLines(const QString& text);

// The block that begins at lines[i] (a BEGIN line of `kind`) up to its END
// line; i is left on the last line taken. `closed` tells whether the END line
// was there.
QStringList CollectBlock(const QStringList& lines, int& i, const QString& kind, bool& closed);
// True for a line of nothing but blanks and control characters.
bool IsBlankLine(const QString& line);
// Appends the lines of the text, right-trimmed, unless it is empty then.
void AppendTrimmedText(QStringList& lines, const QString& text);
