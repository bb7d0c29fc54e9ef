#pragma once
// The export into a calendar of the desktop mail program's store
// (reports/OutlookStore.h): appointments in Central European local time,
// marked by the long text of their kind in Categories, and before writing
// the deletion of the marked appointments of the range.
//
//   [Export] OutlKal "Persönlich\tDienst"   store "Persönlich", its calendar "Dienst"
//   filter of a run to 31.03.2021           ... <= "01.04.21 12:00 am"
//   120 found                               progress 100, then 50, then 0
//
// Only whole categories of this program are deleted: a user's
// "Einsatzbesprechung" is not "Einsatz". A kind switched off in the export
// options ("Urlaub" with UTK off) keeps its appointments.

#include "reports/ExportItem.h"

#include <QStringList>

class IOutlookFolder;
class IOutlookSession;

class TOutlookExport : public TCustomExport {
public:
    // The session is not owned.
    explicit TOutlookExport(IOutlookSession* session);
    ~TOutlookExport() override;

    bool Connect() override;
    bool SetKalender(const QString& choice);
    QStringList GetKalender();
    void Loeschen() override;
    void SaveIt(TExportItem& item) override;
    void Disconnect() override;

    // The restriction text of the range.
    static QString FilterText(TDateTime von, TDateTime bis);
    // "dd.mm.yy hh:nn am/pm" on the 12-hour clock.
    static QString OutlookDatum(TDateTime t);
    static bool IsExportedCategory(const QString& category);

    IOutlookFolder* Ziel() const { return FExpKal; }
    QString KalID() const { return FKalID; }

private:
    void Verbunden();
    IOutlookFolder* ZielOderStandard();

    IOutlookSession* OutlXP;
    IOutlookFolder* FExpKal = nullptr;
    QString FKalID;
};
