#include "model/KontoList.h"

#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/PrivDatabase.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "model/Spesensatz.h"
#include "model/UmlObj.h"

#include <QCollator>
#include <QLocale>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcKonto, "quarn.konto", QtWarningMsg)

namespace {

constexpr int TextLaenge = 100;   // the width of Text and Detail in kontoeuro

TPrivDatabase& Priv()
{
    TPrivDatabase* p = TPrivDatabase::Instance();
    if (!p)
        throw EModelException(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet"));
    return *p;
}

// True in every stored form: 1, "Y", "True" (any letter case). Empty is false.
QString Wahr(const QString& spalte)
{
    return QStringLiteral("((%1 = 1) or (upper(%1) in ('Y', 'TRUE')))").arg(spalte);
}

QString NichtWahr(const QString& spalte)
{
    return QStringLiteral("(ifnull(%1, 0) = 0)").arg(Wahr(spalte));
}

QVariant Geld(double betrag)
{
    return RoundKaufm(betrag);
}

// "dd.mm.yyyy", as FormatDateTime writes it, without walking a format for
// each of the thousands of entries of a career.
QString TagText(TDateTime d)
{
    int jahr = 0, monat = 0, tag = 0;
    DecodeDate(d, jahr, monat, tag);
    if (jahr < 1000 || jahr > 9999)
        return FormatDateTime(QStringLiteral("dd.mm.yyyy"), d);
    const char16_t text[] = {char16_t(u'0' + tag / 10),     char16_t(u'0' + tag % 10),       u'.',
                             char16_t(u'0' + monat / 10),   char16_t(u'0' + monat % 10),     u'.',
                             char16_t(u'0' + jahr / 1000),  char16_t(u'0' + jahr / 100 % 10), char16_t(u'0' + jahr / 10 % 10),
                             char16_t(u'0' + jahr % 10)};
    return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

TDateTime ErsterTagDesMonats(TDateTime d)
{
    int jahr = 0, monat = 0, tag = 0;
    DecodeDate(d, jahr, monat, tag);
    return EncodeDate(jahr, monat, 1);
}

}   // namespace

// ---------------------------------------------------------------- TKontoList

TKontoList::TKontoList(QObject* parent) : TBaseModelList<TKontoItem>(parent) { }

void TKontoList::LoadKontoList()
{
    std::vector<std::unique_ptr<TKontoItem>> gelesen;
    {
        TSqlQuery q(Priv().Connection(), {QStringLiteral("select * from kontoeuro"),
                                          QStringLiteral("order by Datum, Lauf")});
        q.Exec();
        while (q.Next())
            gelesen.push_back(LeseKontoItem(q.Record()));
    }
    Clear();
    for (auto& item : gelesen)
        AddKontoItem(item.release());
    Calc();
}

void TKontoList::AddKontoItem(TKontoItem* aItem)
{
    if (!aItem)
        throw ENilParamException(QStringLiteral("Spesen nicht zugewiesen"));
    if (Contains(aItem))
        throw EDuplicateCrewException(QStringLiteral("Spesen in Liste schon vorhanden"));
    aItem->BerechneInEuro();
    Add(aItem);
}

TKontoItem* TKontoList::AddNewKontoItem()
{
    auto item = std::make_unique<TKontoItem>();
    AddKontoItem(item.get());
    return item.release();
}

void TKontoList::Calc()
{
    double gesamt = 0;
    double abgleich = 0;
    for (TKontoItem* item : *Items()) {
        gesamt = RoundKaufm(RoundKaufm(item->BetragEuro) + RoundKaufm(gesamt));
        item->GesamtEuro = gesamt;
        abgleich = RoundKaufm(abgleich + item->AbgleichEuro);
        item->AbgleichGesamtEuro = abgleich;
    }
}

bool TKontoList::Delete(const TKontoItem* aItem)
{
    if (!aItem)
        return false;
    TSqlQuery q(Priv().Connection(), {QStringLiteral("delete from kontoeuro"), QStringLiteral("where Lauf = :pLauf")});
    q.Bind(QStringLiteral("pLauf"), aItem->Lauf);
    q.Exec();
    TBaseModelList::Delete(aItem);
    return true;
}

void TKontoList::SpeicherKontoItem(TKontoItem* aItem)
{
    if (!aItem)
        throw ENilParamException(QStringLiteral("Spesen nicht zugewiesen"));
    const double betrag = RoundKaufm(aItem->Betrag);
    const double betragEuro = RoundKaufm(aItem->BetragEuro);
    const double abgleichEuro = RoundKaufm(aItem->AbgleichEuro);
    int lauf = aItem->Lauf;
    try {
        QSqlDatabase db = Priv().Connection();
        TSqlTransaction ta(db);
        const QString werte = QStringLiteral(
            "Auto = :pAuto, Abgleich = :pAbgleich, Datum = :pDatum, Text = :pText, Detail = :pDetail, "
            "BetragEuro = :pBetragEuro, Waehrung = :pWaehrung, CoAlpha = :pCoAlpha, Betrag = :pBetrag, "
            "AbgleichEuro = :pAbgleichEuro");
        auto binde = [&](TSqlQuery& q) {
            q.Bind(QStringLiteral("pAuto"), SqlStorage::Bool(aItem->Auto))
                .Bind(QStringLiteral("pAbgleich"), SqlStorage::Bool(aItem->Abgleich))
                .Bind(QStringLiteral("pDatum"), SqlStorage::Datum(aItem->Datum))
                .Bind(QStringLiteral("pText"), aItem->Text.left(TextLaenge))
                .Bind(QStringLiteral("pDetail"), aItem->Detail.left(TextLaenge))
                .Bind(QStringLiteral("pBetragEuro"), betragEuro)
                .Bind(QStringLiteral("pWaehrung"), aItem->Waehrung)
                .Bind(QStringLiteral("pCoAlpha"), aItem->CoAlpha)
                .Bind(QStringLiteral("pBetrag"), betrag)
                .Bind(QStringLiteral("pAbgleichEuro"),
                      abgleichEuro != 0 ? QVariant(abgleichEuro) : QVariant(QMetaType(QMetaType::Double)));
        };
        TSqlQuery u(db, {QStringLiteral("update kontoeuro set ") + werte,
                         QStringLiteral("where (Datum = :pSchluessel) and (Lauf = :pLauf)")});
        binde(u);
        u.Bind(QStringLiteral("pSchluessel"), SqlStorage::Datum(aItem->Datum)).Bind(QStringLiteral("pLauf"), aItem->Lauf);
        u.Exec();
        if (u.NumRowsAffected() < 1) {
            TSqlQuery i(db, {QStringLiteral("insert into kontoeuro (Auto, Abgleich, Datum, Text, Detail, BetragEuro, "
                                            "Waehrung, CoAlpha, Betrag, AbgleichEuro)"),
                             QStringLiteral("values (:pAuto, :pAbgleich, :pDatum, :pText, :pDetail, :pBetragEuro, "
                                            ":pWaehrung, :pCoAlpha, :pBetrag, :pAbgleichEuro)")});
            binde(i);
            i.Exec();
            // Saving the entry again must find this row, not add another one.
            lauf = i.LastInsertId().toInt();
        }
        ta.Commit();
    } catch (const EQuarnException& e) {
        qCWarning(lcKonto) << e.Message();
        throw ESpesenException(QStringLiteral("Eintrag konnte nicht gespeichert werden"));
    }
    aItem->Lauf = lauf;
    aItem->Betrag = betrag;
    aItem->BetragEuro = betragEuro;
    aItem->AbgleichEuro = abgleichEuro;
}

QStringList TKontoList::GetAuswahlListe(bool aHaben) const
{
    QStringList texte;
    for (const TKontoItem* item : *Items()) {
        if (item->Auto)
            continue;
        if (aHaben ? item->haben > 0 : item->Soll < 0)
            texte << item->Text;
    }
    QCollator collator{QLocale(QLocale::German)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(texte.begin(), texte.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    texte.erase(std::unique(texte.begin(), texte.end(),
                            [&](const QString& a, const QString& b) { return collator.compare(a, b) == 0; }),
                texte.end());
    return texte;
}

TKontoItem* TKontoList::GetKontoItemRow(int aRow) const
{
    for (TKontoItem* item : *Items()) {
        if (item->row == aRow)
            return item;
    }
    return nullptr;
}

int TKontoList::ZeilenVergeben(int aErsteZeile)
{
    const bool ausblenden = Einstellungen().Spesen.AbgleichAusblenden;
    int gezeigt = 0;
    for (TKontoItem* item : *Items()) {
        item->Show = !(ausblenden && item->Abgleich);
        item->row = item->Show ? aErsteZeile + 2 * gezeigt++ : -1;
    }
    return gezeigt;
}

// ---------------------------------------------------------------- the allowances

bool IsSpesenkontoAktiv()
{
    return Einstellungen().Spesen.Start > 0;
}

std::unique_ptr<TKontoItem> LeseKontoItem(const QSqlRecord& ds)
{
    auto item = std::make_unique<TKontoItem>();
    item->Datum = SqlStorage::ToDateTime(ds.value(QStringLiteral("Datum")));
    item->Lauf = ds.value(QStringLiteral("Lauf")).toInt();
    item->Text = ds.value(QStringLiteral("Text")).toString();
    item->Detail = ds.value(QStringLiteral("Detail")).toString();
    item->Auto = SqlStorage::ToBool(ds.value(QStringLiteral("Auto")));
    item->Waehrung = ds.value(QStringLiteral("Waehrung")).toString();
    item->CoAlpha = ds.value(QStringLiteral("CoAlpha")).toString();
    item->Betrag = ds.value(QStringLiteral("Betrag")).toDouble();
    item->BetragEuro = ds.value(QStringLiteral("BetragEuro")).toDouble();
    item->Abgleich = SqlStorage::ToBool(ds.value(QStringLiteral("Abgleich")));
    item->AbgleichEuro = ds.value(QStringLiteral("AbgleichEuro")).toDouble();
    item->SetzeSollHaben();
    item->BerechneInEuro();
    return item;
}

void LoescheAutoSpesen(TDateTime aDate)
{
    TSqlQuery q(Priv().Connection(), {QStringLiteral("delete from kontoeuro"),
                                      QStringLiteral("where ") + Wahr(QStringLiteral("Auto")) + QStringLiteral(" and ")
                                          + NichtWahr(QStringLiteral("Abgleich")),
                                      QStringLiteral(" and (Datum >= :pDatum)")});
    q.Bind(QStringLiteral("pDatum"), SqlStorage::Datum(aDate));
    q.Exec();
}

void LoescheKontoVor(TDateTime aStart)
{
    TSqlQuery q(Priv().Connection(), {QStringLiteral("delete from kontoeuro"), QStringLiteral("where datum < :pstart")});
    q.Bind(QStringLiteral("pstart"), SqlStorage::Datum(aStart));
    q.Exec();
}

bool IsAutoSpesenAbgeglichen(TDateTime aDate)
{
    TSqlQuery q(Priv().Connection(), {QStringLiteral("select Lauf from kontoeuro"),
                                      QStringLiteral("where (Datum = :pDatum) and ") + Wahr(QStringLiteral("Auto"))
                                          + QStringLiteral(" and ") + Wahr(QStringLiteral("Abgleich")),
                                      QStringLiteral("order by Lauf")});
    q.Bind(QStringLiteral("pDatum"), SqlStorage::Datum(aDate));
    q.Exec();
    return q.Next();
}

namespace {

struct TAutoEintrag {
    TDateTime Datum = 0;
    QString Text;
    QString Detail;
    double BetragEuro = 0;
};

// The insert of the automatic entries, prepared once for the run. It writes
// inside the caller's transaction: a row the database refuses is undone on
// its own (every statement is), so only that entry is missing.
class TAutoEintragSchreiber {
public:
    explicit TAutoEintragSchreiber(const QSqlDatabase& db)
        : m_q(db, {QStringLiteral("insert into kontoeuro (Auto, Abgleich, Datum, Text, Detail, BetragEuro, Numcode, "
                                  "Waehrung, CoAlpha)"),
                   QStringLiteral("values (:pAuto, :pAbgleich, :pDatum, :pText, :pDetail, :pBetragEuro, :pNumcode, "
                                  ":pWaehrung, :pCoAlpha)")})
    {
    }

    void Schreibe(const TAutoEintrag& e)
    {
        m_q.Bind(QStringLiteral("pAuto"), SqlStorage::Bool(true))
            .Bind(QStringLiteral("pAbgleich"), SqlStorage::Bool(false))
            .Bind(QStringLiteral("pDatum"), SqlStorage::Datum(e.Datum))
            .Bind(QStringLiteral("pText"), e.Text.left(TextLaenge))
            .Bind(QStringLiteral("pDetail"), e.Detail.left(TextLaenge))
            .Bind(QStringLiteral("pBetragEuro"), Geld(e.BetragEuro))
            .Bind(QStringLiteral("pNumcode"), 978)
            .Bind(QStringLiteral("pWaehrung"), QStringLiteral("EURO"))
            .Bind(QStringLiteral("pCoAlpha"), QStringLiteral("€"));
        m_q.Exec();
    }

private:
    TSqlQuery m_q;
};

// The days from start on that hold a reconciled automatic entry
// (IsAutoSpesenAbgeglichen for all of them at once).
QSet<QString> AbgeglicheneTage(const QSqlDatabase& db, TDateTime start)
{
    TSqlQuery q(db, {QStringLiteral("select Datum from kontoeuro"),
                     QStringLiteral("where (Datum >= :pDatum) and ") + Wahr(QStringLiteral("Auto"))
                         + QStringLiteral(" and ") + Wahr(QStringLiteral("Abgleich"))});
    q.Bind(QStringLiteral("pDatum"), SqlStorage::Datum(start));
    q.Exec();
    QSet<QString> tage;
    while (q.Next())
        tage.insert(q.Value(0).toString());
    return tage;
}

// The allowance entry of a flight rotation; BetragEuro 0 when its days give nothing.
TAutoEintrag AutoEintrag(const TUmlObj& uml, const TTagesSpesen& tagesSpesen)
{
    TAutoEintrag e;
    const TDateTime ersterTag = DateOf(uml.Datum()->LTStartdatum());
    const TDateTime letzterTag = std::max(ersterTag, DateOf(uml.Datum()->LTEnddatum()));
    {
        // The rates of then, even when the crew member has changed company or position since.
        TProfilStatusScope scope;
        SetProfilDatum(uml.Datum()->UTCStartdatum());
        for (TDateTime tag = ersterTag; tag <= letzterTag; tag += 1)
            e.BetragEuro = RoundKaufm(e.BetragEuro + RoundKaufm(tagesSpesen(uml, tag)));
    }
    e.Datum = ersterTag;
    e.Text = QStringLiteral("Spesen ") + uml.Beschreibung();
    e.Detail = TagText(ersterTag) + QStringLiteral(" - ") + TagText(letzterTag);
    return e;
}

}   // namespace

namespace {

// The entry of one flight rotation as AutoEintrag makes it, its legs from
// `legs`; none when the rotation begins before the first day of the run.
std::optional<TAutoEintrag> UmlaufEintrag(const TUmlZeile& zeile, TFlugdatVorrat& legs, const TTagesSpesen& tagesSpesen,
                                          TDateTime start)
{
    TUmlObj uml(zeile, 2);
    if (DateOf(uml.Datum()->LTStartdatum()) < start)
        return std::nullopt;
    // The allowance needs the days and legs, not the rest after the rotation.
    uml.LoadFlugListAus(legs, false);
    return AutoEintrag(uml, tagesSpesen);
}

int gAnteilMindestens = 100;

// The entries of a run's flight rotations, worked out side by side when the
// legs come from rows held in memory: a career has thousands of rotations,
// each read and paid on its own. The caller's thread takes the first share
// of the rotations, helper threads the others; each has its own legs, rates
// and current profile (a copy of the caller's). A helper never reads the
// logbook file, which would not show what the caller's open transaction
// wrote: a rotation that needs it is left to the caller's thread, which
// works it out afterwards in order, as it does its own. The entries come
// out in the order of the rotations, the same as one after the other.
class TUmlaufRechner {
public:
    // legs: this thread's, made before Fuer is called.
    TUmlaufRechner(const std::vector<TUmlZeile>& zeilen, const std::span<const TFlugdatZeile* const>* flugdat,
                   std::optional<TFlugdatVorrat>& legs, TDateTime ab, const TTagesSpesen& tagesSpesen, TDateTime start)
        : m_zeilen(zeilen), m_legs(legs), m_tagesSpesen(tagesSpesen), m_start(start)
    {
        // A few threads are enough: all the rotations of a career take tens
        // of milliseconds, and each thread reads the rates once for itself.
        const int threads = std::min(QThread::idealThreadCount(), 4);
        const qsizetype anteile = flugdat ? std::min<qsizetype>(threads, zeilen.size() / std::max(1, gAnteilMindestens)) : 1;
        if (anteile < 2)
            return;
        // Reading a row keeps its times in it: worked out here first, the
        // rows only ever get read side by side.
        for (const TFlugdatZeile* z : *flugdat)
            z->ZeitenVorweg();
        const qsizetype je = zeilen.size() / anteile;
        const TProfilStatus profil = ProfilStatus();
        m_helfer.resize(static_cast<size_t>(anteile - 1));
        try {
            for (qsizetype i = 1; i < anteile; ++i) {
                THelfer& h = m_helfer[static_cast<size_t>(i - 1)];
                h.Von = i * je;
                h.Bis = i + 1 < anteile ? (i + 1) * je : zeilen.size();
                h.Thread.reset(QThread::create([this, &h, profil, alle = *flugdat, ab] { Rechne(h, profil, alle, ab); }));
                h.Thread->start();
            }
        } catch (...) {
            Warte();
            throw;
        }
    }

    ~TUmlaufRechner() { Warte(); }

    TUmlaufRechner(const TUmlaufRechner&) = delete;
    TUmlaufRechner& operator=(const TUmlaufRechner&) = delete;

    // Hands every rotation's entry, in order, to `nimm`.
    template<class F>
    void Fuer(F nimm)
    {
        // While helpers work, this thread's share is worked out first and
        // handed on afterwards: handing on writes, which would slow down
        // working out meanwhile.
        const qsizetype eigene = m_helfer.empty() ? static_cast<qsizetype>(m_zeilen.size()) : m_helfer.front().Von;
        std::vector<TAutoEintrag> spaeter;
        for (qsizetype i = 0; i < eigene; ++i) {
            std::optional<TAutoEintrag> e = UmlaufEintrag(m_zeilen[size_t(i)], *m_legs, m_tagesSpesen, m_start);
            if (e && m_helfer.empty())
                nimm(*e);
            else if (e)
                spaeter.push_back(std::move(*e));
        }
        for (const TAutoEintrag& e : spaeter)
            nimm(e);
        Warte();
        for (THelfer& h : m_helfer) {
            if (h.Fehler)
                std::rethrow_exception(h.Fehler);
        }
        for (THelfer& h : m_helfer) {
            for (qsizetype i = h.Von; i < h.Bis; ++i) {
                const size_t k = static_cast<size_t>(i - h.Von);
                std::optional<TAutoEintrag> e = h.Nachholen[k]
                    ? UmlaufEintrag(m_zeilen[size_t(i)], *m_legs, m_tagesSpesen, m_start)
                    : std::move(h.Eintraege[k]);
                if (e)
                    nimm(*e);
            }
        }
    }

private:
    struct THelfer {
        qsizetype Von = 0, Bis = 0;
        std::vector<std::optional<TAutoEintrag>> Eintraege;
        std::vector<char> Nachholen;
        std::exception_ptr Fehler;
        std::unique_ptr<QThread> Thread;
    };

    void Warte()
    {
        for (THelfer& h : m_helfer) {
            if (h.Thread)
                h.Thread->wait();
        }
    }

    void Rechne(THelfer& h, const TProfilStatus& profil, std::span<const TFlugdatZeile* const> alle, TDateTime ab)
    {
        try {
            const TOhneLogbuchDatei ohneDatei;
            const TProfilStatusScope scope(profil);
            const TSpesensatzPuffer saetze;
            TFlugdatVorrat legs(alle, ab, etEinsatz);
            const size_t n = static_cast<size_t>(h.Bis - h.Von);
            h.Eintraege.resize(n);
            h.Nachholen.assign(n, 0);
            for (size_t k = 0; k < n; ++k) {
                try {
                    h.Eintraege[k] = UmlaufEintrag(m_zeilen[size_t(h.Von) + k], legs, m_tagesSpesen, m_start);
                } catch (const ELogbuchDateiGesperrt&) {
                    h.Nachholen[k] = 1;
                }
            }
        } catch (...) {
            h.Fehler = std::current_exception();
        }
    }

    const std::vector<TUmlZeile>& m_zeilen;
    std::optional<TFlugdatVorrat>& m_legs;
    const TTagesSpesen& m_tagesSpesen;
    const TDateTime m_start;
    std::vector<THelfer> m_helfer;
};

// SpesenEintragen; the legs from `flugdat` when given (every row of the
// table as stored), else from the database; the flight rotations from
// `fluege` when given (SpesenEintragenAlle), else from the database.
// aufTeilen: the rotations may be worked out side by side (TUmlaufRechner;
// aTagesSpesen may then be called from several threads at once).
void Eintragen(TDateTime aDate, const TTagesSpesen& aTagesSpesen, const std::span<const TFlugdatZeile* const>* flugdat,
               std::vector<TUmlZeile>* fluege = nullptr, bool aufTeilen = false)
{
    // An account never activated gets no entries, whoever asks.
    if (!IsSpesenkontoAktiv())
        return;
    const TDateTime start = std::max(ErsterTagDesMonats(aDate), DateOf(Einstellungen().Spesen.Start));

    QStringList fehlend;
    try {
        const QSqlDatabase db = Priv().Connection();
        TSqlTransaction ta(db);

        // The rows are keyed by the UTC start date, the entries by the
        // Central European one, which may be the next day: a rotation
        // leaving shortly after local midnight on the start date is stored
        // under the day before.
        std::vector<TUmlZeile> zeilen;
        if (fluege) {
            // What the query below chooses of them, in its order: the dates
            // and times are texts of one form, compared as SQLite compares them.
            const QString ab = SqlStorage::Datum(start - 1).toString();
            zeilen = std::move(*fluege);
            std::erase_if(zeilen, [&ab](const TUmlZeile& z) { return z.Startdatum.toString() < ab; });
            // They come in the order of the rotations, which is almost always
            // that of their keys.
            const auto vor = [](const TUmlZeile& a, const TUmlZeile& b) {
                const QString da = a.Startdatum.toString(), db = b.Startdatum.toString();
                return da != db ? da < db : a.Startzeit.toString() < b.Startzeit.toString();
            };
            if (!std::is_sorted(zeilen.cbegin(), zeilen.cend(), vor))
                std::sort(zeilen.begin(), zeilen.end(), vor);
        } else {
            // The database passes over the rows whose stored type is a
            // number that cannot read as 1 (most of a career: the days off
            // and other duties); whatever may read as 1 is judged below.
            // The columns a rotation is read from, in the order it asks for them.
            TSqlQuery q(db, {QStringLiteral("select UmlNr, Typ, Startdatum, Startzeit, EndDatum, EndZeit, RZ, BZWCOC, BZWCOC2"),
                             QStringLiteral("from flugbuch where (Startdatum >= :psd)"),
                             QStringLiteral(" and ((typeof(Typ) not in ('integer', 'real')) or ((Typ > 0) and (Typ < 2)))"),
                             QStringLiteral("order by Startdatum, Startzeit")});
            q.Bind(QStringLiteral("psd"), SqlStorage::Datum(start - 1));
            q.ForwardOnly().Exec();
            // Only the flight rotations are paid: the others need no copy of their row.
            while (q.Next()) {
                const QVariant typ = q.Value(1);
                if (typ.toInt() != etEinsatz)
                    continue;
                zeilen.push_back({q.Value(0), typ, q.Value(2), q.Value(3), q.Value(4), q.Value(5), q.Value(6),
                                  q.Value(7), q.Value(8)});
            }
        }
        // Helper threads begin with their shares at once: the rest here
        // concerns this thread's share and the entries.
        std::optional<TFlugdatVorrat> vorrat;
        TUmlaufRechner rechner(zeilen, aufTeilen ? flugdat : nullptr, vorrat, start - 1, aTagesSpesen, start);
        LoescheAutoSpesen(start);
        const QSet<QString> abgeglichen = AbgeglicheneTage(db, start);
        const TSpesensatzPuffer saetze;
        TAutoEintragSchreiber schreiber(db);
        // The legs of every rotation in one query; each is read from the
        // rotation's first UTC day on, which is no earlier than its row's date.
        if (flugdat)
            vorrat.emplace(*flugdat, start - 1, etEinsatz);
        else
            vorrat.emplace(db, start - 1, etEinsatz);
        rechner.Fuer([&](const TAutoEintrag& e) {
            if (e.BetragEuro <= 0 || abgeglichen.contains(SqlStorage::Datum(e.Datum).toString()))
                return;
            try {
                schreiber.Schreibe(e);
            } catch (const ESqlError& fehler) {
                qCWarning(lcKonto) << e.Text << e.Detail << fehler.Message();
                fehlend << e.Detail + QStringLiteral("  ") + e.Text;
            }
        });
        ta.Commit();
    } catch (const std::exception& fehler) {
        qCWarning(lcKonto) << fehler.what();
        throw ESpesenException(QStringLiteral("Spesen konnten nicht eingetragen werden"));
    }
    if (!fehlend.isEmpty())
        TDialogService::Meldung(QStringLiteral("Diese Spesen konnten nicht eingetragen werden:\n")
                                    + fehlend.join(QLatin1Char('\n')),
                                QStringLiteral("Spesen"));
}

// The company allowance of a day, as SpesenEintragen(aDate) pays it.
double FirmenSpesen(const TBaseUmlObj& uml, TDateTime tag)
{
    TSpesenUmlauf umlauf;
    umlauf.Typ = uml.Typ;
    for (const TBaseSchicht* schicht : *uml.SchichtList()->Items())
        umlauf.Schichten << schicht;
    for (const TFlugbuchitem* leg : *uml.FlugList()->Items())
        umlauf.Legs << leg;
    // AutoEintrag has set the profile of the rotation's start for all its
    // days: setting it again for each day would change nothing.
    umlauf.ProfilDatum = 0;
    return SpesenTag(umlauf, false, tag);
}

}   // namespace

void SpesenEintragen(TDateTime aDate, const TTagesSpesen& aTagesSpesen)
{
    Eintragen(aDate, aTagesSpesen, nullptr);
}

namespace {

// A rotation deleted enters the allowances again from its day on.
[[maybe_unused]] const bool gUmlaufGesetzt = (TUmlObj::SetSpesenEintragen(
                                                  static_cast<void (*)(TDateTime)>(&SpesenEintragen)),
                                              true);

}   // namespace

void SpesenEintragen(TDateTime aDate)
{
    SpesenEintragen(aDate, FirmenSpesen);
}

void SpesenEintragenAlle()
{
    SpesenEintragen(0);
}

void SpesenEintragenAlle(std::span<const TFlugdatZeile* const> flugdat)
{
    Eintragen(0, FirmenSpesen, &flugdat, nullptr, true);
}

void SpesenEintragenAlle(std::span<const TFlugdatZeile* const> flugdat, std::vector<TUmlZeile> fluege)
{
    Eintragen(0, FirmenSpesen, &flugdat, &fluege, true);
}

int SetSpesenAnteilMindestens(int n)
{
    return std::exchange(gAnteilMindestens, n);
}
