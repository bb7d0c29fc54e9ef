/*
 * Turns a crew-list table into one text line per crew member. ParseElement records each cell as
 * its position in the row plus its text. Ausgabe groups a position-0 cell with the cells after it
 * into five tab-separated fields. SaveData writes those lines to the .txt file beside the page and
 * passes that file to the registered crew-list reader.
 */
#include "online/HTMLCrewParser.h"

#include "online/CrewlistenLeser.h"

#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const int Felder = 5;

QString Position(const QString& zeile)
{
    // With no tab, indexOf gives -1 and left(-1) returns the whole line.
    return zeile.left(zeile.indexOf(QLatin1Char('\t')));
}

QString Zelle(const QString& zeile)
{
    const qsizetype i = zeile.indexOf(QLatin1Char('\t'));
    return i < 0 ? QString() : zeile.mid(i + 1);
}

} // namespace

void SchreibeCrewText(const QString& aFileName, const QStringList& aLines)
{
    QString text;
    for (const QString& z : aLines)
        text += z + QStringLiteral("\r\n");
    QSaveFile f(aFileName);
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // earlier file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(TextCodec::EncodeAnsiOrUtf8(text)) < 0 || !f.commit())
        throw EQuarnException(QStringLiteral("Die Crewliste %1 konnte nicht geschrieben werden.").arg(aFileName));
}

QString THTMLCrewParser::info()
{
    if (FInfo.isEmpty()) {
        FInfo = QFileInfo(fName).fileName();
        // For "Crew240702_LH400_FRA.htm" this gives "240702_LH400_FRA.htm"; the result is cached
        // and is worked out again only while FInfo is empty.
        if (FInfo.startsWith(QLatin1String("Crew")))
            FInfo.remove(0, 4);
    }
    return FInfo;
}

QString THTMLCrewParser::TextDatei(const QString& aSeite)
{
    const QFileInfo fi(aSeite);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".txt"));
}

void THTMLCrewParser::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsTableRow(Element)) {
        fScanRow = 0;
        // Cells before the first row are ignored, since fScanTable only becomes 1 here.
        fScanTable = 1;
    } else if (TMyIEParser::IsTableData(Element) && fScanTable == 1) {
        const QString text = Element.InnerText();
        if (fScanRow > 0 || !text.trimmed().isEmpty())
            fSL << QString::number(fScanRow) + QLatin1Char('\t') + text;
        ++fScanRow;
    }
}

QStringList THTMLCrewParser::Ausgabe(const QStringList& aZellen)
{
    QStringList out;
    for (qsizetype i = 0; i < aZellen.size(); ++i) {
        if (Position(aZellen.at(i)) != QLatin1String("0"))
            continue;
        QStringList felder{Zelle(aZellen.at(i))};
        // Only the member's own row: a short row must not take the next
        // member's cells.
        for (qsizetype k = i + 1; k < aZellen.size() && felder.size() < Felder; ++k) {
            if (Position(aZellen.at(k)) == QLatin1String("0"))
                break;
            felder << Zelle(aZellen.at(k));
        }
        // Cells "0\tFO", "1\t555" give "FO\t555\t\t\t".
        while (felder.size() < Felder)
            felder << QString();
        out << felder.join(QLatin1Char('\t'));
    }
    return out;
}

bool THTMLCrewParser::SaveData()
{
    const QString datei = TextDatei(fName);
    SchreibeCrewText(datei, Ausgabe(fSL));
    const auto& leser = TCrewlistenLeser::Crewliste();
    // Without a registered reader the result is false.
    return leser ? leser(datei, true) : false;
}
