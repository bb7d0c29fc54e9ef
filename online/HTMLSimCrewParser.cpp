/*
 * Collects the header and data cells of each table on a crew-list page and turns each table into
 * one tab-separated line when the next table starts or saving begins. SaveData then writes these
 * lines under an "SIMCR" heading and hands the file to the simulator crew-list reader.
 */
#include "online/HTMLSimCrewParser.h"

#include "online/CrewlistenLeser.h"
#include "online/HTMLCrewParser.h"

#include <QFileInfo>

QString THTMLSimCrewParser_New::info()
{
    if (FInfo.isEmpty()) {
        FInfo = QFileInfo(fName).fileName();
        if (FInfo.startsWith(QLatin1String("SimCrew")))
            FInfo.remove(0, 7);
    }
    return FInfo;
}

void THTMLSimCrewParser_New::ParseElement(const TElementInfo& Element)
{
    // All cells of one table belong to one member: rows are not looked at.
    if (TMyIEParser::IsTable(Element)) {
        // Emitting before clearing turns the previous table's cells into its line; the first table
        // has nothing collected yet and gives none.
        NewRow();
        fTable.clear();
        FData.clear();
        FColHeader.clear();
    } else if (TMyIEParser::IsTableColumnHeader(Element)) {
        FColHeader << Element.InnerText();
    } else if (TMyIEParser::IsTableData(Element)) {
        FData << Element.InnerText();
    }
}

void THTMLSimCrewParser_New::NewRow()
{
    if (FData.isEmpty() || FColHeader.size() < 2)
        return;
    const auto d = [this](int i) { return i < FData.size() ? FData.at(i) : QString(); };
    fSL << d(0) + QLatin1Char('\t') + d(1) + QLatin1Char('\t') + d(2) + QLatin1Char('\t') + FColHeader.at(0)
               + QLatin1Char('\t') + d(3);
}

bool THTMLSimCrewParser_New::SaveData()
{
    // The last table has no following table to emit its line, so it is emitted here.
    NewRow();
    FData.clear();
    const QString datei = THTMLCrewParser::TextDatei(fName);
    SchreibeCrewText(datei, QStringList{QStringLiteral("SIMCR\t") + info()} + fSL);
    const auto& leser = TCrewlistenLeser::SimCrewliste();
    // With no reader registered, the result is false.
    return leser ? leser(datei) : false;
}
