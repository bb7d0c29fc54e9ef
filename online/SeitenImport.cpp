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

template<class F>
TSeitenImportErgebnis Sicher(const QString& datei, F&& lauf)
{
    TSeitenImportErgebnis e;
    try {
        lauf(e);
    } catch (const EQuarnException& ex) {
        e.Gespeichert = false;
        e.Meldung = Name(datei) + QStringLiteral(": ") + ex.Message();
    }
    return e;
}

} // namespace

TSeitenImportErgebnis ImportDutyplanSeite(const QString& aFileName)
{
    return Sicher(aFileName, [&](TSeitenImportErgebnis& e) {
        THTMLParserDutyplan p(nullptr);
        e.Gespeichert = p.Parse(aFileName);
        if (!e.Gespeichert)
            e.Meldung = !p.Fehler().isEmpty()
                            ? p.Fehler()
                            : Name(aFileName) + QStringLiteral(": der Dienstplan wurde nicht übernommen.");
    });
}

TSeitenImportErgebnis ImportDelaySeite(const QString& aFileName)
{
    return Sicher(aFileName, [&](TSeitenImportErgebnis& e) {
        THTMLDelayParser p(nullptr);
        e.Gespeichert = p.Parse(aFileName);
        if (!e.Gespeichert)
            e.Meldung = Name(aFileName)
                        + (p.Fehler().isEmpty()
                               ? QStringLiteral(": keine Delays gefunden oder kein passender Flug im Flugbuch.")
                               : QStringLiteral(": ") + p.Fehler());
    });
}

TSeitenImportErgebnis ImportDatenblattSeite(const QString& aFileName)
{
    return Sicher(aFileName, [&](TSeitenImportErgebnis& e) {
        THTMLParserDatenblatt p(nullptr);
        e.Gespeichert = p.Parse(aFileName);
    });
}

TSeitenImportErgebnis ImportLOASeite(const QString& aFileName)
{
    return Sicher(aFileName, [&](TSeitenImportErgebnis& e) {
        THTMLLOAParser p(nullptr);
        e.Gespeichert = p.Parse(aFileName);
        if (!e.Gespeichert)
            e.Meldung = p.Fehler();
    });
}
