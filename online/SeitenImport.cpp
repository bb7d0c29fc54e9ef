/*
 * Reads saved portal pages without a browser. Each function wraps one parser run in Sicher, which
 * turns the run's result into a TImportErgebnis under the command's caption, with Uebernommen 1 or
 * 0. A failed run adds at most one message, and an EQuarnException thrown by a parser becomes a
 * message naming the file instead of leaving the function.
 */
#include "online/SeitenImport.h"

#include "online/HTMLDelayParser.h"
#include "online/HTMLLOAParser.h"
#include "online/HTMLParserDatenblatt.h"
#include "online/HTMLParserDutyplan.h"

#include "core/QuarnException.h"

#include <QFileInfo>

namespace {

QString Name(const QString& f)
{
    return QFileInfo(f).fileName();
}

// The page's parser run; a parser that raises stores nothing and says why.
template<class F>
TImportErgebnis Sicher(const QString& datei, const QString& titel, F&& lauf)
{
    TImportErgebnis e;
    e.Titel = titel;
    try {
        QString meldung;
        e.Uebernommen = lauf(meldung) ? 1 : 0;
        // A failed run without text adds no message. The data-sheet import never supplies one.
        if (e.Uebernommen == 0 && !meldung.isEmpty())
            e.Melde(meldung);
    } catch (const EQuarnException& ex) {
        e.Uebernommen = 0;
        // Prefixed with the file name only, e.g. "dutyplan2101.html: ...", not the folder.
        e.Melde(Name(datei) + QStringLiteral(": ") + ex.Message());
    }
    return e;
}

} // namespace

TImportErgebnis ImportDutyplanSeite(const QString& aFileName)
{
    return Sicher(aFileName, QStringLiteral("Dutyplan einlesen"), [&](QString& meldung) {
        THTMLParserDutyplan p(nullptr);
        const bool gespeichert = p.Parse(aFileName);
        // The parser's own reason wins. Otherwise a generic message naming the file is used.
        if (!gespeichert)
            meldung = !p.Fehler().isEmpty()
                          ? p.Fehler()
                          : Name(aFileName) + QStringLiteral(": der Dienstplan wurde nicht übernommen.");
        return gespeichert;
    });
}

TImportErgebnis ImportDelaySeite(const QString& aFileName)
{
    return Sicher(aFileName, QStringLiteral("Delay einlesen"), [&](QString& meldung) {
        THTMLDelayParser p(nullptr);
        const bool gespeichert = p.Parse(aFileName);
        if (!gespeichert)
            meldung = Name(aFileName)
                      + (p.Fehler().isEmpty()
                             ? QStringLiteral(": keine Delays gefunden oder kein passender Flug im Flugbuch.")
                             : QStringLiteral(": ") + p.Fehler());
        return gespeichert;
    });
}

TImportErgebnis ImportDatenblattSeite(const QString& aFileName)
{
    return Sicher(aFileName, QStringLiteral("Datenblatt einlesen"), [&](QString&) {
        THTMLParserDatenblatt p(nullptr);
        return p.Parse(aFileName);
    });
}

TImportErgebnis ImportLOASeite(const QString& aFileName)
{
    return Sicher(aFileName, QStringLiteral("LOA Einlesen"), [&](QString& meldung) {
        THTMLLOAParser p(nullptr);
        const bool gespeichert = p.Parse(aFileName);
        if (!gespeichert)
            meldung = p.Fehler();
        return gespeichert;
    });
}
