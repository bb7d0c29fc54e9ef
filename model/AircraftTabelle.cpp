/*
 * Edits one aircraft register table of the shared database through a QSqlTableModel with manual
 * submit. A proxy sits on top that filters by the first letter of Type and can sort. Callers use
 * proxy row numbers, and Quelle maps them to model rows. An edit runs in a fixed order: Neu or
 * Bearbeiten picks the model row m_quellZeile, SetWert changes it in the model only, and Speichern
 * writes it or Abbruch discards it. The edited row stays visible while it is open, even if the
 * filter would hide it.
 */
#include "model/AircraftTabelle.h"

#include "core/Datacom.h"
#include "core/Hilfsfunktionen.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"

#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>

// The letter filter runs on the rows read, so that no stored text ever
// becomes part of a statement.
class TAircraftFilter : public QSortFilterProxyModel {
public:
    // An empty letter means no filtering.
    QString Buchstabe;
    // This stays -1 when the table has no Type column, and then every row passes.
    int TypSpalte = -1;
    // -1 while browsing.
    int Behalten = -1;   // the source row being edited

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // The row being inserted or edited is always accepted. For example, a new row with no type
        // yet stays on screen while the filter is "A".
        if (Buchstabe.isEmpty() || row == Behalten || TypSpalte < 0)
            return true;
        const QString typ = sourceModel()->index(row, TypSpalte, parent).data().toString();
        // The prefix compare ignores case, so the letter "a" keeps a type "A320".
        return typ.startsWith(Buchstabe, Qt::CaseInsensitive);
    }

public:
    // Buchstabe and Behalten are plain fields the proxy cannot watch, so after changing them the
    // filter must be re-run by hand.
    void Neu() { invalidateFilter(); }
};

namespace {

QSqlDatabase Verbindung()
{
    // Without an open shared connection, every caller of Verbindung throws ESqlError.
    TDatacom* datacom = TDatacom::Instance();
    if (!datacom || !datacom->IsConnected())
        throw ESqlError(QStringLiteral("Die gemeinsame Datenbank ist nicht geöffnet."));
    return datacom->Connection();
}

void AllesHolen(QSqlTableModel& m)
{
    // The model can load rows in batches. Fetching everything makes row counts, ZeileVon and the
    // letter filter cover the whole table.
    while (m.canFetchMore())
        m.fetchMore();
}

QString Fehlertext(const QSqlError& e)
{
    // The driver's own text is preferred, and the combined error text is used only when that is
    // empty.
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return QStringLiteral("Der Eintrag wurde nicht gespeichert: %1").arg(text);
}

}   // namespace

TAircraftTabelle::TAircraftTabelle(const QString& aTabelle, QObject* parent)
    : QObject(parent), m_tabelle(aTabelle), m_filter(std::make_unique<TAircraftFilter>())
{
    // The name goes into the letters' statement: only the two tables.
    if (m_tabelle != QStringLiteral("aircraft") && m_tabelle != QStringLiteral("aircrafttypes"))
        throw ESqlError(QStringLiteral("Keine Tabelle des Flugzeugregisters: %1").arg(m_tabelle));
    // The table model has no parent and belongs to the unique_ptr. The database connection is
    // taken once, here.
    m_tabellenModell = std::make_unique<QSqlTableModel>(nullptr, Verbindung());
    m_tabellenModell->setTable(m_tabelle);
    m_tabellenModell->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m_filter->setSourceModel(m_tabellenModell.get());
    // fieldIndex works after setTable because the record is already known. It gives -1 when there
    // is no Type column.
    m_filter->TypSpalte = m_tabellenModell->fieldIndex(QStringLiteral("Type"));
    // NeuLesen can throw, so construction fails when the table cannot be read.
    NeuLesen();
}

TAircraftTabelle::~TAircraftTabelle()
{
    // Detaching first means the proxy no longer refers to the table model, whichever of the two is
    // destroyed first.
    m_filter->setSourceModel(nullptr);
}

QAbstractItemModel* TAircraftTabelle::Modell() const
{
    return m_filter.get();
}

int TAircraftTabelle::Zeilen() const
{
    return m_filter->rowCount();
}

int TAircraftTabelle::Spalte(const QString& aFeld) const
{
    const QSqlRecord r = m_tabellenModell->record();
    for (int i = 0; i < r.count(); ++i) {
        // Field names match without regard to case, so "type" finds "Type". An unknown field gives
        // -1.
        if (r.fieldName(i).compare(aFeld, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TAircraftTabelle::Quelle(int aZeile) const
{
    // The row is a proxy row. A row outside the filtered rows gives -1.
    if (aZeile < 0 || aZeile >= m_filter->rowCount())
        return -1;
    return m_filter->mapToSource(m_filter->index(aZeile, 0)).row();
}

QVariant TAircraftTabelle::Wert(int aZeile, const QString& aFeld) const
{
    const int spalte = Spalte(aFeld);
    if (spalte < 0 || aZeile < 0 || aZeile >= m_filter->rowCount())
        return {};
    // EditRole returns the stored value rather than its display form.
    return m_filter->index(aZeile, spalte).data(Qt::EditRole);
}

TDateTime TAircraftTabelle::Datum(int aZeile, const QString& aFeld) const
{
    const QVariant v = Wert(aZeile, aFeld);
    // 0 stands for "no date", the same value that SetDatum turns back into a null field.
    if (v.isNull() || v.toString().isEmpty())
        return 0;
    return DateOf(SqlStorage::ToDateTime(v));
}

int TAircraftTabelle::ZeileVon(const QString& aFeld, const QString& aText) const
{
    // Returns the first proxy row whose text is exactly equal, in the current sort and filter.
    for (int i = 0; i < m_filter->rowCount(); ++i) {
        if (Wert(i, aFeld).toString() == aText)
            return i;
    }
    return -1;
}

QStringList TAircraftTabelle::Buchstaben() const
{
    QStringList result{QStringLiteral("Alle")};
    // The table name goes into the statement text. The constructor allows only the two register
    // tables.
    TSqlQuery q(Verbindung(), {QStringLiteral("select distinct type from %1").arg(m_tabelle), QStringLiteral("order by type")});
    q.Exec();
    QChar letzter;
    while (q.Next()) {
        const QString typ = q.Value(0).toString();
        // A register row without a type has no letter to offer.
        if (typ.isEmpty())
            continue;
        // Because the types come sorted, equal first letters are next to each other. For example,
        // "A319", "A320", "B737" give "Alle", "A", "B". Letters are compared with case.
        if (result.size() > 1 && typ.at(0) == letzter)
            continue;
        letzter = typ.at(0);
        result << QString(letzter);
    }
    return result;
}

void TAircraftTabelle::SetBuchstabe(const QString& aBuchstabe)
{
    // "Alle" turns into the empty filter.
    m_filter->Buchstabe = aBuchstabe == QStringLiteral("Alle") ? QString() : aBuchstabe;
    m_filter->Neu();
}

QString TAircraftTabelle::Buchstabe() const
{
    return m_filter->Buchstabe;
}

void TAircraftTabelle::SortiereNach(int aSpalte)
{
    // Only the proxy is sorted, so model rows and m_quellZeile keep their numbers.
    m_filter->sort(aSpalte, Qt::AscendingOrder);
}

int TAircraftTabelle::AktuelleZeile() const
{
    if (m_quellZeile < 0)
        return -1;
    // The result is -1 when there is no current row or when the proxy does not show it.
    return m_filter->mapFromSource(m_tabellenModell->index(m_quellZeile, 0)).row();
}

void TAircraftTabelle::SetZustand(TZustand z)
{
    m_zustand = z;
    // The row being edited is passed to the filter so it stays visible until the edit ends.
    m_filter->Behalten = z == TZustand::Blaettern ? -1 : m_quellZeile;
    m_filter->Neu();
    Q_EMIT ZustandGeaendert();
}

// Any open edit is discarded first. revertAll also removes a new row that was never saved.
void TAircraftTabelle::Neu()
{
    if (m_zustand != TZustand::Blaettern)
        Abbruch();
    m_fehler.clear();
    // The new row goes at the end of the model. With 40 rows it gets index 40.
    m_quellZeile = m_tabellenModell->rowCount();
    m_tabellenModell->insertRow(m_quellZeile);
    SetZustand(TZustand::Einfuegen);
}

bool TAircraftTabelle::Bearbeiten(int aZeile)
{
    const int quelle = Quelle(aZeile);
    // An edit that is already open must be saved or cancelled before another row can be chosen.
    if (quelle < 0 || m_zustand != TZustand::Blaettern)
        return false;
    m_fehler.clear();
    m_quellZeile = quelle;
    SetZustand(TZustand::Bearbeiten);
    return true;
}

void TAircraftTabelle::SetWert(const QString& aFeld, const QVariant& aWert)
{
    const int spalte = Spalte(aFeld);
    // Without a current row or with an unknown field, nothing happens. With OnManualSubmit the
    // value lives only in the model until Speichern.
    if (m_quellZeile < 0 || spalte < 0)
        return;
    m_tabellenModell->setData(m_tabellenModell->index(m_quellZeile, spalte), aWert);
}

void TAircraftTabelle::SetDatum(const QString& aFeld, TDateTime aDatum)
{
    // A date of 0 or less is written as a null field.
    SetWert(aFeld, aDatum > 0 ? SqlStorage::Datum(aDatum) : QVariant());
}

bool TAircraftTabelle::Speichern()
{
    if (m_zustand == TZustand::Blaettern)
        return true;
    if (!m_tabellenModell->submitAll()) {
        // The model keeps every change it could not write: the row and what
        // was typed into it stay for another try or a cancel.
        m_fehler = Fehlertext(m_tabellenModell->lastError());
        return false;
    }
    // After a successful submitAll the model has been read again, so all rows are fetched before
    // mapping and counting go on.
    AllesHolen(*m_tabellenModell);
    m_fehler.clear();
    m_quellZeile = -1;
    SetZustand(TZustand::Blaettern);
    return true;
}

void TAircraftTabelle::Abbruch()
{
    m_tabellenModell->revertAll();
    m_quellZeile = -1;
    m_fehler.clear();
    SetZustand(TZustand::Blaettern);
}

// Deletion is allowed only while browsing, and it is written at once rather than waiting for
// Speichern.
bool TAircraftTabelle::Loeschen(int aZeile)
{
    const int quelle = Quelle(aZeile);
    if (quelle < 0 || m_zustand != TZustand::Blaettern)
        return false;
    m_tabellenModell->removeRow(quelle);
    if (!m_tabellenModell->submitAll()) {
        m_fehler = QStringLiteral("Der Eintrag wurde nicht gelöscht: %1").arg(m_tabellenModell->lastError().databaseText());
        // The revert brings the removed row back, so the table matches the database again while
        // m_fehler keeps the reason.
        m_tabellenModell->revertAll();
        return false;
    }
    AllesHolen(*m_tabellenModell);
    m_fehler.clear();
    return true;
}

void TAircraftTabelle::NeuLesen()
{
    // Unsaved changes are dropped before reading again, and a failed select throws ESqlError with
    // the driver's text.
    m_tabellenModell->revertAll();
    m_quellZeile = -1;
    if (!m_tabellenModell->select())
        throw ESqlError(QStringLiteral("Die Tabelle \"%1\" der gemeinsamen Datenbank kann nicht gelesen werden (%2).")
                            .arg(m_tabelle, m_tabellenModell->lastError().text()));
    AllesHolen(*m_tabellenModell);
    SetZustand(TZustand::Blaettern);
}

bool TAircraftTabelle::NeuMuster(const QString& aMuster)
{
    Neu();
    // The type is stored in upper case. If Speichern fails, the row stays in Einfuegen with
    // m_fehler set, for another try or Abbruch.
    SetWert(QStringLiteral("Type"), UpperCaseAscii(aMuster));
    return Speichern();
}

QStringList TAircraftTabelle::TailsignsOhneTyp()
{
    QStringList result;
    // This always queries the aircraft table, whichever table this object shows. The empty text is
    // bound as a parameter, not written into the statement.
    TSqlQuery q(Verbindung(), QStringLiteral("select Tailsign from aircraft where Type = :pLeer"));
    q.Bind(QStringLiteral("pLeer"), QString());
    q.Exec();
    while (q.Next())
        result << q.Value(0).toString();
    return result;
}
