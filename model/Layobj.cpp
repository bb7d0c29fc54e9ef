#include "model/Layobj.h"

#include "core/DateinameVonAussen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"

#include <QDir>
#include <QFileInfo>

TLayobj::TLayobj(const QString& aName) : FFileName(aName) { }

QString TLayobj::IATA() const
{
    if (isHTML() || isJson())
        return FFileName.left(3).toUpper();
    return FIATA;
}

QString TLayobj::FullName() const
{
    // The name came from a page or server: a file of the layover folder only.
    return QDir(Pfade().Layover).filePath(DateinameVonAussen(FFileName));
}

TDateTime TLayobj::Datum() const
{
    if (isHTML() && FFileName.indexOf(QLatin1Char('1')) == 3) {
        bool okJ = false, okM = false, okT = false;
        const int jj = FFileName.mid(3, 2).toInt(&okJ);
        const int mm = FFileName.mid(5, 2).toInt(&okM);
        const int tt = FFileName.mid(7, 2).toInt(&okT);
        TDateTime d = 0;
        if (okJ && okM && okT && TryEncodeDate(2000 + jj, mm, tt, d))
            return d;
        return 0;
    }
    const QFileInfo info(FullName());
    if (!info.exists())
        throw EQuarnException(QStringLiteral("Die Layover-Datei \"%1\" ist nicht vorhanden.").arg(FFileName));
    return DateOf(FromQDateTime(info.lastModified()));
}

bool IstLayoverCode(const QString& aCode)
{
    if (aCode.size() != 3)
        return false;
    for (QChar c : aCode)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    return true;
}
