/*
 * Sends one crew-list file to the reader its lower-cased extension and file name select, and folds
 * that reader's outcome into one TImportErgebnis: Uebernommen 1 or one message. A .json file goes
 * through ImportAPICrewList, which looks the flight up in the logbook, keeps the on-duty members
 * and writes them with TFlugbuchService::SchreibeCrewlisten; every other file goes to an HTML
 * parser, a text reader or the PDF reader.
 */
#include "online/ImpCrewListe.h"

#include "core/Aktuell.h"
#include "core/QuarnException.h"
#include "import/BCRLPDFEinlesen.h"
#include "import/Einlesen.h"
#include "import/ImpFlug.h"
#include "import/TextDatei.h"
#include "model/APICrewList.h"
#include "model/FlugbuchService.h"
#include "model/Online.h"
#include "online/HTMLCrewParser.h"
#include "online/HTMLSimCrewParser.h"

#include <QFileInfo>

namespace {

// EinlesenCrewliste with check says true for a file that held no flight
// at all, so whether there is one is asked first.
bool HatFluege(const QString& fileName)
{
    const TTextDateiInhalt datei = TTextDatei::Lies(fileName);
    if (!datei.Ok)
        return false;
    const TDateTime ref = Aktuell().AktDay();
    // A first line of exactly "BCRL" picks LiesBCRL, any other LiesBCIL; both take today as
    // reference day, and a non-empty result means the file holds flights.
    return !(datei.Zeilen.first() == QLatin1String("BCRL") ? LiesBCRL(datei.Zeilen, ref) : LiesBCIL(datei.Zeilen, ref)).empty();
}

}   // namespace

TAPICrewErgebnis ImportAPICrewList(const QString& fileName)
{
    using namespace APICrewList;
    const std::unique_ptr<TAPICrewlist> liste = TAPICrewlist::LoadFromFile(fileName);
    TDateTime datum = IsoZeitUTC(liste->flightDate);
    // The API writes "LH 400"; the logbook knows the flight as LH400.
    const QString flugNr = NormalizeFlightNumber(liste->flightDesignator.simplified().remove(QLatin1Char(' ')));
    // The lookup uses date, number and both airports; when it finds nothing, nothing is written.
    if (!TFlugbuchService::FindeFlug(datum, flugNr, liste->departureAirport, liste->arrivalAirport))
        return TAPICrewErgebnis::FlugFehlt;
    TCrewlisteFlug f;
    f.FlugNr = flugNr;
    f.Start = liste->departureAirport;
    f.Datum = DateOf(datum);
    for (const TCrewMember& m : liste->crewMembers) {
        if (m.dutyCode != QLatin1String("OD"))
            continue;
        TCrewEintrag c;
        // Upper-cased, so keys that differ only in letter case give the same PkNr.
        c.PkNr = CrewMemberKey(m).toUpper();
        c.VorName = m.firstName;
        c.Name = m.lastName;
        c.Fkt = m.crewPosition;
        c.Von = m.exFlight.flightDesignator;
        c.Nach = m.toFlight.flightDesignator;
        f.Crew.push_back(c);
    }
    // Returning here keeps an empty crew from ever reaching SchreibeCrewlisten.
    if (f.Crew.empty())
        return TAPICrewErgebnis::KeineCrew;
    const TSchreibErgebnis e = TFlugbuchService::SchreibeCrewlisten({f});
    // The message names the file and appends the service's own error text; ImportCrewListFile does
    // not catch this exception.
    if (!e.Gespeichert)
        throw EQuarnException(QFileInfo(fileName).fileName() + QStringLiteral(" wurde nicht gespeichert.\n") + e.Fehler);
    return TAPICrewErgebnis::Gespeichert;
}

TImportErgebnis ImportCrewListFile(const QString& fileName)
{
    TImportErgebnis r;
    r.Titel = QStringLiteral("Crewliste einlesen");
    const QFileInfo info(fileName);
    const QString ext = info.suffix().toLower();
    const QString name = info.fileName();
    if (ext == QLatin1String("json")) {
        try {
            switch (ImportAPICrewList(fileName)) {
            case TAPICrewErgebnis::Gespeichert:
                r.Uebernommen = 1;
                break;
            case TAPICrewErgebnis::FlugFehlt:
                // A list of a flight not in the logbook is simply not wanted.
                break;
            case TAPICrewErgebnis::KeineCrew:
                r.Melde(QStringLiteral("Keine Crew in der Liste %1: niemand ist im Dienst (OD); "
                                       "die gespeicherte Crew des Flugs bleibt.")
                            .arg(name));
                break;
            }
        } catch (const EQuarnConvertError& e) {
            r.Melde(name + QStringLiteral(" ist keine Crewliste: ") + e.Message());
        }
        return r;
    }
    // The text readers' own message gives way to this one, the same for
    // every kind of list.
    bool ok = false;
    try {
        // Tested on the file name with letter case, so "crewsim.txt" goes to the crew readers.
        if (name.contains(QLatin1String("SIM"))) {
            if (ext == QLatin1String("htm")) {
                THTMLSimCrewParser_New p(nullptr);
                ok = p.Parse(fileName);
            } else
                ok = EinlesenSimCrewliste(fileName).Uebernommen > 0;
        } else if (ext == QLatin1String("htm")) {
            THTMLCrewParser p(nullptr);
            ok = p.Parse(fileName);
        } else if (ext == QLatin1String("txt"))
            ok = HatFluege(fileName) && EinlesenCrewliste(fileName, true).Uebernommen > 0;
        else
            ok = ImportBCRLPDF(fileName, false);
    } catch (const EQuarnException& e) {
        // One unreadable file does not stop the files after it.
        r.Melde(name + QStringLiteral(": ") + e.Message());
        return r;
    }
    if (ok)
        r.Uebernommen = 1;
    else
        r.Melde(name + QStringLiteral(": keine Crewliste übernommen."));
    return r;
}
