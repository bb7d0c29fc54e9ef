// A saved duty-plan page far beyond one month: refused like every roster
// file, by its size before it is read and by the number of its duties
// before anything is stored; one German message, the logbook as it was.

#include "online/HTMLParserDutyplan.h"
#include "online/SeitenImport.h"

#include "import/Dienstplandatei.h"
#include "model/FlugbuchService.h"
#include "tests/model/UmlaufFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace umlauftest;

namespace {

const QByteArray Kopf = "<html><body>\n<div class=\"dutyplan-header-title\"><h4>01DEC23 - 31DEC23</h4></div>\n"
                        "<table><tr><td class=\"dutyplan-day-title\">05DEC Tue</td></tr>\n";
const QByteArray Dienst = "<tr><td><div class=\"dutyplan-event flight\"><span class=\"dutyplan-event-title\">LH410</span>"
                          "<span class=\"location\">FRA</span><span class=\"time\">08:00</span>"
                          "<span class=\"location\">MUC</span><span class=\"time\">09:10</span></div></td></tr>\n";
const QByteArray Fuss = "</table>\n</body></html>\n";

// A valid page of `dienste` duties, padded with a comment to `bytes` at least.
void Schreibe(const QString& path, qint64 dienste, qint64 bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    qint64 n = f.write(Kopf);
    for (qint64 i = 0; i < dienste; ++i)
        n += f.write(Dienst);
    if (n + Fuss.size() < bytes) {
        const qint64 rest = bytes - n - Fuss.size();
        n += f.write("<!--");
        QByteArray stueck(1024 * 1024, 'x');
        for (qint64 noch = rest - 7; noch > 0; noch -= stueck.size())
            n += f.write(stueck.constData(), std::min<qint64>(noch, stueck.size()));
        n += f.write("-->");
    }
    f.write(Fuss);
}

class GrosseDutyplanSeiteTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2000, 1, 1), "LH", "FRA", "FO", "A320");
        // December as stored before.
        Speichere(Flight("FRA", "MUC", DT(2023, 12, 5, 6, 0), 60, "LH100", 1));
        Speichere(Flight("MUC", "FRA", DT(2023, 12, 5, 9, 0), 60, "LH101", 2));
        Aktuell().SetLastModified(0);
    }
    QStringList Alles()
    {
        return Rows(QStringLiteral("select * from flugdat order by Tag, Leg"))
             + Rows(QStringLiteral("select * from flugbuch order by 1"));
    }
};

TEST_F(GrosseDutyplanSeiteTest, APageBeyondAnyMonthIsRefusedAndChangesNothing)
{
    const QString nichts = QStringLiteral(" Es wurde nichts übernommen.");
    struct Fall {
        const char* was;
        qint64 dienste, bytes;
        QString meldung;
    };
    const Fall faelle[] = {
        // Just over the size limit: refused before it is read.
        {"16 KB over the size limit", 3, Dienstplandatei::GrenzeDutyplanSeite + 16 * 1024,
         QStringLiteral("Die Datei dutyplan_2023_12.html ist mit 4,01 MB zu groß für einen Dienstplan (höchstens 4 MB).")
             + nichts},
        // Within the size, but more duties than any roster.
        {"2,001 duties", Dienstplandatei::GrenzeEintraege + 1, 0,
         QStringLiteral("Die Datei dutyplan_2023_12.html enthält mehr als 2.000 Einträge, weit mehr als ein Dienstplan.")
             + nichts},
    };
    const QStringList vorher = Alles();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const QString datei = folder.File(QStringLiteral("dutyplan_2023_12.html"));
        Schreibe(datei, f.dienste, f.bytes);
        if (f.bytes > 0)
            ASSERT_GT(QFileInfo(datei).size(), Dienstplandatei::GrenzeDutyplanSeite);
        else
            ASSERT_LT(QFileInfo(datei).size(), Dienstplandatei::GrenzeDutyplanSeite);

        const TImportErgebnis e = ImportDutyplanSeite(datei);
        EXPECT_EQ(e.Uebernommen, 0);
        EXPECT_EQ(e.Texte(), QStringList{f.meldung});
        EXPECT_EQ(e.Meldungen.value(0).Titel, QStringLiteral("Dutyplan einlesen"));
        EXPECT_EQ(Alles(), vorher);
        EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
        EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

        // The online job's parser says the same.
        THTMLParserDutyplan p(nullptr);
        EXPECT_FALSE(p.Parse(datei));
        EXPECT_EQ(p.Fehler(), f.meldung);
        EXPECT_LE(p.ImpEinsatzplan()->ImpFlights().size(), size_t(Dienstplandatei::GrenzeEintraege) + 1);
        EXPECT_EQ(Alles(), vorher);
        QFile::remove(datei);
    }
}

// The last page that is taken: at the limit of duties (a month holds some
// sixty), the same duty of one day stored once.
TEST_F(GrosseDutyplanSeiteTest, APageAtTheLimitsIsTaken)
{
    const QString datei = folder.File(QStringLiteral("dutyplan_2023_12.html"));
    Schreibe(datei, Dienstplandatei::GrenzeEintraege, 0);
    const TImportErgebnis e = ImportDutyplanSeite(datei);
    EXPECT_EQ(e.Uebernommen, 1) << qPrintable(e.Texte().join('\n'));
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Leg, Flugnr from flugdat where Bez <> 'LAY' order by Tag, Leg")),
              QStringList{"2023-12-05|1|LH410"});
}

}   // namespace
