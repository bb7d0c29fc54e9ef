// The calendar entities: typed property values read and written, the order
// of an event's lines, the calendar's own lines, and the hop from a stored
// calendar to a fresh one by way of its text that the roster import makes.
#include "core/DateTime.h"
#include "core/QuarnException.h"
#include "import/VCalendar.h"
#include "import/VObjStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the date-time table: the raw property line, whether it must parse as set, the
// expected day-number value with the day fraction as time, the expected UTC flag, and the text the
// property writes back.
struct DateTimeCase {
    const char* line;
    bool isSet;
    TDateTime value;
    bool isUtc;
    const char* written;   // Text when set
};

class CalDateTime : public ::testing::TestWithParam<DateTimeCase> { };

// Each case goes through the property's own reader and writer, so a case checks both directions at
// once. For unset cases only IsSet is compared, and value, flag and text are not looked at.
TEST_P(CalDateTime, ReadsAndWritesBack)
{
    const DateTimeCase& c = GetParam();
    // A null owner is enough here: the property is built on its own, and its type fixes the name
    // DTSTART that GetText writes in front of the value.
    TVCalDateTime p(nullptr, VCalEntPropertyType::tprDtStart);
    p.SetText(QString::fromUtf8(c.line));
    EXPECT_EQ(p.IsSet(), c.isSet) << c.line;
    if (!c.isSet)
        return;
    // Both sides are turned into milliseconds before comparing, so day fractions such as 8.5 / 24
    // compare without floating-point noise. For example 08:30 is 30 600 000 ms into the day.
    EXPECT_EQ(DateTimeToMSecs(p.DateTime()), DateTimeToMSecs(c.value)) << c.line;
    EXPECT_EQ(p.IsUtc(), c.isUtc) << c.line;
    // The written form shows how the text is normalised: property and parameter names in capitals,
    // a lower-case z becoming Z, and a bare date written with T000000 unless VALUE=DATE is
    // present.
    EXPECT_EQ(p.GetText(), QString::fromUtf8(c.written)) << c.line;
}

// Times are added as day fractions. For example k15Mar + 8.5 / 24 is 15.03.2024 08:30, and k15Mar
// + 86399.0 / 86400 is 23:59:59, one second before the next day.
const TDateTime k15Mar = 45366;   // 15.03.2024

// In the cases, 45351.5 is k15Mar minus 15 days, which is 29.02.2024, plus half a day, which is
// 12:00. It shows that a leap day is accepted in 2024, while 20230229 is rejected. Hour 25 and
// minute 60 make the property unset. A time that is not six digits, such as "08:30", falls back to
// midnight.
INSTANTIATE_TEST_SUITE_P(Values, CalDateTime, ::testing::Values(
    // a date alone is midnight of that date, not UTC
    DateTimeCase{"DTSTART:20240315", true, k15Mar, false, "DTSTART:20240315T000000"},
    // with VALUE=DATE it is written back as the date alone
    DateTimeCase{"DTSTART;VALUE=DATE:20240315", true, k15Mar, false, "DTSTART;VALUE=DATE:20240315"},
    DateTimeCase{"dtstart;value=date:20240315", true, k15Mar, false, "DTSTART;VALUE=DATE:20240315"},
    // a final Z is UTC and is written again
    DateTimeCase{"DTSTART:20240315T083000Z", true, k15Mar + 8.5 / 24, true, "DTSTART:20240315T083000Z"},
    DateTimeCase{"DTSTART:20240315T083000z", true, k15Mar + 8.5 / 24, true, "DTSTART:20240315T083000Z"},
    DateTimeCase{"DTSTART:20240315T235959", true, k15Mar + 86399.0 / 86400, false, "DTSTART:20240315T235959"},
    // a zone identifier stays a parameter and changes nothing
    DateTimeCase{"DTSTART;TZID=Europe/Berlin:20240315T083000", true, k15Mar + 8.5 / 24, false,
                 "DTSTART;TZID=EUROPE/BERLIN:20240315T083000"},
    // quoted identifiers with blanks and ":" are read and written whole
    DateTimeCase{R"~(DTSTART;TZID="Eastern Time (US & Canada)":20240315T083000)~", true, k15Mar + 8.5 / 24, false,
                 R"~(DTSTART;TZID="Eastern Time (US & Canada)":20240315T083000)~"},
    DateTimeCase{R"~(DTSTART;TZID="(GMT+01:00) Berlin":20240315T083000)~", true, k15Mar + 8.5 / 24, false,
                 R"~(DTSTART;TZID="(GMT+01:00) Berlin":20240315T083000)~"},
    DateTimeCase{R"~(DTSTART;VALUE=DATE;TZID="(GMT+01:00) Berlin":20240315)~", true, k15Mar, false,
                 R"~(DTSTART;VALUE=DATE;TZID="(GMT+01:00) Berlin":20240315)~"},
    // a time that is no number is midnight
    DateTimeCase{"DTSTART:20240315T08:30", true, k15Mar, false, "DTSTART:20240315T000000"},
    DateTimeCase{"DTSTART:20240229T120000", true, 45351.5, false, "DTSTART:20240229T120000"},
    // not set: a date that is no number, an impossible date or time, nothing
    DateTimeCase{"DTSTART:2024-03-15", false, 0, false, ""},
    DateTimeCase{"DTSTART:X0240315T083000Z", false, 0, false, ""},
    DateTimeCase{"DTSTART:20230229", false, 0, false, ""},
    DateTimeCase{"DTSTART:20241301T000000", false, 0, false, ""},
    DateTimeCase{"DTSTART:20240315T250000", false, 0, false, ""},
    DateTimeCase{"DTSTART:20240315T086000", false, 0, false, ""},
    DateTimeCase{"DTSTART:", false, 0, false, ""}));

// Fixes the clock for as long as the guard lives and resets it on destruction, so a failed
// expectation cannot leave a fixed time behind for later tests.
class ClockGuard {
public:
    explicit ClockGuard(TDateTime now) { Clock::SetFixed(now); }
    ~ClockGuard() { Clock::Reset(); }
};

// The bias is in minutes and is taken from the clock when the property is constructed. It is -60
// in winter and -120 in summer, so local time equals UTC minus the bias.
TEST(CalDateTime, BiasFollowsCentralEuropeanTimeAtCreation)
{
    struct {
        TDateTime now;
        int bias;
    } cases[] = {
        {EncodeDate(2024, 1, 15) + 0.5, -60},
        {EncodeDate(2024, 7, 15) + 0.5, -120},
    };
    for (const auto& c : cases) {
        // The guard must be in scope before the property is built, because the bias is read at
        // construction. A property built after the guard is gone would use the real clock.
        ClockGuard clock(c.now);
        TVCalDateTime p(nullptr, VCalEntPropertyType::tprDtStart);
        EXPECT_EQ(p.Bias(), c.bias);
    }

    // Built outside the loop with the real clock, so SetBias pins the bias. The conversions that
    // follow do not depend on the date the test runs.
    TVCalDateTime p(nullptr, VCalEntPropertyType::tprDtStart);
    p.SetBias(-60);
    p.SetText(QStringLiteral("DTSTART:20240315T083000Z"));
    EXPECT_EQ(DateTimeToMSecs(p.GetUtc()), DateTimeToMSecs(k15Mar + 8.5 / 24));
    // Worked example: 08:30Z with a bias of -60 is 08:30 + 60 minutes, which is 09:30 local, that
    // is k15Mar + 9.5 / 24.
    EXPECT_EQ(DateTimeToMSecs(p.GetLocal()), DateTimeToMSecs(k15Mar + 9.5 / 24));
    p.UtcToLocal();
    EXPECT_FALSE(p.IsUtc());
    // After UtcToLocal the stored value itself moves to 09:30 and the Z is dropped. LocalToUtc
    // then moves it back by the same bias.
    EXPECT_EQ(p.GetText(), QStringLiteral("DTSTART:20240315T093000"));
    p.LocalToUtc();
    EXPECT_EQ(p.GetText(), QStringLiteral("DTSTART:20240315T083000Z"));
    // AsString gives the local value as a day number with a comma as decimal separator and ten
    // decimals: 45366 + 9.5 / 24 = 45366.3958333333. It does this even though the property is UTC
    // at this point.
    EXPECT_EQ(p.AsString(), QStringLiteral("45366,3958333333"));
    p.SetAsString(QStringLiteral("45366,5"));
    // SetAsString reads its number as local time: 45366,5 is 12:00 local, and with a bias of -60
    // that is 11:00 UTC. The property stays UTC, so Z is written.
    EXPECT_EQ(p.GetText(), QStringLiteral("DTSTART:20240315T110000Z"));
}

// STATUS and CLASS accept only their known words, in any case, and write them in capitals.
// X-ALERTED reads yes, on, true and any non-zero number as 1, and no, off, false and 0 as 0.
TEST(CalStatusClassBoolean, ValuesReadAndWritten)
{
    struct {
        const char* line;
        const char* written;   // empty: not set
    } cases[] = {
        {"STATUS:NEEDS ACTION", "STATUS:NEEDS ACTION"},
        {"STATUS:confirmed", "STATUS:CONFIRMED"},
        {"STATUS:UNKNOWN", ""},
        {"STATUS:WHATEVER", ""},
        {"STATUS:", ""},
        {"CLASS:private", "CLASS:PRIVATE"},
        {"CLASS:CONFIDENTIAL", "CLASS:CONFIDENTIAL"},
        {"CLASS:SECRET", ""},
        {"X-ALERTED:yes", "X-ALERTED:1"},
        {"X-ALERTED:On", "X-ALERTED:1"},
        {"X-ALERTED:TRUE", "X-ALERTED:1"},
        {"X-ALERTED:no", "X-ALERTED:0"},
        {"X-ALERTED:off", "X-ALERTED:0"},
        {"X-ALERTED:false", "X-ALERTED:0"},
        {"X-ALERTED:7", "X-ALERTED:1"},
        {"X-ALERTED:0", "X-ALERTED:0"},
        {"X-ALERTED:vielleicht", ""},
        {"X-ALERTED:", ""},
    };
    for (const auto& c : cases) {
        TVCalEntity e;
        // The property line is wrapped in a VEVENT block because SetRaw reads a whole entity, not
        // a single property.
        e.SetRaw({QStringLiteral("BEGIN:VEVENT"), QString::fromUtf8(c.line), QStringLiteral("END:VEVENT")});
        const QStringList raw = e.GetRaw();
        const QString expected = QString::fromUtf8(c.written);
        // A value that is not understood leaves the property unset, and an unset property is not
        // written at all. Only the BEGIN and END lines remain, which is why the size is 2.
        if (expected.isEmpty())
            EXPECT_EQ(raw.size(), 2) << c.line;
        else
            EXPECT_EQ(raw, (QStringList{QStringLiteral("BEGIN:VEVENT"), expected, QStringLiteral("END:VEVENT")}))
                << c.line;
    }
}

// One RRULE case: the value after "RRULE:", whether it must parse, the expected kind, the value
// written back and the human-readable description.
struct RecurrenceCase {
    const char* value;
    bool isSet;
    TVCalReccurenceType kind;
    const char* written;
    const char* description;
};

class Recurrence : public ::testing::TestWithParam<RecurrenceCase> { };

TEST_P(Recurrence, ReadsBasicForm)
{
    const RecurrenceCase& c = GetParam();
    // A recurrence also needs no owner to be read and written on its own.
    TVCalReccurence r(nullptr);
    r.SetText(QStringLiteral("RRULE:") + QString::fromUtf8(c.value));
    EXPECT_EQ(r.IsSet(), c.isSet) << c.value;
    EXPECT_EQ(r.Reccurence(), c.kind) << c.value;
    // GetPropertyValue is the rule without its name. Weekdays are written in week order, so "W1 FR
    // MO #0" comes back as "W1 MO FR #0".
    EXPECT_EQ(r.GetPropertyValue(), QString::fromUtf8(c.written)) << c.value;
    // The description lists the weekdays or the day or month number. An end date is appended as ",
    // ends on" in dd.mm.yyyy form, and there is no end text when the rule has no end.
    EXPECT_EQ(r.Description(), QString::fromUtf8(c.description)) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Rules, Recurrence, ::testing::Values(
    RecurrenceCase{"D1 #0", true, TVCalReccurenceType::rrDaily, "D1 #0", "Daily"},
    RecurrenceCase{"W1 FR MO #0", true, TVCalReccurenceType::rrWeekly, "W1 MO FR #0", "Weekly on MO FR"},
    RecurrenceCase{"W1 SA 20241231T000000", true, TVCalReccurenceType::rrWeekly, "W1 SA 20241231T000000",
                   "Weekly on SA, ends on 31.12.2024"},
    RecurrenceCase{"MD1 15 #0", true, TVCalReccurenceType::rrMonthly, "MD1 15 #0", "Monthly on day 15"},
    RecurrenceCase{"YM1 6 20301231T235900Z", true, TVCalReccurenceType::rrYearly, "YM1 6 20301231T235900Z",
                   "Yearly on month 6, ends on 31.12.2030"},
    // 01.01.4501 stands for no end
    RecurrenceCase{"D1 45010101T000000", true, TVCalReccurenceType::rrDaily, "D1 #0", "Daily"},
    // forms this model does not read
    RecurrenceCase{"FREQ=WEEKLY;BYDAY=MO", false, TVCalReccurenceType::rrNone, "", ""},
    RecurrenceCase{"", false, TVCalReccurenceType::rrNone, "", ""}));

// NoEndDate is 01.01.4501. Setting it as the end date leaves the end unset, so such a rule is
// written with "#0", like one that never had an end.
TEST(Recurrence, EndDateOfNoEndStaysUnset)
{
    TVCalReccurence r(nullptr);
    EXPECT_EQ(TVCalReccurence::NoEndDate, EncodeDate(4501, 1, 1));
    r.SetReccurence(TVCalReccurenceType::rrDaily);
    r.SetEndDate(TVCalReccurence::NoEndDate);
    EXPECT_FALSE(r.EndDate().IsSet());
    r.SetEndDate(EncodeDate(2025, 1, 31));
    // A real end date is written as a date-time at midnight without Z: 31.01.2025 becomes
    // 20250131T000000.
    EXPECT_EQ(r.GetText(), QStringLiteral("RRULE:D1 20250131T000000"));
}

// The input lists the properties in roughly reverse order. GetRaw writes them in the entity's own
// fixed order, whatever order they were read in.
TEST(CalEntity, WritesItsPropertiesInFixedOrderWithTheirParameters)
{
    TVCalEntity e;
    e.SetRaw({
        "BEGIN:VEVENT",
        "RRULE:D1 #0",
        "UID:abc-1",
        "DTSTAMP:20240301T000000Z",
        "X-ALERTED:yes",
        "X-IRMC-LUID:0042",
        "CLASS:PUBLIC",
        "STATUS:TENTATIVE",
        "PRIORITY:2",
        "CATEGORIES:DP-FLT",
        "AALARM:20240317T070000",
        "COMPLETED:20240318T000000",
        "DESCRIPTION;LANGUAGE=de:Cockpit: CP Muster",
        "LOCATION:FRA",
        "SUMMARY:LH400: FRA-JFK",
        "DTEND:20240317T164500Z",
        "DTSTART;TZID=Europe/Berlin:20240317T103000",
        "DCREATED:20240101T000000",
        "DUE:20240401T000000",
        "LAST-MODIFIED:20240102T000000",
        "X-UNBEKANNT:wird nicht gelesen",
        "ATTENDEE:mailto:crew@example.invalid",
        "END:VEVENT",
    });
    // The entity type comes from the BEGIN line, here VEVENT.
    EXPECT_EQ(e.VType().EntityType(), TVType::tenVEvent);
    // neither read nor written
    EXPECT_FALSE(e.VDCreated.IsSet());
    EXPECT_FALSE(e.VDue.IsSet());
    EXPECT_FALSE(e.VLastModified.IsSet());
    // ATTENDEE and the unknown X-UNBEKANNT line are dropped, so neither appears in the written
    // lines below.
    EXPECT_TRUE(e.VAttendee.isEmpty());
    // Parameters keep their place on their property but are written in capitals, including the
    // TZID value Europe/Berlin and the LANGUAGE value de. X-ALERTED:yes is written as 1, and a
    // colon inside a value such as "LH400: FRA-JFK" is kept.
    EXPECT_EQ(e.GetRaw(), (QStringList{
        "BEGIN:VEVENT",
        "DTSTART;TZID=EUROPE/BERLIN:20240317T103000",
        "DTEND:20240317T164500Z",
        "SUMMARY:LH400: FRA-JFK",
        "LOCATION:FRA",
        "DESCRIPTION;LANGUAGE=DE:Cockpit: CP Muster",
        "COMPLETED:20240318T000000",
        "AALARM:20240317T070000",
        "CATEGORIES:DP-FLT",
        "PRIORITY:2",
        "STATUS:TENTATIVE",
        "CLASS:PUBLIC",
        "X-IRMC-LUID:0042",
        "X-ALERTED:1",
        "DTSTAMP:20240301T000000Z",
        "UID:abc-1",
        "RRULE:D1 #0",
        "END:VEVENT",
    }));

    // reading again replaces everything
    e.SetRaw({"BEGIN:VTODO", "SUMMARY:neu", "END:VTODO"});
    // The second SetRaw first clears everything the first one read: the type becomes VTODO, and
    // DTSTART from the VEVENT is gone.
    EXPECT_EQ(e.GetRaw(), (QStringList{"BEGIN:VTODO", "SUMMARY:neu", "END:VTODO"}));
    EXPECT_FALSE(e.VDtStart.IsSet());
}

TEST(CalEntity, StartThatIsNoDateIsUnsetButTheEventIsRead)
{
    TVCalendar cal;
    // "heute" is not a date, so DTSTART is left unset. The event itself is still read and counted.
    cal.SetRaw({"BEGIN:VCALENDAR", "BEGIN:VEVENT", "DTSTART:heute", "SUMMARY:OFF", "END:VEVENT", "END:VCALENDAR"});
    ASSERT_EQ(cal.Count(), 1);
    TVCalEntity* e = cal.GetCalEntityByItemIndex(0);
    EXPECT_FALSE(e->VDtStart.IsSet());
    EXPECT_EQ(e->VSummary.GetPropertyValue(), QStringLiteral("OFF"));
}

TEST(CalEntity, QuotedPrintableUtf8SummaryLosesBothParameters)
{
    TVCalEntity e;
    // The summary spans two raw lines. The trailing "=" is a quoted-printable soft line break, so
    // "nchen" is joined to "M=C3=BC" before the UTF-8 bytes are decoded.
    e.SetRaw({"BEGIN:VEVENT", "SUMMARY;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Flug nach M=C3=BC=", "nchen",
              "END:VEVENT"});
    EXPECT_EQ(e.VSummary.GetPropertyValue(), QStringLiteral("Flug nach München"));
    // After decoding, both ENCODING and CHARSET are removed. The value is then written as plain
    // text, and a later write does not encode it a second time.
    EXPECT_TRUE(e.VSummary.PropertyParams().isEmpty());
    EXPECT_EQ(e.VSummary.GetText(), QStringLiteral("SUMMARY:Flug nach München"));
}

// A calendar file must name its product (RFC 5545 3.6): PRODID is written when set.
TEST(Calendar, WritesVersionProdIdMethodAndEvents)
{
    struct {
        const char* version;
        const char* prodid;
        const char* method;
        QStringList lines;
    } cases[] = {
        {"", "", "", {"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "SUMMARY:A", "END:VEVENT", "END:VCALENDAR"}},
        {"2.0", "-//Quarnlog//Test//DE", "PUBLISH",
         {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quarnlog//Test//DE", "METHOD:PUBLISH", "BEGIN:VEVENT",
          "SUMMARY:A", "END:VEVENT", "END:VCALENDAR"}},
    };
    // Each case builds a new calendar with one event whose only property is the summary.
    for (const auto& c : cases) {
        TVCalendar cal;
        // An empty version is written as VERSION:1.0. Empty PRODID and METHOD lines are left out.
        // When set, they follow VERSION in the order PRODID, METHOD, before the events.
        cal.VVersion = QString::fromUtf8(c.version);
        cal.VMethode = QString::fromUtf8(c.method);
        cal.VProdID = QString::fromUtf8(c.prodid);
        // Add takes the entity's ownership through the unique_ptr and returns a pointer to the
        // stored item, which is cast back to an entity so it can be filled in place.
        auto* e = static_cast<TVCalEntity*>(cal.Add(std::make_unique<TVCalEntity>(TVType::tenVEvent)));
        e->VSummary.SetPropertyValue(QStringLiteral("A"));
        EXPECT_EQ(cal.GetRaw(), c.lines);
    }
}

TEST(Calendar, FindsEntitiesByNumberAndLuid)
{
    TVCalendar cal;
    // The VJOURNAL block is not read as an entity. The lower-case vtodo block is read, so two
    // entities result, numbered 0 and 1.
    cal.SetRaw({"BEGIN:VCALENDAR",
                "BEGIN:VEVENT", "X-IRMC-LUID:a1", "SUMMARY:first", "END:VEVENT",
                "BEGIN:VJOURNAL", "SUMMARY:skipped", "END:VJOURNAL",
                "BEGIN:vtodo", "X-IRMC-LUID:B2", "SUMMARY:second", "END:vtodo",
                "END:VCALENDAR"});
    ASSERT_EQ(cal.Count(), 2);
    EXPECT_FALSE(cal.IsTruncated());
    EXPECT_EQ(cal.GetCalEntityByItemIndex(1)->VSummary.GetPropertyValue(), QStringLiteral("second"));
    EXPECT_EQ(cal.GetCalEntityByItemIndex(1)->VType().EntityType(), TVType::tenVTodo);
    // An index past the last entity gives nullptr rather than failing.
    EXPECT_EQ(cal.GetCalEntityByItemIndex(2), nullptr);
    EXPECT_EQ(cal.GetCalEntityByLuid(QStringLiteral("B2")), cal.GetCalEntityByItemIndex(1));
    // LUID lookup compares exactly: "B2" finds the to-do, and "b2" finds nothing.
    EXPECT_EQ(cal.GetCalEntityByLuid(QStringLiteral("b2")), nullptr);
    // Each read entity gets the calendar as its owner.
    EXPECT_EQ(cal.GetCalEntityByItemIndex(0)->Owner(), &cal);
}

// The roster import reads a file into a store and then fills its own calendar
// from the stored one's text: nothing the events said may get lost on the way.
TEST(Calendar, StoredCalendarCopiedByItsTextKeepsEveryValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roster.vcs"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A vCalendar 1.0 roster with CRLF line ends. The first event has a quoted-printable UTF-8
    // description spread over two physical lines. The second is an all-day event whose description
    // holds backslash escapes.
    f.write(QByteArray(
        "BEGIN:VCALENDAR\r\n"
        "VERSION:1.0\r\n"
        "PRODID:-//Crew Portal//DE\r\n"
        "BEGIN:VEVENT\r\n"
        "DTSTART:20240317T083000Z\r\n"
        "DTEND:20240317T164500Z\r\n"
        "SUMMARY:* LH400: FRA - JFK\r\n"
        "CATEGORIES:DP-FLT\r\n"
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Cockpit: CP M=C3=BCller, Hans (12345)=0D=0A=\r\n"
        "Cabin: PU Sch=C3=A4fer, J=C3=B6rg (C6789)=0D=0A\r\n"
        "LOCATION:FRA\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "DTSTART;VALUE=DATE:20240318\r\n"
        "DTEND;VALUE=DATE:20240319\r\n"
        "SUMMARY:OFF\r\n"
        "DESCRIPTION:Hotel: Lexington\\nTel. +1 212\\, Zimmer 5\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n"));
    f.close();

    TVObjStorage store;
    // The whole file is one VCALENDAR block, so the store holds exactly one object.
    ASSERT_EQ(store.LoadFromFile(path), TVLoadResult::Ok);
    ASSERT_EQ(store.Count(), 1);
    TVCalendar calendar;
    // This is the text hop: the stored calendar's lines are written out by GetRaw and read again
    // by a separate calendar's SetRaw. Anything GetRaw fails to write would be lost here.
    calendar.SetRaw(store.Items(0)->GetRaw());
    EXPECT_FALSE(calendar.IsTruncated());
    ASSERT_EQ(calendar.Count(), 2);

    TVCalEntity* flight = calendar.GetCalEntityByItemIndex(0);
    EXPECT_EQ(flight->VSummary.GetPropertyValue(), QStringLiteral("* LH400: FRA - JFK"));
    // =0D=0A decodes to CR LF inside the value. The soft break at the end of the first physical
    // line joins "Cabin" to it without adding a character.
    EXPECT_EQ(flight->VDescription.GetPropertyValue(),
              QStringLiteral("Cockpit: CP Müller, Hans (12345)\r\nCabin: PU Schäfer, Jörg (C6789)\r\n"));
    EXPECT_TRUE(flight->VDtStart.IsUtc());
    EXPECT_EQ(DateTimeToMSecs(flight->VDtStart.DateTime()), DateTimeToMSecs(EncodeDate(2024, 3, 17) + 8.5 / 24));
    EXPECT_EQ(flight->VLocation.GetPropertyValue(), QStringLiteral("FRA"));
    EXPECT_EQ(flight->VCategories.GetPropertyValue(), QStringLiteral("DP-FLT"));

    TVCalEntity* off = calendar.GetCalEntityByItemIndex(1);
    // VALUE=DATE survives the hop, so the start is still written as the date alone.
    EXPECT_EQ(off->VDtStart.GetText(), QStringLiteral("DTSTART;VALUE=DATE:20240318"));
    EXPECT_FALSE(off->VDtStart.IsUtc());
    // Backslash escapes in DESCRIPTION are kept as two characters. A backslash followed by n stays
    // backslash-n rather than becoming a line break.
    EXPECT_EQ(off->VDescription.GetPropertyValue(), QStringLiteral(R"(Hotel: Lexington\nTel. +1 212\, Zimmer 5)"));
}

// Calendars of other programs name their zones in quotes. The roster import
// takes the times without "Z" as local times; it must find them, and a
// calendar written again must hold them as other programs read them.
TEST(Calendar, StartAndEndInQuotedZonesSurviveTheTextCopyAndAWrittenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zones.ics"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The DTSTART line is folded in the middle of its date value. The continuation " 610T080000"
    // has to be unfolded before the date can be read.
    f.write(QByteArray(
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "BEGIN:VEVENT\r\n"
        "DTSTART;TZID=\"(GMT+01:00) Amsterdam, Berlin, Bern, Rom, Stockholm, Wien\":20240\r\n"
        " 610T080000\r\n"
        "DTEND;TZID=\"Eastern Time (US & Canada)\":20240610T163000\r\n"
        "SUMMARY:LH400\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n"));
    f.close();
    const QString berlin = QStringLiteral("(GMT+01:00) Amsterdam, Berlin, Bern, Rom, Stockholm, Wien");
    const QString eastern = QStringLiteral("Eastern Time (US & Canada)");
    const TDateTime start = EncodeDate(2024, 6, 10) + 8.0 / 24;
    const TDateTime end = EncodeDate(2024, 6, 10) + 16.5 / 24;

    // The same checks are applied twice: to the calendar copied by its text, and to the calendar
    // read back from the written file.
    auto expectTimes = [&](const TVCalEntity* e) {
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->VDtStart.IsSet());
        EXPECT_FALSE(e->VDtStart.IsUtc());
        EXPECT_EQ(DateTimeToMSecs(e->VDtStart.DateTime()), DateTimeToMSecs(start));
        // ParamValue gives the zone identifier without its quotes. Commas, blanks and the colon
        // inside it stay part of the value.
        EXPECT_EQ(e->VDtStart.ParamValue(QStringLiteral("TZID")), berlin);
        EXPECT_TRUE(e->VDtEnd.IsSet());
        EXPECT_EQ(DateTimeToMSecs(e->VDtEnd.DateTime()), DateTimeToMSecs(end));
        EXPECT_EQ(e->VDtEnd.ParamValue(QStringLiteral("TZID")), eastern);
    };

    TVObjStorage store;
    ASSERT_EQ(store.LoadFromFile(path), TVLoadResult::Ok);
    TVCalendar calendar;
    calendar.SetRaw(store.Items(0)->GetRaw());
    ASSERT_EQ(calendar.Count(), 1);
    expectTimes(calendar.GetCalEntityByItemIndex(0));

    const QString written = dir.filePath(QStringLiteral("written.ics"));
    // The store writes its own calendar object, not the copy made by SetRaw.
    store.SaveToFile(written);
    QFile w(written);
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    // Reading as Latin-1 is enough because every byte in this file is ASCII. The long DTSTART line
    // is folded when written, so it is unfolded before searching.
    const QStringList lines = TVObjStorage::UnfoldTextLines(QString::fromLatin1(w.readAll()).split(QStringLiteral("\r\n")));
    // The written identifiers are back in quotes and the times carry no Z, so the file keeps them
    // as local times in the named zones.
    EXPECT_TRUE(lines.contains(QStringLiteral("DTSTART;TZID=\"%1\":20240610T080000").arg(berlin)));
    EXPECT_TRUE(lines.contains(QStringLiteral("DTEND;TZID=\"%1\":20240610T163000").arg(eastern)));

    TVObjStorage again;
    ASSERT_EQ(again.LoadFromFile(written), TVLoadResult::Ok);
    // The store hands out its items as a base type. The cast relies on the only item being a
    // calendar.
    expectTimes(static_cast<TVCalendar*>(again.Items(0))->GetCalEntityByItemIndex(0));
}

}   // namespace
