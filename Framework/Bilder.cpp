#include "Framework/Bilder.h"

#include "core/Pfade.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct TImpExpBild {
    int Index;
    const char* Name;
};
constexpr TImpExpBild ImpExpListe[] = {{0, "Outlook"}, {1, "Google"}, {2, "Live"},        {3, "ICloud"},
                                       {4, "ICal"},    {5, "Excel"},  {6, "Text"},        {11, "ImportICal"},
                                       {24, "ImportPDF"}};

}   // namespace

QString TBilder::Ordner()
{
    return QDir(Pfade().Programm).filePath(QStringLiteral("bilder")) + QLatin1Char('/');
}

QIcon TBilder::Bild(const QString& aName)
{
    // Not kept between calls: the program folder is fixed in the program but
    // changes from test to test, and a file icon is cheap until it is painted.
    QIcon icon;
    // Without a program folder there is no folder of pictures either (a
    // relative path would look in whatever folder the process stands in).
    if (aName.isEmpty() || Pfade().Programm.isEmpty())
        return icon;
    for (int groesse : {16, 32}) {
        const QString datei = Ordner() + QString::number(groesse) + QLatin1Char('/') + aName + QStringLiteral(".png");
        if (QFileInfo::exists(datei))
            icon.addFile(datei, QSize(groesse, groesse));
    }
    return icon;
}

QString TBilder::ImpExpName(int aIndex)
{
    for (const TImpExpBild& b : ImpExpListe)
        if (b.Index == aIndex)
            return QString::fromLatin1(b.Name);
    return {};
}

QIcon TBilder::ImpExp(int aIndex)
{
    return Bild(ImpExpName(aIndex));
}
