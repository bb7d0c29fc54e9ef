#pragma once
// The online jobs that fetch layover documents into the layover folder.
//
//   TAPILayoverCheck     the destinations index -> Layover/LayAll.json; then
//                        one notification cnAddAPILayover per destination,
//                        rest = code TAB destination id
//   TAPILayoverToDo      SetLayover("DUS\t5a1b") ->
//                        .../LayoverApp/api/document/getDocuments?destinationId=5a1b
//                        -> Layover/DUS.json, shown as "DUS"
//   TLayoverToDo         SetLayover("/lay/dus/\tDUS170127.html") ->
//                        .../cportal-library/limasdoc/1280/0/1//lay/dus/node.htm
//                        -> Layover/DUS170127.html; without a file name the
//                        archive of all pages -> Layover/Alle.zip (kept packed)
//
// A code becomes a file name only when it is three capital letters; any
// other destination is skipped and named in the check's hints. Every file
// name is the last part of what it was given ("\" and "/" both split), so
// nothing lands outside the layover folder. The destination id goes into
// the address percent-encoded.
//
// A job downloads (progress 30), analyses on success (progress 50), is
// finished (status 1) when the analysis says so, tries its alternate
// address when the first fails, and ends with progress 100.

#include "online/ToDoItem.h"

#include <QStringList>

// The download frame the three jobs share.
class TLayoverDownloadToDo : public TToDoItem {
public:
    bool Execute(IWebInterface* web) override;
    // The job's target file (set with the job's address).
    void SetFileName(const QString& v) { FFileName = v; }
};

class TLayoverToDo : public TLayoverDownloadToDo {
public:
    TLayoverToDo();
    // Portal path, TAB, file name; without a TAB the whole text is the path
    // and the archive of all pages is fetched.
    void SetLayover(const QString& value);
    const QString& Layover() const { return FLayover; }
    const QString& Pfad() const { return FPath; }
    bool Analyse(IWebInterface*) override { return true; }

private:
    QString FPath;
    QString FLayover;
};

class TAPILayoverCheck : public TLayoverDownloadToDo {
public:
    TAPILayoverCheck();
    // Reads the saved index and asks the owner for one job per destination.
    bool Analyse(IWebInterface*) override;
    // Destinations skipped because their code cannot name a file.
    const QStringList& Hinweise() const { return FHinweise; }

private:
    QStringList FHinweise;
};

class TAPILayoverToDo : public TLayoverDownloadToDo {
public:
    TAPILayoverToDo();
    // Code, TAB, destination id; false (the job stays without address) when
    // the code is not three capital letters.
    bool SetLayover(const QString& value);
    const QString& Layover() const { return FLayover; }
    bool Analyse(IWebInterface*) override { return true; }

private:
    QString FLayover;
};

// The name of a layover file given by a page or server, by the one rule
// for such names (DateinameVonAussen): "../x" gives "x", "a\\b.html" gives
// "b.html", ".." and "." give "".
QString LayoverDateiname(const QString& aName);
