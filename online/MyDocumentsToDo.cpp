/*
 * Two jobs for the personal documents: the list job navigates to the documents service, waits
 * until the window has reached it, then scans and analyses the saved page, announcing each new
 * document as "path TAB address" with cnAddMyDocument. The download job checks both parts of that
 * text before it sets its file and address. Building the list job first renames stored files to
 * the names the list would give.
 */
#include "online/MyDocumentsToDo.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "online/DokumentPfad.h"
#include "online/HTMLParserMyDocuments.h"
#include "online/OnlineWeb.h"
#include "online/WebInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// True when the path lies inside the folder (after removing "." and "..").
bool Innerhalb(const QString& ordner, const QString& pfad)
{
    if (ordner.isEmpty() || QFileInfo(pfad).isRelative())
        return false;
    const QString o = QDir::cleanPath(QDir(ordner).absolutePath()) + QLatin1Char('/');
    // The trailing '/' keeps "/d/MyDocsOld/a.pdf" from passing for folder "/d/MyDocs";
    // "/d/MyDocs/../x.pdf" is cleaned to "/d/x.pdf" and fails too.
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath()).startsWith(o);
}

} // namespace

TMyDocumentsToDo::TMyDocumentsToDo()
{
    FTyp = 180;
    FSaveAll = true;
    FTitel = QStringLiteral("MyDocuments");
    FInfo = QStringLiteral("CRA");
    FAnzeige = QStringLiteral("Check new documents");
    Fhtmltext = OnlineWeb::MyDocumentsBase();
    const QString ordner = Pfade().MyDocuments;
    // chopped(4) takes the last four characters off the month name before ".html" is put on; with
    // no folder set the name stays bare.
    FFileName = QDir(ordner).filePath(MonthFileName(QStringLiteral("MyDocs"), Clock::Date()).chopped(4) + QStringLiteral(".html"));
    if (!ordner.isEmpty()) {
        QDir().mkpath(ordner);
        NormaliseStoredNames(ordner);
    }
}

void TMyDocumentsToDo::NormaliseStoredNames(const QString& documentsFolder)
{
    const QDir wurzel(documentsFolder);
    for (const QString& unter : wurzel.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir d(wurzel.filePath(unter));
        // One level only: files directly in a subfolder, none in the root or deeper.
        for (const QString& datei : d.entryList(QDir::Files)) {
            TDocLink link;
            link.Folder = unter;
            link.SetName(datei);
            const QString ziel = DokumentPfad(documentsFolder, unter, link.Name());
            const QString alt = d.filePath(datei);
            // Renamed only when the list name gives another path and nothing is there yet; a
            // failed rename is not reported.
            if (!ziel.isEmpty() && QFileInfo(ziel).absoluteFilePath() != QFileInfo(alt).absoluteFilePath()
                && !QFileInfo::exists(ziel))
                QFile::rename(alt, ziel);
        }
    }
}

bool TMyDocumentsToDo::Execute(IWebInterface* web)
{
    SetProgress(30);
    FMyDocumentsReached = false;
    if (!web || Fhtmltext.isEmpty()) {
        SetFehler(QStringLiteral("Der Dokumentendienst ist nicht eingestellt."));
        SetProgress(100);
        // Every path returns true; failures show only through SetFehler.
        return true;
    }
    const QString ziel = Fhtmltext;
    // Any loaded address containing the service address counts as reached; the handler captures
    // this and is removed before the job returns.
    web->SetOnDocLoaded([this, ziel](const QString& url) {
        if (url.contains(ziel))
            FMyDocumentsReached = true;
    });
    if (web->Navigate(Fhtmltext)) {
        SetProgress(50);
        // The gateway may show its sign-in first; the crew member answers it in the window.
        while (!FMyDocumentsReached && !web->GetStopped())
            web->WaitLoading();
        if (!web->GetStopped())
            Scan(web);
        else
            SetFehler(QStringLiteral("Abgebrochen."));
    } else {
        SetFehler(QStringLiteral("Die Dokumentenliste wurde nicht geladen."));
    }
    web->SetOnDocLoaded(nullptr);
    SetProgress(100);
    return true;
}

bool TMyDocumentsToDo::Analyse(IWebInterface*)
{
    THTMLParserMyDocuments parser(nullptr);
    parser.Parse(GetFileName());
    const QString ordner = Pfade().MyDocuments;
    // Without a documents folder nothing is announced and LastCheck is left alone.
    if (ordner.isEmpty())
        return false;
    TDateTime neueste = 0;
    for (const auto& link : parser.MyDocList()) {
        const QString pfad = DokumentPfad(ordner, link->Folder, link->Name());
        if (!pfad.isEmpty()) {
            QDir().mkpath(QFileInfo(pfad).absolutePath());
            if (link->IsNew()) {
                rest = DocLinkText(pfad, link->link);
                if (!rest.isEmpty())
                    DoNotify(cnAddMyDocument);
            }
        }
        // Taken over every link, even those without a path, so LastCheck becomes the list's newest
        // DocDate, or 0 for an empty list, not the larger of that and the old value.
        neueste = std::max(neueste, link->DocDate);
    }
    Einstellungen().MyDocument.LastCheck = neueste;
    return true;
}

QString TMyDocumentsToDo::DocLinkText(const QString& path, const QString& address)
{
    return address.isEmpty() ? QString() : path + QLatin1Char('\t') + address;
}

TMyDocToDo::TMyDocToDo()
{
    FTyp = 181;
    FTitel = QStringLiteral("MyDocument");
    FInfo = QStringLiteral("Download");
}

void TMyDocToDo::SetMyDoclink(const QString& text)
{
    FDocLink = text;
    const QStringList teile = text.split(QLatin1Char('\t'));
    QString datei = teile.value(0);
    // Compared with case: "a.PDF" becomes "a.PDF.pdf".
    if (!datei.endsWith(QLatin1String(".pdf")))
        datei += QStringLiteral(".pdf");
    QString adresse = teile.value(1);
    // Every "about:" is removed: "about:/dl/7" becomes "/dl/7".
    adresse.remove(QStringLiteral("about:"));
    // A file outside the documents folder, or an address that is not a path
    // of the documents service, is not fetched: the job fails.
    FFileName = Innerhalb(Pfade().MyDocuments, datei) ? datei : QString();
    const QString dienst = OnlineWeb::MyDocumentsBase();
    // A single leading '/' is a path on the service and gets its base; "//host/x" is refused, as
    // is a full address not under the service base plus '/'.
    if (adresse.startsWith(QLatin1Char('/')) && !adresse.startsWith(QStringLiteral("//")))
        Fhtmltext = dienst + adresse;
    else if (!dienst.isEmpty() && adresse.startsWith(dienst + QLatin1Char('/')))
        Fhtmltext = adresse;
    else
        Fhtmltext.clear();
    // ".../Crew/Lizenz.pdf" shows as "Lizenz".
    FAnzeige = QFileInfo(datei).completeBaseName();
    rest = text;
    // Two documents of one name in two folders are two jobs.
    fID = datei;
}
