/*
 * Collects the cells of class "crewKey" and "crewContent" during the walk as lines prefixed with
 * the row count, and SaveData reads them back through Auswerten. fScanRow is raised for each TR
 * element, and Auswerten drops that first field again. Auswerten pairs each content with the
 * latest key before it. A value is written to the personal database only when a request month was
 * found.
 */
#include "online/HTMLMPGParser.h"

#include "core/Hilfsfunktionen.h"
#include "core/PrivDatabase.h"
#include "core/QuarnException.h"

namespace {

// The text after the first tab (the whole text without one).
QString OhneErstesFeld(const QString& s)
{
    const qsizetype i = s.indexOf(QLatin1Char('\t'));
    return i < 0 ? s : s.mid(i + 1);
}

} // namespace

void THTMLMPGParser::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsTableRow(Element)) {
        ++fScanRow;
    } else if (TMyIEParser::IsTableData(Element)) {
        // Empty cells add no line, so a key whose content is blank contributes nothing.
        const QString t = Element.InnerText().trimmed();
        if (t.isEmpty())
            return;
        if (Element.ClassName == QLatin1String("crewKey"))
            fSL << QString::number(fScanRow) + QStringLiteral("\tKey: \t") + t;
        else if (Element.ClassName == QLatin1String("crewContent"))
            fSL << QString::number(fScanRow) + QStringLiteral("\tContent: \t") + t;
    }
}

void THTMLMPGParser::Auswerten(const QStringList& aZeilen, TDateTime& aMonat, QString& aWert)
{
    QString key;
    QString monatText;
    aMonat = 0;
    aWert.clear();
    for (const QString& roh : aZeilen) {
        const QString s = OhneErstesFeld(roh);
        // "3\tKey: \tStreichschluss:" loses its row field, then "Key: \t", leaving
        // "Streichschluss:". The text before its colon, trimmed and uppercased, gives the key
        // "STREICHSCHLUSS".
        if (s.startsWith(QLatin1String("Key:"))) {
            const QString rest = OhneErstesFeld(s);
            const qsizetype dp = rest.indexOf(QLatin1Char(':'));
            key = (dp < 0 ? rest : rest.left(dp)).trimmed().toUpper();
        } else if (s.startsWith(QLatin1String("Content:"))) {
            const QString content = OhneErstesFeld(s).trimmed();
            // Content lines that come before any key meet an empty key and are ignored; a repeated
            // key appends again.
            if (key == QLatin1String("STREICHSCHLUSS") || key == QLatin1String("FIXPUNKT")
                || key == QLatin1String("REQUESTSCHLUSS")) {
                aWert += key + QLatin1Char('\t') + content + QLatin1Char('\t');
            } else if (key == QLatin1String("AKTUELLER REQUEST-MONAT")) {
                // "12/2020" gives month "12" and year "2020", read as "01.12.2020". Without a
                // slash the year is empty, and a year that isn't four digits sets the month to 0.
                const qsizetype slash = content.indexOf(QLatin1Char('/'));
                monatText = slash < 0 ? content : content.left(slash);
                const QString jahr = slash < 0 ? QString() : content.mid(slash + 1).trimmed();
                try {
                    aMonat = StrToDatumRef(QStringLiteral("01.") + monatText.trimmed() + QLatin1Char('.') + jahr, Clock::Date());
                } catch (const EQuarnException&) {
                    aMonat = 0;
                }
                if (jahr.size() != 4)
                    aMonat = 0;
            }
        }
    }
    // Covers content such as "/2020", whose month text is empty.
    if (monatText.isEmpty())
        aMonat = 0;
}

bool THTMLMPGParser::SaveData()
{
    TDateTime monat = 0;
    QString wert;
    Auswerten(fSL, monat, wert);
    // Month 0 (none found or unreadable) stores nothing, but the result stays true.
    if (monat > 0) {
        if (TPrivDatabase* db = TPrivDatabase::Instance())
            db->SetParamValue(QStringLiteral("Requesttermine"), QString::number(qint64(monat)), wert);
    }
    return true;
}
