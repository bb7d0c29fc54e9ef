#pragma once
// The export into a workbook: one row per rotation, duty day, leg and crew
// member of the flight rotations and simulator duties of the range, laid out
// by the program itself and written as ".xlsx" into [Path] Text (or the
// program folder's "export" when that is empty):
//
//   layout "Tabelle" (sheet "Flugbuch"): a header row, then per rotation
//     Umlauf | 10.01.2021 | U1 | FRA-JFK-FRA | bis 12.01.2021 | 3 Tage
//     Schicht | 10.01.2021 | Briefing | 06:15 | | FDZ 10:45 | RZ 51:50 | ... | 1 (legs)
//     Flug | 10.01.2021 | LH400 | FRA | JFK | 08:05 | 16:40 | 08:10 | 16:45 | B744 | D-ABYA | DH/SIM | ... | 8,58 | remark
//   Dates and clock times are date and time cells with German formats
//   (dd.mm.yyyy, hh:mm), so that a spreadsheet sorts and sums them; "bis",
//   "Tage", "FDZ" and "RZ" are parts of the number formats ("bis "dd.mm.yyyy,
//   "FDZ "[hh]:mm), the cells hold the numbers. The credit BZW is worked out
//   with the profile of the leg's day and rounded to two decimals as the
//   logbook shows it (1.99206 -> 1,99).
//   layout "für Smartphone" (sheet "Smartphone", [Export] Excel = "Smartphone"):
//     one column of lines, the crew below each leg with the years of service
//     and of age ("12/45", "-/-" without a birth date)
//
// Rotations come oldest first; two on one day are both written. A layover day
// has no duty-day row; later duty days show their pick-up label, no briefing.
// No cell holds the remark's separator (character 6): the parts it separates
// are joined with "; " ("Nice trip<6>CP: Meier" -> "Nice trip; CP: Meier").

#include "reports/ExportItem.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TExcelExport : public TCustomExport {
public:
    // One row of a table, its cells in column order: a QString, a QDate, a
    // QTime (none: invalid), or a number (lengths of duty and rest in days).
    struct TZeile {
        QString tabelle;   // "Zodavi", "Schicht", "Flug", "Flug2", "crew"
        QVariantList werte;
    };
    // The rows of one rotation, kept together for the oldest-first order.
    struct TUmlaufZeilen {
        TDateTime von = 0;
        std::vector<TZeile> zeilen;
    };

    TExcelExport() = default;

    // The file name with ".xlsx" in place of its extension.
    void SetParameter(const TExportParam& param) override;
    void ExportIt(TExportItem& item) override;
    void SaveIt(TExportItem&) override {}
    // Writes the workbook; a failure throws EQuarnException with a German message.
    void Save() override;
    void Disconnect() override;

    QString Dateiname() const;
    const std::vector<TUmlaufZeilen>& Umlaeufe() const { return FUmlaeufe; }

    // "06:15" for "0615" and "06:15"; empty for no clock time or 00:00.
    static QString CheckInText(const QString& checkIn);
    // "12/45": whole years of service and of age (365.25 days), "-/-" without a birth date.
    static QString AlterText(TDateTime einstellung, TDateTime geburtstag, TDateTime heute);
    // A text as a cell takes it: the parts the remark's separator parts joined
    // with "; ", line breaks kept, other control characters blanks.
    static QString ZellText(const QString& text);

private:
    void ExportUmlauf(TExportItem& item);
    void ExportSchicht(TExportItem& item, TBaseSchicht& schicht, TUmlaufZeilen& z);
    void ExportFlug(TExportItem& item, TFlugbuchitem& flug, TUmlaufZeilen& z);

    std::vector<TUmlaufZeilen> FUmlaeufe;
    bool FGeschrieben = false;
};
