/*
 * Implements copying one account entry from another and its two derived values: the split of the
 * euro amount into debit or credit, and the rate of the currency per euro.
 */
#include "model/KontoItem.h"

#include "core/QuarnException.h"

#include <cmath>

TKontoItem::TKontoItem(QObject* parent) : TModelBase(parent) { }

void TKontoItem::Assign(const QObject* Source)
{
    const auto* s = qobject_cast<const TKontoItem*>(Source);
    if (!s) {
        const QString von = Source ? QString::fromLatin1(Source->metaObject()->className()) : QStringLiteral("nil");
        throw EModelException(von + QStringLiteral(" kann nicht zu TKontoItem zugewiesen werden"));
    }
    // Copying an entry onto itself returns early, without emitting Changed.
    if (s == this)
        return;
    Datum = s->Datum;
    Lauf = s->Lauf;
    Numcode = s->Numcode;
    Text = s->Text;
    Detail = s->Detail;
    CoAlpha = s->CoAlpha;
    Waehrung = s->Waehrung;
    Land = s->Land;
    Betrag = s->Betrag;
    BetragEuro = s->BetragEuro;
    Abgleich = s->Abgleich;
    AbgleichEuro = s->AbgleichEuro;
    inEuro = s->inEuro;
    row = s->row;
    Q_EMIT Changed();
}

void TKontoItem::SetzeSollHaben()
{
    // Zero counts as credit: BetragEuro 0 gives haben 0 and Soll 0, while -120 gives Soll -120 and
    // haben 0.
    if (BetragEuro >= 0) {
        haben = BetragEuro;
        Soll = 0;
    } else {
        Soll = BetragEuro;
        haben = 0;
    }
}

void TKontoItem::BerechneInEuro()
{
    // The guard keeps a zero euro amount from dividing. For example, Betrag 110 and BetragEuro
    // -120 give 0.9167, with fabs dropping the sign.
    if (BetragEuro != 0)
        inEuro = std::fabs(Betrag / BetragEuro);
}
