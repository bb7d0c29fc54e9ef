#include "import/Dienstplandatei.h"

#include <QFileInfo>
#include <QLocale>

namespace Dienstplandatei {

TGroesseText GroesseText(qint64 groesse, qint64 grenze)
{
    const QLocale de(QLocale::German);
    struct Einheit {
        qint64 bytes;
        const char* name;
        int vonStellen, bisStellen;
    };
    static const Einheit einheiten[] = {{MB, "MB", 1, 3}, {1024, "KB", 0, 3}};
    // The limit as a whole number of the unit where it is one.
    auto grenzeText = [&](qint64 einheit, int stellen) {
        return grenze % einheit == 0 ? de.toString(grenze / einheit) : de.toString(double(grenze) / einheit, 'f', stellen);
    };
    for (const Einheit& e : einheiten) {
        qint64 faktor = 1;
        for (int i = 0; i < e.vonStellen; ++i)
            faktor *= 10;
        for (int stellen = e.vonStellen; stellen <= e.bisStellen; ++stellen, faktor *= 10) {
            // The size cut to `stellen` decimals, in units of 10^-stellen, compared exactly.
            const qint64 gezeigt = groesse / e.bytes * faktor + groesse % e.bytes * faktor / e.bytes;
            if (gezeigt * e.bytes > grenze * faktor) {
                const QString einheit = QLatin1Char(' ') + QLatin1String(e.name);
                QString zahl = de.toString(gezeigt / faktor);
                if (stellen > 0)
                    zahl += de.decimalPoint() + QStringLiteral("%1").arg(gezeigt % faktor, stellen, 10, QLatin1Char('0'));
                return {zahl + einheit, grenzeText(e.bytes, stellen) + einheit};
            }
        }
    }
    return {de.toString(groesse) + QStringLiteral(" Byte"), de.toString(grenze) + QStringLiteral(" Byte")};
}

QString Pruefe(const QString& fileName, qint64 grenze)
{
    // A missing or empty file is left to the reader, which says what it
    // makes of it; only the size is judged here.
    const QFileInfo fi(fileName);
    const qint64 groesse = fi.size();
    if (groesse > grenze) {
        const TGroesseText t = GroesseText(groesse, grenze);
        return QStringLiteral("Die Datei %1 ist mit %2 zu groß für einen Dienstplan (höchstens %3).")
                   .arg(fi.fileName(), t.Groesse, t.Grenze)
             + QStringLiteral(" Es wurde nichts übernommen.");
    }
    return QString();
}

QString PruefeEintraege(const QString& fileName, qsizetype eintraege)
{
    if (eintraege <= GrenzeEintraege)
        return QString();
    const QLocale de(QLocale::German);
    return QStringLiteral("Die Datei %1 enthält mehr als %2 Einträge, weit mehr als ein Dienstplan. "
                          "Es wurde nichts übernommen.")
        .arg(QFileInfo(fileName).fileName(), de.toString(GrenzeEintraege));
}

}   // namespace Dienstplandatei
