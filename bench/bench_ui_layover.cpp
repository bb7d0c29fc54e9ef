// The layover folder and window: registering a folder of 500 destination
// documents at the first scan (every file new, one row each), and showing one
// destination whose document waits (its analysis into layinfo, exchange
// rate, times, and the document frame built). Goals: under 200 ms for the
// scan, under 50 ms for one destination. Run with QT_QPA_PLATFORM=offscreen.
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "online/PendingLayover.h"
#include "ui/FrameJSONLayover.h"
#include "ui/LayoverViewModel.h"

#include "bench/support/BenchMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The number of files written to the Layover folder, and the count that must be waiting after the
// last scan.
constexpr int kDokumente = 500;

QString Code(int i)
{
    // Three letters in base 26, unique up to 17,575: 0 gives "AAA", 27 gives "ABB", 499 gives
    // "ATF"; document 0 is "AAA", the only airport in the common database.
    return QString(QLatin1Char('A' + i / 676)) + QLatin1Char('A' + (i / 26) % 26) + QLatin1Char('A' + i % 26);
}

// A document of the size the layover service sends: ten entries with
// sections and tags.
QByteArray Dokument(int i)
{
    static const char* const kat[] = {"airline_LH", "arrival_LH", "departure_LH", "accommodation_LH", "food_drink",
                                      "shopping",   "leasure",    "city_country", "tour_tipps",       "security_LH"};
    QByteArray d = "{\"response\":[";
    for (int e = 0; e < 10; ++e) {
        if (e)
            d += ',';
        // ratingCount is i + e, so no two documents have the same content.
        d += "{\"category\":\"" + QByteArray(kat[e]) + "\",\"rating\":4,\"ratingCount\":" + QByteArray::number(i + e)
           + ",\"sections\":[";
        for (int s = 0; s < 3; ++s) {
            if (s)
                d += ',';
            d += "{\"title\":\"Abschnitt " + QByteArray::number(s) + "\",\"description\":\"Text über den Ort/nzweite Zeile\","
                 "\"tags\":[{\"key\":\"name\",\"value\":\"Hotel Müller\"},{\"key\":\"phone\",\"value\":\"+49 69 123\"},"
                 "{\"key\":\"adr\",\"value\":\"Hauptstraße 1\"}]}";
        }
        d += "]}";
    }
    return d + "],\"servertime\":\"x\"}";
}

// Points every path into its own temporary folder, creates the common tables there, writes the 500
// documents, and only then creates TPendingLayover.
struct TUmgebung {
    QTemporaryDir Ordner;
    std::unique_ptr<TDatacom> Datacom;
    std::unique_ptr<TPendingLayover> Pending;

    TUmgebung()
    {
        const QString p = Ordner.path() + QLatin1Char('/');
        Pfade().Programm = p;
        Pfade().Data = p + QStringLiteral("Data/");
        Pfade().Temp = p + QStringLiteral("temp/");
        Pfade().Layover = p + QStringLiteral("Layover/");
        for (const QString& d : {Pfade().Data, Pfade().Temp, Pfade().Layover})
            QDir().mkpath(d);
        {
            // A connection under its own name, so the default one is left alone; the block ends
            // the QSqlDatabase object before removeDatabase below, as Qt requires.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
            db.setDatabaseName(Pfade().Data + TDatacom::DatabaseFileName());
            db.open();
            for (const char* t : {"layover", "airports", "wuk", "countrywukcode"})
                CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)));
            QSqlQuery q(db);
            // The one airport row, with a country and a time zone, for the destination the window
            // benchmark shows.
            q.exec(QStringLiteral("insert into airports (AIRPKurz, Name, Stadt, country, Timezone) values "
                                  "('AAA', 'Erster', 'Stadt', 'United States', 'America/New_York')"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
        // Created after the setup connection is removed, on the same database file.
        Datacom = std::make_unique<TDatacom>();
        for (int i = 0; i < kDokumente; ++i) {
            QFile f(Pfade().Layover + Code(i) + QStringLiteral(".json"));
            f.open(QIODevice::WriteOnly);
            f.write(Dokument(i));
        }
        Pending = std::make_unique<TPendingLayover>();
    }

    // Untimed reset between iterations: deletes every row of layover and layinfo and sends
    // ly_Reset, so each scan starts from empty tables.
    void Neu()
    {
        QSqlQuery q = Datacom->GetNewQry();
        q.exec(QStringLiteral("delete from layover"));
        q.exec(QStringLiteral("delete from layinfo"));
        TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Reset, QString());
    }
    void Scan() { TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString()); }
};

TUmgebung& Umgebung()
{
    // Built on first use, inside a benchmark, so BenchMain has already created the QApplication.
    static TUmgebung u;
    return u;
}

void BM_Layover500Registrieren(benchmark::State& state)
{
    TUmgebung& u = Umgebung();
    for (auto _ : state) {
        state.PauseTiming();
        // Only Scan is timed; clearing the tables is not.
        u.Neu();
        state.ResumeTiming();
        u.Scan();
    }
    // Checked once after the loop: the last scan must leave all 500 documents waiting.
    if (u.Pending->Count() != kDokumente)
        state.SkipWithError("not every document waits");
}
BENCHMARK(BM_Layover500Registrieren)->Unit(benchmark::kMillisecond);

void BM_LayoverZielZeigen(benchmark::State& state)
{
    TUmgebung& u = Umgebung();
    // One frame for all iterations, so its creation is not timed.
    TFrameJSONLayover frame;
    frame.resize(1000, 700);
    for (auto _ : state) {
        state.PauseTiming();
        u.Neu();
        u.Scan();
        // The view model is rebuilt and pointed at "AAA" for every iteration while timing is
        // paused, so document "AAA" is waiting again.
        TLayoverViewModel vm;
        vm.SetLayover(QStringLiteral("AAA"));
        state.ResumeTiming();
        // Timed: the analysis of the waiting document, handing the model to the frame, and the
        // events that follow.
        vm.AktLayFile();
        frame.SetLayover(&vm);
        QApplication::processEvents();
    }
    // After the last iteration "AAA" must no longer be waiting.
    if (u.Pending->isPending(QStringLiteral("AAA")))
        state.SkipWithError("the document was not analysed");
}
BENCHMARK(BM_LayoverZielZeigen)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, {.Anwendung = TBenchAnwendung::Widgets});
}
