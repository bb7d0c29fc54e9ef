/*
 * Keeps the installed rate source in a function-local static pointer that SetKursQuelle
 * overwrites, and answers through a fallback with no rates and empty lists while none is
 * installed.
 */
#include "ui/KursQuelle.h"

#include "core/Hilfsfunktionen.h"

namespace {

class TKeineKurse : public IKursQuelle {
public:
    std::optional<TKurs> AktuellerKurs(const QString&) override { return std::nullopt; }
    std::optional<TKurs> KursVonCoAlpha(const QString&) override { return std::nullopt; }
    std::vector<TKurs> AlleWaehrungen() override { return {}; }
    std::vector<TKurs> Verlauf(const QString&) override { return {}; }
};

IKursQuelle*& Installiert()
{
    static IKursQuelle* quelle = nullptr;
    return quelle;
}

}   // namespace

QString TKurs::Auswahl() const
{
    return Land + QStringLiteral(" [") + Waehrung + QStringLiteral("] ") + CoAlpha;
}

double TKurs::InEuro(double amount) const
{
    // A rate of 0 would divide by zero, so the amount passes through unchanged; 100.00 / 3.6725 =
    // 27.229... gives 27.23.
    return inEuro != 0 ? RoundKaufm(amount / inEuro) : amount;
}

double TKurs::InWaehrung(double euro) const
{
    return RoundKaufm(euro * inEuro);
}

IKursQuelle& KursQuelle()
{
    static TKeineKurse keine;
    return Installiert() ? *Installiert() : keine;
}

void SetKursQuelle(IKursQuelle* aQuelle)
{
    Installiert() = aQuelle;
}
