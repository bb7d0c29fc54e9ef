/*
 * Writes the logbook as tab-separated text and reads crew lists from three printout layouts into
 * logbook flights. The export builds one CRLF line per logbook row through FlugdatTextZeile and
 * writes the whole text at once through QSaveFile. LiesBCIL, LiesBCRL and LiesSimCrewliste each
 * turn lines into TCrewlisteBlock records holding flight, date, route, aircraft and crew.
 * LiesCrewliste and EinlesenSimCrewliste map these blocks to TCrewlisteFlug entries and pass them
 * all in one call to TFlugbuchService::SchreibeCrewlisten. Crewliste turns the outcome into the
 * import result.
 */
#include "import/Einlesen.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"
#include "import/TextDatei.h"
#include "model/Flugbuchitem.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

const QChar Tab = QLatin1Char('\t');

// Gives the word for non-flight entry types. Any other type gives an empty string, and its row
// then gets no type field at all.
QString TypWort(int typ)
{
    switch (typ) {
    case etUrlaub: return QStringLiteral("Urlaub");
    case etOff: return QStringLiteral("OFF");
    case etTeilzeit: return QStringLiteral("Teilzeit");
    case etKrank: return QStringLiteral("Krank");
    case etUnbezUrlaub: return QStringLiteral("UBUrlaub");
    case etSonderurlaub: return QStringLiteral("Sond.Urlaub");
    case etOrtstag: return QStringLiteral("frei");
    default: return {};
    }
}

// TimeOf drops the date part, so only the time of day is written.
QString Zeit(TDateTime t)
{
    return FormatDateTime(QStringLiteral("hh:nn:ss"), TimeOf(t));
}

// One line per row: what would end the line or the field is a blank.
QString Einzeilig(QString text)
{
    // CRLF is replaced first, so a Windows line break becomes one blank rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), Tab})
        text.replace(c, QLatin1Char(' '));
    return text;
}

// "MEIER, HANS" -> surname and first name, split at the first comma.
void Namen(const QString& text, TCrewEintrag& c, bool trimmen)
{
    // The part before the first comma is the surname and the rest the first name. Without trimmen,
    // "MEIER, HANS" keeps the blank in " HANS".
    QString rest = text;
    c.Name = SplitToken(rest, QLatin1Char(','));
    c.VorName = rest;
    if (trimmen) {
        c.Name = c.Name.trimmed();
        c.VorName = c.VorName.trimmed();
    }
}

QString VorBindestrich(const QString& text)
{
    // Returns the text before the first hyphen, or an empty string when there is none.
    const qsizetype i = text.indexOf(QLatin1Char('-'));
    return i < 0 ? QString() : text.left(i);
}

QString UserPkNr()
{
    // Crew numbers are uppercased before comparison, so case does not matter on either side.
    return Einstellungen().User.PKNr.toUpper();
}

}   // namespace

// ---------------------------------------------------------------- the text export

QString FlugdatTextKopf()
{
    // Sixteen column names. Data rows match them only for flight types, because other types write
    // fewer fields.
    return QStringList{"Datum", "Typ", "UmlNr", "FlugNr", "Von", "PlanAB", "PlanAN", "Nach",
                       "KZ", "AB", "AN", "DH", "LVO", "gelandet", "PIC", "Bemerkung"}
        .join(Tab);
}

QString FlugdatTextZeile(const TFlugbuchitem& f, TDateTime tag)
{
    // Every row starts with the day, the numeric type and the rotation field.
    QStringList felder{FormatDateTime(QStringLiteral("dd.mm.yyyy"), tag), QString::number(f.Typ), Einzeilig(f.umlnr)};
    if (MitFlugfeldern(f.Typ)) {
        // Actual times are written only if at least one of them is set; otherwise both columns
        // show the time of value 0.
        const bool mitIst = f.Ist()->UTCStart() > 0 || f.Ist()->UTCEnde() > 0;
        felder << Einzeilig(f.FlugNr()) << Einzeilig(f.Von) << Zeit(f.Plan()->UTCStart()) << Zeit(f.Plan()->UTCEnde())
               << Einzeilig(f.Nach) << Einzeilig(f.KZ) << Zeit(mitIst ? f.Ist()->UTCStart() : 0)
               << Zeit(mitIst ? f.Ist()->UTCEnde() : 0) << (f.DH ? QStringLiteral("DH") : QString())
               << (f.LVO ? QStringLiteral("LVO") : QString())
               << (f.Gelandet > 0 ? QString::number(f.Gelandet) : QString());
    } else if (!TypWort(f.Typ).isEmpty()) {
        // Non-flight types with a word add one field, so their PIC and remark fall into different
        // columns than in flight rows.
        felder << TypWort(f.Typ);
    }
    felder << QString::number(f.PIC) << Einzeilig(Bemerkungsteile(f.Bemerkung));
    return felder.join(Tab);
}

bool ExportFlugdatText(const QString& fileName, QString* fehler)
{
    // The whole file is built in memory first, so a failure while reading the logbook leaves the
    // target file untouched.
    try {
        QString text = FlugdatTextKopf() + QStringLiteral("\r\n");
        for (const TFlugbuchZeile& z : TFlugbuchService::AlleZeilen())
            text += FlugdatTextZeile(*z.Flug, z.Tag) + QStringLiteral("\r\n");
        QSaveFile f(fileName);
        // The evaluation order matters: the write is skipped if the open failed, and commit only
        // replaces the target after a full write. Only EQuarnException is turned into a false
        // return; other exceptions propagate.
        if (!f.open(QIODevice::WriteOnly) || f.write(TextCodec::EncodeAnsiOrUtf8(text)) < 0 || !f.commit())
            throw EQuarnException(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(fileName));
        return true;
    } catch (const EQuarnException& e) {
        if (fehler)
            *fehler = e.Message();
        return false;
    }
}

// ---------------------------------------------------------------- BCIL

namespace {

TCrewlisteBlock BCILKopf(const QString& line, TDateTime refTag)
{
    // A header containing a tab is split at tabs, otherwise at blanks.
    const QChar sep = line.contains(Tab) ? Tab : QLatin1Char(' ');
    TCrewlisteBlock b;
    QString rest = line;
    SplitToken(rest, sep);
    const QString flug = SplitToken(rest, QLatin1Char('/'));
    const qsizetype minus = flug.indexOf(QLatin1Char('-'));
    if (minus >= 0)
        b.FlugNr = RemoveSpaces(flug.left(std::max<qsizetype>(0, minus - 1)).trimmed());
    b.Datum = StrToDatumRef(SplitToken(rest, sep), refTag);
    rest = rest.trimmed();
    b.Strecke = RemoveSpaces(SplitToken(rest, sep));
    b.Von = b.Strecke.mid(0, 3);
    // The positions fit a route of the form three letters, four-digit time, hyphen, four-digit
    // time, three letters, such as "FRA1000-1630JFK", where the arrival starts at 12. LiesBCRL
    // builds Strecke in the same shape.
    b.Nach = b.Strecke.mid(12, 3);
    // The aircraft is the first token after the next colon.
    SplitToken(rest, QLatin1Char(':'));
    rest = rest.trimmed();
    b.AC = SplitToken(rest, sep).trimmed();
    return b;
}

TCrewEintrag BCILCrew(const QString& line)
{
    TCrewEintrag c;
    // Tab-separated lines are read by field index. Otherwise fixed columns apply: function 0-4,
    // name 7-31, number 33-40, from 44-51, to 61-68. Columns past the end of a line come out empty
    // or short.
    if (line.contains(Tab)) {
        const QStringList f = line.split(Tab);
        c.Fkt = f.value(0).trimmed();
        Namen(f.value(1), c, true);
        c.PkNr = f.value(2).trimmed();
        c.Von = VorBindestrich(f.value(3));
        c.Nach = VorBindestrich(f.value(4));
    } else {
        c.Fkt = line.mid(0, 5).trimmed();
        Namen(line.mid(7, 25).trimmed(), c, false);
        c.PkNr = line.mid(33, 8).trimmed();
        c.Von = RemoveSpaces(line.mid(44, 8));
        c.Nach = RemoveSpaces(line.mid(61, 8));
    }
    return c;
}

}   // namespace

std::vector<TCrewlisteBlock> LiesBCIL(const QStringList& lines, TDateTime refTag)
{
    std::vector<TCrewlisteBlock> result;
    bool inCrew = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("BCIL"))) {
            result.push_back(BCILKopf(line, refTag));
            inCrew = false;
            continue;
        }
        // Crew lines count only after the FKT column header and until the next BCIL header. The
        // FKT line itself is not stored because inCrew is set after the test. Lines before the
        // first BCIL are ignored, and blank lines are skipped without closing the list.
        if (inCrew && !line.trimmed().isEmpty() && !result.empty())
            result.back().Crew.push_back(BCILCrew(line));
        if (line.startsWith(QLatin1String("FKT")))
            inCrew = true;
    }
    return result;
}

// ---------------------------------------------------------------- BCRL

std::vector<TCrewlisteBlock> LiesBCRL(const QStringList& lines, TDateTime refTag)
{
    std::vector<TCrewlisteBlock> result;
    QString abschnitt;
    int reihe = 0;
    TCrewEintrag offen;
    QString abZeit;
    // offen is reset even when it is not stored, so fields of a discarded row cannot leak into the
    // next row.
    auto speichern = [&] {
        if (reihe > 0 && !result.empty() && (abschnitt == QLatin1String("COCPIT") || abschnitt == QLatin1String("CABIN")))
            result.back().Crew.push_back(offen);
        offen = TCrewEintrag{};
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const QChar sep = line.contains(Tab) ? Tab : QLatin1Char(' ');
        const QString art = SplitToken(line, sep);
        if (art == QLatin1String("t")) {
            speichern();
            abschnitt = line.trimmed();
            reihe = 0;
            if (abschnitt == QLatin1String("FLIGHTDATA"))
                result.emplace_back();
        } else if (art == QLatin1String("r")) {
            speichern();
            bool ok = false;
            reihe = line.trimmed().toInt(&ok);
            if (!ok)
                reihe = 0;
        } else if (art == QLatin1String("f") && reihe > 0 && !result.empty()) {
            bool ok = false;
            // A field number that is not an integer becomes -1 and matches no case.
            int feld = SplitToken(line, sep).toInt(&ok);
            if (!ok)
                feld = -1;
            const QString wert = line;
            TCrewlisteBlock& b = result.back();
            if (abschnitt == QLatin1String("FLIGHTDATA")) {
                QString w = wert.trimmed();
                switch (feld) {
                case 1: b.FlugNr = SplitToken(w, QLatin1Char(' ')); break;
                case 2: b.Datum = StrToDatumRef(w, refTag); break;
                // The departure time is the word after the airport, up to a slash. It is kept
                // outside the block so that field 4 can build Strecke; field 4 therefore depends
                // on field 3 having come first.
                case 3: b.Von = SplitToken(w, QLatin1Char(' ')).trimmed(); abZeit = SplitToken(w, QLatin1Char('/')).trimmed(); break;
                case 4: {
                    b.Nach = SplitToken(w, QLatin1Char(' ')).trimmed();
                    const QString anZeit = SplitToken(w, QLatin1Char('/')).trimmed();
                    b.Strecke = b.Von + abZeit + QLatin1Char('-') + anZeit + b.Nach;
                    break;
                }
                case 5: b.AC = StrAfter(QStringLiteral(":"), w).trimmed(); break;
                default: break;
                }
            } else if (abschnitt == QLatin1String("COCPIT")) {
                switch (feld) {
                case 0: offen.Fkt = wert.trimmed(); break;
                case 1: Namen(wert, offen, true); break;
                case 2: offen.PkNr = wert.trimmed(); break;
                default: break;
                }
            } else if (abschnitt == QLatin1String("CABIN")) {
                switch (feld) {
                case 0: {
                    bool zahl = false;
                    const int n = wert.trimmed().toInt(&zahl);
                    // A positive number in the function field is stored as "FB"; any other text is
                    // kept as it is.
                    offen.Fkt = zahl && n > 0 ? QStringLiteral("FB") : wert.trimmed();
                    break;
                }
                case 3: Namen(wert, offen, true); break;
                case 4: offen.PkNr = wert.trimmed(); break;
                case 9: offen.Von = VorBindestrich(wert).trimmed(); break;
                case 10: offen.Nach = VorBindestrich(wert).trimmed(); break;
                default: break;
                }
            }
        }
    }
    // This flush stores the last row, which no later t or r line would otherwise save.
    speichern();
    return result;
}

// ---------------------------------------------------------------- SIMCR

void SimName(const QString& name, TDateTime refTag, TDateTime& datum, QString& code)
{
    QString rest = name;
    // Take "XYZ240715_A320_1.pdf". The part before the first underscore loses its first three
    // characters, giving "240715". Six characters are read as YYMMDD and rearranged into
    // "15.07.24". Any other length is parsed as it stands. code then becomes "A320", the text
    // after the first underscore up to the next underscore within the part before the dot.
    const QString vorne = RemoveSpaces(SplitToken(rest, QLatin1Char('_'))).mid(3, 7);
    if (vorne.size() == 6)
        datum = StrToDatumRef(vorne.mid(4, 2) + QLatin1Char('.') + vorne.mid(2, 2) + QLatin1Char('.') + vorne.left(2), refTag);
    else
        datum = StrToDatumRef(vorne, refTag);
    QString mitte = SplitToken(rest, QLatin1Char('.'));
    code = SplitToken(mitte, QLatin1Char('_'));
}

std::vector<TCrewlisteBlock> LiesSimCrewliste(const QStringList& lines, TDateTime refTag)
{
    std::vector<TCrewlisteBlock> result;
    for (const QString& roh : lines) {
        const QString line = roh.trimmed();
        if (line.isEmpty())
            continue;
        // A SIMCR line starts a block named by the text after its tab. The code serves as both
        // flight number and aircraft, and the route is "SIM".
        if (line.startsWith(QLatin1String("SIMCR"))) {
            TCrewlisteBlock b;
            SimName(StrAfter(QStringLiteral("\t"), line).trimmed(), refTag, b.Datum, b.FlugNr);
            b.Strecke = QStringLiteral("SIM");
            b.AC = b.FlugNr;
            result.push_back(std::move(b));
            continue;
        }
        // Lines before the first SIMCR line are ignored. Each later non-empty line is one crew
        // member, read from tab fields 1 to 4; field 0 is unused.
        if (result.empty())
            continue;
        const QStringList f = line.split(Tab);
        TCrewEintrag c;
        c.Fkt = f.value(1);
        c.Platz = f.value(2);
        Namen(f.value(3), c, false);
        c.PkNr = f.value(4).trimmed();
        result.back().Crew.push_back(std::move(c));
    }
    return result;
}

// ---------------------------------------------------------------- the imports

namespace {

TImportErgebnis Crewliste(const QString& fileName, bool uebernommen)
{
    TImportErgebnis r;
    r.Titel = QStringLiteral("Crewliste");
    if (uebernommen)
        r.Uebernommen = 1;
    else
        r.Melde(QStringLiteral("Aus %1 wurde keine Crew übernommen.").arg(QFileInfo(fileName).fileName()));
    return r;
}

bool LiesCrewliste(const QString& fileName, bool check)
{
    try {
        const TTextDateiInhalt datei = TTextDatei::Lies(fileName);
        if (!datei.Ok)
            return false;
        const TDateTime ref = Aktuell().AktDay();
        // Only a first line that is exactly "BCRL" selects that layout; any other first line is
        // read as BCIL.
        const std::vector<TCrewlisteBlock> bloecke = datei.Zeilen.first() == QLatin1String("BCRL")
                                                         ? LiesBCRL(datei.Zeilen, ref)
                                                         : LiesBCIL(datei.Zeilen, ref);
        const QString ich = UserPkNr();
        bool userGefunden = false;
        std::vector<TCrewlisteFlug> fluege;
        for (const TCrewlisteBlock& b : bloecke) {
            // The list ends with the flight on which the user's own number
            // was read: the rest of its crew counts, the flights after it not.
            if (userGefunden)
                break;
            for (const TCrewEintrag& c : b.Crew)
                userGefunden = userGefunden || (!ich.isEmpty() && c.PkNr.toUpper() == ich);
            TDateTime datum = b.Datum;
            // Blocks without a readable date, or without a matching logbook flight, are dropped;
            // the user's number still counts in them.
            if (datum <= 0 || !TFlugbuchService::FindeFlug(datum, b.FlugNr, b.Von, b.Nach))
                continue;
            fluege.push_back({b.FlugNr, b.Von, datum, b.Strecke, b.AC, b.Crew, false});
        }
        // If the user was never found and check is false, the last matched flight is only marked
        // for deletion, and the import reports no crew taken over.
        const bool ergebnis = userGefunden || check;
        if (!ergebnis && !fluege.empty())
            fluege.back().NurLoeschen = true;
        // A failed write or any std::exception gives false, which Crewliste reports as a message
        // rather than an error.
        if (!TFlugbuchService::SchreibeCrewlisten(fluege).Gespeichert)
            return false;
        return ergebnis;
    } catch (const std::exception&) {
        return false;
    }
}

}   // namespace

TImportErgebnis EinlesenCrewliste(const QString& fileName, bool check)
{
    return Crewliste(fileName, LiesCrewliste(fileName, check));
}

TImportErgebnis EinlesenSimCrewliste(const QString& fileName)
{
    const TTextDateiInhalt datei = TTextDatei::Lies(fileName);
    if (!datei.Ok)
        throw EQuarnException(datei.Fehler);
    const std::vector<TCrewlisteBlock> bloecke = LiesSimCrewliste(datei.Zeilen, Aktuell().AktDay());
    std::vector<TCrewlisteFlug> fluege;
    for (const TCrewlisteBlock& b : bloecke) {
        // A single unreadable date refuses the whole file before anything is written.
        if (b.Datum <= 0)
            throw EQuarnConvertError(QStringLiteral("Das Datum des Simulators %1 ist nicht lesbar.").arg(b.FlugNr));
        // The departure comes from SimOrt for the simulator and day, not from the file.
        fluege.push_back({b.FlugNr, TFlugbuchService::SimOrt(b.FlugNr, b.Datum), b.Datum, b.Strecke, b.AC, b.Crew, false});
    }
    const TSchreibErgebnis e = TFlugbuchService::SchreibeCrewlisten(fluege);
    if (!e.Gespeichert)
        throw EQuarnException(QStringLiteral("Die Crewliste wurde nicht gespeichert: ") + e.Fehler);
    // The result counts as taken over whenever the file held at least one SIMCR block.
    return Crewliste(fileName, !bloecke.empty());
}
