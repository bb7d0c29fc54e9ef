/*
 * Builds and saves the entry window's list of events that are no flights, and of birthdays.
 * Reading fills the list from TFlugbuchService with status 0 and the row key of each leg.
 * EventEintragen merges free-day legs into an existing TEintrag whose dates they continue; every
 * other leg, and every birthday, becomes an entry of its own. Entries hold their legs and dates in
 * memory only. Speichern gathers, through each entry's Sammle, what to write or delete and hands
 * it to the service in two calls, events first.
 */
#include "model/EventEintrag.h"

#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/GanzerTag.h"
#include "core/QuarnException.h"
#include "model/Flugbuchitem.h"

#include <QDate>

void TBaseEintrag::SetBisDate(TDateTime v)
{
    FBisDate = v;
    if (FVonDate > FBisDate)
        FVonDate = FBisDate;
}

void TBaseEintrag::SetVonDate(TDateTime v)
{
    FVonDate = v;
    if (FVonDate > FBisDate)
        FBisDate = FVonDate;
}

QString TBaseEintrag::Praefix() const
{
    if (FStatus == stNeu)
        return QStringLiteral("**neu** ");
    if (FStatus == stGeloescht)
        return QStringLiteral("**gelöscht** ");
    return {};
}

// ---------------------------------------------------------------- TGeburtstag

QString TGeburtstag::Day() const
{
    // Each part is padded to two digits, so 24 December gives "1224" and 5 March gives "0305".
    const QDate d = ToQDate(FVonDate);
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

void TGeburtstag::SetDay(const QString& value)
{
    // Reads the two characters from position von as a number, and a missing or non-digit character
    // counts as 0. So "3" gives month 30, which is refused, while "1224" gives month 12, day 24.
    auto zahl = [&](int von) {
        int n = 0;
        for (int i = von; i < von + 2; ++i) {
            const QChar c = i < value.size() ? value.at(i) : QChar();
            n = n * 10 + (c.isDigit() ? c.digitValue() : 0);
        }
        return n;
    };
    // 2000 is a leap year, so "0229" is accepted.
    const QDate d(2000, zahl(0), zahl(2));
    // A day that no calendar has leaves the entry where it was.
    if (d.isValid())
        FVonDate = EncodeDate(2000, d.month(), d.day());
}

int TGeburtstag::Jahrgang() const
{
    // A blank or non-numeric FJahr gives 0, which DisplayText prints as "0"; only 1000 prints as
    // "--".
    bool ok = false;
    const int n = FJahr.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString TGeburtstag::DisplayText() const
{
    const QString tag = Day();
    const int jahr = Jahrgang();
    // Day() is "MMDD", so mid(2,2) is the day and left(2) the month: "1224" shows as "24.12".
    return Praefix() + tag.mid(2, 2) + QLatin1Char('.') + tag.left(2) + QLatin1Char(' ') + FName +
           QStringLiteral(" : Jahrgang ") + (jahr == 1000 ? QStringLiteral("--") : QString::number(jahr));
}

void TGeburtstag::Sammle(TEreignisAenderung& aAenderung)
{
    // A stored birthday (status 0) adds nothing. A row is described by its day, year and name, not
    // by a key.
    if (FStatus == stNeu)
        aAenderung.NeueGeburtstage.push_back(Zeile());
    else if (FStatus == stGeloescht)
        aAenderung.GeloeschteGeburtstage.push_back(Zeile());
}

// ---------------------------------------------------------------- TEintrag

TEintrag::TEintrag(QObject* parent) : TBaseEintrag(parent) { }
TEintrag::~TEintrag() = default;

TFlugbuchitem* TEintrag::First() const
{
    // First and Last are the first and last legs added, not the earliest and latest by date.
    return fList.empty() ? nullptr : fList.front().Flug.get();
}

TFlugbuchitem* TEintrag::Last() const
{
    return fList.empty() ? nullptr : fList.back().Flug.get();
}

void TEintrag::Add(std::unique_ptr<TFlugbuchitem> aFlug, std::optional<TZeilenSchluessel> aSchluessel)
{
    // Local-time dates widen the range, and 0 means not yet set. Adding a leg of 01.06. to 02.06.
    // to an entry of 03.06. to 05.06. makes the entry 01.06. to 05.06.
    const TDateTime von = aFlug->Plan()->LTStartdatum();
    const TDateTime bis = aFlug->Plan()->LTEnddatum();
    if (FVonDate == 0 || FVonDate > von)
        FVonDate = von;
    if (FBisDate == 0 || FBisDate < bis)
        FBisDate = bis;
    fList.push_back({std::move(aFlug), std::move(aSchluessel)});
}

bool TEintrag::CanJoin(const TFlugbuchitem& aFlug) const
{
    // An empty entry takes nothing, so an entry's first leg always comes through Add.
    if (fList.empty())
        return false;
    const TDateTime a = First()->Plan()->UTCStartdatum();
    const TDateTime c = Last()->Plan()->UTCEnddatum();
    const TDateTime u = aFlug.Plan()->UTCStartdatum();
    // Compared on UTC dates. With a first leg starting 03.06. and a last leg ending 05.06., legs
    // starting 02.06., 04.06. or 05.06. join; one starting 01.06. or 06.06. does not.
    return u == a - 1 || u == c || (a < u && u < c);
}

QString TEintrag::DisplayText() const
{
    const TFlugbuchitem* f = First();
    // Without legs the text carries no status prefix.
    if (!f)
        return QStringLiteral("**undefined**");
    QString text = DateToStr(f->Plan()->UTCStartdatum()) + QStringLiteral(" : ") + TimeToStr(f->Plan()->UTCStartzeit()) +
                   QStringLiteral(" - ") + TimeToStr(f->Plan()->UTCEndzeit());
    switch (f->Typ) {
    // Days-off and absence types replace the time line with a date range: the local start dates of
    // the first and last leg.
    case etUrlaub: case etOff: case etTeilzeit: case etKrank: case etUnbezUrlaub: case etOrtstag:
        text = DateToStr(f->Plan()->LTStartdatum()) + QStringLiteral(" - ") + DateToStr(Last()->Plan()->LTStartdatum());
        break;
    case etSimulator: case etAusbildung:
        text += QStringLiteral(" Kürzel : ") + f->FlugNr() + QStringLiteral(" Ort : ") + f->Von;
        break;
    case etEmergency: case etMedical:
        text += QStringLiteral(" Ort : ") + f->Von;
        break;
    case etDienstlich: case etSonstiges:
        text += QStringLiteral(" Kürzel : ") + f->FlugNr();
        break;
    default:
        break;
    }
    return Praefix() + text;
}

void TEintrag::Sammle(TEreignisAenderung& aAenderung)
{
    for (TLeg& leg : fList) {
        // The legs are handed over as pointers that the entry still owns, so the entry has to
        // outlive the write in Speichern.
        if (FStatus == stNeu && !leg.Schluessel)
            aAenderung.NeueFluege.push_back(leg.Flug.get());
        else if (FStatus == stGeloescht && leg.Schluessel)
            aAenderung.GeloeschteZeilen << *leg.Schluessel;
    }
}

// ---------------------------------------------------------------- TEventListe

TEintrag* TEventListe::AddNewEintrag()
{
    // The new entry is appended empty with status 0, for the caller to fill.
    auto* e = new TEintrag;
    Add(e);
    return e;
}

TGeburtstag* TEventListe::AddNewGeburtstag()
{
    auto* g = new TGeburtstag;
    Add(g);
    return g;
}

void TEventListe::EinlesenTyp(int aTyp)
{
    if (aTyp == etUnbenannt)
        EinlesenGeburtstag();
    else
        EinlesenEvent(aTyp);
}

void TEventListe::EinlesenGeburtstag()
{
    for (const TGeburtstagEintrag& z : TFlugbuchService::LadeGeburtstage()) {
        // Status 0 makes Speichern pass over what was read. A Tag that SetDay refuses leaves
        // VonDate at 0.
        TGeburtstag* g = AddNewGeburtstag();
        g->SetDay(z.Tag);
        g->SetName(z.Name);
        g->SetJahrgang(z.Jahr);
        g->SetStatus(TBaseEintrag::stGespeichert);
    }
}

void TEventListe::EinlesenEvent(int aTyp)
{
    // Each row goes through EventEintragen with its key, so free days read on following dates
    // merge into one entry in the order they are listed.
    for (TEreignisZeile& z : TFlugbuchService::LadeTyp(aTyp))
        EventEintragen(std::move(z.Flug), TBaseEintrag::stGespeichert, z.Schluessel);
}

void TEventListe::EventEintragen(std::unique_ptr<TFlugbuchitem> aFlug, int aStatus,
                                 std::optional<TZeilenSchluessel> aSchluessel)
{
    // Only legs that IsFreierTagLT counts as free are merged. Entries are tried in list order, and
    // the cast skips birthdays.
    if (IsFreierTagLT(aFlug->Typ, aFlug->Plan()->UTCStart(), aFlug->Plan()->UTCEnde())) {
        for (int i = 0; i < Count(); ++i) {
            auto* e = qobject_cast<TEintrag*>(Eintrag(i));
            if (e && e->CanJoin(*aFlug)) {
                e->Add(std::move(aFlug), std::move(aSchluessel));
                // The joined entry takes aStatus. So one new free day joined to a stored entry
                // marks the whole entry new, and Sammle then writes only the leg that has no key.
                e->SetStatus(aStatus);
                return;
            }
        }
    }
    TEintrag* e = AddNewEintrag();
    e->SetStatus(aStatus);
    e->Add(std::move(aFlug), std::move(aSchluessel));
}

TDateTime TEventListe::Speichern()
{
    TEreignisAenderung a;
    TDateTime erster = 0;
    // erster ends as the smallest VonDate among entries with status 1 or 3, even one that wrote
    // nothing, or 0 when every entry is stored.
    for (int i = 0; i < Count(); ++i) {
        TBaseEintrag* e = Eintrag(i);
        if (e->Status() == TBaseEintrag::stGespeichert)
            continue;
        e->Sammle(a);
        if (erster == 0 || e->VonDate() < erster)
            erster = e->VonDate();
    }
    // Events are written before birthdays. If the birthdays are refused, the exception comes after
    // the events are already stored.
    if (!a.NeueFluege.empty() || !a.GeloeschteZeilen.isEmpty()) {
        const TSchreibErgebnis r = TFlugbuchService::SpeichereEreignisse(a.NeueFluege, a.GeloeschteZeilen);
        if (!r.Gespeichert)
            throw EModelException(r.Fehler);
    }
    if (!a.NeueGeburtstage.empty() || !a.GeloeschteGeburtstage.empty()) {
        const TSchreibErgebnis r = TFlugbuchService::SpeichereGeburtstage(a.NeueGeburtstage, a.GeloeschteGeburtstage);
        if (!r.Gespeichert)
            throw EModelException(r.Fehler);
    }
    return erster;
}
