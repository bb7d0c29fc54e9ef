/*
 * Computes flight-time statistics per aircraft family. TFlugCalc keeps one TFlugGes per column
 * (index 0 is "Gesamt") and is fed leg by leg through AddFlug. TFlugCalcThread reads the start
 * values, today and today's profile on the creating thread. run then streams the statistics legs
 * through a TFlugCalc and emits Fertig with the columns and the year total, or Abbruch with a
 * message when stopped or failed.
 */
#include "reports/FlugCalcThread.h"

#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "reports/Fluganalyse.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QString Gesamt = QStringLiteral("Gesamt");

// The profile in force on the day, as the type and recency rules read it,
// whatever date this thread's profile was set to last.
TProfilStatus ProfilAm(TDateTime aTag)
{
    TProfilStatusScope scope;
    SetProfilDatum(aTag);
    return ProfilStatus();
}

// Example: 1 h 30 min 45 s is 5445000 ms, and dividing by 60000 truncates this to 90 minutes.
int Minuten(double tage)
{
    // Hours and minutes of the time, the seconds dropped.
    return static_cast<int>(DurationToMSecs(tage) / 60000);
}

}   // namespace

TFlugCalcStart TFlugCalcStart::AusEinstellungen()
{
    const auto& s = Einstellungen().Start;
    return {s.Flugstd, s.NachtFlugstd, s.PIC, s.Sim, s.Landungen, s.NachtLand, s.LVO};
}

// ---------------------------------------------------------------- TFlugCalc

TFlugCalc::TFlugCalc(const QStringList& aMuster, const TFlugCalcStart& aStart, TDateTime aHeute, bool aCalcNight)
    : m_heute(DateOf(aHeute)), m_calcNight(aCalcNight)
{
    // The columns are "Gesamt" at 0, then the sorted, deduplicated landing-type families, then two
    // spare columns with empty Muster. For example, families B, A, A give Gesamt, A, B and the two
    // spares.
    QStringList familien;
    for (const QString& m : aMuster) {
        const QString f = LandingTypeOf(m);
        if (!familien.contains(f))
            familien << f;
    }
    familien.sort();
    m_flugSt.resize(familien.size() + 3);
    m_flugSt[0].Muster = Gesamt;
    for (int i = 0; i < familien.size(); ++i) {
        m_flugSt[i + 1].Muster = familien.at(i);
        m_flugSt[i + 1].LDGMuster = TypeGroupOf(familien.at(i));
    }
    TFlugGes& g = m_flugSt[0];
    // Start values are in hours and become minutes like the legs' times; landing and LVO counts
    // stay counts.
    g.Flug = aStart.Flugstd * 60;
    g.Nacht = aStart.NachtFlugstd * 60;
    g.Pic = aStart.PIC * 60;
    g.Sim = aStart.Sim * 60;
    g.Ldg = aStart.Landungen;
    g.NLDG = aStart.NachtLand;
    g.LVO = aStart.LVO;

    // The 12-month window starts one year before the first of the current month. AddFlug compares
    // with ">", so a leg on exactly that day, or exactly 90 days ago, falls outside the window.
    m_ab12Monate = FromQDate(ToQDate(StartOfTheMonth(m_heute)).addYears(-1));
    m_ab90Tage = m_heute - 90;
    m_jahresAnfang = EncodeDate(YearOf(m_heute), 1, 1);
}

int TFlugCalc::FindMusterIndex(const QString& aMuster) const
{
    const QString f = LandingTypeOf(aMuster);
    // The search starts at 1, so "Gesamt" never matches a type.
    for (std::size_t i = 1; i < m_flugSt.size(); ++i)
        if (m_flugSt[i].Muster == f)
            return static_cast<int>(i);
    return -1;
}

int TFlugCalc::MusterSpalte(const QString& aMuster)
{
    const int i = FindMusterIndex(aMuster);
    if (i >= 0)
        return i;
    // A family the columns were not built with (a training leg's type, a
    // type stored after the list was read) gets a column of its own among
    // the families, in their order: taking the first column instead would
    // add its hours to another type's totals.
    const QString f = LandingTypeOf(aMuster);
    std::size_t stelle = 1;
    // The new family goes before the first spare column or the first family sorting after it. For
    // example, A, C plus a new B puts B at index 2, and the spares stay last.
    while (stelle < m_flugSt.size() && !m_flugSt[stelle].Muster.isEmpty() && m_flugSt[stelle].Muster < f)
        ++stelle;
    TFlugGes neu;
    neu.Muster = f;
    neu.LDGMuster = TypeGroupOf(f);
    m_flugSt.insert(m_flugSt.begin() + static_cast<std::ptrdiff_t>(stelle), neu);
    return static_cast<int>(stelle);
}

void TFlugCalc::AddLandingDateGroup(const QString& aGroup, TDateTime aDate)
{
    // The date is added to every family column of the group, so all types of a group share their
    // landings.
    for (std::size_t i = 1; i < m_flugSt.size(); ++i)
        if (m_flugSt[i].LDGMuster == aGroup)
            AddLandingDate(m_flugSt[i], aDate);
}

void TFlugCalc::AddFlug(const TFlugbuchitem& aFlug)
{
    if (aFlug.DH || aFlug.Layover || aFlug.StandbyAirport)
        return;
    // Legs whose local start day is after today are left out.
    const TDateTime lokal = DateOf(aFlug.Aktuell()->LTStart());
    if (lokal > m_heute)
        return;

    double nacht = 0;
    bool nachtLand = false;
    // Night time is computed only for legs of type etEinsatz when asked for. It is converted from
    // hours to minutes, and nachtLand is set by CalcNightFlight.
    if (m_calcNight && aFlug.Typ == etEinsatz)
        nacht = CalcNightFlight(aFlug, nachtLand) * 60;

    const int minuten = Minuten(aFlug.Flugzeit());
    const bool in12 = lokal > m_ab12Monate;
    const bool in90 = lokal > m_ab90Tage;
    // Only a leg with flight time has covered its distance. Legs imported
    // from a roster and never flown have none and often no type either:
    // their column is not shown, and their distance would make "Gesamt"
    // more than the sum of the columns shown.
    double nm = 0;
    const double km = (minuten <= 0 || aFlug.Von.isEmpty() || aFlug.Nach.isEmpty()) ? 0 : aFlug.GetEntfernung(nm);
    const int typ = MusterSpalte(aFlug.Muster);
    // Every value goes both to "Gesamt" and to the leg's family column; MusterSpalte may have
    // inserted that column just now.
    for (int i : {0, typ}) {
        TFlugGes& e = m_flugSt[i];
        e.Flug += minuten;
        if (aFlug.Typ == etSimulator)
            e.Sim += minuten;
        e.Pic += aFlug.PIC;
        e.Ldg += aFlug.Gelandet;
        if (nachtLand)
            e.NLDG += aFlug.Gelandet;
        e.Nacht += nacht;
        if (aFlug.LVO)
            e.LVO += 1;
        if (in12) {
            e.M12 += minuten;
            e.LDGM12 += aFlug.Gelandet;
        }
        if (aFlug.Gelandet > 0 && in90)
            e.LDGT90 += aFlug.Gelandet;
        e.Meilen += km;
    }
    // One date is recorded per landing. An A330/A340 group records only in the leg's own column;
    // any other group records in every column of that group.
    if (aFlug.Gelandet > 0 && in90) {
        const QString gruppe = TypeGroupOf(LandingTypeOf(aFlug.Muster));
        for (int n = 0; n < aFlug.Gelandet; ++n) {
            AddLandingDate(m_flugSt[0], lokal);
            if (IsA330A340Type(gruppe))
                AddLandingDate(m_flugSt[typ], lokal);
            else
                AddLandingDateGroup(gruppe, lokal);
        }
    }
    // Only flight minutes from 1 January of today's year count toward the year total.
    if (lokal >= m_jahresAnfang)
        m_jahrFlug += minuten;
}

QStringList TFlugCalc::Spaltentexte(const TFlugGes& e, bool aGesamt)
{
    // Minutes are rounded to the nearest whole minute before formatting; night time can be
    // fractional.
    const auto zeit = [](double m) { return MinToStr(static_cast<int>(std::nearbyint(m))); };
    QStringList z;
    z << (e.Muster.isEmpty() ? QStringLiteral("N.N.") : e.Muster);
    z << zeit(e.Flug) << zeit(e.Nacht) << zeit(e.Sim) << zeit(e.Pic) << zeit(e.M12);
    z << QString::number(e.Ldg) << QString::number(e.NLDG) << QString::number(e.LVO) << QString::number(e.LDGM12);
    // For the A340, the 90-day landing count is shown in parentheses.
    if (e.LDGT90 > 0)
        z << (e.Muster == QLatin1String("A340") ? QStringLiteral("(%1)").arg(e.LDGT90) : QString::number(e.LDGT90));
    else
        z << QString();
    // The due date is the relevant landing date plus the type's recency days; 0 means no such
    // landing and shows "abgelaufen". A330/A340 families use L90_1, while "Gesamt" and the other
    // families use L90_3.
    const auto faellig = [&e](TDateTime letzte) {
        return letzte == 0 ? QStringLiteral("abgelaufen") : DateToStr(letzte + LandingRecencyDays(e.Muster));
    };
    if (aGesamt)
        z << faellig(e.L90_3);
    else if (e.Muster.isEmpty())
        z << QString();
    else if (IsA330A340Type(e.LDGMuster))
        z << faellig(e.L90_1);
    else
        z << faellig(e.L90_3);
    // The distance is shown as Meilen divided by Erdumfang, with three decimals in a field of
    // width eight and a decimal comma: 2.5 becomes "   2,500".
    z << QString::asprintf("%8.3f", e.Meilen / Erdumfang).replace(QLatin1Char('.'), QLatin1Char(','));
    return z;
}

// ---------------------------------------------------------------- TFlugCalcThread

struct TFlugCalcThread::Profil {
    TProfilStatus Status;
};

TFlugCalcThread::TFlugCalcThread(bool aCalcNight, QObject* parent)
    : QThread(parent), m_calcNight(aCalcNight), m_start(TFlugCalcStart::AusEinstellungen()),
      m_heute(Clock::Date()), m_profil(new Profil{ProfilAm(m_heute)})
{
    // Registering the type lets Fertig carry TFlugCalcErgebnis across threads through queued
    // connections.
    qRegisterMetaType<TFlugCalcErgebnis>();
    // The coordinates are read once, here, before two threads could race for them.
    if (m_calcNight) {
        TAPObj kein;
        FindAirportCoords(QString(), kein);
    }
}

TFlugCalcThread::~TFlugCalcThread()
{
    // The destructor requests interruption and waits, so run stops at its next leg before m_profil
    // is deleted.
    requestInterruption();
    wait();
    delete m_profil;
}

void TFlugCalcThread::run()
{
    // The profile status captured at construction is applied on this thread for the whole run.
    TProfilStatusScope profil(m_profil->Status);
    try {
        TFlugCalc calc(TFlugbuchService::StatistikMuster(), m_start, m_heute, m_calcNight);
        int gelesen = 0;
        bool gestoppt = false;
        // Returning false stops reading. gelesen counts the legs processed, lauf + 1 after each
        // one.
        TFlugbuchService::StatistikFluege([&](const TFlugbuchitem*, const TFlugbuchitem& flug, int lauf, int ges) {
            if (isInterruptionRequested()) {
                gestoppt = true;
                return false;
            }
            calc.AddFlug(flug);
            gelesen = lauf + 1;
            // Progress is reported only with night calculation, on legs 0, 50, 100 and so on.
            if (m_calcNight && lauf % 50 == 0)
                Q_EMIT Fortschritt(lauf, ges);
            return true;
        });
        // A stopped run emits only Abbruch, never Fertig with partial totals.
        if (gestoppt) {
            Q_EMIT Abbruch(QStringLiteral("Die Auswertung wurde abgebrochen."));
            return;
        }
        Q_EMIT Fertig(TFlugCalcErgebnis{calc.FlugSt(), calc.JahrFlug(), gelesen});
    } catch (const EQuarnException& e) {
        Q_EMIT Abbruch(e.Message());
    } catch (const std::exception& e) {
        Q_EMIT Abbruch(QString::fromLocal8Bit(e.what()));
    }
}
