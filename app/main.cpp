#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/Pfade.h"
#include "core/SingleInstance.h"
#include "core/SqliteEinrichtung.h"
#include "Framework/WidgetDialogBackend.h"
#include "reports/Fenster/WidgetDruckFenster.h"
#include "reports/MyPreview.h"
#include "ui/Mainform.h"
#include "ui/Programmstart.h"
#include "ui/Splashform.h"
#include "ui/WukKursQuelle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStart, "quarn.start", QtWarningMsg)

int main(int argc, char* argv[])
{
    // Before anything opens a database.
    SqliteEinrichten();
    // The embedded browser of the info window shares its GL context with the
    // windows; this must be said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnlog"));
    QApplication::setOrganizationName(QStringLiteral("Quarnlog"));
    // What Qt's own widgets format (calendars, spin boxes, figures in views)
    // is German whatever the machine's locale; the windows also set it where
    // they show dates and numbers, so that they need not rely on this.
    QLocale::setDefault(GermanLocale());

    // One instance per program folder: a second start brings the first forward and ends.
    TSingleInstance instance(DefaultProgrammOrdner());
    if (!instance.IsFirst()) {
        instance.ActivateRunning();
        return 0;
    }

    TWidgetDialogBackend dialogs;
    TDialogService::SetBackend(&dialogs);
    TWidgetDialogBackend::LadeUebersetzungen(app);
    TWidgetDruckFenster druckFenster;
    TMyPreview::SetFenster(&druckFenster);

    // Each step of the start is timed in the log (quarn.start.info=true).
    QElapsedTimer uhr;
    uhr.start();
    if (!ProgrammVorbereiten())
        return 1;
    qCInfo(lcStart) << "Vorbereitet nach" << uhr.elapsed() << "ms";
    TProgrammModule module = ProgrammModuleErzeugen(app);
    qCInfo(lcStart) << "Module erzeugt nach" << uhr.elapsed() << "ms";
    // The expense dialog and the converter read the common database's rates.
    TWukKursQuelle kurse;
    SetKursQuelle(&kurse);

    TMainform mainform;
    mainform.SetStartbild(module.Startbild);
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, &mainform, [&mainform] {
        qCInfo(lcStart) << "Zweiter Start: Hauptfenster nach vorn";
        mainform.BringToFront();
    });
    mainform.show();
    qCInfo(lcStart) << "Hauptfenster gezeigt nach" << uhr.elapsed() << "ms";

    const int result = app.exec();
    SetKursQuelle(nullptr);
    TMyPreview::SetFenster(nullptr);
    TDialogService::SetBackend(nullptr);
    return result;
}
