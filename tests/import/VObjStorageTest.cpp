// Calendar files read and written through the store: folding, unfolding,
// character sets, several objects, and files that are no calendar at all.
#include "core/QuarnException.h"
#include "import/VCalendar.h"
#include "import/VObjStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each fixture has its own temporary directory, which is removed with the fixture, so file names
// such as bad.ics can be reused between tests.
class VStorageFile : public ::testing::Test {
protected:
    // Writes the given bytes under a name in the temporary directory and returns the full path.
    // The file is closed when the QFile goes out of scope, before the caller reads it.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray Read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // dynamic_cast gives nullptr when the item is not a calendar.
    static TVCalendar* Calendar(const TVObjStorage& store, int index)
    {
        return dynamic_cast<TVCalendar*>(store.Items(index));
    }
    // Gives nullptr when the calendar is missing. Otherwise it gives whatever
    // GetCalEntityByItemIndex returns, which is nullptr past the last entity.
    static TVCalEntity* Event(const TVObjStorage& store, int calendar, int event)
    {
        TVCalendar* cal = Calendar(store, calendar);
        return cal ? cal->GetCalEntityByItemIndex(event) : nullptr;
    }

    QTemporaryDir m_dir;
};

// Lets the cases be written with plain "\n" and stored with CRLF line ends.
QByteArray Crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// ---- folding ------------------------------------------------------------------

struct FoldCase {
    // Total length of one ASCII line, and the expected lengths of its physical lines after
    // folding, including the leading blank of each continuation.
    int length;
    QList<int> physical;   // lengths of the physical lines
};

class Folding : public ::testing::TestWithParam<FoldCase> { };

TEST_P(Folding, FoldsAt75OctetsAndUnfoldsToTheSameLine)
{
    QString line;
    // Letters a to z in turn, each one octet, so here characters and octets count the same.
    for (int i = 0; i < GetParam().length; ++i)
        line += QChar(u'a' + i % 26);
    const QStringList folded = TVObjStorage::FoldLines({line});
    QList<int> lengths;
    for (const QString& l : folded)
        lengths << int(l.size());
    EXPECT_EQ(lengths, GetParam().physical);
    for (int i = 1; i < folded.size(); ++i)
        EXPECT_TRUE(folded.at(i).startsWith(QLatin1Char(' ')));
    EXPECT_EQ(TVObjStorage::UnfoldTextLines(folded), QStringList{line});
}

// Each physical line holds at most 75 octets, and each continuation spends one of them on its
// leading blank, leaving 74 for text. For 400: 75 + 4 × 74 = 371, the remaining 29 plus the blank
// give 30. For 149: 75 + 74 fills exactly two lines.
INSTANTIATE_TEST_SUITE_P(Lengths, Folding, ::testing::Values(
    FoldCase{1, {1}},
    FoldCase{75, {75}},
    FoldCase{76, {75, 2}},
    FoldCase{80, {75, 6}},               // 75 characters, then a blank and 5
    FoldCase{149, {75, 75}},
    FoldCase{150, {75, 75, 2}},
    FoldCase{400, {75, 75, 75, 75, 75, 30}}));

TEST(Folding, DropsEmptyLinesAndSingleBlanksAndKeepsSurrogatePairs)
{
    // Empty lines and a line that is a single blank are dropped. A line that begins with two
    // blanks and then text is kept whole.
    EXPECT_EQ(TVObjStorage::FoldLines({QStringLiteral("A"), QString(), QStringLiteral(" "), QStringLiteral("  B")}),
              (QStringList{QStringLiteral("A"), QStringLiteral("  B")}));

    // U+1F600 (four octets) at octets 73 to 76 moves whole to the continuation line
    const QString line = QString(72, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("yz");
    // 72 octets of x plus the four octets of the emoji make 76, one more than 75. The whole pair
    // moves on, and the first line ends after 72 octets.
    const QStringList folded = TVObjStorage::FoldLines({line});
    ASSERT_EQ(folded.size(), 2);
    EXPECT_EQ(folded.at(0), QString(72, QLatin1Char('x')));
    EXPECT_EQ(TVObjStorage::UnfoldTextLines(folded), QStringList{line});
}

// Octets, not characters, count: a line of letters of two and three octets
// is cut where the next letter would pass 75, never inside one.
TEST(Folding, CountsOctetsOfUtf8AndNeverCutsACharacter)
{
    // Worked cuts. 74 x plus ü is 76 octets, so ü moves, while 73 + 2 = 75 fits. For 40 ü of 2
    // octets each, 37 × 2 = 74 and a 38th would make 76. For € of 3 octets, 25 × 3 = 75. For the
    // summary, 8 + 33 × 2 = 74, and the remaining 37 Ł make 1 + 74 = 75.
    const struct {
        QString line;
        QStringList folded;
    } faelle[] = {
        {QString(74, QLatin1Char('x')) + QStringLiteral("ü"), {QString(74, QLatin1Char('x')), QStringLiteral(" ü")}},
        {QString(73, QLatin1Char('x')) + QStringLiteral("ü"), {QString(73, QLatin1Char('x')) + QStringLiteral("ü")}},
        {QString(40, QChar(u'ü')), {QString(37, QChar(u'ü')), QStringLiteral(" ") + QString(3, QChar(u'ü'))}},
        {QString(30, QChar(u'€')), {QString(25, QChar(u'€')), QStringLiteral(" ") + QString(5, QChar(u'€'))}},
        {QStringLiteral("SUMMARY:") + QString(70, QChar(u'Ł')),
         {QStringLiteral("SUMMARY:") + QString(33, QChar(u'Ł')), QStringLiteral(" ") + QString(37, QChar(u'Ł'))}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.line.toStdString());
        const QStringList folded = TVObjStorage::FoldLines({f.line});
        EXPECT_EQ(folded, f.folded);
        for (const QString& l : folded)
            EXPECT_LE(l.toUtf8().size(), 75);
        EXPECT_EQ(TVObjStorage::UnfoldTextLines(folded), QStringList{f.line});
    }
}

// ---- written files ----------------------------------------------------------------

TEST_F(VStorageFile, WrittenCalendarMatchesTheExpectedFileAndReadsBack)
{
    // Builds the calendar in code, writes it, compares the file byte for byte, reads it back, then
    // writes it again.
    auto calendar = std::make_unique<TVCalendar>();
    calendar->VVersion = QStringLiteral("2.0");
    calendar->VMethode = QStringLiteral("PUBLISH");

    auto* allDay = static_cast<TVCalEntity*>(calendar->Add(std::make_unique<TVCalEntity>(TVType::tenVEvent)));
    // The VALUE=DATE parameter makes the start and end be written as a date alone, without a time.
    allDay->VDtStart.SetPropertyParams({QStringLiteral("VALUE=DATE")});
    allDay->VDtStart.SetDateTime(EncodeDate(2024, 3, 15));
    allDay->VDtEnd.SetPropertyParams({QStringLiteral("VALUE=DATE")});
    allDay->VDtEnd.SetDateTime(EncodeDate(2024, 3, 16));
    allDay->VSummary.SetPropertyValue(QStringLiteral("Urlaub"));
    allDay->VCategories.SetPropertyValue(QStringLiteral("Urlaub"));

    auto* flight = static_cast<TVCalEntity*>(calendar->Add(std::make_unique<TVCalEntity>(TVType::tenVEvent)));
    flight->VDtStart.SetDateTime(EncodeDate(2024, 3, 17) + EncodeTime(8, 30, 0, 0));
    // Marks the time as UTC so that it is written with a final Z, as in 20240317T083000Z.
    flight->VDtStart.SetIsUtc(true);
    flight->VDtEnd.SetDateTime(EncodeDate(2024, 3, 17) + EncodeTime(16, 45, 0, 0));
    flight->VDtEnd.SetIsUtc(true);
    flight->VSummary.SetPropertyValue(QStringLiteral("LH400 FRA-JFK"));
    // The description already holds the backslash escapes for line break, comma and semicolon. It
    // is written as it stands and read back unchanged.
    const QString description = QStringLiteral(
        R"(<b>LH400</b>\nCockpit: CP Müller\, Hans\; FO Schäfer\, Jörg\nBuchung: C(20)M(150)Frei(68)\nHotel: Lexington)");
    flight->VDescription.SetPropertyValue(description);
    flight->VCategories.SetPropertyValue(QStringLiteral("Einsatz"));
    flight->VDTStamp.SetDateTime(EncodeDate(2024, 3, 1));
    flight->VDTStamp.SetIsUtc(true);
    flight->VUID.SetPropertyValue(QStringLiteral("202403170830@quarnlog.invalid"));

    TVObjStorage store;
    store.Add(std::move(calendar));
    const QString path = m_dir.filePath(QStringLiteral("quarn M03.ics"));
    store.SaveToFile(path);

    // The DESCRIPTION line is cut after exactly 75 octets: 12 for "DESCRIPTION:" plus 63 of value,
    // the last of which is the backslash. The cut therefore falls between the backslash and n, and
    // the umlauts count two octets each.
    const QByteArray expected = QByteArray(
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "METHOD:PUBLISH\r\n"
        "BEGIN:VEVENT\r\n"
        "DTSTART;VALUE=DATE:20240315\r\n"
        "DTEND;VALUE=DATE:20240316\r\n"
        "SUMMARY:Urlaub\r\n"
        "CATEGORIES:Urlaub\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "DTSTART:20240317T083000Z\r\n"
        "DTEND:20240317T164500Z\r\n"
        "SUMMARY:LH400 FRA-JFK\r\n"
        "DESCRIPTION:<b>LH400</b>\\nCockpit: CP M\xC3\xBCller\\, Hans\\; FO Sch\xC3\xA4""fer\\, J\xC3\xB6rg\\\r\n"
        " nBuchung: C(20)M(150)Frei(68)\\nHotel: Lexington\r\n"
        "CATEGORIES:Einsatz\r\n"
        "DTSTAMP:20240301T000000Z\r\n"
        "UID:202403170830@quarnlog.invalid\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    // The file must match byte for byte: CRLF line ends, UTF-8 without a mark, VERSION before
    // METHOD, and each event's properties in the entity's order.
    EXPECT_EQ(Read(path), expected);

    TVObjStorage back;
    EXPECT_EQ(back.LoadFromFile(path), TVLoadResult::Ok);
    ASSERT_EQ(back.Count(), 1);
    TVCalendar* cal = Calendar(back, 0);
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->VVersion, QStringLiteral("2.0"));
    ASSERT_EQ(cal->Count(), 2);
    TVCalEntity* e0 = Event(back, 0, 0);
    EXPECT_EQ(e0->VType().EntityType(), TVType::tenVEvent);
    EXPECT_EQ(e0->VDtStart.GetText(), QStringLiteral("DTSTART;VALUE=DATE:20240315"));
    EXPECT_FALSE(e0->VDtStart.IsUtc());
    TVCalEntity* e1 = Event(back, 0, 1);
    EXPECT_EQ(e1->VDescription.GetPropertyValue(), description);
    EXPECT_TRUE(e1->VDtStart.IsUtc());
    // Compared as exact doubles. Writing and reading the time must give the same day fraction as
    // EncodeTime(16, 45, 0, 0).
    EXPECT_EQ(e1->VDtEnd.DateTime(), EncodeDate(2024, 3, 17) + EncodeTime(16, 45, 0, 0));
    EXPECT_EQ(e1->VUID.GetPropertyValue(), QStringLiteral("202403170830@quarnlog.invalid"));

    // written again, the file is the same but for the method, which a read does not take
    const QString again = m_dir.filePath(QStringLiteral("again.ics"));
    // Writing the read-back store gives the same bytes except for METHOD, which the read did not
    // keep.
    back.SaveToFile(again);
    EXPECT_EQ(Read(again), QByteArray(expected).replace("METHOD:PUBLISH\r\n", ""));
}

// A character beyond Windows-1252 changes nothing: UTF-8 without a mark, as always.
TEST_F(VStorageFile, CharacterBeyondWindows1252IsWrittenAsUtf8WithoutMark)
{
    auto calendar = std::make_unique<TVCalendar>();
    auto* e = static_cast<TVCalEntity*>(calendar->Add(std::make_unique<TVCalEntity>(TVType::tenVEvent)));
    e->VSummary.SetPropertyValue(QStringLiteral("Crew: Łukasz Wójcik"));
    TVObjStorage store;
    store.Add(std::move(calendar));
    const QString path = m_dir.filePath(QStringLiteral("utf8.ics"));
    store.SaveToFile(path);
    // The calendar's version was never set, so VERSION:1.0 is written. The file begins directly
    // with BEGIN, which means no byte-order mark was written.
    EXPECT_TRUE(Read(path).startsWith("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"));
    // Ł is written as its two UTF-8 octets and ó as its two, not replaced by a Windows-1252
    // character.
    EXPECT_TRUE(Read(path).contains("SUMMARY:Crew: \xC5\x81ukasz W\xC3\xB3jcik\r\n"));

    TVObjStorage back;
    back.LoadFromFile(path);
    ASSERT_NE(Event(back, 0, 0), nullptr);
    EXPECT_EQ(Event(back, 0, 0)->VSummary.GetPropertyValue(), QStringLiteral("Crew: Łukasz Wójcik"));
}

// The target lies in a subdirectory that was never created, so the file cannot be opened for
// writing.
TEST_F(VStorageFile, FileThatCannotBeWrittenThrowsAndLeavesNoFile)
{
    TVObjStorage store;
    store.Add(std::make_unique<TVCalendar>());
    const QString path = m_dir.filePath(QStringLiteral("fehlt/cal.ics"));
    EXPECT_THROW(store.SaveToFile(path), EQuarnException);
    // The failed save leaves no file, not even an empty or partial one.
    EXPECT_FALSE(QFile::exists(path));
}

// ---- reading ----------------------------------------------------------------------

TEST_F(VStorageFile, LongContinuationLinesAreUnfoldedWhole)
{
    const QByteArray part1(150, 'a');
    const QByteArray part2(300, 'b');
    // Two long continuation lines follow DESCRIPTION, and a third starts with two blanks. All of
    // them belong to the one property.
    const QString path = Write(QStringLiteral("long.ics"),
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDESCRIPTION:start\r\n " + part1 + "\r\n " + part2
        + "\r\n  end\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    TVObjStorage store;
    EXPECT_EQ(store.LoadFromFile(path), TVLoadResult::Ok);
    ASSERT_NE(Event(store, 0, 0), nullptr);
    // Each continuation loses exactly its first blank: part1 and part2 join with nothing between
    // them, and "  end" adds " end".
    EXPECT_EQ(Event(store, 0, 0)->VDescription.GetPropertyValue(),
              QStringLiteral("start") + QString::fromLatin1(part1 + part2) + QStringLiteral(" end"));
    EXPECT_EQ(Event(store, 0, 0)->VSummary.GetPropertyValue(), QStringLiteral("x"));
}

TEST_F(VStorageFile, ReadsEveryCalendarAndSkipsOtherBlocks)
{
    struct {
        const char* text;
        int calendars;
        QList<int> events;
    } cases[] = {
        {"BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nEND:VCALENDAR\n"
         "BEGIN:VCALENDAR\nBEGIN:VTODO\nSUMMARY:B\nEND:VTODO\nBEGIN:VEVENT\nSUMMARY:C\nEND:VEVENT\nEND:VCALENDAR\n",
         2, {1, 2}},
        // a vCard before the calendar is skipped
        {"BEGIN:VCARD\nVERSION:2.1\nN:Muster;Max\nEND:VCARD\n"
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nEND:VCALENDAR\n", 1, {1}},
        // lines outside blocks and blank lines anywhere are ignored
        {"Kopfzeile\n\nBEGIN:VCALENDAR\n\nVERSION:2.0\n\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\n\n"
         "BEGIN:VEVENT\nSUMMARY:B\nEND:VEVENT\n\nEND:VCALENDAR\n\n\n", 1, {2}},
        // nested blocks an event does not know are skipped, its lines kept
        {"BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\nTZID:Europe/Berlin\nEND:VTIMEZONE\nBEGIN:VEVENT\nSUMMARY:A\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nSUMMARY:Alarm\nEND:VALARM\nLOCATION:FRA\nEND:VEVENT\nEND:VCALENDAR\n",
         1, {1}},
    };
    // Each case gets its own file name, so a file of one case never shadows another.
    int n = 0;
    for (const auto& c : cases) {
        const QString path = Write(QStringLiteral("multi%1.ics").arg(n++), Crlf(c.text));
        TVObjStorage store;
        EXPECT_EQ(store.LoadFromFile(path), TVLoadResult::Ok) << c.text;
        ASSERT_EQ(store.Count(), c.calendars) << c.text;
        for (int i = 0; i < store.Count(); ++i) {
            // Calendars are numbered in the order they were read, starting at 0.
            EXPECT_EQ(store.Items(i)->ItemIndex(), i);
            // Only VEVENT and VTODO count as events here. VTIMEZONE and the VALARM nested in an
            // event add nothing to the count.
            EXPECT_EQ(Calendar(store, i)->Count(), c.events.at(i)) << c.text;
        }
    }
}

TEST_F(VStorageFile, AlarmInsideEventDoesNotOverwriteItsSummary)
{
    const QString path = Write(QStringLiteral("alarm.ics"), Crlf(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:LH400\nBEGIN:VALARM\nSUMMARY:Alarm\nEND:VALARM\n"
        "LOCATION:FRA\nEND:VEVENT\nEND:VCALENDAR\n"));
    TVObjStorage store;
    store.LoadFromFile(path);
    TVCalEntity* e = Event(store, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->VSummary.GetPropertyValue(), QStringLiteral("LH400"));
    EXPECT_EQ(e->VLocation.GetPropertyValue(), QStringLiteral("FRA"));
    // The alarm block is skipped as a whole. Its SUMMARY does not replace the event's, and the
    // event keeps no child item.
    EXPECT_EQ(e->Count(), 0);
}

TEST_F(VStorageFile, LowerCaseEndLineDoesNotCloseTheEventBlock)
{
    const QString path = Write(QStringLiteral("lower.ics"), Crlf(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:A\nEND:vevent\nSUMMARY:B\nEND:VEVENT\n"
        "BEGIN:VEVENT\nSUMMARY:C\nEND:VEVENT\nEND:VCALENDAR\n"));
    TVObjStorage store;
    EXPECT_EQ(store.LoadFromFile(path), TVLoadResult::Ok);
    TVCalendar* cal = Calendar(store, 0);
    ASSERT_EQ(cal->Count(), 2);
    // END:vevent does not close the block, so SUMMARY:B is still read into the first event and
    // replaces A. Only the upper-case END:VEVENT ends it, which leaves two events.
    EXPECT_EQ(Event(store, 0, 0)->VSummary.GetPropertyValue(), QStringLiteral("B"));
    EXPECT_EQ(Event(store, 0, 1)->VSummary.GetPropertyValue(), QStringLiteral("C"));
}

// The case name also picks how the file is encoded: a name starting with utf-16 writes UTF-16 with
// a mark, and one starting with utf-8 bom prepends a UTF-8 mark.
struct CharsetCase {
    const char* what;
    QByteArray bytes;   // the SUMMARY line's bytes
    const char* summary;
};

class CharsetFile : public ::testing::TestWithParam<CharsetCase> { };

TEST_P(CharsetFile, SummaryReadsRight)
{
    const CharsetCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cs.ics"));
    QByteArray body = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n" + c.bytes + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // For UTF-16 the body is first decoded as UTF-8. Its UTF-16 units are then written after an FF
    // FE mark, two bytes per unit.
    if (QByteArray(c.what).startsWith("utf-16")) {
        const QString text = QString::fromUtf8(body);
        body = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else if (QByteArray(c.what).startsWith("utf-8 bom")) {
        body.prepend("\xEF\xBB\xBF");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
    f.close();

    TVObjStorage store;
    EXPECT_EQ(store.LoadFromFile(path), TVLoadResult::Ok) << c.what;
    ASSERT_EQ(store.Count(), 1) << c.what;
    auto* cal = dynamic_cast<TVCalendar*>(store.Items(0));
    ASSERT_NE(cal->GetCalEntityByItemIndex(0), nullptr) << c.what;
    EXPECT_EQ(cal->GetCalEntityByItemIndex(0)->VSummary.GetPropertyValue(), QString::fromUtf8(c.summary)) << c.what;
    // After decoding, CHARSET and ENCODING are removed, so the summary has no parameters left.
    EXPECT_TRUE(cal->GetCalEntityByItemIndex(0)->VSummary.PropertyParams().isEmpty()) << c.what;
}

// The first case is Windows-1252: \xFC, \x80 and \x9F must come out as ü, € and Ÿ. In the mixed
// case the value marked UTF-8 is decoded as UTF-8, while the \xFC after it is read as
// Windows-1252.
INSTANTIATE_TEST_SUITE_P(Files, CharsetFile, ::testing::Values(
    CharsetCase{"windows-1252", "SUMMARY:M\xFCller \x80 \x9Ftest", "Müller € Ÿtest"},
    CharsetCase{"utf-8 without mark", "SUMMARY:M\xC3\xBCller \xE2\x82\xAC", "Müller €"},
    CharsetCase{"utf-8 bom", "SUMMARY:M\xC3\xBCller \xC5\x81", "Müller Ł"},
    CharsetCase{"utf-16 little endian", "SUMMARY:M\xC3\xBCller \xC5\x81", "Müller Ł"},
    // a UTF-8 marked value in a UTF-8 file is already right
    CharsetCase{"utf-8 marked, utf-8 file", "SUMMARY;CHARSET=UTF-8:M\xC3\xBCller", "Müller"},
    // a UTF-8 marked value in a file that is otherwise Windows-1252
    CharsetCase{"utf-8 marked, ansi file", "SUMMARY;CHARSET=UTF-8:M\xC3\xBCller \xFC", "Müller ü"},
    // worked example: quoted-printable, UTF-8, soft line break
    CharsetCase{"quoted-printable utf-8",
                "SUMMARY;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Stra=C3=9Fe nach M=C3=BC=\r\nnchen =E2=82=AC",
                "Straße nach München €"},
    CharsetCase{"quoted-printable ansi", "SUMMARY;QUOTED-PRINTABLE:Gr=FC=DFe", "Grüße"},
    // a writer that folds by octets alone may part a character's octets (RFC 5545 3.1)
    CharsetCase{"utf-8 folded inside a character", "SUMMARY:M\xC3\r\n \xBCller \xC5\r\n \x81\xC3\xB3\x64\xC5\xBA",
                "Müller Łódź"},
    CharsetCase{"utf-8 bom folded inside a character", "SUMMARY:M\xC3\r\n \xBCller \xE2\x82\r\n \xAC", "Müller €"}));

// One file content, the result LoadFromFile must report, and the number of calendars the store
// must hold afterwards.
struct ResultCase {
    const char* what;
    QByteArray bytes;
    TVLoadResult result;
    int count;
};

class ReadResult : public ::testing::TestWithParam<ResultCase> { };

TEST_P(ReadResult, TellsWhatTheFileHeld)
{
    const ResultCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.ics"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    TVObjStorage store;
    EXPECT_EQ(store.LoadFromFile(path), c.result) << c.what;
    // LoadResult returns the result of the last load, the same value LoadFromFile returned.
    EXPECT_EQ(store.LoadResult(), c.result) << c.what;
    EXPECT_EQ(store.Count(), c.count) << c.what;
}

const char kWhole[] = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// Empty means nothing but a mark or blank lines. NoCalendar means text without any calendar.
// Truncated means a block was left open, with the part already read kept, except that a cut vCard
// keeps nothing. Binary means a NUL or control characters, and it also yields no calendar.
INSTANTIATE_TEST_SUITE_P(Files, ReadResult, ::testing::Values(
    ResultCase{"whole", kWhole, TVLoadResult::Ok, 1},
    ResultCase{"no line break at the end", "BEGIN:VCALENDAR\nEND:VCALENDAR", TVLoadResult::Ok, 1},
    ResultCase{"mac line ends", "BEGIN:VCALENDAR\rBEGIN:VEVENT\rSUMMARY:A\rEND:VEVENT\rEND:VCALENDAR\r",
               TVLoadResult::Ok, 1},
    ResultCase{"empty", "", TVLoadResult::Empty, 0},
    ResultCase{"byte-order mark only", "\xEF\xBB\xBF", TVLoadResult::Empty, 0},
    ResultCase{"blank lines", "\r\n  \r\n\t\r\n", TVLoadResult::Empty, 0},
    ResultCase{"plain text", "Dienstplan Maerz\r\nLH400 FRA-JFK\r\n", TVLoadResult::NoCalendar, 0},
    ResultCase{"vcard only", "BEGIN:VCARD\r\nN:Muster\r\nEND:VCARD\r\n", TVLoadResult::NoCalendar, 0},
    ResultCase{"cut inside an event",
               "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:A\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMM",
               TVLoadResult::Truncated, 1},
    ResultCase{"cut before the calendar's end", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:A\r\nEND:VEVENT\r\n",
               TVLoadResult::Truncated, 1},
    ResultCase{"event without end, calendar closed",
               "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:A\r\nEND:VCALENDAR\r\n", TVLoadResult::Truncated, 1},
    ResultCase{"cut vcard", "BEGIN:VCARD\r\nN:Muster\r\n", TVLoadResult::Truncated, 0},
    ResultCase{"cut inside a quoted-printable value",
               "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY;QUOTED-PRINTABLE:Gr=FC=", TVLoadResult::Truncated, 1},
    ResultCase{"png", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20), TVLoadResult::Binary, 0},
    ResultCase{"calendar with a NUL", QByteArray("BEGIN:VCALENDAR\r\n\0END:VCALENDAR\r\n", 33),
               TVLoadResult::Binary, 0},
    ResultCase{"control characters", "\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F BEGIN:VCALENDAR",
               TVLoadResult::Binary, 0},
    ResultCase{"utf-16 without a mark", QByteArray("B\0E\0G\0I\0N\0:\0V\0", 14), TVLoadResult::Binary, 0}));

TEST_F(VStorageFile, CutEventKeepsWhatWasRead)
{
    // The second event ends in the middle of a property name, "LOC".
    const QString path = Write(QStringLiteral("cut.ics"),
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:A\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:B\r\nLOC");
    TVObjStorage store;
    EXPECT_EQ(store.LoadFromFile(path), TVLoadResult::Truncated);
    TVCalendar* cal = Calendar(store, 0);
    ASSERT_EQ(cal->Count(), 2);
    // Truncation is marked on the calendar and on the event that was open, not on the first event,
    // which was closed.
    EXPECT_TRUE(cal->IsTruncated());
    EXPECT_FALSE(cal->GetCalEntityByItemIndex(0)->IsTruncated());
    EXPECT_TRUE(cal->GetCalEntityByItemIndex(1)->IsTruncated());
    // What the open event had already read is kept.
    EXPECT_EQ(cal->GetCalEntityByItemIndex(1)->VSummary.GetPropertyValue(), QStringLiteral("B"));
}

TEST_F(VStorageFile, NothingOfOneFileIsLeftWhenTheNextIsRead)
{
    const QString first = Write(QStringLiteral("a.ics"), Crlf(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nEND:VCALENDAR\n"
        "BEGIN:VCALENDAR\nEND:VCALENDAR\n"));
    const QString second = Write(QStringLiteral("b.ics"), Crlf(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:B\nEND:VEVENT\nEND:VCALENDAR\n"));
    const QString text = Write(QStringLiteral("c.txt"), "kein Kalender\r\n");
    const QString binary = Write(QStringLiteral("d.bin"), QByteArray("\0\1\2\3", 4));

    TVObjStorage store;
    // The first file holds two calendars, the second of them empty.
    store.LoadFromFile(first);
    ASSERT_EQ(store.Count(), 2);

    EXPECT_EQ(store.LoadFromFile(second), TVLoadResult::Ok);
    ASSERT_EQ(store.Count(), 1);
    // Each load replaces the previous content, so the new calendar is numbered 0 again.
    EXPECT_EQ(store.Items(0)->ItemIndex(), 0);
    EXPECT_EQ(Event(store, 0, 0)->VSummary.GetPropertyValue(), QStringLiteral("B"));

    EXPECT_EQ(store.LoadFromFile(text), TVLoadResult::NoCalendar);
    // A file without a calendar also empties the store.
    EXPECT_EQ(store.Count(), 0);

    store.LoadFromFile(first);
    EXPECT_EQ(store.LoadFromFile(binary), TVLoadResult::Binary);
    EXPECT_EQ(store.Count(), 0);

    store.LoadFromFile(first);
    // A missing file throws, and the calendars from the earlier load are gone all the same.
    EXPECT_THROW(store.LoadFromFile(m_dir.filePath(QStringLiteral("fehlt.ics"))), EQuarnException);
    EXPECT_EQ(store.Count(), 0);
}

// A value that cannot be converted throws EQuarnConvertError during the load.
TEST_F(VStorageFile, ReadErrorsThrowAndKeepTheObjectsReadBefore)
{
    struct {
        const char* what;
        const char* badLine;
    } cases[] = {
        {"quoted-printable pair that is not hexadecimal", "SUMMARY;ENCODING=QUOTED-PRINTABLE:ab=ZZ"},
        {"fma state that is no integer", "X-FMA-STATE:drei"},
    };
    for (const auto& c : cases) {
        const QString path = Write(QStringLiteral("bad.ics"),
            Crlf("BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nEND:VCALENDAR\n"
                 "BEGIN:VCALENDAR\nBEGIN:VEVENT\n") + c.badLine + Crlf("\nEND:VEVENT\nEND:VCALENDAR\n"));
        TVObjStorage store;
        EXPECT_THROW(store.LoadFromFile(path), EQuarnConvertError) << c.what;
        // The first calendar, read before the error, stays in the store.
        ASSERT_EQ(store.Count(), 1) << c.what;
        EXPECT_EQ(Event(store, 0, 0)->VSummary.GetPropertyValue(), QStringLiteral("A")) << c.what;
    }
}

// The product id read is written again: a calendar that passes through the
// store keeps the PRODID every calendar must have.
TEST_F(VStorageFile, FmaStateIsReadAndWrittenWhenNotThree)
{
    const QString path = Write(QStringLiteral("fma.vcs"), Crlf(
        "BEGIN:VCALENDAR\nVERSION:1.0\nPRODID:-//Test//DE\nBEGIN:VEVENT\nX-FMA-STATE:5\nSUMMARY:A\nEND:VEVENT\n"
        "BEGIN:VEVENT\nX-FMA-STATE:3\nSUMMARY:B\nEND:VEVENT\nEND:VCALENDAR\n"));
    TVObjStorage store;
    store.LoadFromFile(path);
    EXPECT_EQ(Calendar(store, 0)->VProdID, QStringLiteral("-//Test//DE"));
    // X-FMA-STATE is read as an integer: 5 for the first event.
    EXPECT_EQ(Event(store, 0, 0)->VFmaState, 5);
    // The state is written after SUMMARY, and only when it is not 3, so the second event has no
    // X-FMA-STATE line. PRODID follows VERSION.
    EXPECT_EQ(store.GetRaw(), (QStringList{
        "BEGIN:VCALENDAR", "VERSION:1.0", "PRODID:-//Test//DE",
        "BEGIN:VEVENT", "SUMMARY:A", "X-FMA-STATE:5", "END:VEVENT",
        "BEGIN:VEVENT", "SUMMARY:B", "END:VEVENT",
        "END:VCALENDAR"}));
}

}   // namespace
