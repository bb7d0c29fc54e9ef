#pragma once
// The world a benchmark runs in: a program folder of its own (a temporary
// one, Data/ and the other folders laid out and the paths set to them), a
// clock standing on one day, a common database and the personal database
// with a generated career (PersDbGenerator.h), opened as the program opens
// them. Made once per run, on first use:
//
//   TBenchUmgebung& Umgebung()
//   {
//       static TBenchUmgebung u({.OrdnerVorrat = "QUARN_BENCH_ORDNER"});
//       return u;
//   }
//
// With the defaults the logbook holds 1994 to 2023 (about 20,000 rows of
// flugdat); today is 15 January 2024: the clock stands at its noon, and the
// views' current day and the profile are set to it. The common database is
// a copy of the shipped one (QUARN_BENCH_COMMDB).
//
// A run under a profiler need not make the logbook again: the environment
// variable named by OrdnerVorrat holds a folder used as the program folder
// and kept (the logbook is generated only when its Data/ has none), the one
// named by DateiVorrat a file the personal database is copied from (or, when
// it does not exist yet, copied to once generated). A logbook taken from
// there gets the generator's career in ProfilHistorie() as a generated one
// has it; its rows are counted into Ergebnis.Zeilen and Ergebnis.Legs.

#include "bench/support/PersDbGenerator.h"

#include "core/DateTime.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TDataCrew;
class TDataPriv;
class TDatacom;
class TDialogScript;

enum class TBenchKomm {
    Ausgeliefert,   // a copy of the shipped common database
    Leer,           // one made here with the tables airports, aircraft and blz68, all empty
    // None, and no program folder either: the personal database alone,
    // the paths, the clock, the current day and the profile left as they are.
    Keine,
};

struct TBenchOptionen {
    int ErstesJahr = 1994;
    int Jahre = 30;            // 0: the personal database stays empty
    TDateTime Heute = 0;       // 0: 15 January after the last year generated
    // false: the clock runs and the views' current day is left alone;
    // Heute is still the profile's day.
    bool UhrAnhalten = true;
    TBenchKomm Komm = TBenchKomm::Ausgeliefert;
    bool Dialoge = false;      // messages and questions go to a TDialogScript
    // The rotations rebuilt from this day once the logbook is generated
    // (0: all of them); below 0 none are.
    TDateTime NeuaufbauAb = -1;
    const char* OrdnerVorrat = nullptr;
    const char* DateiVorrat = nullptr;
    // "Logbook of 30 years: ... rows of flugdat, ... flown legs" on stderr
    // once it is made.
    bool Melden = false;
};

class TBenchUmgebung {
    // First, so that it is removed after the databases in it are closed.
    QTemporaryDir m_temp;

public:
    explicit TBenchUmgebung(TBenchOptionen optionen = {});
    ~TBenchUmgebung();
    TBenchUmgebung(const TBenchUmgebung&) = delete;
    TBenchUmgebung& operator=(const TBenchUmgebung&) = delete;

    QString Pfad() const { return m_pfad; }     // the program folder
    QString Datei(const QString& name) const;   // a file in it
    TDateTime Heute() const { return m_heute; }

    // The databases closed, for a benchmark that opens the folder as the
    // program's start does.
    void Schliesse();

    const TBenchOptionen Optionen;
    // Made first and removed last, so that it answers for all the others.
    std::unique_ptr<TDialogScript> Dialoge;
    std::unique_ptr<TDatacom> Datacom;
    std::unique_ptr<TDataPriv> Priv;
    std::unique_ptr<TDataCrew> Crew;
    TPersDbErgebnis Ergebnis;
    double Sekunden = 0;         // the generation alone
    double AufbauSekunden = 0;   // all of the environment's making
    bool AusVorrat = false;   // the logbook was kept from an earlier run

private:
    void Aufbauen();
    void LeereKomm(const QString& datei);
    void NimmVorrat();
    void Erzeuge();

    QString m_pfad;
    TDateTime m_heute = 0;
};
