/*
 * Reads, builds and writes the operating information of one airport in the common database.
 * Loading fills the main fields from a loalh row and can then rebuild the runway and alternate
 * lists from airprwy and airpalter. FLoad_Status keeps each of these stages from being read twice.
 * The parser feeds texts through AddRWY, addApproach, AddCMin/addDMin and AddAlternate, which
 * write into the runway, approach or alternate that the last start call made current. Speichern
 * writes every part as an update that falls back to an insert, each in its own nested transaction
 * inside one outer transaction.
 */
#include "model/LOA.h"

#include "core/Datacom.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlTransaction.h"

#include <functional>

namespace {

// Every database step goes through here, so with no common database open the caller ends with this
// exception before any query is built.
QSqlDatabase Comm()
{
    TDatacom* datacom = TDatacom::Instance();
    if (!datacom)
        throw EQuarnException(QStringLiteral("Die gemeinsame Datenbank ist nicht geöffnet."));
    return datacom->Connection();
}

// An empty text gives no types rather than one empty type, but "737;;A380" keeps an empty type at
// position 2.
QStringList TypListe(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
}

// "\r\n" becomes "\n" first so that both line endings split the same way, and the empty last line
// left by a trailing break is dropped. "a\r\nb\r\n" gives ["a","b"], which Speichern joins back as
// "a\r\nb".
QStringList Zeilen(const QVariant& v)
{
    QString text = v.toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.isEmpty())
        return {};
    QStringList z = text.split(QLatin1Char('\n'));
    if (z.last().isEmpty())
        z.removeLast();
    return z;
}

// A column the row lacks gives a null QVariant, which later reads as an empty text or 0, so a row
// without that column still loads.
QVariant Feld(const QSqlRecord& r, const char* name)
{
    const int i = r.indexOf(QString::fromLatin1(name));
    return i >= 0 ? r.value(i) : QVariant();
}

// Blanks at the ends are ignored, and any text that is not a whole integer gives 0, so " 12 " is
// 12 but "12nm" is 0.
int Zahl(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// "OPS  text" -> "text"; a first line left empty goes.
void OhneVorsatz(QStringList& liste, const QString& vorsatz)
{
    // Only the first line is looked at, and the section name must begin it exactly, with letter
    // case; the later lines are never changed.
    if (liste.isEmpty() || !liste.first().startsWith(vorsatz))
        return;
    liste.first() = liste.first().mid(vorsatz.size()).trimmed();
    if (liste.first().isEmpty())
        liste.removeFirst();
}

// One write of Speichern inside the whole: a write the database refuses is
// undone alone and left out.
void Schreibe(const std::function<void()>& schreiben)
{
    // sp is nested inside Speichern's outer transaction. Only ESqlError is swallowed, so any other
    // exception leaves Speichern before the outer commit.
    try {
        TSqlTransaction sp(Comm());
        schreiben();
        sp.Commit();
    } catch (const ESqlError&) {
    }
}

}   // namespace

TLOA::TLOA() = default;

QString TLOA::GetAirType(int index) const
{
    // Positions count from 1: with "737;A320", index 2 gives "A320", while 0 or 3 give an empty
    // text.
    const QStringList l = TypListe(fAirType);
    return index >= 1 && index <= l.size() ? l.at(index - 1) : QString();
}

void TLOA::SetAirType(int index, const QString& value)
{
    if (index < 1)
        return;
    QStringList l = TypListe(fAirType);
    // With "737;A320", SetAirType(5, "A380") appends and gives "737;A320;A380", so the new type
    // sits at position 3, not 5.
    if (index <= l.size())
        l[index - 1] = value;
    else
        l.append(value);
    // trimmed only takes blanks off the ends of the joined text; blanks inside a type stay.
    fAirType = l.join(QLatin1Char(';')).trimmed();
}

int TLOA::IndexofAirtype(const QString& aType) const
{
    // The match is exact and case-sensitive, so "a320" does not find "A320"; the 0-based list
    // index becomes a 1-based position.
    const int i = int(TypListe(fAirType).indexOf(aType));
    return i < 0 ? -1 : i + 1;
}

void TLOA::SetPresetAirType(const QString& value)
{
    FPresetAirType = value;
    // The preset position is recomputed only here and in LiesHaupt; SetAirType and SetAirTypes
    // leave it as it was.
    fpresetidx = IndexofAirtype(value);
}

QString TLOA::Marke(const QString& marken, int index)
{
    // Returns one character as a text, so Marke("X -", 3) is "-".
    return index >= 1 && index <= marken.size() ? QString(marken.at(index - 1)) : QString();
}

void TLOA::SetzeMarke(QString& marken, int index, const QString& value)
{
    if (value.isEmpty() || index < 1 || index >= marken.size())
        return;
    // A cell of one character has no mark: a blank, never a NUL in the stored text.
    marken[index - 1] = value.size() > 1 ? value.at(1) : QLatin1Char(' ');
}

void TLOA::AddRWY(const QString& aRwy)
{
    // An empty text ends the current runway, so the approaches and minima that follow are dropped
    // until the next runway.
    if (aRwy.isEmpty()) {
        FAktRWY = nullptr;
        return;
    }
    QString id = aRwy;
    int laenge = 0;
    // The id is everything before "Length", blanks included. "07L Length 4000 m" gives id "07L "
    // and, from the first word after "Length", a length of 4000; a text without "Length" is all
    // id, with length 0.
    const qsizetype pos = aRwy.indexOf(QStringLiteral("Length"));
    if (pos >= 0) {
        id = aRwy.left(pos);
        const QString rest = aRwy.mid(pos + 6).trimmed();
        laenge = Zahl(rest.section(QLatin1Char(' '), 0, 0));
    }
    // An id already known becomes current again and keeps its first length; the length in this
    // text is not applied.
    if (TRWY* r = FindRWY(id)) {
        FAktRWY = r;
        return;
    }
    auto r = std::make_unique<TRWY>();
    r->ID = id;
    r->length = laenge;
    FAktRWY = r.get();
    RWYs.push_back(std::move(r));
}

void TLOA::addApproach(const QString& aApproach)
{
    // Without a current runway the approach is dropped. An empty text ends the current approach,
    // so later minima are dropped.
    if (!FAktRWY)
        return;
    if (aApproach.isEmpty()) {
        FAktRWY->AktApproach = nullptr;
        return;
    }
    // Each call appends a new approach, even when the runway already has one of that type.
    auto a = std::make_unique<TApproach>();
    a->Typ = aApproach.trimmed();
    FAktRWY->AktApproach = a.get();
    FAktRWY->Approaches.push_back(std::move(a));
}

void TLOA::AddCMin(const QString& s)
{
    // The minimum goes to the last approach started and overwrites any earlier value.
    if (FAktRWY && FAktRWY->AktApproach)
        FAktRWY->AktApproach->CMin = s;
}

void TLOA::addDMin(const QString& s)
{
    if (FAktRWY && FAktRWY->AktApproach)
        FAktRWY->AktApproach->DMin = s;
}

void TLOA::AddAlternate(const QString& S, int aI)
{
    // Column 1 starts a new alternate and makes it current, and the later columns fill it; with no
    // alternate started, those columns are dropped.
    if (aI == 1) {
        auto a = std::make_unique<TAlternate>();
        a->Lang = S.trimmed();
        FAktAlternate = a.get();
        Alternates.push_back(std::move(a));
        return;
    }
    if (!FAktAlternate)
        return;
    // Column 3 is ignored. Distance and time go through Zahl, so a cell that is not a number
    // stores 0, and columns 6 to 15 become mark positions 1 to 10 of quali.
    if (aI == 2)
        FAktAlternate->Kurz = S.trimmed();
    else if (aI == 4)
        FAktAlternate->Dist = Zahl(S);
    else if (aI == 5)
        FAktAlternate->TT = Zahl(S);
    else if (aI >= 6 && aI <= 15)
        SetzeMarke(FAktAlternate->quali, aI - 5, S);
}

TRWY* TLOA::FindRWY(const QString& RwyID) const
{
    // A linear search with an exact comparison, returning the first runway with that id.
    for (const auto& r : RWYs)
        if (r->ID == RwyID)
            return r.get();
    return nullptr;
}

void TLOA::LiesHaupt(const QSqlRecord& r)
{
    // Every main field is overwritten, a missing column giving an empty text or 0; position,
    // status and name are left to the caller.
    Lang = Feld(r, "AIRPLang").toString();
    Kurz = Feld(r, "AIRPKurz").toString();
    // The stored number is read as a double and cut toward zero, so 12.7 becomes 12.
    EmField = int(Feld(r, "EMFieldNo").toDouble());
    Variation = Feld(r, "Variation").toString();
    fAirType = Feld(r, "Airtype").toString();
    fqualification = Feld(r, "Qualifikation").toString();
    fPerformance = Feld(r, "Performance").toString();
    fHandling = Feld(r, "Handling").toString();
    OPS = Zeilen(Feld(r, "OPS"));
    ATC = Zeilen(Feld(r, "ATC"));
    RST = Zeilen(Feld(r, "RST"));
    cfr = Zeilen(Feld(r, "CFR"));
    RMK = Zeilen(Feld(r, "RMK"));
    // The type list has just been replaced, so the preset position is recomputed against it.
    fpresetidx = IndexofAirtype(FPresetAirType);
}

void TLOA::LiesRWYs()
{
    // The old runways are freed here, so the current-runway pointer is cleared with them. Rows are
    // looked up by Lang, which must already be set.
    RWYs.clear();
    FAktRWY = nullptr;
    TSqlQuery q(Comm(), {QStringLiteral("Select * from airprwy"), QStringLiteral("where AIRPLang =:pDest"),
                         QStringLiteral("order by rwy")});
    q.Bind(QStringLiteral("pDest"), Lang).Exec();
    TRWY* r = nullptr;
    while (q.Next()) {
        const QString id = q.Value(QStringLiteral("RWY")).toString();
        // The rows come ordered by runway, so the rows of one runway lie together. A TRWY is
        // started whenever the id changes and takes its length from its first row; every row adds
        // one approach.
        if (!r || r->ID != id) {
            auto neu = std::make_unique<TRWY>();
            neu->ID = id;
            neu->length = q.Value(QStringLiteral("Length")).toInt();
            r = neu.get();
            RWYs.push_back(std::move(neu));
        }
        auto a = std::make_unique<TApproach>();
        a->Typ = q.Value(QStringLiteral("Apch")).toString();
        a->CMin = q.Value(QStringLiteral("C-IAL-Min")).toString();
        a->DMin = q.Value(QStringLiteral("D-IAL-Min")).toString();
        r->Approaches.push_back(std::move(a));
    }
}

void TLOA::LiesAlternates()
{
    Alternates.clear();
    FAktAlternate = nullptr;
    // The inner join drops alternates that have no airports row, which supplies the IATA code and
    // name. The marks are not read, so quali keeps its blanks.
    TSqlQuery q(Comm(), {QStringLiteral("SELECT airpalter.*,"), QStringLiteral(" airports.name, airports.airpkurz"),
                         QStringLiteral("from airpalter"),
                         QStringLiteral(" inner join airports on (airpalter.alternate = airports.airplang)"),
                         QStringLiteral("where airpalter.Dest = :pDest"), QStringLiteral("order by dist")});
    q.Bind(QStringLiteral("pDest"), Lang).Exec();
    while (q.Next()) {
        auto a = std::make_unique<TAlternate>();
        a->Kurz = q.Value(QStringLiteral("airpkurz")).toString();
        a->Lang = q.Value(QStringLiteral("Alternate")).toString();
        a->Name = q.Value(QStringLiteral("name")).toString();
        a->Dist = q.Value(QStringLiteral("Dist")).toInt();
        a->TT = q.Value(QStringLiteral("TT")).toInt();
        Alternates.push_back(std::move(a));
    }
}

void TLOA::LoadLOA(const QString& aICAO, bool all)
{
    // Status becomes 1 even when no loalh row exists, so a later call does not query again and the
    // fields keep their earlier values.
    if (FLoad_Status == 0) {
        TSqlQuery q(Comm(), {QStringLiteral("select * from loalh"), QStringLiteral("where (loalh.AIRPLang = :pICAO)")});
        q.Bind(QStringLiteral("pICAO"), aICAO).Exec();
        if (q.Next())
            LiesHaupt(q.Record());
        FLoad_Status = 1;
    }
    // LoadLOA(x, false) followed by LoadLOA(x, true) reads the main record once and the lists
    // once.
    if (all && FLoad_Status < 2) {
        LiesRWYs();
        LiesAlternates();
        FLoad_Status = 2;
    }
}

void TLOA::LoadLOA(const QSqlRecord& ds)
{
    // The main fields are always taken from the row, but the lists are read only while status is
    // below 2, so a second call keeps the lists already loaded.
    LiesHaupt(ds);
    Lat = Feld(ds, "Lat").toDouble();
    Lon = Feld(ds, "lon").toDouble();
    Status = Feld(ds, "Status").toInt();
    fName = Feld(ds, "Name").toString();
    if (FLoad_Status < 1)
        FLoad_Status = 1;
    if (FLoad_Status < 2) {
        LiesRWYs();
        LiesAlternates();
        FLoad_Status = 2;
    }
}

void TLOA::Speichern()
{
    // Without an ICAO code nothing is stripped or written.
    if (Lang.isEmpty())
        return;
    // The section names are removed from the lists in memory before any write, so they stay
    // removed even when the writes below fail.
    OhneVorsatz(OPS, QStringLiteral("OPS"));
    OhneVorsatz(ATC, QStringLiteral("ATC"));
    OhneVorsatz(RMK, QStringLiteral("RMK"));
    OhneVorsatz(cfr, QStringLiteral("CFR"));
    OhneVorsatz(RST, QStringLiteral("RST"));

    const QSqlDatabase db = Comm();
    // This outer transaction holds every write, and each Schreibe nests its own, so a refused row
    // drops only that row.
    TSqlTransaction ta(db);
    const QString nl = QStringLiteral("\r\n");
    Schreibe([&] {
        auto bind = [&](TSqlQuery& q) {
            q.Bind(QStringLiteral("pLang"), Lang)
                .Bind(QStringLiteral("pKurz"), Kurz)
                .Bind(QStringLiteral("pEM"), double(EmField))
                .Bind(QStringLiteral("pVar"), Variation)
                .Bind(QStringLiteral("pTyp"), fAirType)
                .Bind(QStringLiteral("pQuali"), fqualification)
                .Bind(QStringLiteral("pPerf"), fPerformance)
                .Bind(QStringLiteral("pHand"), fHandling)
                .Bind(QStringLiteral("pOPS"), OPS.join(nl))
                .Bind(QStringLiteral("pATC"), ATC.join(nl))
                .Bind(QStringLiteral("pRST"), RST.join(nl))
                .Bind(QStringLiteral("pCFR"), cfr.join(nl))
                .Bind(QStringLiteral("pRMK"), RMK.join(nl));
        };
        TSqlQuery upd(db, {QStringLiteral("update loalh set AIRPKurz = :pKurz, EMFieldNo = :pEM, Variation = :pVar,"),
                           QStringLiteral(" Airtype = :pTyp, Qualifikation = :pQuali, Performance = :pPerf,"),
                           QStringLiteral(" Handling = :pHand, OPS = :pOPS, ATC = :pATC, RST = :pRST, CFR = :pCFR,"),
                           QStringLiteral(" RMK = :pRMK where AIRPLang = :pLang")});
        bind(upd);
        upd.Exec();
        // No row matched the ICAO code, so the record is new and is inserted with the same bound
        // values.
        if (upd.NumRowsAffected() > 0)
            return;
        TSqlQuery ins(db, {QStringLiteral("insert into loalh (AIRPLang, AIRPKurz, EMFieldNo, Variation, Airtype,"),
                           QStringLiteral(" Qualifikation, Performance, Handling, OPS, ATC, RST, CFR, RMK)"),
                           QStringLiteral("values (:pLang, :pKurz, :pEM, :pVar, :pTyp, :pQuali, :pPerf, :pHand,"),
                           QStringLiteral(" :pOPS, :pATC, :pRST, :pCFR, :pRMK)")});
        bind(ins);
        ins.Exec();
    });
    // There is one airprwy row per runway and approach, keyed by ICAO code, runway and approach
    // type, and the runway length is written into each. Rows are only updated or inserted, so
    // stored rows with no match in memory remain.
    for (const auto& r : RWYs) {
        for (const auto& a : r->Approaches) {
            Schreibe([&] {
                auto bind = [&](TSqlQuery& q) {
                    q.Bind(QStringLiteral("pDest"), Lang)
                        .Bind(QStringLiteral("prwy"), r->ID)
                        .Bind(QStringLiteral("papch"), a->Typ)
                        .Bind(QStringLiteral("pLen"), r->length)
                        .Bind(QStringLiteral("pC"), a->CMin)
                        .Bind(QStringLiteral("pD"), a->DMin);
                };
                TSqlQuery upd(db, {QStringLiteral("update airprwy set Length = :pLen, \"C-IAL-Min\" = :pC,"),
                                   QStringLiteral(" \"D-IAL-Min\" = :pD"),
                                   QStringLiteral("where (AIRPLang = :pDest) and (RWY = :prwy) and (Apch=:papch)")});
                bind(upd);
                upd.Exec();
                if (upd.NumRowsAffected() > 0)
                    return;
                TSqlQuery ins(db, {QStringLiteral("insert into airprwy (AIRPLang, RWY, Apch, Length, \"C-IAL-Min\","),
                                   QStringLiteral(" \"D-IAL-Min\") values (:pDest, :prwy, :papch, :pLen, :pC, :pD)")});
                bind(ins);
                ins.Exec();
            });
        }
    }
    // An alternate is keyed by destination and alternate ICAO code, and only its distance and time
    // are written; the IATA code, name and marks are not.
    for (const auto& a : Alternates) {
        Schreibe([&] {
            auto bind = [&](TSqlQuery& q) {
                q.Bind(QStringLiteral("pdest"), Lang)
                    .Bind(QStringLiteral("palter"), a->Lang)
                    .Bind(QStringLiteral("pDist"), a->Dist)
                    .Bind(QStringLiteral("pTT"), a->TT);
            };
            TSqlQuery upd(db, {QStringLiteral("update airpalter set Dist = :pDist, TT = :pTT"),
                               QStringLiteral("where (Dest=:pdest) and (Alternate=:palter)")});
            bind(upd);
            upd.Exec();
            if (upd.NumRowsAffected() > 0)
                return;
            TSqlQuery ins(db, QStringLiteral("insert into airpalter (Dest, Alternate, Dist, TT) values (:pdest, :palter, :pDist, :pTT)"));
            bind(ins);
            ins.Exec();
        });
    }
    // The airports row gets status 1, the value LoadLOAList selects on.
    Schreibe([&] {
        TSqlQuery upd(db, {QStringLiteral("update airports set AIRPKurz = :pKurz, status = :pStatus"),
                           QStringLiteral("where airpLang = :pLang")});
        upd.Bind(QStringLiteral("pKurz"), Kurz).Bind(QStringLiteral("pStatus"), 1).Bind(QStringLiteral("pLang"), Lang);
        upd.Exec();
        if (upd.NumRowsAffected() > 0)
            return;
        TSqlQuery ins(db, QStringLiteral("insert into airports (AIRPLang, AIRPKurz, status) values (:pLang, :pKurz, :pStatus)"));
        ins.Bind(QStringLiteral("pKurz"), Kurz).Bind(QStringLiteral("pStatus"), 1).Bind(QStringLiteral("pLang"), Lang);
        ins.Exec();
    });
    // Status is set in memory before the commit is tried.
    Status = 1;
    try {
        ta.Commit();
    } catch (const ESqlError&) {
        // Nothing could be written; the record stays as it is in memory.
    }
}
