/*
 * Turns the logbooks of other programs into logbook legs and stores them in one call. An Access
 * file is listed with mdb-tables, and FremdLayout picks layout A or B from the table names.
 * mdb-export's text then becomes a TFremdTabelle, while a ";"-separated text file is split by
 * ExcelZeilen. FluegeLayoutA, FluegeLayoutB and FluegeExcel convert every row with FremdDatum and
 * FremdZeit and finish it in one TNummerierung, whose leg counter runs across the rows of one
 * call. UebernimmFremdFluege hands all legs to TFlugbuchService, and the Lies... functions turn an
 * EQuarnException into a message in TImportErgebnis, so the first bad row stops the import before
 * anything is stored.
 */
#include "import/FremdFlugbuch.h"

#include "core/Airport.h"
#include "core/EinsatzTyp.h"
#include "core/GanzerTag.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"
#include "import/TextDatei.h"
#include "model/Flugbuchitem.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace {

const QString TitelDB = QStringLiteral("Import Flugbuch");
const QString TitelExcel = QStringLiteral("Import Exceldatei");

// The message used whenever nothing was stored: the file name, then the reason on its own line.
QString Fehlertext(const QString& name, const QString& fehler)
{
    return QStringLiteral("Aus %1 wurde nichts übernommen, das Flugbuch ist unverändert.\n%2").arg(name, fehler);
}

// Trims and upper-cases before comparing, so " wahr " and "y" count as true; any other text, the
// empty one included, is false.
bool Wahr(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("TRUE") || t == QLatin1String("Y")
        || t == QLatin1String("J") || t == QLatin1String("WAHR");
}

// mdb-export writes whole numbers of floating-point columns as "1.000000".
int Ganzzahl(const QString& text)
{
    const QString t = text.trimmed();
    // An empty cell is 0, not an error.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // A decimal comma is read as a point, so "2,5" parses; std::lround rounds halves away from
    // zero, "2,5" giving 3 and "1.000000" giving 1.
    const double n = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Text that is no number, or whose size exceeds one million, is refused with the cell's text
    // as it was given; the bound also keeps the int conversion below in range.
    if (!ok || std::abs(n) > 1e6)
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist keine Zahl").arg(text));
    return int(std::lround(n));
}

// The steps every layout shares once its columns are read: the profile of
// the day, whole days, leg numbers per UTC day, the type up to "-".
class TNummerierung {
public:
    // Called once per leg after its columns are set. A free day of the type first becomes a whole
    // day on its UTC start date, so the day compared below is the adjusted one. The counter
    // numbers legs within a run of equal UTC start days: 15.06., 15.06., 15.06., 16.06. gives 1,
    // 2, 3, 1. A day that returns after another day starts again at 1, since only the previous
    // leg's day is remembered.
    void Abschliessen(TFlugbuchitem& f)
    {
        TBasetimeObject* plan = f.Plan();
        if (IsFreierTag(f.Typ, plan->Diff())) {
            plan->SetGanzerTag(plan->UTCStartdatum());
        }
        f.Leg = ++m_zaehler;
        const TDateTime tag = plan->UTCStartdatum();
        if (m_tag < 0) {
            m_tag = tag;
        } else if (tag != m_tag) {
            f.Leg = 1;
            m_tag = tag;
            m_zaehler = 1;
        }
        // A free day in local time gets leg 0, but the counter has already advanced, so the next
        // leg of that day gets the number after it.
        if (IsFreierTagLT(f.Typ, plan->UTCStart(), plan->UTCEnde()))
            f.Leg = 0;
        // Actual start and end are copied from the plan, so both hold the times read from the row.
        f.Ist()->SetUTCStart(plan->UTCStart());
        f.Ist()->SetUTCEnde(plan->UTCEnde());
        // Muster keeps only the part before the first "-".
        QString muster = f.Muster;
        f.Muster = SplitToken(muster, QLatin1Char('-'));
    }

private:
    // The number of the last leg counted on m_tag.
    int m_zaehler = 0;
    // -1 means no leg seen yet; the first leg only records its day.
    TDateTime m_tag = -1;
};

// Rethrows a row's error as EQuarnConvertError with the row number and an optional suffix, e.g.
// "Zeile 3 (FlugBuchID 17): ..."; callers pass one-based numbers.
void Zeilenfehler(int nr, const QString& was, const EQuarnException& e)
{
    throw EQuarnConvertError(QStringLiteral("Zeile %1%2: %3").arg(nr).arg(was, e.Message()));
}

}   // namespace

// ---------------------------------------------------------------- tables and cells

QString TFremdTabelle::Wert(const QStringList& zeile, const QString& spalte) const
{
    // The column is found by exact name; a missing column and a row shorter than the headings both
    // give an empty string, so absent cells read as empty instead of failing.
    const qsizetype i = Spalten.indexOf(spalte);
    return i < 0 ? QString() : zeile.value(i);
}

TFremdLayout FremdLayout(const QStringList& tabellen)
{
    // LOG is tested first, so a file holding both tables is read as layout B.
    if (tabellen.contains(QStringLiteral("LOG")))
        return TFremdLayout::B;
    if (tabellen.contains(QStringLiteral("tbl_FlugBuch")))
        return TFremdLayout::A;
    return TFremdLayout::Keines;
}

TFremdTabelle FremdTabelleAusCsv(const QString& text)
{
    TFremdTabelle t;
    QList<QStringList> rows = TTextDatei::Tabelle(text, QLatin1Char(','));
    // Empty text gives a table without headings or rows; otherwise the first row becomes the
    // headings.
    if (rows.isEmpty())
        return t;
    t.Spalten = rows.takeFirst();
    t.Zeilen = rows;
    return t;
}

TDateTime FremdDatum(const QString& text)
{
    // ISO form first, "2024-06-15" with an optional time part after a blank or T that is ignored;
    // then the German form "15.06.2024" or "15.06.24", again ignoring anything after a blank.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"));
    static const QRegularExpression deutsch(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2,4})(?: .*)?$"));
    const QString t = text.trimmed();
    TDateTime d = 0;
    QRegularExpressionMatch m = iso.match(t);
    // TryEncodeDate rejects impossible dates such as 2024-02-31, which then fall through to the
    // German form and the error.
    if (m.hasMatch() && TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), d))
        return d;
    m = deutsch.match(t);
    if (m.hasMatch()) {
        int jahr = m.captured(3).toInt();
        // Two-digit years below 40 lie in the 2000s, the others in the 1900s: "24" gives 2024,
        // "85" gives 1985.
        if (m.captured(3).size() == 2)
            jahr += jahr < 40 ? 2000 : 1900;
        if (TryEncodeDate(jahr, m.captured(2).toInt(), m.captured(1).toInt(), d))
            return d;
    }
    throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein gültiges Datum").arg(text));
}

TDateTime FremdZeit(const QString& text)
{
    // An optional ISO or German date before the time is accepted and dropped, so mdb-export's
    // "1899-12-30 08:05:00" gives 08:05:00; seconds are optional.
    static const QRegularExpression form(QStringLiteral("^(?:\\d{4}-\\d{1,2}-\\d{1,2}[ T]|\\d{1,2}\\.\\d{1,2}\\.\\d{2,4} )?"
                                                        "(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = form.match(t);
    TDateTime z = 0;
    // Only the time of day is returned; TryEncodeTime checks the hour and minute ranges, so
    // "25:00" fails here.
    if (m.hasMatch() && TryEncodeTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), 0, z))
        return z;
    // Four digits without a colon, such as "0800", are read by TTextDatei::Uhrzeit.
    if (QRegularExpression(QStringLiteral("^\\d{4}$")).match(t).hasMatch())
        return TTextDatei::Uhrzeit(t);
    throw EQuarnConvertError(QStringLiteral("\"%1\" ist keine gültige Uhrzeit").arg(text));
}

// ---------------------------------------------------------------- layout A

std::vector<TFremdFlug> FluegeLayoutA(const TFremdTabelle& fb, const TFremdTabelle& crew)
{
    // Crew row indices grouped by FlugBuchID in table order, so each leg finds its members without
    // a search of the crew table.
    QHash<QString, QList<int>> crewZeilen;
    for (int i = 0; i < crew.Zeilen.size(); ++i)
        crewZeilen[crew.Wert(crew.Zeilen.at(i), QStringLiteral("FlugBuchID"))] << i;

    std::vector<TFremdFlug> result;
    TNummerierung nummern;
    TProfilStatusScope profil;
    for (int nr = 0; nr < fb.Zeilen.size(); ++nr) {
        const QStringList& z = fb.Zeilen.at(nr);
        auto w = [&](const char* spalte) { return fb.Wert(z, QString::fromLatin1(spalte)); };
        try {
            // The item is owned by a unique_ptr until it is moved into the result, so a row that
            // throws leaves nothing behind.
            auto f = std::make_unique<TFlugbuchitem>();
            f->Typ = etEinsatz;
            const QString fkt = w("Fkt");
            const QString flugnr = w("FlugNr");
            const TDateTime datum = FremdDatum(w("Datum"));
            f->SchichtDatum = datum;
            f->Plan()->SetUTCStartdatum(datum);
            f->Plan()->SetUTCStartzeit(FremdZeit(w("Zeit von")));
            f->Plan()->SetUTCEndzeit(FremdZeit(w("Zeit bis")));
            f->SetFlugNr(flugnr);
            f->KZ = w("Registration");
            f->Muster = w("Type");
            f->LVO = Wahr(w("LVO"));
            f->Gelandet = Ganzzahl(w("Ldgs"));
            f->Von = w("Ort von");
            f->Nach = w("Ort bis");
            // PIC minutes from the time-of-day fraction: 01:30 is 0.0625 of a day, and times 1440
            // gives 90. An empty cell leaves PIC as it is.
            if (!w("PIC-SF").trimmed().isEmpty())
                f->PIC = int(std::lround(TimeOf(FremdZeit(w("PIC-SF"))) * DateTimeConst::MinsPerDay));
            f->Bemerkung = w("Bemerkung");
            SetProfilDatum(f->Plan()->UTCStartdatum());

            // The rules run in this order and later ones win: Fkt "U" with FlugNr "OFF" gives Off,
            // and any simulator test overrides leave, sick and duty types. Fkt "DH" only sets the
            // deadhead flag and keeps the type.
            if (fkt == QLatin1String("U")) f->Typ = etUrlaub;
            if (fkt == QLatin1String("K")) f->Typ = etKrank;
            if (fkt == QLatin1String("LH")) f->Typ = etDienstlich;
            if (flugnr == QLatin1String("OFF")) f->Typ = etOff;
            if (flugnr == QLatin1String("==")) f->Typ = etOrtstag;
            if (fkt == QLatin1String("==")) f->Typ = etOrtstag;
            if (flugnr.contains(QLatin1String("SIM"))) f->Typ = etSimulator;
            if (fkt == QLatin1String("DH")) f->DH = true;
            if (fkt == QLatin1String("SIM")) f->Typ = etSimulator;
            if (flugnr == QLatin1String("SIM")) f->Typ = etSimulator;

            // Numbering runs after the type is set, since the whole-day and leg-0 tests depend on
            // the type.
            nummern.Abschliessen(*f);
            TFremdFlug flug;
            // An empty list means no crew rows for this FlugBuchID; only legs with crew get
            // MitCrew and the aircraft from AktMuster().
            const QList<int> mitglieder = crewZeilen.value(w("FlugBuchID"));
            if (!mitglieder.isEmpty()) {
                f->AC = AktMuster();
                flug.MitCrew = true;
                for (int i : mitglieder) {
                    const QStringList& c = crew.Zeilen.at(i);
                    TCrewEintrag e;
                    e.PkNr = crew.Wert(c, QStringLiteral("Pk"));
                    e.Fkt = crew.Wert(c, QStringLiteral("Fkt"));
                    QString name = crew.Wert(c, QStringLiteral("Name"));
                    // The name is split at its first comma: the part before it becomes the
                    // surname, the rest the first name.
                    e.Name = SplitToken(name, QLatin1Char(','));
                    e.VorName = name;
                    flug.Crew.push_back(e);
                }
            }
            flug.Flug = std::move(f);
            result.push_back(std::move(flug));
        } catch (const EQuarnException& e) {
            // The first bad row ends the whole conversion; its number counts from 1 after the
            // heading, and its FlugBuchID is added.
            Zeilenfehler(nr + 1, QStringLiteral(" (FlugBuchID %1)").arg(w("FlugBuchID")), e);
        }
    }
    return result;
}

// ---------------------------------------------------------------- layout B

std::vector<TFremdFlug> FluegeLayoutB(const TFremdTabelle& log)
{
    std::vector<TFremdFlug> result;
    TNummerierung nummern;
    TProfilStatusScope profil;
    for (int nr = 0; nr < log.Zeilen.size(); ++nr) {
        const QStringList& z = log.Zeilen.at(nr);
        auto w = [&](const char* spalte) { return log.Wert(z, QString::fromLatin1(spalte)); };
        try {
            auto f = std::make_unique<TFlugbuchitem>();
            const QString typ = w("TYP");
            const QString flugnr = w("FLT");
            const TDateTime datum = FremdDatum(w("DAT"));
            f->SchichtDatum = datum;
            f->Plan()->SetUTCStartdatum(datum);
            f->Plan()->SetUTCStartzeit(FremdZeit(w("ATD")));
            f->Plan()->SetUTCEndzeit(FremdZeit(w("ATA")));
            f->SetFlugNr(flugnr);
            f->KZ = w("REG");
            // Any true value of LDG sets one landing; otherwise Gelandet keeps its default.
            if (Wahr(w("LDG")))
                f->Gelandet = 1;
            f->Von = w("DEP");
            f->Nach = w("ARR");
            f->Bemerkung = w("INF");
            SetProfilDatum(f->Plan()->UTCStartdatum());

            // Type rules in order: FLT containing "SIM" gives simulator, and TYP "HO" (leave) and
            // "DT" (duty) override it; TYP "DH" only sets the flag. A simulator with TYP "CS" or
            // "CL" becomes training, so FLT "SIM2" with TYP "CS" gives training.
            f->Typ = etEinsatz;
            if (flugnr.contains(QLatin1String("SIM"))) f->Typ = etSimulator;
            if (typ == QLatin1String("HO")) f->Typ = etUrlaub;
            if (typ == QLatin1String("DT")) f->Typ = etDienstlich;
            if (typ == QLatin1String("DH")) f->DH = true;
            if (f->Typ == etSimulator && (typ == QLatin1String("CS") || typ == QLatin1String("CL")))
                f->Typ = etAusbildung;
            // The low-visibility flag comes from the remark: "CAT II" or any "LVO" sets it.
            f->LVO = f->Bemerkung.contains(QLatin1String("CAT")) || f->Bemerkung.contains(QLatin1String("LVO"));

            nummern.Abschliessen(*f);
            // Layout B has no crew table, so MitCrew stays false.
            TFremdFlug flug;
            flug.Flug = std::move(f);
            result.push_back(std::move(flug));
        } catch (const EQuarnException& e) {
            Zeilenfehler(nr + 1, QString(), e);
        }
    }
    return result;
}

// ---------------------------------------------------------------- spreadsheet

QString NormiereFlughafen(const QString& code)
{
    // A blank code is returned as it is, without a look-up.
    if (code.trimmed().isEmpty())
        return code;
    const TAirport* a = TAirport::GetAirport(code);
    // A known airport gives its IATA code, "EDDF" giving "FRA"; when the entry has no IATA code,
    // the given text is kept.
    return a->IATA.isEmpty() ? code : a->IATA;
}

std::vector<TFremdFlug> FluegeExcel(const QList<QStringList>& zeilen,
                                    const std::function<QString(const QString&)>& normiere)
{
    std::vector<TFremdFlug> result;
    TNummerierung nummern;
    TProfilStatusScope profil;
    // A logbook names few stations thousands of times.
    QHash<QString, QString> stationen;
    // normiere runs once per distinct code; later rows read the cached result.
    auto station = [&](const QString& code) {
        auto it = stationen.constFind(code);
        if (it == stationen.constEnd())
            it = stationen.insert(code, normiere(code));
        return it.value();
    };
    // Row 0 is the heading row and is skipped.
    for (int nr = 1; nr < zeilen.size(); ++nr) {
        const QStringList& z = zeilen.at(nr);
        // Column numbers are 1-based as in the file; a missing cell reads as empty, and every cell
        // is trimmed.
        auto w = [&](int spalte) { return z.value(spalte - 1).trimmed(); };
        // Rows without a day, or with "0" there, are skipped without error.
        if (w(1).isEmpty() || w(1) == QLatin1String("0"))
            continue;
        try {
            auto f = std::make_unique<TFlugbuchitem>();
            f->Typ = etEinsatz;
            const TDateTime datum = FremdDatum(w(1));
            f->SchichtDatum = datum;
            f->Plan()->SetUTCStartdatum(datum);
            f->Von = w(3);
            f->Nach = w(6);
            f->Plan()->SetUTCStartzeit(FremdZeit(w(4)));
            f->Plan()->SetUTCEndzeit(FremdZeit(w(5)));
            if (w(8) == QLatin1String("x"))
                f->Gelandet = 1;
            f->SetFlugNr(w(2));
            f->KZ = w(7);
            // The remark is column 11, read untrimmed, unlike the other cells.
            f->Bemerkung = z.value(10);
            const QString cp = w(9);
            const QString fo = w(10);
            // The captain is prefixed first and the first officer after, so the officer ends up in
            // front: "SFO/FO: BAUER<sep>CP: MEIER<sep>ok". "N/A" is skipped only for the captain.
            if (!cp.isEmpty() && cp != QLatin1String("N/A"))
                f->Bemerkung = QStringLiteral("CP: ") + cp + BemerkungTrenner + f->Bemerkung;
            if (!fo.isEmpty())
                f->Bemerkung = QStringLiteral("SFO/FO: ") + fo + BemerkungTrenner + f->Bemerkung;
            SetProfilDatum(f->Plan()->UTCStartdatum());
            f->Von = station(f->Von);
            f->Nach = station(f->Nach);
            if (w(2) == QLatin1String("SIM"))
                f->Typ = etSimulator;
            nummern.Abschliessen(*f);
            // Blanks are removed from the registration after numbering: "D-AI BC" becomes
            // "D-AIBC".
            f->KZ = RemoveSpaces(f->KZ);
            TFremdFlug flug;
            flug.Flug = std::move(f);
            result.push_back(std::move(flug));
        } catch (const EQuarnException& e) {
            // The number given counts the heading as row 1, so the first data row is reported as
            // row 2.
            Zeilenfehler(nr + 1, QString(), e);
        }
    }
    return result;
}

// ---------------------------------------------------------------- mdbtools

namespace {

QString Mdb(const QString& programm, const QStringList& argumente)
{
    // The program gets its arguments as a list, with no shell in between; a failure to start is
    // reported as mdbtools not being installed.
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForStarted())
        throw EQuarnException(QStringLiteral("Das Programm %1 (mdbtools) ist nicht installiert.").arg(programm));
    // Waits with no time limit.
    p.waitForFinished(-1);
    // A crash or a non-zero exit code gives an error carrying the program's standard error;
    // otherwise standard output is read as UTF-8.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw EQuarnException(QStringLiteral("Die Datenbank konnte nicht gelesen werden: %1")
                                  .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}   // namespace

QStringList MdbTabellen(const QString& fileName)
{
    // A missing file is reported by its own name before mdb-tables runs.
    if (!QFileInfo::exists(fileName))
        throw EQuarnException(QStringLiteral("Die Datei %1 gibt es nicht.").arg(QFileInfo(fileName).fileName()));
    // "-1" lists one table per line; empty lines are dropped.
    return Mdb(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), fileName}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TFremdTabelle MdbTabelle(const QString& fileName, const QString& tabelle)
{
    // Dates and date-times are requested in the ISO forms that FremdDatum and FremdZeit try first.
    return FremdTabelleAusCsv(Mdb(QStringLiteral("mdb-export"),
                                  {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d"), QStringLiteral("-T"),
                                   QStringLiteral("%Y-%m-%d %H:%M:%S"), fileName, tabelle}));
}

// ---------------------------------------------------------------- the take-overs

TFremdErgebnis UebernimmFremdFluege(const std::vector<TFremdFlug>& fluege)
{
    TFremdErgebnis r;
    std::vector<TDienstplanEintrag> eintraege;
    eintraege.reserve(fluege.size());
    // The entries point into fluege, which keeps ownership and must stay alive until
    // SpeichereFluege returns.
    for (const TFremdFlug& f : fluege)
        eintraege.push_back({f.Flug.get(), f.MitCrew, f.Crew});
    const TSchreibErgebnis e = TFlugbuchService::SpeichereFluege(eintraege);
    // On a failed save nothing else runs, and Gespeichert stays false.
    if (!e.Gespeichert) {
        r.Fehler = e.Fehler;
        return r;
    }
    r.Gespeichert = true;
    // Anzahl counts every leg handed in.
    r.Anzahl = int(fluege.size());
    // The type check and rebuild run only after a save; their failure is reported in Fehler while
    // Gespeichert stays true, so callers that test only Gespeichert still report success.
    try {
        TFlugbuchService::PruefeMuster(true);
        TFlugbuchService::Neuaufbau(false);
    } catch (const std::exception& ex) {
        // Stored; the rebuild's day stays noted for the next one.
        r.Fehler = QString::fromUtf8(ex.what());
    }
    return r;
}

bool LiesExterneDatenbank(const QString& fileName, TImportErgebnis& aErgebnis)
{
    aErgebnis.Titel = TitelDB;
    const QString name = QFileInfo(fileName).fileName();
    try {
        // Paradox tables (".DB") are no Access file.
        if (QFileInfo(fileName).suffix().toUpper() == QLatin1String("DB")) {
            // A .DB file ends with "Import beendet" and false, without running mdbtools.
            aErgebnis.Melde(QStringLiteral("Import beendet"));
            return false;
        }
        std::vector<TFremdFlug> fluege;
        switch (FremdLayout(MdbTabellen(fileName))) {
        case TFremdLayout::A:
            fluege = FluegeLayoutA(MdbTabelle(fileName, QStringLiteral("tbl_FlugBuch")),
                                   MdbTabelle(fileName, QStringLiteral("tbl_CrewList")));
            break;
        case TFremdLayout::B:
            fluege = FluegeLayoutB(MdbTabelle(fileName, QStringLiteral("LOG")));
            break;
        case TFremdLayout::Keines:
            aErgebnis.Melde(Fehlertext(name, QStringLiteral("Die Datenbank hat keine bekannte Flugbuch-Tabelle.")));
            return false;
        }
        // Only a complete vector reaches storing; a conversion error has already left through the
        // catch below.
        const TFremdErgebnis r = UebernimmFremdFluege(fluege);
        if (!r.Gespeichert) {
            aErgebnis.Melde(Fehlertext(name, r.Fehler));
            return false;
        }
        aErgebnis.Melde(QStringLiteral("Import beendet"));
        return true;
    } catch (const EQuarnException& e) {
        aErgebnis.Melde(Fehlertext(name, e.Message()));
        return false;
    }
}

bool ImportExterneDatenbank(const QString& fileName)
{
    TImportErgebnis ergebnis;
    const bool ok = LiesExterneDatenbank(fileName, ergebnis);
    ZeigeMeldungen(ergebnis);
    return ok;
}

namespace {

QList<QStringList> ExcelZeilen(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EQuarnException(QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(QFileInfo(fileName).fileName()));
    const QByteArray bytes = f.readAll();
    // A NUL byte marks a binary file, such as a workbook that was not saved as text; such a file
    // is refused before decoding.
    if (bytes.contains('\0'))
        throw EQuarnException(QStringLiteral("Die Datei %1 ist keine Textdatei mit \";\" zwischen den Spalten.")
                                  .arg(QFileInfo(fileName).fileName()));
    QString text = TextCodec::Decode(bytes);
    // A leading byte order mark is dropped so that it does not stick to the first heading.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return TTextDatei::Tabelle(text, QLatin1Char(';'));
}

}   // namespace

QStringList ExcelUeberschriften(const QString& fileName)
{
    QStringList result;
    // Any read error gives an empty list instead of an exception.
    try {
        const QList<QStringList> zeilen = ExcelZeilen(fileName);
        // Blank headings are left out, so the positions in the result need not match column
        // positions.
        if (!zeilen.isEmpty())
            for (const QString& s : zeilen.first())
                if (!s.trimmed().isEmpty())
                    result << s.trimmed();
    } catch (const EQuarnException&) {
    }
    return result;
}

bool LiesExceldatei(const QString& fileName, TImportErgebnis& aErgebnis)
{
    aErgebnis.Titel = TitelExcel;
    const QString name = QFileInfo(fileName).fileName();
    try {
        const std::vector<TFremdFlug> fluege = FluegeExcel(ExcelZeilen(fileName), NormiereFlughafen);
        const TFremdErgebnis r = UebernimmFremdFluege(fluege);
        if (!r.Gespeichert) {
            aErgebnis.Melde(Fehlertext(name, r.Fehler));
            return false;
        }
        // Uebernommen is set only here; the message uses "Eintrag" for exactly one leg and
        // "Einträge" otherwise, 0 included.
        aErgebnis.Uebernommen = r.Anzahl;
        aErgebnis.Melde(QStringLiteral("Import beendet: %1 %2 übernommen.")
                            .arg(r.Anzahl)
                            .arg(r.Anzahl == 1 ? QStringLiteral("Eintrag") : QStringLiteral("Einträge")));
        return true;
    } catch (const EQuarnException& e) {
        aErgebnis.Melde(Fehlertext(name, e.Message()));
        return false;
    }
}

bool ImportExceldatei(const QString& fileName)
{
    TImportErgebnis ergebnis;
    const bool ok = LiesExceldatei(fileName, ergebnis);
    ZeigeMeldungen(ergebnis);
    return ok;
}
