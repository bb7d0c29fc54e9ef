/*
 * Builds an import roster from a duty-plan page. The header title is walked again by ParseDetail
 * to read the period FVon to FBis. Day-title cells collect in FColHeader. Each element whose class
 * starts with "dutyplan-event " begins a duty in FImpFlug, and the event-title, location and time
 * elements after it fill that duty until the next event or SaveData closes it into
 * FImpEinsatzplan. SaveData refuses the page when the entries exceed the limit or there is no
 * period, and it writes the plan only when FSpeichern is set.
 */
#include "online/HTMLParserDutyplan.h"

#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "import/Dienstplandatei.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDutyplanSeite, "quarn.online.dutyplan")

namespace {

// The trailing blank keeps "dutyplan-event-title" out of this prefix. Its 15 characters are the
// ones DienstBeginnen strips with mid(15).
const QLatin1String EventKlasse("dutyplan-event ");

TDateTime Datum7(const QString& text)
{
    try {
        // Only the first seven characters are read; an unreadable text gives 0.
        return StrToDatum(text.left(7));
    } catch (const EQuarnException&) {
        return 0;
    }
}

} // namespace

THTMLParserDutyplan::~THTMLParserDutyplan() = default;

void THTMLParserDutyplan::ResetData()
{
    THTMLTableParser::ResetData();
    FImpFlug.reset();
    // A fresh plan for each page, so entries of an earlier page never carry over.
    FImpEinsatzplan = std::make_unique<TImportEinsatzplan>();
    FVon = 0;
    FBis = 0;
    FFehler.clear();
}

bool THTMLParserDutyplan::Parse(const QString& aName)
{
    // A saved page far larger than any month is refused by its size alone.
    const QString groesse = aName.isEmpty() ? QString() : Dienstplandatei::Pruefe(aName, Dienstplandatei::GrenzeDutyplanSeite);
    if (groesse.isEmpty())
        return THTMLParser::Parse(aName);
    ResetData();
    fName = aName;
    FFehler = groesse;
    qCWarning(lcDutyplanSeite) << aName << "nicht gelesen:" << FFehler;
    return false;
}

void THTMLParserDutyplan::ParseHeader(TMyIEParser&, const TElementInfo& aElement)
{
    if (!TMyIEParser::IsHeaderLevel4(aElement))
        return;
    const QString s = aElement.InnerText();
    FVon = Datum7(s);
    const qsizetype strich = s.indexOf(QLatin1Char('-'));
    FBis = strich < 0 ? 0 : Datum7(s.mid(strich + 1).trimmed());
    // The period is set only when both dates are readable and the end is not before the start.
    if (FVon > 0 && FBis >= FVon) {
        TBasetime periode;
        periode.SetLTStart(FVon);
        periode.SetLTEnde(FBis);
        FImpEinsatzplan->SetVonBis(periode);
    }
}

TDateTime THTMLParserDutyplan::Tag(const QString& aText) const
{
    // Without a period, a day title gives 0, and DienstSchliessen then drops the duty.
    if (FVon <= 0 || aText.trimmed().isEmpty())
        return 0;
    TDateTime tag = 0;
    try {
        tag = StrToDatumRef(aText, FVon);
    } catch (const EQuarnException&) {
        return 0;
    }
    // A day title has no year: a day before the period's start lies in the
    // year after it (a page across the turn of the year).
    if (tag > 0 && tag < FVon - 1) {
        int j = 0, m = 0, t = 0;
        DecodeDate(FVon, j, m, t);
        try {
            tag = StrToDatumRef(aText, EncodeDate(j + 1, 1, 1));
        } catch (const EQuarnException&) {
            return 0;
        }
    }
    return tag;
}

void THTMLParserDutyplan::DienstSchliessen()
{
    if (!FImpFlug)
        return;
    // Moving the duty out leaves FImpFlug empty unless a standby is handed back below.
    std::unique_ptr<TImpFlug> dienst = std::move(FImpFlug);
    // Hotel and briefing events are dropped.
    if (dienst->Typ == etHotel || dienst->Typ == etBriefing)
        return;
    if (dienst->SchichtDatum <= 0) {
        qCInfo(lcDutyplanSeite) << "Dienst ohne Tag übergangen:" << dienst->SDuty << dienst->SInfo;
        return;
    }
    if (PrepareImpFlug(*dienst, nullptr)) {
        // Beyond the entries of any roster nothing more is kept; SaveData
        // refuses the page.
        if (FImpEinsatzplan->ImpFlights().size() <= size_t(Dienstplandatei::GrenzeEintraege))
            FImpEinsatzplan->Add(std::move(dienst));
        return;
    }
    // A standby without its end goes on with the next event.
    if (dienst->Typ == etReserve)
        FImpFlug = std::move(dienst);
}

void THTMLParserDutyplan::DienstBeginnen(const QString& aKlasse)
{
    DienstSchliessen();
    if (!FImpFlug) {
        FImpFlug = std::make_unique<TImpFlug>();
        // FColHeader is cleared on TABLE only, so this is the first day title gathered since the
        // table began, cut to five characters.
        FImpFlug->SDate = FColHeader.isEmpty() ? QString() : FColHeader.first().left(5);
        FImpFlug->SchichtDatum = Tag(FImpFlug->SDate);
    }
    FImpFlug->SDuty = aKlasse.mid(15).trimmed();
    FImpFlug->Typ = CodeToEinsatzTyp(FImpFlug->SDuty, TInputSource::Dutyplan);
}

void THTMLParserDutyplan::ParseElement(const TElementInfo& Element)
{
    THTMLTableParser::ParseElement(Element);
    const QString& klasse = Element.ClassName;
    if (klasse == QLatin1String("dutyplan-header-title")) {
        // The header's OuterHTML is walked as a page of its own, so ParseHeader sees each inner
        // element, including the H4.
        ParseDetail(Element.OuterHTML(), [this](TMyIEParser& s, const TElementInfo& e) { ParseHeader(s, e); });
    } else if (TMyIEParser::IsTableData(Element) && klasse == QLatin1String("dutyplan-day-title")) {
        FColHeader << Element.InnerText();
    } else if (klasse.startsWith(EventKlasse)) {
        DienstBeginnen(klasse);
    } else if (!FImpFlug) {
        // Title, location and time elements before the first event are ignored.
        return;
    } else if (klasse == QLatin1String("dutyplan-event-title")) {
        FImpFlug->SInfo = Element.InnerText().trimmed();
    } else if (klasse == QLatin1String("location")) {
        const QString text = Element.InnerText();
        // Texts under four characters go first to sdep and then to sarr, where later ones
        // overwrite; longer texts go to sMuster.
        if (text.size() < 4) {
            if (FImpFlug->sdep.isEmpty())
                FImpFlug->sdep = text;
            else
                FImpFlug->sarr = text;
        } else {
            FImpFlug->sMuster = text;
        }
    } else if (klasse == QLatin1String("time")) {
        // The first time goes to sab and every later one to san, each cut to five characters.
        const QString text = Element.InnerText().left(5);
        if (FImpFlug->sab.isEmpty())
            FImpFlug->sab = text;
        else
            FImpFlug->san = text;
    }
}

bool THTMLParserDutyplan::SaveData()
{
    DienstSchliessen();
    // A standby still carried at the end of the page is dropped.
    FImpFlug.reset();
    FFehler = Dienstplandatei::PruefeEintraege(fName, qsizetype(FImpEinsatzplan->ImpFlights().size()));
    if (!FFehler.isEmpty()) {
        // Clearing the entries means a refused page leaves no partial plan behind.
        FImpEinsatzplan->ImpFlights().clear();
        return false;
    }
    if (FVon <= 0 || FBis < FVon) {
        FImpEinsatzplan->ImpFlights().clear();
        FFehler = QStringLiteral("Die Seite %1 nennt keinen Dienstplanzeitraum (Überschrift fehlt). Es wurde nichts übernommen.")
                      .arg(QFileInfo(fName).fileName());
        return false;
    }
    // Without FSpeichern the plan is only kept in memory, and the result is true.
    if (!FSpeichern)
        return true;
    return Speichern();
}

bool THTMLParserDutyplan::Speichern()
{
    return FImpEinsatzplan->Save();
}
