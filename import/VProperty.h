#pragma once
// One line of a vCalendar text (vCalendar 1.0 and iCalendar 2.0): a name,
// parameter items and a value.
//
//   DTSTART;VALUE=DATE:20240315              name DTSTART, params {VALUE=DATE}, value 20240315
//   description:Cockpit: CP Muster;x        name DESCRIPTION, no params,
//                                            value "Cockpit: CP Muster;x"
//   SUMMARY;CHARSET=UTF-8:MÃ¼nchen          after CheckUTFs: value "München", no params
//   DTSTART;TZID="(GMT+01:00) Berlin":20240610T080000
//                                            name DTSTART, params {TZID="(GMT+01:00) Berlin"},
//                                            value 20240610T080000
//
// Parameter values in double quotes (RFC 5545) may hold blanks, ";", ":" and
// ","; the first ":" outside them ends the parameters. Such an item keeps its
// quotes and the case inside them, so it is written back as it was read:
//
//   x-p;role=chair;cn="Muster, Hans";member="mailto:a@x","mailto:b@x"
//     -> {ROLE=CHAIR, CN="Muster, Hans", MEMBER="mailto:a@x","mailto:b@x"}
//
// Values travel as they are: backslash escapes (\n, \, and \;) are neither
// decoded on reading nor produced on writing; the readers and writers of
// particular properties deal with the ones they need.
//
// The free helpers below carry the line rules of the text form: unfolding of
// continuation lines, soft breaks and pairs of quoted-printable values.

#include <QString>
#include <QStringList>

class TVBaseObj;

// The kind of a BEGIN/END object.
enum class TVType { tenVUnknown, tenVCard, tenVCalendar, tenVTodo, tenVEvent };

// Output character set of an object. The program always writes tecNone (plain
// text); the others exist for objects made elsewhere and write the same.
enum class TVCalCharSet { tecNone, tecAscii, tecUtf8, tecUtf8Ascii };

// "VUNKNOWN", "VCARD", "VCALENDAR", "VTODO", "VEVENT", in the order of TVType.
const QStringList& VTypeKeywords();
QString VTypeKeyword(TVType type);
// "VERSION", "X-FMA-STATE": the properties every object reads itself.
const QStringList& VBasePropertyKeywords();

// Index of the first entry among entries 0 to lastIndex of the table that
// equals the text; -1 when there is none.
int IndexOfKeyword(const QString& text, const QStringList& table, int lastIndex, bool caseSensitive = false);

// The lines after index that begin with a blank (a tab does not count), each
// without that blank, joined; index ends on the last line taken. Lines of any
// length are taken whole.
QString UnfoldLines(const QStringList& lines, int& index);

// While the value ends with "=" (a soft line break of quoted-printable text)
// and a next line exists: the "=" goes and the whole next line is appended;
// index ends on the last line taken.
QString JoinSoftBreaks(QString value, const QStringList& lines, int& index);

// Quoted-printable decoding of a trimmed text: "=" and two hexadecimal digits
// give that byte, read as a Windows-1252 character (so "=FC" is "ü" and "=80"
// is "€"); a "=" with fewer than two characters after it is dropped. A pair
// that is not hexadecimal throws EQuarnConvertError.
//
//   "Gr=FC=DFe"       -> "Grüße"
//   "M=C3=BCnchen"    -> "MÃ¼nchen"   (UTF-8 bytes; a CHARSET=UTF-8 mark then reads them)
QString DecodeQuotedPrintable(const QString& text);

// A value marked as UTF-8 whose characters still stand for the bytes of the
// file: the bytes are read as UTF-8 again. Characters that are no bytes of
// Windows-1252 count with their own UTF-8 form, and bytes that form no UTF-8
// sequence keep their Windows-1252 character, so that a value that was read
// right already (a UTF-8 file) comes back unchanged.
//
//   "MÃ¼nchen" -> "München";  "München" -> "München"
QString DecodeUtf8Marked(const QString& value);

class TVProperty {
public:
    // Not set, empty name, value and parameters.
    explicit TVProperty(TVBaseObj* owner = nullptr);
    virtual ~TVProperty();
    TVProperty(const TVProperty&) = delete;
    TVProperty& operator=(const TVProperty&) = delete;

    TVBaseObj* Owner() const { return FOwner; }
    bool IsSet() const { return FIsSet; }
    void SetIsSet(bool value) { FIsSet = value; }

    // Empty when not set; else the name, ";" and the parameter items when there
    // are any (see JoinParams), ":" and the value.
    virtual QString GetText() const;
    // Parses one line: trimmed; an empty line only makes the property not set.
    // Parameters are the items (SplitParams) between the first ";" and the
    // first ":" after it outside quotes; the name (upper case) ends at that
    // ";"; the value is everything after that ":". When every ":" after the
    // ";" lies inside quotes, the first one ends the parameters after all. A
    // line without ":" is all value, with an empty name. Name and value go
    // through the virtual setters.
    virtual void SetText(const QString& line);
    // The line as written into a file: Text, except that a value holding a
    // line break is written quoted-printable, so that it stays one line and
    // reads back the same.
    virtual QString GetEncodedText() const;
    // Text, then CheckUTFs.
    virtual void SetEncodedText(const QString& line);
    virtual QString GetPropertyName() const;
    virtual void SetPropertyName(const QString& name);   // kept in upper case
    virtual QString GetPropertyValue() const;
    // The property is set exactly when the value is not empty.
    virtual void SetPropertyValue(const QString& value);
    const QStringList& PropertyParams() const { return FParams; }
    virtual void SetPropertyParams(const QStringList& params);
    // Not set; name, value and parameters emptied.
    virtual void Clear();

    // A value marked "UTF-7" or "UTF-8" in a parameter item is read as UTF-8
    // (DecodeUtf8Marked) and that item removed; both marks are handled alike.
    void CheckUTFs();

    // Takes name, parameters and value of a parsed line through the setters,
    // as Text does with the line.
    void AssignLine(const TVProperty& source);

    // True when an item equals the text (case-insensitive).
    bool HasParam(const QString& item) const;
    // The value of the first item "NAME=value" of that name (case-insensitive)
    // without its double quotes; empty when there is none.
    //   TZID="Eastern Time (US & Canada)"  -> Eastern Time (US & Canada)
    QString ParamValue(const QString& name) const;
    // Index of the first (or last) item containing the text (case-insensitive); -1 when none.
    int IndexOfParamContaining(const QString& part, bool last = false) const;
    void RemoveParam(int index);

    // Parameter items from their text: ";" separates, and so do blanks outside
    // double quotes. A value quoted after "=" or "," keeps its quotes and its
    // case; a whole item in quotes (as earlier versions wrote it) loses them
    // ('""' inside is one '"'). Everything else is upper-cased. A '"' whose
    // closing '"' never comes is an ordinary character.
    //   ROLE=a b;"C D";TZID="Eastern Time"  -> {ROLE=A, B, C D, TZID="Eastern Time"}
    static QStringList SplitParams(const QString& text);
    // Items joined with ";". A value that can stand as it is (values
    // separated by ",", each in double quotes or free of blanks, ";", ":" and
    // '"') is written unchanged; any other is one value, put in double quotes
    // when it holds a blank, ";", ":" or ",". A value cannot hold '"': stray
    // ones are dropped. An item without "=" that holds a blank, ";", ":" or
    // '"' is quoted whole.
    //   {"CN=Muster, Hans", "X-A=b:c", "X-L=a,b", "C D"}  -> CN="Muster, Hans";X-A="b:c";X-L=a,b;"C D"
    static QString JoinParams(const QStringList& params);

protected:
    QString LineOf(const QStringList& params, const QString& value) const;

private:
    TVBaseObj* FOwner;
    bool FIsSet = false;
    QString FName;
    QString FValue;
    QStringList FParams;
};

// The kind of an object as a property; its value is the kind's keyword.
class TVEntityType : public TVProperty {
public:
    explicit TVEntityType(TVBaseObj* owner = nullptr);

    TVType EntityType() const { return FEntityType; }
    // Set unless the kind is tenVUnknown.
    void SetEntityType(TVType type);

    QString GetPropertyValue() const override;
    // One of the five keywords (case-insensitive) gives that kind; any other
    // text gives tenVUnknown, not set.
    void SetPropertyValue(const QString& value) override;
    void Clear() override;

private:
    TVType FEntityType = TVType::tenVUnknown;
};
