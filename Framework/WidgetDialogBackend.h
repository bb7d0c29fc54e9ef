#pragma once
// The dialog service's backend for the windows of the program: message
// boxes, the open-file, save-as and folder dialogs and window screenshots
// with Qt widgets.

#include "core/DialogService.h"

class QCoreApplication;
class QWidget;

class TWidgetDialogBackend : public IDialogBackend {
public:
    void Meldung(const QString& text, const QString& titel) override;
    bool JaNein(const QString& message) override;
    QStringList OpenDialog(const QString& path, const QString& filter) override;
    bool FormularSaveScreenShot(const QString& fileName, WId window) override;
    // Dialog "Passwort": the label, the edit "PasswortEdit" and the box
    // "verdeckte Eingabe", which switches the masking at once.
    QString Passwort(const QString& label, bool& verdeckt) override;
    // Qt's save-as dialog, the proposed name selected; the filter's first
    // mask's extension is appended by the caller where it wants one.
    QString SaveDialog(const QString& path, const QString& filter, const QString& vorschlag) override;
    // TSicherform (Framework/Sicherform.h).
    QString OrdnerDialog(const QString& titel, const QString& label, const QString& ordner) override;

    // Qt's German texts, so that standard buttons read "Ja", "Nein" and "Abbrechen".
    static void LadeUebersetzungen(QCoreApplication& app);

    // "Roster|*.ics;*.ical|Alle Dateien|*.*" in the dialog's own notation;
    // masks match without regard to case.
    static QStringList NameFilters(const QString& filter);
};
