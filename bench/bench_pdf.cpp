// A duty-plan PDF of three pages (a month of 62 legs and the crews of 40)
// read into an empty logbook: through the converter, and the reading of the
// converter's output alone.
#include "import/NetLinePDF.h"

#include "model/FlugbuchService.h"

#include "core/DateTime.h"
#include "core/DialogScript.h"

#include "tests/import/NetlineBeispiel.h"

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include <QProcess>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* Zeit(int minuten)
{
    // Eight rotating thread-local buffers keep the last eight results valid at once, enough for
    // the two times in each Zeile or Crewblock call.
    static thread_local QByteArray puffer[8];
    static thread_local int i = 0;
    QByteArray& b = puffer[i++ % 8];
    // The hours wrap at 24: 361 gives "06:01", and 1,500 would give "01:00".
    b = QStringLiteral("%1:%2").arg(minuten / 60 % 24, 2, 10, QLatin1Char('0')).arg(minuten % 60, 2, 10, QLatin1Char('0')).toLatin1();
    return b.constData();
}

// Day d: LHnnn FRA-MUC in the morning, back in the afternoon.
PdfSeitenListe Monatsplan()
{
    using namespace netline;
    // Page 1 holds the header and days 1 to 12, page 2 days 13 to 31, and page 3 the crews.
    PdfSeitenListe seiten(3);
    PdfSeite& s1 = seiten[0];
    s1.push_back({40, 50, QStringLiteral("FRAGWI/A320/123456/ - FO FRA")});
    s1.push_back({300, 60, QStringLiteral("Individual duty plan for MUSTER, MAX (123456)"), true});
    s1.push_back({600, 75, QStringLiteral("NetLine/Crew")});
    s1.push_back({40, 120, QStringLiteral("Period:")});
    s1.push_back({130, 120, QStringLiteral("01.07.2024 - 31.07.2024")});
    s1.push_back({40, 160, QStringLiteral("date")});
    seiten[1].push_back({40, 100, QStringLiteral("date")});
    // A day takes 30 units of height: outbound at top, return at top + 15. Day 12 sits at 510, and
    // day 13 restarts at 120 on page 2.
    int top = 180;
    for (int tag = 1; tag <= 31; ++tag) {
        PdfSeite& s = tag <= 12 ? seiten[0] : seiten[1];
        if (tag == 13)
            top = 120;
        const QByteArray d = QByteArray::number(tag).rightJustified(2, '0');
        // Day 1 flies LH102 and LH103, day 31 LH162 and LH163, making 62 legs.
        const QByteArray hin = "LH" + QByteArray::number(100 + 2 * tag), rueck = "LH" + QByteArray::number(101 + 2 * tag);
        // The times carry the day number in minutes. Day 1 departs 06:01 and arrives 07:01, and
        // returns 08:01 to 09:01.
        Zeile(s, top, {{Datum, d.constData()}, {Duty, hin.constData()}, {Dep, "FRA"}, {Ab, Zeit(360 + tag)},
                       {An, Zeit(420 + tag)}, {Arr, "MUC"}, {AC, "320"}});
        Zeile(s, top + 15, {{Duty, rueck.constData()}, {Dep, "MUC"}, {Ab, Zeit(480 + tag)}, {An, Zeit(540 + tag)},
                            {Arr, "FRA"}, {AC, "320"}});
        top += 30;
    }
    PdfSeite& s3 = seiten[2];
    s3.push_back({40, 105, QStringLiteral("Crew Information on Leg")});
    top = 130;
    // Crews cover days 1 to 20 only, 40 legs, in blocks 27 units apart. Only the outbound leg
    // lists cabin crew.
    for (int tag = 1; tag <= 20; ++tag) {
        const QByteArray d = QByteArray::number(tag).rightJustified(2, '0');
        const QByteArray hin = "LH" + QByteArray::number(100 + 2 * tag), rueck = "LH" + QByteArray::number(101 + 2 * tag);
        Crewblock(s3, top, d.constData(), hin.constData(), "FRA", Zeit(360 + tag), Zeit(420 + tag), "MUC",
                  {"cockpit: MEIER, HANS BAUER, EVA cabin: KLEIN, ANNA"});
        Crewblock(s3, top + 27, d.constData(), rueck.constData(), "MUC", Zeit(480 + tag), Zeit(540 + tag), "FRA",
                  {"cockpit: MEIER, HANS BAUER, EVA"});
        top += 54;
    }
    return seiten;
}

// An empty logbook, the plan as a PDF file and as the converter reads it.
struct TUmgebung : TBenchUmgebung {
    QString pdf;
    QByteArray xml;

    TUmgebung()
        : TBenchUmgebung({.Jahre = 0, .Heute = EncodeDate(2024, 6, 20), .Komm = TBenchKomm::Leer, .Dialoge = true})
    {
        const PdfSeitenListe seiten = Monatsplan();
        pdf = Datei(QStringLiteral("plan.pdf"));
        SchreibePdf(pdf, seiten);
        // The converter's own output of the plan, for the reading alone.
        QProcess p;
        // -xml with -stdout sends the converter's XML to standard output, -i leaves images out,
        // and -q keeps it quiet.
        p.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-q"), QStringLiteral("-i"),
                                              QStringLiteral("-stdout"), pdf});
        p.waitForFinished();
        // Kept in memory so BM_DienstplanLesen measures the reading without starting the
        // converter.
        xml = p.readAllStandardOutput();
    }
};

TUmgebung& Umgebung()
{
    static TUmgebung u;
    return u;
}

void BM_DienstplanPdfInsFlugbuch(benchmark::State& state)
{
    TUmgebung& u = Umgebung();
    for (auto _ : state) {
        // Every iteration imports the same July into the same logbook. Only the first one starts
        // from an empty logbook.
        ImportNetLinePDF(u.pdf);
        u.Dialoge->Clear();
    }
    // Read from the logbook after all iterations: the July 2024 legs it holds.
    state.counters["legs"] = double(TFlugbuchService::FluegeVonBis(EncodeDate(2024, 7, 1), EncodeDate(2024, 7, 31), false)->Count());
}
BENCHMARK(BM_DienstplanPdfInsFlugbuch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DienstplanLesen(benchmark::State& state)
{
    TUmgebung& u = Umgebung();
    int zeilen = 0;
    int crews = 0;
    for (auto _ : state) {
        TNetLinePDF r;
        // Parsing the XML and analysing the plan are both inside the timed loop. No database is
        // touched.
        r.Analysiere(TPDFImport::LadeXml(u.xml));
        zeilen = int(r.Uebernahme().Eintraege.size());
        crews = r.Crewlist.Count();
        benchmark::DoNotOptimize(zeilen);
    }
    state.counters["legs"] = zeilen;
    state.counters["crews"] = crews;
}
BENCHMARK(BM_DienstplanLesen)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    // Building the environment, PDF and converter run included, happens in Vorher rather than in
    // the first timed iteration.
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Gui, .Vorher = [] { Umgebung(); }});
}
