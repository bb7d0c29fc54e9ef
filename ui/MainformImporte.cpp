// The main window's import commands: the menus built from the list of
// importers (ui/Importregister.h) and the handlers of the commands that open
// windows. Every command that reads files runs through the main view model.

#include "ui/Mainform.h"

#include "core/DialogService.h"
#include "core/Pfade.h"
#include "ui/FormImport.h"
#include "ui/FormXLSImport.h"
#include "ui/Importregister.h"
#include "ui/MainViewModel.h"
#include "ui/Profilframe.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>

#include <functional>

// ---------------------------------------------------------------- the take-overs

void TMainform::ImportExterneDatenbanken()
{
    ZeigeFormImport(0);
}

void TMainform::ImportExterneDatenbankenAlle()
{
    ZeigeFormImport(1);
}

// Creates the import dialog on first use as a child of the main window and reuses it afterwards.
// The filter index is set anew before each modal run, so the 0 from ImportExterneDatenbanken and
// the 1 from ImportExterneDatenbankenAlle never carry over into each other.
void TMainform::ZeigeFormImport(int filter)
{
    if (!m_formImport)
        m_formImport = new TFormImport(this);
    m_formImport->SetFilterIndex(filter);
    m_formImport->exec();
}

void TMainform::ImportExcel()
{
    // Created once and kept, like the import dialog, so later runs show the same window.
    if (!m_formXLSImport)
        m_formXLSImport = new TFormXLSImport(this);
    m_formXLSImport->exec();
}

void TMainform::ActSonstExecute()
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Programm, QString());
    // The message appears only when at least one file was picked; the chosen files are not read
    // here.
    if (!files.isEmpty())
        TDialogService::Meldung(QStringLiteral("fertig"), QStringLiteral("Sonstiges einlesen"));
}

// ---------------------------------------------------------------- menus

std::function<void()> TMainform::ImportHandler(const QString& aName)
{
    using H = void (TMainform::*)();
    // Commands answered by the main window's own methods instead of the view model; the table is
    // built once, on the first call.
    static const QHash<QString, H> eigene{
        {QStringLiteral("ImportExcel"), &TMainform::ImportExcel},
        {QStringLiteral("ActSonst"), &TMainform::ActSonstExecute},
        {QStringLiteral("ImportExterneDatenbankenAlle"), &TMainform::ImportExterneDatenbankenAlle},
        {QStringLiteral("ImportExterneDatenbanken"), &TMainform::ImportExterneDatenbanken},
    };
    // The data sheets change the profile's figures: its tab shows them anew.
    if (aName == QLatin1String("EinlesenDatenblaetter"))
        return [this, aName] {
            m_main->Einlesen(aName);
            // The profile frame may be absent, in which case only the reading happens.
            if (m_profil)
                m_profil->SetDaten();
        };
    if (const auto it = eigene.constFind(aName); it != eigene.constEnd())
        return [this, h = *it] { (this->*h)(); };
    if (FindImportBefehl(aName))
        return [this, aName] { m_main->Einlesen(aName); };
    // An empty function marks an unknown name; ImportMenues then greys out its action.
    return {};
}

void TMainform::ImportMenues(TImportMenue aMenue, QMenu* aZiel)
{
    for (const TImportMenueEintrag& e : ImportMenue()) {
        if (e.Menue != aMenue)
            continue;
        const QString name = QString::fromLatin1(e.Name);
        std::function<void()> handler = ImportHandler(name);
        // Tested before the move, since the handler is handed over to Befehl.
        const bool aktiv = bool(handler);
        QAction* a = Befehl(aZiel, QString::fromUtf8(e.Text), name, std::move(handler));
        if (!aktiv)
            a->setEnabled(false);
        // A Taste of zero means the entry has no shortcut.
        if (e.Taste)
            a->setShortcut(QKeySequence(e.Taste));
    }
}
