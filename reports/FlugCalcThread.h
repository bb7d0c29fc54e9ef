#pragma once
// The totals of the whole logbook for the "Gesamtauswertung" page: flight,
// night, simulator, PIC and last-12-months hours, landings, the date by which
// the next landing is due, and the distance flown as circumnavigations, once
// for all types together (from the start values on) and once per type family.
//
// TFlugCalc is the pass itself, one leg at a time, with no thread and no
// database; TFlugCalcThread runs it on its own thread over the legs of the
// logbook service (its own connection, a copy of the current profile and of
// the start values) and hands the columns to the GUI thread by queued
// signals. A failure ends in Abbruch with its reason, never in a result that
// looks complete; so does a pass that was asked to stop.
//
//   today 12.12.2026; three landings on 12.11.2026 and none later:
//     row 11 (next landing due) "10.02.2027", 90 days after the third newest
//   A340 column, four landings within 90 days: row 10 "(4)", other columns "4"
//   2 x 40030.17 km flown: row 12 "   2,000" (circumnavigations, 8 wide)

#include "core/DateTime.h"
#include "model/FlugStat.h"

#include <QMetaType>
#include <QStringList>
#include <QThread>

#include <vector>

class TFlugbuchitem;

// The totals carried over from earlier logbooks ([Start] of the settings).
struct TFlugCalcStart {
    double Flugstd = 0, NachtFlugstd = 0, PIC = 0, Sim = 0;   // hours
    int Landungen = 0, NachtLand = 0, LVO = 0;
    // The values of the settings now.
    static TFlugCalcStart AusEinstellungen();
};

class TFlugCalc {
public:
    // The Earth's circumference for the radius 6371 km.
    static constexpr double Erdumfang = 40030.173592041145;
    static constexpr int Zeilen = 13;

    // aMuster: the aircraft types of the logbook (StatistikMuster); the
    // columns are "Gesamt", the type families, two spare ones. A leg of a
    // family not among them adds a column of its own for it.
    TFlugCalc(const QStringList& aMuster, const TFlugCalcStart& aStart, TDateTime aHeute, bool aCalcNight);

    // Counts one row of the logbook (flight, simulator, training).
    void AddFlug(const TFlugbuchitem& aFlug);

    const std::vector<TFlugGes>& FlugSt() const { return m_flugSt; }
    int Anz() const { return static_cast<int>(m_flugSt.size()); }
    // Flight minutes of the current year up to today (the capacity bar).
    double JahrFlug() const { return m_jahrFlug; }
    // The column of a type: the one whose family equals the type's family
    // (LandingTypeOf), -1 when there is none.
    int FindMusterIndex(const QString& aMuster) const;

    // The texts of a column's rows 0 (header) to 12 as the totals grid
    // shows them; aGesamt for column "Gesamt".
    static QStringList Spaltentexte(const TFlugGes& aEintrag, bool aGesamt);
    // Whether the grid shows the column (it has flight time).
    static bool Sichtbar(const TFlugGes& aEintrag) { return aEintrag.Flug > 0; }

private:
    // The column of a type, one of its own opened when its family has none.
    int MusterSpalte(const QString& aMuster);
    void AddLandingDateGroup(const QString& aGroup, TDateTime aDate);

    std::vector<TFlugGes> m_flugSt;
    TDateTime m_heute = 0;
    TDateTime m_ab12Monate = 0;   // local start dates after it count for 12 months
    TDateTime m_ab90Tage = 0;
    TDateTime m_jahresAnfang = 0;
    double m_jahrFlug = 0;
    bool m_calcNight = false;
};

// The result of a pass, for the GUI thread.
struct TFlugCalcErgebnis {
    std::vector<TFlugGes> FlugSt;
    double JahrFlug = 0;
    int Gelesen = 0;
};
Q_DECLARE_METATYPE(TFlugCalcErgebnis)

class TFlugCalcThread : public QThread {
    Q_OBJECT
public:
    // Takes the current profile, the start values and today on the calling
    // thread; with aCalcNight the night time of every flight is worked out.
    explicit TFlugCalcThread(bool aCalcNight, QObject* parent = nullptr);
    ~TFlugCalcThread() override;

    bool CalcNight() const { return m_calcNight; }

Q_SIGNALS:
    // Rows read of all, every 50 rows of a pass with night time.
    void Fortschritt(int aLauf, int aGes);
    void Fertig(const TFlugCalcErgebnis& aErgebnis);
    // The pass ended without a whole result; the reason in German.
    void Abbruch(const QString& aGrund);

protected:
    void run() override;

private:
    bool m_calcNight = false;
    TFlugCalcStart m_start;
    TDateTime m_heute = 0;
    struct Profil;
    Profil* m_profil;
};
