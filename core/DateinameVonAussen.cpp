/*
 * Splits outside text at "/" and "\" alike, drops control characters, trims each part and keeps
 * those that are not empty, "." or ".."; the file name is the last part kept.
 */
#include "core/DateinameVonAussen.h"

QStringList OrdnerVonAussen(const QString& text)
{
    QStringList teile;
    QString teil;
    auto fertig = [&] {
        const QString t = teil.trimmed();
        // Trimming comes first, so " .. " is dropped like "..".
        if (!t.isEmpty() && t != QLatin1String(".") && t != QLatin1String(".."))
            teile << t;
        teil.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            fertig();
        // A NUL or another control character makes a name no file system takes.
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            teil += c;
    }
    fertig();
    return teile;
}

QString DateinameVonAussen(const QString& text)
{
    const QStringList teile = OrdnerVonAussen(text);
    return teile.isEmpty() ? QString() : teile.last();
}
