#pragma once
// Leg logs (landing reports): the actual off- and on-block times of one
// flown leg, its registration, who landed and whether it was a low-visibility
// approach. Four layouts arrive, told apart by the first line (JSON by the
// extension ".json"):
//
//   keyword text (the portal's leg page)   DATALINK                         LLEG
//     FLIGHT DATE 03JUL24                    FLIGHT NUMBER: LH400 A/C ...     LLEG LH400/03 FRA
//     DEPARTURE AIRPORT FRA                  FLIGHT DATE: 03JUL24 REG: DAIPA  REGISTRATION: DAIPA
//     OUT                                    DEPARTURE AIRPORT: FRA           DEPARTURE AIRPORT: FRA
//     0912                                   OUT: 0912 OFF: .. ON: .. IN: 1742 OUT 0912 OFF .. IN: 1742
//     FLTLOG-IN 1740                         LANDING: Y LOW VIS: N            F.LOG-OUT: 0914 F.LOG-IN: 1740
//                                                                             LDG BY PIC: N LVO: N
//   crew-API JSON: model/APILLEG.h
//
// A text file named like "LLEG240703_1_LH400_FRA.txt" carries date, flight
// number and departure in its name; lines of the file override them.
//
// The keyword reader takes whole keywords only ("IN" is no "INFO", "OUT" no
// "OUTSTATION"); a value that cannot be read leaves its field unset and is
// named in the hints (hinweise), the rest of the record stays. In the DATALINK and LLEG
// layouts a value that cannot be read drops the whole record.
//
// Reading (TLLEGImport::Lies) touches neither the database nor the user;
// ImportLLEGFile hands the record to the logbook service.

#include "import/Importergebnis.h"
#include "model/LLEG.h"

#include <QString>
#include <QStringList>

#include <memory>

class TLLEGImport {
public:
    // The record of one file. A JSON file that is no object throws
    // EQuarnConvertError "Der Eingabewert ist kein gültiges Objekt"; a JSON
    // time that cannot be read throws EQuarnConvertError; a file that cannot
    // be opened gives an empty record.
    static std::unique_ptr<TLLEG> Lies(const QString& fileName, QStringList* hinweise = nullptr);

    // The readers on the file's lines (the first line included) or text.
    static std::unique_ptr<TLLEG> LiesSchluesselwoerter(const QStringList& zeilen, const QString& fileName,
                                                        QStringList* hinweise = nullptr);
    static std::unique_ptr<TLLEG> LiesDatalink(const QStringList& zeilen, const QString& fileName);
    static std::unique_ptr<TLLEG> LiesLLEG(const QStringList& zeilen, const QString& fileName);
    static std::unique_ptr<TLLEG> LiesJson(const QString& text);

    // Date, flight number and departure from a name "LLEGyymmdd_x_FLUGNR_VON.ext";
    // Tag too when mitTag. A name of another form leaves the record.
    static void Dateiname(TLLEG& rec, const QString& fileName, bool mitTag);
};

// Reads one leg-log file and stores its figures in the logbook leg through
// the logbook service (its day is noted for the rebuild in the same
// transaction). The rotations are not rebuilt here: the caller does that once
// all files are read (TFlugbuchService::Neuaufbau). Never raises.
//
// Uebernommen is 1 when a leg of the logbook took the figures. Meldungen,
// under "LLEG Einlesen": first, when nothing was stored, why (naming the
// file), then one line per value of the file that could not be read:
//
//   ImportLLEGFile("LLEG240702_1_LH999_FRA.txt").Texte()
//     {"LLEG240702_1_LH999_FRA.txt: der Flug LH999 ab FRA am 02.07.2024 ist nicht im Flugbuch.",
//      "LLEG240702_1_LH999_FRA.txt, Zeile 3: \"25:99\" ist keine Uhrzeit (IN)"}
TImportErgebnis ImportLLEGFile(const QString& fileName);
