#include "ui/Programmstart.h"

#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "import/PDFImport.h"
#include "core/Einstellungsdatei.h"
#include "ui/Splashform.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

bool ProgrammVorbereiten(const QString& programmOrdner)
{
    InitFormatSettings();
    if (!InitPaths(programmOrdner))
        return false;
    // A restore killed in the middle is finished or undone before anything
    // reads the data folder or empties temp (which holds its new files).
    ErsetzungNachholen();
    ClearTempDir();
    ResetShowCmd();
    LadeEinstellungen();
    TPDFImport::SetPDFPath(Pfade().Programm);
    return true;
}

void SetzeStandardSchrift(QApplication& app)
{
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont font(QStringLiteral("Segoe UI"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    font.setPixelSize(qRound(12.0 * dpi / 96.0));
    app.setFont(font);
}

TSplashform* ZeigeStartbild()
{
    if (!Einstellungen().Einstell.Startbild)
        return nullptr;
    auto* form = new TSplashform();
    if (!form->LoadImage(Pfade().Programm + QStringLiteral("start.bmp"))) {
        delete form;
        return nullptr;
    }
    form->show();
    return form;
}

namespace {
void StartStatus(const QString& text)
{
    TMyMessageManager::Instance().Send<TInfoMessage>(nullptr, text);
}
}

TProgrammModule ProgrammModuleErzeugen(QApplication& app)
{
    TProgrammModule module;
    module.DataPriv = std::make_unique<TDataPriv>();
    SetzeStandardSchrift(app);
    StartStatus(QStringLiteral("Update..."));
    app.setApplicationName(QStringLiteral("Quarnlog"));
    module.Startbild = ZeigeStartbild();
    StartStatus(QStringLiteral("Update..."));
    module.DataCrew = std::make_unique<TDataCrew>(module.DataPriv.get());
    // A first start finds no common database yet: the shipped one is copied in.
    // A damaged one is put aside and replaced the same way, and the user told.
    const QString commonDb = Pfade().Data + TDatacom::DatabaseFileName();
    const QString shipped = TDatacom::ShippedFileName();
    TDatacom::InstallShippedDatabase(shipped, commonDb);
    const TDatacom::TErsatz ersatz = TDatacom::ReplaceDamagedDatabase(shipped, commonDb);
    module.Datacom = std::make_unique<TDatacom>();
    if (ersatz.Ersetzt())
        TDialogService::Meldung(TDatacom::ErsatzMeldung(ersatz, commonDb), QStringLiteral("Common"));
    module.PendingLayover = std::make_unique<TPendingLayover>();
    StartStatus(QStringLiteral("Start"));
    return module;
}
