#pragma once
// The categories a destination document carries, one value a line, in
// document order (duplicates kept). Each test looks for a line that begins
// with one of its prefixes, letter case counting:
//
//   {"relatives_LH"}  HasHotel true    {"health_LH"}  HasKontakt true
//   {"arrival_LH"}    HasAnkunft true  {}             every test false

#include <QStringList>

class TLayCategorieList : public QStringList {
public:
    bool HasKontakt() const { return Beginnt({QStringLiteral("airline"), QStringLiteral("health")}); }
    bool HasAnkunft() const { return Beginnt({QStringLiteral("arrival")}); }
    bool HasAbflug() const { return Beginnt({QStringLiteral("departure")}); }
    bool HasHotel() const { return Beginnt({QStringLiteral("accommodation"), QStringLiteral("relatives")}); }
    bool HasEssen() const { return Beginnt({QStringLiteral("food_drink")}); }
    bool HasShopping() const { return Beginnt({QStringLiteral("shopping")}); }
    bool HasWellness() const { return Beginnt({QStringLiteral("leasure")}); }
    bool HasAusfluege() const { return Beginnt({QStringLiteral("city_country")}); }
    bool HasSightseeing() const { return Beginnt({QStringLiteral("tour_tipps")}); }
    bool HasInfo() const { return Beginnt({QStringLiteral("aid_organisation")}); }

private:
    bool Beginnt(const QStringList& aPrefixe) const;
};
