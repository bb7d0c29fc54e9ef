/*
 * Turns the crew list of one leg into grid rows and back. Each row is a string list of csAnzahl
 * texts indexed by TCrewSpalte. Fuellen builds the rows and asks the logbook service for the day
 * last flown with each member, up to the leg's shift day. SetZelle, Einfuegen and Loeschen change
 * only the rows. Speichern turns the rows into crew entries for TFlugbuchService::SpeichereCrew.
 * The constructor leaves the rows empty, so Fuellen must run before the grid is read. The label
 * getters read the two leg pointers and fall back to "-" or an empty text where a leg is absent.
 */
#include "ui/CrewViewModel.h"

#include "core/Aktuell.h"
#include "core/FormatSettings.h"
#include "model/CrewList.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "model/SenListe.h"

#include <QDate>

namespace {

// Every row has exactly csAnzahl entries, so Zelle and SetZelle can index any column below
// csAnzahl without checking the row's own length.
QStringList LeereZeile()
{
    QStringList z;
    for (int i = 0; i < csAnzahl; ++i)
        z << QString();
    return z;
}

QString FlugNrVon(const TFlugbuchitem* f)
{
    return f ? f->FlugNr() : QStringLiteral("-");
}

// The type (Muster) wins; the aircraft AC is shown only when the type is empty.
QString ACVon(const TFlugbuchitem* f)
{
    if (!f)
        return QStringLiteral("-");
    return f->Muster.isEmpty() ? f->AC : f->Muster;
}

}   // namespace

// Subtracts the years, then takes one off when aBis falls earlier in the calendar year than aVon.
// Example: 15.06.1970 to 10.05.2021 gives 51, and May before June makes it 50.
int GanzeJahre(TDateTime aVon, TDateTime aBis)
{
    const QDate von = ToQDate(aVon);
    const QDate bis = ToQDate(aBis);
    int jahre = bis.year() - von.year();
    if (bis.month() < von.month() || (bis.month() == von.month() && bis.day() < von.day()))
        --jahre;
    return jahre;
}

TCrewViewModel::TCrewViewModel(const TFlugbuchitem* aFlug, const TFlugbuchitem* aNachFlug, TCrewList* aCrewList,
                               QObject* parent)
    : TViewModelBase(parent), FFlug(aFlug), FNachFlug(aNachFlug), FCrews(aCrewList)
{
}

QString TCrewViewModel::FlugNr() const
{
    return FlugNrVon(FFlug);
}

QString TCrewViewModel::AC() const
{
    return ACVon(FFlug);
}

QString TCrewViewModel::Strecke() const
{
    return FFlug ? FormatStrecke(FFlug) : QString();
}

QString TCrewViewModel::NextFlugNr() const
{
    return FlugNrVon(FNachFlug);
}

QString TCrewViewModel::NextAC() const
{
    return ACVon(FNachFlug);
}

QString TCrewViewModel::NextStrecke() const
{
    // Unlike Strecke, which is empty without a leg, the next leg's period reads "-" when there is
    // no next leg.
    return FNachFlug ? FormatStrecke(FNachFlug) : QStringLiteral("-");
}

QString TCrewViewModel::FormatStrecke(const TFlugbuchitem* f)
{
    if (!f)
        return QString();
    const TBasetimeObject* p = f->Plan();
    // Builds: planned UTC start date, departure, planned UTC start and end times, arrival.
    return FormatDateTime(QStringLiteral("dd.mmm.yy"), p->UTCStartdatum()) + QLatin1Char(' ') + f->Von + QLatin1Char(' ')
        + FormatDateTime(QStringLiteral("hh:nn"), p->UTCStartzeit()) + QStringLiteral(" - ")
        + FormatDateTime(QStringLiteral("hh:nn"), p->UTCEndzeit()) + QLatin1Char(' ') + f->Nach;
}

const QStringList& TCrewViewModel::Funktionen()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QStringList f{QStringLiteral("CC"), QStringLiteral("CP"), QStringLiteral("SF"),
                               QStringLiteral("FO"), QStringLiteral("P2"), QStringLiteral("P1"),
                               QStringLiteral("FC"), QStringLiteral("FB"), QStringLiteral("AC")};
    return f;
}

void TCrewViewModel::Fuellen()
{
    FZeilen.clear();
    // The limit for the last-flown search is the leg's shift day when it is set (above 0).
    // Otherwise it is the planned UTC start date, and 0 when there is no leg.
    const TDateTime schicht = FFlug ? (FFlug->SchichtDatum > 0 ? FFlug->SchichtDatum : FFlug->Plan()->UTCStartdatum()) : 0;
    const int n = FCrews ? FCrews->Count() : 0;
    for (int i = 0; i < n; ++i) {
        TCrew* c = FCrews->Items()->Items(i);
        QStringList z = LeereZeile();
        z[csPkNr] = c->PkNr;
        z[csName] = c->Name;
        z[csVorname] = c->Vorname;
        z[csFkt] = c->Fkt;
        z[csPlatz] = c->Platz;
        z[csPos] = QString::number(c->Position);
        // Service years count from Einstellung and age from Geburtstag, both up to now. This
        // column is filled only when a birthday is set, otherwise it reads "-/-".
        if (c->Geburtstag > 0)
            z[csDJAlter] = QString::number(GanzeJahre(c->Einstellung, Clock::Now())) + QLatin1Char('/')
                + QString::number(GanzeJahre(c->Geburtstag, Clock::Now()));
        else
            z[csDJAlter] = QStringLiteral("-/-");
        if (c->Kommt)
            z[csKommt] = c->Von.isEmpty() ? QStringLiteral("START") : c->Von;
        if (c->geht)
            z[csGeht] = c->Nach.isEmpty() ? QStringLiteral("ENDE") : c->Nach;
        // Writes the day into the caller's crew object for every member, the user included. The
        // day is shown only for the others.
        c->LetztGeflogenam = TFlugbuchService::LetztGeflogenAm(c->PkNr, schicht);
        if (!FCrews->IsItMe(c) && c->LetztGeflogenam > 0)
            z[csZuletzt] = DateToStr(c->LetztGeflogenam);
        FZeilen.push_back(z);
    }
    // With no members the grid still gets one empty row to type into; Loeschen keeps at least this
    // one row.
    if (FZeilen.empty())
        FZeilen.push_back(LeereZeile());
}

QString TCrewViewModel::Zelle(int aZeile, int aSpalte) const
{
    if (aZeile < 0 || aZeile >= Zeilen() || aSpalte < 0 || aSpalte >= csAnzahl)
        return QString();
    return FZeilen.at(size_t(aZeile)).at(aSpalte);
}

void TCrewViewModel::SetZelle(int aZeile, int aSpalte, const QString& aText)
{
    if (aZeile < 0 || aZeile >= Zeilen() || aSpalte < 0 || aSpalte >= csAnzahl)
        return;
    QStringList& z = FZeilen[size_t(aZeile)];
    // Re-entering the same personnel number returns at once, so names typed by hand survive. A new
    // number is looked up. A lookup exception is swallowed, and names change only when the lookup
    // gave a first name or name. Either way the number itself is then stored.
    if (aSpalte == csPkNr) {
        if (aText == z.at(csPkNr))
            return;
        QString vorname, name, fkt;
        try {
            TSenListe::GetCrewByPkNr(aText, vorname, name, fkt);
        } catch (const EQuarnException&) {
            // Without the seniority list the row keeps its names.
        }
        if (!vorname.isEmpty() || !name.isEmpty()) {
            z[csVorname] = vorname;
            z[csName] = name;
            z[csFkt] = fkt;
        }
    }
    z[aSpalte] = aText;
}

int TCrewViewModel::Einfuegen(int aZeile)
{
    // The new row goes after aZeile, clamped to 0..Zeilen(). With 3 rows: aZeile 2 gives 3
    // (appended), -1 gives 0 (top), 10 gives 3.
    const int neu = qBound(0, aZeile + 1, Zeilen());
    FZeilen.insert(FZeilen.begin() + neu, LeereZeile());
    return neu;
}

void TCrewViewModel::Loeschen(int aZeile)
{
    if (aZeile < 0 || aZeile >= Zeilen())
        return;
    if (Zeilen() > 1)
        FZeilen.erase(FZeilen.begin() + aZeile);
    else
        FZeilen[0] = LeereZeile();
}

bool TCrewViewModel::Speichern()
{
    // The old message is cleared first, so Fehler() describes only this attempt.
    FFehler.clear();
    if (!FFlug) {
        FFehler = QStringLiteral("Kein Flug gewählt.");
        return false;
    }
    std::vector<TCrewEintrag> crew;
    // Every row becomes an entry in grid order, empty rows included.
    for (const QStringList& z : FZeilen) {
        TCrewEintrag e;
        e.PkNr = z.at(csPkNr);
        e.VorName = z.at(csVorname);
        e.Name = z.at(csName);
        e.Fkt = z.at(csFkt);
        e.Platz = z.at(csPlatz);
        // Where and when a member joins and leaves comes from the crew list entry with the same
        // number, not from the grid's join and leave texts. Rows with a new number get neither.
        if (const TCrew* c = FCrews ? FCrews->GetCrewPkNr(e.PkNr) : nullptr) {
            e.Von = c->Von;
            e.Nach = c->Nach;
        }
        crew.push_back(e);
    }
    const TSchreibErgebnis e = TFlugbuchService::SpeichereCrew(*FFlug, AC(), crew);
    if (!e.Gespeichert) {
        FFehler = QStringLiteral("Die Crew wurde nicht gespeichert: %1").arg(e.Fehler);
        return false;
    }
    // The rebuild runs only after a successful store. On failure the rows stay as edited.
    TFlugbuchService::Neuaufbau(true);
    return true;
}

bool TCrewViewModel::DatumGewaehlt(int aZeile)
{
    TDateTime d = 0;
    // An empty or non-date text in the last-flown column leaves the current day unchanged and
    // returns false.
    if (!TryStrToDate(Zelle(aZeile, csZuletzt), d))
        return false;
    Aktuell().SetAktDay(d);
    return true;
}
