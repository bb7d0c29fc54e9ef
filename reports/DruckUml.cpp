#include "reports/DruckUml.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDruckUml, "quarn.druck.umlauf", QtWarningMsg)

TDruckUml::TDruckUml(QObject* parent) : TUmlObj(parent) { }

QString TDruckUml::DisplayText(const TBaseUmlObj& aUml)
{
    const TBasetimeObject* d = aUml.Datum();
    QString route;
    try {
        // Combo boxes read the text while they paint; a rotation whose legs
        // cannot be read shows without its route rather than raise there.
        route = aUml.Beschreibung();
    } catch (const EQuarnException& e) {
        qCWarning(lcDruckUml) << "Route nicht lesbar:" << e.what();
    }
    return DateToStr(d->UTCStartdatum()) + QLatin1Char(' ') + TimeToStr(d->UTCStartzeit()) + QStringLiteral(" - ")
         + route + QStringLiteral(" - ") + DateToStr(d->UTCEnddatum()) + QLatin1Char(' ')
         + TimeToStr(d->UTCEndzeit());
}

int TDruckUmlComparer::Compare(const TDruckUml* Left, const TDruckUml* Right)
{
    // Ordinal: by character codes, case-sensitive, whatever the locale.
    return QString::compare(Left->Display(), Right->Display(), Qt::CaseSensitive);
}

TDruckUmlList::TDruckUmlList(QObject* parent) : TBaseModelList<TDruckUml>(TDruckUmlComparer{}, parent) { }

TDruckUml* TDruckUmlList::GetUml(int idx) const
{
    return idx >= 0 && idx < Count() ? FItems->Items(idx) : nullptr;
}
