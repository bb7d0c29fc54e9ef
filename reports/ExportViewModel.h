#pragma once
// The export run: which duties go out, the exporter of the chosen target,
// and the order of its steps:
//
//   Connecting...  Connect            ("not Connected!!!" ends a failed one)
//   Lösche alte Einträge...  Loeschen  Alte Einträge gelöscht
//   Transfer gestartet...  crews preloaded, every selected duty, the
//   birthdays of each day one by one, crews back  Transfer abschliessen...  Save
//   Disconnect...  Disconnect
//
// The range handed to the exporter widens to the duties found, so that a
// rotation begun the day before the range is replaced as a whole. A run
// that fails says why in German (Fehler), and the crew range preloaded
// before it is loaded again.
//
// Targets ([Export] Typ): 0 Outlook, 1 iCalendar file, 2 Google calendar,
// 3 Excel workbook; 4 text, 5 iCloud and 6 Live have no exporter. With
// [Export] NurLoesch the Outlook and Google runs delete and write nothing.

#include "core/ViewModelBase.h"
#include "reports/ExportItem.h"

#include <functional>
#include <memory>

class ITokenStore;
class TGoogleKalender;
class TUmlaufList;

class TExportViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(double expVondate READ expVondate WRITE SetexpVondate NOTIFY Changed)
    Q_PROPERTY(double expBisdate READ expBisdate WRITE SetexpBisdate NOTIFY Changed)
public:
    explicit TExportViewModel(QObject* parent = nullptr);
    ~TExportViewModel() override;

    enum Ziel { ZielOutlook = 0, ZielICAL = 1, ZielGoogle = 2, ZielExcel = 3, ZielText = 4, ZielICloud = 5, ZielLive = 6 };

    // Whether duties of the type go out under the [Export] flags.
    static bool IsTypeExported(int typ);
    // Whether the target can be exported to here: the iCalendar file, the
    // Google calendar and the Excel workbook. Outlook is not available under
    // Linux; text, iCloud and Live have no exporter.
    static bool IstVerfuegbar(int ziel);
    // The target itself when it is available, else the iCalendar file: what
    // the export button and the export window show for a stored target.
    static int VerfuegbaresZiel(int ziel);

    TDateTime expVondate() const { return FVondate; }
    void SetexpVondate(TDateTime value);
    TDateTime expBisdate() const { return FBisdate; }
    void SetexpBisdate(TDateTime value);

    void SetDoOnInfo(TInform value) { FDoOnInfo = std::move(value); }

    // The exporter of a target; none for a target without one. Tests and the
    // calendar wiring may put their own in.
    using TExporterFactory = std::function<std::unique_ptr<TCustomExport>(int typ)>;
    void SetExporterFactory(TExporterFactory factory) { FFactory = std::move(factory); }
    std::unique_ptr<TCustomExport> CreateExporter() const;
    TCustomExport* ExportInterface() const { return FExportInterface.get(); }

    // The file of a target that writes one (iCalendar, Excel): the save
    // dialog proposes aVorschlag in the folder used last for that target
    // ([Path] ICAL or Text; StartOrdner of it); a chosen existing folder is
    // remembered there, a name without the target's extension gets it. The
    // chosen full name, empty when cancelled; aVorschlag unchanged for the
    // other targets.
    QString ExportDatei(const QString& aVorschlag);
    // The folder a file or folder dialog for aOrdner starts in: aOrdner when
    // it is one ("." and ".." count from the program folder); otherwise the
    // folder "export" of the program folder, made when missing; the program
    // folder when that cannot be made.
    //   [Path] ICAL <program folder>/export/ before the first export  -> made, and taken
    static QString StartOrdner(const QString& aOrdner);
    // The extension of the target's file (".ics", ".xlsx"); empty without one.
    static QString Endung(int typ);

    // The run; false when it failed (Fehler says why) or did not connect.
    bool ExportCal(TExportParam param);
    void ExportNow(TUmlaufList& list);
    QString Fehler() const { return FFehler; }

    // Range := the current month.
    void Reset();

    // The Google calendar client of the window: one set from outside (not
    // owned), or one made from the settings with the keyring as its token
    // store on first use.
    void SetGCal(TGoogleKalender* cal) { FGCal = cal; }
    TGoogleKalender* GCal() const;
    // True while a Google sign-in is awaited.
    bool AuthProcessing() const { return FAuthProcessing; }

    // Signs in when needed and lets the user pick one of the account's
    // calendars by title ([Export] GoogleKal). False with Fehler set when
    // there was nothing to choose from.
    bool SelectGoogleCal();
    // Asks the window (TDirSelectMessage on the bus) for one of the lines.
    QString SelectFromList(const QStringList& list, const QString& current);
    // The export guide of the program folder ("infoexport.html", "How to
    // export...") in the browser window, modally over aOwner.
    void ShowHowTo(QObject* aOwner = nullptr);

private:
    void GetCrews();
    void ResetCrews();
    void Info(const QString& text) const;

    TInform FDoOnInfo;
    std::unique_ptr<TCustomExport> FExportInterface;
    TExporterFactory FFactory;
    TDateTime FVondate = 0;
    TDateTime FBisdate = 0;
    TDateTime FSavedSD = 0;
    TDateTime FSavedED = 0;
    bool FCrewsGeladen = false;
    QString FFehler;
    TGoogleKalender* FGCal = nullptr;
    mutable std::unique_ptr<ITokenStore> FTokenStore;
    mutable std::unique_ptr<TGoogleKalender> FEigenerGCal;
    bool FAuthProcessing = false;
};
