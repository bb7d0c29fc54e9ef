// Roster files far beyond any real roster: each roster importer refuses
// them by their size before reading them, says so in one German box within
// a moment, reads no more of them than its memory shows, and leaves the
// logbook exactly as it was.

#include "import/BDFL.h"
#include "import/Dienstplandatei.h"
#include "import/IcalImport.h"
#include "import/ImpAPIDutyplan.h"

#include "model/FlugbuchService.h"
#include "tests/model/UmlaufFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <malloc.h>

#include <functional>

using namespace umlauftest;

namespace {

// The peak of resident memory since the last reset, in KB (Linux keeps it
// per process; writing "5" to clear_refs starts it anew from what is in use).
qint64 SpitzeKB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith("VmHWM:"))
            return z.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
qint64 AktuellKB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith("VmRSS:"))
            return z.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
void SpitzeZuruecksetzen()
{
    // Memory freed before is given back first, so that it cannot hide what
    // the import takes.
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A file of the head, as many blocks (joined by sep) as make it at least
// `bytes` long, and the foot: a valid roster of its kind, only far too long.
// Written a megabyte at a time.
void Schreibe(const QString& path, const QByteArray& kopf, const QByteArray& block, const QByteArray& sep,
              const QByteArray& fuss, qint64 bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kopf);
    QByteArray stueck;
    qint64 geschrieben = kopf.size();
    bool erster = true;
    while (geschrieben < bytes) {
        stueck.clear();
        while (stueck.size() < 1024 * 1024 && geschrieben + stueck.size() < bytes) {
            if (!erster)
                stueck += sep;
            stueck += block;
            erster = false;
        }
        f.write(stueck);
        geschrieben += stueck.size();
    }
    f.write(fuss);
}

struct Art {
    const char* name;   // the file's name
    QByteArray kopf, block, sep, fuss;
    qint64 grenze;
    std::function<void(const QString&)> importiere;
};

const Art& Ical()
{
    static const Art a{"riesig.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Crew Portal//DE\r\n",
                       "BEGIN:VEVENT\r\nDTSTART:20240702T063000Z\r\nDTEND:20240702T080000Z\r\n"
                       "SUMMARY:LH400: FRA-MUC\r\nCATEGORIES:DP-FLT\r\nEND:VEVENT\r\n",
                       "", "END:VCALENDAR\r\n", Dienstplandatei::GrenzeIcal, [](const QString& f) { ImportIcalFile(f); }};
    return a;
}
const Art& APIDutyplan()
{
    static const Art a{"dutyplan_riesig.json", "{\"pkNumber\":\"123456\",\"rosterDays\":[",
                       "{\"day\":\"2024-07-02\",\"events\":[{\"eventCategory\":\"flight\",\"eventDetails\":\"LH400\","
                       "\"startLocation\":\"FRA\",\"endLocation\":\"MUC\",\"startTime\":\"2024-07-02T06:30:00Z\","
                       "\"endTime\":\"2024-07-02T08:00:00Z\",\"wholeDay\":false}]}",
                       ",", "]}", Dienstplandatei::GrenzeAPIDutyplan, [](const QString& f) { ImportAPIDutyplanFile(f); }};
    return a;
}
const Art& BDFL()
{
    static const Art a{"bdfl_riesig.txt", "BDFL: 01.07.2024 - 31.07.2024\r\nPK-NR 0 123456\r\nUMLNR: 4711\r\n",
                       " :  :  LH0400      LH0401\r\n02JUL:  :FRA0630 0800MUC0900 1030FRA\r\n", "", "",
                       Dienstplandatei::GrenzeBDFL, [](const QString& f) { ImportBDFLFile(f); }};
    return a;
}

class GrosseDienstplanTest : public UmlaufTest {
protected:
    // Everything an import may touch.
    QStringList Alles()
    {
        return Rows(QStringLiteral("select * from flugdat order by Tag, Leg"))
             + Rows(QStringLiteral("select * from flugcrew order by FlugNr, Datum, Position"))
             + Rows(QStringLiteral("select * from crew order by PkNr"))
             + Rows(QStringLiteral("select * from flugbuch order by 1"));
    }
    // A stored month to be left alone.
    void Juli()
    {
        folder.WriteFile(QStringLiteral("bdfl/juli.ics"),
                         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                         "BEGIN:VEVENT\r\nDTSTART:20240702T063000Z\r\nDTEND:20240702T080000Z\r\n"
                         "SUMMARY:LH400: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n"
                         "DESCRIPTION:Cockpit:\\nCP: MEIER\\, HANS (12345)\r\nEND:VEVENT\r\n"
                         "BEGIN:VEVENT\r\nDTSTART:20240702T100000Z\r\nDTEND:20240702T110000Z\r\n"
                         "SUMMARY:LH401: MUC-FRA\r\nCATEGORIES:DP-FLT\r\nEND:VEVENT\r\n"
                         "END:VCALENDAR\r\n");
        ImportIcalFile(folder.File(QStringLiteral("bdfl/juli.ics")));
        TFlugbuchService::Neuaufbau(false);
        ASSERT_EQ(Rows(QStringLiteral("select count(*) from flugdat")), QStringList{"2"});
        folder.Dialogs().Clear();
        Aktuell().SetLastModified(0);
    }
};

// Each importer with valid rosters far beyond any real one: of 24 MB, just
// below its size limit (the most it reads), and below that limit but of
// more entries than any roster. One box within seconds, memory bounded by
// the limits and not by the file, nothing stored changed.
TEST_F(GrosseDienstplanTest, AFileFarBeyondAnyRosterIsRefusedAtOnceAndChangesNothing)
{
    Juli();
    const QStringList vorher = Alles();
    const QString nichts = QStringLiteral(" Es wurde nichts übernommen.");
    const QString zuViele = QStringLiteral("Die Datei %1 enthält mehr als 2.000 Einträge, weit mehr als ein Dienstplan.") + nichts;
    for (const Art* a : {&Ical(), &APIDutyplan(), &BDFL()}) {
        struct Fall {
            const char* was;
            qint64 bytes;
            QString meldung;   // %1 the file's name
            qint64 hoechstensMs, hoechstensKB;
        };
        const Fall faelle[] = {
            // Refused by its size alone: nothing of it is read.
            {"24 MB", 24 * Dienstplandatei::MB,
             QStringLiteral("Die Datei %1 ist mit 24,0 MB zu groß für einen Dienstplan (höchstens ")
                 + QString::number(a->grenze / Dienstplandatei::MB) + QStringLiteral(" MB).") + nichts,
             1000, 4 * 1024},
            // Read whole, the entries beyond the limit not kept: about a
            // second in a release build, twice that in the test build; the
            // text of the file while it is read and the entries kept.
            {"at the size limit", a->grenze - 64 * 1024, zuViele, 4000,
             20 * a->grenze / 1024 + (Dienstplandatei::GrenzeEintraege + 1) * 4},
            {"2,020 entries", a->block.size() * (Dienstplandatei::GrenzeEintraege + 20), zuViele, 2000,
             20 * a->grenze / 1024 + (Dienstplandatei::GrenzeEintraege + 1) * 4},
        };
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(a->name) + ", " + f.was);
            const QString file = folder.File(QString::fromLatin1(a->name));
            Schreibe(file, a->kopf, a->block, a->sep, a->fuss, f.bytes);
            ASSERT_LE(f.bytes, QFileInfo(file).size());
            folder.Dialogs().Clear();

            SpitzeZuruecksetzen();
            const qint64 vorherKB = AktuellKB();
            QElapsedTimer uhr;
            uhr.start();
            a->importiere(file);
            const qint64 ms = uhr.elapsed();
            const qint64 mehrKB = SpitzeKB() - vorherKB;

            EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{QString(f.meldung).arg(QString::fromLatin1(a->name))});
            EXPECT_LT(ms, f.hoechstensMs);
            EXPECT_LT(mehrKB, f.hoechstensKB) << mehrKB << " KB more at the peak";
            EXPECT_EQ(Alles(), vorher);
            EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
            EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
            EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("riesig.txt"))));
            QFile::remove(file);
        }
    }
    // The last number of entries a roster may have.
    EXPECT_EQ(Dienstplandatei::PruefeEintraege(QStringLiteral("juli.ics"), 2000), QString());
    EXPECT_FALSE(Dienstplandatei::PruefeEintraege(QStringLiteral("juli.ics"), 2001).isEmpty());
}

// The size in the message is larger than the limit it names, however
// little the file is over it: as many decimals as that takes, in MB, else
// in KB, else in bytes, the limit in the same unit; never rounded up.
TEST(DienstplandateiGroesse, TheSizeShownIsLargerThanTheLimitShown)
{
    constexpr qint64 MB = Dienstplandatei::MB, KB = 1024;
    struct Fall {
        qint64 groesse, grenze;
        const char* text;   // size and limit as shown
    };
    const Fall faelle[] = {
        {24 * MB, 4 * MB, "24,0 MB|4 MB"},
        {24 * MB, 1 * MB, "24,0 MB|1 MB"},
        {3 * MB, 2 * MB, "3,0 MB|2 MB"},
        {9 * MB / 2, 4 * MB, "4,5 MB|4 MB"},
        {4 * MB + 1023 * KB, 4 * MB, "4,9 MB|4 MB"},   // 4.999: not 5.0
        {4 * MB + 100 * KB, 4 * MB, "4,09 MB|4 MB"},
        {4 * MB + 16 * KB, 4 * MB, "4,01 MB|4 MB"},
        {4 * MB + 2 * KB, 4 * MB, "4,001 MB|4 MB"},
        {4 * MB + 1 * KB, 4 * MB, "4.097 KB|4.096 KB"},
        {4 * MB + 600, 4 * MB, "4.096,5 KB|4.096 KB"},
        {4 * MB + 3, 4 * MB, "4.096,002 KB|4.096 KB"},
        {4 * MB + 1, 4 * MB, "4.194.305 Byte|4.194.304 Byte"},
        {1 * MB + 1, 1 * MB, "1.048.577 Byte|1.048.576 Byte"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const Dienstplandatei::TGroesseText t = Dienstplandatei::GroesseText(f.groesse, f.grenze);
        EXPECT_EQ(t.Groesse + QLatin1Char('|') + t.Grenze, QString::fromUtf8(f.text));
    }
}

class DienstplandateiTest : public UmlaufTest { };

TEST_F(DienstplandateiTest, AFileJustOverTheLimitSaysByHowMuch)
{
    const QString datei = folder.File(QStringLiteral("juli.ics"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(Dienstplandatei::GrenzeIcal));
    f.close();
    EXPECT_EQ(Dienstplandatei::Pruefe(datei, Dienstplandatei::GrenzeIcal), QString());
    ASSERT_TRUE(QFile::resize(datei, Dienstplandatei::GrenzeIcal + 1));
    EXPECT_EQ(Dienstplandatei::Pruefe(datei, Dienstplandatei::GrenzeIcal),
              QStringLiteral("Die Datei juli.ics ist mit 4.194.305 Byte zu groß für einen Dienstplan "
                             "(höchstens 4.194.304 Byte). Es wurde nichts übernommen."));
    ASSERT_TRUE(QFile::resize(datei, Dienstplandatei::GrenzeIcal + 40 * 1024));
    EXPECT_EQ(Dienstplandatei::Pruefe(datei, Dienstplandatei::GrenzeIcal),
              QStringLiteral("Die Datei juli.ics ist mit 4,03 MB zu groß für einen Dienstplan (höchstens 4 MB). "
                             "Es wurde nichts übernommen."));
}

}   // namespace
