#pragma once
// What a row of the touch list shows of a logbook entry: the decorator of its
// duty type gives the caption, the height, the small info text at the right
// and the mini-HTML note beside the caption.
//
//   flights, simulator, training (types 1, 3, 14)   TFlugListboxItem, 40 px:
//     line 1  Von, planned start and end, Nach, type, planned duration
//     line 2  actual start and end on their delay tint, "LDG", registration,
//             block time, BZW68, the crew; a third line with the hotel
//   emergency, ground duty, medical, standby (4, 5, 8, 13)   TDienstListboxItem,
//             25 px, line 1 without the type
//   every other type (leave, days off ...)  TEinsatzListBoxItem: caption only
//
// Delay tint of an actual time, base colour B (Windows colour value):
//   on time or early         B
//   n minutes late           red 255, green g = max(255 - round(min(n / 50, 1) * 255), 25),
//                            blue g - 25, mixed into B with weight 50
//   50 minutes late or more  g = 25: B mixed with (255, 25, 0)
//   planned 23:50, actual 00:05 of the next day: 15 minutes late (also when the
//   actual time was stored on the planned day)
//
// A decorator refers to the leg; it lives no longer than the leg.

#include "core/DateTime.h"
#include "core/Farben.h"

#include <QString>

#include <memory>

class TFlugbuchitem;

class IEinsatzListBoxitem {
public:
    virtual ~IEinsatzListBoxitem() = default;
    virtual QString Caption() const = 0;
    virtual int Height() const = 0;
    virtual QString Info() const = 0;
    virtual QString Note() const = 0;
};

class TEinsatzListBoxItem : public IEinsatzListBoxitem {
public:
    TEinsatzListBoxItem(const TFlugbuchitem& aFlug, TColor aBasicBkColor);

    QString Caption() const override;
    int Height() const override { return 25; }
    QString Info() const override { return {}; }
    QString Note() const override { return {}; }

    // "#rrggbb" of the tint of an actual time against its planned time.
    static QString DelayFarbe(TDateTime aIst, TDateTime aPlan, TColor aBasicBkColor);
    // The crew of a flight row by function; empty when the leg has no crew.
    static QString CrewText(const TFlugbuchitem& aFlug);

protected:
    // Von, planned start and end, Nach, then aMuster at 200 and the planned duration at 250.
    QString ErsteZeile(const QString& aMuster) const;

    const TFlugbuchitem* fFlug;
    TColor fBasicBKColor;
};

class TFlugListboxItem : public TEinsatzListBoxItem {
public:
    using TEinsatzListBoxItem::TEinsatzListBoxItem;
    int Height() const override { return 40; }
    QString Info() const override;
    QString Note() const override;
};

class TDienstListboxItem : public TEinsatzListBoxItem {
public:
    using TEinsatzListBoxItem::TEinsatzListBoxItem;
    QString Note() const override;
};

class TEinsatzListBoxItemFactory {
public:
    TEinsatzListBoxItemFactory() = delete;
    static std::shared_ptr<IEinsatzListBoxitem> CreateDecorator(const TFlugbuchitem& aFlug, TColor aBasicBkColor);
};
