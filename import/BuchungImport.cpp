/*
 * Reads a reservation printout into booking figures and stores them in the logbook. Zeilen decodes
 * the file and splits it at every line ending. Lies finds the first header line and hands the
 * whole list to LiesBO or LiesBOP. Each of these fills a local TBuchung class by class and returns
 * its raw text with the header data and the booked total. EinlesenBuchungAmTag then uses Kopf, BOP
 * and Gebucht to decide whether to call the logbook service, and turns its answer into the import
 * result or an exception.
 */
#include "import/BuchungImport.h"

#include "core/Aktuell.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"
#include "model/Buchung.h"
#include "model/FlugbuchService.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool IstKopf(const QString& zeile, bool& bop)
{
    // End markers begin with the same prefixes as the headers, so they are excluded before the
    // prefix tests; bop is only set when a header is recognised.
    if (zeile.startsWith(QLatin1String("BOP END")) || zeile.startsWith(QLatin1String("BO END")))
        return false;
    if (zeile.startsWith(QLatin1String("BOP"))) {
        bop = true;
        return true;
    }
    if (zeile.startsWith(QLatin1String("BO "))) {
        bop = false;
        return true;
    }
    return false;
}

// Flight number, date and departure of a header "BO LH 400/15JUL/ FRAJFK".
void LiesKopf(const QString& zeile, TDateTime tag, TBuchungsdaten& d)
{
    // With "BO LH 400/15JUL/ FRAJFK" the first word is dropped and the flight number becomes
    // "LH400". "15JUL" is read as a date against tag, and Von takes "FRA", the first three letters
    // of "FRAJFK".
    QString rest = zeile;
    SplitToken(rest, QLatin1Char(' '));
    d.FlugNr = RemoveSpaces(SplitToken(rest, QLatin1Char('/'))).toUpper();
    d.Datum = StrToDatumRef(SplitToken(rest, QLatin1Char('/')).trimmed(), tag);
    rest = rest.trimmed();
    d.Von = SplitToken(rest, QLatin1Char(' ')).left(3);
    d.Kopf = true;
}

QString OhneErstesWort(const QString& zeile)
{
    QString rest = zeile;
    SplitToken(rest, QLatin1Char(' '));
    return rest;
}

TBuchungClass* BOKlasse(TBuchung& b, int i)
{
    // The index order matches BOBuchstaben: 0 first, 1 comfort, 2 premium economy, 3 economy. i
    // must lie in 0..3.
    TBuchungClass* k[] = {b.FirstClass(), b.ComfortClass(), b.PrimEcoClass(), b.EcoClass()};
    return k[i];
}

const QChar BOBuchstaben[] = {QLatin1Char('F'), QLatin1Char('C'), QLatin1Char('E'), QLatin1Char('M')};

TBuchungClass* BOPKlasse(TBuchung& b, QChar c)
{
    if (c == QLatin1Char('F'))
        return b.FirstClass();
    if (QStringLiteral("CDIJPRZ").contains(c))
        return b.ComfortClass();
    if (QStringLiteral("EGN").contains(c))
        return b.PrimEcoClass();
    if (QStringLiteral("BHKLMQSTUVWXY").contains(c))
        return b.EcoClass();
    // A letter outside the lists gives nullptr. LiesBOP then ignores that line and the
    // continuation lines after it, until a known letter appears.
    return nullptr;
}

int Summe(const TBuchung& b)
{
    return b.FirstClass()->Booked() + b.ComfortClass()->Booked() + b.PrimEcoClass()->Booked() + b.EcoClass()->Booked();
}

QStringList Zeilen(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EQuarnException(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QFileInfo(fileName).fileName()));
    // CRLF is listed first, so a Windows line end splits once and leaves no extra empty line.
    static const QRegularExpression zeilenende(QStringLiteral("\r\n|\n|\r"));
    return TextCodec::Decode(f.readAll()).split(zeilenende);
}

}   // namespace

int TBuchungImport::BookingNumber(const QString& text)
{
    QString t = text.trimmed();
    // Leading zeros are stripped, so "007" reads 7 and "000" becomes empty and gives 0. Text that
    // toInt rejects, such as "PER", also gives 0.
    while (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 0;
}

TBuchungsdaten TBuchungImport::LiesBO(const QStringList& zeilen, TDateTime tag)
{
    TBuchungsdaten d;
    TBuchung b;
    int gebucht[4] = {0, 0, 0, 0};
    for (int i = 0; i < zeilen.size(); ++i) {
        QString zeile = zeilen.at(i).trimmed();
        bool bop = false;
        if (IstKopf(zeile, bop) && !bop) {
            LiesKopf(zeile, tag, d);
            // The seats line is the second line after the header. zeile now holds it, so the T/B
            // test below also sees it, and the loop resumes after it.
            i += 2;
            if (i >= zeilen.size())
                break;
            zeile = zeilen.at(i).trimmed();
            QString rest = OhneErstesWort(zeile);
            for (int k = 0; k < 4; ++k) {
                // Take "8F(8) 30C(30) 0E(0) 200M(200)". The text before the first "F" gives 8.
                // Splitting at ")" leaves " 30C(30) ...", and BookingNumber trims " 30" to 30. A
                // missing letter leaves that class untouched.
                const qsizetype p = rest.indexOf(BOBuchstaben[k]);
                if (p < 0)
                    continue;
                BOKlasse(b, k)->SetTotal(BookingNumber(rest.left(p)));
                rest = rest.mid(p + 1);
                SplitToken(rest, QLatin1Char(')'));
            }
        }
        if (zeile.startsWith(QLatin1String("T/B"))) {
            QString rest = OhneErstesWort(zeile);
            for (int k = 0; k < 4; ++k) {
                const qsizetype p = rest.indexOf(BOBuchstaben[k]);
                if (p < 0)
                    continue;
                // Booked counts accumulate over every T/B line in the file. All four classes are
                // rewritten each time, so the final values are the sums over all lines.
                gebucht[k] += BookingNumber(rest.left(p));
                rest = rest.mid(p + 1);
            }
            for (int k = 0; k < 4; ++k)
                BOKlasse(b, k)->SetBooked(gebucht[k]);
        }
    }
    d.Gebucht = Summe(b);
    d.RawData = b.RawData();
    return d;
}

TBuchungsdaten TBuchungImport::LiesBOP(const QStringList& zeilen, TDateTime tag)
{
    TBuchungsdaten d;
    d.BOP = true;
    TBuchung b;
    bool offen = false;
    TBuchungClass* klasse = nullptr;
    for (int i = 0; i < zeilen.size(); ++i) {
        const QString zeile = zeilen.at(i).trimmed();
        bool bop = false;
        // A BOP header closes any open class block, so class lines of the previous flight cannot
        // run on into this one.
        if (IstKopf(zeile, bop) && bop) {
            LiesKopf(zeile, tag, d);
            offen = false;
            continue;
        }
        if (offen && !zeile.isEmpty()) {
            QStringList worte = zeile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString erstes = worte.takeFirst();
            // Take "F X 4 0 4": "F" selects first class and "X" is dropped, leaving 4 0 4, so
            // booked is 4 from the first word and seats 4 from the third. A line whose first word
            // is longer than one character keeps the class of the line before it.
            if (erstes.size() == 1) {
                klasse = BOPKlasse(b, erstes.at(0));
                if (!worte.isEmpty())
                    worte.removeFirst();
            }
            if (klasse) {
                const int gebucht = BookingNumber(worte.value(0));
                const int plaetze = BookingNumber(worte.value(2));
                klasse->SetBooked(klasse->Booked() + gebucht);
                klasse->SetTotal(klasse->Total() + plaetze);
            }
        }
        // The block is opened or closed only after the line has been handled, so the BKD line
        // itself is never read as figures. An empty line ends the block.
        if (zeile.isEmpty())
            offen = false;
        else if (zeile.startsWith(QLatin1String("BKD")))
            offen = true;
        // The line following a TTL PER LEG line is skipped entirely.
        if (zeile.contains(QLatin1String("TTL PER LEG")))
            ++i;
    }
    d.Gebucht = Summe(b);
    d.RawData = b.RawData();
    return d;
}

TBuchungsdaten TBuchungImport::Lies(const QStringList& zeilen, TDateTime tag)
{
    for (const QString& z : zeilen) {
        bool bop = false;
        if (IstKopf(z.trimmed(), bop))
            return bop ? LiesBOP(zeilen, tag) : LiesBO(zeilen, tag);
    }
    return {};
}

TImportErgebnis EinlesenBuchungAmTag(const QString& fileName, TDateTime tag)
{
    TImportErgebnis r;
    r.Titel = QStringLiteral("Buchung einlesen");
    const QString name = QFileInfo(fileName).fileName();
    const TBuchungsdaten d = TBuchungImport::Lies(Zeilen(fileName), tag);
    bool uebernommen = false;
    // A BO printout with nothing booked is not stored, whereas a BOP one is stored even at zero.
    if (d.Kopf && (d.BOP || d.Gebucht > 0)) {
        const TLegDatenErgebnis e = TFlugbuchService::SpeichereBuchung(d.FlugNr, d.Von, d.Datum, d.RawData);
        if (!e.Fehler.isEmpty())
            throw EQuarnException(name + QStringLiteral(" wurde nicht gespeichert, das Flugbuch ist unverändert.\n") + e.Fehler);
        // For BOP, success depends on whether the service found the leg. For BO, the figures count
        // as taken over once the store raises no error.
        uebernommen = d.BOP ? e.Gefunden : true;
    }
    if (uebernommen)
        r.Uebernommen = 1;
    else
        r.Melde(name + QStringLiteral(": keine Buchungszahlen übernommen."));
    return r;
}

TImportErgebnis EinlesenBuchung(const QString& fileName)
{
    return EinlesenBuchungAmTag(fileName, Aktuell().AktDay());
}
