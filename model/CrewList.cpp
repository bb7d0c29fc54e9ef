/*
 * Implements the crew member and the crew list. The function tests of TCrew are plain substring
 * checks on Fkt. The list texts run one of them over the members, through Liste, which gathers
 * every match except the user, or through Letzter, which keeps the last match. IsItMe and SFOFO
 * read the user from the settings on each call, so the texts follow changed settings without
 * reloading the list.
 */
#include "model/CrewList.h"

#include "core/Einstellungen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"

// ---------------------------------------------------------------- TCrew

TCrew::TCrew(QObject* parent) : TModelBase(parent) { }

void TCrew::Assign(const QObject* Source)
{
    // Anything that is not a TCrew, and assignment to itself, leaves the member unchanged and
    // emits nothing.
    const auto* s = qobject_cast<const TCrew*>(Source);
    if (!s || s == this)
        return;
    FlugNr = s->FlugNr;
    Datum = s->Datum;
    PkNr = s->PkNr;
    Vorname = s->Vorname;
    Name = s->Name;
    Fkt = s->Fkt;
    Von = s->Von;
    Nach = s->Nach;
    Kommt = s->Kommt;
    geht = s->geht;
    Position = s->Position;
    Platz = s->Platz;
    Geburtstag = s->Geburtstag;
    Einstellung = s->Einstellung;
    Kurs = s->Kurs;
    LetztGeflogenam = s->LetztGeflogenam;
    // One Changed signal after all fields are copied, so bound views update once.
    Q_EMIT Changed();
}

bool TCrew::isCPT() const
{
    return Fkt.contains(QLatin1String("CC")) || Fkt.startsWith(QLatin1String("CP"))
        || Fkt.contains(QLatin1String("KA"));
}

bool TCrew::isSFO() const
{
    return Fkt.contains(QLatin1String("SF")) && !Fkt.contains(QLatin1String("FO"));
}

bool TCrew::isFO() const
{
    return Fkt.contains(QLatin1String("FO"));
}

bool TCrew::isFE() const
{
    return Fkt.contains(QLatin1String("FE"));
}

bool TCrew::isPurser() const
{
    return Fkt.startsWith(QLatin1Char('P')) || Fkt.contains(QLatin1String("CK"));
}

bool TCrew::isAC() const
{
    // AktPosition comes from the current profile; an empty position makes every member fail this
    // test.
    const QString position = AktPosition();
    return !position.isEmpty() && Fkt.contains(QLatin1String("AC")) && Fkt.contains(position);
}

// ---------------------------------------------------------------- TCrewList

TCrewList::TCrewList(QObject* parent) : TBaseModelList<TCrew>(parent) { }

TCrew* TCrewList::NewItem()
{
    auto* crew = new TCrew;
    // When the base list refuses the member, it is deleted here and the caller gets nullptr.
    if (!Add(crew)) {
        delete crew;
        return nullptr;
    }
    return crew;
}

void TCrewList::AddCrew(TCrew* aCrew)
{
    if (!aCrew)
        throw ENilParamException(QStringLiteral("Crew nicht zugewiesen"));
    if (Contains(aCrew))
        throw EDuplicateCrewException(QStringLiteral("Crew in Liste schon vorhanden"));
    Add(aCrew);
}

void TCrewList::Assign(const TCrewList* Source)
{
    // Clearing first would free the very members a self-assignment is to copy.
    if (!Source || Source == this)
        return;
    Clear();
    // Each member is copied into a fresh object owned by this list, so the two lists share no
    // members.
    for (const TCrew* crew : *Source->Items())
        NewItem()->Assign(crew);
}

TCrew* TCrewList::GetCrewPkNr(const QString& aPkNr) const
{
    // An empty number never matches, not even a member whose PkNr is empty too.
    if (aPkNr.isEmpty())
        return nullptr;
    for (TCrew* crew : *Items()) {
        if (crew->PkNr == aPkNr)
            return crew;
    }
    return nullptr;
}

bool TCrewList::IsItMe(const TCrew* aCrew) const
{
    if (!aCrew)
        return false;
    const auto& user = Einstellungen().User;
    const QString pkNr = user.PKNr;
    // With no own number set, no member counts as the user, whatever CrewPKNr holds.
    if (pkNr.isEmpty())
        return false;
    if (aCrew->PkNr == pkNr)
        return true;
    const QString crewPkNr = user.CrewPKNr;
    return !crewPkNr.isEmpty() && aCrew->PkNr == crewPkNr;
}

bool TCrewList::IsSameCrew(const ICrewList* aCrewList) const
{
    // A list of another size is never the same crew, which keeps the one-way check below from
    // passing for a mere subset.
    if (!aCrewList || aCrewList->Count() != Count())
        return false;
    for (const TCrew* crew : *Items()) {
        // A member with an empty PkNr fails here, since GetCrewPkNr finds nothing for an empty
        // number.
        if (!aCrewList->GetCrewPkNr(crew->PkNr))
            return false;
    }
    return true;
}

QString TCrewList::Liste(bool (TCrew::*test)() const) const
{
    QString s;
    for (const TCrew* crew : *Items()) {
        // Example: CP MEIER and CP SCHULZ, the user, give "CP MEIER"; two other captains give "CP
        // MEIER;CP KRAUSE".
        if ((crew->*test)() && !IsItMe(crew))
            s += crew->Fkt + QLatin1Char(' ') + crew->Name + QLatin1Char(';');
    }
    // Drops the separator after the last entry; on an empty text it does nothing.
    s.chop(1);
    return s;
}

QString TCrewList::Letzter(bool (TCrew::*test)() const) const
{
    QString s;
    for (const TCrew* crew : *Items()) {
        // Each match overwrites the text, so the last one in list order wins; the user is not left
        // out here.
        if ((crew->*test)())
            s = crew->Fkt + QLatin1Char(' ') + crew->Name;
    }
    return s;
}

QString TCrewList::Cpt() const
{
    return Liste(&TCrew::isCPT);
}

QString TCrewList::SFO() const
{
    return Liste(&TCrew::isSFO);
}

QString TCrewList::FO() const
{
    return Liste(&TCrew::isFO);
}

QString TCrewList::SFOFO() const
{
    const QString s = SFO();
    const QString name = Einstellungen().User.Name;
    // The surname test is a case-sensitive substring check, so the name "BAUER" also hides "SFO
    // BAUERMANN".
    if (!name.isEmpty() && s.contains(name))
        return QString();
    return s;
}

QString TCrewList::Purser() const
{
    return Letzter(&TCrew::isPurser);
}

QString TCrewList::FE() const
{
    return Letzter(&TCrew::isFE);
}

QString TCrewList::AC() const
{
    return Letzter(&TCrew::isAC);
}

QString TCrewList::All() const
{
    QString s;
    for (const TCrew* crew : *Items()) {
        if (crew->Name.isEmpty())
            continue;
        if (!s.isEmpty())
            s += QStringLiteral(", ");
        s += crew->Name;
    }
    return s;
}
