/*
 * Builds the notices (THinweis) of several categories. Each Check method first deletes the notices
 * of its category, then, when its setting and databases allow, adds new ones through Neu. The
 * request dates and the tailsign list can come from function objects set at run time, held in
 * function-local statics; without a tailsign source, the register is queried. Detail texts are
 * HTML with <ind x> tab marks whose positions are scaled by S. Landings are grouped in one pass
 * over rows sorted by type and day.
 */
#include "model/Checks.h"

#include "core/Datacom.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/PrivDatabase.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "model/BaseFDZRZ.h"
#include "model/BaseSchicht.h"
#include "model/DataCrew.h"
#include "model/Einsatzplan.h"
#include "model/FlugStat.h"
#include "model/Flugbuchitem.h"
#include "model/Hinweis.h"
#include "model/UmlDecorator.h"
#include "model/UmlObj.h"

#include <QDate>

#include <cmath>
#include <utility>

// The factor S applies to tab positions; 1.0 leaves them as written.
double TChecks::Skalierung = 1.0;

namespace {

TChecks::TRequestQuelle& RequestQuelle()
{
    // Empty until SetRequestQuelle is called; CheckRequestTermine then adds no notice.
    static TChecks::TRequestQuelle quelle;
    return quelle;
}

TChecks::TTailsignQuelle& TailsignQuelle()
{
    static TChecks::TTailsignQuelle quelle;
    return quelle;
}

// The personal database when it is open; a missing or damaged one was
// reported at start and is not to be touched again.
TPrivDatabase* Priv()
{
    TPrivDatabase* priv = TPrivDatabase::Instance();
    return priv && priv->IsConnected() ? priv : nullptr;
}

bool RegisterDa()
{
    const TDatacom* datacom = TDatacom::Instance();
    return datacom && datacom->IsConnected();
}

QString Ind(int p)
{
    // A tab mark to x pixels, as in <ind x="80">.
    return QStringLiteral("<ind x=\"%1\">").arg(p);
}

const QString Grau = QStringLiteral("<font color=\"#808080\">");

QString Html(const QString& text)
{
    return text.toHtmlEscaped();
}

void Neu(THinweiscategorie cat, const QString& titel, const QString& detail, const QString& hint = QString())
{
    // The notice list takes ownership of the new notice.
    auto h = std::make_unique<THinweis>();
    h->Categorie = cat;
    h->SetTitel(titel);
    h->SetDetail(detail);
    h->Hint = hint;
    THinweis::AddToHinweisList(std::move(h));
}

TDateTime MonatZurueck(TDateTime tag)
{
    // QDate keeps the day and clamps it to the month's last day: 31.05. gives 30.04.
    return FromQDate(ToQDate(tag).addMonths(-1));
}

// The short date, empty for a landing slot not yet filled.
QString KurzDatum(TDateTime d)
{
    return d > 0 ? DateToStr(d) : QString();
}

void MeldeLandungen(const TFlugGes& g)
{
    // A group that was never started has no Muster and reports nothing.
    if (g.Muster.isEmpty())
        return;
    // A330/A340 groups take L90_1 as reference and the others take L90_3. The date shown is that
    // reference plus the type's recency days, and a reference of 0 (slot not filled) gives no
    // notice.
    const TDateTime bezug = IsA330A340Type(g.Muster) ? g.L90_1 : g.L90_3;
    if (bezug <= 0)
        return;
    Neu(THinweiscategorie::cat_Landung, g.Muster, DateToStr(bezug + LandingRecencyDays(g.Muster)),
        KurzDatum(g.L90_3) + QLatin1Char('/') + KurzDatum(g.L90_2) + QLatin1Char('/') + KurzDatum(g.L90_1));
}

QString EinsatzTitel(TDateTime d)
{
    const TDateTime heute = Clock::Date();
    if (d == heute)
        return QStringLiteral("Heute");
    if (d == heute + 1)
        return QStringLiteral("Morgen");
    // Dates other than today and tomorrow show the weekday name, a tab, then the date.
    return FormatDateTime(QStringLiteral("ddd"), d) + Ind(TChecks::S(20)) + FormatDateTime(QStringLiteral("dd.mm.yy"), d);
}

QString Briefingzeile(TUmlObj* U, const TBaseSchicht* D)
{
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;
    CalcFDZRZAmTag(U, &mtv, &lba, D->Datum()->LTStartdatum());
    const QString checkIn = D->FirstFlug()->CheckIn();
    // With a check-in time on the first flight, that time is placed on the day the LBA briefing
    // starts; without one, the MTV briefing start is used.
    const TDateTime briefing = !checkIn.isEmpty() ? ZeitAmDatum(checkIn, DateOf(lba.Briefing().LTStart()))
                                                  : mtv.Briefing().LTStart();
    return Ind(TChecks::S(80)) + QStringLiteral("Briefing: ") + FormatDateTime(QStringLiteral("hh:nn"), briefing)
           + QStringLiteral(" LT<br>");
}

QString EinsatzDetail(TUmlObj* U, const TBaseSchicht* D)
{
    const int x80 = TChecks::S(80);
    // The cases are tried in order: layover, whole-day entry, duty with flight lines, and anything
    // else as a grey time span with the entry's long text.
    if (D->Layover())
        return Ind(x80) + QStringLiteral("Layover <b>") + Html(D->Nightstop()) + QStringLiteral("</b><br>");
    if (D->FirstFlug()->isGanzerTag())
        return Ind(x80) + Html(TUmlDecorator::TextLang(U)) + QStringLiteral("<br>");
    if (U->Typ == etEinsatz) {
        QString s;
        // The briefing line appears only before the first shift of a duty (nr 0).
        if (D->nr == 0)
            s += Briefingzeile(U, D);
        const QString nightstop = D->Nightstop();
        for (int i = 0; i < D->Count(); ++i) {
            const TFlugbuchitem* f = D->GetFlug(i);
            QString nach = Html(f->Nach);
            // The last destination is bold only when it is the shift's nightstop.
            if (f == D->LastFlug() && f->Nach == nightstop)
                nach = QStringLiteral("<b>") + nach + QStringLiteral("</b>");
            s += Ind(x80) + Html(f->FlugNr()) + Ind(TChecks::S(125)) + Html(f->Von) + Ind(TChecks::S(150))
                 + FormatDateTime(QStringLiteral("hh:mm"), f->Plan()->UTCStart()) + QLatin1Char(' ')
                 + FormatDateTime(QStringLiteral("hh:mm"), f->Plan()->UTCEnde()) + Ind(TChecks::S(230)) + nach;
            if (f->DH)
                s += Ind(TChecks::S(260)) + QStringLiteral("DH");
            s += QStringLiteral("<br>");
        }
        return s;
    }
    return Ind(x80) + Grau + FormatDateTime(QStringLiteral("hh:mm"), D->Datum()->UTCStart()) + QLatin1Char(' ')
           + FormatDateTime(QStringLiteral("hh:mm"), D->Datum()->UTCEnde()) + QStringLiteral("</font> ")
           + Html(TUmlDecorator::TextLang(U)) + QStringLiteral("<br>");
}

void MeldeEinsatz(TUmlObj* U)
{
    for (TBaseSchicht* D : *U->SchichtList()->Items()) {
        // Shifts without flights give no notice.
        if (D->Count() == 0)
            continue;
        Neu(THinweiscategorie::cat_Einsatz, EinsatzTitel(D->Datum()->LTStartdatum()), EinsatzDetail(U, D));
    }
}

}   // namespace

int TChecks::S(int position)
{
    // With Skalierung 1.25, S(80) gives 100.
    return int(std::lround(position * Skalierung));
}

void TChecks::SetRequestQuelle(TRequestQuelle quelle)
{
    RequestQuelle() = std::move(quelle);
}

void TChecks::SetTailsignQuelle(TTailsignQuelle quelle)
{
    TailsignQuelle() = std::move(quelle);
}

QStringList TChecks::TailsignsOhneTyp()
{
    // A source that has been set takes precedence over the register query.
    if (TailsignQuelle())
        return TailsignQuelle()();
    QStringList result;
    // Without the common database (reported at start) there is no register to look into.
    if (!RegisterDa())
        return result;
    // Rows whose type is NULL are not counted: only an emptied type is a gap.
    TSqlQuery q(TDatacom::Instance()->Connection(), QStringLiteral("select Tailsign from aircraft where type = :pTyp"));
    // An empty QString is bound as the type, so only rows whose type equals that value are listed.
    q.Bind(QStringLiteral("pTyp"), QString()).Exec();
    while (q.Next())
        result << q.Value(0).toString();
    return result;
}

void TChecks::CheckTermine()
{
    DeleteHinweisCategorie(THinweiscategorie::cat_Termine);
    if (!Einstellungen().Einstell.Termine)
        return;
    const auto& t = Einstellungen().Termine;
    const std::pair<const char*, TDateTime> termine[] = {
        {"Lizenz", t.LIC},       {"Sim Refresher", t.REF}, {"Sim Check", t.SIM}, {"Medical", t.Medical},
        {"Emergency", t.EM1},    {"ZUP", t.ZUP},           {"Erste Hilfe", t.EHilfe}, {"CRM", t.CRM},
        {"EMCRM", t.EMCRM},      {"Linecheck", t.LC1},     {"Linecheck", t.LC2},
    };
    const TDateTime heute = Clock::Date();
    for (const auto& [titel, datum] : termine) {
        // Only the date part counts; a value below 1 means no date was entered, and it is skipped.
        const TDateTime e = std::floor(datum);
        if (e < 1)
            continue;
        QString text;
        // With today 15.05., a date of 10.06. gives "läuft nächsten Monat ab" because 10.05. lies
        // before today. A date of 20.06. gives no notice, because 20.05. does not.
        if (e < heute)
            text = QStringLiteral(" ist abgelaufen");
        else if (MonatZurueck(e) < heute)
            text = QStringLiteral(" läuft nächsten Monat ab");
        else
            continue;
        Neu(THinweiscategorie::cat_Termine, QString::fromUtf8(titel), text);
    }
}

void TChecks::CheckGeburtstag()
{
    // Run again, the check would show every birthday twice.
    DeleteHinweisCategorie(THinweiscategorie::cat_Geburtstag);
    TPrivDatabase* priv = Priv();
    if (!Einstellungen().Einstell.Geburtstag || !priv)
        return;
    const TDateTime heute = Clock::Date();
    // Nine days: from yesterday to a week from today, inclusive.
    for (TDateTime tag = heute - 1; tag <= heute + 7; tag += 1) {
        if (!priv->IsGeburtstag(tag))
            continue;
        QString titel;
        if (tag == heute - 1)
            titel = QStringLiteral("Gestern");
        else if (tag == heute)
            titel = QStringLiteral("Heute");
        else
            titel = DateToStr(tag);
        Neu(THinweiscategorie::cat_Geburtstag, titel, priv->GetGeburtstag(tag));
    }
}

void TChecks::CheckLandungen()
{
    DeleteHinweisCategorie(THinweiscategorie::cat_Landung);
    TPrivDatabase* priv = Priv();
    if (IsLHKabine() || !priv)
        return;
    const TDateTime heute = Clock::Date();
    TSqlQuery q(priv->Connection(), {QStringLiteral("select tag, muster, KZ, gelandet from flugdat"),
                                     QStringLiteral("where (tag >=:pstart) and (tag <=:pende) and (gelandet > 0)"),
                                     QStringLiteral("order by muster, tag")});
    // A window of 122 days, from today - 121 to today, inclusive.
    q.Bind(QStringLiteral("pstart"), SqlStorage::Datum(heute - 121))
        .Bind(QStringLiteral("pende"), SqlStorage::Datum(heute))
        .ForwardOnly()
        .Exec();
    TFlugGes gruppe;
    TFlugGes a346;
    TFlugGes gesamt;
    while (q.Next()) {
        const TDateTime tag = SqlStorage::ToDateTime(q.Value(0));
        QString typ = q.Value(1).toString();
        // A row without a type gets the type its registration had that day, found through a
        // temporary leg; this is only tried when the register is connected.
        if (typ.isEmpty() && RegisterDa()) {
            // The type the registration had that day; the profile stays as selected.
            TProfilStatusScope scope;
            TFlugbuchitem f;
            f.Typ = etEinsatz;
            f.SchichtDatum = tag;
            f.Plan()->SetUTCStartdatum(tag);
            f.KZ = q.Value(2).toString();
            typ = f.FindMuster();
        }
        const QString g = TypeGroupOf(typ);
        // A change of type group closes the previous group: it is reported and cleared before the
        // new group starts.
        if (g != gruppe.Muster) {
            MeldeLandungen(gruppe);
            gruppe.Clear();
            gruppe.Muster = g;
            // The total only gets a Muster once an A330/A340 group appears; otherwise
            // MeldeLandungen skips it.
            if (IsA330A340Type(g))
                gesamt.Muster = QStringLiteral("Gesamt");
        }
        const int landungen = q.Value(3).toInt();
        // Each landing adds its day once, so a row with two landings enters its date twice.
        for (int i = 0; i < landungen; ++i) {
            // A346 landings are also collected on their own, besides their group and the total.
            if (LandingTypeOf(typ) == QLatin1String("A346")) {
                a346.Muster = QStringLiteral("A346");
                AddLandingDate(a346, tag);
            }
            AddLandingDate(gruppe, tag);
            AddLandingDate(gesamt, tag);
        }
    }
    // The group still open when the rows end is reported here, followed by the A346 slot and the
    // total.
    MeldeLandungen(gruppe);
    MeldeLandungen(a346);
    MeldeLandungen(gesamt);
}

void TChecks::CheckTailsigns()
{
    DeleteHinweisCategorie(THinweiscategorie::cat_Meldung);
    for (const QString& kz : TailsignsOhneTyp())
        Neu(THinweiscategorie::cat_Meldung, QStringLiteral("Tailsign"), kz + QStringLiteral(" ist keinem Muster zugeordnet"));
}

void TChecks::CheckEinsatz()
{
    DeleteHinweisCategorie(THinweiscategorie::cat_Einsatz);
    if (Priv()) {
        const TDateTime heute = Clock::Date();
        // Whole dates: up to today + 6 inclusive.
        const QList<TEinsatzZeile> zeilen = TEinsatzplan::EinsatzZeilenVonBis(heute, heute + 7);
        // Crew lists are loaded for a wider window, today - 5 to today + 11.
        if (TDataCrew* crew = TDataCrew::Instance())
            crew->PreloadCrewlisten(heute - 5, heute + 11);
        try {
            for (const TEinsatzZeile& z : zeilen) {
                TUmlObj U(z.Record, 2);
                MeldeEinsatz(&U);
            }
        } catch (const EQuarnException&) {
            // A rotation that cannot be read ends the list; what came before stays shown.
        }
    }
    // Runs even without the personal database; the request check tests for it itself.
    CheckRequestTermine();
}

void TChecks::CheckRequestTermine()
{
    DeleteHinweisCategorie(THinweiscategorie::cat_Request);
    if (!Einstellungen().Einstell.Request || !Priv() || !RequestQuelle())
        return;
    // The first day of next month: on 17.05. this gives 01.06.
    const TDateTime monat = FromQDate(ToQDate(StartOfTheMonth(Clock::Date())).addMonths(1));
    const std::optional<TRequestTermine> t = RequestQuelle()(monat);
    // A source that has no dates for that month adds no notice.
    if (!t)
        return;
    const QString dmy = QStringLiteral("dd.mm.yy");
    Neu(THinweiscategorie::cat_Request, FormatDateTime(QStringLiteral("mmm yyyy"), t->ReqMonth),
        Ind(10) + QStringLiteral("Streichschluss ") + Ind(130) + Html(t->Streichschlusstext) + QStringLiteral("<br>")
            + Ind(10) + QStringLiteral("Fixpunkt ") + Ind(130) + FormatDateTime(dmy, t->Fixpunkt) + QStringLiteral("<br>")
            + Ind(10) + QStringLiteral("Requestschluss ") + Ind(130) + FormatDateTime(dmy, t->Requestschluss)
            + QStringLiteral("<br>"));
}
