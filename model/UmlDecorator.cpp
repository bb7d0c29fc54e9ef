#include "model/UmlDecorator.h"

#include "core/EinsatzTyp.h"

namespace {

// The duty code (flight number) of the first leg of the first day; empty
// without one. hatFlug tells whether there is a leg at all.
QString ErsterCode(const TBaseUmlObj* aUml, bool& hatFlug)
{
    // A rotation without duty days, or a first day without legs, yields an empty code and hatFlug
    // false.
    const TBaseSchicht* s = aUml->FirstSchicht();
    const TFlugbuchitem* f = s ? s->FirstFlug() : nullptr;
    hatFlug = f != nullptr;
    return f ? f->FlugNr() : QString();
}

// The first n characters of the code, or the default when it is empty.
QString CodeOder(const TBaseUmlObj* aUml, int n, const char* ersatz)
{
    // hatFlug is not used here, so a leg with an empty flight number falls back to the default
    // just like a rotation without legs.
    bool hatFlug = false;
    const QString code = ErsterCode(aUml, hatFlug);
    // With the code "AB1234", n 2 gives "AB" and n 4 gives "AB12"; a code shorter than n is kept
    // whole.
    return code.isEmpty() ? QString::fromUtf8(ersatz) : code.left(n);
}

}   // namespace

QString TUmlDecorator::TextLang(const TBaseUmlObj* aUml)
{
    // aUml must not be null, because it is dereferenced without a check; the same holds for
    // TextKurz.
    switch (aUml->Typ) {
    case etEinsatz:
        return QStringLiteral("Einsatz");
    case etUrlaub:
        return QStringLiteral("Urlaub");
    case etSimulator:
        return QStringLiteral("Simulator");
    case etEmergency:
        return QStringLiteral("Emergency");
    case etDienstlich:
        return QStringLiteral("Dienstlich");
    case etOff:
        return QStringLiteral("OFF");
    case etTeilzeit:
        return QStringLiteral("Teilzeit");
    case etMedical:
        return QStringLiteral("Medical");
    case etSonstiges:
        return QStringLiteral("Sonstiges");
    case etKrank:
        return QStringLiteral("Krank");
    case etUnbezUrlaub:
        return QStringLiteral("Unbez. Urlaub");
    case etReserve:
        return QStringLiteral("Stby/Reserve");
    case etAusbildung:
        return QStringLiteral("Ausbildung");
    case etSonderurlaub:
        return QStringLiteral("SonderUrlaub");
    case etOrtstag:
        return QStringLiteral("Ortstag");
    case etKurzarbeit:
        return QStringLiteral("Kurzarbeit");
    default:
        return aUml->UmlNr;
    }
}

QString TUmlDecorator::TextKurz(const TBaseUmlObj* aUml)
{
    switch (aUml->Typ) {
    case etEinsatz:
        return QStringLiteral("Uml");
    case etUrlaub:
        return QStringLiteral("U");
    case etSimulator:
        return QStringLiteral("Sim");
    case etEmergency:
        return QStringLiteral("EM");
    case etDienstlich: {
        bool hatFlug = false;
        const QString code = ErsterCode(aUml, hatFlug);
        return hatFlug ? code : QStringLiteral("??");
    }
    case etOff:
        return QStringLiteral("OFF");
    case etTeilzeit:
        return CodeOder(aUml, 4, "T");
    case etMedical:
        return QStringLiteral("Med");
    case etSonstiges:
        // Sonstiges and Reserve keep two characters of the code, while Teilzeit, unpaid leave and
        // special leave keep four.
        return CodeOder(aUml, 2, "??");
    case etKrank:
        return QStringLiteral("K");
    case etUnbezUrlaub:
        return CodeOder(aUml, 4, "UbU");
    case etReserve:
        return CodeOder(aUml, 2, "??");
    case etAusbildung:
        return QStringLiteral("Ausb");
    case etSonderurlaub:
        return CodeOder(aUml, 4, "SoU");
    case etOrtstag:
        return QStringLiteral("frei");
    case etKurzarbeit:
        return QStringLiteral("KAZ");
    default:
        return QStringLiteral("??");
    }
}
