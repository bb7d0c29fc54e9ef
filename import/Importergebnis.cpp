#include "import/Importergebnis.h"

#include "core/DialogService.h"

void ZeigeMeldungen(const TImportErgebnis& aErgebnis)
{
    for (const QString& m : aErgebnis.Meldungen)
        TDialogService::Meldung(m, aErgebnis.Titel);
}
