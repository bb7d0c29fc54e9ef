#pragma once
// A fresh program folder for one test: a temporary folder with a "Data"
// folder, set as the program folder, and a scripted dialog backend so that no
// box can block a test. The clock is fixed while it lives.

#include "core/DateTime.h"
#include "core/DialogScript.h"

#include <QString>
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

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDialogScript> m_dialogs;
};
