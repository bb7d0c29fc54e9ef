/*
 * Checks LadeEinstellungen and SpeicherEinstellungen against Zodavi.ini in a temporary program
 * folder: defaults on first start, how stored values are parsed and corrected, how [HistoryN]
 * sections build the profile history, what a save writes and whether it reads back, and how an
 * unwritable file is reported. The fixture points the program paths at the folder with InitPaths
 * and resets the global settings, profile history and profile status before and after each test.
 * Dates written or defaulted come from the folder's fixed "now".
 */
#include "core/Einstellungsdatei.h"

#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/IniFile.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class EinstellungsdateiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InitPaths must succeed first: Zodavi.ini and default paths such as export/ resolve under
        // folder.Path().
        ASSERT_TRUE(InitPaths(folder.Path()));
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    void TearDown() override
    {
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
        Einstellungen() = TEinstellungen{};
    }
    // Reads the file as Latin-1, keeping its CRLF line ends, so the tests can match exact
    // fragments.
    QString Settings() const { return QString::fromLatin1(folder.ReadFile(QStringLiteral("Zodavi.ini"))); }

    TTempProgramFolder folder;   // "now" is 15.06.2024 12:00
};

TEST_F(EinstellungsdateiTest, FirstStartYieldsEveryDefault)
{
    // Set before loading to show that loading without a file replaces them with defaults.
    ProfilStatus().AktMuster = QStringLiteral("XXX");
    Einstellungen().Online.Via = 1;
    Einstellungen().Farben.Sim = 1;
    ASSERT_TRUE(LadeEinstellungen());
    const TEinstellungen& s = Einstellungen();
    EXPECT_EQ(AktMuster(), QStringLiteral("A320"));
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
    EXPECT_EQ(AktHomebase(), QStringLiteral("FRA"));
    EXPECT_EQ(AktFirma(), QStringLiteral("LH"));
    EXPECT_DOUBLE_EQ(AktKurzfaktor(), 1.1);
    EXPECT_EQ(s.Online.Via, 4);
    const TDateTime heute = EncodeDate(2024, 6, 15);
    // Both dates default to today.
    EXPECT_DOUBLE_EQ(s.Speichern.Datum, heute);
    EXPECT_DOUBLE_EQ(s.Start.NextCheckUpdate, heute);
    const int farben[] = {s.Farben.Sim, s.Farben.Urlaub, s.Farben.Teilzeit, s.Farben.EM, s.Farben.DP,
                          s.Farben.SB, s.Farben.OFF, s.Farben.MED, s.Farben.Krank, s.Farben.UBUrlaub,
                          s.Farben.Sonstiges, s.Farben.Einsatz, s.Farben.Layover};
    // Expected colours in the same order as farben; the index in the failure message names the one
    // that differs.
    const int erwartet[] = {0x800000, 0xFF0000, 0xFF0000, 255, 32896, 39423, 12632256, 255, 255, 0xFFFF, 32896, 0x808000, 0x800000};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(farben[i], erwartet[i]) << i;
    EXPECT_TRUE(s.Einstell.Startbild);
    EXPECT_TRUE(s.Anzeige.Bemerkung);
    EXPECT_FALSE(s.Anzeige.Crew);
    EXPECT_EQ(s.Druck.Umlaufbreite, 8500);
    EXPECT_TRUE(s.TipOfTheDay.OnStart);
    EXPECT_DOUBLE_EQ(s.Spesen.Start, 0);
    // The default ICAL path lies under the program folder and ends with a slash.
    EXPECT_EQ(s.Path.ICAL, folder.Path() + QStringLiteral("export/"));
    EXPECT_TRUE(s.Path.Text.isEmpty());
    EXPECT_EQ(ProfilHistorie().Count(), 0);
    // A first start opens no dialog at all.
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
}

TEST_F(EinstellungsdateiTest, ValuesAsStored)
{
    // Numbers use a decimal comma, "$FF" is hex and reads as 255, and "kaputt" is no date, so LIC
    // loads as 0.
    folder.WriteFile(QStringLiteral("Zodavi.ini"),
                     "[Pilot]\r\nMuster=B744\r\nPosition=CPT\r\nHomebase=MUC\r\nFirma=CFG\r\nLICNr=D-123\r\n"
                     "[PUFB]\r\nKurzfaktor=1,25\r\n"
                     "[online]\r\nvia=2\r\n"
                     "[User]\r\nPKNr=ab123\r\n"
                     "[Termine]\r\nMedical=31.12.2024\r\nLIC=kaputt\r\n"
                     "[Start]\r\nFlugstd=1234,5\r\nLandungen=321\r\n"
                     "[Farben]\r\nSim=$FF\r\n"
                     "[Einstell]\r\nStartbild=0\r\nSkin=Dunkel\r\n"
                     "[Flubu]\r\nkopf=1\r\ncol0=55\r\n"
                     "[Path]\r\nICAL=/tmp/ical/\r\nText=rel\\x\r\n");
    ASSERT_TRUE(LadeEinstellungen());
    const TEinstellungen& s = Einstellungen();
    EXPECT_EQ(AktMuster(), QStringLiteral("B744"));
    EXPECT_EQ(AktFirma(), QStringLiteral("CFG"));
    EXPECT_EQ(AktLICNr(), QStringLiteral("D-123"));
    EXPECT_DOUBLE_EQ(AktKurzfaktor(), 1.25);
    EXPECT_EQ(s.Online.Via, 4);   // below 3 becomes 4
    // PKNr is upper-cased on load.
    EXPECT_EQ(s.User.PKNr, QStringLiteral("AB123"));
    EXPECT_DOUBLE_EQ(s.Termine.Medical, EncodeDate(2024, 12, 31));
    EXPECT_DOUBLE_EQ(s.Termine.LIC, 0);
    EXPECT_DOUBLE_EQ(s.Start.Flugstd, 1234.5);
    EXPECT_EQ(s.Start.Landungen, 321);
    EXPECT_EQ(s.Farben.Sim, 255);
    EXPECT_FALSE(s.Einstell.Startbild);
    EXPECT_EQ(s.Einstell.Skin, QStringLiteral("Dunkel"));
    EXPECT_EQ(s.Flubu[0], 0);   // stored widths are not applied
    EXPECT_EQ(s.Path.ICAL, QStringLiteral("/tmp/ical/"));
    EXPECT_EQ(s.Path.Text, QStringLiteral("rel\\x"));   // not expanded

    // A stored 5 is kept, unlike the 2 above.
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[Online]\r\nVia=5\r\n");
    LadeEinstellungen();
    EXPECT_EQ(Einstellungen().Online.Via, 5);
}

TEST_F(EinstellungsdateiTest, HistoryStopsAtTheFirstGap)
{
    // Mapped pattern names show on load: B733 comes back as B737 here, and A310 as A300 in the
    // second file.
    folder.WriteFile(QStringLiteral("Zodavi.ini"),
                     "[History0]\r\nDatum=01.03.2010\r\nMuster=B733\r\nPosition=FO\r\nHomebase=FRA\r\nFirma=CFG\r\n"
                     "[History1]\r\nDatum=30.12.1899\r\nMuster=A320\r\n"
                     "[History2]\r\nDatum=31.12.1899\r\nMuster=A320\r\n"
                     "[History3]\r\nDatum=01.01.2015\r\nMuster=A310\r\nFirma=LH\r\n"
                     "[History5]\r\nDatum=01.01.2020\r\nMuster=B777\r\n");
    // History1 has day 0: reading stops there
    LadeEinstellungen();
    ASSERT_EQ(ProfilHistorie().Count(), 1);
    EXPECT_EQ(ProfilHistorie().Items(0)->Muster, QStringLiteral("B737"));
    EXPECT_TRUE(ProfilHistorie().Items(0)->condorAlt == false);

    // day 1 is skipped but reading goes on; the gap after History3 ends it
    folder.WriteFile(QStringLiteral("Zodavi.ini"),
                     "[History0]\r\nDatum=01.03.2003\r\nMuster=B757\r\nPosition=FO\r\nFirma=CFG\r\n"
                     "[History1]\r\nDatum=31.12.1899\r\nMuster=A320\r\n"
                     "[History2]\r\nDatum=01.01.2015\r\nMuster=A310\r\nFirma=LH\r\n"
                     "[History4]\r\nDatum=01.01.2020\r\nMuster=B777\r\n");
    LadeEinstellungen();
    ASSERT_EQ(ProfilHistorie().Count(), 2);
    // Items(1) is History2, since History1 was skipped.
    EXPECT_EQ(ProfilHistorie().Items(1)->Muster, QStringLiteral("A300"));
    EXPECT_TRUE(ProfilHistorie().Items(0)->condorAlt);   // recomputed after reading
}

TEST_F(EinstellungsdateiTest, SaveWritesEveryKeyAndReadsBack)
{
    // Load first so every default is in place before the changes below.
    ASSERT_TRUE(LadeEinstellungen());
    auto p = std::make_unique<TProfil>();
    p->Datum = EncodeDate(2010, 3, 1);
    p->Muster = QStringLiteral("A320");
    p->Position = QStringLiteral("FO");
    p->Homebase = QStringLiteral("FRA");
    p->Firma = QStringLiteral("LH");
    ProfilHistorie().Add(std::move(p));
    Einstellungen().User.PKNr = QStringLiteral("ab12");
    Einstellungen().Speichern.Pfad = Pfade().Backup;
    Einstellungen().Start.Flugstd = 2.3;
    Einstellungen().Online.LangCrew = true;
    ASSERT_TRUE(SpeicherEinstellungen());
    EXPECT_EQ(Einstellungen().User.PKNr, QStringLiteral("AB12"));   // upper-cased in memory too

    const QString text = Settings();
    // Each fragment must appear; fragments with CRLF also fix the key order inside a section.
    // "Sim=8388608" is 0x800000, the default Sim colour, written in decimal.
    for (const char* line : {"[Programm]\r\ngestartet=0", "[Flubu]\r\nkopf=1\r\ncol0=0", "col18=0", "Kurzfaktor=1,1",
                             "Flugstd=2,3", "PKNr=AB12", "LangCrew=1", "[History0]\r\nDatum=01.03.2010",
                             "NextCheckUpdate=15.06.2024", "Medical=30.12.1899", "Sim=8388608", "Typ=0",
                             "ICAL=" , "OnStart=1", "verdeckt=1", "Steuerklasse=1", "[Sync]"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
    // the default backup folder is stored as an empty value
    EXPECT_TRUE(text.contains(QStringLiteral("[Speichern]\r\nPfad=\r\nDatum=15.06.2024")));

    // Globals and history are cleared so the values checked next can only come from the file.
    Einstellungen() = TEinstellungen{};
    ProfilHistorie().Clear();
    ASSERT_TRUE(LadeEinstellungen());
    EXPECT_DOUBLE_EQ(Einstellungen().Start.Flugstd, 2.3);
    EXPECT_FALSE(Einstellungen().Online.LangCrew);   // never read
    ASSERT_EQ(ProfilHistorie().Count(), 1);
    EXPECT_EQ(ProfilHistorie().Items(0)->Firma, QStringLiteral("LH"));

    // a path other than the default is kept
    Einstellungen().Speichern.Pfad = QStringLiteral("/mnt/stick/");
    ASSERT_TRUE(SpeicherEinstellungen());
    EXPECT_TRUE(Settings().contains(QStringLiteral("Pfad=/mnt/stick/")));
}

TEST_F(EinstellungsdateiTest, ShortenedHistoryDoesNotComeBack)
{
    // Fourteen entries are saved as History0 to History13.
    for (int i = 0; i < 14; ++i) {
        auto p = std::make_unique<TProfil>();
        p->Datum = EncodeDate(2000 + i, 1, 1);
        p->Muster = QStringLiteral("A320");
        p->Position = QStringLiteral("FO");
        p->Homebase = QStringLiteral("FRA");
        p->Firma = QStringLiteral("LH");
        ProfilHistorie().Add(std::move(p));
    }
    ASSERT_TRUE(SpeicherEinstellungen());
    EXPECT_TRUE(Settings().contains(QStringLiteral("[History13]")));
    // Had History12 and History13 stayed in the file after the second save, the gapless reload
    // would give 14, so the save must drop them.
    while (ProfilHistorie().Count() > 12)
        ProfilHistorie().Delete(ProfilHistorie().Count() - 1);
    ASSERT_TRUE(SpeicherEinstellungen());
    ProfilHistorie().Clear();
    LadeEinstellungen();
    EXPECT_EQ(ProfilHistorie().Count(), 12);
}

TEST_F(EinstellungsdateiTest, UnknownSectionsSurviveASave)
{
    // The unknown section stays first with a blank line after it; in [Pilot] the stored Firma
    // keeps its place and the missing keys, Muster=A320 first, follow it.
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[Eigenes]\r\nWert=1\r\n[Pilot]\r\nFirma=GW\r\n");
    LadeEinstellungen();
    ASSERT_TRUE(SpeicherEinstellungen());
    EXPECT_TRUE(Settings().startsWith(QStringLiteral("[Eigenes]\r\nWert=1\r\n\r\n[Pilot]\r\nFirma=GW\r\nMuster=A320")));
    EXPECT_TRUE(Settings().contains(QStringLiteral("Firma=GW")));
}

TEST_F(EinstellungsdateiTest, UnwritableFileIsReported)
{
    // a folder where the file should be: neither read nor write can work
    QDir().mkpath(folder.File(QStringLiteral("Zodavi.ini")));
    // The failed save returns false and reports through the dialog service, which the folder's
    // script records.
    EXPECT_FALSE(SpeicherEinstellungen());
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{QStringLiteral("Konnte ini-Datei nicht erzeugen")});
}

}   // namespace
