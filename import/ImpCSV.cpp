/*
 * Splits pilcrow-ended records at ";" into TImpFlug items in Fluege; Einlesen only reads them and
 * reports the count, storing nothing.
 */
#include "import/ImpCSV.h"

#include "import/ImpOFFBlock.h"
#include "import/TextDatei.h"

std::shared_ptr<IImportInterface> TImpCSV::CreateIt()
{
    return std::make_shared<TImpCSV>();
}

void TImpCSV::Lies(const QStringList& lines)
{
    Fluege.clear();
    for (const QString& satz : PilcrowDatensaetze(lines)) {
        const QStringList f = TTextDatei::Felder(satz, QLatin1Char(';'));
        // Records with eleven or fewer fields are skipped.
        if (f.size() <= 10)
            continue;
        auto item = std::make_unique<TImpFlug>();
        item->SDate = f.at(0);
        item->SetFlugNr(f.at(1));
        item->SDuty = f.at(1);
        item->sdep = f.at(2);
        item->sarr = f.at(3);
        item->sMuster = f.at(4);
        item->sAC = f.at(5);
        item->sab = f.at(6);
        item->san = f.at(7);
        // Fields from index 10 up to the third-last are joined without a separator; the last two
        // are ignored.
        for (qsizetype i = 10; i < f.size() - 2; ++i)
            item->SInfo += f.at(i);
        Fluege.push_back(std::move(item));
    }
}

TImportErgebnis TImpCSV::Einlesen(const QString& fileName)
{
    return LiesOhneUebernahme(fileName, [this](const QStringList& zeilen) {
        Lies(zeilen);
        return int(Fluege.size());
    });
}
