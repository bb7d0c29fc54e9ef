#pragma once
// A fresh program folder for one test: a temporary folder with a "Data"
// folder, set as the program folder, and a scripted dialog backend so that no
// box can block a test. The clock is fixed while it lives.

#include "core/DateTime.h"
#include "core/DialogScript.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TTempProgramFolder {
public:
    // now: the fixed "now" of the clock (default 15.06.2024 12:00 UTC)
    explicit TTempProgramFolder(bool withDataFolder = true, TDateTime now = 45458.5);
    ~TTempProgramFolder();

    QString Path() const;                        // with a trailing "/"
    QString File(const QString& name) const;     // a file in the folder
    void WriteFile(const QString& name, const QByteArray& content) const;
    QByteArray ReadFile(const QString& name) const;
    TDialogScript& Dialogs() { return *m_dialogs; }

    // Puts the pictures of the build tree (the folder "bilder" beside the
    // program) into the folder, as an installed program has them. False when
    // the build tree has none.
    bool BilderAnlegen() const;
    // Puts the help pages ("infoexport.html", "infoearth.html") of the build
    // tree's program folder into the folder, as the program is installed with
    // them. The names of the pages copied.
    QStringList HilfeAnlegen() const;

    // Makes a file or folder of the program folder refuse writing, for root
    // too: the write permissions go and, where the file system has it, the
    // immutable attribute is set (root writes past permissions). True when
    // a write is refused now; a test that cannot make one skips. Lifted
    // again when the folder goes.
    bool Schreibschutz(const QString& name);

private:
    QTemporaryDir m_dir;
    QStringList m_geschuetzt;
    std::unique_ptr<TDialogScript> m_dialogs;
};
