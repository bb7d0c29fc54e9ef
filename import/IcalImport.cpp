/*
 * Reads an iCalendar roster into logbook legs and hands them to the logbook service as one roster.
 * Lies parses the file through TIcalSpeicher and TIcalKalender, which pass each VEVENT to
 * ReadEvent as soon as it is parsed. AnalyseIcalEvent then classifies the event and keeps duties
 * in FItems. Event order in the file matters: a check-in or pick-up time waits in FCheckIn for the
 * next kept duty, and hotel and check-out events are attached to the last kept one. Import then
 * writes a protocol text file beside the roster, and Uebernahme sorts and numbers the items before
 * SaveIcalFlights stores them.
 */
#include "import/IcalImport.h"

#include "import/VCalendar.h"
#include "import/VCalEntity.h"
#include "import/VObjStorage.h"
#include "import/Dienstplandatei.h"
#include "import/ImportEinsatzplan.h"

#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"
#include "model/FlugbuchService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcIcal, "quarn.import.ical")

namespace {

const QString Titel = QStringLiteral("ICAL Import");

// Times are compared as whole milliseconds, so equal clock times compare exactly equal.
qint64 Ms(TDateTime t)
{
    return DurationToMSecs(t);
}

QString UhrzeitUTC(const TFlugbuchitem& item)
{
    // The UTC start as "hh:nn", the form in which check-in and check-out times are kept.
    return FormatDateTime(QStringLiteral("hh:nn"), item.Plan()->UTCStart());
}

// The text after the first occurrence of sep, or empty.
QString Nach(const QString& text, const QString& sep)
{
    // Nach("DH FRA-MUC", "DH") gives " FRA-MUC"; text without sep gives an empty string, not the
    // text.
    const qsizetype i = text.indexOf(sep);
    return i < 0 ? QString() : text.mid(i + sep.size());
}

} // namespace

QString ProtokollName(const QString& fileName)
{
    // The protocol lies beside the roster with the last suffix replaced: "plan.ics" gives
    // "plan.txt", "a.b.ics" gives "a.b.txt", and "plan.txt" gives "plan.txt.txt".
    const QFileInfo fi(fileName);
    QString name = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".txt"));
    // A roster that is itself a ".txt" file must not be overwritten by its protocol.
    if (QFileInfo(name).absoluteFilePath() == fi.absoluteFilePath())
        name = fileName + QStringLiteral(".txt");
    return name;
}

TIcalFlug::~TIcalFlug() = default;

QString HotelText(const QString& text)
{
    // Text without ":" gives an empty string; each escaped "\n" of the calendar text becomes
    // "\n\r".
    QString s = Nach(text, QStringLiteral(":"));
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n\r"));
    return s;
}

TIcalImport::TIcalImport() = default;

TIcalImport::~TIcalImport() = default;

bool TIcalImport::Abgleichen(const TIcalFlug& item)
{
    // Used through the Abgleich function of the plan built in Uebernahme.
    return TFlugbuchService::AbgleichFlug(item);
}

// A calendar that hands each event to the import as it is read and keeps none.
class TIcalImport::TIcalKalender : public TVCalendar {
public:
    explicit TIcalKalender(TIcalImport& import) : m_import(import) { }

protected:
    void ChildGelesen(std::unique_ptr<TVBaseObj> child) override
    {
        // Beyond the entries of any roster the rest is only parsed, not kept.
        if (m_import.FItems.size() > size_t(Dienstplandatei::GrenzeEintraege))
            return;
        // Only VEVENT children become items, and the child is destroyed when this call returns.
        // The size check runs before each child, so at most GrenzeEintraege + 1 items are kept.
        const auto* event = dynamic_cast<const TVCalEntity*>(child.get());
        if (event && event->VType().EntityType() == TVType::tenVEvent)
            m_import.ReadEvent(*event);
    }

private:
    TIcalImport& m_import;
};

// The store whose calendars are such calendars.
class TIcalImport::TIcalSpeicher : public TVObjStorage {
public:
    explicit TIcalSpeicher(TIcalImport& import) : m_import(import) { }
    std::unique_ptr<TVBaseObj> CreateChild(const QString& kind) override
    {
        // Only a VCALENDAR child, matched case-insensitively, gets a calendar that feeds this
        // import; other kinds get none.
        if (kind.compare(VTypeKeyword(TVType::tenVCalendar), Qt::CaseInsensitive) == 0)
            return std::make_unique<TIcalKalender>(m_import);
        return nullptr;
    }

private:
    TIcalImport& m_import;
};

QString TIcalImport::Lies(const QString& fileName)
{
    // The state of an earlier read is cleared, so each call starts from an empty list.
    FFileName = fileName;
    FItems.clear();
    FCheckIn.clear();
    // A file far larger than any roster is refused before it is read.
    const QString groesse = Dienstplandatei::Pruefe(fileName, Dienstplandatei::GrenzeIcal);
    if (!groesse.isEmpty())
        return groesse;
    // Each event is read into an item as soon as its block is parsed and
    // then let go: what the import holds grows with the items it keeps, not
    // with a calendar object of every event.
    TIcalSpeicher store(*this);
    // ChildGelesen fills FItems during this call.
    const TVLoadResult result = store.LoadFromFile(fileName);
    // A cut-off file keeps the objects read before its end: its calendar is
    // incomplete and must not replace the stored period. The items of a
    // file that is not used are dropped.
    QString fehler;
    // The checks run in order: the load result, exactly one top-level element, then the item
    // count; a Count other than one gives the "too many" message.
    if (result != TVLoadResult::Ok)
        fehler = LeseFehler(result, fileName);
    else if (store.Count() != 1)
        fehler = QStringLiteral("Zu viele Elemente in ") + fileName;
    else
        fehler = Dienstplandatei::PruefeEintraege(fileName, qsizetype(FItems.size()));
    if (!fehler.isEmpty()) {
        // On any error the kept items are dropped, so a later SaveIcalFlights stores nothing.
        FItems.clear();
        FCheckIn.clear();
    }
    return fehler;
}

QString TIcalImport::LeseFehler(TVLoadResult result, const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // Binary and NoCalendar share one message; Empty leaves the switch and gets the message below.
    switch (result) {
    case TVLoadResult::Ok:
        return QString();
    case TVLoadResult::Truncated:
        return QStringLiteral("Die Datei ") + name
            + QStringLiteral(" ist unvollständig: der Kalender bricht vor seinem Ende ab. Es wurde nichts übernommen.");
    case TVLoadResult::Binary:
    case TVLoadResult::NoCalendar:
        return QStringLiteral("Die Datei ") + name
            + QStringLiteral(" ist keine iCalendar-Datei. Es wurde nichts übernommen.");
    case TVLoadResult::Empty:
        break;
    }
    // No bytes, or nothing but blank lines.
    return QStringLiteral("Die Datei ") + name + QStringLiteral(" ist leer. Es wurde nichts übernommen.");
}

bool TIcalImport::Import(const QString& fileName, TImportErgebnis& aErgebnis)
{
    aErgebnis.Titel = Titel;
    // One box per outcome: why nothing was read, why nothing was stored, or
    // "Import beendet" with the legs no row could take.
    const QString fehler = Lies(fileName);
    if (!fehler.isEmpty()) {
        qCInfo(lcIcal) << fileName << "nicht gelesen:" << fehler;
        aErgebnis.Melde(fehler);
        return false;
    }
    // The protocol is written before storing; a write failure throws EQuarnException out of Import
    // before anything is stored.
    WriteIcalProtocol(ProtokollName(fileName));
    QStringList nicht;
    // A failed save has already added its message, so nothing else is reported.
    if (!SaveIcalFlights(nicht, aErgebnis))
        return false;
    // Legs the service did not store follow "Import beendet" line by line in the same message.
    nicht.prepend(QStringLiteral("Import beendet"));
    aErgebnis.Melde(nicht.join(QLatin1Char('\n')));
    return true;
}

bool TIcalImport::Import(const QString& fileName)
{
    TImportErgebnis ergebnis;
    const bool ok = Import(fileName, ergebnis);
    ZeigeMeldungen(ergebnis);
    return ok;
}

void TIcalImport::ReadIcalEvents(const TVCalendar& calendar)
{
    // The children stand in the order of their numbers: one walk, no look-up per number.
    for (const TVBaseObj* child : calendar) {
        // The same filter as ChildGelesen, for a calendar held whole instead of streamed.
        const auto* event = dynamic_cast<const TVCalEntity*>(child);
        if (event && event->VType().EntityType() == TVType::tenVEvent)
            ReadEvent(*event);
    }
}

void TIcalImport::ReadEvent(const TVCalEntity& event)
{
    // Every event starts as etKeiner; AnalyseIcalEvent drops it unless a rule gives it a type.
    auto item = std::make_unique<TIcalFlug>();
    item->Typ = etKeiner;
    item->SDuty = event.VSummary.GetPropertyValue();
    // A leading "* " of the summary is removed before any code is read.
    if (item->SDuty.startsWith(QLatin1String("* ")))
        item->SDuty.remove(0, 2);

    TBasetimeObject* plan = item->Plan();
    // A UTC time is set as UTC and any other as local time; a missing DTSTART or DTEND leaves that
    // end of the plan untouched.
    if (event.VDtStart.IsSet()) {
        if (event.VDtStart.IsUtc())
            plan->SetUTCStart(event.VDtStart.DateTime());
        else
            plan->SetLTStart(event.VDtStart.DateTime());
    }
    if (event.VDtEnd.IsSet()) {
        if (event.VDtEnd.IsUtc())
            plan->SetUTCEnde(event.VDtEnd.DateTime());
        else
            plan->SetLTEnde(event.VDtEnd.DateTime());
    }
    // Only a set LOCATION is copied; description and categories are read whether set or not.
    if (event.VLocation.IsSet())
        item->sdep = event.VLocation.GetPropertyValue();
    item->SInfo = event.VDescription.GetPropertyValue();
    item->sreq = event.VCategories.GetPropertyValue();
    AnalyseIcalEvent(std::move(item));
}

void TIcalImport::AnalyseIcalEvent(std::unique_ptr<TIcalFlug> item)
{
    // Company-dependent codes ("T") and crew numbers read the profile of the day.
    SetProfilDatum(item->Plan()->UTCStartdatum());

    // Example: "DH LH400: FRA-MUC" sets the deadhead flag and leaves code "LH400", Von "FRA" and
    // Nach "MUC". Any "DH" in the summary counts, wherever it stands.
    QString text = item->SDuty;
    if (text.contains(QLatin1String("DH"))) {
        item->DH = true;
        item->Typ = etEinsatz;
        text = Nach(text, QStringLiteral("DH")).trimmed();
    }
    QString code = text;
    // The part before the first ":" is the code and the rest the route; "OFF: FRA" gives "FRA" for
    // both Von and Nach. Without ":", a LOCATION gives both stations.
    if (text.contains(QLatin1Char(':'))) {
        code = SplitToken(text, QLatin1Char(':'));
        QString strecke = text;
        item->Von = SplitToken(strecke, QLatin1Char('-')).trimmed();
        item->Nach = strecke.trimmed();
        if (item->Nach.isEmpty())
            item->Nach = item->Von;
    } else if (!item->sdep.isEmpty()) {
        item->Von = item->sdep.trimmed();
        item->Nach = item->Von;
    }
    code = code.trimmed();

    // The item's own deadhead test also makes it a flight with the flag set.
    if (item->isDH()) {
        item->Typ = etEinsatz;
        item->DH = true;
    }

    if (item->isFlug() || item->DH) {
        item->Typ = etEinsatz;
        item->SetFlugNr(code);
    } else if (item->isSim()) {
        item->Typ = etSimulator;
        item->SetFlugNr(code);
    } else if (item->isHotel() || item->isCheckOut()) {
        if (!FItems.empty()) {
            TIcalFlug* vorher = FItems.back().get();
            if (item->isHotel())
                vorher->SetHotel(HotelText(item->SInfo));
            else
                vorher->SetCheckOut(UhrzeitUTC(*item));
        }
        return;
    } else if (item->isCheckIn() || item->isPickUp()) {
        FCheckIn = UhrzeitUTC(*item);
        return;
    } else {
        // Other codes take their type from CodeToEinsatzTyp; the flight numbers "-", "--" and "O"
        // are dropped.
        item->Typ = CodeToEinsatzTyp(code, TInputSource::ICAL);
        item->SetFlugNr(code);
        const QString nr = item->FlugNr();
        if (nr == QLatin1String("-") || nr == QLatin1String("--") || nr == QLatin1String("O"))
            item->Typ = etKeiner;
    }
    // A dropped event leaves FCheckIn as it is for the next kept item.
    if (item->Typ == etKeiner)
        return;

    if (!FCheckIn.isEmpty()) {
        item->SetCheckIn(FCheckIn);
        FCheckIn.clear();
    }
    ParseIcalCrew(*item);

    TBasetimeObject* plan = item->Plan();
    // An event from local 00:00 to 00:00 counts as a whole day, like free types and spans that
    // IsGanzerTagLT accepts; such items get leg 0 and the local start date as their day, while
    // others take their UTC start date.
    const bool mitternacht = Ms(plan->LTStartzeit()) == 0 && Ms(plan->LTEndzeit()) == 0;
    if (IsFreiTyp(item->Typ) || mitternacht || IsGanzerTagLT(plan->UTCStart(), plan->UTCEnde())) {
        const TDateTime tag = plan->LTStartdatum();
        item->Leg = 0;
        plan->SetGanzerTag(tag);
        item->SchichtDatum = tag;
    } else {
        item->SchichtDatum = plan->UTCStartdatum();
    }
    // When local start and end times are equal, the end is set one minute earlier: a span from
    // 08:00 to 08:00 ends at 07:59.
    if (Ms(plan->LTStartzeit()) == Ms(plan->LTEndzeit()))
        plan->SetLTEndzeit(plan->LTEndzeit() - DateTimeConst::OneMinute);

    FItems.push_back(std::move(item));
}

void TIcalImport::ParseIcalCrew(TIcalFlug& item) const
{
    // The headings are removed before splitting, so "Cockpit:" and "Cabin:" are not read as crew
    // lines. Escaped commas are restored, and each escaped line break becomes a single backslash,
    // the separator for the split below.
    QString text = item.SInfo;
    text.remove(QStringLiteral("Cockpit:"));
    text = text.trimmed();
    text.remove(QStringLiteral("Cabin:"));
    text = text.trimmed();
    text.replace(QStringLiteral("\\,"), QStringLiteral(","));
    text = text.trimmed();
    text.replace(QStringLiteral("\\n"), QStringLiteral("\\"));
    text = text.trimmed();

    const QString eigeneNr = Einstellungen().User.PKNr;
    TImpCrewName* offen = nullptr;   // the last entry while it waits for its duty line
    for (const QString& roh : text.split(QLatin1Char('\\'))) {
        const QString teil = roh.trimmed();
        // Empty parts are the gaps the removed headings leave; they are no duty line.
        if (teil.isEmpty())
            continue;
        // A part with ":" opens a crew entry: "CP: MEIER, HANS (12345)" gives Fkt "CP", Name
        // "MEIER", VorName "HANS" and id "12345"; without a comma, the name ends at the first
        // blank.
        if (teil.contains(QLatin1Char(':'))) {
            QString rest = teil;
            QString fkt = SplitToken(rest, QLatin1Char(':')).trimmed();
            fkt.remove(QLatin1Char(','));
            rest = rest.trimmed();
            if (!item.crew)
                item.crew = std::make_unique<TImpCrew>();
            TImpCrewName* c = item.crew->AddCrewName();
            c->Fkt = fkt;
            c->Name = SplitToken(rest, rest.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(' ')).trimmed();
            c->VorName = SplitToken(rest, QLatin1Char('(')).trimmed();
            c->id = SplitToken(rest, QLatin1Char(')')).trimmed();
            // When IsCIB() holds, a leading "C" of the id is dropped.
            if (IsCIB() && c->id.startsWith(QLatin1Char('C')))
                c->id.remove(0, 1);
            offen = c;
        } else if (offen) {
            offen->Duty = teil;
            const bool checker = teil.contains(QLatin1String("Checker"));
            // A simulator session becomes training only when the user is its checker, matched by
            // personnel number; a checker's function becomes "CC" before it is written to the
            // remark.
            if (checker && item.Typ == etSimulator && !eigeneNr.isEmpty() && offen->id == eigeneNr)
                item.Typ = etAusbildung;
            if (checker)
                offen->Fkt = QStringLiteral("CC");
            item.Bemerkung += offen->Fkt + QLatin1Char(' ') + offen->Name + QLatin1Char(' ') + teil + BemerkungTrenner;
            offen = nullptr;
        } else {
            item.Bemerkung += teil;
        }
    }
    // One trailing character is removed when the remark ends with the separator.
    if (item.Bemerkung.endsWith(BemerkungTrenner))
        item.Bemerkung.chop(1);
}

QString TIcalImport::ProtokollText() const
{
    const QString tab = QStringLiteral("\t");
    const QString zeilenende = QStringLiteral("\r\n");
    const QString format = QStringLiteral("dd.mm.yy hh:nn");
    QString text;
    for (const auto& item : FItems) {
        // One line per item: type number, flight number with "DH " for deadheads, then UTC start,
        // stations and UTC end in "dd.mm.yy hh:nn", followed by only those of check-in, hotel and
        // check-out that are set; each crew member follows on a line of its own.
        text += QString::number(item->Typ) + tab + (item->DH ? QStringLiteral("DH ") : QString()) + item->FlugNr()
                + tab + FormatDateTime(format, item->Plan()->UTCStart()) + tab + item->Von + tab + item->Nach + tab
                + FormatDateTime(format, item->Plan()->UTCEnde()) + tab;
        if (!item->CheckIn().isEmpty())
            text += QStringLiteral("Checkin: ") + item->CheckIn() + tab;
        if (!item->Hotel().isEmpty())
            text += QStringLiteral("Hotel: ") + item->Hotel() + tab;
        if (!item->CheckOut().isEmpty())
            text += QStringLiteral("Checkout: ") + item->CheckOut() + tab;
        text += zeilenende;
        if (item->crew) {
            for (const auto& c : item->crew->CrewName)
                text += c->Fkt + tab + c->id + tab + c->Name + tab + c->VorName + zeilenende;
        }
    }
    return text;
}

void TIcalImport::WriteIcalProtocol(const QString& fileName) const
{
    const QString text = ProtokollText();
    // QSaveFile replaces the file only on commit, so a failed write leaves an existing protocol as
    // it was; any failure throws.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(TextCodec::EncodeAnsiOrUtf8(text)) < 0 || !f.commit())
        throw EQuarnException(QStringLiteral("Das Protokoll %1 konnte nicht geschrieben werden.").arg(fileName));
}

TDienstplanUebernahme TIcalImport::Uebernahme()
{
    TDienstplanUebernahme plan;
    // Without items the plan is returned as constructed, with no entries.
    if (FItems.empty())
        return plan;

    // In the order of their starts (events of equal start as in the file):
    // each item's day and leg number are corrected against the one before.
    std::vector<TIcalFlug*> folge;
    // folge only points into FItems, which keeps ownership.
    for (const auto& item : FItems)
        folge.push_back(item.get());
    // An event the calendar holds twice is one duty, not two legs.
    OhneDoppelteDienste(folge);
    // stable_sort keeps events of equal start in file order once duplicates are removed.
    std::stable_sort(folge.begin(), folge.end(), [](const TIcalFlug* a, const TIcalFlug* b) {
        return Ms(a->Plan()->UTCStart()) < Ms(b->Plan()->UTCStart());
    });

    for (const TIcalFlug* item : folge) {
        const TDateTime a = item->Plan()->LTStartdatum();
        const TDateTime e = item->Plan()->LTEnddatum();
        // LoeschenVon 0 means unset; the period runs from the earliest local start date to the
        // latest local end date, so legs on 10.06. and on 12.06.-13.06. give 10.06. to 13.06.
        plan.LoeschenVon = plan.LoeschenVon == 0 ? a : std::min(plan.LoeschenVon, a);
        plan.LoeschenBis = std::max(plan.LoeschenBis, e);
    }

    // Each leg against the leg before it; a whole day is none (see
    // TImportEinsatzplan): local midnight may lie between two legs of a night.
    const TIcalFlug* vorher = nullptr;
    std::vector<TFlugbuchitem*> nummern;
    for (TIcalFlug* item : folge) {
        const bool ganzerTag = GanztagsEintrag(*item);
        // A whole day is corrected without a predecessor and does not become the predecessor of
        // the next leg.
        item->KorrigiereDatum(ganzerTag ? nullptr : vorher);
        // An "FX" item is corrected but is neither stored, numbered nor made a predecessor.
        if (item->FlugNr() == QLatin1String("FX"))
            continue;
        nummern.push_back(item);
        TDienstplanEintrag eintrag;
        eintrag.Flug = item;
        if (item->crew) {
            eintrag.MitCrew = true;
            // Crew members are copied in the order they were read.
            for (const auto& c : item->crew->CrewName)
                eintrag.Crew.push_back({c->id, c->VorName, c->Name, c->Fkt, c->Von, c->Nach});
        }
        plan.Eintraege.push_back(std::move(eintrag));
        if (!ganzerTag)
            vorher = item;
    }
    // Legs are numbered over the stored items only, in start order.
    NummeriereLegs(nummern);
    // The comparison captures this, so the plan must not be used after the import is destroyed;
    // the cast holds because every item is a TIcalFlug.
    plan.Abgleich = [this](const TFlugbuchitem& f) { return Abgleichen(static_cast<const TIcalFlug&>(f)); };
    return plan;
}

bool TIcalImport::SaveIcalFlights(QStringList& nichtGespeichert, TImportErgebnis& aErgebnis)
{
    // Nothing read means nothing stored and success; Import then reports "Import beendet" alone.
    if (FItems.empty())
        return true;
    const TUebernahmeErgebnis e = TFlugbuchService::UebernimmDienstplan(Uebernahme());
    if (!e.Gespeichert) {
        qCWarning(lcIcal) << FFileName << "nicht gespeichert:" << e.Fehler;
        aErgebnis.Melde(QStringLiteral("Der Dienstplan aus ") + QFileInfo(FFileName).fileName()
                        + QStringLiteral(" wurde nicht gespeichert, das Flugbuch ist unverändert.\n") + e.Fehler);
        return false;
    }
    // Each leg the service left out is listed with its flight number and local start date.
    for (const TFlugbuchitem* f : e.NichtGespeichert)
        nichtGespeichert << QStringLiteral("Flug : ") + f->FlugNr() + QStringLiteral(" am ")
                                + FormatDateTime(QStringLiteral("dd.mm.yyyy"), f->Plan()->LTStart())
                                + QStringLiteral(" konnte nicht gespeichert werden");
    return true;
}

int ImportIcalFile(const QString& fileName)
{
    TIcalImport import;
    import.Import(fileName);
    // Returns 1 whatever the import's outcome; the messages have already been shown.
    return 1;
}

TImportErgebnis LiesIcalFile(const QString& fileName)
{
    TImportErgebnis ergebnis;
    TIcalImport import;
    import.Import(fileName, ergebnis);
    return ergebnis;
}
