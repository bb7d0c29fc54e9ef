/*
 * Reads the BDFL text roster line by line into TImportEinsatzplan items and hands them to the
 * roster's save. Lies classifies each line by its first field and its count of ":" fields. Header
 * lines set the period, the personnel number and the rotation number; an information line waits
 * for the date line after it, and LiesPaar turns the pair into legs. Day-table lines go to
 * ImportEvent. The period read in the header becomes the reference for every later date, and
 * Import wraps all of this with a file size check, an entry count check and messages.
 */
#include "import/BDFL.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "import/Dienstplandatei.h"
#include "import/TextDatei.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Titel = QStringLiteral("BDFL Import");
// The width of one leg column and of its matching information column.
constexpr int Spalte = 12;

// "0800" -> "08:00"; empty stays empty.
QString MitDoppelpunkt(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(2) + QLatin1Char(':') + text.mid(2, 2);
}

// The planned period of a day-table time text on its date.
void PlanAusZeittext(TBasetimeObject& plan, const QString& zeit, TDateTime datum)
{
    // The start time comes from characters 1-4 and the end from 6-9: " 0800 1600" -> "08:00" and
    // "16:00".
    QString ab = MitDoppelpunkt(zeit.mid(1, 4).trimmed());
    QString an = MitDoppelpunkt(zeit.mid(6, 4).trimmed());
    if (ab.isEmpty() && an.isEmpty()) {
        // The whole local day, also on the days of the clock change.
        plan.SetGanzerTag(datum);
        return;
    }
    // A single missing time is filled with a fixed start or end that depends only on whether the
    // date lies in summer time.
    const bool sommer = IsSommerzeit(datum);
    if (ab.isEmpty())
        ab = sommer ? QStringLiteral("22:00") : QStringLiteral("23:00");
    if (an.isEmpty())
        an = sommer ? QStringLiteral("21:59") : QStringLiteral("22:59");
    plan.SetUTCStartdatum(datum);
    plan.SetUTCStartzeit(TTextDatei::Uhrzeit(ab));
    plan.SetUTCEndzeit(TTextDatei::Uhrzeit(an));
    plan.SetLTEnddatum(datum);
    plan.SetLTStartdatum(datum);
}

}   // namespace

TBDFL::TBDFL() = default;
TBDFL::~TBDFL() = default;

TDateTime TBDFL::Datum(const QString& text) const
{
    // Before a "BDFL" header has set the period, dates resolve against the current day.
    const TDateTime referenz = FVonBis.UTCStart() > 0 ? FVonBis.UTCStart() : Aktuell().AktDay();
    const TDateTime d = StrToDatumRef(text.trimmed(), referenz);
    // Throws instead of returning day 0; Lies turns the exception into a message naming the line.
    if (d <= 0)
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist kein Datum").arg(text.trimmed()));
    return d;
}

bool TBDFL::Lies(const QStringList& lines)
{
    FFehler.clear();
    QStringList info;   // the information line waiting for its date line
    int nr = 0;
    try {
        for (const QString& roh : lines) {
            // Beyond the entries of any roster nothing more is kept; the
            // caller refuses the file (Dienstplandatei::PruefeEintraege).
            if (FPlan.ImpFlights().size() > size_t(Dienstplandatei::GrenzeEintraege))
                break;
            // Counts every line, skipped ones too, so nr is the 1-based number of the line being
            // read, which the error message uses.
            ++nr;
            const QString line = roh.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1String("***")) || line.startsWith(QLatin1String("----")))
                continue;
            const QStringList fields = line.split(QLatin1Char(':'));
            const QString erstes = fields.first().trimmed();
            if (erstes.startsWith(QLatin1String("BDFL"))) {
                static const QRegularExpression trenner(QStringLiteral("[-\\s]+"));
                // "01.06.2024 - 30.06.2024" splits at the dash and blanks into two dates; a header
                // with fewer than two parts leaves the period unchanged.
                const QStringList teile = fields.value(1).trimmed().split(trenner, Qt::SkipEmptyParts);
                if (teile.size() >= 2) {
                    const TDateTime referenz = Aktuell().AktDay();
                    const TDateTime von = StrToDatumRef(teile.at(0), referenz);
                    const TDateTime bis = StrToDatumRef(teile.at(1), referenz);
                    if (von <= 0 || bis <= 0)
                        throw EQuarnConvertError(QStringLiteral("der Zeitraum ist nicht lesbar"));
                    FVonBis.SetUTCStart(von);
                    FVonBis.SetUTCEnde(bis + 1439 / DateTimeConst::MinsPerDay);
                }
            } else if (erstes.startsWith(QLatin1String("PK-NR"))) {
                // The third blank-separated word of the first field: "PK-NR 0 123456" -> "123456".
                FPlan.PkNr = erstes.split(QLatin1Char(' ')).value(2);
            } else if (erstes.startsWith(QLatin1String("UMLNR"))) {
                // Applies to every rotation read after it, until the next UMLNR line.
                UmlNr = fields.value(1).trimmed();
            } else if (erstes.startsWith(QLatin1String("BZW"))) {
                continue;
            } else if (fields.size() == 3) {
                // An empty first field marks the information line, and the date line after it
                // completes the pair. A date line without a pending information line is ignored.
                if (erstes.isEmpty()) {
                    info = fields;
                } else if (!info.isEmpty()) {
                    LiesPaar(info, fields);
                    info.clear();
                }
            } else if (fields.size() > 9) {
                ImportEvent(fields);
            }
        }
    } catch (const EQuarnException& e) {
        // All items read so far are dropped, so a failed file adds nothing.
        FFehler = QStringLiteral("Zeile %1 \"%2\": %3").arg(nr).arg(lines.value(nr - 1).trimmed(), e.Message());
        FPlan.ImpFlights().clear();
        return false;
    }
    return true;
}

void TBDFL::LiesPaar(const QStringList& info, const QStringList& datumZeile)
{
    const TDateTime datum = Datum(datumZeile.first());
    QString legs = datumZeile.value(2);
    QString infos = info.value(2);
    int leg = 0;
    const TImpFlug* vorher = nullptr;
    // Each leg reads 15 characters but advances only 12, so its arrival station is the next leg's
    // departure. "FRA0800 0930MUC1030 1200FRA" gives FRA 08:00-09:30 MUC, then MUC 10:30-12:00
    // FRA, and the remaining "FRA" of 3 characters ends the loop.
    while (legs.size() > 4) {
        ++leg;
        auto item = std::make_unique<TImpFlug>();
        item->umlnr = UmlNr;
        item->Typ = etEinsatz;
        item->SchichtDatum = datum;
        item->Leg = leg;
        item->sdep = legs.left(15);
        item->SInfo = infos.left(Spalte);

        item->Von = item->sdep.mid(0, 3);
        item->Nach = item->sdep.mid(12, 3);
        item->Plan()->SetUTCStart(datum + TTextDatei::Uhrzeit(item->sdep.mid(3, 4)));
        item->Plan()->SetUTCEndzeit(TTextDatei::Uhrzeit(item->sdep.mid(8, 4)));
        item->DH = item->SInfo.contains(QLatin1String("DH")) || item->SInfo.contains(QLatin1String("GT"));
        // Information starting with "SB" means airline "SB". Otherwise characters 2-3 (0-based)
        // give the code, and an empty code falls back to the current airline; the number follows
        // from characters 4-8.
        QString airline = item->SInfo.startsWith(QLatin1String("SB")) ? QStringLiteral("SB")
                                                                      : item->SInfo.mid(2, 2).trimmed();
        if (airline.isEmpty())
            airline = AktAirlineCode();
        item->SetFlugNr(airline + item->SInfo.mid(4, 5).trimmed());
        // Gets the previous leg of the pair, which is null for the first leg.
        item->KorrigiereDatum(vorher);

        // Add returns the stored item, which becomes the predecessor of the next leg.
        vorher = FPlan.Add(std::move(item));
        legs.remove(0, Spalte);
        infos.remove(0, Spalte);
    }
}

void TBDFL::ImportEvent(const QStringList& fields)
{
    const TDateTime datum = Datum(fields.value(0));
    struct TSpalten {
        int code, ort, zeit;
    };
    // Each day-table line carries two events: a code in field 2 with place 6 and time 7, and a
    // code in field 4 with place 8 and time 9. An unknown code is skipped.
    for (const TSpalten s : {TSpalten{2, 6, 7}, TSpalten{4, 8, 9}}) {
        const QString code = fields.value(s.code).trimmed();
        const int typ = CodeToEinsatzTyp(code, TInputSource::BDFL);
        if (typ == etKeiner)
            continue;
        auto item = std::make_unique<TImpFlug>();
        item->SDuty = code;
        item->Typ = typ;
        item->sab = fields.value(s.zeit).trimmed();
        item->sdep = fields.value(s.ort).trimmed();
        item->SchichtDatum = datum;
        PlanAusZeittext(*item->Plan(), fields.value(s.zeit), datum);
        // A whole day has no place among the legs of its day.
        if (IsFreiTyp(typ) || IsGanzerTagLT(item->Plan()->UTCStart(), item->Plan()->UTCEnde()))
            item->Leg = 0;
        item->SetFlugNr(code);
        FPlan.Add(std::move(item));
    }
}

bool TBDFL::Save()
{
    return FPlan.Save();
}

bool TBDFL::Import(const QString& fileName, TImportErgebnis& aErgebnis)
{
    aErgebnis.Titel = Titel;
    // A file far larger than any roster is refused before it is read.
    const QString groesse = Dienstplandatei::Pruefe(fileName, Dienstplandatei::GrenzeBDFL);
    if (!groesse.isEmpty()) {
        aErgebnis.Melde(groesse);
        return false;
    }
    const TTextDateiInhalt datei = TTextDatei::Lies(fileName);
    if (!datei.Ok) {
        aErgebnis.Melde(datei.Fehler);
        return false;
    }
    if (!Lies(datei.Zeilen)) {
        aErgebnis.Melde(QStringLiteral("Der Dienstplan %1 wurde nicht übernommen, das Flugbuch ist unverändert.\n%2")
                            .arg(QFileInfo(fileName).fileName(), FFehler));
        return false;
    }
    // Checked after reading but before anything is stored.
    const QString zuViele = Dienstplandatei::PruefeEintraege(fileName, FPlan.ImpFlights().size());
    if (!zuViele.isEmpty()) {
        aErgebnis.Melde(zuViele);
        return false;
    }
    // Speichern adds its own messages to aErgebnis.
    return FPlan.Speichern(aErgebnis);
}

bool TBDFL::Import(const QString& fileName)
{
    TImportErgebnis ergebnis;
    const bool ok = Import(fileName, ergebnis);
    ZeigeMeldungen(ergebnis);
    return ok;
}

int ImportBDFLFile(const QString& fileName)
{
    TBDFL bdfl;
    // The result of the import is not passed on.
    bdfl.Import(fileName);
    return 1;
}

TImportErgebnis LiesBDFLFile(const QString& fileName)
{
    TImportErgebnis ergebnis;
    TBDFL bdfl;
    bdfl.Import(fileName, ergebnis);
    return ergebnis;
}
