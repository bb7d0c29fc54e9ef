// Seniority lists and CLH master data: the dates, the fields of each
// layout, which old ranks a list clears, and files that store nothing.

#include "import/ImpSenListe.h"

#include "core/FormatSettings.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/ProgressProbe.h"

#include <optional>

using namespace umlauftest;

namespace {

// Two-digit years: 00 and 40 give 2000 and 2040, 41 gives 1941. Surrounding blanks are trimmed.
// Empty text, letters, 31 February and "1.2" throw EQuarnConvertError.
TEST(SenDatumToDate, Cases)
{
    struct Fall {
        const char* text;
        const char* datum;   // "-": conversion error
    };
    const Fall faelle[] = {
        {"01.02.40", "01.02.2040"}, {"01.02.41", "01.02.1941"}, {" 05.03.1970 ", "05.03.1970"},
        {"31.12.00", "31.12.2000"}, {"", "-"}, {"xx.02.40", "-"}, {"31.02.40", "-"}, {"1.2", "-"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        QString ist;
        try {
            // A conversion error becomes "-", so each case compares as one string.
            ist = FormatDateTime(QStringLiteral("dd.mm.yyyy"), SenDatumToDate(QString::fromLatin1(f.text)));
        } catch (const EQuarnConvertError&) {
            ist = QStringLiteral("-");
        }
        EXPECT_EQ(ist, QString::fromLatin1(f.datum));
    }
}

// The messages of a list's import as one text.
QString Text(const TImportErgebnis& e)
{
    return e.Texte().join(QLatin1Char('\n'));
}

class ImpSenListeTest : public UmlaufTest {
protected:
    // Writes the bytes into the test folder and returns the full path for the importer.
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
    // Crew rows in the column order the expected strings use: PkNr, rank, names, company, fleet,
    // function, course, birthday, two seniority dates.
    QStringList Crew()
    {
        return Rows(QStringLiteral("select PkNr, SenRang, Name, Vorname, Firma, Flotte, Fkt, Kurs, Geburtstag, SenDatum1, "
                                   "SenDatum2 from crew order by PkNr"));
    }
    void Alt()
    {
        // C9 has a positive rank (cockpit) and K9 a negative one (cabin). Each list must clear
        // only its own kind.
        Exec(QStringLiteral("insert into crew (PkNr, Name, SenRang, SenDatum1, Flotte, Kurs) values "
                            "('C9', 'ALT', 5, '2000-01-01', 'B744', ''), ('K9', 'KALT', -4, '1999-01-01', 'A340', 'K1')"));
    }
};

// Cockpit fields: rank; name; first name; PkNr; birthday; seniority 1; seniority 2; company;
// fleet; function. Names and PkNr are upper-cased, an empty company becomes LH, and "40"/"41" give
// 2040/1941. The line with blank first ten characters stores nothing. Bauer's unreadable birthday
// leaves all three of his dates empty. C9 loses its rank and seniority date; K9 stays as it was.
TEST_F(ImpSenListeTest, CockpitListClearsOnlyPositiveRanks)
{
    Alt();
    const QString f = Datei(QStringLiteral("sen.txt"),
                            "12;Meyer;Hans;c1;05.03.70;01.02.40;01.02.41;;A320;FO\r\n"
                            "          ;blank first ten characters\r\n"
                            "3;Bauer;Eva;C2;xx;01.01.99;01.01.98;CLH;CRJ;CPT\r\n");
    // A list stored without problems returns no message.
    EXPECT_EQ(Text(ImportSenListeCOC(f)), QString());
    EXPECT_EQ(Crew().join('\n').toStdString(), QStringList({
                          "C1|12|MEYER|HANS|LH|A320|FO||1970-03-05|2040-02-01|1941-02-01",
                          "C2|3|BAUER|EVA|CLH|CRJ|CPT||||",
                          "C9||ALT|||B744|||||",
                          "K9|-4|KALT|||A340||K1||1999-01-01|",
                      }).join('\n').toStdString());
}

// Cabin fields: rank; name; first name; PkNr; company; birthday; seniority; course; function;
// fleet. Ranks are stored negated (7 → -7). PU with fleet "A340 FB" is stored as PUFB, and PU with
// fleet "PUR A340" as PUR. K9 loses rank, fleet, course and date; C9 stays.
TEST_F(ImpSenListeTest, CabinListClearsOnlyNegativeRanksAndSetsTheFunction)
{
    Alt();
    // One line whose records are separated by line feeds only.
    const QString f = Datei(QStringLiteral("sen.txt"),
                            "7;Klein;Anna;K1;LH;02.02.85;01.04.08;K07;PU;A340 FB\n"
                            "8;Lang;Ole;K2;LH;02.02.69;01.04.90;K01;PU;PUR A340\n"
                            "9;Rot;Ute;K3;CLH;02.02.75;;K02;FB;A320\n");
    EXPECT_EQ(Text(ImportSenListeCAB(f)), QString());
    EXPECT_EQ(Crew().join('\n').toStdString(), QStringList({
                          "C9|5|ALT|||B744||||2000-01-01|",
                          "K1|-7|KLEIN|ANNA|LH|A340 FB|PUFB|K07|1985-02-02|2008-04-01|",
                          "K2|-8|LANG|OLE|LH|PUR A340|PUR|K01|1969-02-02|1990-04-01|",
                          "K3|-9|ROT|UTE|CLH|A320|FB|K02|1975-02-02||",
                          "K9||KALT||||||||",
                      }).join('\n').toStdString());
}

// Comma-separated. Only lines after the heading "ID,x,Name,Vorname" are read. Field 1 gives the
// rank, field 9 the PkNr (upper-cased), field 7 the function, field 8 the fleet and field 12 the
// birthday. The company is CLH and names keep their case.
TEST_F(ImpSenListeTest, MasterDataAfterTheHeadingOnly)
{
    const QString f = Datei(QStringLiteral("crew.txt"),
                            "Stand 2024\r\n"
                            "ID,x,Name,Vorname\r\n"
                            "4,x,Schmidt,Jan,x,x,FO,CRJ,m1,x,x,07.08.80,x\r\n");
    EXPECT_EQ(Text(ImportStammdatenCLH(f)), QString());
    EXPECT_EQ(Crew().join(QLatin1Char('|')).toStdString(), "M1|4|Schmidt|Jan|CLH|CRJ|FO||1980-08-07||");

    // The same record without a heading line stores nothing and gives a message naming the file
    // under the title checked below.
    const QString ohne = Datei(QStringLiteral("crew2.txt"), "4,x,Schmidt,Jan,x,x,FO,CRJ,m2,x,x,07.08.80,x\r\n");
    const TImportErgebnis e = ImportStammdatenCLH(ohne);
    EXPECT_TRUE(Text(e).contains(QStringLiteral("crew2.txt")));
    EXPECT_EQ(e.Meldungen.value(0).Titel, QStringLiteral("CLH Stammdaten einlesen"));
    EXPECT_EQ(Crew().size(), 1);
}

// Stands in for the progress window: notes title, position and maximum
// while it is shown.
class TSenProgressProbe : public TProgressProbeBasis {
public:
    using TProgressProbeBasis::TProgressProbeBasis;
    // Static, because the view factory creates the probe itself and the test can only read it
    // through the class.
    static inline QStringList Schritte;
    static inline bool Sichtbar = false;

protected:
    // Notes each visible state as "title position/max" and keeps only the last visibility, so the
    // test can check that the window was hidden at the end.
    void Gezeigt(const TProgressViewModel& vm) override
    {
        Sichtbar = vm.Visible();
        if (!Sichtbar)
            return;
        const QString s = vm.Titel() + QLatin1Char(' ') + QString::number(vm.Pposition()) + QLatin1Char('/')
                          + QString::number(vm.Max());
        // Consecutive repeats are dropped, so only changes are listed.
        if (Schritte.isEmpty() || Schritte.last() != s)
            Schritte << s;
    }
};

TEST_F(ImpSenListeTest, TheProgressFollowsTheLinesOfTheList)
{
    const TViewClass* vorher = FindViewClass(QStringLiteral("ProgressView"));
    // Keeps a copy of the registered class so it can be put back once the probe is unregistered.
    const std::optional<TViewClass> gemerkt = vorher ? std::optional<TViewClass>(*vorher) : std::nullopt;
    RegisterView<TSenProgressProbe>(QStringLiteral("ProgressView"));
    struct Fall {
        TImportErgebnis (*importiere)(const QString&);
        QByteArray text;
    };
    const Fall faelle[] = {
        {ImportSenListeCOC,
         "12;Meyer;Hans;c1;05.03.70;01.02.40;01.02.41;;A320;FO\r\n"
         "          ;blank first ten characters\r\n"
         "3;Bauer;Eva;C2;xx;01.01.99;01.01.98;CLH;CRJ;CPT\r\n"},
        {ImportSenListeCAB,
         "7;Klein;Anna;345678;LH;02.02.85;01.04.08;K07;PU;A340 FB\r\n"
         "\r\n"
         "8;Rot;Ute;345679;LH;03.03.86;01.04.09;K08;FB;A320\r\n"},
    };
    // The bar first shows 0/100, then the maximum becomes the line count. Both files have 3 lines,
    // counting the skipped one, and it steps once per line up to 3/3.
    const QStringList erwartet{"Senliste einlesen 0/100", "Senliste einlesen 0/3", "Senliste einlesen 1/3",
                               "Senliste einlesen 2/3", "Senliste einlesen 3/3"};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text.left(20).toStdString());
        TSenProgressProbe::Schritte.clear();
        // Two of the three lines are stored in each case.
        EXPECT_EQ(fall.importiere(Datei(QStringLiteral("sen.txt"), fall.text)).Uebernommen, 2);
        EXPECT_EQ(TSenProgressProbe::Schritte, erwartet);
        EXPECT_FALSE(TSenProgressProbe::Sichtbar);
    }
    // Restores the original view, or leaves none if there was none before.
    UnregisterView(QStringLiteral("ProgressView"));
    if (gemerkt)
        RegisterView(*gemerkt, QStringLiteral("ProgressView"));
}

TEST_F(ImpSenListeTest, BadFilesChangeNothing)
{
    Alt();
    const QStringList vorher = Crew();
    struct Fall {
        const char* name;
        QByteArray inhalt;
    };
    // A later line whose rank is no number, an empty file and a file of another layout. Both
    // importers must name the file and store nothing.
    const Fall faelle[] = {
        {"rang.txt", "1;A;B;P1;01.01.70;;;;;\r\nkein Rang;A;B;P2;01.01.70\r\n"},
        {"leer.txt", ""},
        {"anders.txt", "BCRL\r\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString f = Datei(QString::fromLatin1(fall.name), fall.inhalt);
        EXPECT_TRUE(Text(ImportSenListeCOC(f)).contains(QString::fromLatin1(fall.name)));
        EXPECT_TRUE(Text(ImportSenListeCAB(f)).contains(QString::fromLatin1(fall.name)));
        EXPECT_EQ(Crew(), vorher);
    }
    // A file that does not exist is also named in the message.
    EXPECT_TRUE(Text(ImportSenListeCOC(folder.File(QStringLiteral("fehlt.txt")))).contains(QStringLiteral("fehlt.txt")));
}

// A list whose records begin with a running number is read one field off:
// the rank is the running number, the first name becomes the personnel
// number and the personnel number the birthday. Such records do not fit
// their fields; when most records of a file do not, nothing is stored.
TEST_F(ImpSenListeTest, AListWithARunningNumberInFrontIsRefused)
{
    Alt();
    const QStringList vorher = Crew();
    // Shifted by one field, "Anna" becomes the PkNr (ANNA, no digit). In the cockpit layout
    // "123034" becomes the birthday, read as 12.03.34, i.e. 2034.
    const QString f = Datei(QStringLiteral("senlfd.txt"),
                            "0001;12;Meyer;Anna;123034;05.03.70;01.02.94;01.02.95;LH;A320;FO\r\n"
                            "0002;13;Bauer;Eva;654321;11.11.75;01.04.96;01.04.97;LH;B744;CPT\r\n"
                            "0003;14;Lang;Ole;700101;02.02.69;01.04.90;01.04.91;LH;A320;FO\r\n");
    // Both layouts refuse the file, since 3 of 3 records fail.
    for (const QString& meldung : {Text(ImportSenListeCOC(f)), Text(ImportSenListeCAB(f))}) {
        EXPECT_TRUE(meldung.contains(QStringLiteral("senlfd.txt wurde nicht eingelesen"))) << qPrintable(meldung);
        EXPECT_TRUE(meldung.contains(QStringLiteral("3 von 3 Sätzen"))) << qPrintable(meldung);
        EXPECT_TRUE(meldung.contains(QStringLiteral("Satz 1: die Personalnummer \"ANNA\" hat keine Ziffer")))
            << qPrintable(meldung);
        EXPECT_EQ(Crew().join('\n').toStdString(), vorher.join('\n').toStdString());
    }
    const QString cockpit = Text(ImportSenListeCOC(f));
    // Only the cockpit layout puts the fifth field into the birthday.
    EXPECT_TRUE(cockpit.contains(QStringLiteral("der Geburtstag 12.03.2034 liegt in der Zukunft"))) << qPrintable(cockpit);
}

// A single record that does not fit is refused with a line that says why;
// the others are stored.
TEST_F(ImpSenListeTest, ARecordThatDoesNotFitItsFieldsIsRefusedAndTheOthersStored)
{
    // Three good records. Each case appends one faulty fourth record.
    const QByteArray gut = "1;Meyer;Hans;100001;05.03.70;01.02.94;01.02.95;LH;A320;FO\r\n"
                           "2;Bauer;Eva;100002;11.11.75;01.04.96;01.04.97;LH;B744;CPT\r\n"
                           "3;Lang;Ole;100003;02.02.69;01.04.90;01.04.91;LH;A320;FO\r\n";
    struct Fall {
        const char* name;
        QByteArray satz;
        const char* grund;
    };
    const Fall faelle[] = {
        {"a rank that is no number", "x4;Roth;Max;100004;01.01.70;;;;;\r\n", "Satz 4: \"x4\" ist kein gültiger Rang"},
        {"a birthday in the future", "4;Roth;Max;100004;01.01.35;;;;;\r\n",
         "Satz 4: der Geburtstag 01.01.2035 liegt in der Zukunft"},
        {"a personnel number of letters", "4;Roth;Max;ROTH;01.01.70;;;;;\r\n",
         "Satz 4: die Personalnummer \"ROTH\" hat keine Ziffer"},
        {"no personnel number", "4;Roth;Max;;01.01.70;;;;;\r\n", "Satz 4: die Personalnummer fehlt"},
        {"a name without a letter", "4;12;Max;100004;01.01.70;;;;;\r\n", "Satz 4: der Name \"12\" hat keinen Buchstaben"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Emptied per case, so the stored rows can be compared exactly.
        Exec(QStringLiteral("delete from crew"));
        const QString f = Datei(QStringLiteral("sen.txt"), gut + fall.satz);
        const TImportErgebnis e = ImportSenListeCOC(f);
        const QString meldung = Text(e);
        EXPECT_EQ(e.Uebernommen, 3);
        EXPECT_EQ(e.Meldungen.value(0).Titel, QStringLiteral("Senliste Einlesen"));
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("sen.txt: 1 von 4 Sätzen abgewiesen"))) << qPrintable(meldung);
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(fall.grund))) << qPrintable(meldung);
        EXPECT_EQ(Rows(QStringLiteral("select PkNr, SenRang, Geburtstag from crew order by PkNr")).join(' ').toStdString(),
                  "100001|1|1970-03-05 100002|2|1975-11-11 100003|3|1969-02-02");
    }
}

}   // namespace
