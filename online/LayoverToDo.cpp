/*
 * Download jobs for layover documents: SetLayover or the constructor fixes the address Fhtmltext,
 * the shown name, rest and the target file in the layover folder, and the shared Execute checks
 * these, downloads and runs the job's Analyse. Only the check's Analyse does work: it reads the
 * saved destinations index and raises one cnAddAPILayover per usable destination, each time with
 * the destination in rest.
 */
#include "online/LayoverToDo.h"

#include "core/DateinameVonAussen.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/JSonLayoverList.h"
#include "model/Layobj.h"
#include "online/OnlineWeb.h"
#include "online/WebInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcLayoverJobs, "quarn.online.layover")

namespace {

QString ImLayoverOrdner(const QString& name)
{
    // Callers here pass only LayoverDateiname results, a checked code or fixed names, so the
    // result stays in the folder.
    return QDir(Pfade().Layover).filePath(name);
}

}   // namespace

QString LayoverDateiname(const QString& aName)
{
    return DateinameVonAussen(aName);
}

bool TLayoverDownloadToDo::Execute(IWebInterface* web)
{
    SetProgress(30);
    QString fehler;
    // Checked in this order and only the first failure is reported; a relative target such as
    // "DUS.html", or one ending in a separator, is refused.
    if (Fhtmltext.isEmpty())
        fehler = QStringLiteral("Für diese Gesellschaft gibt es keine Layover-Adresse.");
    else if (FFileName.isEmpty() || QFileInfo(FFileName).fileName().isEmpty() || QFileInfo(FFileName).isRelative())
        fehler = QStringLiteral("Für den Download gibt es keinen Dateinamen.");
    else if (!web)
        fehler = QStringLiteral("Keine Verbindung zum Crewportal.");
    if (!fehler.isEmpty()) {
        SetFehler(fehler);
        SetProgress(100);
        return false;
    }
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    bool ok = web->Download(Fhtmltext, FFileName);
    // The alternate address is tried only after a failure and writes to the same file.
    if (!ok && !htmlalternate.isEmpty())
        ok = web->Download(htmlalternate, FFileName);
    if (ok) {
        SetProgress(50);
        if (Analyse(web))
            SetStatus(1);
    } else {
        SetFehler(QStringLiteral("Der Download von %1 ist fehlgeschlagen.").arg(QFileInfo(FFileName).fileName()));
    }
    SetProgress(100);
    return Status() == 1;
}

// ---- portal page ----

TLayoverToDo::TLayoverToDo()
{
    FTyp = 171;
    FTitel = QStringLiteral("Layover");
    FInfo = QStringLiteral("Download");
}

void TLayoverToDo::SetLayover(const QString& value)
{
    const qsizetype tab = value.indexOf(QLatin1Char('\t'));
    FPath = tab < 0 ? value : value.left(tab);
    // Split at the first TAB: "/lay/dus/\tDUS170127.html" gives path and file; without a TAB, or
    // with a name LayoverDateiname empties such as "..", the archive branch below is taken.
    FLayover = tab < 0 ? QString() : LayoverDateiname(value.mid(tab + 1));
    // RARO uses the cargo archive path, every other company the library path.
    Fhtmltext = OnlineWeb::PortalBaseURL()
              + (AktFirma() == QLatin1String("RARO")
                     ? OnlineWeb::CargoLayoverArchivePath
                     : OnlineWeb::LayoverLibraryPath);
    if (!FLayover.isEmpty()) {
        Fhtmltext += FPath + QStringLiteral("node.htm") + OnlineWeb::PortalURLSuffix();
        FAnzeige = FLayover;
        rest = value;
        FFileName = ImLayoverOrdner(FLayover);
    } else {
        // The archive address ignores FPath; rest holds the file name here but the whole given
        // text in the branch above.
        Fhtmltext += QStringLiteral("1_alle_als_pdf.zip") + OnlineWeb::PortalURLSuffix();
        FAnzeige = QStringLiteral("Alle");
        rest = QStringLiteral("Alle.zip");
        FFileName = ImLayoverOrdner(rest);
    }
}

// ---- index of the layover service ----

TAPILayoverCheck::TAPILayoverCheck()
{
    FTyp = 172;
    FTitel = QStringLiteral("Layover");
    FInfo = QStringLiteral("Check API");
    FAnzeige = QStringLiteral("Update");
    // RARO gets no address, so Execute ends with the "no layover address" error.
    if (AktFirma() != QLatin1String("RARO"))
        Fhtmltext = OnlineWeb::PortalBaseURL() + QStringLiteral("/LayoverApp/api/destination/getDestinations")
                  + OnlineWeb::PortalURLSuffix();
    FFileName = ImLayoverOrdner(QStringLiteral("LayAll.json"));
}

bool TAPILayoverCheck::Analyse(IWebInterface*)
{
    FHinweise.clear();
    TJSonLayoverList liste;
    liste.LoadFromFile(FFileName);
    for (int i = 0; i < liste.Count(); ++i) {
        const TJSonLayHeader* h = liste.Item(i);
        if (!IstLayoverCode(h->IATA)) {
            FHinweise << QStringLiteral("Ziel \"%1\" übersprungen: kein IATA-Code.").arg(h->IATA);
            qCInfo(lcLayoverJobs) << "destination skipped, code" << h->IATA;
            continue;
        }
        // rest is overwritten for each destination, so a handler must read it during DoNotify, as
        // LayoverNotify does.
        rest = h->IATA + QLatin1Char('\t') + h->ID;
        DoNotify(cnAddAPILayover);
    }
    // True even when every destination was skipped or the index held none.
    return true;
}

// ---- one destination of the layover service ----

TAPILayoverToDo::TAPILayoverToDo()
{
    FTyp = 171;
    FTitel = QStringLiteral("Layover");
    FInfo = QStringLiteral("Download");
}

bool TAPILayoverToDo::SetLayover(const QString& value)
{
    const qsizetype tab = value.indexOf(QLatin1Char('\t'));
    FLayover = tab < 0 ? value : value.left(tab);
    const QString id = tab < 0 ? QString() : value.mid(tab + 1);
    if (!IstLayoverCode(FLayover))
        return false;
    Fhtmltext = OnlineWeb::PortalBaseURL() + QStringLiteral("/LayoverApp/api/document/getDocuments?destinationId=")
              + QString::fromLatin1(QUrl::toPercentEncoding(id)) + OnlineWeb::PortalURLSuffix();
    FAnzeige = FLayover;
    // rest keeps only the id, not the code and id as given.
    rest = id;
    // The code is three capitals by now, so "DUS" gives DUS.json and no separator can reach the
    // path.
    FFileName = ImLayoverOrdner(FLayover + QStringLiteral(".json"));
    return true;
}
