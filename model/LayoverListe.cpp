/*
 * Fills a read-only SQL model with the present layover rows joined to their airport. Sort stores
 * an order index and reads the rows again, and Oeffnen always uses the index stored last. All rows
 * are fetched at once, so rowCount and the row scan in ZeileVon see the whole table.
 */
#include "model/LayoverListe.h"

#include "core/Datacom.h"

#include <QSqlQuery>

TLayoverListe::TLayoverListe(QObject* parent) : QSqlQueryModel(parent) { }

QString TLayoverListe::SqlText(int idx)
{
    QString order;
    switch (idx) {
    case 1: order = QStringLiteral("ORDER BY airports.Name"); break;
    case 2: order = QStringLiteral("ORDER BY airports.Stadt"); break;
    default: order = QStringLiteral("ORDER BY Layover.IATA"); break;
    }
    return QStringLiteral("SELECT layover.IATA, layover.Datname, layover.Datum, layover.Groesse, layover.Laden,\n"
                          "       airports.Name, airports.Stadt\n"
                          "FROM layover\n"
                          "   LEFT OUTER JOIN airports\n"
                          "   ON  (layover.IATA = airports.AIRPkurz)\n"
                          "WHERE (layover.Vorhanden =  1) and (layover.IATA<>'')\n")
         + order;
}

void TLayoverListe::Oeffnen()
{
    TDatacom* dc = TDatacom::Instance();
    // Without a connected database the model is emptied rather than left holding rows from an
    // earlier read.
    if (!dc || !dc->IsConnected()) {
        clear();
        return;
    }
    QSqlQuery q = dc->GetNewQry();
    q.prepare(SqlText(FSortIndex));
    q.exec();
    setQuery(std::move(q));
    // QSqlQueryModel fetches in batches; fetching to the end makes rowCount report every row,
    // which ZeileVon's scan depends on.
    while (canFetchMore())
        fetchMore();
}

void TLayoverListe::Sort(int idx)
{
    // Any index other than 1 or 2 is stored as 0, the index whose SqlText orders by code.
    FSortIndex = (idx == 1 || idx == 2) ? idx : 0;
    Oeffnen();
}

int TLayoverListe::ZeileVon(const QString& aIATA) const
{
    if (rowCount() == 0)
        return -1;
    const QString code = aIATA.toUpper();
    for (int r = 0; r < rowCount(); ++r)
        if (Text(r, colIATA) == code)
            return r;
    // An unknown code gives row 0, the same answer as a match in the first row; only an empty
    // model gives -1.
    return 0;
}

QString TLayoverListe::Text(int row, int col) const
{
    return data(index(row, col)).toString();
}
