/*
 * Holds helpers shared by roster importers. ParsePlanTime turns a start and end text into a UTC
 * period, and ZeitAusText reads a time strictly. PrepareImpFlug derives the leg fields from an
 * item's raw texts and decides whether the item is kept. NummeriereLegs numbers the accepted items
 * per row day, and the crew and hotel lists find their entries for a flight or key.
 */
#include "import/ImpFlug.h"

#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "model/DataPriv.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <map>

Q_LOGGING_CATEGORY(lcImpFlug, "quarn.import.impflug")

namespace {

// A time text of a roster row: "HH:MM", "HHMM" or "HMM". The shared reader
// gives 0 for anything it cannot read, which would pass a broken row off as
// a duty at midnight.
TDateTime ZeitAusText(const QString& text)
{
    // Matches "1:23", "12:34", "123" and "1234"; anything else throws before the shared reader is
    // asked.
    static const QRegularExpression form(QStringLiteral("^\\d{1,2}:?\\d{2}$"));
    if (!form.match(text).hasMatch())
        throw EQuarnConvertError(QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(text));
    const TDateTime t = StrToZeit(text);
    QString ziffern = text;
    ziffern.remove(QLatin1Char(':'));
    // A zero result passes only when all digits are zero, as in "00:00"; if the reader gives 0 for
    // "25:99", the digits 2599 make it throw.
    if (t == 0 && ziffern.toInt() != 0)
        throw EQuarnConvertError(QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(text));
    return t;
}

} // namespace

bool GanztagsEintrag(const TFlugbuchitem& item)
{
    return item.Layover || item.isGanzerTag() || IsGanzerTagLT(item.Plan()->UTCStart(), item.Plan()->UTCEnde());
}

void NummeriereLegs(const std::vector<TFlugbuchitem*>& items)
{
    // Days are keyed in whole milliseconds so that equal days compare exactly in the map.
    std::map<qint64, int> legs;   // per row day, the last number given
    for (TFlugbuchitem* item : items) {
        if (GanztagsEintrag(*item)) {
            item->Leg = 0;
            continue;
        }
        // A new day's counter starts at 0, so its first item gets 1.
        item->Leg = ++legs[DurationToMSecs(TDataPriv::AbgleichSchluesselTag(*item))];
    }
}

TImpCrewName* TImpCrew::AddCrewName()
{
    CrewName.push_back(std::make_unique<TImpCrewName>());
    // The object is owned by CrewName; its address stays valid when the vector grows because only
    // the pointer moves.
    return CrewName.back().get();
}

QString TImpHotelList::Findhotel(const QString& key) const
{
    const int i = IndexOf(key);
    if (i < 0)
        return {};
    const TImpHotel* h = Object(i);
    return h->Adresse + QLatin1Char(' ') + h->Tel;
}

TImpCrew* TImpCrewList::GetCrews(const TFlugbuchitem& flight) const
{
    TImpCrew* exakt = nullptr;
    TImpCrew* ersatz = nullptr;
    const qint64 start = DurationToMSecs(flight.Plan()->UTCStart());
    for (int i = 0; i < Count(); ++i) {
        TImpCrew* c = Object(i);
        // Blocks starting after the flight's UTC start are never taken.
        if (DurationToMSecs(c->Plan()->UTCStart()) > start)
            continue;
        const bool gleich = c->FlugNr() == flight.FlugNr() && c->Von == flight.Von
                            && DateOf(c->Plan()->UTCStart()) == DateOf(flight.Plan()->UTCStart());
        if (gleich) {
            // For type etEinsatz, a block whose destination differs is skipped entirely, so it
            // cannot become the fallback either.
            if (flight.Typ == etEinsatz && c->Nach != flight.Nach)
                continue;
            // Later matches replace earlier ones, so the last fitting block in list order wins.
            exakt = c;
        } else {
            ersatz = c;
        }
    }
    if (exakt)
        return exakt;
    if (flight.Typ == etEinsatz && !flight.DH)
        return ersatz;
    return nullptr;
}

QString NormalizeFlightNumber(const QString& text)
{
    // For example "LH12" gives "LH" and "12", which is padded to "LH012"; a text under three
    // characters gives a number part of "000".
    const QString code = text.left(2);
    QString nummer = text.mid(2, 4);
    while (nummer.size() < 3)
        nummer.prepend(QLatin1Char('0'));
    return code + nummer;
}

std::unique_ptr<TBasetimeObject> ParsePlanTime(const QString& text, TDateTime day)
{
    QString von = text.left(5).trimmed();
    QString bis = text.mid(5, 5).trimmed();
    auto plan = std::make_unique<TBasetimeObject>();
    if (von.isEmpty() && bis.isEmpty()) {
        // The whole local day; on the days of the clock change its UTC
        // times differ from both seasons' pairs below.
        plan->SetGanzerTag(DateOf(day));
        return plan;
    }
    // The season is taken from the day itself.
    const bool sommer = IsSommerzeit(day);
    // Local 00:00 and 23:59 written as UTC times of the day.
    if (von.isEmpty())
        von = sommer ? QStringLiteral("22:00") : QStringLiteral("23:00");
    if (bis.isEmpty())
        bis = sommer ? QStringLiteral("21:59") : QStringLiteral("22:59");

    plan->SetUTCStartdatum(DateOf(day));
    plan->SetUTCStartzeit(ZeitAusText(von));
    plan->SetUTCEndzeit(ZeitAusText(bis));
    // Equal times, such as "08:0008:00", give 08:00 to 07:59:59 of the next day.
    if (DurationToMSecs(plan->UTCEnde()) == DurationToMSecs(plan->UTCStart()))
        plan->SetUTCEnde(plan->UTCStart() + 1 - 1.0 / DateTimeConst::SecsPerDay);
    return plan;
}

bool PrepareImpFlug(TImpFlug& item, const TFlugbuchitem* previous)
{
    try {
        // Only the first three characters are kept; with no departure text, Von and Nach keep
        // whatever was set before.
        if (!item.sdep.isEmpty()) {
            item.Von = item.sdep.left(3);
            item.Nach = item.sarr.left(3);
        }
        if (item.Nach.isEmpty())
            item.Nach = item.Von;

        // A reserve whose info holds another code is dropped, and so is one with neither info nor
        // end time.
        if (item.Typ == etReserve) {
            if (!item.SInfo.isEmpty() && CodeToEinsatzTyp(item.SInfo, TInputSource::Dutyplan) != etReserve)
                return false;
            if (item.SInfo.isEmpty() && item.san.isEmpty())
                return false;
        }

        if (!item.sab.isEmpty() || !item.san.isEmpty())
            item.SetPlan(ParsePlanTime(PadRight(item.sab, 5).left(5) + item.san, item.SchichtDatum));

        // The deadhead mark may stand anywhere in the info.
        item.DH = item.SInfo.contains(QLatin1String("DH")) || item.SInfo.contains(QLatin1String("GT"));

        // "DH LH400/B744" gives "LH400/B74" from the ten characters after the mark, then "LH400"
        // once the slash is cut.
        QString nummer = item.DH ? item.SInfo.mid(2, 10).trimmed() : item.SInfo;
        const qsizetype slash = nummer.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            nummer = nummer.left(slash);
        item.SetFlugNr(nummer.trimmed());

        switch (item.Typ) {
        case etUrlaub:
        case etEmergency:
        case etDienstlich:
        case etOff:
        case etSonstiges: {
            // A whole day without details keeps its category's type (a day
            // off without details is still a day off); a timed event without
            // details is dropped.
            const int typ = CodeToEinsatzTyp(item.SInfo, TInputSource::Dutyplan);
            // A timed event whose info yields etKeiner takes that type and is dropped at the end.
            if (typ == etKeiner && GanztagsEintrag(item))
                break;
            if (typ != etSonstiges)
                item.Typ = typ;
            break;
        }
        default:
            break;
        }

        if (!item.links.crewlist.isEmpty())
            item.SetCrewlink(item.links.crewlist);

        if (item.Typ == etSimulator || item.Typ == etAusbildung) {
            const qsizetype blank = item.SInfo.indexOf(QLatin1Char(' '));
            // The type is the four characters after the first blank, or the first four when there
            // is no blank.
            item.Muster = blank >= 0 ? item.SInfo.mid(blank + 1, 4) : item.SInfo.left(4);
            item.Bemerkung = item.SInfo;
        }

        // A flight number of "X" drops the item.
        if (item.FlugNr() == QLatin1String("X"))
            item.Typ = etKeiner;

        item.KorrigiereDatum(previous);
        return item.Typ != etKeiner;
    } catch (const std::exception& e) {
        // A std::exception raised while deriving the fields, such as an unreadable time, drops the
        // item and logs its source row.
        qCDebug(lcImpFlug) << "Zeile" << item.row << "nicht übernommen:" << e.what();
        return false;
    }
}
