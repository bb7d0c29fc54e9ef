/*
 * Reads crew-list PDFs in the "BCRL" and "BCIL" layouts into finished lists, then stores them. The
 * base reader hands each text item to AnalyseText, which picks the layout from the marker text.
 * The item is then sorted by its top into the header, cockpit or cabin band, and by its left edge
 * into a field through the Spalte tables. Zeilenwechsel and Sammle build one member per printed
 * row and the flight in impFlug. SaveImports turns these into a TListe in Listen, once at the end
 * for BCRL and at each further "BCIL" heading, and CrewlisteImportieren stores all lists without
 * an error in one call.
 */
#include "import/BCRLPDFEinlesen.h"

#include "core/Aktuell.h"
#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "model/FlugStat.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBcrl, "quarn.import.bcrl")

namespace {

const QString Titel = QStringLiteral("Crewliste");

// Sammle relies on this order: every value from fFkt on belongs to the crew member of the row,
// every value before it to the flight.
enum TFeld { fKeins, fSDate, fsdep, fsarr, fAC, fFlugNr, fsMuster, fFkt, fName, fId, fVon, fNach };

// Bounds exclusive on both sides.
bool Zwischen(int pos, int von, int bis)
{
    return pos > von && pos < bis;
}

// Header columns of BCRL by absolute left edge; a left edge in a gap between the ranges, such as
// 230, gives fKeins and its text is dropped.
int BCRLKopfSpalte(int left)
{
    if (Zwischen(left, 141, 229)) return fFlugNr;
    if (Zwischen(left, 231, 319)) return fSDate;
    if (Zwischen(left, 321, 449)) return fsdep;
    if (Zwischen(left, 451, 609)) return fsarr;
    if (Zwischen(left, 611, 699)) return fsMuster;
    if (Zwischen(left, 701, 799)) return fAC;
    return fKeins;
}

// Header columns of BCIL by the left edge relative to the "BCIL" marker (baseleft), so a heading
// placed elsewhere on the page still maps; the marker itself has rel 0 and gives fKeins.
int BCILKopfSpalte(int rel)
{
    if (Zwischen(rel, 58, 106)) return fFlugNr;
    if (Zwischen(rel, 138, 176)) return fSDate;
    if (Zwischen(rel, 338, 386)) return fsdep;
    if (Zwischen(rel, 428, 451)) return fsarr;
    if (Zwischen(rel, 698, 851)) return fsMuster;
    return fKeins;
}

// A left edge below 80 is the function; text between the ranges is not collected.
int BCRLCABSpalte(int left)
{
    if (left < 80) return fFkt;
    if (Zwischen(left, 151, 389)) return fName;
    if (Zwischen(left, 391, 449)) return fId;
    if (Zwischen(left, 661, 724)) return fVon;
    if (Zwischen(left, 726, 779)) return fNach;
    return fKeins;
}

// Consecutive thresholds with no gaps: for example, left 500 is the personnel number, and 720 or
// more gives nothing.
int BCILCABSpalte(int left)
{
    if (left < 70) return fFkt;
    if (left < 420) return fName;
    if (left < 530) return fId;
    if (left < 645) return fVon;
    if (left < 720) return fNach;
    return fKeins;
}

// Cockpit rows print two members side by side; an item right of 450 is shifted by 400 onto the
// left ranges, so left 520 becomes 120, a name. A left edge of exactly 450 is not shifted and
// gives fKeins.
int COCSpalte(int left)
{
    const int pos = left > 450 ? left - 400 : left;
    if (pos < 70) return fFkt;
    if (pos < 370) return fName;
    if (pos < 400) return fId;
    return fKeins;
}

QString ErstesWort(const QString& text)
{
    // The first blank-separated word, with leading blanks skipped; empty for empty text.
    return text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

// A station of a member: its first word, up to a "-".
QString Station(const QString& text)
{
    QString s = ErstesWort(text);
    return SplitToken(s, QLatin1Char('-'));
}

}   // namespace

TBCRLPDFEinlesen::TBCRLPDFEinlesen() = default;

TBCRLPDFEinlesen::~TBCRLPDFEinlesen() = default;

// Drops the flight and the members read so far, but not the finished lists in Listen.
void TBCRLPDFEinlesen::Verwerfen()
{
    impFlug.reset();
    impcrew.reset();
    ImpCrewName.reset();
    FKopfFlugNr.clear();
}

// Per document, the finished lists and the layout are cleared along with the pending list. The
// positions that "KG" and "BCIL" later overwrite get their defaults.
void TBCRLPDFEinlesen::InitAnalyse()
{
    TBasePDFEinlesen::InitAnalyse();
    Verwerfen();
    Listen.clear();
    DocumentIs = TDocument::unknown;
    GRow = 0;
    BaseKopf = 80;
    CocCabLine = 191;
    baseleft = 63;
}

// Per page, only the row and the BCIL header bottom return to their defaults; CocCabLine and
// baseleft keep their values from earlier pages. With GRow 0, the first item of a page starts a
// new row.
void TBCRLPDFEinlesen::ResetPage()
{
    TBasePDFEinlesen::ResetPage();
    GRow = 0;
    BaseKopf = 80;
}

void TBCRLPDFEinlesen::AnalyseText(const TPdfText& aText)
{
    // Text before any marker leaves DocumentIs unknown and is ignored.
    if (aText.text.startsWith(QLatin1String("BCRL")))
        DocumentIs = TDocument::BCRL;
    // Each "BCIL" heading first finishes the previous list and drops its data, so a file yields
    // one list per heading; the first heading finds nothing to save.
    if (aText.text.startsWith(QLatin1String("BCIL"))) {
        SaveImports();
        Verwerfen();
        DocumentIs = TDocument::BCIL;
    }
    if (DocumentIs == TDocument::BCRL)
        AnalyseBCRL(aText);
    else if (DocumentIs == TDocument::BCIL)
        AnalyseBCIL(aText);
}

void TBCRLPDFEinlesen::MitgliedAbschliessen()
{
    // A row without a name is dropped; after the move, ImpCrewName is null until Zeilenwechsel or
    // Sammle makes a new one.
    if (ImpCrewName && !ImpCrewName->Name.isEmpty()) {
        if (!impcrew)
            impcrew = std::make_unique<TImpCrew>();
        impcrew->CrewName.push_back(std::move(ImpCrewName));
    }
}

void TBCRLPDFEinlesen::Zeilenwechsel(const TPdfText& aText)
{
    // For example, with GRow 200 and height 10, top 205 stays in the row, while top 210 starts a
    // new row and finishes the member of the old one.
    if (!PDFPosDiffersBy(aText.top, GRow, aText.height))
        return;
    GRow = aText.top;
    MitgliedAbschliessen();
    ImpCrewName = std::make_unique<TImpCrewName>();
}

void TBCRLPDFEinlesen::AnalyseBCRL(const TPdfText& aText)
{
    Zeilenwechsel(aText);
    const int top = aText.top;
    // The "KG" item moves the cockpit/cabin border to its own top before the bands are tested, so
    // that item falls into neither band; until it appears, 191 serves.
    if (aText.text == QLatin1String("KG"))
        CocCabLine = top;
    // Items with a top from 80 to 100 belong to no band.
    if (top < 80)
        AnalyseKopf(aText.left, aText.text);
    if (top > 100 && top < CocCabLine)
        AnalyseCrewCOC(aText.left, aText.text);
    if (top > CocCabLine)
        AnalyseCrewCAB(aText.left, aText.text);
}

void TBCRLPDFEinlesen::AnalyseBCIL(const TPdfText& aText)
{
    // The marker sets the header bottom and the left origin before its own row and header checks
    // run.
    if (aText.text == QLatin1String("BCIL")) {
        BaseKopf = aText.top;
        baseleft = aText.left;
    }
    Zeilenwechsel(aText);
    if (aText.top <= BaseKopf)
        AnalyseKopf(aText.left, aText.text);
    // Items from the header bottom down to 60 below it are ignored.
    if (aText.top > BaseKopf + 60)
        AnalyseCrewCAB(aText.left, aText.text);
}

void TBCRLPDFEinlesen::Sammle(int aFeld, const QString& aText, bool aZuweisen)
{
    if (aFeld == fKeins)
        return;
    // Crew fields fill the current member. With aZuweisen the value is replaced; otherwise the
    // pieces of one cell, which arrive as several items, are joined with blanks.
    if (aFeld >= fFkt) {
        if (!ImpCrewName)
            ImpCrewName = std::make_unique<TImpCrewName>();
        TImpCrewName& m = *ImpCrewName;
        QString* ziel = aFeld == fFkt ? &m.Fkt : aFeld == fName ? &m.Name : aFeld == fId ? &m.id
                                                : aFeld == fVon ? &m.Von : &m.Nach;
        *ziel = aZuweisen ? aText : AppendWithBlank(*ziel, aText);
        return;
    }
    if (!impFlug)
        impFlug = std::make_unique<TImpFlug>();
    TImpFlug& f = *impFlug;
    // The flight number column goes to FKopfFlugNr rather than to the flight, because SaveImports
    // keeps only its first word; any other value left here is fsMuster.
    QString* ziel = aFeld == fSDate ? &f.SDate : aFeld == fsdep ? &f.sdep : aFeld == fsarr ? &f.sarr
                    : aFeld == fAC ? &f.AC : aFeld == fFlugNr ? &FKopfFlugNr : &f.sMuster;
    *ziel = AppendWithBlank(*ziel, aText);
}

void TBCRLPDFEinlesen::AnalyseKopf(int aLeft, const QString& aText)
{
    // Created even when the column gives fKeins, so any header text counts as a flight for
    // SaveImports.
    if (!impFlug)
        impFlug = std::make_unique<TImpFlug>();
    Sammle(DocumentIs == TDocument::BCRL ? BCRLKopfSpalte(aLeft) : BCILKopfSpalte(aLeft - baseleft), aText);
}

void TBCRLPDFEinlesen::AnalyseCrewCOC(int aLeft, const QString& aText)
{
    Sammle(COCSpalte(aLeft), aText);
}

void TBCRLPDFEinlesen::AnalyseCrewCAB(int aLeft, const QString& aText)
{
    const bool bcrl = DocumentIs == TDocument::BCRL;
    const int feld = bcrl ? BCRLCABSpalte(aLeft) : BCILCABSpalte(aLeft);
    if (feld == fFkt) {
        QString fkt = aText;
        // In BCRL every cabin function other than P1 and P2 becomes "FB" ("PU" -> "FB"); BCIL
        // keeps the printed function.
        if (bcrl && fkt != QLatin1String("P1") && fkt != QLatin1String("P2"))
            fkt = QStringLiteral("FB");
        Sammle(feld, fkt, true);
        return;
    }
    Sammle(feld, aText);
}

void TBCRLPDFEinlesen::SaveImports()
{
    // Nothing is finished without a flight, or without at least one named member, pending or
    // already finished.
    if (!impFlug || (!impcrew && !(ImpCrewName && !ImpCrewName->Name.isEmpty())))
        return;
    MitgliedAbschliessen();
    if (!impcrew)
        return;
    TImpFlug& f = *impFlug;

    // The date follows the first slash: "MO/15JUL24" -> "15JUL24".
    QString datum = f.SDate;
    const qsizetype slash = datum.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        datum.remove(0, slash + 1);
    datum = datum.trimmed();
    // Only the first dash of the arrival text is removed.
    const qsizetype strich = f.sarr.indexOf(QLatin1Char('-'));
    if (strich >= 0)
        f.sarr.remove(strich, 1);
    f.sarr = f.sarr.trimmed();
    f.SetFlugNr(ErstesWort(FKopfFlugNr));

    // A departure text such as "FRA 0630" gives station "FRA" and time "0630", the four characters
    // after the station once trimmed.
    const QString abflug = f.sdep;
    f.sdep = abflug.left(3);
    f.sab = abflug.mid(3).trimmed().left(4);
    const QString ankunft = f.sarr;
    // BCIL takes the arrival time from the first four characters and the station from the last
    // three characters of the first word. BCRL turns "MUC 0800" into station "MUC" and time
    // "0800".
    if (DocumentIs == TDocument::BCIL) {
        f.san = ankunft.left(4);
        f.sarr = ErstesWort(ankunft).right(3).trimmed();
    } else {
        f.sarr = ErstesWort(ankunft);
        f.san = ankunft.mid(f.sarr.size()).trimmed().left(4);
    }
    f.Von = f.sdep;
    f.Nach = f.sarr;

    TListe liste;
    try {
        // A date that cannot be parsed, whether it throws or yields 0, leads to the error below.
        f.Plan()->SetUTCStartdatum(StrToDatumRef(datum, Aktuell().AktDay()));
    } catch (const EQuarnException&) {
        f.Plan()->SetUTCStartdatum(0);
    }
    if (DateOf(f.Plan()->UTCStartdatum()) == 0)
        liste.Fehler = QStringLiteral("Das Datum \"%1\" der Crewliste %2 ist nicht lesbar; die Liste wurde nicht "
                                      "übernommen.").arg(f.SDate, f.FlugNr());
    // Assigned after the date check, so a list lacking both a flight and a date reports only the
    // missing flight. A list with an error is still kept in Listen and then left out by
    // CrewlisteImportieren.
    if (f.FlugNr().isEmpty() || f.Von.isEmpty())
        liste.Fehler = QStringLiteral("Die Crewliste vom %1 nennt keinen Flug; sie wurde nicht übernommen.").arg(f.SDate);

    // "A/C:A320N" passes the five characters "A320N" to LandingTypeOf; without the tag the whole
    // text is used.
    const qsizetype ac = f.sMuster.indexOf(QLatin1String("A/C:"));
    f.Muster = LandingTypeOf((ac >= 0 ? f.sMuster.mid(ac + 4, 5) : f.sMuster).trimmed());
    if (f.sAC.isEmpty())
        f.sAC = f.Muster;
    f.AC = f.sAC;

    TCrewlisteEintrag& e = liste.Eintrag;
    e.FlugNr = f.FlugNr();
    e.Von = f.Von;
    e.Nach = f.Nach;
    e.Datum = f.Plan()->UTCStartdatum();
    e.AC = f.AC;
    for (const auto& m : impcrew->CrewName) {
        QString rest = m->Name;
        // The name is split at its comma with SplitToken, and both parts are stored separately.
        // The joining and leaving stations are reduced by Station.
        const QString name = SplitToken(rest, QLatin1Char(','));
        e.Crew.push_back({m->id, rest.trimmed(), name, m->Fkt, Station(m->Von), Station(m->Nach)});
    }
    Listen.push_back(std::move(liste));
}

namespace {

// The text of an error that escaped a reading step.
QString FehlerText(const std::exception& e)
{
    // An EQuarnException supplies its own message; any other exception its what() text, read as
    // UTF-8.
    if (const auto* q = dynamic_cast<const EQuarnException*>(&e))
        return q->Message();
    return QString::fromUtf8(e.what());
}

bool CrewlisteImportieren(const QString& fileName, bool aCheck, TImportErgebnis& aErgebnis)
{
    const QString name = QFileInfo(fileName).fileName();
    TBCRLPDFEinlesen reader;
    // Detailed conversion with SaveImports and progress; SaveImports only fills Listen, and
    // storing happens below.
    if (!reader.Einlesen(fileName, true, true, true)) {
        aErgebnis.Melde(reader.Fehler());
        return false;
    }
    if (reader.DocumentIs == TBCRLPDFEinlesen::TDocument::unknown) {
        aErgebnis.Melde(QStringLiteral("Die Datei %1 ist keine Crewliste (\"BCRL\" oder \"BCIL\"). Es wurde "
                                       "nichts übernommen.").arg(name));
        return false;
    }
    std::vector<TCrewlisteEintrag> listen;
    // Lists with an error are reported one by one; the rest are stored together in one call.
    for (TBCRLPDFEinlesen::TListe& l : reader.Listen) {
        if (!l.Fehler.isEmpty())
            aErgebnis.Melde(name + QStringLiteral(": ") + l.Fehler);
        else
            listen.push_back(std::move(l.Eintrag));
    }
    const TCrewlistenErgebnis e = TFlugbuchService::UebernimmCrewlisten(listen);
    if (!e.Gespeichert) {
        qCWarning(lcBcrl) << fileName << "nicht gespeichert:" << e.Fehler;
        aErgebnis.Melde(QStringLiteral("Die Crewliste aus ") + name + QStringLiteral(" wurde nicht gespeichert.\n")
                        + e.Fehler);
        return false;
    }
    // Counts the stored lists; with zero lists the call above still runs and the import counts as
    // done.
    aErgebnis.Uebernommen = int(listen.size());
    if (e.ErsterTag > 0)
        Aktuell().SetLastModified(e.ErsterTag);
    if (!aCheck)
        return true;
    // With aCheck, the result is true only when the user's personnel number, upper-cased and not
    // empty, matches a stored crew member; an empty setting always gives false.
    const QString eigene = Einstellungen().User.PKNr.toUpper();
    for (const TCrewlisteEintrag& l : listen)
        for (const TCrewEintrag& c : l.Crew)
            if (!eigene.isEmpty() && c.PkNr == eigene)
                return true;
    return false;
}

}   // namespace

bool LiesBCRLPDF(const QString& fileName, bool aCheck, TImportErgebnis& aErgebnis)
{
    aErgebnis.Titel = Titel;
    try {
        return CrewlisteImportieren(fileName, aCheck, aErgebnis);
    } catch (const std::exception& e) {
        // What was found before the failure is said first, as it was found.
        aErgebnis.Melde(QStringLiteral("Die Crewliste aus %1 konnte nicht übernommen werden: %2")
                            .arg(QFileInfo(fileName).fileName(), FehlerText(e)));
        return false;
    }
}

bool ImportBCRLPDF(const QString& fileName, bool aCheck)
{
    TImportErgebnis ergebnis;
    // The messages are shown after reading, also when it failed.
    const bool ok = LiesBCRLPDF(fileName, aCheck, ergebnis);
    ZeigeMeldungen(ergebnis);
    return ok;
}
