/*
 * Reads a tab-separated logbook text into TImpFlug items and stores them through the logbook
 * service. Einlesen runs Lies, Vorbereiten and Speichern in that order. Lies fills Fluege and sets
 * FExport from the first line, and Vorbereiten uses that flag to choose between renumbering legs
 * and correcting dates against the leg before. An exception while reading empties Fluege and stops
 * the import before anything is stored.
 */
#include "import/ImpTxt.h"

#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "import/TextDatei.h"
#include "model/FlugbuchService.h"

#include <QFileInfo>

namespace {

const QChar Tab = QLatin1Char('\t');

bool IstGanzerTag(const TFlugbuchitem& f)
{
    // A free type always counts as a whole day; any other entry does only when its planned span
    // covers whole local days.
    return IsFreiTyp(f.Typ) || IsGanzerTagLT(f.Plan()->UTCStart(), f.Plan()->UTCEnde());
}

}   // namespace

std::shared_ptr<IImportInterface> TImpTxt::CreateIt()
{
    return std::make_shared<TImpTxt>();
}

std::unique_ptr<TImpFlug> TImpTxt::LiesZeile(const QStringList& f) const
{
    // A line with fewer than ten fields is passed over; the remark and further texts are optional.
    if (f.size() < 10)
        return nullptr;
    auto item = std::make_unique<TImpFlug>();
    item->SDate = f.at(0);
    item->Von = f.at(1);
    item->Nach = f.at(2);
    item->sab = f.at(3);
    item->san = f.at(4);
    // Cut to seven characters and upper-cased, so "sim" becomes "SIM" and marks a simulator below.
    item->SetFlugNr(f.at(5).left(7).toUpper());
    item->KZ = f.at(6);
    item->Muster = f.at(7);
    item->Gelandet = (f.at(8) == QLatin1String("1") || f.at(9) == QLatin1String("1")) ? 1 : 0;
    item->Bemerkung = f.value(10);
    for (qsizetype i = 11; i < f.size(); ++i)
        item->SInfo += Tab + f.at(i);
    item->Typ = item->FlugNr().toUpper() == QLatin1String("SIM") ? etSimulator : etEinsatz;
    item->SchichtDatum = StrToDatum(item->SDate);
    // A date StrToDatum does not recognise gives 0 or less, and the line is dropped.
    if (item->SchichtDatum <= 0)
        return nullptr;
    TBasetimeObject* plan = item->Plan();
    // The planned start is the date plus the start time, while the end gets only its time. The
    // actual times copy the planned ones.
    plan->SetUTCStart(item->SchichtDatum + TTextDatei::Uhrzeit(item->sab));
    plan->SetUTCEndzeit(TTextDatei::Uhrzeit(item->san));
    item->Ist()->SetUTCStart(plan->UTCStart());
    item->Ist()->SetUTCEnde(plan->UTCEnde());
    return item;
}

std::unique_ptr<TImpFlug> TImpTxt::LiesExportZeile(const QStringList& f) const
{
    if (f.size() < 5)
        return nullptr;
    auto item = std::make_unique<TImpFlug>();
    item->SDate = f.at(0);
    const TDateTime tag = StrToDatum(item->SDate);
    if (tag <= 0)
        return nullptr;
    bool ok = false;
    // The type is kept as its number; text that is no whole number throws.
    item->Typ = f.at(1).toInt(&ok);
    if (!ok)
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist keine Einsatzart").arg(f.at(1)));
    item->umlnr = f.at(2);
    item->SchichtDatum = tag;
    TBasetimeObject* plan = item->Plan();
    qsizetype rest = 3;
    if (MitFlugfeldern(item->Typ)) {
        // Indices: 3 flight number, 4 departure, 5-6 planned times, 7 destination, 8 registration,
        // 9-10 actual times, 11 DH, 12 LVO, 13 landings, 14 PIC, 15 on remark.
        if (f.size() < 16)
            return nullptr;
        item->SetFlugNr(f.at(3));
        item->Von = f.at(4);
        const TDateTime ab = TTextDatei::Uhrzeit(f.at(5).left(5));
        const TDateTime an = TTextDatei::Uhrzeit(f.at(6).left(5));
        item->Nach = f.at(7);
        item->KZ = f.at(8);
        // As the row was stored: a flight under its duty day, anything else
        // under the local date of its start, one UTC day earlier in the evening.
        TDateTime startDatum = tag;
        if (item->Typ != etEinsatz && DateOf(UTCToLT(tag + ab)) > tag && !IsGanzerTagLT(tag - 1 + ab, tag + an))
            startDatum = tag - 1;
        plan->SetUTCStartdatum(startDatum);
        plan->SetUTCStartzeit(ab);
        plan->SetUTCEndzeit(an);
        const TDateTime istAb = TTextDatei::Uhrzeit(f.at(9).left(5));
        const TDateTime istAn = TTextDatei::Uhrzeit(f.at(10).left(5));
        // Actual times are set only when one of them is nonzero, both on the planned start date.
        if (istAb > 0 || istAn > 0) {
            item->Ist()->SetUTCStartdatum(plan->UTCStartdatum());
            item->Ist()->SetUTCEnddatum(plan->UTCStartdatum());
            item->Ist()->SetUTCStartzeit(istAb);
            item->Ist()->SetUTCEndzeit(istAn);
        }
        item->DH = f.at(11) == QLatin1String("DH");
        item->LVO = f.at(12) == QLatin1String("LVO");
        item->Gelandet = f.at(13).toInt();
        rest = 14;
    } else {
        // A whole-day entry: the word of its type, when it has one, stands first.
        if (f.size() > 5)
            rest = 4;
        plan->SetGanzerTag(tag);
    }
    item->PIC = f.value(rest).toInt();
    item->Bemerkung = f.mid(rest + 1).join(Tab);
    return item;
}

bool TImpTxt::Lies(const QStringList& lines)
{
    Fluege.clear();
    Fehler.clear();
    // The first line decides the layout once, and every later line is read in it.
    FExport = !lines.isEmpty() && lines.first().startsWith(QLatin1String("Datum\t"));
    int nr = 0;
    try {
        for (const QString& line : lines) {
            ++nr;
            if (nr == 1 && FExport)
                continue;
            // Headings beginning with "Date" are skipped wherever they stand. nr still counts
            // them, so row is the line in the file.
            if (line.startsWith(QLatin1String("Date")))
                continue;
            const QStringList f = line.split(Tab);
            std::unique_ptr<TImpFlug> item = FExport ? LiesExportZeile(f) : LiesZeile(f);
            if (item) {
                item->row = nr;
                Fluege.push_back(std::move(item));
            }
        }
    } catch (const EQuarnException& e) {
        // Fehler names the line being read, and clearing Fluege keeps the whole file out of the
        // logbook.
        Fehler = QStringLiteral("Zeile %1: %2").arg(nr).arg(e.Message());
        Fluege.clear();
        return false;
    }
    return true;
}

void TImpTxt::Vorbereiten()
{
    if (FExport) {
        // The export carries no leg numbers: they are counted again per day
        // in the file's order (day and leg), whole days 0.
        TDateTime tag = -1;
        int leg = 0;
        for (const auto& item : Fluege) {
            if (item->SchichtDatum != tag) {
                tag = item->SchichtDatum;
                leg = 0;
            }
            item->Leg = IstGanzerTag(*item) ? 0 : ++leg;
        }
        return;
    }
    const TImpFlug* vorher = nullptr;
    for (const auto& item : Fluege) {
        // Each item is corrected against the one just before it; the first is corrected against
        // none.
        item->KorrigiereDatum(vorher);
        vorher = item.get();
    }
}

TSchreibErgebnis TImpTxt::Speichern()
{
    std::vector<TDienstplanEintrag> eintraege;
    eintraege.reserve(Fluege.size());
    for (const auto& item : Fluege)
        eintraege.push_back({item.get(), false, {}});
    return TFlugbuchService::SpeichereFluege(eintraege);
}

TImportErgebnis TImpTxt::Einlesen(const QString& fileName)
{
    TImportErgebnis ergebnis;
    ergebnis.Titel = QStringLiteral("Import");
    const QString name = QFileInfo(fileName).fileName();
    const TTextDateiInhalt datei = TTextDatei::Lies(fileName);
    if (!datei.Ok) {
        ergebnis.Melde(datei.Fehler);
        return ergebnis;
    }
    // A reading error and a failed store give the same message, and Uebernommen stays 0 in both
    // cases.
    if (!Lies(datei.Zeilen)) {
        ergebnis.Melde(QStringLiteral("Die Datei %1 wurde nicht übernommen, das Flugbuch ist unverändert.\n%2")
                           .arg(name, Fehler));
        return ergebnis;
    }
    Vorbereiten();
    const TSchreibErgebnis e = Speichern();
    if (!e.Gespeichert)
        ergebnis.Melde(QStringLiteral("Die Datei %1 wurde nicht übernommen, das Flugbuch ist unverändert.\n%2")
                           .arg(name, e.Fehler));
    else
        ergebnis.Uebernommen = int(Fluege.size());
    return ergebnis;
}
