/*
 * Runs a download job: the file is fetched to the job's file name and read by Analyse, and status,
 * progress and error text are set from the result. TCrewToDo picks the flight or simulator
 * crew-list address, derives its file name from the flight's base file and reads the PDF with the
 * BCRL PDF import.
 */
#include "online/DownloadToDo.h"

#include "core/Pfade.h"
#include "import/BCRLPDFEinlesen.h"
#include "online/OnlineWeb.h"
#include "online/WebInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Always true; success or failure shows only in the status and error text that Download sets.
bool TDownloadToDo::Execute(IWebInterface* web)
{
    Download(web);
    return true;
}

void TDownloadToDo::Download(IWebInterface* web)
{
    SetProgress(30);
    const QString datei = GetFileName();
    // A relative path or an empty address cannot be downloaded: the error is set, and progress
    // still ends at 100.
    if (datei.isEmpty() || QFileInfo(datei).isRelative() || Fhtmltext.isEmpty()) {
        SetFehler(QStringLiteral("Für diesen Auftrag gibt es keine Datei."));
    } else {
        QDir().mkpath(QFileInfo(datei).absolutePath());
        bool geladen = false;
        bool ok = false;
        if (web && web->Download(Fhtmltext, datei)) {
            geladen = true;
            SetProgress(50);
            ok = Analyse(web);
        }
        // The second address is tried whether the first did not load or
        // gave nothing usable.
        if (!ok && web && !htmlalternate.isEmpty()) {
            SetProgress(70);
            if (web->Download(htmlalternate, datei)) {
                geladen = true;
                ok = Analyse(web);
            }
        }
        // An error already set by Analyse, such as the captcha message, is kept rather than
        // replaced by the general one.
        if (ok)
            SetStatus(1);
        else if (FFehler.isEmpty())
            SetFehler(geladen ? QStringLiteral("Die geladene Datei enthielt nichts, was übernommen werden konnte.")
                              : QStringLiteral("Die Datei wurde nicht geladen."));
    }
    SetProgress(100);
}

TCrewToDo::TCrewToDo()
{
    FTyp = 121;
    FTitel = QStringLiteral("Crew");
}

QString TCrewToDo::GetFileName() const
{
    const QString base = FlugBaseFile();
    // An empty base file gives an empty name, which Download treats as having no file.
    return base.isEmpty() ? QString() : QDir(Pfade().Crew).filePath(QStringLiteral("Crew") + base.chopped(4) + QStringLiteral(".pdf"));
}

QString TCrewToDo::SubCreateHtml(TDateTime date)
{
    const QString d = OnlineWeb::FormatDateDDMMMYY(date);
    // The kind is set here, so the address built last decides whether the job counts as 121 or
    // 124.
    if (IstSim(FFlug.get())) {
        FTyp = 124;
        return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=SIMCR&SIM_DATE=") + d + QStringLiteral("&PDF=0"));
    }
    FTyp = 121;
    return OnlineWeb::PortalSeite(QStringLiteral("/imask/document/?FCode=BDEC&FDes=") + FFlug->FlugNr() + QStringLiteral("&FDate=")
                                  + d + QStringLiteral("&Complete=0&PDF=1"));
}

bool TCrewToDo::CheckCaptcha(IWebInterface* web, const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly) || !f.peek(15).startsWith("<!DOCTYPE html>"))
        return false;
    if (web)
        web->LoadFile(datei);
    return true;
}

bool TCrewToDo::Analyse(IWebInterface* web)
{
    const QString datei = GetFileName();
    // A captcha page sets the error, but the import is still tried on the same file, and its
    // result decides.
    if (CheckCaptcha(web, datei))
        SetFehler(QStringLiteral("Statt der Crewliste kam eine Seite (Zeichenabfrage?)."));
    return ImportBCRLPDF(datei, !FFlug->DH);
}

bool TCrewToDo::CheckOk(const TFlugbuchitem* leg)
{
    return TToDoItem::CheckOk(leg) && !IstSim(leg);
}
