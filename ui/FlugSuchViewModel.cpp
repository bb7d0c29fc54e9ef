#include "ui/FlugSuchViewModel.h"

#include "core/DialogService.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "model/DataPriv.h"

#include <QSqlRecord>

TSuchFlug* TSuchFlugList::NewItem()
{
    auto* f = new TSuchFlug;
    Add(f);
    return f;
}

TSuchFlug* TSuchFlugList::GetFlug(int idx) const
{
    return idx >= 0 && idx < Count() ? FItems->Items(idx) : nullptr;
}

TFlugSuchViewModel::TFlugSuchViewModel(QObject* parent)
    : TViewModelBase(parent), FFluglist(std::make_unique<TSuchFlugList>())
{ }

TFlugSuchViewModel::~TFlugSuchViewModel() = default;

void TFlugSuchViewModel::Clear()
{
    FFluglist->Clear();
}

QString TFlugSuchViewModel::NormalisiereFlugNr(const QString& aText)
{
    QString t = aText;
    if (!t.isEmpty() && t.at(0).isDigit())
        t = t.rightJustified(3, QLatin1Char('0'));
    if (t.size() == 4 && t.at(0) == QLatin1Char('0'))
        t.remove(0, 1);
    if (!t.isEmpty() && t.at(0).isDigit())
        t.prepend(AktAirlineCode());
    return t;
}

TSuchAbfrage TFlugSuchViewModel::Abfrage() const
{
    TSuchAbfrage a;
    QStringList& z = a.Zeilen;
    bool ersteBedingung = true;
    auto bedingung = [&](std::initializer_list<QString> zeilen) {
        if (!ersteBedingung)
            z << QStringLiteral("AND ");
        ersteBedingung = false;
        for (const QString& s : zeilen)
            z << s;
    };
    auto parameter = [&](const char* name, const QString& wert) {
        a.Parameter.append({QString::fromLatin1(name), QVariant(wert)});
    };
    auto teil = [](const QString& text) -> QString { return QStringLiteral("%") + text + QStringLiteral("%"); };

    if (!FCrewName.isEmpty()) {
        z << QStringLiteral("SELECT d.Name, d.Vorname, D2.Tag, D2.Leg, D2.UmlNr, D2.Bez,D2.Flugnr, D2.Von, D2.Nach, "
                            "D2.Ab, D2.An, D2.IstAb, D2.IstAn,D2.DH, D2.Muster, D2.KZ, D2.Gelandet, D2.LVO, "
                            "D2.Spesen,D2.Typ, D2.Bemerkung, D2.PIC")
          << QStringLiteral("FROM crew d, flugcrew d1, flugdat D2") << QStringLiteral("WHERE")
          << QStringLiteral("((d.Name LIKE :Crew1)") << QStringLiteral(" OR(d.Vorname LIKE :Crew1)")
          << QStringLiteral(" OR(d.PkNr LIKE :Crew1))") << QStringLiteral("AND (d1.PkNr = d.PkNr)")
          << QStringLiteral("AND (D2.Tag = d1.Datum)") << QStringLiteral("AND (D2.Flugnr = d1.FlugNr)");
        ersteBedingung = false;
        parameter("Crew1", teil(FCrewName));
    } else {
        z << QStringLiteral("SELECT * FROM flugdat d2") << QStringLiteral("WHERE");
    }
    if (!FFlugNr.isEmpty()) {
        bedingung({QStringLiteral("((D2.FlugNr = :PFlugNr)"), QStringLiteral("  OR (D2.FlugNr LIKE :P2FlugNr))")});
        parameter("PFlugNr", NormalisiereFlugNr(FFlugNr));
        parameter("P2FlugNr", teil(FFlugNr));
    }
    if (!FVon.isEmpty()) {
        bedingung({QStringLiteral("(D2.Von = :PVon)")});
        parameter("PVon", FVon);
    }
    if (!FNach.isEmpty()) {
        bedingung({QStringLiteral("(D2.Nach = :PNach)")});
        parameter("PNach", FNach);
    }
    if (!FKZ.isEmpty()) {
        bedingung({QStringLiteral("(UPPER(D2.KZ) LIKE :PKZ)")});
        parameter("PKZ", teil(FKZ));
    }
    if (!FMuster.isEmpty()) {
        bedingung({QStringLiteral("(UPPER(D2.MUSTER) LIKE :PMUSTER)")});
        parameter("PMUSTER", teil(FMuster));
    }
    // The mark is stored as 1; older files hold "Y" or "True".
    if (FDH)
        bedingung({QStringLiteral("((D2.DH = 1) OR (UPPER(D2.DH) IN ('Y', 'TRUE')))")});
    if (FLeereMuster)
        bedingung({QStringLiteral("(D2.MUSTER = '') and (D2.Typ = 1)")});
    if (z.size() == 2)
        z.removeLast();   // no condition: all legs
    if (!FCrewName.isEmpty())
        z << QStringLiteral("ORDER BY d2.Tag, D2.Leg");
    return a;
}

void TFlugSuchViewModel::SuchFluege()
{
    Clear();
    TDataPriv* priv = DataPriv();
    if (!priv || !priv->IsConnected())
        throw ESqlError(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet."));

    const TSuchAbfrage abfrage = Abfrage();
    TSqlQuery q(priv->Connection(), abfrage.Sql());
    for (const auto& p : abfrage.Parameter)
        q.Bind(p.first, p.second);
    q.Exec();

    const bool mitCrew = !FCrewName.isEmpty();
    const QString bemerkung = FBemerkung.toUpper();
    {
        // Reading a leg may select the profile of its day; the program's
        // current profile stays as it was.
        TProfilStatusScope profil;
        while (q.Next()) {
            const QSqlRecord r = q.Record();
            std::unique_ptr<TFlugbuchitem> leg = priv->ReadFlug(r);
            if (!bemerkung.isEmpty() && !leg->Bemerkung.toUpper().contains(bemerkung))
                continue;
            TSuchFlug* f = FFluglist->NewItem();
            f->Assign(leg.get());
            if (mitCrew)
                f->CRName = r.value(QStringLiteral("Vorname")).toString() + QLatin1Char(' ')
                    + r.value(QStringLiteral("Name")).toString();
        }
    }
    // Also when the remark sorted out every row read.
    if (FFluglist->Count() == 0)
        TDialogService::Meldung(QStringLiteral("Keine Übereinstimmung"), QStringLiteral("Suchen"));
}
