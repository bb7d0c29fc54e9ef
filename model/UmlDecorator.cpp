#include "model/UmlDecorator.h"

namespace {

// The duty code (flight number) of the first leg of the first day; empty
// without one. hatFlug tells whether there is a leg at all.
QString ErsterCode(const TBaseUmlObj* aUml, bool& hatFlug)
{
    const TBaseSchicht* s = aUml->FirstSchicht();
    const TFlugbuchitem* f = s ? s->FirstFlug() : nullptr;
    hatFlug = f != nullptr;
    return f ? f->FlugNr() : QString();
}

// The first n characters of the code, or the default when it is empty.
QString CodeOder(const TBaseUmlObj* aUml, int n, const char* ersatz)
{
    bool hatFlug = false;
    const QString code = ErsterCode(aUml, hatFlug);
    return code.isEmpty() ? QString::fromUtf8(ersatz) : code.left(n);
}

}   // namespace

QString TUmlDecorator::TextLang(const TBaseUmlObj* aUml)
{
    switch (aUml->Typ) {
    case 1:
        return QStringLiteral("Einsatz");
    case 2:
        return QStringLiteral("Urlaub");
    case 3:
        return QStringLiteral("Simulator");
    case 4:
        return QStringLiteral("Emergency");
    case 5:
        return QStringLiteral("Dienstlich");
    case 6:
        return QStringLiteral("OFF");
    case 7:
        return QStringLiteral("Teilzeit");
    case 8:
        return QStringLiteral("Medical");
    case 9:
        return QStringLiteral("Sonstiges");
    case 11:
        return QStringLiteral("Krank");
    case 12:
        return QStringLiteral("Unbez. Urlaub");
    case 13:
        return QStringLiteral("Stby/Reserve");
    case 14:
        return QStringLiteral("Ausbildung");
    case 15:
        return QStringLiteral("SonderUrlaub");
    case 16:
        return QStringLiteral("Ortstag");
    case 17:
        return QStringLiteral("Kurzarbeit");
    default:
        return aUml->UmlNr;
    }
}

QString TUmlDecorator::TextKurz(const TBaseUmlObj* aUml)
{
    switch (aUml->Typ) {
    case 1:
        return QStringLiteral("Uml");
    case 2:
        return QStringLiteral("U");
    case 3:
        return QStringLiteral("Sim");
    case 4:
        return QStringLiteral("EM");
    case 5: {
        bool hatFlug = false;
        const QString code = ErsterCode(aUml, hatFlug);
        return hatFlug ? code : QStringLiteral("??");
    }
    case 6:
        return QStringLiteral("OFF");
    case 7:
        return CodeOder(aUml, 4, "T");
    case 8:
        return QStringLiteral("Med");
    case 9:
        return CodeOder(aUml, 2, "??");
    case 11:
        return QStringLiteral("K");
    case 12:
        return CodeOder(aUml, 4, "UbU");
    case 13:
        return CodeOder(aUml, 2, "??");
    case 14:
        return QStringLiteral("Ausb");
    case 15:
        return CodeOder(aUml, 4, "SoU");
    case 16:
        return QStringLiteral("frei");
    case 17:
        return QStringLiteral("KAZ");
    default:
        return QStringLiteral("??");
    }
}
