/*
 * Runs crew REST API jobs synchronously. Each subclass's SetRequestParameter fills the resource,
 * the query and the target file. Execute turns these into an address, has the authenticator attach
 * the token, waits for the reply, saves the body and hands the file to the subclass's Analyse.
 * fStatus 2 marks a failed job and 1 a done one, and Scheitern keeps the first reason given. The
 * duty-plan job also announces each flight rotation of its month through DoNotify, with the
 * rotation in FUml.
 */
#include "online/OpenAPIToDo.h"

#include "core/Basetime.h"
#include "core/FormatSettings.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "import/ImpAPIDutyplan.h"
#include "import/LLEGImport.h"
#include "model/Einsatzplan.h"
#include "model/Rebuild.h"
#include "model/UmlaufList.h"
#include "online/ImpCrewListe.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "online/OnlineWeb.h"

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrlQuery>

TOpenAPIToDo::TOpenAPIToDo(TApiZugang* request)
    : fRequest(request)
{
    // This is only the base type; each subclass sets its own in SetRequestParameter. Each subclass
    // constructor calls that method itself, since the base constructor cannot reach the override.
    FTyp = 50;
}

void TOpenAPIToDo::CreateHtml()
{
    Fhtmltext = QStringLiteral("about:blank");
    htmlalternate = Fhtmltext;
    // Re-derives the resource, query and file name from the job's current leg or month.
    SetRequestParameter();
}

void TOpenAPIToDo::SetRequest(TApiZugang* request)
{
    fRequest = request;
    SetRequestParameter();
}

QString TOpenAPIToDo::QueryDatum(TDateTime d)
{
    // The time of day is dropped: 31 January 2021 23:59:59 gives "2021-01-31Z".
    return ToQDate(d).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('Z');
}

QUrl TOpenAPIToDo::UnterApi(const QUrl& base, const QString& resource)
{
    // Below the API address, also for a path from its root.
    QUrl verzeichnis = base;
    QString pfad = base.path();
    // The trailing slash makes resolved treat the last segment as a folder; without it,
    // "crew/lh400" would replace "crew_services".
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    verzeichnis.setPath(pfad);
    if (resource.contains(QStringLiteral("://")) || resource.startsWith(QStringLiteral("//")))
        return verzeichnis.resolved(QUrl(resource));
    QString relativ = resource;
    // The server roots its links at the API ("/crew/lh400"); one that
    // already names the API's path is taken from the host's root as it stands.
    if (relativ.startsWith(QLatin1Char('/')) && !QString(relativ + QLatin1Char('/')).startsWith(pfad)) {
        while (relativ.startsWith(QLatin1Char('/')))
            relativ.remove(0, 1);
    }
    // "./": a first segment with a colon is a path, not a scheme.
    const QUrl ref = relativ.startsWith(QLatin1Char('/')) ? QUrl(relativ) : QUrl(QStringLiteral("./") + relativ);
    return verzeichnis.resolved(ref);
}

QString TOpenAPIToDo::Adresse(QString* fehler) const
{
    auto nein = [fehler](const QString& grund) {
        if (fehler)
            *fehler = grund;
        return QString();
    };
    if (!fRequest || fRequest->Base.isEmpty())
        return nein(QStringLiteral("Die Adresse der Crew-API ist nicht eingestellt."));
    if (FResource.isEmpty())
        return nein(QStringLiteral("Für diesen Auftrag gibt es keine Adresse."));
    const QUrl base(fRequest->Base);
    QUrl url = UnterApi(base, FResource);
    // The token travels with the request: a link to another host gets nothing.
    if (!url.isValid() || url.scheme() != base.scheme() || url.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || url.port() != base.port())
        return nein(QStringLiteral("Der Crewlink zeigt auf einen fremden Server und wird nicht abgefragt."));
    if (!FQuery.isEmpty()) {
        QUrlQuery q;
        for (const auto& [k, v] : FQuery)
            q.addQueryItem(k, v);
        url.setQuery(q);
    }
    return url.toString(QUrl::FullyEncoded);
}

bool TOpenAPIToDo::Execute(IWebInterface*)
{
    SetProgress(30);
    // Refreshed before each run so that the file name and query follow the current leg.
    SetRequestParameter();
    QString fehler;
    const QString adresse = Adresse(&fehler);
    QNetworkRequest request{QUrl(adresse)};
    // Checked only when there is an address, so the address's own reason is kept. A missing
    // authenticator or a refused token fails the job before anything is sent.
    if (!adresse.isEmpty() && !(fRequest->Auth && fRequest->Auth->AuthenticateRequest(request)))
        fehler = QStringLiteral("Keine Anmeldung an der Crew-API: bitte neu anmelden.");
    // Without the program's folders the answer would land wherever the program runs.
    if (fehler.isEmpty() && (FFileName.isEmpty() || QFileInfo(FFileName).isRelative()))
        fehler = QStringLiteral("Für die Antwort gibt es keinen Zielordner.");
    if (!fehler.isEmpty()) {
        SetFehler(fehler);
        SetStatus(2);
        SetProgress(100);
        return false;
    }
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(fRequest->TimeoutMs);
    QNetworkReply* reply = fRequest->Netz->get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // The reply is deleted only once control returns to an event loop, so the reads below still
    // see it.
    reply->deleteLater();
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray antwort = reply->readAll();
    SetProgress(70);
    // A server error is recorded but not final: its body is still saved and analysed, and the
    // status 2 keeps the job failed whatever Analyse returns.
    if (reply->error() != QNetworkReply::NoError || http >= 400) {
        SetFehler(http ? QStringLiteral("Die Crew-API antwortet mit Fehler %1.").arg(http) : reply->errorString());
        fStatus = 2;
    }
    // No HTTP status together with a network error means no answer arrived, so there is nothing to
    // save.
    if (http == 0 && reply->error() != QNetworkReply::NoError) {
        SetProgress(100);
        return false;
    }
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous file in
    // place. Such a failure throws EQuarnException out of Execute rather than failing the job.
    QSaveFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(antwort + "\r\n") < 0 || !f.commit())
        throw EQuarnException(QStringLiteral("Die Datei %1 kann nicht gespeichert werden.").arg(FFileName));
    if (!Analyse(nullptr))
        fStatus = 2;
    const bool ok = fStatus != 2;
    if (ok)
        fStatus = 1;
    SetProgress(100);
    return ok;
}

TOADutyplanToDo::TOADutyplanToDo(TApiZugang* request, TDateTime refDate)
    : TOpenAPIToDo(request)
    , fRefDate(refDate)
{
    SetRequestParameter();
}

TDateTime TOADutyplanToDo::MonthStart() const
{
    const QDate d = ToQDate(fRefDate);
    return FromQDate(QDate(d.year(), d.month(), 1));
}

TDateTime TOADutyplanToDo::MonthEnd() const
{
    const QDate d = ToQDate(fRefDate);
    // Adds 86399/86400 of a day to the last day, so 15 February 2024 gives 29 February 2024
    // 23:59:59.
    return FromQDate(QDate(d.year(), d.month(), d.daysInMonth())) + (86399.0 / 86400.0);
}

void TOADutyplanToDo::SetRequestParameter()
{
    FTyp = 51;
    rest.clear();
    FTitel = QStringLiteral("Dutyplan");
    FInfo = QStringLiteral("OpenAPI");
    const QDate d = ToQDate(MonthStart());
    FAnzeige = QLocale(QLocale::German).toString(d, QStringLiteral("MMMM yyyy"));
    // January 2021 gives "dutyplan2101.json" in the Bdfl folder.
    FFileName = QDir(Pfade().Bdfl).filePath(QStringLiteral("dutyplan%1%2.json")
                                                .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                                                .arg(d.month(), 2, 10, QLatin1Char('0')));
    FResource = QStringLiteral("COMMON_DUTY_EVENTS");
    FQuery = {{QStringLiteral("fromDate"), QueryDatum(MonthStart())}, {QStringLiteral("toDate"), QueryDatum(MonthEnd())}};
}

void TOpenAPIToDo::Scheitern(const QString& grund)
{
    // The first reason stays, so an HTTP error set by Execute is not replaced by the importer's
    // text.
    if (FFehler.isEmpty())
        SetFehler(grund);
}

bool TOADutyplanToDo::Analyse(IWebInterface*)
{
    // The reader has shown why, as it does for the menu's import.
    const bool ok = ImportAPIDutyplanFile(FFileName);
    if (!ok)
        Scheitern(QStringLiteral("Der Dienstplan %1 wurde nicht übernommen.").arg(QFileInfo(FFileName).fileName()));
    // The rotations known for the month get their jobs all the same.
    AddMonthRotations();
    return ok;
}

void TOADutyplanToDo::AddMonthRotations()
{
    RebuildEinsaetze(true, MonthStart());
    std::unique_ptr<TUmlaufList> umlaeufe = TEinsatzplan::AlleFlugEinsaetzeImMonat(MonthStart());
    for (int i = 0; umlaeufe && i < umlaeufe->Count(); ++i) {
        // FUml holds a rotation only while its notification runs and is reset afterwards. A null
        // list announces nothing.
        FUml = umlaeufe->GetUml(i);
        DoNotify(cnAddUmlauf);
    }
    FUml = nullptr;
}

TAPICrewlist::TAPICrewlist(TApiZugang* request)
    : TOpenAPIToDo(request)
{
    SetRequestParameter();
}

QString TAPICrewlist::GetFileName() const
{
    const QString base = FlugBaseFile();
    // chopped(4) drops the base name's last four characters. No base name gives no file name,
    // which Execute then rejects for lacking a target folder.
    return base.isEmpty() ? QString() : QDir(Pfade().Crew).filePath(QStringLiteral("Crew") + base.chopped(4) + QStringLiteral(".json"));
}

void TAPICrewlist::SetRequestParameter()
{
    FTyp = 52;
    FTitel = QStringLiteral("Crew (API)");
    FFileName = GetFileName();
    // An empty crew link leaves the job without an address, so it fails before anything is sent.
    FResource = FFlug->Crewlink();
    FQuery.clear();
}

bool TAPICrewlist::Analyse(IWebInterface*)
{
    const TImportErgebnis e = ImportCrewListFile(FFileName);
    // Done only when at least one crew member was taken over. Otherwise the reason is the
    // importer's texts, one per line, or a fallback text.
    if (e.Uebernommen > 0)
        return true;
    const QStringList texte = e.Texte();
    Scheitern(texte.isEmpty() ? QStringLiteral("Keine Crew übernommen: der Flug der Crewliste %1 steht nicht im Flugbuch.")
                                    .arg(QFileInfo(FFileName).fileName())
                              : texte.join(QLatin1Char('\n')));
    return false;
}

bool TAPICrewlist::CheckOk(const TFlugbuchitem* leg)
{
    // Legs for which IstSim holds, and legs without a crew link, get no crew-list job.
    return TToDoItem::CheckOk(leg) && !IstSim(leg) && !leg->Crewlink().isEmpty();
}

TAPILLEG::TAPILLEG(TApiZugang* request)
    : TOpenAPIToDo(request)
{
    SetRequestParameter();
}

QString TAPILLEG::GetFileName() const
{
    const QString base = FlugBaseFile();
    return base.isEmpty() ? QString() : QDir(Pfade().LLEG).filePath(QStringLiteral("LLEG") + base.chopped(4) + QStringLiteral(".json"));
}

void TAPILLEG::SetRequestParameter()
{
    FTyp = 53;
    FTitel = QStringLiteral("LLEG (API)");
    FFileName = GetFileName();
    FResource = QStringLiteral("COMMON_LANDING_REPORT");
    const TDateTime start = FFlug->Plan()->UTCStart();
    // The flight date is the local date in Europe/Berlin: a planned start of 31 March 2021 23:30
    // UTC is 1 April 01:30 in summer time, giving "2021-04-01Z".
    const QDate lokal = ToQDateTime(start).toTimeZone(QTimeZone("Europe/Berlin")).date();
    FQuery = {{QStringLiteral("flightDesignator"), FFlug->FlugNr()},
              {QStringLiteral("flightDate"), QueryDatum(FromQDate(lokal))},
              {QStringLiteral("departureAirport"), FFlug->Von}};
}

bool TAPILLEG::Analyse(IWebInterface*)
{
    ImportLLEGFile(FFileName);
    // The importer's result is not checked, so the job succeeds whenever the answer was saved
    // without an HTTP error.
    return true;
}
