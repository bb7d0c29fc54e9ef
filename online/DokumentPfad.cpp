#include "online/DokumentPfad.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QStringList Teile(const QString& text)
{
    QStringList out;
    for (const QString& t : text.split(QRegularExpression(QStringLiteral("[\\\\/]")))) {
        const QString s = t.trimmed();
        if (!s.isEmpty() && s != QLatin1String(".") && s != QLatin1String(".."))
            out << s;
    }
    return out;
}

} // namespace

QString DokumentPfad(const QString& dokumentOrdner, const QString& folder, const QString& name)
{
    const QStringList n = Teile(name);
    if (n.isEmpty())
        return QString();
    QString datei = n.last();
    if (!datei.endsWith(QLatin1String(".pdf")))
        datei += QStringLiteral(".pdf");
    QStringList pfad = Teile(folder);
    pfad << datei;
    return QDir::cleanPath(QDir(dokumentOrdner).filePath(pfad.join(QLatin1Char('/'))));
}
