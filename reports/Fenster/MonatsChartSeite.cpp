/*
 * Holds one maker function in a function-local static: SetMacher replaces it, and Neu calls it or
 * returns nullptr.
 */
#include "reports/Fenster/MonatsChartSeite.h"

namespace {

TMonatsChartSeite::TMacher& Macher()
{
    static TMonatsChartSeite::TMacher macher;
    return macher;
}

}   // namespace

void TMonatsChartSeite::SetMacher(TMacher aMacher)
{
    Macher() = std::move(aMacher);
}

TMonatsChartSeite* TMonatsChartSeite::Neu(QWidget* parent)
{
    return Macher() ? Macher()(parent) : nullptr;
}
