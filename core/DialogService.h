#pragma once
// Every box that tells the user something or asks a yes/no question, the
// open-file, save-as and folder dialogs and the window screenshot go through TDialogService, so
// that model and view-model code never touches a widget. The windows of the
// program install the widget backend at start-up; tests install a scripted
// one (see DialogScript.h) and read what would have been shown.

#include <QString>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

class IDialogBackend {
public:
    virtual ~IDialogBackend() = default;
    // An information box with one OK button.
    virtual void Meldung(const QString& text, const QString& titel) = 0;
    // A yes/no question whose whole message is given (no caption of its own).
    virtual bool JaNein(const QString& message) = 0;
    // The chosen file's full name, or an empty list when cancelled.
    virtual QStringList OpenDialog(const QString& path, const QString& filter) = 0;
    virtual bool FormularSaveScreenShot(const QString& fileName, WId window) = 0;
    // Save-as dialog: the chosen file's full name, or an empty text when
    // cancelled. Backends without one answer as if cancelled.
    virtual QString SaveDialog(const QString& path, const QString& filter, const QString& vorschlag)
    {
        Q_UNUSED(path);
        Q_UNUSED(filter);
        Q_UNUSED(vorschlag);
        return QString();
    }
    // Folder dialog with a caption, a label over the folder's edit and the
    // folder it starts with: the chosen folder, or an empty text when cancelled.
    virtual QString OrdnerDialog(const QString& titel, const QString& label, const QString& ordner)
    {
        Q_UNUSED(titel);
        Q_UNUSED(label);
        Q_UNUSED(ordner);
        return QString();
    }
    // A password box: the typed text, or an empty text when cancelled. The
    // masking is shown from `verdeckt` and left there as the user set it.
    // Backends without one answer as if cancelled.
    virtual QString Passwort(const QString& label, bool& verdeckt)
    {
        Q_UNUSED(label);
        Q_UNUSED(verdeckt);
        return QString();
    }
};

class TDialogService {
public:
    // Information box: caption Titel, message Text, one OK button.
    static void Meldung(const QString& text, const QString& titel);
    // Question box showing Titel, a line break and Text; true on "Ja".
    static bool JaNein(const QString& text, const QString& titel);
    // Open-file dialog; filter as pairs "description|mask", masks joined by ";".
    static QStringList OpenDialog(const QString& aPath, const QString& aFilter);
    // Save-as dialog in aPath proposing aVorschlag; filter as for OpenDialog.
    // The chosen full name, or an empty text when cancelled.
    static QString SaveDialog(const QString& aPath, const QString& aFilter, const QString& aVorschlag);
    // Folder dialog; the chosen folder, or an empty text when cancelled.
    static QString OrdnerDialog(const QString& aTitel, const QString& aLabel, const QString& aOrdner);
    // Saves the whole window as a Windows bitmap; false when saving failed.
    static bool FormularSaveScreenShot(const QString& fileName, WId window);
    // Password box; the text is never logged.
    static QString Passwort(const QString& label, bool& verdeckt);

    // The message JaNein shows for a text and caption.
    static QString JaNeinMessage(const QString& text, const QString& titel);

    // The backend is not owned; nullptr restores the quiet fallback, which
    // logs every box and answers "Nein".
    static void SetBackend(IDialogBackend* backend);
    static IDialogBackend* Backend();
};
