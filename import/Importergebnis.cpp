/*
 * Lists the message texts of an import result in their order, and shows each message under its own
 * caption.
 */
#include "import/Importergebnis.h"

#include "core/DialogService.h"

QStringList TImportErgebnis::Texte() const
{
    QStringList texte;
    for (const TImportMeldung& m : Meldungen)
        texte << m.Text;
    return texte;
}

void ZeigeMeldungen(const TImportErgebnis& aErgebnis)
{
    for (const TImportMeldung& m : aErgebnis.Meldungen)
        TDialogService::Meldung(m.Text, m.Titel);
}
