// Booking figures from the two printout layouts: the fixture files read
// whole against a golden file, the layouts' cases in a table, and the leg
// that takes the figures.

#include "import/BuchungImport.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"

using namespace umlauftest;

namespace {

// Flags print as 0 or 1. A Datum of 0 prints as "-". Gebucht and the RawData string follow.
QString Dump(const TBuchungsdaten& d)
{
    return QStringLiteral("Kopf=%1 BOP=%2 FlugNr=%3 Von=%4 Datum=%5 Gebucht=%6 %7")
        .arg(d.Kopf ? 1 : 0)
        .arg(d.BOP ? 1 : 0)
        .arg(d.FlugNr, d.Von, d.Datum == 0 ? QStringLiteral("-") : FormatDateTime(QStringLiteral("dd.mm.yyyy"), d.Datum))
        .arg(d.Gebucht)
        .arg(d.RawData);
}

// The fixture files are read as Latin-1 and split on CRLF, their line ending.
QStringList Zeilen(const char* name)
{
    return QString::fromLatin1(LiesGolden(QStringLiteral("import/golden/buchung/") + QLatin1String(name)))
        .split(QStringLiteral("\r\n"));
}

TEST(BuchungImport, BothLayoutsFromTheirFiles)
{
    QString text;
    // Both files are read with 15.06.2024 as the reference day. The last check of Cases shows how
    // a header "02JUL" without a year comes out as 02.07.2024.
    for (const char* name : {"bo-lh400.txt", "bop-lh401.txt"})
        text += QString::fromLatin1(name) + QStringLiteral(": ") + Dump(TBuchungImport::Lies(Zeilen(name), D(2024, 6, 15)))
                + '\n';
    ExpectGolden(QStringLiteral("import/golden/buchung/buchungen.txt"), text);
}

TEST(BuchungImport, Cases)
{
    const QString bo = QStringLiteral("BO LH400/02JUL/ FRAMUC");
    const QString bop = QStringLiteral("BOP LH401/02JUL/ MUCFRA");
    struct Fall {
        const char* name;
        QStringList zeilen;
        const char* raw;   // "-" without a header
    };
    // RawData is NeuF/booked/offered//C/…//E/…//M/…//. In the first case the two T/B lines add up:
    // 4F+1F=5 against CAP 8, 20C+2C=22 against 30, and 100M+30M=130 against 150. When CAP is
    // missing or its number is unreadable, as with XXC, the booked count stands in for seats
    // offered. The BOP expectations fit the first number as booked and first plus third as the
    // second figure: 12+20=32, 5+1=6.
    const Fall faelle[] = {
        {"two T/B lines add up", {bo, "x", "CAP 8F(8) 30C(30) 0E(0) 150M(150)", "T/B 4F 20C 0E 100M", "T/B 1F 2C 0E 30M"},
         "NeuF/5/8//C/22/30//E/0/0//M/130/150//"},
        {"BO without seats offered: seats = booked", {bo, "x", "CAP", "T/B 4F 20C 0E 100M"},
         "NeuF/4/4//C/20/20//E/0/0//M/100/100//"},
        {"leading zeros and no number", {bo, "x", "CAP 008F(8) XXC(30)", "T/B 04F 0020C"},
         "NeuF/4/8//C/20/20//E/0/0//M/0/0//"},
        {"BOP first business line 12, 3, 20", {bop, "BKD", "J X 12 3 20"}, "NeuF/0/0//C/12/32//E/0/0//M/0/0//"},
        {"BOP letter A counts nowhere", {bop, "BKD", "A X 12 3 20"}, "NeuF/0/0//C/0/0//E/0/0//M/0/0//"},
        {"BOP an empty line closes the class lines", {bop, "BKD", "Y X 10 0 0", "", "Y X 99 0 0"},
         "NeuF/0/0//C/0/0//E/0/0//M/10/10//"},
        {"BOP the line after TTL PER LEG is ignored", {bop, "BKD", "TTL PER LEG", "Y X 99 0 0", "Y X 5 0 1"},
         "NeuF/0/0//C/0/0//E/0/0//M/5/6//"},
        {"BO END is no header", {"BO END"}, "-"},
        {"BOP END is no header", {"BOP END", "BKD", "Y X 5 0 1"}, "-"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const TBuchungsdaten d = TBuchungImport::Lies(f.zeilen, D(2024, 6, 15));
        // Without a header (Kopf false) the case expects "-" instead of RawData.
        EXPECT_EQ(d.Kopf ? d.RawData : QStringLiteral("-"), QString::fromLatin1(f.raw));
    }
    // Spaces inside the flight number are dropped: "LH 4 00" gives LH400. With no lines after the
    // header, every figure is 0.
    const TBuchungsdaten kopf = TBuchungImport::Lies({QStringLiteral("BO LH 4 00/02JUL/ FRAMUC")}, D(2024, 6, 15));
    EXPECT_EQ(Dump(kopf), "Kopf=1 BOP=0 FlugNr=LH400 Von=FRA Datum=02.07.2024 Gebucht=0 NeuF/0/0//C/0/0//E/0/0//M/0/0//");
}

class BuchungImportDbTest : public UmlaufTest {
protected:
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
    // Only Bemerkung changes on import, so comparing these four columns shows where the figures
    // went.
    QStringList Flugdat() { return Rows(QStringLiteral("select Tag, Leg, Flugnr, Bemerkung from flugdat order by Tag, Leg")); }
};

TEST_F(BuchungImportDbTest, TheLegKeepsItsRemarkAndTakesTheFigures)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 30), 90, "LH400", 1));
    Speichere(Flight("MUC", "FRA", DT(2024, 7, 2, 8, 0), 60, "LH401", 2));
    // A remark is set first to show that the figures go in front of it as BS(...), with the remark
    // kept after them.
    Exec(QStringLiteral("update flugdat set Bemerkung = 'Kaffee' where Flugnr = 'LH400'"));
    const QString bo = GoldenPfad(QStringLiteral("import/golden/buchung/bo-lh400.txt"));
    const QString bop = GoldenPfad(QStringLiteral("import/golden/buchung/bop-lh401.txt"));
    EXPECT_EQ(EinlesenBuchungAmTag(bo, D(2024, 6, 15)).Uebernommen, 1);
    EXPECT_EQ(EinlesenBuchungAmTag(bop, D(2024, 6, 15)).Uebernommen, 1);
    const QStringList einmal = Flugdat();
    EXPECT_EQ(einmal.join(QLatin1Char(10)).toStdString(),
              "2024-07-02|1|LH400|BS(NeuF/5/8//C/22/30//E/0/0//M/130/150//)Kaffee\n"
              "2024-07-02|2|LH401|BS(NeuF/2/8//C/15/32//E/0/0//M/120/150//)");
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 7, 2));
    // Reading the same BO file again still counts 1 but leaves the rows as they were. The figures
    // replace the earlier ones rather than being added a second time.
    EXPECT_EQ(EinlesenBuchungAmTag(bo, D(2024, 6, 15)).Uebernommen, 1);
    EXPECT_EQ(Flugdat(), einmal);
}

TEST_F(BuchungImportDbTest, WhatIsNotStored)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 30), 90, "LH400", 1));
    const QStringList vorher = Flugdat();
    const auto uebernommen = [](const QString& f) { return EinlesenBuchungAmTag(f, D(2024, 6, 15)).Uebernommen; };
    // Not in the logbook: BO still reports figures found, BOP says false.
    EXPECT_EQ(uebernommen(Datei("a.txt", "BO LH999/02JUL/ FRAMUC\r\nx\r\nCAP\r\nT/B 1F\r\n")), 1);
    EXPECT_EQ(uebernommen(Datei("b.txt", "BOP LH999/02JUL/ FRAMUC\r\nBKD\r\nF X 1 0 1\r\n")), 0);
    // Nothing booked, no header, empty, binary: false.
    EXPECT_EQ(uebernommen(Datei("c.txt", "BO LH400/02JUL/ FRAMUC\r\nx\r\nCAP 8F(8)\r\n")), 0);
    EXPECT_EQ(uebernommen(Datei("d.txt", "BO END\r\n")), 0);
    EXPECT_EQ(uebernommen(Datei("e.txt", "")), 0);
    EXPECT_EQ(uebernommen(Datei("f.txt", QByteArray("\x00\x01\xff", 3))), 0);
    // None of the files above changed a row or left a rebuild pending.
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    // A missing file is no count of 0 but an EQuarnException whose message names the file.
    try {
        EinlesenBuchungAmTag(folder.File("fehlt.txt"), D(2024, 6, 15));
        ADD_FAILURE() << "no error";
    } catch (const EQuarnException& e) {
        EXPECT_TRUE(e.Message().contains("fehlt.txt")) << qPrintable(e.Message());
    }
}

// A file that gave no figures says so by its name, under the command's caption.
TEST_F(BuchungImportDbTest, AFileWithoutFiguresIsNamed)
{
    const TImportErgebnis e =
        EinlesenBuchungAmTag(Datei("c.txt", "BO LH400/02JUL/ FRAMUC\r\nx\r\nCAP 8F(8)\r\n"), D(2024, 6, 15));
    EXPECT_EQ(e.Uebernommen, 0);
    EXPECT_EQ(e.Texte(), QStringList{"c.txt: keine Buchungszahlen übernommen."});
    // value(0) yields an empty message when the list is empty, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(e.Meldungen.value(0).Titel, QStringLiteral("Buchung einlesen"));
}

}   // namespace
