/*
 * Sends every dialog call to the backend currently set; while none is set, a quiet backend answers
 * instead. The quiet backend writes information boxes and questions to the log, answers every
 * question with No, and returns no files and no screenshot, so a run without windows never waits
 * for input.
 */
#include "core/DialogService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialog, "quarn.dialog")

namespace {

// Used while no window backend is installed (a reader run without windows):
// nothing may block, and nothing may be lost without a trace.
class TQuietDialogBackend : public IDialogBackend {
public:
    void Meldung(const QString& text, const QString& titel) override
    {
        qCWarning(lcDialog).noquote() << titel << ":" << text;
    }
    bool JaNein(const QString& message) override
    {
        qCWarning(lcDialog).noquote() << "Frage ohne Fenster, Antwort Nein:" << message;
        // No means nothing is done that needed a user's consent.
        return false;
    }
    QStringList OpenDialog(const QString&, const QString&) override { return {}; }
    bool FormularSaveScreenShot(const QString&, WId) override { return false; }
};

// One instance for the whole run, made on first use.
TQuietDialogBackend& QuietBackend()
{
    static TQuietDialogBackend backend;
    return backend;
}

// Returned by reference so that SetBackend writes the same pointer that Backend reads; null until
// a backend is set.
IDialogBackend*& CurrentBackend()
{
    static IDialogBackend* backend = nullptr;
    return backend;
}

}   // namespace

void TDialogService::SetBackend(IDialogBackend* backend)
{
    // The service only stores the pointer; the caller keeps the backend alive while it is set, as
    // TDialogScript does by restoring the one before in its destructor.
    CurrentBackend() = backend;
}

IDialogBackend* TDialogService::Backend()
{
    // Never null: without a backend set, the quiet one answers.
    return CurrentBackend() ? CurrentBackend() : &QuietBackend();
}

void TDialogService::Meldung(const QString& text, const QString& titel)
{
    Backend()->Meldung(text, titel);
}

QString TDialogService::JaNeinMessage(const QString& text, const QString& titel)
{
    // The title comes first, on a line of its own: title "Speichern" and text "Jetzt?" give
    // "Speichern\nJetzt?".
    return titel + QLatin1Char('\n') + text;
}

bool TDialogService::JaNein(const QString& text, const QString& titel)
{
    return Backend()->JaNein(JaNeinMessage(text, titel));
}

QStringList TDialogService::OpenDialog(const QString& aPath, const QString& aFilter)
{
    return Backend()->OpenDialog(aPath, aFilter);
}

QString TDialogService::SaveDialog(const QString& aPath, const QString& aFilter, const QString& aVorschlag)
{
    return Backend()->SaveDialog(aPath, aFilter, aVorschlag);
}

QString TDialogService::OrdnerDialog(const QString& aTitel, const QString& aLabel, const QString& aOrdner)
{
    return Backend()->OrdnerDialog(aTitel, aLabel, aOrdner);
}

bool TDialogService::FormularSaveScreenShot(const QString& fileName, WId window)
{
    return Backend()->FormularSaveScreenShot(fileName, window);
}

QString TDialogService::Passwort(const QString& label, bool& verdeckt)
{
    return Backend() ? Backend()->Passwort(label, verdeckt) : QString();
}
