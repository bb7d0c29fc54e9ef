/*
 * Joins the name's and folder's cleaned parts with slashes below the documents folder, then
 * cleanPath collapses the separators; an empty cleaned name gives an empty path.
 */
#include "online/DokumentPfad.h"

#include "core/DateinameVonAussen.h"

#include <QDir>

QString DokumentPfad(const QString& dokumentOrdner, const QString& folder, const QString& name)
{
    QString datei = DateinameVonAussen(name);
    if (datei.isEmpty())
        return QString();
    if (!datei.endsWith(QLatin1String(".pdf")))
        datei += QStringLiteral(".pdf");
    QStringList pfad = OrdnerVonAussen(folder);
    pfad << datei;
    return QDir::cleanPath(QDir(dokumentOrdner).filePath(pfad.join(QLatin1Char('/'))));
}
