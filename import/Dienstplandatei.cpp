#include "import/Dienstplandatei.h"

#include <QFileInfo>
#include <QLocale>

namespace Dienstplandatei {

TGroesseText GroesseText(qint64 groesse, qint64 grenze)
{
    const QLocale de(QLocale::German);
    return {de.toString(double(groesse) / MB, 'f', 1) + QStringLiteral(" MB"), de.toString(grenze / MB) + QStringLiteral(" MB")};
}

QString Pruefe(const QString& fileName, qint64 grenze)
{
    // A missing or empty file is left to the reader, which says what it
    // makes of it; only the size is judged here.
    const QFileInfo fi(fileName);
    const qint64 groesse = fi.size();
    if (groesse > grenze) {
        const QLocale de(QLocale::German);
        return QStringLiteral("Die Datei %1 ist mit %2 MB zu groß für einen Dienstplan (höchstens %3 MB).")
                   .arg(fi.fileName(), de.toString(double(groesse) / MB, 'f', 1), de.toString(grenze / MB))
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
