/*
 * Assembles pilcrow-ended records from lines and reads each one into a flight in Fluege and a crew
 * block in Crews at the same index. Einlesen goes through LiesOhneUebernahme, which only reports
 * how many records were read and stores nothing.
 */
#include "import/ImpOFFBlock.h"

#include "import/TextDatei.h"

#include <QFileInfo>

namespace {
const QChar Pilcrow = QChar(0x00B6);
}

QStringList PilcrowDatensaetze(const QStringList& lines)
{
    // Trimmed lines are joined with tabs until a line holding the pilcrow, which stays in the
    // text; lines after the last pilcrow are dropped.
    QStringList result;
    QStringList teile;
    for (const QString& line : lines) {
        teile << line.trimmed();
        if (line.contains(Pilcrow)) {
            result << teile.join(QLatin1Char('\t'));
            teile.clear();
        }
    }
    return result;
}

QString NichtUebernommenMeldung(const QString& fileName, int anzahl)
{
    return QStringLiteral("Aus %1 wurden %2 Datensätze gelesen, aber nichts ins Flugbuch übernommen: "
                          "Einträge dieser Datei werden nicht gespeichert. Das Flugbuch ist unverändert.")
        .arg(QFileInfo(fileName).fileName())
        .arg(anzahl);
}

TImportErgebnis LiesOhneUebernahme(const QString& fileName, const std::function<int(const QStringList&)>& lies)
{
    TImportErgebnis ergebnis;
    ergebnis.Titel = QStringLiteral("Import");
    const TTextDateiInhalt datei = TTextDatei::Lies(fileName);
    // An unreadable file yields only the reader's error, and the read callback is not called.
    if (!datei.Ok) {
        ergebnis.Melde(datei.Fehler);
        return ergebnis;
    }
    ergebnis.Melde(NichtUebernommenMeldung(fileName, lies(datei.Zeilen)));
    return ergebnis;
}

std::shared_ptr<IImportInterface> TImpOFFBlock::CreateIt()
{
    return std::make_shared<TImpOFFBlock>();
}

void TImpOFFBlock::Lies(const QStringList& lines)
{
    Fluege.clear();
    Crews.clear();
    for (const QString& satz : PilcrowDatensaetze(lines)) {
        const QStringList f = satz.split(QLatin1Char('\t'));
        // Records with eleven or fewer tab fields are skipped.
        if (f.size() <= 10)
            continue;
        auto item = std::make_unique<TImpFlug>();
        item->SDate = f.at(0);
        item->SDuty = f.at(1);
        item->SetFlugNr(f.at(2));
        item->sdep = f.at(3);
        item->sarr = f.at(4);
        item->sab = f.at(5);
        item->san = f.at(6);
        item->sStops = f.at(7);
        item->sAC = f.at(8);
        item->sMuster = f.at(9);
        for (qsizetype i = 10; i < f.size() - 2; ++i)
            item->SInfo += f.at(i);
        auto crew = std::make_unique<TImpCrew>();
        // The second-last field lists crew entries separated by "|", each "function;id;first
        // name;name"; entries with fewer than three parts are skipped, and a missing name becomes
        // empty.
        for (const QString& eintrag : f.at(f.size() - 2).split(QLatin1Char('|'))) {
            const QStringList t = eintrag.split(QLatin1Char(';'));
            if (t.size() <= 2)
                continue;
            TImpCrewName* c = crew->AddCrewName();
            c->Fkt = t.value(0);
            c->id = t.value(1);
            c->VorName = t.value(2);
            c->Name = t.value(3);
        }
        Fluege.push_back(std::move(item));
        // Pushed together with its flight, so Crews[i] belongs to Fluege[i].
        Crews.push_back(std::move(crew));
    }
}

TImportErgebnis TImpOFFBlock::Einlesen(const QString& fileName)
{
    return LiesOhneUebernahme(fileName, [this](const QStringList& zeilen) {
        Lies(zeilen);
        return int(Fluege.size());
    });
}
