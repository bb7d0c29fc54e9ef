/*
 * Turns a page name into a browser address inside the program folder and opens it in a modal
 * window; Zeige builds the view model and view, and ShowIt hands the address from Ziel to the
 * browser.
 */
#include "core/BrowserViewmodel.h"

#include "core/DialogService.h"
#include "core/Pfade.h"
#include "core/ViewFactory.h"

#include <QDir>
#include <QFileInfo>

QUrl TBrowserViewmodel::Ziel() const
{
    if (FFilename.isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    const QDir ordner(Pfade().Programm);
    const QFileInfo datei(ordner.absoluteFilePath(FFilename));
    const QString dort = QDir::cleanPath(ordner.absolutePath()) + QLatin1Char('/');
    // cleanPath removes "..", so "../x.html" lands outside and fails the prefix test; the added
    // slash stops a sibling folder such as "<program>2" from passing.
    if (!datei.isFile() || !QDir::cleanPath(datei.absoluteFilePath()).startsWith(dort))
        return QUrl(QStringLiteral("about:blank"));
    return QUrl::fromLocalFile(datei.absoluteFilePath());
}

void TBrowserViewmodel::ShowIt()
{
    if (FiWeb)
        FiWeb->Navigate(Ziel());
}

void TBrowserViewmodel::Zeige(const QString& aFilename, const QString& aTitle, QObject* aOwner)
{
    auto* vm = new TBrowserViewmodel;
    vm->SetFilename(aFilename);
    vm->SetTitle(aTitle);
    try {
        auto view = CreateView<TBrowserViewmodel>(QStringLiteral("BrowserView"), aOwner, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), aTitle);
    }
}
