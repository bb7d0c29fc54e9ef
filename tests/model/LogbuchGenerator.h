/*
 * TLogbuchGenerator owns one Mersenne Twister seeded in the constructor, and every random choice
 * is drawn from it in call order. Schreibe opens a transaction and prepares a single insert, then
 * walks forward day by day. On each step it rolls a kind of day and hands the current day to a
 * helper. Each helper inserts its rows through Zeile and returns the day to continue from. Actual
 * times are set only for rotations before Clock::Date(), so the same seed repeats the rows apart
 * from those times. A failed prepare or insert throws std::runtime_error.
 */
#pragma once
// A seeded logbook of realistic shape written straight into flugdat: day
// trips and multi-day rotations from the home base FRA (with layovers and
// tours from outstation to outstation), days off, leave blocks, simulator,
// standby and "Sonstiges" days. The same seed gives the same logbook.

#include "core/Basetime.h"
#include "core/DateTime.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <random>
#include <stdexcept>

namespace logbuchgen {

// Legs counts inserted rows of every kind, not only flights. Letzter is the day after the last
// entry, which can lie past ab + tage when a rotation or leave block runs over the end.
struct TErgebnis {
    int Legs = 0;
    TDateTime Erster = 0;
    TDateTime Letzter = 0;
};

class TLogbuchGenerator {
public:
    explicit TLogbuchGenerator(unsigned seed) : m_rng(seed) { }

    // Rows from `ab` for `tage` days.
    TErgebnis Schreibe(const QSqlDatabase& db, TDateTime ab, int tage)
    {
        TSqlTransaction ta(db);
        // Zeile reuses this prepared query for every row, so it is valid only while Schreibe runs.
        m_q = QSqlQuery(db);
        if (!m_q.prepare(QStringLiteral("insert into flugdat (Tag, Leg, UmlNr, Bez, Flugnr, Von, Nach, Ab, An, IstAb, "
                                        "IstAn, DH, Muster, KZ, Gelandet, LVO, Spesen, Typ, Bemerkung, PIC) values "
                                        "(?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 0, ?, '', 0, 0, '', ?, '', 0)")))
            throw std::runtime_error(m_q.lastError().text().toStdString());
        TErgebnis e;
        e.Erster = ab;
        TDateTime d = ab;
        const TDateTime ende = ab + tage;
        while (d < ende) {
            // Roll 0–44 gives a rotation and 45–64 a day off. 65–68 gives a leave block of 3 to 14
            // days, 69–74 simulator, 75–79 standby, and 80–81 a type 9 day coded XYZ on 81 and
            // empty on 80. 82–99 leaves the day empty.
            const int w = Zufall(0, 99);
            if (w < 45)
                d = Umlauf(d, e);
            else if (w < 65)
                d = GanzerTag(d, 6, QStringLiteral("OFF"), e);
            else if (w < 69) {
                const int n = Zufall(3, 14);
                for (int i = 0; i < n; ++i)
                    d = GanzerTag(d, 2, QStringLiteral("U"), e);
            } else if (w < 75)
                d = Dienst(d, 3, QStringLiteral("SIM"), e);
            else if (w < 80)
                d = GanzerTag(d, 13, QStringLiteral("SB"), e);
            else if (w < 82)
                d = GanzerTag(d, 9, w % 2 ? QStringLiteral("XYZ") : QString(), e);
            else
                d += 1;   // nothing planned
        }
        // Commit is reached only when every insert succeeded, since any failure throws out of the
        // loop first.
        ta.Commit();
        e.Letzter = d;
        return e;
    }

private:
    // Both bounds are inclusive, so Zufall(0, 3) yields one of four values. Each call advances the
    // shared generator, which makes the call order part of the output.
    int Zufall(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }

    void Zeile(TDateTime tag, int leg, const QString& nr, const QString& von, const QString& nach, TDateTime ab,
               TDateTime an, int typ, bool ist, TErgebnis& e)
    {
        m_q.bindValue(0, SqlStorage::Datum(tag));
        m_q.bindValue(1, leg);
        // About one row in four gets an UmlNr from 1000 to 1010. The two draws happen for every
        // row, including whole days, so they shift all later draws.
        m_q.bindValue(2, Zufall(0, 3) == 0 ? QString::number(Zufall(1000, 1010)) : QString());
        m_q.bindValue(3, nr);
        m_q.bindValue(4, von);
        m_q.bindValue(5, nach);
        m_q.bindValue(6, SqlStorage::Zeit(ab));
        m_q.bindValue(7, SqlStorage::Zeit(an));
        // Flown legs get actual times 5 minutes after planned off-block and 3 minutes after
        // planned on-block, as fractions of a day (5/1440). Other rows get time zero.
        m_q.bindValue(8, ist ? SqlStorage::Zeit(ab + 5 / 1440.0) : SqlStorage::Zeit(0));
        m_q.bindValue(9, ist ? SqlStorage::Zeit(an + 3 / 1440.0) : SqlStorage::Zeit(0));
        // Only type 1 rows carry an aircraft type.
        m_q.bindValue(10, typ == 1 ? QStringLiteral("A320") : QString());
        m_q.bindValue(11, typ);
        if (!m_q.exec())
            throw std::runtime_error(m_q.lastError().text().toStdString());
        ++e.Legs;
    }

    TDateTime GanzerTag(TDateTime d, int typ, const QString& code, TErgebnis& e)
    {
        // A whole day is leg 0 from FRA to FRA, spanning local 00:00 to 23:59 converted to UTC.
        Zeile(d, 0, code, QStringLiteral("FRA"), QStringLiteral("FRA"), LTToUTC(d), LTToUTC(d + 1439 / 1440.0), typ,
              false, e);
        return d + 1;
    }

    TDateTime Dienst(TDateTime d, int typ, const QString& code, TErgebnis& e)
    {
        // Start time of day in quarter hours: a draw of 24 to 56 divided by 96 gives 06:00 to
        // 14:00. For example, 30 gives 0.3125, which is 07:30. The duty lasts four hours.
        const TDateTime ab = Zufall(6 * 4, 14 * 4) / 96.0;
        Zeile(d, 1, code, QStringLiteral("FRA"), QStringLiteral("FRA"), ab, ab + 4 / 24.0, typ, false, e);
        return d + 1;
    }

    // One flight rotation from FRA; the day after its last duty day.
    TDateTime Umlauf(TDateTime d, TErgebnis& e)
    {
        static const QStringList kurz{"MUC", "HAM", "LHR", "CDG", "VIE", "ZRH", "SVO"};
        static const QStringList lang{"JFK", "BKK", "DEL", "ORD", "NRT"};
        // Rotations starting before today get actual times; later ones stay planned only.
        const bool ist = d < Clock::Date();
        // The first flight number is random, and nr++ in the lambda gives each following leg of
        // the rotation the next number.
        int nr = Zufall(100, 9999);
        auto flug = [&](TDateTime tag, int leg, const QString& von, const QString& nach, TDateTime abZeit, int min) {
            Zeile(tag, leg, QStringLiteral("LH%1").arg(nr++), von, nach, abZeit, abZeit + min / 1440.0, 1, ist, e);
        };
        // art 0–3 is a day trip. 4–7 is out and back with layover days, long-haul for 4–5 and
        // short-haul for 6–7. 8–9 is a tour over several stations.
        const int art = Zufall(0, 9);
        if (art < 4) {   // a day trip of two or four legs
            const QString x = kurz[Zufall(0, kurz.size() - 1)];
            // Starts fall between 05:00 and 12:00, and later legs follow at two-hour steps on the
            // same day.
            TDateTime t = Zufall(5 * 4, 12 * 4) / 96.0;
            flug(d, 1, "FRA", x, t, 70);
            flug(d, 2, x, "FRA", t + 2 / 24.0, 70);
            if (Zufall(0, 1)) {
                const QString y = kurz[Zufall(0, kurz.size() - 1)];
                flug(d, 3, "FRA", y, t + 4 / 24.0, 60);
                flug(d, 4, y, "FRA", t + 6 / 24.0, 60);
            }
            return d + 1;
        }
        if (art < 8) {   // out, layover days, back
            const QString x = art < 6 ? lang[Zufall(0, lang.size() - 1)] : kurz[Zufall(0, kurz.size() - 1)];
            const TDateTime t = Zufall(8 * 4, 20 * 4) / 96.0;
            flug(d, 1, "FRA", x, t, art < 6 ? 520 : 80);
            const int rast = Zufall(0, 3);
            // The return leg falls 1 to 4 days after the outbound. For example, rast 0 returns on
            // d + 1 and the generator continues at d + 2.
            const TDateTime r = d + 1 + rast;
            flug(r, 1, x, "FRA", Zufall(4 * 4, 18 * 4) / 96.0, art < 6 ? 500 : 80);
            return r + 1;
        }
        // A tour from outstation to outstation over up to twelve days.
        QString hier = "FRA";
        TDateTime tag = d;
        const int stationen = Zufall(3, 6);
        for (int i = 0; i < stationen; ++i) {
            QString weiter = i + 1 == stationen ? QStringLiteral("FRA") : kurz[Zufall(0, kurz.size() - 1)];
            // Prevents a leg to the station it starts from: MUC becomes HAM, any other repeat
            // becomes MUC. The last leg always goes to FRA, and hier is no longer FRA by then
            // because there are at least three stations.
            if (weiter == hier)
                weiter = hier == "MUC" ? QStringLiteral("HAM") : QStringLiteral("MUC");
            flug(tag, 1, hier, weiter, Zufall(6 * 4, 16 * 4) / 96.0, 90);
            hier = weiter;
            // Each leg is 1 to 3 days after the previous one. The returned day follows the last
            // leg by one more such gap.
            tag += Zufall(1, 3);
        }
        return tag;
    }

    std::mt19937 m_rng;
    QSqlQuery m_q;
};

}   // namespace logbuchgen
