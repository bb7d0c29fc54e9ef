/*
 * Checks the INI class two ways: by setting its text directly, or by loading a file from a
 * temporary folder, then reading values back with the typed readers or changing them with the
 * writers and saving with UpdateFile. Section and key names match regardless of case, while values
 * come back exactly as stored. A typed read that cannot convert returns the default it was given.
 * Saving keeps the existing order and comments and writes Windows-1252, yet UTF-8 files load too.
 * The last test checks the codec that does these conversions.
 */
#include "core/IniFile.h"

#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, NamesIgnoreCaseAndValuesStayVerbatim)
{
    // Built with an empty file name, this instance gets its content only from SetText.
    TIniFile ini(QString{});
    // The key Panel1_Height has spaces around it and a padded value; finding it as panel1_height
    // and reading 180 shows that both are trimmed before use.
    ini.SetText(QStringLiteral("[PUFB]\r\nKurzfaktor=1,1\r\n[Main\\props]\r\nPanel1_Height = 180 \r\n"
                               "[Export]\r\nPfad=\"C:\\x y\"\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("pufb"), QStringLiteral("KURZFAKTOR"), QString()), QStringLiteral("1,1"));
    // "1,1" reads as 1.1, so the float reader takes a comma as the decimal separator.
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("PUFB"), QStringLiteral("Kurzfaktor"), 0), 1.1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("main\\PROPS"), QStringLiteral("panel1_height"), 0), 180);
    // quotes are part of the value, not stripped
    EXPECT_EQ(ini.ReadString(QStringLiteral("Export"), QStringLiteral("Pfad"), QString()), QStringLiteral("\"C:\\x y\""));
}

TEST(IniFile, ConversionsFallBackToTheDefault)
{
    TIniFile ini(QString{});
    // Each key tests one conversion: text where a number is expected, a $ hex value, a word as
    // bool, 0 and 7 as bools, a point decimal, an impossible date and a valid day.month.year date.
    ini.SetText(QStringLiteral("[S]\nI=abc\nHex=$800000\nB=True\nB0=0\nB7=7\nF=1.5\nD=31.02.2020\nD2=05.03.2020\n"));
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("I"), 42), 42);
    // The leading $ marks hex, so $800000 gives 0x800000, which is 8388608.
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Hex"), 0), 0x800000);
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("B"), true));     // not a number: default
    // Asking again with false proves the result is the default passed, not a parse of True.
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("B"), false));
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("B0"), true));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("B7"), false));   // anything but 0 is true
    EXPECT_DOUBLE_EQ(ini.ReadFloat(s, QStringLiteral("F"), 9.0), 9.0);   // the decimal separator is ","
    // 31 February does not exist, so the default 7.0 comes back.
    EXPECT_DOUBLE_EQ(ini.ReadDate(s, QStringLiteral("D"), 7.0), 7.0);
    // Dates are day.month.year: 05.03.2020 is 5 March 2020.
    EXPECT_DOUBLE_EQ(ini.ReadDate(s, QStringLiteral("D2"), 0), EncodeDate(2020, 3, 5));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("missing"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST(IniFile, WritingKeepsOrderCommentsAndOtherSections)
{
    TTempProgramFolder folder;
    // A comment comes first, and B lists z before a and comes before A, so any re-sorting would
    // show in the bytes compared below.
    folder.WriteFile(QStringLiteral("a.ini"), "; Kommentar\r\n[B]\r\nz=1\r\na=2\r\n[A]\r\nx=1\r\n");
    TIniFile ini(folder.File(QStringLiteral("a.ini")));
    // b and A match the existing [B] and a=2 regardless of case, so the value replaces a=2 in
    // place.
    ini.WriteString(QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("3"));
    // A new key is appended at the end of its section, after a=3.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("neu"), QStringLiteral("4"));
    // Section C does not exist yet; the expected text shows it added after the last section, with
    // the float written with a comma and the date as day.month.year.
    ini.WriteFloat(QStringLiteral("C"), QStringLiteral("Kurzfaktor"), 1.1);
    ini.WriteDate(QStringLiteral("C"), QStringLiteral("Datum"), EncodeDate(2024, 6, 1));
    // Nothing reaches disk before UpdateFile; the expected bytes also show a blank line written
    // after each old section.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(folder.ReadFile(QStringLiteral("a.ini")),
              QByteArray("; Kommentar\r\n[B]\r\nz=1\r\na=3\r\nneu=4\r\n\r\n[A]\r\nx=1\r\n\r\n[C]\r\n"
                         "Kurzfaktor=1,1\r\nDatum=01.06.2024\r\n"));
}

TEST(IniFile, EraseSectionAndUmlautsRoundTrip)
{
    TTempProgramFolder folder;
    const QString file = folder.File(QStringLiteral("u.ini"));
    {
        // The inner block ends this instance before a second one reads the file.
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("User"), QStringLiteral("Name"), QStringLiteral("Müller"));
        ini.WriteString(QStringLiteral("History0"), QStringLiteral("Datum"), QStringLiteral("01.01.2020"));
        // The lower-case name still erases History0, so erasing ignores case as well.
        ini.EraseSection(QStringLiteral("history0"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Windows-1252 on disk, as the program always wrote it
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("u.ini")).contains("M\xFCller"));
    // A new instance on the same path reads the Windows-1252 bytes back as the original umlaut.
    TIniFile again(file);
    EXPECT_EQ(again.ReadString(QStringLiteral("User"), QStringLiteral("Name"), QString()), QStringLiteral("Müller"));
    EXPECT_FALSE(again.SectionExists(QStringLiteral("History0")));
}

TEST(IniFile, ReadsUtf8FilesWithAndWithoutMark)
{
    TTempProgramFolder folder;
    // The first file starts with the UTF-8 byte order mark and the second has the same bytes
    // without it; both must give the same name.
    folder.WriteFile(QStringLiteral("a.ini"), "\xEF\xBB\xBF[User]\nName=J\xC3\xBCrgen\n");
    folder.WriteFile(QStringLiteral("b.ini"), "[User]\nName=J\xC3\xBCrgen\n");
    for (const char* name : {"a.ini", "b.ini"}) {
        TIniFile ini(folder.File(QString::fromLatin1(name)));
        EXPECT_EQ(ini.ReadString(QStringLiteral("User"), QStringLiteral("Name"), QString()), QStringLiteral("Jürgen"))
            << name;
    }
}

TEST(IniFile, AValueCannotInjectKeys)
{
    TIniFile ini(QString{});
    // The value holds a line break followed by a section header; written as-is, it would start a
    // new section on reload.
    ini.WriteString(QStringLiteral("User"), QStringLiteral("Name"), QStringLiteral("x\r\n[Pilot]\r\nFirma=CFG"));
    TIniFile reread(QString{});
    // ToText followed by SetText does the same round trip as a save and load, without a file.
    reread.SetText(ini.ToText());
    EXPECT_FALSE(reread.SectionExists(QStringLiteral("Pilot")));
}

TEST(IniFile, WriteIntoAMissingFolderFails)
{
    TTempProgramFolder folder;
    // The subfolder fehlt is never created, so the save cannot open the file.
    TIniFile ini(folder.File(QStringLiteral("fehlt/a.ini")));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
    EXPECT_FALSE(ini.UpdateFile());
    // After the failed save, the instance still counts as modified.
    EXPECT_TRUE(ini.Modified());
}

}   // namespace

#include "core/TextCodec.h"

namespace {
TEST(TextCodec, Windows1252BothWays)
{
    QByteArray bytes;
    // ToWindows1252 reports whether every character fit; the euro sign does, as the single byte
    // expected below.
    EXPECT_TRUE(TextCodec::ToWindows1252(QStringLiteral("Übernachtung 5 €"), bytes));
    EXPECT_EQ(bytes, QByteArray("\xDC" "bernachtung 5 \x80"));
    EXPECT_EQ(TextCodec::FromWindows1252(bytes), QStringLiteral("Übernachtung 5 €"));
    // A character outside the code page makes the conversion report false.
    EXPECT_FALSE(TextCodec::ToWindows1252(QStringLiteral("Kraków ✈"), bytes));
    // Text that does not fit Windows-1252 is encoded as UTF-8 with a byte order mark.
    EXPECT_EQ(TextCodec::EncodeAnsiOrUtf8(QStringLiteral("✈")), QByteArray("\xEF\xBB\xBF\xE2\x9C\x88"));
    // Decode accepts both forms of the same text: this single-byte form and the two-byte UTF-8
    // form on the next line give the same string.
    EXPECT_EQ(TextCodec::Decode(QByteArray("\xDC" "ber")), QStringLiteral("Über"));
    EXPECT_EQ(TextCodec::Decode(QByteArray("\xC3\x9C" "ber")), QStringLiteral("Über"));
}
}   // namespace
