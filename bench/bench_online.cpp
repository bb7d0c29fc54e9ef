// Portal pages: the element walk of a 1 MB page (every cell's text read, as
// the table parsers do), and a month's duty-plan page parsed, merged into a
// generated 30-year logbook and rebuilt. Goals: under 50 ms and under
// 300 ms in a Release build. The page is plain, so our own tree builder
// takes it (HtmlSchnellbau.h); gumbo's parse of the same page runs beside
// the walk, for what a page costs that gumbo has to parse.
#include "online/HTMLParserDutyplan.h"
#include "online/MyIEParser.h"

#include "core/DateTime.h"
#include "core/DialogScript.h"

#include "bench/support/BenchMain.h"
#include "bench/support/BenchUmgebung.h"

#include <QDate>
#include <QFile>
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <memory>

namespace {

// The generated logbook is made by the first benchmark that needs it: the
// walk alone can then run under a profiler without it.
TBenchUmgebung& Umgebung()
{
    static TBenchUmgebung u({.Heute = EncodeDate(2023, 12, 20), .Komm = TBenchKomm::Leer, .Dialoge = true, .NeuaufbauAb = 0});
    return u;
}

// Rows of a leg page's table until the page holds about 1 MB.
QString GrosseSeite()
{
    QString s = QStringLiteral("<html><head><title>gross</title></head><body>\n");
    int n = 0;
    while (s.size() < 1024 * 1024) {
        s += QStringLiteral("<table class=\"leg\"><tr><th>DEPT</th><th>ARR</th><th>STD</th><th>ATD</th></tr>\n");
        for (int r = 0; r < 20; ++r, ++n)
            s += QStringLiteral("<tr><td class=\"c\">FRA</td><td>JFK</td><td><span>08:%1</span></td><td>%2 &amp; mehr</td></tr>\n")
                     .arg(n % 60, 2, 10, QLatin1Char('0'))
                     .arg(n);
        s += QStringLiteral("</table><p>Bemerkung <b>fett</b><br>weiter</p>\n");
    }
    return s + QStringLiteral("</body></html>\n");
}

void BM_WalkOneMegabytePage(benchmark::State& state)
{
    const QString seite = GrosseSeite();
    qint64 elemente = 0;
    for (auto _ : state) {
        TMyIEParser p;
        qint64 zeichen = 0;
        p.SetOnElement([&](TMyIEParser&, const TElementInfo& e) {
            if (TMyIEParser::IsTableData(e) || TMyIEParser::IsTableRow(e))
                zeichen += e.InnerText().size();
        });
        p.Html = seite;
        p.Parse();
        elemente = qint64(p.All().size());
        benchmark::DoNotOptimize(zeichen);
    }
    state.counters["elements"] = double(elemente);
    state.counters["bytes"] = double(seite.toUtf8().size());
}
BENCHMARK(BM_WalkOneMegabytePage)->Unit(benchmark::kMillisecond);

// gumbo alone on the same page, with the walk's options (no errors kept).
void BM_GumboParseOneMegabytePage(benchmark::State& state)
{
    const QByteArray utf8 = GrosseSeite().toUtf8();
    GumboOptions optionen = kGumboDefaultOptions;
    optionen.max_errors = 0;
    for (auto _ : state) {
        GumboOutput* out = gumbo_parse_with_options(&optionen, utf8.constData(), size_t(utf8.size()));
        benchmark::DoNotOptimize(out->root);
        gumbo_destroy_output(&optionen, out);
    }
    state.counters["bytes"] = double(utf8.size());
}
BENCHMARK(BM_GumboParseOneMegabytePage)->Unit(benchmark::kMillisecond);

// The portal's page of a month: 20 duty days of a briefing, two flights and
// a hotel, the other days off.
QString DutyplanSeite(int jahr, int monat)
{
    const QDate erster(jahr, monat, 1);
    const auto kurz = [](const QDate& d) { return d.toString(QStringLiteral("ddMMMyy")).toUpper(); };
    QString s = QStringLiteral("<html><body><div class=\"dutyplan-header-title\"><h4>%1 - %2</h4></div>\n")
                    .arg(kurz(erster), kurz(erster.addDays(erster.daysInMonth() - 1)));
    const auto ev = [](const char* code, const QString& titel, const QStringList& orte, const QStringList& zeiten) {
        QString e = QStringLiteral("<tr><td><div class=\"dutyplan-event %1\"><span class=\"dutyplan-event-title\">%2</span>")
                        .arg(QLatin1String(code), titel);
        for (int i = 0; i < orte.size(); ++i)
            e += QStringLiteral("<span class=\"location\">%1</span><span class=\"time\">%2</span>").arg(orte.at(i), zeiten.value(i));
        return e + QStringLiteral("</div></td></tr>\n");
    };
    for (int d = 0; d < erster.daysInMonth(); ++d) {
        const QDate datum = erster.addDays(d);
        s += QStringLiteral("<table><tr><td class=\"dutyplan-day-title\">%1</td></tr>\n")
                 .arg(datum.toString(QStringLiteral("ddMMM ddd")).toUpper());
        if (d % 3 == 2) {
            s += ev("off", QStringLiteral("OFF"), {}, {});
        } else {
            const int nr = 100 + 2 * d;
            s += ev("briefing", QStringLiteral("C/I"), {QStringLiteral("FRA")}, {QStringLiteral("05:00")});
            s += ev("flight", QStringLiteral("LH%1").arg(nr), {QStringLiteral("FRA"), QStringLiteral("MUC")},
                    {QStringLiteral("06:00"), QStringLiteral("07:15")});
            s += ev("flight", QStringLiteral("LH%1").arg(nr + 1), {QStringLiteral("MUC"), QStringLiteral("FRA")},
                    {QStringLiteral("08:00"), QStringLiteral("09:15")});
            s += ev("hotel", QStringLiteral("Hotel"), {}, {});
        }
        s += QStringLiteral("</table>\n");
    }
    return s + QStringLiteral("</body></html>\n");
}

void BM_DutyplanPageMonth(benchmark::State& state)
{
    const QString datei = Umgebung().Datei(QStringLiteral("dutyplan_2023_11.html"));
    {
        QFile f(datei);
        f.open(QIODevice::WriteOnly);
        f.write(DutyplanSeite(2023, 11).toUtf8());
    }
    bool ok = false;
    size_t dienste = 0;
    for (auto _ : state) {
        THTMLParserDutyplan p(nullptr);
        ok = p.Parse(datei);
        dienste = p.ImpEinsatzplan()->ImpFlights().size();
        Umgebung().Dialoge->Clear();
    }
    state.counters["stored"] = ok ? 1 : 0;
    state.counters["duties"] = double(dienste);
}
BENCHMARK(BM_DutyplanPageMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv);
}
