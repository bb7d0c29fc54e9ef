#pragma once
// The crew member's personal documents, in two steps: TMyDocumentsToDo loads
// the document list of the documents service behind the gateway and
// announces every document newer than [MyDocument] LastCheck; the online
// window adds a TMyDocToDo for each, which downloads it into its folder.
//
//   list entry Name "Lizenz", Folder "Crew", link "about:/dl/7"
//     -> MyDocuments/Crew/Lizenz.pdf from <gateway>:11007/dl/7
//
// Names and folders come from the server: they are only names, and nothing
// is ever written outside the documents folder (DokumentPfad). A link must
// be a path on the documents service; any other address is not fetched.

#include "online/ScanToDo.h"
#include "online/DownloadToDo.h"

class TMyDocumentsToDo : public TScanToDo {
public:
    TMyDocumentsToDo();
    bool Execute(IWebInterface* web) override;
    bool Analyse(IWebInterface* web) override;

    // path + TAB + address; empty without an address.
    static QString DocLinkText(const QString& path, const QString& address);
    // Gives the stored documents the names the list would give them.
    static void NormaliseStoredNames(const QString& documentsFolder);

private:
    bool FMyDocumentsReached = false;
};

class TMyDocToDo : public TDownloadToDo {
public:
    TMyDocToDo();
    // "path TAB address" as the list job announces it.
    void SetMyDoclink(const QString& text);
    const QString& MyDoclink() const { return FDocLink; }
    bool Analyse(IWebInterface*) override { return true; }

private:
    QString FDocLink;
};
