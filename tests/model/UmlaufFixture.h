#pragma once
// A fresh program folder with the personal database, the crew module and a
// small common database (airports in five time zones, one aircraft, one
// BLZ68 route), a profile history, and helpers that make legs and rotations
// the way the rebuild does.

#include "model/BaseUmlObj.h"
#include "model/Blz68.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/UmlObj.h"

#include "core/Airport.h"
#include "core/Aktuell.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/SqlZeilen.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace umlauftest {

inline TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

inline TDateTime DT(int y, int m, int d, int h, int n)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

inline qint64 Ms(TDateTime t)
{
    return DurationToMSecs(t);
}

// Date-times compared at the program's resolution, shown readably on failure.
#define EXPECT_ZEIT(a, b) EXPECT_EQ(DateTimeToStr(a), DateTimeToStr(b))


inline void MakeCommonDatabase(const QString& file)
{
    const QString name = QStringLiteral("umlauf-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const char* t : {"airports", "aircraft", "blz68"}) {
            QString error;
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), &error))
                << qPrintable(error);
        }
        QSqlQuery q(db);
        // Winter offsets: FRA/MUC +1, JFK -5, SVO +3, DEL +5.5, BKK +7.
        Insert(q,
               QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, Europa, Timezone) "
                              "values (?, ?, ?, ?, ?, ?, ?)"),
               {
                   {"FRA", "EDDF", "Frankfurt/Main", 50.0333, 8.5706, 1, "Europe/Berlin"},
                   {"MUC", "EDDM", "Muenchen", 48.3538, 11.7861, 1, "Europe/Berlin"},
                   {"JFK", "KJFK", "John F. Kennedy Intl", 40.6397, -73.7789, 0, "America/New_York"},
                   {"SVO", "UUEE", "Sheremetyevo", 55.9726, 37.4146, 1, "Europe/Moscow"},
                   {"DEL", "VIDP", "Indira Gandhi Intl", 28.5562, 77.1000, 0, "Asia/Kolkata"},
                   {"BKK", "VTBS", "Suvarnabhumi", 13.6900, 100.7501, 0, "Asia/Bangkok"},
               });
        Insert(q, QStringLiteral("insert into aircraft (Tailsign, Type, Von, Bis) values (?, ?, ?, ?)"),
               {{"D-AIBC", "A320", "2010-01-01", "2030-12-31"}});
        // FRA-MUC in the A320 group (0), winter schedule (+1): 1:30.
        Insert(q, QStringLiteral("insert into blz68 (Von, Nach, Typ, BLZ68, Datum, DatumBis) values (?, ?, ?, ?, ?, ?)"),
               {{"FRA", "MUC", 1, "01:30:00", "2018-10-28", "2019-03-30"}});
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A leg; the caller hands it to a rotation or a day, which owns it then.
struct LegAngaben {
    int typ = etEinsatz;
    const char* von = "FRA";
    const char* nach = "MUC";
    TDateTime start = 0;   // planned UTC start
    int minuten = 60;      // planned duration
    const char* flugnr = "LH100";
    int leg = 1;
    bool layover = false;
    bool standby = false;
};

inline TFlugbuchitem* Leg(const LegAngaben& s)
{
    auto* f = new TFlugbuchitem;
    f->Typ = s.typ;
    f->Von = QString::fromLatin1(s.von);
    f->Nach = QString::fromLatin1(s.nach);
    f->SetFlugNr(QString::fromLatin1(s.flugnr));
    f->Plan()->SetUTCStart(s.start);
    f->Plan()->SetUTCEnde(s.start + s.minuten / DateTimeConst::MinsPerDay);
    f->SchichtDatum = DateOf(s.start);
    f->Leg = s.leg;
    f->Layover = s.layover;
    if (s.layover)
        f->Bez = QStringLiteral("LAY");
    f->StandbyAirport = s.standby;
    return f;
}

inline TFlugbuchitem* Flight(const char* von, const char* nach, TDateTime start, int minuten,
                             const char* flugnr = "LH100", int leg = 1)
{
    LegAngaben s;
    s.von = von;
    s.nach = nach;
    s.start = start;
    s.minuten = minuten;
    s.flugnr = flugnr;
    s.leg = leg;
    return Leg(s);
}

// The generated layover row of a whole local day at an outstation.
inline TFlugbuchitem* LayoverTag(const char* ort, TDateTime tag)
{
    LegAngaben s;
    s.von = ort;
    s.nach = ort;
    s.flugnr = "LAY";
    s.leg = 0;
    s.layover = true;
    s.start = tag;
    auto* f = Leg(s);
    f->Plan()->SetLTStart(tag);
    f->Plan()->SetLTEnde(tag + 1439 / DateTimeConst::MinsPerDay);
    f->SchichtDatum = tag;
    return f;
}

// A whole-day entry (leave, a day off ...) of a local date.
inline TFlugbuchitem* GanzerTag(int typ, TDateTime tag, const char* code = "")
{
    LegAngaben s;
    s.typ = typ;
    s.von = "FRA";
    s.nach = "FRA";
    s.flugnr = code;
    s.leg = 0;
    s.start = tag;
    auto* f = Leg(s);
    f->Plan()->SetLTStart(tag);
    f->Plan()->SetLTEnde(tag + 1439 / DateTimeConst::MinsPerDay);
    f->SchichtDatum = tag;
    return f;
}

// The period as the rebuild closes a rotation: a free day covers its local
// day, any other rotation runs from the planned start of its first leg to
// the current end of the last leg of its last day.
inline void Abschliessen(TBaseUmlObj& uml)
{
    const TFlugbuchitem* erster = uml.FlugList()->FirstFlug();
    if (IsFreiTyp(uml.Typ)) {
        uml.Datum()->SetLTStart(erster->SchichtDatum);
        uml.Datum()->SetLTEnde(erster->SchichtDatum + 1439 / DateTimeConst::MinsPerDay);
        return;
    }
    uml.Datum()->SetUTCStart(erster->Plan()->UTCStart());
    uml.Datum()->SetUTCEnde(uml.LastSchicht()->LastFlug()->Aktuell()->UTCEnde());
}

class UmlaufTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAirport::FreeAirportCache();
        ClearBLZ68Cache();
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
        Aktuell().SetAktDay(D(2024, 6, 15));
        Aktuell().SetLastModified(0);
        MakeCommonDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
        priv = std::make_unique<TDataPriv>();
        crew = std::make_unique<TDataCrew>(priv.get());
    }
    void TearDown() override
    {
        crew.reset();
        priv.reset();
        TAirport::FreeAirportCache();
        ClearBLZ68Cache();
        datacom.reset();
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
        Aktuell().SetLastModified(0);
    }

    static void Eintrag(TDateTime datum, const char* firma, const char* homebase = "FRA",
                        const char* position = "FO", const char* muster = "B744")
    {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QString::fromLatin1(firma);
        p->Position = QString::fromLatin1(position);
        p->Muster = QString::fromLatin1(muster);
        p->Homebase = QString::fromLatin1(homebase);
        ASSERT_NE(ProfilHistorie().Add(std::move(p)), nullptr);
    }

    QSqlDatabase Db() { return priv->Connection(); }
    void Exec(const QString& sql) { SqlExec(Db(), sql); }
    QStringList Rows(const QString& sql) { return SqlZeilen(Db(), sql); }
    // Every row of flugdat as stored, in order of day and leg, as a rebuild
    // of everything holds them.
    std::vector<TFlugdatZeile> FlugdatZeilen()
    {
        TSqlQuery q(Db(), QStringLiteral("select * from flugdat order by Tag, Leg"));
        q.Exec();
        const std::vector<int> plaetze = TFlugdatZeile::Plaetze(q.Record());
        std::vector<TFlugdatZeile> zeilen;
        while (q.Next())
            zeilen.push_back(TFlugdatZeile::Aus(q, plaetze));
        return zeilen;
    }
    // Stores the leg in flugdat and frees it.
    void Speichere(TFlugbuchitem* f)
    {
        std::unique_ptr<TFlugbuchitem> owned(f);
        ASSERT_TRUE(priv->SaveFlug(*owned));
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
    std::unique_ptr<TDataPriv> priv;
    std::unique_ptr<TDataCrew> crew;
};

}   // namespace umlauftest
