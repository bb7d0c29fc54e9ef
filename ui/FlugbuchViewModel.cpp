#include "ui/FlugbuchViewModel.h"

#include "core/Aktuell.h"
#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "core/ViewFactory.h"
#include "model/DataPriv.h"
#include "model/Einsatzplan.h"
#include "model/Rebuild.h"
#include "ui/FlugSuchViewModel.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

const QString SpeichernTitel = QStringLiteral("Flugbuch speichern");

TDateTime ErsterDesMonats(TDateTime aDate)
{
    return EncodeDate(YearOf(aDate), MonthOf(aDate), 1);
}

TDateTime LetzterDesMonats(TDateTime aDate)
{
    return FromQDate(ToQDate(ErsterDesMonats(aDate)).addMonths(1)) - 1;
}

TDataPriv* OffeneDatenbank()
{
    TDataPriv* priv = DataPriv();
    return priv && priv->IsConnected() ? priv : nullptr;
}

// Runs f; an error is shown instead of passing on, for callers that are bus
// listeners or hooks of the global day.
template<class F>
void Gemeldet(const QString& aTitel, F f)
{
    try {
        f();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), aTitel);
    } catch (const std::exception& e) {
        TDialogService::Meldung(QString::fromUtf8(e.what()), aTitel);
    }
}

}   // namespace

TFlugbuchViewModel::TFlugbuchViewModel(QObject* parent) : TAktuellViewModel(parent)
{
    SetOnAktMonthChanged([this](TDateTime aDate) {
        // The view is told of the new month by the notification of AktDay
        // that follows; a reload on the way must not make it read before.
        const bool vorher = FMonatswechsel;
        FMonatswechsel = true;
        try {
            AktMonthChanged(aDate);
        } catch (...) {
            FMonatswechsel = vorher;
            throw;
        }
        FMonatswechsel = vorher;
    });
    fsubid = TMyMessageManager::Instance().SubscribeToMessage<TCheckUpdatesPending>(
        this, &TFlugbuchViewModel::CheckUpdatesPending);
}

TFlugbuchViewModel::~TFlugbuchViewModel()
{
    TMyMessageManager::Instance().Unsubscribe<TCheckUpdatesPending>(fsubid);
    FFlugList.reset();
}

TFlugList* TFlugbuchViewModel::FlugList()
{
    if (!FFlugList)
        LadeMonat(Aktuell().AktDay());
    return FFlugList.get();
}

void TFlugbuchViewModel::SetModified(bool value)
{
    FModified = value;
    Refresh();
}

void TFlugbuchViewModel::DoReload(TDateTime aDate)
{
    AktMonthChanged(aDate);
    if (!FMonatswechsel)
        TAktuellViewModel::DoReload(aDate);
}

void TFlugbuchViewModel::AktMonthChanged(TDateTime aDate)
{
    const int ladungen = FLadungen;
    if (Modified()) {
        FrageSpeichern(QStringLiteral("Flugbuch speichern (R)"),
                       QStringLiteral("Die Änderungen von %1 sind verworfen.")
                           .arg(FormatDateTime(QStringLiteral("mmmm yyyy"), FListeMonat > 0 ? FListeMonat : AktDay())));
        // The other month is shown now; edits that could not be stored
        // cannot stay with it.
        if (Modified())
            SetModified(false);
    }
    FarbenAktualisieren();
    // A save on the way has had the month read again by its rebuild.
    if (FLadungen == ladungen || !FFlugList || FListeMonat != ErsterDesMonats(aDate))
        LadeMonat(aDate);
}

void TFlugbuchViewModel::CheckUpdatesPending(const QObject*, TCheckUpdatesPending&)
{
    if (!Modified())
        return;
    Gemeldet(SpeichernTitel, [this] {
        FrageSpeichern(QStringLiteral("Flugbuch speichern (U)"),
                       QStringLiteral("Die Änderungen sind nicht verloren; bitte erneut speichern."));
    });
}

void TFlugbuchViewModel::FrageSpeichern(const QString& aTitel, const QString& aBeiFehler)
{
    const QString text = QStringLiteral("Flugbuch ist noch nicht gespeichert! ") + QLatin1Char('\r')
        + QStringLiteral("Jetzt Speichern ?");
    if (TDialogService::JaNein(text, aTitel))
        SpeichernUndMelden(aBeiFehler);
    else
        SetModified(false);
}

void TFlugbuchViewModel::FarbenAktualisieren()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The skin's colours reach the application palette through its style sheet.
    const QPalette p = QGuiApplication::palette();
    const TColor global = QColorToWinColor(p.color(QPalette::Active, QPalette::Window));
    const TColor edit = QColorToWinColor(p.color(QPalette::Active, QPalette::Base));
    fontnormcolor = QColorToWinColor(p.color(QPalette::Active, QPalette::WindowText));
    daycolor = global;
    flugcolor = edit;
    fontflugcolor = QColorToWinColor(p.color(QPalette::Active, QPalette::Text));
    StartColor = MixColors(global, edit, 125);
    EndColor = global;
}

void TFlugbuchViewModel::LadeMonat(TDateTime aDate)
{
    auto liste = std::make_unique<TFlugList>();
    QList<TZeile> zeilen;
    const TDateTime erster = ErsterDesMonats(aDate);
    if (TDataPriv* priv = OffeneDatenbank()) {
        try {
            // Reading selects the profile of every leg's day; the program's
            // current profile must not be left at the last one.
            TProfilStatusScope profil;
            liste = TEinsatzplan::AlleFluegeimMonat(aDate);
            // The keys of exactly the rows read: the same selection in the
            // same order, as far as the reading went. The legs' own keys may
            // differ (a leg read is corrected against the one before it).
            TSqlQuery q(priv->Connection(),
                        {QStringLiteral("SELECT Tag, Leg FROM flugdat"), QStringLiteral("WHERE"),
                         QStringLiteral("(Typ <> -1)"), QStringLiteral(" AND (Tag >= :Startdatum)"),
                         QStringLiteral(" AND (Tag <=:Enddatum)"), QStringLiteral("ORDER BY Tag, Leg")});
            q.Bind(QStringLiteral("Startdatum"), SqlStorage::Datum(erster - 1))
                .Bind(QStringLiteral("Enddatum"), SqlStorage::Datum(LetzterDesMonats(aDate) + 1));
            q.Exec();
            while (zeilen.size() < liste->Count() && q.Next())
                zeilen.append({q.Value(0), q.Value(1)});
        } catch (const EQuarnException& e) {
            liste = std::make_unique<TFlugList>();
            zeilen.clear();
            TDialogService::Meldung(QStringLiteral("Das Flugbuch von %1 konnte nicht gelesen werden:\n%2")
                                        .arg(FormatDateTime(QStringLiteral("mmmm yyyy"), erster), e.Message()),
                                    QStringLiteral("Flugbuch"));
        }
    }
    FFlugList = std::move(liste);
    FGeleseneZeilen = zeilen;
    FListeMonat = erster;
    ++FLadungen;
}

bool TFlugbuchViewModel::LoescheFluegeImMonat()
{
    TDataPriv* priv = OffeneDatenbank();
    if (!priv)
        throw ESqlError(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet."));
    TDateTime erster = 0;
    int geloescht = 0;
    for (const TZeile& z : std::as_const(FGeleseneZeilen)) {
        TSqlQuery q(priv->Connection(), {QStringLiteral("DELETE FROM flugdat"),
                                         QStringLiteral("WHERE (Tag = :pTag) and (Leg = :pLeg)")});
        q.Bind(QStringLiteral("pTag"), z.Tag).Bind(QStringLiteral("pLeg"), z.Leg);
        q.Exec();
        if (q.NumRowsAffected() > 0) {
            ++geloescht;
            const TDateTime tag = DateOf(SqlStorage::ToDateTime(z.Tag));
            if (erster == 0 || tag < erster)
                erster = tag;
        }
    }
    if (geloescht > 0 && erster > 0)
        Aktuell().SetLastModified(erster);
    return true;
}

bool TFlugbuchViewModel::Speichern(QString& aFehler)
{
    TFlugList* liste = FlugList();
    TDataPriv* priv = OffeneDatenbank();
    if (!priv) {
        aFehler = QStringLiteral("Die persönliche Datenbank ist nicht geöffnet.");
        return false;
    }
    // Numbers given during an attempt that is undone are taken back with it:
    // kept, they would put a new leg onto the row of another one next time.
    struct TNeu {
        TFlugbuchitem* Leg;
        TDateTime SchichtDatum;
    };
    std::vector<TNeu> neue;
    for (TFlugbuchitem* leg : *liste->Items()) {
        if (leg->Leg < 0)
            neue.push_back({leg, leg->SchichtDatum});
    }
    try {
        TSqlTransaction ta(priv->Connection());
        LoescheFluegeImMonat();
        // The numbered legs first: numbering a new leg moves the later legs
        // of its day up, which must find them stored, not overwrite them.
        for (TFlugbuchitem* leg : *liste->Items()) {
            if (leg->Leg >= 0)
                priv->SaveFlug(*leg);
        }
        for (const TNeu& n : neue) {
            priv->GetSetTagLeg(*n.Leg);
            priv->SaveFlug(*n.Leg);
        }
        ta.Commit();
        return true;
    } catch (const EQuarnException& e) {
        aFehler = e.Message();
    } catch (const std::exception& e) {
        aFehler = QString::fromUtf8(e.what());
    }
    for (const TNeu& n : neue) {
        n.Leg->Leg = -1;
        n.Leg->SchichtDatum = n.SchichtDatum;
    }
    return false;
}

bool TFlugbuchViewModel::Save()
{
    return SpeichernUndMelden(QStringLiteral("Die Änderungen sind nicht verloren; bitte erneut speichern."));
}

bool TFlugbuchViewModel::SpeichernUndMelden(const QString& aBeiFehler)
{
    if (FOnSave)
        FOnSave();
    QString fehler;
    if (!Speichern(fehler)) {
        TDialogService::Meldung(QStringLiteral("Das Flugbuch konnte nicht gespeichert werden:\n%1\n\n%2")
                                    .arg(fehler, aBeiFehler),
                                SpeichernTitel);
        return false;
    }
    SetModified(false);
    const int ladungen = FLadungen;
    // From the month saved, also when the view has moved on to a later one.
    const TDateTime ab = std::min(FListeMonat, ErsterDesMonats(Aktuell().AktDay()));
    Gemeldet(SpeichernTitel, [ab] { RebuildEinsaetze(true, ab); });
    // No rebuild ran (one is running already, or none can): the month is
    // read again all the same, so that the rows held are those now stored.
    if (FLadungen == ladungen)
        Gemeldet(SpeichernTitel, [this] { DoReload(Aktuell().AktDay()); });
    return true;
}

bool TFlugbuchViewModel::CompleteFlug(const QString& FlugNr, QString& Von, QString& Nach, TDateTime& Ab,
                                      TDateTime& An)
{
    try {
        TDataPriv* priv = OffeneDatenbank();
        if (!priv)
            return false;
        TSqlQuery q(priv->Connection(),
                    QStringLiteral("select * from flugdat where (FlugNr = :pflugnr) order by Tag desc"));
        q.Bind(QStringLiteral("pflugnr"), FlugNr);
        q.Exec();
        if (!q.Next())
            return false;
        const QString von = q.Value(QStringLiteral("Von")).toString();
        if (!Von.isEmpty() && Von != von)
            return false;
        const QString nach = q.Value(QStringLiteral("Nach")).toString();
        const TDateTime ab = SqlStorage::ToDateTime(q.Value(QStringLiteral("Ab")));
        const TDateTime an = SqlStorage::ToDateTime(q.Value(QStringLiteral("An")));
        Von = von;
        Nach = nach;
        Ab = ab;
        An = an;
        return true;
    } catch (...) {
        return false;
    }
}

void TFlugbuchViewModel::Suchen()
{
    Gemeldet(QStringLiteral("Suchen"), [] {
        auto view = CreateView<TFlugSuchViewModel>(QStringLiteral("FlugSuch"), nullptr, new TFlugSuchViewModel, true);
        view->ExecuteModal();
    });
}
