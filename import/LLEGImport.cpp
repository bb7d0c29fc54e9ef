/*
 * Reads one leg-log file into a TLLEG record and hands it to the logbook service. Lies picks a
 * reader from the extension and from the start of the first trimmed line. Each text reader first
 * fills date, flight number and departure from the file name, and the lines then overwrite them.
 * The DATALINK and LLEG readers stop at the first EQuarnConvertError, thrown by SetzeDatum,
 * FesteZeit or an unreadable day, and reset the record. The keyword reader turns bad values into
 * hints and carries on. ImportLLEGFile checks the record, calls TFlugbuchService::UebernimmLLEG
 * and turns the outcome and the hints into messages.
 */
#include "import/LLEGImport.h"

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"
#include "import/ImpFlug.h"
#include "model/APILLEG.h"
#include "model/FlugbuchService.h"
#include "model/Online.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcLLEG, "quarn.import.lleg")

namespace {

// Decodes the whole file with TextCodec and splits it into lines. A file that cannot be opened
// gives no lines and leaves *gelesen false, so only that flag tells an unopenable file from an
// empty one.
QStringList Zeilen(const QString& fileName, bool* gelesen = nullptr)
{
    QFile f(fileName);
    if (gelesen)
        *gelesen = false;
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (gelesen)
        *gelesen = true;
    // "\r\n" is tried first, so a Windows line end counts as one break instead of leaving an empty
    // line between two lines.
    static const QRegularExpression zeilenende(QStringLiteral("\r\n|\n|\r"));
    return TextCodec::Decode(f.readAll()).split(zeilenende);
}

// A time of day from "0912", "912" or "09:12"; false for anything else.
bool LiesZeit(const QString& text, TDateTime& zeit)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    // Without a colon, one is put before the last two characters: "912" becomes "9:12" and "0912"
    // becomes "09:12". TryStrToTime then decides whether the result is a time.
    if (!s.contains(QLatin1Char(':')))
        s.insert(std::max<qsizetype>(0, s.size() - 2), QLatin1Char(':'));
    return TryStrToTime(s, zeit);
}

// The same in the fixed layouts: four digits, the record is dropped when
// they are no time; an empty text leaves the field.
void FesteZeit(const QString& text, TDateTime& feld)
{
    const QString t = text.trimmed();
    // An empty text returns before anything is parsed, so the field keeps its earlier value. A
    // non-empty text either converts or throws, and a throw makes the fixed readers drop the
    // record.
    if (t.isEmpty())
        return;
    TDateTime z = 0;
    if (!TryStrToTime(InsertStr(t, 2, QStringLiteral(":")), z))
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist keine Uhrzeit").arg(t));
    feld = z;
}

// A date of the form 03JUL24 (or any other StrToDatumRef knows); 0 when none.
TDateTime LiesDatum(const QString& text)
{
    // Only the first nine characters reach the parser, so text after the date on the same line
    // does not disturb it. Today's date is the reference that StrToDatumRef resolves the text
    // against.
    return StrToDatumRef(text.trimmed().left(9), Clock::Date());
}

void SetzeDatum(TLLEG& rec, const QString& text)
{
    const TDateTime d = LiesDatum(text);
    // 0 counts as no date and throws. The keyword reader turns that into a hint, and the fixed
    // readers drop the record. Datum and Tag are always set together from the same value.
    if (d == 0)
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein Datum").arg(text.trimmed()));
    rec.Datum = d;
    rec.Tag = DayOfTheMonth(d);
}

QString Kennzeichen(const QString& text)
{
    const QString t = text.trimmed();
    // Under the cabin profile the trimmed registration stays whole. Otherwise only the three
    // characters from index 2 are kept, so "DAIPA" gives "IPA".
    return IsLHKabine() ? t : t.mid(2, 3);
}

// The line starts with the whole keyword; rest is what follows it (a colon
// right after it dropped), trimmed.
bool Schluessel(const QString& zeile, const QString& wort, QString& rest)
{
    if (!zeile.startsWith(wort))
        return false;
    // A following letter, digit or one of - . _ / means the line holds a longer word. "IN" is
    // rejected for "INFO" and "OUT" for "OUTSTATION", while "OUT: 0912" and "OUT 0912" match.
    if (zeile.size() > wort.size()) {
        const QChar c = zeile.at(wort.size());
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_')
            || c == QLatin1Char('/'))
            return false;
    }
    rest = zeile.mid(wort.size()).trimmed();
    // "OUT : 0912" trims to ": 0912", so the colon comes off here and rest becomes "0912".
    if (rest.startsWith(QLatin1Char(':')))
        rest = rest.mid(1).trimmed();
    return true;
}

// What follows "text up to c" in the fixed layouts.
QString Bis(QString& rest, QChar c)
{
    return SplitToken(rest, c).trimmed();
}

// Off- and on-block of an "OUT" line of the DATALINK and LLEG layouts:
// "OUT: 0912 OFF: 0925 ON: 1730 IN: 1742"; what is left of the line stays in rest.
void BlockZeiten(TLLEG& rec, QString& rest)
{
    // With "OUT: 0912 OFF: 0925 ON: 1730 IN: 1742", the first split drops "OUT" and the text up to
    // the O of OFF gives "0912". Three more colon splits pass OFF, ON and IN, and the first word
    // left gives "1742". The OFF and ON times are never stored.
    SplitToken(rest, QLatin1Char(':'));
    FesteZeit(Bis(rest, QLatin1Char('O')), rec.FlOUT);
    for (int i = 0; i < 3; ++i)
        SplitToken(rest, QLatin1Char(':'));
    rest = rest.trimmed();
    FesteZeit(SplitToken(rest, QLatin1Char(' ')), rec.FlIN);
}

QString NachDoppelpunkt(const QString& text)
{
    return StrAfter(QStringLiteral(":"), text).trimmed();
}

}   // namespace

void TLLEGImport::Dateiname(TLLEG& rec, const QString& fileName, bool mitTag)
{
    const QString name = QFileInfo(fileName).fileName();
    if (!name.startsWith(QLatin1String("LLEG"), Qt::CaseInsensitive))
        return;
    // After "LLEG" the name splits at underscores: "240703_1_LH400_FRA.txt" gives the date 240703,
    // a skipped second token, flight number LH400 and, up to the dot, departure FRA.
    QString rest = name.mid(4);
    const QString datum = SplitToken(rest, QLatin1Char('_'));
    bool ok1 = false, ok2 = false, ok3 = false;
    const int jj = datum.mid(0, 2).toInt(&ok1);
    const int mm = datum.mid(2, 2).toInt(&ok2);
    const int tt = datum.mid(4, 2).toInt(&ok3);
    TDateTime d = 0;
    // Two-digit years below 40 fall in the 2000s and the rest in the 1900s, so "24" gives 2024 and
    // "99" gives 1999. A short, non-numeric or impossible date returns before anything is written,
    // so flight number and departure are left too.
    if (datum.size() < 6 || !ok1 || !ok2 || !ok3 || !TryEncodeDate(jj < 40 ? 2000 + jj : 1900 + jj, mm, tt, d))
        return;
    rec.Datum = d;
    if (mitTag)
        rec.Tag = tt;
    SplitToken(rest, QLatin1Char('_'));
    const QString flugNr = SplitToken(rest, QLatin1Char('_'));
    const QString von = SplitToken(rest, QLatin1Char('.'));
    // Empty tokens overwrite nothing, so a name with fewer parts keeps the record's values.
    if (!flugNr.isEmpty())
        rec.FlugNr = flugNr;
    if (!von.isEmpty())
        rec.Von = von;
}

std::unique_ptr<TLLEG> TLLEGImport::LiesSchluesselwoerter(const QStringList& zeilen, const QString& fileName,
                                                          QStringList* hinweise)
{
    auto rec = std::make_unique<TLLEG>();
    // The file name is read first, so any value the lines carry replaces it.
    Dateiname(*rec, fileName, true);
    auto hinweis = [&](int nr, const QString& text) {
        // Hints are logged and, when the caller asked for them, collected with the number of the
        // keyword's line, even when the value stood on the next one.
        qCInfo(lcLLEG) << fileName << "Zeile" << nr << text;
        if (hinweise)
            hinweise->append(QStringLiteral("Zeile %1: %2").arg(nr).arg(text));
    };
    for (int i = 0; i < zeilen.size(); ++i) {
        const int nr = i + 1;
        // Lines are matched in upper case, so keywords and Y/N values are found whatever their
        // case in the file.
        QString zeile = zeilen.at(i).trimmed().toUpper();
        // The value of a keyword stands after it or, when nothing does, on
        // the next line; it then replaces the line for the later keywords.
        auto wert = [&](const char* wort, QString& w) {
            if (!Schluessel(zeile, QString::fromLatin1(wort), w))
                return false;
            if (w.isEmpty() && i + 1 < zeilen.size())
                w = zeilen.at(++i).trimmed().toUpper();
            zeile = w;
            return true;
        };
        auto zeit = [&](const char* wort, TDateTime& feld) {
            QString w;
            // A keyword with nothing after it on the last line yields no value and no hint, and
            // the field stays as it was.
            if (!wert(wort, w) || w.isEmpty())
                return false;
            TDateTime z = 0;
            if (!LiesZeit(w, z)) {
                hinweis(nr, QStringLiteral("\"%1\" ist keine Uhrzeit (%2)").arg(w, QString::fromLatin1(wort)));
                return false;
            }
            feld = z;
            return true;
        };
        QString w;
        if (wert("FLIGHT DATE", w)) {
            try {
                // A date that cannot be read keeps the date taken from the file name and becomes a
                // hint instead of ending the read.
                SetzeDatum(*rec, w);
            } catch (const EQuarnConvertError&) {
                hinweis(nr, QStringLiteral("\"%1\" ist kein Datum").arg(w));
            }
        }
        if (wert("AIRCRAFT REGISTRATION", w))
            rec->KZ = Kennzeichen(w);
        if (wert("DEPARTURE AIRPORT", w))
            rec->Von = w.left(5).trimmed();
        // Plain and FLTLOG times write the same fields, so whichever keyword line comes later in
        // the file decides. Only a flight-log in-time marks the record as new.
        zeit("OUT", rec->FlOUT);
        zeit("IN", rec->FlIN);
        zeit("FLTLOG-OUT", rec->FlOUT);
        if (zeit("FLTLOG-IN", rec->FlIN))
            rec->neu = true;
        if (wert("LANDING", w)) {
            // Anything but a leading Y or N leaves Gelandet unchanged. LOW VIS can only set LVO,
            // never clear it.
            if (w.startsWith(QLatin1Char('Y')))
                rec->Gelandet = 1;
            else if (w.startsWith(QLatin1Char('N')))
                rec->Gelandet = -1;
        }
        if (wert("LOW VIS", w) && w.startsWith(QLatin1Char('Y')))
            rec->LVO = true;
    }
    return rec;
}

std::unique_ptr<TLLEG> TLLEGImport::LiesDatalink(const QStringList& zeilen, const QString& fileName)
{
    auto rec = std::make_unique<TLLEG>();
    Dateiname(*rec, fileName, true);
    // An EQuarnConvertError from any line ends the loop, and the whole record is reset instead of
    // keeping what was read so far.
    try {
        for (const QString& roh : zeilen) {
            QString zeile = roh.trimmed();
            if (zeile.startsWith(QLatin1String("FLIGHT NUMBER"))) {
                QString rest = StrAfter(QStringLiteral(":"), zeile);
                // "FLIGHT NUMBER: LH400 A/C ..." gives LH400, the text up to the A of A/C. The
                // remainder replaces the line for the checks below.
                rec->FlugNr = Bis(rest, QLatin1Char('A'));
                zeile = rest;
            } else if (zeile.startsWith(QLatin1String("FLIGHT DATE"))) {
                QString rest = StrAfter(QStringLiteral(":"), zeile).trimmed();
                // From "FLIGHT DATE: 03JUL24 REG: DAIPA", the first word is the date and the text
                // after the next colon is the registration. Clearing the line keeps these values
                // from matching the checks below.
                SetzeDatum(*rec, rest.section(QLatin1Char(' '), 0, 0));
                SplitToken(rest, QLatin1Char(':'));
                rec->KZ = Kennzeichen(rest);
                zeile.clear();
            } else if (zeile.contains(QLatin1String("DEPARTURE AIRPORT"))) {
                rec->Von = NachDoppelpunkt(zeile).left(5).trimmed();
                zeile.clear();
            } else if (zeile.startsWith(QLatin1String("OUT"))) {
                // BlockZeiten leaves whatever follows the in-time in the line, so a FLTLOG-OUT on
                // the same line is still read below.
                BlockZeiten(*rec, zeile);
            }
            if (zeile.contains(QLatin1String("FLTLOG-OUT"))) {
                QString rest = zeile;
                SplitToken(rest, QLatin1Char(':'));
                // "FLTLOG-OUT: 0914 FLTLOG-IN: 1740" gives "0914", up to the F of the second
                // keyword, and "1740", after the next colon. Only a non-empty out-time marks the
                // record as new.
                const QString aus = Bis(rest, QLatin1Char('F'));
                FesteZeit(aus, rec->FlOUT);
                SplitToken(rest, QLatin1Char(':'));
                rest = rest.trimmed();
                FesteZeit(SplitToken(rest, QLatin1Char(' ')), rec->FlIN);
                if (!aus.isEmpty())
                    rec->neu = true;
            } else if (zeile.contains(QLatin1String("LANDING"))) {
                QString rest = zeile;
                SplitToken(rest, QLatin1Char(':'));
                // "LANDING: Y LOW VIS: N" gives "Y", up to the L of LOW, and "N", the first word
                // after the next colon.
                const QString ldg = Bis(rest, QLatin1Char('L'));
                if (ldg.startsWith(QLatin1Char('Y')))
                    rec->Gelandet = 1;
                else if (ldg.startsWith(QLatin1Char('N')))
                    rec->Gelandet = -1;
                SplitToken(rest, QLatin1Char(':'));
                rest = rest.trimmed();
                if (SplitToken(rest, QLatin1Char(' ')).startsWith(QLatin1Char('Y')))
                    rec->LVO = true;
            }
        }
    } catch (const EQuarnConvertError& e) {
        qCInfo(lcLLEG) << fileName << "verworfen:" << e.Message();
        rec->Reset();
    }
    return rec;
}

std::unique_ptr<TLLEG> TLLEGImport::LiesLLEG(const QStringList& zeilen, const QString& fileName)
{
    auto rec = std::make_unique<TLLEG>();
    // neu starts false here. The day comes from the LLEG line, so the file name supplies no Tag.
    rec->neu = false;
    Dateiname(*rec, fileName, false);
    try {
        for (const QString& roh : zeilen) {
            QString zeile = roh.trimmed();
            // "LLEG LH400/03 FRA" gives flight number LH400 and day 3, and a day that is no number
            // throws. The station after the day stays in the line unread, so departure comes from
            // its own line or from the file name.
            if (zeile.startsWith(QLatin1String("LLEG"))) {
                QString rest = zeile;
                SplitToken(rest, QLatin1Char(' '));
                rec->FlugNr = SplitToken(rest, QLatin1Char('/')).trimmed();
                const QString tag = SplitToken(rest, QLatin1Char(' ')).trimmed();
                bool ok = false;
                rec->Tag = tag.toInt(&ok);
                if (!ok)
                    throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein Tag").arg(tag));
                zeile = rest;
            } else if (zeile.contains(QLatin1String("REGISTRATION"))) {
                // Here the three characters from index 2 are taken whatever the profile, unlike in
                // Kennzeichen.
                rec->KZ = NachDoppelpunkt(zeile).mid(2, 3);
                zeile.clear();
            } else if (zeile.contains(QLatin1String("DEPARTURE AIRPORT"))) {
                rec->Von = NachDoppelpunkt(zeile).left(3);
                zeile.clear();
            } else if (zeile.startsWith(QLatin1String("OUT "))) {
                BlockZeiten(*rec, zeile);
            }
            if (zeile.contains(QLatin1String("F.LOG-OUT"))) {
                auto wert = [&](const char* wort) {
                    // Each value is the first word after the keyword's colon: "F.LOG-OUT: 0914
                    // F.LOG-IN: 1740" gives "0914" and "1740".
                    QString rest = StrAfter(QStringLiteral(":"), StrAfter(QString::fromLatin1(wort), zeile)).trimmed();
                    return SplitToken(rest, QLatin1Char(' '));
                };
                FesteZeit(wert("F.LOG-OUT"), rec->FlOUT);
                FesteZeit(wert("F.LOG-IN"), rec->FlIN);
                const QString ldg = NachDoppelpunkt(StrAfter(QStringLiteral("LDG BY PIC"), zeile));
                // "LDG BY PIC: Y" sets PIC and "N" sets FO. An LVO value sets LVO both ways,
                // unlike in the other layouts.
                if (!ldg.isEmpty()) {
                    rec->neu = true;
                    if (ldg.startsWith(QLatin1Char('Y')))
                        rec->Landby = TLandby::PIC;
                    else if (ldg.startsWith(QLatin1Char('N')))
                        rec->Landby = TLandby::FO;
                }
                const QString lvo = NachDoppelpunkt(StrAfter(QStringLiteral("LVO"), zeile));
                if (!lvo.isEmpty())
                    rec->LVO = lvo.startsWith(QLatin1Char('Y'));
                // The record counts as new whenever this line is present, whatever its landing
                // value.
                rec->neu = true;
            }
        }
    } catch (const EQuarnConvertError& e) {
        qCInfo(lcLLEG) << fileName << "verworfen:" << e.Message();
        rec->Reset();
    }
    return rec;
}

std::unique_ptr<TLLEG> TLLEGImport::LiesJson(const QString& text)
{
    const auto doc = APILLEG::TAPILLEGClass::FromJsonString(text);
    auto rec = std::make_unique<TLLEG>();
    // An empty document returns the record just as it was created.
    if (doc->Leer)
        return rec;
    rec->FlugNr = NormalizeFlightNumber(doc->flightDesignator);
    rec->Von = doc->departureAirport;
    if (!doc->flightDate.isEmpty()) {
        // Datum and Tag come from the UTC day of flightDate. Without a flightDate they stay as
        // created.
        rec->Datum = DateOf(IsoZeitUTC(doc->flightDate));
        rec->Tag = DayOfTheMonth(rec->Datum);
    }
    rec->KZ = doc->tailsign;
    // Any value that contains "true", in any case, counts. landingPerformed can set Gelandet to 1
    // but never to -1.
    rec->LVO = doc->lowVisibilityApproach.contains(QLatin1String("true"), Qt::CaseInsensitive);
    if (doc->landingPerformed.contains(QLatin1String("true"), Qt::CaseInsensitive))
        rec->Gelandet = 1;
    // The flight log's times are the crew's own and win over the aircraft's.
    const auto& ev = doc->events;
    rec->FlOUT = TimeOf(IsoZeitUTC(ev.flightLog.out.isEmpty() ? ev.aircraft.out : ev.flightLog.out));
    rec->FlIN = TimeOf(IsoZeitUTC(ev.flightLog.in.isEmpty() ? ev.aircraft.in : ev.flightLog.in));
    return rec;
}

std::unique_ptr<TLLEG> TLLEGImport::Lies(const QString& fileName, QStringList* hinweise)
{
    // The suffix marks JSON in any case, ".JSON" included. The text layouts are told apart by the
    // start of the first trimmed line, and anything else goes to the keyword reader, the only
    // reader that reports hints.
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("json"))
        return LiesJson(LoadJsonText(fileName));
    const QStringList zeilen = Zeilen(fileName);
    const QString erste = zeilen.isEmpty() ? QString() : zeilen.first().trimmed();
    if (erste.startsWith(QLatin1String("LLEG")))
        return LiesLLEG(zeilen, fileName);
    if (erste.startsWith(QLatin1String("DATALINK")))
        return LiesDatalink(zeilen, fileName);
    return LiesSchluesselwoerter(zeilen, fileName, hinweise);
}

TImportErgebnis ImportLLEGFile(const QString& fileName)
{
    TImportErgebnis e;
    e.Titel = QStringLiteral("LLEG Einlesen");
    const QString name = QFileInfo(fileName).fileName();
    QStringList hinweise;
    // The reason comes before the values that could not be read.
    auto ergebnis = [&](const QString& grund) {
        if (!grund.isEmpty())
            e.Melde(grund);
        for (const QString& h : hinweise)
            e.Melde(name + QStringLiteral(", ") + h);
        // Each hint is prefixed with the file name. The lambda returns the result by value, so
        // every exit carries the hints collected up to that point.
        return e;
    };
    std::unique_ptr<TLLEG> rec;
    try {
        // An unreadable file throws into the same handler as a reading failure, so both become one
        // message that names the file.
        if (!QFileInfo(fileName).isReadable())
            throw EQuarnException(QStringLiteral("Die Datei kann nicht gelesen werden."));
        rec = TLLEGImport::Lies(fileName, &hinweise);
    } catch (const EQuarnException& ex) {
        return ergebnis(name + QStringLiteral(": ") + ex.Message());
    }
    // Block times are checked before flight number and date, so a record that lacks both gets only
    // the block-time message.
    if (rec->FlOUT < 0)
        return ergebnis(name + QStringLiteral(": keine Blockzeiten gefunden."));
    if (!rec->isOK())
        return ergebnis(name + QStringLiteral(": Flugnummer oder Datum fehlen."));
    const TLegDatenErgebnis r = TFlugbuchService::UebernimmLLEG(*rec);
    // Uebernommen follows Gespeichert before the error text is looked at.
    e.Uebernommen = r.Gespeichert ? 1 : 0;
    if (!r.Fehler.isEmpty())
        return ergebnis(name + QStringLiteral(" wurde nicht gespeichert, das Flugbuch ist unverändert.\n") + r.Fehler);
    // A leg that the logbook does not hold is named with its flight number, departure and date.
    if (!r.Gefunden)
        return ergebnis(name + QStringLiteral(": der Flug %1 ab %2 am %3 ist nicht im Flugbuch.")
                                   .arg(rec->FlugNr, rec->Von, FormatDateTime(QStringLiteral("dd.mm.yyyy"), rec->FlugDatum())));
    return ergebnis(QString());
}
