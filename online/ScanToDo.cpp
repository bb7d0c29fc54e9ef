/*
 * Runs the crew-portal jobs. Each job's Execute loads its address in the browser, Scan saves the
 * page to the job's file, and Analyse hands that file to the parser of its kind; status 1 is set
 * only when both the save and the parse worked. Leg jobs get their address and alternate address
 * from CreateHtml/SubCreateHtml and their file name from FlugBaseFile, so SetFlug has to run
 * before Execute. The duty plan job first follows the page's print frame. The airport job
 * overrides Execute and downloads one page per code without Scan. A failure leaves a German reason
 * in FFehler and status 2.
 */
#include "online/ScanToDo.h"

#include "core/Airport.h"
#include "core/Aktuell.h"
#include "core/Basetime.h"
#include "core/DateinameVonAussen.h"
#include "core/EinsatzTyp.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "import/BuchungImport.h"
#include "import/LLEGImport.h"
#include "model/Einsatzplan.h"
#include "model/Rebuild.h"
#include "model/UmlObj.h"
#include "model/UmlaufList.h"
#include "online/HTMLCrewParser.h"
#include "online/HTMLDelayParser.h"
#include "online/HTMLLOAParser.h"
#include "online/HTMLMPGParser.h"
#include "online/HTMLParserDatenblatt.h"
#include "online/HTMLParserDutyplan.h"
#include "online/HTMLSimCrewParser.h"
#include "online/OnlineWeb.h"
#include "online/WebInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

QString MitEndung(const QString& name, const QString& endung)
{
    // Replaces the last four characters, the ".txt" that MonthFileName and FlugBaseFile end in,
    // with the given ending: "dutyplan2101.txt" becomes "dutyplan2101.html". An empty name stays
    // empty, so the callers' file-name checks see no file.
    return name.isEmpty() ? QString() : name.chopped(4) + endung;
}

QString Datei(const QString& ordner, const QString& name)
{
    // An empty name gives an empty path, which Scan rejects as having no target folder.
    return name.isEmpty() ? QString() : QDir(ordner).filePath(name);
}

QString Monat(TDateTime d)
{
    // German month and year, e.g. "Januar 2021". It serves as the display text and, through ID, as
    // part of the UID of month jobs.
    return QLocale(QLocale::German).toString(ToQDate(d), QStringLiteral("MMMM yyyy"));
}

QString Datum(TDateTime d) { return OnlineWeb::FormatDateDDMMMYY(d); }

} // namespace

QString TScanToDo::MonthFileName(const QString& prefix, TDateTime date)
{
    const QDate d = ToQDate(date);
    // Year modulo 100 and month, each zero-padded to two digits: March 2021 gives prefix +
    // "2103.txt", and a year 2005 gives "05".
    return prefix + QStringLiteral("%1%2.txt").arg(d.year() % 100, 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

bool TScanToDo::Execute(IWebInterface* web)
{
    // The job shows its progress before the checks, so a job without a browser or page still moves
    // from 0 to 100.
    SetProgress(30);
    // Execute always returns true. The outcome is carried only by the status and FFehler.
    if (!web || Fhtmltext.isEmpty()) {
        // When both the browser and the address are missing, the missing-page message is the one
        // shown.
        SetFehler(Fhtmltext.isEmpty() ? QStringLiteral("Für diesen Auftrag gibt es keine Seite.")
                                      : QStringLiteral("Die Seite wurde nicht geladen."));
        // No status 1 was set, so progress 100 marks the job failed (see SetProgress).
        SetProgress(100);
        return true;
    }
    bool ok = false;
    // Scan runs only when navigation reported success. Otherwise the alternate address below gets
    // its chance.
    if (web->Navigate(Fhtmltext)) {
        SetProgress(50);
        ok = Scan(web);
    }
    // The second address is the same page one day off: worth a try whether
    // the first did not load or gave nothing usable.
    if (!ok && !htmlalternate.isEmpty()) {
        SetProgress(70);
        if (web->Navigate(htmlalternate))
            ok = Scan(web);
    }
    // Only a generic reason is filled in. A more specific one left by Scan or the parser is kept.
    if (!ok) {
        if (FFehler.isEmpty())
            SetFehler(QStringLiteral("Die Seite wurde nicht geladen."));
        SetStatus(2);
    }
    // The status is already 1 or 2 here, so this only completes the progress.
    SetProgress(100);
    return true;
}

bool TScanToDo::Scan(IWebInterface* web)
{
    // For leg jobs this is empty when the leg has no planned UTC start, and the job then fails
    // here.
    const QString datei = GetFileName();
    // Without the program's folders the page would land wherever the program runs.
    if (datei.isEmpty() || QFileInfo(datei).isRelative()) {
        SetFehler(QStringLiteral("Für die Seite gibt es keinen Zielordner."));
        SetStatus(2);
        return false;
    }
    // The folder chain is created before saving. A folder that cannot be made shows up as the
    // failed save below.
    QDir().mkpath(QFileInfo(datei).absolutePath());
    // FSaveAll, which most kinds set true in their constructor, is passed through to the browser's
    // save.
    if (!web->SaveHtml(datei, FSaveAll)) {
        SetFehler(QStringLiteral("Die Seite konnte nicht gespeichert werden."));
        SetStatus(2);
        return false;
    }
    // Analyse reads the saved file back through GetFileName, not through the browser.
    if (!Analyse(web)) {
        if (FFehler.isEmpty())
            SetFehler(QStringLiteral("Die Seite enthielt nichts, was übernommen werden konnte."));
        SetStatus(2);
        return false;
    }
    // Execute may call Scan twice, so a reason left by a failed first address is cleared once the
    // second one succeeds.
    SetFehler(QString());
    SetStatus(1);
    return true;
}

// ---- duty plan

TDutyPlanToDo::TDutyPlanToDo(TDateTime date)
    : FDutyDate(date)
{
    FSaveAll = true;
    // Kind 10. With no fID, the ID is "DutyplanAktuell" plus the month, e.g.
    // "DutyplanAktuellJanuar 2021".
    FTyp = 10;
    rest = QStringLiteral("Akt");
    FTitel = QStringLiteral("Dutyplan");
    FInfo = QStringLiteral("Aktuell");
    FAnzeige = Monat(date);
    const QDate heute = ToQDate(Clock::Date());
    const QDate d = ToQDate(date);
    QString seite;
    // Only the month number is compared with today's. Any other date picks the next-month page
    // when later than today, and the previous-month page otherwise.
    if (d.month() == heute.month())
        seite = QStringLiteral("dutyplanAkt");
    else if (d > heute)
        seite = QStringLiteral("dutyplanNext");
    else
        seite = QStringLiteral("dutyplanPrev");
    Fhtmltext = OnlineWeb::PortalSeite(QStringLiteral("/imask/opsmenu/checkin/crewinfo/") + seite);
}

QString TDutyPlanToDo::GetFileName() const
{
    // The file goes to the bdfl folder, e.g. "dutyplan2101.html" for January 2021.
    return Datei(Pfade().Bdfl, MitEndung(MonthFileName(QStringLiteral("dutyplan"), FDutyDate), QStringLiteral(".html")));
}

bool TDutyPlanToDo::Scan(IWebInterface* web)
{
    // Searches the loaded page for the IFRAME with id "print". Only the first such frame is looked
    // at.
    for (const TElementInfo& e : web->WebALL()) {
        if (e.TagName == QLatin1String("IFRAME") && e.Id == QLatin1String("print")) {
            const QString src = e.Attribute(QStringLiteral("src"));
            // Only a path of the portal: the frame must not take the browser elsewhere.
            if (src.startsWith(QLatin1Char('/')) && !src.startsWith(QStringLiteral("//"))) {
                // The frame address also becomes the alternate. If Scan then fails, Execute loads
                // the frame page again rather than the outer page.
                htmlalternate = OnlineWeb::PortalBaseURL() + src;
                web->Navigate(htmlalternate);
                // Waits until the frame page has loaded, so that the base Scan saves the frame's
                // content.
                web->WaitLoading();
            }
            break;
        }
    }
    // Without a matching frame, or with a frame pointing off the portal, the outer page is saved
    // as loaded.
    return TScanToDo::Scan(web);
}

bool TDutyPlanToDo::Analyse(IWebInterface*)
{
    THTMLParserDutyplan parser(nullptr);
    const bool ok = parser.Parse(GetFileName());
    if (!ok) {
        // The parser's reason is kept by Scan, because FFehler is no longer empty.
        SetFehler(parser.Fehler());
        return false;
    }
    // Runs only after a successfully parsed plan. The month's flight duties are fetched
    // afterwards.
    RebuildEinsaetze(true, Aktuell().AktDay());
    std::unique_ptr<TUmlaufList> umlaeufe = TEinsatzplan::AlleFlugEinsaetzeImMonat(FDutyDate);
    for (int i = 0; umlaeufe && i < umlaeufe->Count(); ++i) {
        // Each rotation is published through FUml for the span of one cnAddUmlauf notification,
        // and listeners read it with Uml().
        FUml = umlaeufe->GetUml(i);
        DoNotify(cnAddUmlauf);
    }
    // Reset so that Uml() no longer returns a rotation taken from a list that is released on
    // return.
    FUml = nullptr;
    return ok;
}

// ---- data sheet and request dates

TDatenblattToDo::TDatenblattToDo()
{
    FSaveAll = true;
    // Kind 116, for the current month. The file name is fixed at construction, e.g.
    // bdfl/BCDM2112.html in December 2021, so a job built before a month change keeps the old
    // month's file.
    FTyp = 116;
    FTitel = QStringLiteral("Datenblatt");
    FInfo = QStringLiteral("CRA");
    FAnzeige = Monat(Clock::Date());
    Fhtmltext = OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=CREW_DATA_MSG"));
    FFileName = Datei(Pfade().Bdfl, MitEndung(MonthFileName(QStringLiteral("BCDM"), Clock::Date()), QStringLiteral(".html")));
}

bool TDatenblattToDo::Analyse(IWebInterface*)
{
    THTMLParserDatenblatt parser(nullptr);
    return parser.Parse(GetFileName());
}

TMPGTermineToDo::TMPGTermineToDo()
{
    FSaveAll = true;
    FTyp = 117;
    FTitel = QStringLiteral("MPG");
    FInfo = QStringLiteral("Requesttermine");
    // Next month: built in January 2022, the display is "Februar 2022" and the file is
    // Temp/MPG202202.htm.
    const QDate naechster = ToQDate(Clock::Date()).addMonths(1);
    FAnzeige = Monat(FromQDate(naechster));
    Fhtmltext = OnlineWeb::PortalSeite(QStringLiteral("/mpg/startCRS.htm"));
    FFileName = Datei(Pfade().Temp, QStringLiteral("MPG") + naechster.toString(QStringLiteral("yyyyMM")) + QStringLiteral(".htm"));
}

bool TMPGTermineToDo::Analyse(IWebInterface*)
{
    THTMLMPGParser parser(nullptr);
    return parser.Parse(GetFileName());
}

// ---- leg logs

TLLEGToDo::TLLEGToDo()
{
    FTyp = 120;
    FTitel = QStringLiteral("Flugzeiten");
}

QString TLLEGToDo::GetFileName() const
{
    const QString base = FlugBaseFile();
    // Empty without a planned leg. Otherwise the file goes in the LLEG folder as "LLEG" plus the
    // base name, which already ends in ".txt".
    return base.isEmpty() ? QString() : Datei(Pfade().LLEG, QStringLiteral("LLEG") + base + QStringLiteral(".txt"));
}

void TLLEGToDo::CreateHtml()
{
    if (!HatFlug(FFlug.get()))
        return;
    // Tries the UTC start date first and the day after as the alternate, unlike the base
    // CreateHtml, which tries the day before.
    const TDateTime d = FFlug->Plan()->UTCStartdatum();
    Fhtmltext = SubCreateHtml(d);
    htmlalternate = SubCreateHtml(d + 1);
}

QString TLLEGToDo::SubCreateHtml(TDateTime date)
{
    return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=FLIGHTSECTORDATA&FDes=") + FFlug->FlugNr()
                                  + QStringLiteral("&FDate=") + Datum(date) + QStringLiteral("&DepAirp=") + FFlug->Von);
}

bool TLLEGToDo::Analyse(IWebInterface*)
{
    // Only the reason of a leg log that stored nothing, not the values it could not read.
    const TImportErgebnis e = ImportLLEGFile(GetFileName());
    // Only when nothing was stored, the first message becomes the reason. With no message, an
    // empty reason lets Scan fill in its generic one.
    if (e.Uebernommen == 0)
        SetFehler(e.Meldungen.isEmpty() ? QString() : e.Meldungen.first().Text);
    return e.Uebernommen > 0;
}

// ---- crew lists

TCrewScan::TCrewScan()
{
    FSaveAll = true;
    FTyp = 121;
    FTitel = QStringLiteral("Crew");
}

QString TCrewScan::GetFileName() const
{
    // Crew folder, "Crew" plus the base name with ".txt" swapped for ".htm", e.g.
    // "Crew200105_LH400_FRA.htm".
    return Datei(Pfade().Crew, MitEndung(FlugBaseFile().isEmpty() ? QString() : QStringLiteral("Crew") + FlugBaseFile(),
                                         QStringLiteral(".htm")));
}

QString TCrewScan::SubCreateHtml(TDateTime date)
{
    // Simulator and training legs switch the kind to 124 and use the date-only sim crew page. UID
    // includes FTyp, so the job's UID follows this switch whenever addresses are built.
    if (IstSim(FFlug.get())) {
        FTyp = 124;
        return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=SIMCR2&SIM_DATE=") + Datum(date));
    }
    FTyp = 121;
    return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=BDEC2&FDes=") + FFlug->FlugNr()
                                  + QStringLiteral("&FDate=") + Datum(date));
}

bool TCrewScan::Analyse(IWebInterface*)
{
    THTMLCrewParser parser(nullptr);
    parser.SetInfo(FlugBaseFile());
    return parser.Parse(GetFileName());
}

bool TCrewScan::CheckOk(const TFlugbuchitem* leg)
{
    // Simulator and training legs are excluded here and left to TSimCrewToDo.
    return TToDoItem::CheckOk(leg) && !IstSim(leg);
}

TSimCrewToDo::TSimCrewToDo()
{
    FSaveAll = true;
    FTyp = 121;
}

QString TSimCrewToDo::GetFileName() const
{
    return Datei(Pfade().Crew, MitEndung(FlugBaseFile().isEmpty() ? QString() : QStringLiteral("SimCrew") + FlugBaseFile(),
                                         QStringLiteral(".htm")));
}

QString TSimCrewToDo::SubCreateHtml(TDateTime date)
{
    // A non-sim leg gets no address, so Execute fails the job with "no page".
    if (!IstSim(FFlug.get()))
        return QString();
    return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=SIMCR2&SIM_DATE=") + Datum(date)
                                  + QStringLiteral("&PDF=0"));
}

bool TSimCrewToDo::Analyse(IWebInterface*)
{
    THTMLSimCrewParser_New parser(nullptr);
    parser.SetInfo(FlugBaseFile());
    return parser.Parse(GetFileName());
}

bool TSimCrewToDo::CheckOk(const TFlugbuchitem* leg)
{
    return TToDoItem::CheckOk(leg) && IstSim(leg);
}

// ---- booking figures and delays

TBuchungToDo::TBuchungToDo()
{
    FTyp = 125;
    FTitel = QStringLiteral("Buchung");
}

QString TBuchungToDo::GetFileName() const
{
    const QString base = FlugBaseFile();
    return base.isEmpty() ? QString() : Datei(Pfade().Buchung, QStringLiteral("Buchung") + base);
}

void TBuchungToDo::CreateHtml()
{
    if (!HatFlug(FFlug.get()))
        return;
    // The booking page counts the day at the departure airport.
    const TDateTime lokal = TAirport::GetAirport(FFlug->Von)->UTCtoLT(FFlug->Plan()->UTCStart());
    Fhtmltext = SubCreateHtml(lokal);
    htmlalternate = SubCreateHtml(lokal - 1);
}

QString TBuchungToDo::SubCreateHtml(TDateTime date)
{
    // Simulator duties get no booking address, so Execute reports that there is no page.
    if (FFlug->Typ == etSimulator)
        return QString();
    return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=BO&FDes=") + FFlug->FlugNr()
                                  + QStringLiteral("&ArrAirp=") + FFlug->Nach + QStringLiteral("&DepAirp=") + FFlug->Von
                                  + QStringLiteral("&FDateLocal=") + Datum(date) + QStringLiteral("&PDF=0"));
}

bool TBuchungToDo::Analyse(IWebInterface*)
{
    // Stored figures are matched against the leg's UTC start date. Success means at least one
    // entry was taken over.
    return EinlesenBuchungAmTag(GetFileName(), FFlug->Plan()->UTCStartdatum()).Uebernommen > 0;
}

bool TBuchungToDo::CheckOk(const TFlugbuchitem* leg)
{
    // Only flying duties qualify, and only if the flight number does not begin with "4U" and
    // IsCargo is false.
    return TToDoItem::CheckOk(leg) && leg->Typ == etEinsatz && !leg->FlugNr().startsWith(QStringLiteral("4U")) && !IsCargo();
}

TDelayToDo::TDelayToDo()
{
    FSaveAll = true;
    FTyp = 126;
    FTitel = QStringLiteral("Delay");
}

QString TDelayToDo::GetFileName() const
{
    return Datei(Pfade().Delay, MitEndung(FlugBaseFile().isEmpty() ? QString() : QStringLiteral("Delay") + FlugBaseFile(),
                                          QStringLiteral(".htm")));
}

QString TDelayToDo::SubCreateHtml(TDateTime date)
{
    if (FFlug->Typ == etSimulator)
        return QString();
    return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=LL&FDes=") + FFlug->FlugNr()
                                  + QStringLiteral("&FDate=") + Datum(date) + QStringLiteral("&ArrAirp=") + FFlug->Nach
                                  + QStringLiteral("&DepAirp=") + FFlug->Von + QStringLiteral("&PDF=0"));
}

bool TDelayToDo::Analyse(IWebInterface*)
{
    THTMLDelayParser parser(nullptr);
    return parser.Parse(GetFileName());
}

// Delay window: the last ten days up to today, in place of the month window of TToDoItem.
TDateTime TDelayToDo::StartRange() { return Clock::Date() - 10; }
TDateTime TDelayToDo::EndRange() { return Clock::Date(); }

bool TDelayToDo::CheckOk(const TFlugbuchitem* leg)
{
    // This kind's window is passed explicitly, because the one-argument base CheckOk would use
    // TToDoItem's ranges.
    return TToDoItem::CheckOk(leg, StartRange(), EndRange()) && leg->Typ == etEinsatz
        && !leg->FlugNr().startsWith(QStringLiteral("4U"));
}

// ---- airport operating information

TLOALoadAll::TLOALoadAll()
{
    FTyp = 161;
    FTitel = QStringLiteral("Airports");
    FInfo = QStringLiteral("Download");
    FAnzeige = Monat(Clock::Date());
}

bool TLOALoadAll::Execute(IWebInterface* web)
{
    // Status 3 while the loop runs. Erledigt treats only 1 and 2 as done.
    SetStatus(3);
    // Every airport counts: one that fails fails the job and is named, even
    // when those after it load.
    QStringList fehlgeschlagen;
    const int anzahl = static_cast<int>(FLOAs.size());
    int erledigt = 0;
    for (const QString& code : FLOAs) {
        // Without a browser, nothing is counted, so every code is listed below as not queried.
        if (!web)
            break;
        ++erledigt;
        // Progress is set per airport except the last one, whose 100 comes after the status is
        // set. With three airports this gives 33, 66, then 100 at the end.
        if (erledigt < anzahl)
            SetProgress(erledigt * 100 / anzahl);
        // The code comes from a page: only a name, never a way out of the folder.
        const QString name = QStringLiteral("loa") + DateinameVonAussen(code) + QStringLiteral(".htm");
        Fhtmltext = OnlineWeb::PortalSeite(QStringLiteral("/cportal-library/limasdoc/lhomc/") + name);
        // Each airport overwrites Fhtmltext and FFileName. After the loop they hold the last
        // airport's values.
        FFileName = QDir(Pfade().Temp).filePath(name);
        if (!web->Download(Fhtmltext, FFileName)) {
            fehlgeschlagen << code + QStringLiteral(" (nicht geladen)");
        } else {
            THTMLLOAParser parser(nullptr);
            if (!parser.Parse(FFileName))
                fehlgeschlagen << code + QStringLiteral(" (")
                                      + (parser.Fehler().isEmpty() ? QStringLiteral("nicht gelesen") : parser.Fehler())
                                      + QLatin1Char(')');
        }
        // The stop is checked after each airport, so the current one is finished and already
        // counted in erledigt.
        if (web->GetStopped())
            break;
    }
    // Airports not reached (no browser, or the run was stopped) are not done either.
    for (int i = erledigt; i < anzahl; ++i)
        fehlgeschlagen << FLOAs.at(i) + QStringLiteral(" (nicht abgefragt)");
    // An empty list is a failure with its own message, not a success.
    const bool ok = anzahl > 0 && fehlgeschlagen.isEmpty();
    if (anzahl == 0)
        SetFehler(QStringLiteral("Keine Flughäfen mit Betriebsinformationen bekannt."));
    else if (!ok)
        SetFehler(QStringLiteral("Die Betriebsinformationen wurden nicht übernommen: ") + fehlgeschlagen.join(QStringLiteral("; ")));
    // The status is set directly, without notification. SetProgress(100) then notifies and, with
    // fStatus 1, keeps it.
    fStatus = ok ? 1 : 2;
    SetProgress(100);
    // Unlike the base Execute, this returns the outcome.
    return ok;
}
