#include "model/Layobj.h"

#include "core/DateinameVonAussen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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
    // "<IATA><yymmdd>.html": the date of the page is in its name, whatever
    // the year. Looking for the first "1" instead missed every name whose
    // year does not begin with it ("DUS200315.html").
    static const QRegularExpression mitDatum(QStringLiteral("^.{3}(\\d{2})(\\d{2})(\\d{2})(?!\\d)"));
    const QRegularExpressionMatch m = isHTML() ? mitDatum.match(FFileName) : QRegularExpressionMatch();
    if (m.hasMatch()) {
        TDateTime d = 0;
        if (TryEncodeDate(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), d))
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
